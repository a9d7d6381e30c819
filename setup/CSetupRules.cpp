/*
 * Holds the set-up calculations as functions that work only on the records and values passed in.
 * One part maps the standard list to catalogue indexes and copies the chosen standard's schedule
 * into the plan. Another resets plan and sensor fields when the test type or standard changes. The
 * rest converts capacities, parses typed numbers, checks the plan and derives the load
 * coefficients.
 */
#include "CSetupRules.h"

#include "CSetConversion.h"
#include "CSetConversionYaLi.h"
#include "CSetData.h"
#include "CSetInit.h"
#include "CSetSensor.h"

#include <cmath>

// Appends to both vectors in the same pass, so they stay equally long and a position means the
// same entry in each. With five standards in the cyclic test the indexes are 0, 1, 3, 4: position
// 2 then stands for index 3.
CStandardList CStandardList::Build(const CExp& type, int testType, int method)
{
    CStandardList list;
    const bool skipThird = CSetupRules::IsHorizontalCyclic(testType, method);
    for (int i = 0; i < type.m_vecGuiFan.size(); ++i) {
        if (skipThird && i == 2)
            continue;
        list.m_codes.append(type.m_vecGuiFan.at(i).m_strCode);
        list.m_index.append(i);
    }
    return list;
}

QString CStandardList::CodeAt(int position) const
{
    return position >= 0 && position < m_codes.size() ? m_codes.at(position) : QString();
}

int CStandardList::IndexAt(int position) const
{
    return position >= 0 && position < m_index.size() ? m_index.at(position) : -1;
}

int CStandardList::PositionOf(int index) const
{
    return m_index.indexOf(index);
}

int CStandardList::PositionOfCode(const QString& code) const
{
    return m_codes.indexOf(code);
}

bool CSetupRules::ApplyStandard(CSetData& plan, const CExp& type, int index, bool quick)
{
    // Stored before the range check, so the flag changes even when the index is refused and the
    // schedule stays.
    plan.m_nQuick = quick ? 1 : 0;
    if (index < 0 || index >= type.m_vecGuiFan.size())
        return false;
    // Item 0 is the normal schedule and item 1 the quick one.
    const CExpGuiFanItem& item = type.m_vecGuiFan.at(index).m_Item[quick ? 1 : 0];
    for (int i = 0; i < 9; ++i) {
        plan.m_nJiaZaiTime[i] = item.m_nJiaZaiTime[i];
        plan.m_nXieZaiTime[i] = item.m_nXieZaiTime[i];
    }
    plan.m_fWenDown = item.m_fWenDown;
    plan.m_nWenCiShu = item.m_nWenCiShu;
    plan.m_nWenTime = item.m_nWenTime;
    plan.m_nXieTime = item.m_nXieTime;
    plan.m_nXieLastTime = item.m_nXieLastTime;
    plan.m_nJiTime = item.m_nJiTime;
    return true;
}

bool CSetupRules::IsCustom(const CExp& type, int index)
{
    // An empty catalogue makes the last index -1; the test for index >= 0 keeps "no selection"
    // from matching it.
    return index >= 0 && index == type.m_vecGuiFan.size() - 1;
}

bool CSetupRules::HasJudging(const CExp& type, int index)
{
    return index >= 0 && index < type.m_vecGuiFan.size() && type.m_vecGuiFan.at(index).m_bMethod[0];
}

bool CSetupRules::QuickAllowed(const CExp& type, int index)
{
    // HasJudging comes first because it also checks the index range that at() relies on.
    return HasJudging(type, index) && type.m_vecGuiFan.at(index).m_bMethod[1];
}

// Starts with everything off and switches on what applies. A custom standard opens the schedule
// plus either the quick hold time or the stability fields, never both; a fixed standard opens none
// of them.
SScheduleStates CSetupRules::ScheduleStates(bool custom, bool quick, bool quickAllowed, int type, int method)
{
    SScheduleStates s;
    s.bSchedule = custom;
    s.bQuickBox = type != 10 && quickAllowed;
    if (!custom) {
        s.bQuickChecked = quick;
    } else if (quick) {
        s.bQuickTime = true;
        s.bQuickChecked = true;
    } else {
        s.bStability = true;
    }
    // The cyclic horizontal test holds its stages by cycles, never by the quick method.
    if (IsHorizontalCyclic(type, method))
        s.bQuickChecked = false;
    return s;
}

void CSetupRules::ApplyTypeChange(CSetData& plan, CSetSensor& sensors, int type)
{
    const bool uplift = type == 1 || type == 2;
    for (int i = 0; i < CSetSensor::CHANNELS; ++i)
        sensors.m_bFangXiang[i] = !uplift;
    plan.m_nMode1 = 1;
    plan.m_nMode2 = 0;
    plan.m_nMaxJiaTime = type == 3 ? 10000 : 600;
    ApplyTypeDecimals(plan, type);
}

void CSetupRules::ApplyTypeDecimals(CSetData& plan, int type)
{
    if (type != 9)
        plan.m_nDecimals = 2;
}

void CSetupRules::ApplyStandardChange(CSetData& plan, bool convergence)
{
    plan.m_nMode1 = 1;
    plan.m_nMode2 = 0;
    if (!convergence)
        return;
    plan.m_nJiNum = 10;
    plan.m_nXieJiNum = 3;
    // A maximum load of 1000 gives a first stage of 300.
    plan.m_fFirstLoad = plan.m_fMaxLoad / 10.0f * 3.0f;
    plan.m_bZiDingJia = false;
    plan.m_bZiDingXie = false;
}

float CSetupRules::StoredCapacity(float entered, bool kPa, float area)
{
    // Without a usable area the value passes through unconverted, here and in ShownCapacity, so
    // the two stay inverse. An entry of 200 kPa on 0.5 m² is stored as 100 kN and shown as 200
    // again.
    return kPa && area > 0.00001f ? entered * area : entered;
}

float CSetupRules::ShownCapacity(float capacity, bool kPa, float area)
{
    return kPa && area > 0.00001f ? capacity / area : capacity;
}

void CSetupRules::UpdateLoadStep(CSetData& plan)
{
    if (plan.m_nJiNum > 0.99999)
        plan.m_fStep = plan.m_fMaxLoad / plan.m_nJiNum;
}

EPlanRefusal CSetupRules::CheckPlan(const CSetInit& info, const CSetData& plan)
{
    // The first failed check decides the answer, so the order sets which problem the user is told
    // about first.
    if (plan.m_fMaxLoad < 10)
        return EPlanRefusal::MaxLoad;
    if (plan.m_nJiNum < 2)
        return EPlanRefusal::LoadStages;
    if (plan.m_nXieJiNum < 2 && !IsHorizontalCyclic(info.m_nExpType, plan.m_nCycleMode))
        return EPlanRefusal::UnloadStages;
    if (info.m_fArea < 0.0001f)
        return EPlanRefusal::PlateArea;
    return EPlanRefusal::None;
}

// Tries a whole number first, then a real one cut towards zero: "12.7" gives 12 and "-3.9" gives
// -3. The 2e9 bound keeps the cast within a 32-bit int.
int CSetupRules::IntOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    const double real = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(real) || std::fabs(real) > 2e9)
        return 0;
    return int(real);
}

float CSetupRules::FloatOf(const QString& text)
{
    bool ok = false;
    // Qt also parses "inf" and "nan" as numbers, so the finite test is needed besides ok.
    const float value = text.trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

// Level 5 with -1 gives 4 and changed true; level 9 with +1 stays 9 and level 0 with -1 becomes 1,
// both with changed false.
int CSetupRules::StepLight(int level, int delta, bool& changed)
{
    changed = false;
    if (delta > 0) {
        if (level >= 9)
            return 9;
    } else if (level <= 1) {
        return 1;
    }
    changed = true;
    return level + (delta > 0 ? 1 : -1);
}

float CSetupRules::ForceCoefficient(const CSetConversionYaLi& conv)
{
    // Two jacks, range 500, correction 1 and a span of 4000 give 2 × 500 × 1 ÷ 4000 = 0.25.
    const float span = conv.m_fADH - conv.m_fADL;
    if (span == 0.0f)
        return 1.0f;
    return conv.m_nQianNum * conv.m_fRange * conv.m_fXiShu / span;
}

CCalibrationCalc::SJack CSetupRules::JackValues(const CSetConversion& conv)
{
    CCalibrationCalc::SJack j;
    j.nMethod = conv.m_nMethod;
    j.fADH = conv.m_fADH;
    j.fADL = conv.m_fADL;
    j.fChuanQiang = conv.m_fChuanQiang;
    j.fMaxYouYa = conv.m_fMaxYouYa;
    j.fQianLi = conv.m_fQianLi;
    j.nQianNum = conv.m_nQianNum;
    j.bDirect = conv.m_bRow[0];
    j.fA = conv.m_fA;
    j.fB = conv.m_fB;
    return j;
}

bool CSetupRules::JackCoefficient(const CSetConversion& conv, float& coefficient)
{
    return CCalibrationCalc::PressureCoefficient(JackValues(conv), coefficient);
}
