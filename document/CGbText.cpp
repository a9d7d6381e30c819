/*
 * Converts text between QString and the 8-bit form. Pure ASCII goes through Latin-1 in both
 * directions, so the codec is only called when some character needs it.
 */
#include "CGbText.h"

#include <QTextCodec>

QTextCodec* CGbText::Codec()
{
    static QTextCodec* codec = [] {
        QTextCodec* c = QTextCodec::codecForName("GB2312");
        return c ? c : QTextCodec::codecForLocale();
    }();
    return codec;
}

bool CGbText::IsAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool CGbText::IsAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

QByteArray CGbText::EncodeCut(const QString& text, int width)
{
    if (width <= 0)
        return QByteArray();
    // Times and numbers are plain ASCII, the same in GB2312: no codec needed.
    if (IsAscii(text))
        return text.left(width).toLatin1();
    const QByteArray bytes = Codec()->fromUnicode(text);
    if (bytes.size() <= width)
        return bytes;
    // Steps over whole characters: a byte of 0x81 or more takes the following byte with it. Two
    // Chinese characters are 4 bytes in GB2312, so with width 3 the loop stops at 2 and one
    // character is kept.
    int end = 0;
    while (end < bytes.size()) {
        const int step = (uchar)bytes.at(end) >= 0x81 ? 2 : 1;
        if (end + step > width)
            break;
        end += step;
    }
    return bytes.left(end);
}

QString CGbText::Decode(const QByteArray& bytes)
{
    return IsAscii(bytes) ? QString::fromLatin1(bytes) : Codec()->toUnicode(bytes);
}
