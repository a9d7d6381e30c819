/*
 * Sets, copies and streams the control parameters of a test. Open reads the fields in the order
 * and with the types Save writes, with no tag or version between them, so a change to one needs
 * the same change in the other.
 */
#include "CExpPara.h"

CExpPara::CExpPara()
{
    SetDefault();
}

void CExpPara::SetDefault()
{
    m_nControlMode = 0;
    for (int k = 0; k < CHANNELS; ++k) {
        m_bSwitch[k] = false;
        m_bSwitch2[k] = false;
        m_fRef[k] = 0;
        m_fBase[k] = 0;
    }
    m_bProtect = false;
    m_nLoadMode = 2;
    m_fJiaSpeed = 50;
    m_fBuSpeed = 30;
    m_nLinkType = 0;
}

// Copies field by field, so a field added to the class must be added here too; the defaulted copy
// constructor picks it up by itself.
CExpPara& CExpPara::operator=(const CExpPara& other)
{
    m_nControlMode = other.m_nControlMode;
    for (int k = 0; k < CHANNELS; ++k) {
        m_bSwitch[k] = other.m_bSwitch[k];
        m_bSwitch2[k] = other.m_bSwitch2[k];
        m_fRef[k] = other.m_fRef[k];
        m_fBase[k] = other.m_fBase[k];
    }
    m_bProtect = other.m_bProtect;
    m_nLoadMode = other.m_nLoadMode;
    m_fJiaSpeed = other.m_fJiaSpeed;
    m_fBuSpeed = other.m_fBuSpeed;
    m_nLinkType = other.m_nLinkType;
    return *this;
}

void CExpPara::Open(QDataStream& in)
{
    in >> m_nControlMode;
    for (int k = 0; k < CHANNELS; ++k) {
        in >> m_bSwitch[k] >> m_fRef[k];
        m_bSwitch2[k] = m_bSwitch[k];
    }
    in >> m_bProtect >> m_nLoadMode >> m_fJiaSpeed >> m_fBuSpeed >> m_nLinkType;
}

void CExpPara::Save(QDataStream& out)
{
    out << m_nControlMode;
    for (int k = 0; k < CHANNELS; ++k)
        out << m_bSwitch[k] << m_fRef[k];
    out << m_bProtect << m_nLoadMode << m_fJiaSpeed << m_fBuSpeed << m_nLinkType;
}
