/*
 * Appends each value to one growing byte buffer, with no separators or type marks, so the order
 * and widths of the calls are the layout. Numbers are brought to a fixed byte order before their
 * bytes are copied, which makes the result independent of the host.
 */
#include "CByteWriter.h"

#include "CGbText.h"

#include <QtEndian>

#include <cstring>

namespace {

template <typename T> void appendLE(QByteArray& buf, T v)
{
    const T le = qToLittleEndian<T>(v);
    buf.append(reinterpret_cast<const char*>(&le), sizeof(T));
}

template <typename T> void appendBE(QByteArray& buf, T v)
{
    const T be = qToBigEndian<T>(v);
    buf.append(reinterpret_cast<const char*>(&be), sizeof(T));
}

// Takes the bit pattern unchanged, so bytes are swapped on an integer and never on a float: 1.0 is
// 0x3F800000, written 00 00 80 3F by Float and 3F 80 00 00 by FloatBE.
quint32 floatBits(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

} // namespace

CByteWriter::CByteWriter(int reserve)
{
    if (reserve > 0)
        m_buf.reserve(reserve);
}

void CByteWriter::Int(int v)
{
    appendLE<qint32>(m_buf, v);
}

void CByteWriter::Float(float v)
{
    appendLE<quint32>(m_buf, floatBits(v));
}

void CByteWriter::Double(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    appendLE<quint64>(m_buf, bits);
}

void CByteWriter::Word(int v)
{
    appendLE<quint16>(m_buf, quint16(v & 0xFFFF));
}

void CByteWriter::Byte(int v)
{
    m_buf.append(char(v & 0xFF));
}

void CByteWriter::WordBE(int v)
{
    appendBE<quint16>(m_buf, quint16(v & 0xFFFF));
}

void CByteWriter::IntBE(int v)
{
    appendBE<qint32>(m_buf, v);
}

void CByteWriter::FloatBE(float v)
{
    appendBE<quint32>(m_buf, floatBits(v));
}

void CByteWriter::Int64BE(qint64 v)
{
    appendBE<qint64>(m_buf, v);
}

void CByteWriter::Zeros(int n)
{
    // A count of zero or less adds nothing; Raw passes 0 here when the text fills its field.
    if (n > 0)
        m_buf.append(n, '\0');
}

void CByteWriter::Text(const QString& text, int width)
{
    const QByteArray b = CGbText::EncodeCut(text, width);
    m_buf.append(b);
    // A cut on a whole character can fall short of the width: three two-byte characters in a width
    // of 5 leave 4 bytes and one space.
    if (width > b.size())
        m_buf.append(width - b.size(), ' ');
}

void CByteWriter::Raw(const QString& text, int width)
{
    const QByteArray b = CGbText::EncodeCut(text, width);
    m_buf.append(b);
    Zeros(width - b.size());
}

void CByteWriter::Append(const QByteArray& bytes)
{
    m_buf.append(bytes);
}
