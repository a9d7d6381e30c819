#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// The instrument's 8-bit texts (files, frames, upload packets) are GB2312.
class CGbText
{
public:
    // The GB2312 codec, or the locale's when this Qt has none.
    static QTextCodec* Codec();
    static bool IsAscii(const QString& text);
    static bool IsAscii(const QByteArray& bytes);
    // The GB2312 bytes of text, at most width bytes. A cut never splits a
    // two-byte character: its first half alone would read back as garbage.
    static QByteArray EncodeCut(const QString& text, int width);
    static QString Decode(const QByteArray& bytes);
};
