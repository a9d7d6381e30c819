#pragma once

#include "CZEVExp.h"

#include <QString>

#include <cstring>
#include <initializer_list>

// Small builders for test-model fixtures.
namespace ExpFixture {

// Only the listed channels are used; each entry is {channel, group, present}.
struct CGauge
{
    int channel;
    int group;
    bool present;
};

inline void SetGauges(CZEVExp& exp, std::initializer_list<CGauge> gauges)
{
    for (int i = 0; i < CSetSensor::CHANNELS; ++i) {
        exp.m_SetSensor.m_bUsed[i] = false;
        exp.m_SetSensor.m_bExist[i] = false;
        exp.m_SetSensor.m_nYongTu[i] = 0;
    }
    for (const CGauge& g : gauges) {
        exp.m_SetSensor.m_bUsed[g.channel] = true;
        exp.m_SetSensor.m_bExist[g.channel] = g.present;
        exp.m_SetSensor.m_nYongTu[g.channel] = g.group;
    }
}

// A reading at control load kongZai taken at time, channels 0.. from values.
inline Data_Struct Reading(float kongZai, const QString& time, std::initializer_list<float> values)
{
    Data_Struct r;
    r.fKongZai = kongZai;
    r.strTime = time;
    r.fHeZai = kongZai;
    int k = 0;
    for (float v : values)
        r.fWeiYi[k++] = v;
    return r;
}

// Exact float equality (QCOMPARE on floats is fuzzy).
inline bool Same(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0 || (a == 0 && b == 0);
}

} // namespace ExpFixture
