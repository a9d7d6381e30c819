#pragma once

#include <QByteArray>
#include <QString>

// Builds a file or a packet in memory, field after field. Numbers are
// little-endian unless the name says otherwise; texts are GB2312 of a fixed
// width, cut on a whole character.
class CByteWriter
{
public:
    explicit CByteWriter(int reserve = 0);

    void Int(int v);
    void Float(float v);
    void Double(double v);
    void Word(int v); // the low 16 bits
    void Byte(int v); // the low 8 bits
    // Most significant byte first: the low 16 bits, 32 bits, a float, 64 bits.
    void WordBE(int v);
    void IntBE(int v);
    void FloatBE(float v);
    void Int64BE(qint64 v);
    void Zeros(int n);
    // Space-padded text field.
    void Text(const QString& text, int width);
    // Zero-padded text field.
    void Raw(const QString& text, int width);
    void Append(const QByteArray& bytes);
    int Size() const { return m_buf.size(); }
    QByteArray& Bytes() { return m_buf; }

private:
    QByteArray m_buf;
};
