#pragma once

#include <QByteArray>
#include <QString>

// Golden bytes are written out as hex text, row by row from the packet tables.
namespace GprsGolden {

inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline QByteArray Fill(char c, int n)
{
    return QByteArray(n, c);
}

inline QByteArray Ascii(const char* text)
{
    return QByteArray(text);
}

// The 8-bit sum of the golden bytes, which the trailer must carry.
inline unsigned char Sum(const QByteArray& bytes)
{
    unsigned int s = 0;
    for (char c : bytes)
        s += uchar(c);
    return uchar(s & 0xFF);
}

} // namespace GprsGolden
