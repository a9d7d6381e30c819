/*
 * Sets, copies and streams four basic test settings; Open must read them in the order Save writes
 * them, since the stream carries no names or tags for the fields.
 */
#include "CSetBasic.h"

CSetBasic::CSetBasic()
{
    SetDefault();
}

void CSetBasic::SetDefault()
{
    m_bAutoRecover = true;
    m_bShengDian = true;
    m_nIdleTime = 30;
    m_nSpare = 9;
}

CSetBasic& CSetBasic::operator=(const CSetBasic& other)
{
    m_bAutoRecover = other.m_bAutoRecover;
    m_bShengDian = other.m_bShengDian;
    m_nIdleTime = other.m_nIdleTime;
    m_nSpare = other.m_nSpare;
    return *this;
}

void CSetBasic::Open(QDataStream& in)
{
    in >> m_bAutoRecover >> m_bShengDian >> m_nIdleTime >> m_nSpare;
}

void CSetBasic::Save(QDataStream& out)
{
    out << m_bAutoRecover << m_bShengDian << m_nIdleTime << m_nSpare;
}
