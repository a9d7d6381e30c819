#pragma once

#include <QString>
#include <QStringList>

// The monitoring platforms, by platform protocol number.
class CGprsPlatforms
{
public:
    enum
    {
        Count = 11 // 0 the maker's own, 1 to 10 the regional platforms
    };

    // The label the dialogs show; empty for a number outside 0 to 10.
    static QString Label(int protocol);
    // Every label in number order, Guangdong (10) included.
    static QStringList Labels();
    // Exactly length digits 0 to 9: how the Xuzhou platform takes the device
    // number (ten) and the serial number (six).
    static bool FixedDigits(const QString& text, int length);
};
