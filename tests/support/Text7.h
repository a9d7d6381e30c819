#pragma once

#include <QByteArray>
#include <QString>

// A text as a version-7 data stream writes it: a 32-bit big-endian byte
// count, then the UTF-16 units most significant byte first.
inline QByteArray Text7(const QString& s)
{
    QByteArray b;
    const quint32 n = quint32(s.size() * 2);
    b.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    for (QChar c : s)
        b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return b;
}
