#pragma once

// The readings the benchmarks fill their tests with: levels of 12 readings
// each, climbing to 2000 kN and starting over, one a minute, 16 channels.
#include "CZEVExp.h"
#include "Data_Struct.h"

#include <QDateTime>

inline Data_Struct MakeBenchReading(int k)
{
    static const QDateTime start(QDate(2026, 1, 5), QTime(8, 0, 0));
    Data_Struct d;
    d.fKongZai = (float)(200 * (1 + (k / 12) % 10));
    d.strTime = start.addSecs(60 * k).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    d.fHeZai = d.fKongZai + 1.5f;
    d.fYouYa = d.fHeZai * 0.03f;
    for (int c = 0; c < 16; ++c)
        d.fWeiYi[c] = 0.001f * (float)(k * (c + 3) % 5000);
    return d;
}

// A compressive test with eight gauges in use, shown with two decimals: the
// benchmarks' test before its readings are added.
inline void SetBenchGauges(CZEVExp* t)
{
    t->m_SetInit.m_nExpType = 0;
    t->m_SetData.m_nDecimals = 2;
    for (int c = 0; c < 16; ++c) {
        t->m_SetSensor.m_bChannel[c] = c < 8;
        t->m_SetSensor.m_bUsed[c] = c < 8;
        t->m_SetSensor.m_bExist[c] = c < 8;
        t->m_SetSensor.m_nYongTu[c] = 0;
    }
}
