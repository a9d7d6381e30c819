#pragma once

#include <QString>

// Little-endian field encoders of the assistant link's frames. Each writes one
// value at buf and returns the number of bytes written.
class CMyPackData
{
public:
    CMyPackData() = default;

    static int PackData(unsigned char* buf, unsigned char value, int n);
    static int PackData(unsigned char* buf, char value, int n);
    // The first n (at most 2) bytes of the value.
    static int PackData(unsigned char* buf, short value, int n);
    // The first n (at most 4) bytes of the value.
    static int PackData(unsigned char* buf, int value, int n);
    static int PackData(unsigned char* buf, long value, int n);
    static int PackData(unsigned char* buf, float value, int n);
    // The first n (at most 8) bytes of the IEEE-754 double.
    static int PackData(unsigned char* buf, double value, int n);
    // The GB2312 form of the text in a field of n bytes: cut on a whole
    // character, zero-filled after it.
    static int PackData(unsigned char* buf, const QString& text, int n);

    // 8-bit sum of len bytes; 0 for none.
    static unsigned char GetCS(const unsigned char* data, int len);
};
