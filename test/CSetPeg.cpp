/*
 * Sets, copies and streams five pile parameters. The stream order is not the member order:
 * m_fMidLen goes second, right behind m_fUpLen, so Open and Save must be changed together.
 */
#include "CSetPeg.h"

CSetPeg::CSetPeg()
{
    SetDefault();
}

void CSetPeg::SetDefault()
{
    m_fUpLen = 20;
    m_fModulus = 30;
    m_fDensity = 2500;
    m_fRatio = 0.8f;
    m_fMidLen = 0;
}

CSetPeg& CSetPeg::operator=(const CSetPeg& other)
{
    m_fUpLen = other.m_fUpLen;
    m_fModulus = other.m_fModulus;
    m_fDensity = other.m_fDensity;
    m_fRatio = other.m_fRatio;
    m_fMidLen = other.m_fMidLen;
    return *this;
}

void CSetPeg::Open(QDataStream& in)
{
    in >> m_fUpLen >> m_fMidLen >> m_fModulus >> m_fDensity >> m_fRatio;
}

void CSetPeg::Save(QDataStream& out)
{
    out << m_fUpLen << m_fMidLen << m_fModulus << m_fDensity << m_fRatio;
}
