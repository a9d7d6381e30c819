/*
 * Gives a jack conversion record its defaults, copies it field by field and moves it through a
 * QDataStream. Save writes the values without names, count or version, and Open takes them back by
 * position alone, so a change to one must be made to the other. A new member needs a line in
 * SetDefault and in the assignment as well.
 */
#include "CSetConversion.h"

CSetConversion::CSetConversion()
{
    SetDefault();
}

void CSetConversion::SetDefault()
{
    m_fADH = 3000;
    m_fADL = 600;
    m_fChuanQiang = 70;
    m_fMaxYouYa = 63;
    m_fQianLi = 2000;
    m_nQianNum = 1;
    m_fA = 1.0f;
    m_fB = 1.0f;
    for (bool& b : m_bRow)
        b = false;
    for (auto& column : m_fTable)
        for (float& f : column)
            f = 0;
    m_fNeiJing = 1.0f;
    m_nMethod = 0;
    m_nQianFile = -1;
}

CSetConversion& CSetConversion::operator=(const CSetConversion& other)
{
    m_fADH = other.m_fADH;
    m_fADL = other.m_fADL;
    m_fChuanQiang = other.m_fChuanQiang;
    m_fMaxYouYa = other.m_fMaxYouYa;
    m_fQianLi = other.m_fQianLi;
    m_nQianNum = other.m_nQianNum;
    m_fA = other.m_fA;
    m_fB = other.m_fB;
    for (int k = 0; k < 10; ++k)
        m_bRow[k] = other.m_bRow[k];
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 10; ++r)
            m_fTable[c][r] = other.m_fTable[c][r];
    m_fNeiJing = other.m_fNeiJing;
    m_nMethod = other.m_nMethod;
    m_nQianFile = other.m_nQianFile;
    return *this;
}

void CSetConversion::Open(QDataStream& in)
{
    in >> m_fADH >> m_fADL >> m_fChuanQiang >> m_fMaxYouYa >> m_fQianLi;
    in >> m_nQianNum;
    in >> m_fA >> m_fB >> m_fNeiJing;
    for (bool& b : m_bRow)
        in >> b;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 7; ++c)
            in >> m_fTable[c][r];
    in >> m_nMethod >> m_nQianFile;
}

void CSetConversion::Save(QDataStream& out)
{
    out << m_fADH << m_fADL << m_fChuanQiang << m_fMaxYouYa << m_fQianLi;
    out << m_nQianNum;
    out << m_fA << m_fB << m_fNeiJing;
    for (bool b : m_bRow)
        out << b;
    // The table goes out row by row although the array is indexed column first: the seven columns
    // of row 0, then those of row 1, 70 floats in all.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 7; ++c)
            out << m_fTable[c][r];
    out << m_nMethod << m_nQianFile;
}
