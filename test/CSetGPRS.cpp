/*
 * Gives a test's upload identifiers their start values, copies them and moves them through a data
 * stream. The stream carries no field names, so Save and Open must keep the same fields in the
 * same order. Open leaves m_nGprsWork at the value it had before.
 */
#include "CSetGPRS.h"

CSetGPRS::CSetGPRS()
{
    SetDefault();
}

void CSetGPRS::SetDefault()
{
    // These values last until Open or an assignment replaces them.
    m_nGprsSpare = 4;
    m_nProtocol = 0;
    m_nGprsWork = 0;
    m_strDeviceNo = QStringLiteral("0");
    m_strSerialNo = QStringLiteral("0");
    m_strGprsExtra = QLatin1String("");
    m_bGprsSpare = false;
}

CSetGPRS& CSetGPRS::operator=(const CSetGPRS& other)
{
    m_nGprsSpare = other.m_nGprsSpare;
    m_nProtocol = other.m_nProtocol;
    m_nGprsWork = other.m_nGprsWork;
    m_strDeviceNo = other.m_strDeviceNo;
    m_strSerialNo = other.m_strSerialNo;
    m_strGprsExtra = other.m_strGprsExtra;
    m_bGprsSpare = other.m_bGprsSpare;
    return *this;
}

void CSetGPRS::Open(QDataStream& in)
{
    in >> m_nGprsSpare >> m_nProtocol;
    in >> m_strDeviceNo >> m_strSerialNo >> m_strGprsExtra;
    in >> m_bGprsSpare;
}

void CSetGPRS::Save(QDataStream& out)
{
    out << m_nGprsSpare << m_nProtocol;
    out << m_strDeviceNo << m_strSerialNo << m_strGprsExtra;
    out << m_bGprsSpare;
}
