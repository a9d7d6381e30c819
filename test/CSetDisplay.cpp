/*
 * Holds the colours, font values and style number of a display, with their defaults, copying and
 * streaming. Save writes the fields in one fixed order without names, and Open reads them back by
 * position, so the two lists must match type for type.
 */
#include "CSetDisplay.h"

CSetDisplay::CSetDisplay()
{
    // The colours start invalid (QColor's default) until SetDefault gives them values.
    SetDefault();
}

void CSetDisplay::SetDefault()
{
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor pale(240, 240, 255);
    m_clrTitleBg = white;
    m_clrTitleText = black;
    m_nTitleFont = 14;
    m_clrGraphBg = white;
    m_clrGraphText = blue;
    m_clrGraphLine = black;
    m_clrJiaBg1 = white;
    m_clrJiaBg2 = pale;
    m_clrJiaText = blue;
    m_nJiaFont = 14;
    // This group starts with the same two backgrounds and font value as the m_clrJia one; the text
    // colour, red against blue, tells them apart.
    m_clrXieBg1 = white;
    m_clrXieBg2 = pale;
    m_clrXieText = QColor(255, 0, 0);
    m_nXieFont = 14;
    m_nStyle = 0;
}

CSetDisplay& CSetDisplay::operator=(const CSetDisplay& other)
{
    m_clrTitleBg = other.m_clrTitleBg;
    m_clrTitleText = other.m_clrTitleText;
    m_nTitleFont = other.m_nTitleFont;
    m_clrGraphBg = other.m_clrGraphBg;
    m_clrGraphText = other.m_clrGraphText;
    m_clrGraphLine = other.m_clrGraphLine;
    m_clrJiaBg1 = other.m_clrJiaBg1;
    m_clrJiaBg2 = other.m_clrJiaBg2;
    m_clrJiaText = other.m_clrJiaText;
    m_nJiaFont = other.m_nJiaFont;
    m_clrXieBg1 = other.m_clrXieBg1;
    m_clrXieBg2 = other.m_clrXieBg2;
    m_clrXieText = other.m_clrXieText;
    m_nXieFont = other.m_nXieFont;
    m_nStyle = other.m_nStyle;
    return *this;
}

void CSetDisplay::Open(QDataStream& in)
{
    in >> m_clrTitleBg >> m_clrTitleText >> m_nTitleFont;
    in >> m_clrGraphBg >> m_clrGraphText >> m_clrGraphLine >> m_clrJiaBg1 >> m_clrJiaBg2 >> m_clrJiaText;
    in >> m_nJiaFont;
    in >> m_clrXieBg1 >> m_clrXieBg2 >> m_clrXieText;
    in >> m_nXieFont >> m_nStyle;
}

void CSetDisplay::Save(QDataStream& out)
{
    // A colour and an int take different numbers of bytes in the stream, so swapping two of them
    // here alone would make Open misread what follows.
    out << m_clrTitleBg << m_clrTitleText << m_nTitleFont;
    out << m_clrGraphBg << m_clrGraphText << m_clrGraphLine << m_clrJiaBg1 << m_clrJiaBg2 << m_clrJiaText;
    out << m_nJiaFont;
    out << m_clrXieBg1 << m_clrXieBg2 << m_clrXieText;
    out << m_nXieFont << m_nStyle;
}
