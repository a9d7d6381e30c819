/*
 * Keeps the loading plan of a test: its default values, its copying, and its reading and writing
 * as one flat run of values. The plan's own fields go first in the stream and the two conversion
 * records follow, each through its own Open and Save. Nothing in the stream marks a field, so Open
 * and Save must change together. m_nCycle stands outside the stream: SetDefault zeroes it, while
 * assignment, Open and Save pass it by.
 */
#include "CSetData.h"

CSetData::CSetData()
{
    SetDefault();
}

CSetData::CSetData(const CSetData& other)
{
    // The assignment below skips m_nCycle, so without this call the new object's cycle would be
    // uninitialised.
    SetDefault();
    *this = other;
}

// On a fresh object m_conv and m_convYaLi already have defaults from their own constructors; on a
// reused one, a full reset needs their SetDefault called as well.
void CSetData::SetDefault()
{
    static const int xieZaiTime[9] = {15, 15, 30, 30, 30, 30, 30, 30, 30};

    m_fJiJianBeiShu = 5;
    m_fBuJunBeiShu = 10;
    m_nMaxJiaTime = 600;
    m_fMaxChenJiang = 40;
    m_fMaxLoad = 2000;
    m_fFirstLoad = 400;
    m_fAllowDown = 20;
    m_fJiaXiuDing = 20;
    m_nJiNum = 10;
    m_nXieJiNum = 5;
    m_nGuiFan = 0;
    m_bCustomGuiFan = false;
    m_bKPa = false;
    // The defaults fit together: m_nJiNum 10 times this 200 gives the 2000 of m_fMaxLoad.
    m_fStep = 200;
    m_fWeiYiMax = 48;
    m_fMaxYaLi = 2200;
    for (int k = 0; k < 9; ++k) {
        m_nJiaZaiTime[k] = 1;
        m_nXieZaiTime[k] = xieZaiTime[k];
    }
    m_nXieTime = 60;
    m_nXieLastTime = 180;
    m_nWenCiShu = 2;
    m_nWenTime = 60;
    m_fWenDown = 0.1f;
    m_nQuick = 0;
    m_nJiTime = 60;
    m_nYaPing = 0;
    m_fYaPing = 0;
    m_bZiDingJia = false;
    m_bZiDingXie = false;
    for (int k = 0; k < 20; ++k) {
        m_fZiDingJia[k] = -1;
        m_fZiDingXie[k] = -1;
    }
    m_fYaLiXiShu = 1.0f;
    m_nYaLiType = 0;
    m_nMode1 = 1;
    m_nMode2 = 0;
    m_nDecimals = 2;
    m_nCycleMode = 0;
    m_nCycleNum = 5;
    m_nCycle = 0;
}

// The list is kept by hand: a new member left out here is missing from assigned and from
// copy-constructed plans, since the copy constructor goes through this operator.
CSetData& CSetData::operator=(const CSetData& other)
{
    m_fJiJianBeiShu = other.m_fJiJianBeiShu;
    m_fBuJunBeiShu = other.m_fBuJunBeiShu;
    m_nMaxJiaTime = other.m_nMaxJiaTime;
    m_fMaxChenJiang = other.m_fMaxChenJiang;
    m_fMaxLoad = other.m_fMaxLoad;
    m_fFirstLoad = other.m_fFirstLoad;
    m_fAllowDown = other.m_fAllowDown;
    m_fJiaXiuDing = other.m_fJiaXiuDing;
    m_nJiNum = other.m_nJiNum;
    m_nXieJiNum = other.m_nXieJiNum;
    m_nGuiFan = other.m_nGuiFan;
    m_bCustomGuiFan = other.m_bCustomGuiFan;
    m_bKPa = other.m_bKPa;
    m_fStep = other.m_fStep;
    m_fWeiYiMax = other.m_fWeiYiMax;
    m_fMaxYaLi = other.m_fMaxYaLi;
    for (int k = 0; k < 9; ++k) {
        m_nJiaZaiTime[k] = other.m_nJiaZaiTime[k];
        m_nXieZaiTime[k] = other.m_nXieZaiTime[k];
    }
    m_nXieTime = other.m_nXieTime;
    m_nXieLastTime = other.m_nXieLastTime;
    m_nWenCiShu = other.m_nWenCiShu;
    m_nWenTime = other.m_nWenTime;
    m_fWenDown = other.m_fWenDown;
    m_nQuick = other.m_nQuick;
    m_nJiTime = other.m_nJiTime;
    m_nYaPing = other.m_nYaPing;
    m_fYaPing = other.m_fYaPing;
    m_bZiDingJia = other.m_bZiDingJia;
    m_bZiDingXie = other.m_bZiDingXie;
    for (int k = 0; k < 20; ++k) {
        m_fZiDingJia[k] = other.m_fZiDingJia[k];
        m_fZiDingXie[k] = other.m_fZiDingXie[k];
    }
    m_fYaLiXiShu = other.m_fYaLiXiShu;
    m_nYaLiType = other.m_nYaLiType;
    m_conv = other.m_conv;
    m_convYaLi = other.m_convYaLi;
    m_nMode1 = other.m_nMode1;
    m_nMode2 = other.m_nMode2;
    m_nDecimals = other.m_nDecimals;
    m_nCycleMode = other.m_nCycleMode;
    m_nCycleNum = other.m_nCycleNum;
    // m_nCycle belongs to the running test and stays as it is.
    return *this;
}

void CSetData::Open(QDataStream& in)
{
    in >> m_fJiJianBeiShu >> m_fBuJunBeiShu >> m_nMaxJiaTime;
    in >> m_fMaxChenJiang >> m_fMaxLoad >> m_fFirstLoad >> m_fAllowDown >> m_fJiaXiuDing;
    in >> m_nJiNum >> m_nXieJiNum >> m_nGuiFan;
    in >> m_bCustomGuiFan >> m_bKPa;
    in >> m_fStep >> m_fWeiYiMax >> m_fMaxYaLi;
    for (int k = 0; k < 9; ++k)
        in >> m_nJiaZaiTime[k] >> m_nXieZaiTime[k];
    in >> m_nXieTime >> m_nXieLastTime >> m_nWenCiShu >> m_nWenTime;
    in >> m_fWenDown;
    in >> m_nQuick >> m_nJiTime >> m_nYaPing;
    in >> m_fYaPing;
    in >> m_bZiDingJia >> m_bZiDingXie;
    for (int k = 0; k < 20; ++k)
        in >> m_fZiDingJia[k] >> m_fZiDingXie[k];
    in >> m_fYaLiXiShu;
    in >> m_nYaLiType >> m_nMode1 >> m_nMode2 >> m_nDecimals >> m_nCycleMode >> m_nCycleNum;
    // A plan saved with 0 comes back with 2; other values pass as they are.
    if (m_nDecimals == 0)
        m_nDecimals = 2;
    if (m_nCycleMode < 0 || m_nCycleMode > 1)
        m_nCycleMode = 0;
    // 0 lies inside the range and stays; 7 or -1 becomes 5.
    if (m_nCycleNum < 0 || m_nCycleNum > 5)
        m_nCycleNum = 5;
    // The nested records continue where the plan's own fields end, m_conv first, as Save wrote
    // them.
    m_conv.Open(in);
    m_convYaLi.Open(in);
}

void CSetData::Save(QDataStream& out)
{
    out << m_fJiJianBeiShu << m_fBuJunBeiShu << m_nMaxJiaTime;
    out << m_fMaxChenJiang << m_fMaxLoad << m_fFirstLoad << m_fAllowDown << m_fJiaXiuDing;
    out << m_nJiNum << m_nXieJiNum << m_nGuiFan;
    out << m_bCustomGuiFan << m_bKPa;
    out << m_fStep << m_fWeiYiMax << m_fMaxYaLi;
    // Written in pairs, entry k of both arrays together: with the defaults the run starts 1, 15,
    // 1, 15, 1, 30.
    for (int k = 0; k < 9; ++k)
        out << m_nJiaZaiTime[k] << m_nXieZaiTime[k];
    out << m_nXieTime << m_nXieLastTime << m_nWenCiShu << m_nWenTime;
    out << m_fWenDown;
    out << m_nQuick << m_nJiTime << m_nYaPing;
    out << m_fYaPing;
    out << m_bZiDingJia << m_bZiDingXie;
    for (int k = 0; k < 20; ++k)
        out << m_fZiDingJia[k] << m_fZiDingXie[k];
    out << m_fYaLiXiShu;
    out << m_nYaLiType << m_nMode1 << m_nMode2 << m_nDecimals << m_nCycleMode << m_nCycleNum;
    m_conv.Save(out);
    m_convYaLi.Save(out);
}
