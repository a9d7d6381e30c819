/*
 * Encodes single values into the byte layout of the assistant link's frames. The wider integer and
 * floating-point overloads turn their value into an unsigned bit pattern and hand it to one
 * little-endian writer, which limits the width; text is cut by CGbText instead. The checksum is
 * the one CGPRS computes.
 */
#include "MyPackData.h"

#include "CGbText.h"
#include "CGPRS.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Writes the low n bytes of value, least significant first, whatever the host's
// byte order.
int PutLE(unsigned char* buf, uint64_t value, int n, int width)
{
    // Clamping keeps the shift inside the value's own width and turns a negative n into 0: n = 6
    // for an int writes and returns 4.
    n = std::max(0, std::min(n, width));
    for (int i = 0; i < n; ++i)
        buf[i] = static_cast<unsigned char>(value >> (8 * i));
    return n;
}

} // namespace

int CMyPackData::PackData(unsigned char* buf, unsigned char value, int n)
{
    buf[0] = value;
    return n;
}

int CMyPackData::PackData(unsigned char* buf, char value, int n)
{
    buf[0] = static_cast<unsigned char>(value);
    return n;
}

int CMyPackData::PackData(unsigned char* buf, short value, int n)
{
    // The cast to uint16_t comes first so that the sign is not extended: -2 becomes 0xFFFE and is
    // written as FE FF.
    return PutLE(buf, static_cast<uint16_t>(value), n, 2);
}

int CMyPackData::PackData(unsigned char* buf, int value, int n)
{
    return PutLE(buf, static_cast<uint32_t>(value), n, 4);
}

int CMyPackData::PackData(unsigned char* buf, long value, int n)
{
    // The frames know 32-bit numbers only.
    return PutLE(buf, static_cast<uint32_t>(value), n, 4);
}

int CMyPackData::PackData(unsigned char* buf, float value, int n)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return PutLE(buf, bits, n, 4);
}

int CMyPackData::PackData(unsigned char* buf, double value, int n)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return PutLE(buf, bits, n, 8);
}

int CMyPackData::PackData(unsigned char* buf, const QString& text, int n)
{
    if (n <= 0)
        return 0;
    const QByteArray bytes = CGbText::EncodeCut(text, n);
    std::memset(buf, 0, n);
    std::memcpy(buf, bytes.constData(), bytes.size());
    return n;
}

unsigned char CMyPackData::GetCS(const unsigned char* data, int len)
{
    return CGPRS::GetCS(data, len);
}
