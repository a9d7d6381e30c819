/*
 * The calibration arithmetic works on a copy of the jack record; only A and B return to it, so the
 * other record values stay unchanged.
 */
#pragma once

#include "CCalibrationCalc.h"
#include "CSetConversion.h"

// The jack record's values that the calibration arithmetic uses, and back.
inline CCalibrationCalc::SJack JackOf(const CSetConversion& c)
{
    CCalibrationCalc::SJack j;
    j.nMethod = c.m_nMethod;
    j.fADH = c.m_fADH;
    j.fADL = c.m_fADL;
    j.fChuanQiang = c.m_fChuanQiang;
    j.fMaxYouYa = c.m_fMaxYouYa;
    j.fQianLi = c.m_fQianLi;
    j.nQianNum = c.m_nQianNum;
    // Flag 0 is taken whatever m_nMethod holds.
    j.bDirect = c.m_bRow[0];
    j.fA = c.m_fA;
    j.fB = c.m_fB;
    return j;
}

inline void TakeAB(CSetConversion& c, const CCalibrationCalc::SJack& j)
{
    c.m_fA = j.fA;
    c.m_fB = j.fB;
}
