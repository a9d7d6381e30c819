#pragma once

#include "CSetConversion.h"
#include "CSetConversionYaLi.h"

#include <QDataStream>

// The loading plan of a test with its two load-conversion records.
class CSetData
{
public:
    CSetData();
    // Copy construction follows the assignment: the running cycle stays at 0.
    CSetData(const CSetData& other);

    // Leaves the two conversion records alone.
    void SetDefault();
    // Copies everything but m_nCycle, which belongs to the running test.
    CSetData& operator=(const CSetData& other);
    // Open corrects m_nDecimals 0 -> 2, m_nCycleMode outside 0-1 -> 0 and
    // m_nCycleNum outside 0-5 -> 5.
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    float m_fJiJianBeiShu;
    float m_fBuJunBeiShu;
    int m_nMaxJiaTime;
    float m_fMaxChenJiang;
    float m_fMaxLoad;
    float m_fFirstLoad;
    float m_fAllowDown;
    float m_fJiaXiuDing;
    int m_nJiNum;
    int m_nXieJiNum;
    int m_nGuiFan;
    bool m_bCustomGuiFan;
    bool m_bKPa;
    float m_fStep;
    float m_fWeiYiMax;
    float m_fMaxYaLi;
    int m_nJiaZaiTime[9];
    int m_nXieZaiTime[9];
    int m_nXieTime;
    int m_nXieLastTime;
    int m_nWenCiShu;
    int m_nWenTime;
    float m_fWenDown;
    int m_nQuick;
    int m_nJiTime;
    int m_nYaPing;
    float m_fYaPing;
    bool m_bZiDingJia;
    bool m_bZiDingXie;
    float m_fZiDingJia[20];
    float m_fZiDingXie[20];
    float m_fYaLiXiShu;
    int m_nYaLiType;
    CSetConversion m_conv;
    CSetConversionYaLi m_convYaLi;
    int m_nMode1;
    int m_nMode2;
    int m_nDecimals;
    int m_nCycleMode;
    int m_nCycleNum;
    int m_nCycle; // run-time only: neither copied nor stored
};
