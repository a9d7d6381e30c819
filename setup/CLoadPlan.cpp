/*
 * Computes the load plan from field texts alone: unit conversion, stage lists, values that follow
 * an entry, and the checks before OK. The functions keep no state between calls; they read an
 * SLoadPlanTexts and write rounded text back into it, which later steps read again. Shown divides
 * stored loads by the divisor, StoredStage and CheckOk multiply by it, and the steps between work
 * in the display unit. FollowEntry prepares the maximum and first stage from which ApplyLoading
 * builds its list, and ApplyUnloading reads the counts that ApplyLoading may have rewritten.
 */
#include "CLoadPlan.h"

#include "CSetData.h"
#include "CSetupRules.h"

#include <algorithm>
#include <cmath>

namespace {

const int kStateStarted = 260;
const int kStatePaused = 261;

// A field holding only spaces counts as empty.
bool IsEmpty(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The allowed drop and the correction never go below 1 in the display unit.
QString AtLeastOne(double value)
{
    return value < 1 ? QStringLiteral("1") : CLoadPlan::Text(value, 0);
}

// Filled stages from the first, bounded by the stage count and the table.
int CountFilled(const QString* fields, int size, float count)
{
    // Counting stops at the first gap: with a count of 5 and only fields 1, 2 and 4 filled the
    // result is 2.
    int n = 0;
    while (n < count && n < size && !IsEmpty(fields[n]))
        ++n;
    return n;
}

// The first of the stages 1..count of a custom list that does not rise (or
// fall) against a filled neighbour, 0 when the list is in order; other is the
// neighbour it was compared with. An empty neighbour is not compared.
int OutOfOrder(const QString* fields, int size, float count, bool rising, int& other)
{
    auto value = [fields](int s) { return CSetupRules::FloatOf(fields[s - 1]); };
    auto filled = [fields](int s) { return !IsEmpty(fields[s - 1]); };
    auto wrong = [&](int later, int earlier) {
        return rising ? value(later) <= value(earlier) : value(later) >= value(earlier);
    };
    // Equal neighbours count as out of order too. For a rising list 100, 300, 200 stage 1 passes,
    // then stage 2 fails against stage 3, so the result is 2 with other set to 3. The next field
    // is compared even when it lies beyond count, provided it is filled.
    for (int s = 1; s <= count && s <= size; ++s) {
        if (s > 1 && filled(s - 1) && wrong(s, s - 1)) {
            other = s - 1;
            return s;
        }
        if (s < size && filled(s + 1) && wrong(s + 1, s)) {
            other = s + 1;
            return s;
        }
    }
    return 0;
}

void Clear(QString* fields, int size, int from = 0)
{
    for (int i = from; i < size; ++i)
        fields[i].clear();
}

} // namespace

QString CLoadPlan::Text(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

float CLoadPlan::Value(const QString& text)
{
    return CSetupRules::FloatOf(text);
}

// Stored loads are divided by this for display and multiplied by it on the way back. With kPa and
// an area of 0.5, a stored 100 shows as 200.
double CLoadPlan::Divisor(bool kPa, float area)
{
    return kPa && double(area) > 1e-6 ? double(area) : 1.0;
}

int CLoadPlan::SchedulePreset(const QString& standardCode, const QString& convergenceName, int type,
                              int standardIndex)
{
    // The convergence standard wins over the test type. The name must not be empty, otherwise a
    // plan with an empty code would match it.
    if (!convergenceName.isEmpty() && standardCode == convergenceName)
        return PRESET_CONVERGENCE;
    if (type == 0 && standardIndex == 2)
        return PRESET_THIRD_COMPRESSIVE;
    return PRESET_PLAIN;
}

SLoadPlanTexts CLoadPlan::Shown(const CSetData& plan, double divisor)
{
    SLoadPlanTexts page;
    page.strMaxLoad = Text(plan.m_fMaxLoad / divisor, 0);
    page.strFirstLoad = Text(plan.m_fFirstLoad / divisor, 0);
    // The same load as the line above, kept with two decimals because the stage list is computed
    // from this text.
    page.strFirstLoadBak = Text(plan.m_fFirstLoad / divisor, 2);
    page.strAllowDown = Text(plan.m_fAllowDown / divisor, 0);
    page.strJiaXiuDing = Text(plan.m_fJiaXiuDing / divisor, 0);
    page.strJiaJiShu = QString::number(plan.m_nJiNum);
    page.strXieJiShu = QString::number(plan.m_nXieJiNum);
    // A positive first stage marks a stored custom list; without one the loading fields stay
    // empty.
    if (plan.m_fZiDingJia[0] > 0) {
        for (int i = 0; i < SLoadPlanTexts::LOADING; ++i) {
            // The -1 that StoredStage writes for an empty field stays empty here, while a stage of
            // 0 is shown.
            if (plan.m_fZiDingJia[i] >= 0)
                page.strJia[i] = Text(plan.m_fZiDingJia[i] / divisor, 0);
        }
    }
    // Either of the first two stages may mark the list as stored, because an unloading stage can
    // rightly be 0.
    if (plan.m_fZiDingXie[0] > 0 || plan.m_fZiDingXie[1] > 0) {
        for (int i = 0; i < SLoadPlanTexts::UNLOADING; ++i) {
            if (plan.m_fZiDingXie[i] >= 0)
                page.strXie[i] = Text(plan.m_fZiDingXie[i] / divisor, 0);
        }
    }
    return page;
}

float CLoadPlan::StoredStage(const QString& text, double divisor)
{
    return IsEmpty(text) ? -1.0f : float(Value(text) * divisor);
}

void CLoadPlan::ApplyLoading(SLoadPlanTexts& page, bool custom, int preset)
{
    const int size = SLoadPlanTexts::LOADING;
    // The count is read before the convergence preset rewrites it; a count that is no number reads
    // 0, so a custom list is then emptied completely.
    const float n = Value(page.strJiaJiShu);
    if (custom) {
        for (int k = 1; k <= size; ++k) {
            if (k > n)
                page.strJia[k - 1].clear();
        }
        return;
    }

    // The automatic branches stop at the maximum, so leftovers of a longer earlier list must go
    // first.
    Clear(page.strJia, size);
    const float m = Value(page.strMaxLoad);
    if (preset == PRESET_CONVERGENCE) {
        // 30, 50, 70, 80, 90 and 100 % of the maximum over a fixed count of 10.
        page.strJiaJiShu = QStringLiteral("10");
        page.strXieJiShu = QStringLiteral("3");
        // A maximum of 1000 gives a step of 100, a first stage of 300 and the list 300, 500, 700,
        // 800, 900, 1000, with correction and allowed drop at 10.
        const float step = m / 10;
        const float first = 3 * step;
        page.strFirstLoad = Text(first, 0);
        page.strFirstLoadBak = Text(first, 2);
        page.strJiaXiuDing = Text(step / 10, 0);
        page.strAllowDown = AtLeastOne(step / 10);
        const int tenths[] = {3, 5, 7, 8, 9, 10};
        for (int i = 0; i < 6; ++i)
            page.strJia[i] = Text(tenths[i] * step, 0);
        return;
    }

    // Without a stage there is no step to divide the maximum by.
    if (!(n >= 1))
        return;
    const float step = m / n;
    // Reading the two-decimal text keeps the rounding of the visible field out of the list. For
    // 1000 over 7 stages the first is 285.71 and stage 3 becomes 571; starting from the visible
    // 286 it would be 572.
    const float first = Value(page.strFirstLoadBak);
    if (preset == PRESET_THIRD_COMPRESSIVE) {
        // The second stage skips one step; the small addend keeps a value that
        // is a whole number in decimal from rounding down.
        page.strJia[0] = Text(double(first) + 0.00001, 0);
        page.strJia[1] = Text(double(first + 2 * step) + 0.00001, 0);
        for (int k = 3; k <= size; ++k) {
            // From stage 3 on the values are multiples of the step, independent of the first
            // stage. With a maximum of 1000, a count of 10 and a first stage of 200 the list is
            // 200, 400, 500 and so on up to 1000 at stage 8.
            const double v = double(float(k + 2) * step) + 0.00001;
            if (v >= double(m) - 2) {
                page.strJia[k - 1] = Text(m, 0);
                break;
            }
            page.strJia[k - 1] = Text(v, 0);
        }
        return;
    }
    // With a maximum of 1000, a count of 10 and a first stage of 200 the list reaches 1000 at
    // stage 9, one field fewer than the count. With a count well above 20 the table fills up
    // before the maximum is reached, a case CheckOk allows for.
    for (int k = 1; k <= size; ++k) {
        const float v = first + float(k - 1) * step;
        // A stage within 2 of the maximum is the maximum.
        if (v >= m - 2) {
            page.strJia[k - 1] = Text(m, 0);
            break;
        }
        page.strJia[k - 1] = Text(v, 0);
    }
}

void CLoadPlan::ApplyUnloading(SLoadPlanTexts& page, bool custom, int preset)
{
    const int size = SLoadPlanTexts::UNLOADING;
    const float u = Value(page.strXieJiShu);
    if (custom) {
        for (int k = 1; k <= size; ++k) {
            if (k > u)
                page.strXie[k - 1].clear();
        }
        return;
    }

    Clear(page.strXie, size);
    const float m = Value(page.strMaxLoad);
    if (preset == PRESET_CONVERGENCE) {
        // Under this preset an automatic ApplyLoading sets the count to 10, so it has to run
        // first. A maximum of 1000 then unloads through 500 and 300 to 0.
        const float n = Value(page.strJiaJiShu);
        if (!(n >= 1))
            return;
        const float step = m / n;
        page.strXie[0] = Text(5 * step, 0);
        page.strXie[1] = Text(3 * step, 0);
        page.strXie[2] = Text(0, 0);
        return;
    }

    // No unloading stage (the cyclic horizontal test's "-" reads 0): nothing to
    // divide by, and an infinite step must never become an integer.
    if (!(u >= 1))
        return;
    const float step = m / u;
    // The bound uses the truncated step so that rounding cannot end the loop before the last
    // stage. For 1000 over 3 stages the step is 333.33 and the bound at k = 3 is 1000 - 999 = 1,
    // so the list becomes 667, 333, 0.
    const double whole = std::trunc(double(step));
    for (int k = 1; k < size && double(m) - k * whole >= 0; ++k) {
        const float v = m - float(k) * step;
        // A remainder below 2 is taken as fully unloaded, and the resulting 0 ends the list.
        const QString text = v < 2 ? QStringLiteral("0") : Text(v, 0);
        page.strXie[k - 1] = text;
        if (text == QLatin1String("0"))
            break;
    }
}

// Both limits are exclusive: a loading count passes above 0 and below 100, an unloading count
// above 0 and below 50. Other fields are accepted unchecked.
EEntryRefusal CLoadPlan::CheckEntry(ELoadPlanField field, float v)
{
    if (field == ELoadPlanField::LoadCount) {
        if (v >= 100)
            return EEntryRefusal::LoadCountHigh;
        if (v <= 0)
            return EEntryRefusal::LoadCountLow;
    } else if (field == ELoadPlanField::UnloadCount) {
        if (v >= 50)
            return EEntryRefusal::UnloadCountHigh;
        if (v <= 0)
            return EEntryRefusal::UnloadCountLow;
    }
    return EEntryRefusal::None;
}

void CLoadPlan::FollowEntry(SLoadPlanTexts& page, ELoadPlanField field, float v, int type, bool customLoading)
{
    // The composite-foundation test (4) starts at half the share of the others.
    const bool composite = type == 4;
    switch (field) {
    case ELoadPlanField::FirstStage:
        page.strFirstLoad = Text(v, 0);
        page.strFirstLoadBak = Text(v, 0);
        break;
    case ELoadPlanField::FirstLoad:
        page.strFirstLoadBak = page.strFirstLoad;
        break;
    case ELoadPlanField::LoadCount:
        // The test on v keeps the divisions below away from zero. With a maximum of 2000 and 10
        // stages the first stage is 400, or 200 for the composite test, and drop and correction
        // are 20.
        if (!customLoading && v > 0) {
            const float m = Value(page.strMaxLoad);
            const float first = composite ? m / v : 2 * m / v;
            page.strFirstLoad = Text(first, 0);
            page.strFirstLoadBak = Text(first, 2);
            const float t = m / v / 10;
            page.strAllowDown = AtLeastOne(t);
            page.strJiaXiuDing = AtLeastOne(t);
        }
        break;
    case ELoadPlanField::MaxLoad: {
        // A new maximum resets the count to 10, so a fifth of v equals two steps and a hundredth
        // of v a tenth of a step, the same shares the LoadCount case gives for 10 stages.
        page.strJiaJiShu = QStringLiteral("10");
        const float t = v / 100;
        page.strAllowDown = AtLeastOne(t);
        page.strJiaXiuDing = AtLeastOne(t);
        const float first = composite ? v / 10 : v / 5;
        page.strFirstLoad = Text(first, 0);
        page.strFirstLoadBak = Text(first, 2);
        break;
    }
    default:
        break;
    }

    // Reached after whichever case ran, so with a custom list even a typed maximum is replaced by
    // the largest stage.
    if (!customLoading)
        return;
    // A custom list sets the maximum: its largest leading stage.
    float largest = 0;
    for (const QString& stage : page.strJia) {
        if (IsEmpty(stage))
            break;
        largest = std::max(largest, Value(stage));
    }
    // An unchanged maximum must leave the allowed drop as it stands, since the user may have typed
    // it.
    if (largest == Value(page.strMaxLoad))
        return;
    page.strMaxLoad = Text(largest, 0);
    // Stages 200, 400, 600 with a count of 3 give a maximum of 600 and an allowed drop of 600 / 3
    // / 10 = 20.
    const float n = Value(page.strJiaJiShu);
    if (n >= 1)
        page.strAllowDown = AtLeastOne(largest / n / 10);
}

SLoadPlanCheck CLoadPlan::CheckOk(SLoadPlanTexts& page, bool customLoading, bool customUnloading,
                                  double divisor, const SLoadLimits& limits)
{
    const int loading = SLoadPlanTexts::LOADING;
    const int unloading = SLoadPlanTexts::UNLOADING;
    SLoadPlanCheck check;
    // Returns a copy of check, so a refusal also carries the stage counts and the limit set before
    // it.
    auto refuse = [&check](ELoadPlanRefusal why, int stage = 0, int other = 0) {
        check.eRefusal = why;
        check.nStage = stage;
        check.nOther = other;
        return check;
    };

    const int nL = CountFilled(page.strJia, loading, Value(page.strJiaJiShu));
    check.nLoadStages = nL;
    if (customLoading) {
        if (Value(page.strJiaJiShu) < 2)
            return refuse(ELoadPlanRefusal::CustomLoadCount);
        if (nL < 2)
            return refuse(ELoadPlanRefusal::CustomLoadStages);
        // A typed count of 10 with six leading stages filled becomes 6. The order check further
        // down reads this text, so the rewrite has to come first.
        page.strJiaJiShu = QString::number(nL);
    }
    const int nU = CountFilled(page.strXie, unloading, Value(page.strXieJiShu));
    check.nUnloadStages = nU;
    if (customUnloading) {
        if (nU < 2)
            return refuse(ELoadPlanRefusal::CustomUnloadStages);
        page.strXieJiShu = QString::number(nU);
    }

    const float m = Value(page.strMaxLoad);
    if (m < 1)
        return refuse(ELoadPlanRefusal::MaxLoadBelow1);
    // The limits are in the stored unit, so the shown maximum is converted back before comparing:
    // 400 at an area of 0.5 is checked as 200. A load equal to its limit passes.
    const double stored = double(m) * divisor;
    if (limits.bOil && stored > double(limits.fJackForce)) {
        check.fLimit = limits.fJackForce;
        return refuse(ELoadPlanRefusal::OverJack);
    }
    if (!limits.bOil && stored > double(limits.fForceRange)) {
        check.fLimit = limits.fForceRange;
        return refuse(ELoadPlanRefusal::OverForce);
    }

    if (customLoading) {
        int other = 0;
        const int s = OutOfOrder(page.strJia, loading, Value(page.strJiaJiShu), true, other);
        if (s > 0)
            return refuse(ELoadPlanRefusal::LoadOrder, s, other);
    }
    if (customUnloading) {
        int other = 0;
        const int s = OutOfOrder(page.strXie, unloading, Value(page.strXieJiShu), false, other);
        if (s > 0)
            return refuse(ELoadPlanRefusal::UnloadOrder, s, other);
    }

    auto jia = [&page](int s) { return Value(page.strJia[s - 1]); };
    auto xie = [&page](int s) { return Value(page.strXie[s - 1]); };
    if (nU >= 1) {
        // A schedule that runs past the full table has its last stage beyond
        // the fields, so the last shown one says nothing about the unloading.
        bool pastTable = Value(page.strJiaJiShu) > loading;
        // Stays true only when the count exceeds 20 and all 20 fields are filled; one empty field
        // means the list ended inside the table.
        for (int s = 1; s <= loading && pastTable; ++s)
            pastTable = !IsEmpty(page.strJia[s - 1]);
        // Unloading has to start strictly below the last loading stage; equal values are refused.
        if (nL >= 1 && !pastTable && jia(nL) <= xie(1))
            return refuse(ELoadPlanRefusal::UnloadAboveLastLoad);
        if (xie(1) >= m)
            return refuse(ELoadPlanRefusal::UnloadAboveMax);
    }
    return check;
}

SShieldState CLoadPlan::ShieldState(int testState, bool allow, bool debug, bool allowSet)
{
    SShieldState s;
    const bool started = testState == kStateStarted || testState == kStatePaused;
    // Locked and visible exclude each other, and before the test has started both are false.
    s.bLocked = started && !allow;
    s.bVisible = started && allow;
    // With neither permission the box is hidden and cleared whatever the test state, while bLocked
    // keeps its value from above.
    if (!debug && !allowSet) {
        s.bUnchecked = true;
        s.bVisible = false;
    }
    return s;
}

// Oil 1# alone, or no sensor at all, selects oil; force sensors without any oil sensor select
// force. Oil together with force, or oil 2# without oil 1#, forces nothing.
CLoadPlan::ESensorChoice CLoadPlan::SensorChoice(const bool present[4])
{
    const bool oil1 = present[0];
    const bool oil2 = present[1];
    const bool force = present[2] || present[3];
    if (oil1)
        return force ? CHOICE_NONE : CHOICE_OIL;
    if (!oil2)
        return force ? CHOICE_FORCE : CHOICE_OIL;
    return CHOICE_NONE;
}
