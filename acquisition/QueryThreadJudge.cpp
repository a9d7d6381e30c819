// Stability judging of a loading stage: the rules of the testing standards
// as functions of the stored readings only, so that a table of settlement
// sequences can check them without a running test.
//
// Readings are never changed here: every comparison works on copies, in
// whole hundredths (or thousandths) of a millimetre.
#include "QueryThread.h"

#include <QtGlobal>

#include <cmath>

namespace {
const char* const kDbj15 = "DBJ15-60-2008";
const char* const kJgj340 = "JGJ340-2015";

// Only the first argument is trimmed. The comparison is exact and case-sensitive, so a code with
// any other spelling takes the default rules.
bool SameCode(const QString& a, const char* b)
{
    return a.trimmed() == QLatin1String(b);
}

// Which gauges a mean takes: all judged ones, group 0, or every other group.
enum Which
{
    ALL = -1,
    GROUP0 = 0,
    OTHERS = 1
};

double RoundShown(double v, int decimals)
{
    const double scale = decimals == 3 ? 1000.0 : 100.0;
    return std::round(v * scale) / scale;
}

// Mean of the judged gauges of a reading, each rounded to the shown decimals
// first; 0 when none qualifies.
double Mean(const QueryThread::SJudge& j, const Data_Struct& r, int which)
{
    // Rounding comes before averaging, so the mean follows from the figures as shown: 1.234 and
    // 1.238 count as 1.23 and 1.24 and give 1.235. Non-finite readings drop out of both the sum
    // and the divisor.
    double sum = 0;
    int n = 0;
    for (int k = 0; k < QueryThread::CHANNELS; ++k) {
        if (!j.bUse[k])
            continue;
        if (which == GROUP0 && j.nGroup[k] != 0)
            continue;
        if (which == OTHERS && j.nGroup[k] == 0)
            continue;
        const float v = r.fWeiYi[k];
        if (!std::isfinite(v))
            continue;
        sum += RoundShown(v, j.nDecimals);
        ++n;
    }
    return n > 0 ? sum / n : 0.0;
}

int MeanUnits(const QueryThread::SJudge& j, const Data_Struct& r, int which)
{
    return QueryThread::SettleUnits(Mean(j, r, which), j.nDecimals);
}

bool AnyUsed(const QueryThread::SJudge& j)
{
    for (bool b : j.bUse) {
        if (b)
            return true;
    }
    return false;
}
} // namespace

// Converts to whole units by adding a little over half a unit and truncating: 1.235 mm at two
// decimals gives 124.02, hence 124. NaN and infinity give 0. Readings and limits both pass through
// here, so the judging compares integers.
int QueryThread::SettleUnits(double mm, int decimals)
{
    if (!std::isfinite(mm))
        return 0;
    const double v = decimals == 3 ? (mm + 0.00052) * 1000.0 : (mm + 0.0052) * 100.0;
    // Far outside any gauge's travel; keeps the cast defined.
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    return int(v);
}

// The table has nine entries. An index past the end repeats the last interval, and a negative
// entry counts as 0 minutes.
int QueryThread::IntervalAt(const int* intervals, int k)
{
    const int v = intervals[qBound(0, k, 8)];
    return v > 0 ? v : 0;
}

// The first record stands at minute 0, so n records span n - 1 intervals: four records with
// intervals 5, 10 and 15 give 30. Zero or one record gives 0.
int QueryThread::NominalMinutes(const int* intervals, int n)
{
    int s = 0;
    for (int k = 0; k + 1 < n; ++k)
        s += IntervalAt(intervals, k);
    return s;
}

// Walks back from the newest record while the load column stays within 0.01 of the target, so only
// the latest unbroken run at this load is returned, oldest first. The live row at the end of the
// store is left out, and an empty store gives an empty result.
QVector<Data_Struct> QueryThread::StageRecords(const QVector<Data_Struct>& stored, float target)
{
    int first = stored.size() - 1; // one past the last record (the live row)
    while (first - 1 >= 0 && std::fabs(double(stored[first - 1].fKongZai) - double(target)) <= 0.01)
        --first;
    QVector<Data_Struct> out;
    for (int k = first; k < stored.size() - 1; ++k)
        out.append(stored[k]);
    return out;
}

// Decides whether JudgeStage uses TimeStageDone (true) or StableByRecords (false).
bool QueryThread::TimeBased(const SJudge& j)
{
    return j.bQuick || (j.nType == 10 && j.nGuiFan == 2);
}

// S is the nominal age of the stage in minutes. Until this opens, StableByRecords does not look at
// the settlements at all.
bool QueryThread::GateOpen(const SJudge& j, int S)
{
    const int need = j.nWenCiShu * j.nWenTime;
    // With two checks of 30 minutes need is 60, and the gate opens at S = 90.
    if ((j.nType == 5 || j.nType == 6) && j.nGuiFan >= 4 && j.nGuiFan <= 8)
        return S > need + 29;
    if (j.nType == 0 && j.nGuiFan == 3) {
        // Open only on whole tens of minutes, from 60, or from 120 once the target is at least
        // twice the design load.
        if (S % 10 != 0)
            return false;
        return double(j.fTarget) >= 2.0 * double(j.fDesign) ? S >= 120 : S >= 60;
    }
    if (S >= need)
        return true;
    // This code may open before need is reached: with need at 60, S = 45 already passes.
    return SameCode(j.strCode, kJgj340) && S >= 40;
}

// Sets how AverageLists samples a stage and how far apart CoreStable compares. first says whether
// the stage's opening record makes an entry, period is the nominal minutes between entries, and
// spacing is how many entries lie between two compared ones. Period times spacing is therefore the
// nominal time compared: 30 x 2 is an hour, 5 x 6 is half an hour.
void QueryThread::AveragePlan(const SJudge& j, bool& first, int& period, int& spacing)
{
    first = false;
    period = 30;
    spacing = 2;
    switch (j.nType) {
    case 0:
        if (j.nGuiFan == 3) {
            first = true;
            period = 10;
            spacing = 1;
        }
        break;
    case 2:
        if (j.nGuiFan == 1) {
            first = true;
            period = 5;
            spacing = 6;
        } else if (j.nGuiFan != 2) {
            first = true;
            period = 5;
            spacing = 1;
        }
        break;
    case 3:
        first = j.nGuiFan == 1 || j.nGuiFan == 2 || j.nGuiFan == 4 || j.nGuiFan == 5;
        // Half an hour is compared for nGuiFan 0 and a full hour for the others.
        spacing = 1 + (j.nGuiFan == 0 ? 0 : 1);
        break;
    case 4:
        first = !SameCode(j.strCode, kDbj15);
        break;
    case 7:
        first = true;
        break;
    case 8:
        period = 10;
        spacing = 1;
        break;
    case 9:
        first = true;
        period = 10;
        spacing = SameCode(j.strCode, kJgj340) ? 3 : 1;
        break;
    default: // 1, 5, 6, 10
        break;
    }
    // With a spacing of 2 the period is half the stability time, so two compared entries still lie
    // that whole time apart: 60 minutes gives entries every 30.
    if (j.bCustom)
        period = spacing == 2 ? j.nWenTime / 2 : j.nWenTime;
    // A zero or negative stability time would put an entry at every record.
    if (period < 1)
        period = 1;
}

// Turns the records of a stage into mean settlements in whole units, one entry per period. A
// two-group test gets a list for each group, or a single list of their difference, and CoreStable
// then requires every list to pass.
QVector<QVector<int>> QueryThread::AverageLists(const SJudge& j, const QVector<Data_Struct>& stage)
{
    bool first;
    int period;
    int spacing;
    AveragePlan(j, first, period, spacing);

    const bool perGroup = j.nType == 3 && j.bTwoGroups;
    const bool difference = perGroup && j.nGuiFan == 5;
    const int lists = perGroup && !difference ? 2 : 1;
    QVector<QVector<int>> out(lists);

    auto entry = [&](const Data_Struct& r) {
        if (difference) {
            // Each group mean is clamped at zero before the subtraction; the difference itself may
            // still be negative.
            const double a = qMax(0.0, Mean(j, r, GROUP0));
            const double b = qMax(0.0, Mean(j, r, OTHERS));
            out[0].append(SettleUnits(a - b, j.nDecimals));
        } else if (perGroup) {
            out[0].append(SettleUnits(qMax(0.0, Mean(j, r, GROUP0)), j.nDecimals));
            out[1].append(SettleUnits(qMax(0.0, Mean(j, r, OTHERS)), j.nDecimals));
        } else {
            out[0].append(SettleUnits(qMax(0.0, Mean(j, r, ALL)), j.nDecimals));
        }
    };

    int acc = 0;
    for (int k = 0; k < stage.size(); ++k) {
        if (k == 0) {
            if (first)
                entry(stage[0]);
            continue;
        }
        // The interval k - 1 leads from record k - 1 to record k. Minutes beyond the period are
        // dropped, not carried over: with intervals 5, 10, 15, 15, 30 and a period of 30, the
        // fourth record makes an entry at 30 and the sixth at 45, and counting restarts from 0
        // each time.
        acc += IntervalAt(j.nJiaZaiTime, k - 1);
        if (acc >= period) {
            entry(stage[k]);
            acc = 0;
        }
    }
    return out;
}

// Works back from the newest entry and needs count comparisons in a row within the limit. With
// entries 100, 115, 120, 124, 128, spacing 2, count 2 and limit 10, the rises are 128 - 120 = 8
// and 124 - 115 = 9, so the stage is stable. Running out of entries first means not stable.
bool QueryThread::CoreStable(const QVector<QVector<int>>& lists, int count, int limit, int spacing)
{
    if (lists.isEmpty())
        return false;
    if (count < 1)
        count = 1;
    if (spacing < 1)
        spacing = 1;
    int m = lists[0].size();
    // The shortest list sets the length, so the same index from the end exists in each list.
    for (const QVector<int>& l : lists)
        m = qMin(m, l.size());
    if (m <= count)
        return false;
    int success = 0;
    for (int r = 1;; ++r) {
        const int later = m - r;
        const int earlier = later - spacing;
        if (earlier < 0)
            return false;
        for (const QVector<int>& l : lists) {
            // A decrease always succeeds.
            if (l[later] - l[earlier] > limit)
                return false;
        }
        if (++success >= count)
            return true;
    }
}

// Each change must be no larger in size than the one before it, checked from the newest entry
// back. 50, 70, 80, 85 passes with count 2, since 5 <= 10 and 10 <= 20.
bool QueryThread::ConvergenceStable(const QVector<int>& x, int count)
{
    if (count < 1)
        count = 1;
    int success = 0;
    for (int hi = x.size() - 1; hi - 2 >= 0; --hi) {
        const int x1 = x[hi - 2];
        const int x2 = x[hi - 1];
        const int x3 = x[hi];
        if (std::abs(x3 - x2) > std::abs(x2 - x1))
            return false;
        if (++success >= count)
            return true;
    }
    return false;
}

// Unlike CoreStable this searches from the oldest entry, and any window of five will do. With
// limit 10, the entries 100, 106, 110, 115, 119 pass on rises of 10 and 9. Entries added later
// cannot undo a pass.
bool QueryThread::PlateStable(const QVector<int>& x, int limit)
{
    if (x.size() < 5)
        return false;
    for (int k = 0; k + 4 < x.size(); ++k) {
        if (x[k + 2] - x[k] <= limit && x[k + 4] - x[k + 2] <= limit)
            return true;
    }
    return false;
}

// Compares the last two steps of each group up to the current reading, and the newer step must not
// be larger: 100, 120, 135 gives 100 + 135 - 240 = -5 and passes. A group without gauges has mean
// 0 throughout and passes as well.
bool QueryThread::ConvergenceA(const SJudge& j, const QVector<Data_Struct>& stored, const Data_Struct& cur)
{
    const int n = stored.size();
    if (n < 5 || !AnyUsed(j))
        return false;
    // Equal times mean the live row is still a copy of the newest record, which is the current
    // reading itself. One more row is then skipped, so that reading is not compared with itself.
    const int v = stored[n - 1].strTime == stored[n - 2].strTime ? 3 : 2;
    const Data_Struct& r1 = stored[n - 1 - v];
    const Data_Struct& r2 = stored[n - v];
    for (int which : {int(GROUP0), int(OTHERS)}) {
        const int p1 = MeanUnits(j, r1, which);
        const int p2 = MeanUnits(j, r2, which);
        const int p3 = MeanUnits(j, cur, which);
        if (p1 + p3 - 2 * p2 > 0)
            return false;
    }
    return true;
}

// Index 6 needs three signed increments that never grow: 100, 130, 150, 160 gives 30, 20, 10 and
// passes. The other indexes compare only the sizes of the last two and do not use a.
bool QueryThread::ConvergenceBStep(int index, int a, int b, int c, int d)
{
    if (index == 6) {
        const int d1 = c - b;
        if (d1 < d - c)
            return false;
        return b - a >= d1;
    }
    // Indexes 0 and 2. Equal increments pass; the readings stay as measured.
    const int x = std::abs(d - c);
    const int y = std::abs(c - b);
    return x - y < 1;
}

bool QueryThread::ConvergenceB(const SJudge& j, const QVector<Data_Struct>& stored, const Data_Struct& cur)
{
    const int n = stored.size();
    // Five rows are the least that keep n - 2 - v from going below 0 when v is 3.
    if (n < 5)
        return false;
    const int v = stored[n - 1].strTime == stored[n - 2].strTime ? 3 : 2;
    const int a = MeanUnits(j, stored[n - 2 - v], ALL);
    const int b = MeanUnits(j, stored[n - 1 - v], ALL);
    const int c = MeanUnits(j, stored[n - v], ALL);
    const int d = MeanUnits(j, cur, ALL);
    return ConvergenceBStep(j.nGuiFan, a, b, c, d);
}

bool QueryThread::StableByRecords(const SJudge& j, const QVector<Data_Struct>& stage)
{
    const int S = NominalMinutes(j.nJiaZaiTime, stage.size());
    if (!GateOpen(j, S))
        return false;
    const QVector<QVector<int>> lists = AverageLists(j, stage);
    // The limit is brought to whole units by the rule of the values it is
    // compared with, so a typed limit judges as it reads.
    const int limit = SettleUnits(double(j.fWenDown), j.nDecimals);
    if (j.nType == 0 && j.nGuiFan == 3)
        return ConvergenceStable(lists[0], j.nWenCiShu);
    if ((j.nType == 5 || j.nType == 6) && j.nGuiFan >= 4 && j.nGuiFan <= 8)
        return PlateStable(lists[0], limit);
    bool first;
    int period;
    int spacing;
    AveragePlan(j, first, period, spacing);
    return CoreStable(lists, j.nWenCiShu, limit, spacing);
}

// The hold time must be reached twice over: by the measured seconds e and by the nominal minutes
// of the stored records. For nJiTime 60 that is e >= 3600 and S >= 60. Some standards also need a
// convergence check, which can pass only on a pass that makes a record.
bool QueryThread::TimeStageDone(const SJudge& j, const QVector<Data_Struct>& stored, const Data_Struct& cur,
                                qint64 e, bool recording)
{
    const QVector<Data_Struct> stage = StageRecords(stored, j.fTarget);
    const int S = NominalMinutes(j.nJiaZaiTime, stage.size());
    const bool holdReached = S >= j.nJiTime;
    const qint64 holdSeconds = qint64(j.nJiTime) * 60;

    bool stable;
    if (j.bCustom || j.nType != 0) {
        if (!j.bCustom && j.nType == 3 && j.nGuiFan == 6)
            stable = recording && ConvergenceA(j, stored, cur);
        else
            stable = true;
    } else if (j.nGuiFan != 0 && j.nGuiFan != 2 && j.nGuiFan != 6) {
        stable = true;
    } else if (e < holdSeconds) {
        // The value has no effect here, because the return below still fails on e; it only skips
        // the convergence check.
        stable = true;
    } else {
        stable = recording && ConvergenceB(j, stored, cur);
    }
    return e >= holdSeconds && stable && holdReached;
}

// The maximum is cut to whole units and the target may lie 0.5 below it: for 1000.8, a target of
// 999.5 is already the last stage.
bool QueryThread::IsLastStage(float target, float maxLoad)
{
    return double(target) + 0.5 >= double(int(maxLoad));
}

// A tenth of the step, if that is at least 10, otherwise the whole step: 250 gives 25, but 80
// gives 80.
int QueryThread::OvershootMargin(float step)
{
    const int m = int(step);
    const int q = m / 10;
    return q >= 10 ? q : m;
}
