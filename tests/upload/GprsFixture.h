/*
 * Fills a CZEVExp and a CGprsContext with fixed values, so that a packet built from the two has
 * the same bytes on each run. Setup writes the settings, three readings and one log entry into an
 * object the caller owns; Context returns the surrounding conditions, including a fixed present
 * time. Expected packet bytes in the tests are derived from these numbers, so changing one here
 * means changing those bytes as well.
 */
#pragma once

#include "CGprsContext.h"
#include "CZEVExp.h"

#include <QString>

namespace GprsFixture {

// One test of every field the maker's packets carry. Values are chosen so
// that each shows in the bytes (a direction set on one channel, a judging
// flag off on another, a channel beyond the first eight in use).
inline void Setup(CZEVExp& exp)
{
    exp.m_byAddr = 3;
    CSetGPRS& g = exp.m_SetGPRS;
    g.m_nProtocol = 0;
    g.m_nGprsWork = 1;
    g.m_strDeviceNo = QStringLiteral("ZEV01");
    g.m_strSerialNo = QStringLiteral("SN123");
    g.m_strGprsExtra = QStringLiteral("CERT7");

    CSetInit& in = exp.m_SetInit;
    in.m_strProject = QStringLiteral("Bridge");
    in.m_strPile = QStringLiteral("P7");
    in.m_fLongitude = 113.5f;
    in.m_fLatitude = 22.25f;
    in.m_fPileLen = 20.5f;
    in.m_fPileD = 300;
    in.m_nPlateShape = 1;
    in.m_fArea = 1.0f;
    in.m_nExpType = 0;
    in.m_strWeiYiNo = QStringLiteral("#1 #2 #3 #4");
    in.m_strYaLiNo = QStringLiteral(" #1 ");

    CSetData& d = exp.m_SetData;
    d.m_fMaxLoad = 2000;
    d.m_fFirstLoad = 400;
    d.m_fStep = 200;
    d.m_nJiNum = 10;
    d.m_nXieJiNum = 5;
    d.m_nGuiFan = 1;
    d.m_bKPa = false;
    d.m_fMaxChenJiang = 40;
    // Not a whole number on purpose: the packet carries it as an int, so 20.7 must arrive as 20.
    d.m_fAllowDown = 20.7f;
    d.m_nQuick = 0;
    d.m_nJiTime = 60;
    const int jia[9] = {5, 5, 10, 10, 15, 15, 30, 30, 30};
    const int xie[9] = {15, 15, 30, 30, 30, 30, 30, 30, 30};
    for (int k = 0; k < 9; ++k) {
        d.m_nJiaZaiTime[k] = jia[k];
        d.m_nXieZaiTime[k] = xie[k];
    }
    d.m_nXieTime = 60;
    d.m_nXieLastTime = 180;
    d.m_nYaLiType = 0;
    d.m_conv.m_nQianNum = 2;
    d.m_conv.m_fA = 0.03125f;
    d.m_conv.m_fB = -0.5f;
    d.m_conv.m_fQianLi = 3000;
    d.m_convYaLi.m_nQianNum = 4;
    d.m_convYaLi.m_fXiShu = 1.0f;
    d.m_convYaLi.m_fRange = 300;

    CSetSensor& s = exp.m_SetSensor;
    for (int i = 0; i < CSetSensor::CHANNELS; ++i) {
        // Channels 1 to 4 and 10 are in use; of these channel 4 has its second flag off, and
        // channel 2 alone has a direction set.
        s.m_bUsed[i] = i < 4 || i == 9;
        s.m_bExist[i] = (i < 4 && i != 3) || i == 9;
        s.m_bFangXiang[i] = i == 1;
        s.m_nYongTu[i] = 0;
    }
    s.m_nYongTu[1] = 1;
    s.m_nYongTu[2] = 2;

    exp.m_ExpPara.m_nLoadMode = 2;
    CSetPeg& p = exp.m_SetPeg;
    p.m_fUpLen = 10;
    p.m_fModulus = 30000;
    p.m_fDensity = 2.5f;
    p.m_fRatio = 0.75f;
    p.m_fMidLen = 5;
    exp.m_nInspectionType = 0;

    Data_Struct r0;
    r0.fKongZai = 0;
    r0.strTime = QStringLiteral("2012-10-29 10:29:14");
    Data_Struct r1;
    // Same load as r2 below, which makes r2 the second record of the second level.
    r1.fKongZai = 400;
    r1.strTime = QStringLiteral("2012-10-29 11:29:14");
    r1.fHeZai = 401.5f;
    Data_Struct r2;
    r2.fKongZai = 400;
    r2.strTime = QStringLiteral("2012-10-29 11:59:14");
    r2.fHeZai = 399.75f;
    r2.fYouYa = 12.0f;
    const float v[4] = {0.625f, 1.5f, -2.25f, 3.0f};
    for (int i = 0; i < 4; ++i)
        r2.fWeiYi[i] = v[i];
    r2.fWeiYi[9] = 2.0f;
    // Assigned, not appended, so calling Setup again on the same object still leaves three
    // readings.
    exp.m_Data.m_vecData = {r0, r1, r2};

    Log_Struct e;
    e.nType = 0;
    // The outer spaces and the final mark are there to be stripped by the log packet.
    e.strText = QStringLiteral("  开始试验!  ");
    e.strTime = QStringLiteral("2012-10-29 10:29:14");
    e.fOld = 1.5f;
    e.fNew = 2.0f;
    exp.m_Data.m_vecLog = {e};
}

inline CGprsContext Context()
{
    CGprsContext c;
    c.nSoftwareType = 0;
    c.nGPRSHead = 0;
    c.nSensorNum = 8;
    c.nSendMode = 0;
    c.bHideZero = false;
    c.strGuiFanCode = QStringLiteral("JGJ106-2014");
    c.now = QDateTime(QDate(2024, 5, 6), QTime(9, 0, 0));
    return c;
}

} // namespace GprsFixture
