#pragma once

// Byte helpers of the assistant-link tests: golden frames are typed as hex
// from the documented layout.

#include <QByteArray>
#include <QString>
#include <QStringList>

// "00 08 1f" -> bytes; "*27 00" repeats a byte.
inline QByteArray Hex(const QString& text)
{
    QByteArray out;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('*'))) {
            const QStringList rep = part.mid(1).split(QLatin1Char('x'));
            out += QByteArray(rep.at(0).toInt(), static_cast<char>(rep.at(1).toInt(nullptr, 16)));
        } else {
            out += static_cast<char>(part.toInt(nullptr, 16));
        }
    }
    return out;
}

inline unsigned char Sum8(const QByteArray& b, int from, int n)
{
    unsigned s = 0;
    for (int i = from; i < from + n; ++i)
        s += static_cast<unsigned char>(b.at(i));
    return static_cast<unsigned char>(s & 0xFF);
}
