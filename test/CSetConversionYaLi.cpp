/*
 * Supplies defaults, copying and streaming for the force-sensor conversion record. Open and Save
 * must name the same fields in the same order, because the stream holds bare values with nothing
 * to tell them apart.
 */
#include "CSetConversionYaLi.h"

CSetConversionYaLi::CSetConversionYaLi()
{
    SetDefault();
}

void CSetConversionYaLi::SetDefault()
{
    m_fADH = 3000;
    m_fADL = 600;
    m_fRange = 300;
    m_fXiShu = 1.0f;
    m_nQianNum = 1;
    m_bHuanSuan = false;
    m_strFile = QLatin1String("");
    for (int k = 0; k < 10; ++k) {
        m_fLiLun[k] = 0;
        m_fShiJi[k] = 0;
    }
}

CSetConversionYaLi& CSetConversionYaLi::operator=(const CSetConversionYaLi& other)
{
    m_fADH = other.m_fADH;
    m_fADL = other.m_fADL;
    m_fRange = other.m_fRange;
    m_fXiShu = other.m_fXiShu;
    m_nQianNum = other.m_nQianNum;
    m_bHuanSuan = other.m_bHuanSuan;
    m_strFile = other.m_strFile;
    for (int k = 0; k < 10; ++k) {
        m_fLiLun[k] = other.m_fLiLun[k];
        m_fShiJi[k] = other.m_fShiJi[k];
    }
    return *this;
}

void CSetConversionYaLi::Open(QDataStream& in)
{
    in >> m_fADH >> m_fADL >> m_fRange >> m_fXiShu;
    in >> m_nQianNum >> m_bHuanSuan >> m_strFile;
    for (int k = 0; k < 10; ++k)
        in >> m_fLiLun[k] >> m_fShiJi[k];
}

void CSetConversionYaLi::Save(QDataStream& out)
{
    out << m_fADH << m_fADL << m_fRange << m_fXiShu;
    out << m_nQianNum << m_bHuanSuan << m_strFile;
    // The two arrays are stored interleaved: m_fLiLun[0], m_fShiJi[0], m_fLiLun[1] and so on.
    // Splitting this into two loops here but not in Open would put values in the wrong array.
    for (int k = 0; k < 10; ++k)
        out << m_fLiLun[k] << m_fShiJi[k];
}
