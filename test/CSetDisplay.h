/*
 * Groups the colours, font numbers and style number of a test's display in one value with public
 * fields, copied as a unit and carried by a QDataStream.
 */
#pragma once

#include <QColor>
#include <QDataStream>

// Table, colour, font and curve display options.
class CSetDisplay
{
public:
    CSetDisplay();
    // Memberwise, so a field added below is copied here by itself.
    CSetDisplay(const CSetDisplay& other) = default;

    void SetDefault();
    CSetDisplay& operator=(const CSetDisplay& other);
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    QColor m_clrTitleBg;
    QColor m_clrTitleText;
    int m_nTitleFont;
    QColor m_clrGraphBg;
    QColor m_clrGraphText;
    QColor m_clrGraphLine;
    QColor m_clrJiaBg1;
    QColor m_clrJiaBg2;
    QColor m_clrJiaText;
    int m_nJiaFont;
    QColor m_clrXieBg1;
    QColor m_clrXieBg2;
    QColor m_clrXieText;
    int m_nXieFont;
    int m_nStyle;
};
