// Stability judging of a loading stage, as tables of settlement sequences and
// the outcome each testing standard gives them.
#include "QueryThread.h"

#include <QtTest>

namespace {
using J = QueryThread::SJudge;

// Minutes from one record to the next. Added up they put the records at 0, 5, 15, 30, 45, 60, 90,
// 120, 150 and 180 minutes, which is why half-hourly entries can be picked from this schedule.
const int kCommon[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};

// Builds the settings the cases start from: the common schedule and gauges 0 and 1 in use. Fields
// not set here keep the defaults of SJudge, so a case that depends on the code, the decimals,
// quick loading or the groups sets them itself.
J Judge(int type, int index, int count, float limit, int stabTime = 60)
{
    J j;
    j.nType = type;
    j.nGuiFan = index;
    j.nWenCiShu = count;
    j.fWenDown = limit;
    j.nWenTime = stabTime;
    for (int k = 0; k < 9; ++k)
        j.nJiaZaiTime[k] = kCommon[k];
    // 400 lies well below twice the design load of 1000, so a gate that depends on that ratio
    // takes its shorter time unless a case raises the target.
    j.fTarget = 400;
    j.fDesign = 1000;
    j.bUse[0] = true;
    j.bUse[1] = true;
    return j;
}

// Overwrites the schedule and repeats the last given interval up to the ninth: {1, 2, 2, 5}
// becomes 1, 2, 2, 5, 5, 5, 5, 5, 5. The list must hold one to nine values, because the filling
// loop reads the entry before it and the copying loop does not check the end.
void SetIntervals(J& j, std::initializer_list<int> v)
{
    int k = 0;
    for (int x : v)
        j.nJiaZaiTime[k++] = x;
    for (; k < 9; ++k)
        j.nJiaZaiTime[k] = j.nJiaZaiTime[k - 1];
}

// Records of one stage: record k at the nominal time of the schedule, both
// judged gauges at the given settlement (mm).
QVector<Data_Struct> Stage(const J& j, const QVector<double>& settle, int gauge1Offset = 0)
{
    QVector<Data_Struct> out;
    // A fixed start keeps the cases independent of the clock; only the distances between the
    // record times matter.
    QDateTime t(QDate(2024, 5, 6), QTime(9, 0, 0));
    for (int k = 0; k < settle.size(); ++k) {
        // The first record stands at the start itself. Record k follows after interval k - 1, so
        // seven records on a 10-minute schedule span 60 minutes, not 70.
        if (k > 0)
            t = t.addSecs(60 * QueryThread::IntervalAt(j.nJiaZaiTime, k - 1));
        Data_Struct r;
        // Control level and measured load both equal the target, so all records belong to one
        // stage and only the settlements decide the outcome.
        r.fKongZai = j.fTarget;
        r.fHeZai = j.fTarget;
        r.strTime = t.toString("yyyy-MM-dd hh:mm:ss");
        r.fWeiYi[0] = float(settle[k]);
        // The offset is in hundredths of a millimetre: 30 puts gauge 1 at 0.30 mm above gauge 0 in
        // every record.
        r.fWeiYi[1] = float(settle[k] + gauge1Offset * 0.01);
        out.append(r);
    }
    return out;
}

// Settlements at the records of the common schedule such that the half-hourly
// entries (records 3, 5, 6, 7, ...) take the given values.
QVector<double> HalfHourly(const QVector<double>& entries)
{
    // The records at 0, 5 and 15 minutes come before the first half-hourly entry and are filled
    // with zero. Three entries a, b, c therefore give seven records, 0, 0, 0, a, a, b, c, the last
    // one at 90 minutes; a fourth entry reaches 120.
    QVector<double> s = {0, 0, 0};
    for (int k = 0; k < entries.size(); ++k) {
        s.append(entries[k]);
        if (k == 0)
            s.append(entries[0]); // the 45-minute record between the first two entries
    }
    return s;
}
} // namespace

// The data tables carry their columns as QVariant, so addColumn and QFETCH need these vector types
// known to the meta-type system.
Q_DECLARE_METATYPE(QVector<int>)
Q_DECLARE_METATYPE(QVector<double>)

class TestJudge : public QObject
{
    Q_OBJECT

private slots:
    // Settlements are compared as whole units of the last shown decimal. With two decimals 0.0947
    // mm is 9.47 and gives 9; with three, 0.1005 mm is 100.5 and gives 101.
    void settleUnits_roundsToShownDecimals_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("units");
        QTest::newRow("0.10 hundredths") << 0.10 << 2 << 10;
        QTest::newRow("0.0947 hundredths") << 0.0947 << 2 << 9;
        // Exactly on the tie: 9.5 hundredths must go up to 10 even if the binary value lies
        // slightly below it.
        QTest::newRow("0.0950 float noise") << 0.0950 << 2 << 10;
        QTest::newRow("0.1004 thousandths") << 0.1004 << 3 << 100;
        QTest::newRow("0.1005 thousandths") << 0.1005 << 3 << 101;
        // Converting NaN to an integer is undefined in C++, so it has to be caught before the
        // conversion.
        QTest::newRow("nan is zero") << double(NAN) << 2 << 0;
    }
    void settleUnits_roundsToShownDecimals()
    {
        QFETCH(double, mm);
        QFETCH(int, decimals);
        QFETCH(int, units);
        QCOMPARE(QueryThread::SettleUnits(mm, decimals), units);
    }

    // A check compares an entry with the one `spacing` places earlier and succeeds if the rise is
    // not above the limit. Stable needs `count` successes in a row up to the last entry, hence at
    // least count + spacing entries.
    void coreStable_entriesAndSpacing_data()
    {
        QTest::addColumn<QVector<int>>("entries");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<bool>("stable");
        // The uplift example: half-hourly entries, limit 0.1 mm, count 2, spacing 2.
        QTest::newRow("0,30,38,45: 15 over") << QVector<int>{0, 30, 38, 45} << 2 << 10 << 2 << false;
        QTest::newRow("+50: 12 over") << QVector<int>{0, 30, 38, 45, 50} << 2 << 10 << 2 << false;
        // 54 - 45 = 9 succeeds, but the check before it, 50 - 38 = 12, does not, so only one of
        // the two required successes is there.
        QTest::newRow("+54: one success") << QVector<int>{0, 30, 38, 45, 50, 54} << 2 << 10 << 2 << false;
        // 58 - 50 = 8 and 54 - 45 = 9 are both within 10: two successes in a row.
        QTest::newRow("+58: stable") << QVector<int>{0, 30, 38, 45, 50, 54, 58} << 2 << 10 << 2 << true;
        QTest::newRow("entries not above count") << QVector<int>{0, 1} << 2 << 10 << 1 << false;
        // The last two differences are -20 and -20. Only a rise counts against the limit, and the
        // earlier rise from 50 to 80 no longer matters.
        QTest::newRow("decrease always succeeds") << QVector<int>{50, 80, 60, 40} << 2 << 10 << 1 << true;
        // 8 - 0 = 8 succeeds, but the second check would need an entry before the first one. That
        // counts as not stable, not as a success.
        QTest::newRow("earlier before first") << QVector<int>{0, 5, 8} << 2 << 10 << 2 << false;
        QTest::newRow("exactly at the limit") << QVector<int>{0, 10, 20} << 2 << 10 << 1 << true;
        QTest::newRow("one over the limit") << QVector<int>{0, 10, 21} << 2 << 10 << 1 << false;
        QTest::newRow("spacing 6") << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7} << 2 << 10 << 6 << true;
        // Two checks six apart need eight entries. With seven, 6 - 0 can be formed, but the entry
        // 5 has no partner.
        QTest::newRow("spacing 6 too short") << QVector<int>{0, 1, 2, 3, 4, 5, 6} << 2 << 10 << 6 << false;
        // A count of zero must not make a stage stable without a check; one success is still
        // needed, here 5 - 0.
        QTest::newRow("count 0 taken as 1") << QVector<int>{0, 5} << 0 << 10 << 1 << true;
    }
    void coreStable_entriesAndSpacing()
    {
        QFETCH(QVector<int>, entries);
        QFETCH(int, count);
        QFETCH(int, limit);
        QFETCH(int, spacing);
        QFETCH(bool, stable);
        QCOMPARE(QueryThread::CoreStable({entries}, count, limit, spacing), stable);
    }

    // Each list is judged on its own and one failing list is enough to refuse the stage. The last
    // rises of the moving list are 25 and 30 against a limit of 10, and the calm list beside it
    // must not hide them.
    void coreStable_everyListMustSucceed()
    {
        const QVector<int> calm = {0, 5, 8, 10};
        const QVector<int> moving = {0, 5, 30, 60};
        QVERIFY(QueryThread::CoreStable({calm, calm}, 2, 10, 1));
        QVERIFY(!QueryThread::CoreStable({calm, moving}, 2, 10, 1));
    }

    // No limit is involved here: each increment is compared with the one before it, and `count`
    // comparisons must succeed. In the first row the increments are 10, 8, 6, 4, 3, 2; in the
    // second the last one is 5 after 3.
    void convergence_incrementsMustNotGrow_data()
    {
        QTest::addColumn<QVector<int>>("entries");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("stable");
        QTest::newRow("shrinking") << QVector<int>{0, 10, 18, 24, 28, 31, 33} << 2 << true;
        QTest::newRow("last grew") << QVector<int>{0, 10, 18, 24, 28, 31, 36} << 2 << false;
        QTest::newRow("equal increments") << QVector<int>{0, 5, 10, 15} << 2 << true;
        // Two entries give a single increment with nothing to compare it with, so even a count of
        // 1 cannot be met.
        QTest::newRow("too few entries") << QVector<int>{0, 5} << 1 << false;
        // The increments 20, 5, 3 give two successful comparisons where three are required.
        QTest::newRow("one success short") << QVector<int>{0, 20, 25, 28} << 3 << false;
    }
    void convergence_incrementsMustNotGrow()
    {
        QFETCH(QVector<int>, entries);
        QFETCH(int, count);
        QFETCH(bool, stable);
        QCOMPARE(QueryThread::ConvergenceStable(entries, count), stable);
    }

    // With half-hourly entries an hour is two entries, so two consecutive hours take five. For 0,
    // 4, 8, 12, 16 the hours add 8 and 8, both within 10.
    void plate_twoConsecutiveHours_data()
    {
        QTest::addColumn<QVector<int>>("entries");
        QTest::addColumn<bool>("stable");
        QTest::newRow("calm from the start") << QVector<int>{0, 4, 8, 12, 16} << true;
        // The first hour adds 8, the second 20 - 8 = 12, which is over 10.
        QTest::newRow("second hour over") << QVector<int>{0, 4, 8, 14, 20} << false;
        // Only the last five entries, 40 to 56, decide. The early rises of 20 per half hour do not
        // keep the stage open.
        QTest::newRow("calm later") << QVector<int>{0, 20, 40, 44, 48, 52, 56} << true;
        QTest::newRow("four entries") << QVector<int>{0, 1, 2, 3} << false;
    }
    void plate_twoConsecutiveHours()
    {
        QFETCH(QVector<int>, entries);
        QFETCH(bool, stable);
        QCOMPARE(QueryThread::PlateStable(entries, 10), stable);
    }

    // Four successive values are judged by their increments, and the index selects the rule. At
    // index 0 the values 0, 10, 18, 25 end with 7 after 8 and pass; 27 makes it 9 after 8 and
    // fails.
    void convergenceB_step_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVector<int>>("abcd");
        QTest::addColumn<bool>("pass");
        QTest::newRow("0 smaller increment") << 0 << QVector<int>{0, 10, 18, 25} << true;
        QTest::newRow("0 grown by 1") << 0 << QVector<int>{0, 10, 18, 27} << false;
        QTest::newRow("0 equal increments pass") << 0 << QVector<int>{0, 10, 18, 26} << true;
        QTest::newRow("2 all equal") << 2 << QVector<int>{5, 5, 5, 5} << true;
        QTest::newRow("6 shrinking") << 6 << QVector<int>{0, 10, 18, 25} << true;
        QTest::newRow("6 last grew") << 6 << QVector<int>{0, 10, 18, 27} << false;
        // The increments are 5, 13, 7. The last one shrank, yet the step fails, so index 6 also
        // compares the middle increment with the first.
        QTest::newRow("6 middle grew") << 6 << QVector<int>{0, 5, 18, 25} << false;
    }
    void convergenceB_step()
    {
        QFETCH(int, index);
        QFETCH(QVector<int>, abcd);
        QFETCH(bool, pass);
        QCOMPARE(QueryThread::ConvergenceBStep(index, abcd[0], abcd[1], abcd[2], abcd[3]), pass);
    }

    void averageLists_rockAnchorEveryFiveMinutes()
    {
        // Rock anchor under a standard other than 1 and 2: entry at the first
        // record, then at each record once 5 minutes have accumulated.
        J j = Judge(2, 0, 2, 0.1f);
        // The records fall at 0, 1, 3, 5, 10 and 15 minutes. Those at 1 and 3 minutes come before
        // five minutes have accumulated and are skipped, which leaves 0.00, 0.33, 0.44 and 0.55
        // mm.
        SetIntervals(j, {1, 2, 2, 5});
        const QVector<Data_Struct> stage = Stage(j, {0.00, 0.11, 0.22, 0.33, 0.44, 0.55});
        const QVector<QVector<int>> lists = QueryThread::AverageLists(j, stage);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists[0], (QVector<int>{0, 33, 44, 55}));
    }

    void averageLists_negativeMeanIsZero_andCustomHalvesPeriod()
    {
        J j = Judge(1, 0, 2, 0.1f, 20);
        SetIntervals(j, {10});
        j.bCustom = true; // spacing 2: period 20 / 2 = 10
        const QVector<Data_Struct> stage = Stage(j, {-0.5, -0.2, 0.1, 0.3});
        // Here the first record opens no entry. The next three, each 10 minutes on, give -0.2
        // taken as 0, then 10 and 30 hundredths.
        QCOMPARE(QueryThread::AverageLists(j, stage)[0], (QVector<int>{0, 10, 30}));
        j.nWenTime = 0; // a zero stability time must not stall the walk
        QCOMPARE(QueryThread::AverageLists(j, stage)[0].size(), 3);
    }

    // The whole stability-based family on one stage's records.
    void stableByRecords_perStandard_data()
    {
        // Each row passes through the whole chain: the records become entry lists, the gate looks
        // at the elapsed time, and the entries are checked in units of the chosen decimals. A row
        // can therefore be unstable because of too little time, too few entries or too much
        // settlement.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVector<double>>("settle");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("stable");

        // Uplift, worked example (entries at 30, 60, 90, 120 ... minutes).
        QTest::newRow("uplift 0,.30,.38,.45")
            << 1 << 0 << "" << HalfHourly({0.00, 0.30, 0.38, 0.45}) << 2 << false;
        QTest::newRow("uplift +.50") << 1 << 0 << "" << HalfHourly({0.00, 0.30, 0.38, 0.45, 0.50}) << 2
                                     << false;
        QTest::newRow("uplift +.54") << 1 << 0 << "" << HalfHourly({0.00, 0.30, 0.38, 0.45, 0.50, 0.54}) << 2
                                     << false;
        QTest::newRow("uplift +.58 stable")
            << 1 << 0 << "" << HalfHourly({0.00, 0.30, 0.38, 0.45, 0.50, 0.54, 0.58}) << 2 << true;
        // Compressive, ordinary standard: same rule, gate count x time = 120 min.
        QTest::newRow("compressive calm, gate closed at 90")
            << 0 << 1 << "JGJ106-2014" << HalfHourly({0.50, 0.52, 0.53}) << 2 << false;
        // The fourth entry falls at 120 minutes, when the gate opens; the checks 54 - 52 and 53 -
        // 50 are both within 10.
        QTest::newRow("compressive calm at 120")
            << 0 << 1 << "JGJ106-2014" << HalfHourly({0.50, 0.52, 0.53, 0.54}) << 2 << true;
        QTest::newRow("compressive creeping")
            << 0 << 1 << "JGJ106-2014" << HalfHourly({0.50, 0.70, 0.90, 1.10}) << 2 << false;
        // Thousandths: 0.101 against 0.100 fails with 3 decimals, passes with 2.
        QTest::newRow("3 decimals over")
            << 1 << 0 << "" << HalfHourly({0.0, 0.0, 0.101, 0.101}) << 3 << false;
        QTest::newRow("2 decimals within")
            << 1 << 0 << "" << HalfHourly({0.0, 0.0, 0.101, 0.101}) << 2 << true;
        // In-situ rock: 10-minute entries, spacing 1 (schedule 5, 10, 15 ...).
        QTest::newRow("in-situ rock")
            << 8 << 0 << "" << QVector<double>{0, 0.1, 0.15, 0.2, 0.25, 0.3, 0.31, 0.32, 0.33} << 2 << true;
        // Rock foundation under JGJ340-2015: spacing 3, gate from 40 min.
        QTest::newRow("JGJ340 spacing 3 too short")
            << 9 << 1 << "JGJ340-2015" << QVector<double>{0, 0.01, 0.02, 0.03, 0.04} << 2 << false;
        // Seven records reach 90 minutes, which leaves enough entries for two checks three apart.
        // The shorter case ends at 45 minutes, with the gate already open, and fails for want of
        // entries.
        QTest::newRow("JGJ340 calm") << 9 << 1 << "JGJ340-2015"
                                     << QVector<double>{0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06} << 2 << true;
        // Composite foundation: first record opens the list, except under DBJ15-60-2008.
        QTest::newRow("composite first record counts")
            << 4 << 0 << "GB50007-2011" << HalfHourly({0.0, 0.05}) << 2 << true;
        // The entries are then only those at 30 and 60 minutes, and a check two apart finds no
        // partner. With the first record as an opening entry, 0.05 mm is compared with 0 and
        // succeeds.
        QTest::newRow("composite DBJ15 no first entry")
            << 4 << 0 << "DBJ15-60-2008" << HalfHourly({0.0, 0.05}) << 2 << false;
    }
    void stableByRecords_perStandard()
    {
        QFETCH(int, type);
        QFETCH(int, index);
        QFETCH(QString, code);
        QFETCH(QVector<double>, settle);
        QFETCH(int, decimals);
        QFETCH(bool, stable);
        J j = Judge(type, index, 2, 0.1f, 60);
        j.strCode = code;
        j.nDecimals = decimals;
        if (type == 4)
            j.nWenCiShu = 1; // as the DBJ15 adjustment leaves it; the gate then opens at 60
        QCOMPARE(QueryThread::StableByRecords(j, Stage(j, settle)), stable);
    }

    // The limit is turned into units by a different rule from the settlements, so a limit typed
    // with more decimals than are shown can count as the next higher unit.
    void stableByRecords_typedLimit_unitsByTheValuesRule_data()
    {
        QTest::addColumn<float>("limit");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("stable");
        // The last entry is 0.02 mm (2 hundredths) above the one it is compared
        // with. A limit is taken as value + 0.0052, times 100, truncated: 0.0149
        // is 2 hundredths (rounding would make it 1), 0.0147 is 1.
        QTest::newRow("0.0149 is 2") << 0.0149f << 2 << 0.02 << true;
        QTest::newRow("0.0147 is 1") << 0.0147f << 2 << 0.02 << false;
        QTest::newRow("0.02 is 2") << 0.02f << 2 << 0.02 << true;
        QTest::newRow("0.0199 is 2") << 0.0199f << 2 << 0.02 << true;
        // 0.03 + 0.0052 gives 3.52, truncated to 3, and a step of 4 units is over it.
        QTest::newRow("0.03 over 0.04") << 0.03f << 2 << 0.04 << false;
        // Thousandths: value + 0.00052, times 1000, truncated.
        QTest::newRow("0.00149 is 2 thousandths") << 0.00149f << 3 << 0.002 << true;
        QTest::newRow("0.00147 is 1 thousandth") << 0.00147f << 3 << 0.002 << false;
    }
    void stableByRecords_typedLimit_unitsByTheValuesRule()
    {
        QFETCH(float, limit);
        QFETCH(int, decimals);
        QFETCH(double, step);
        QFETCH(bool, stable);
        J j = Judge(1, 0, 2, limit, 60);
        j.bCustom = true;
        j.nDecimals = decimals;
        // All entries but the last are zero, so the check before the last always succeeds and the
        // step alone meets the limit.
        QCOMPARE(QueryThread::StableByRecords(j, Stage(j, HalfHourly({0, 0, 0, 0, 0, step}))), stable);
    }

    void stableByRecords_compressiveIndex3_gateAndConvergence()
    {
        J j = Judge(0, 3, 2, 0.1f);
        SetIntervals(j, {10});
        const QVector<double> shrinking = {0, 0.10, 0.18, 0.24, 0.28, 0.31, 0.33};
        // Seven records 10 minutes apart reach 60 minutes, and the increments 10, 8, 6, 4, 3, 2
        // hundredths never grow.
        QVERIFY(QueryThread::StableByRecords(j, Stage(j, shrinking)));
        // 50 minutes: the gate (60 below twice the design load) is closed.
        QVERIFY(!QueryThread::StableByRecords(j, Stage(j, shrinking.mid(0, 6))));
        // At twice the design load the gate waits for 120 minutes.
        j.fTarget = 2000;
        QVERIFY(!QueryThread::StableByRecords(j, Stage(j, shrinking)));
        QVector<double> grown = shrinking;
        // The last increment becomes 0.05 mm after 0.03 mm. The target goes back to 400 so that
        // the gate is open again and only the growth can refuse the stage.
        grown.last() = 0.36;
        j.fTarget = 400;
        QVERIFY(!QueryThread::StableByRecords(j, Stage(j, grown)));
    }

    void stableByRecords_plateIndex4_needsTwoCalmHours()
    {
        J j = Judge(5, 4, 2, 0.1f, 30); // gate: S > 2 x 30 + 29
        SetIntervals(j, {30});
        // The last five entries are 0, 5, 8, 12, 15 hundredths: the two hours add 8 and 7, both
        // within 10.
        QVERIFY(QueryThread::StableByRecords(j, Stage(j, {0.0, 0.0, 0.05, 0.08, 0.12, 0.15})));
        // The first of the two hours is still calm with 8, but the second adds 45 - 8 = 37.
        QVERIFY(!QueryThread::StableByRecords(j, Stage(j, {0.0, 0.0, 0.05, 0.08, 0.3, 0.45})));
        QVERIFY(!QueryThread::StableByRecords(j, Stage(j, {0.0, 0.0, 0.05})));
    }

    void stableByRecords_selfBalanced_perGroupAndDifference()
    {
        J j = Judge(3, 1, 1, 0.1f, 30);
        SetIntervals(j, {30});
        j.bTwoGroups = true;
        j.nGroup[0] = 0;
        j.nGroup[1] = 1;
        // Gauge 1 (group 1) 0.30 mm above gauge 0 each record, both calm.
        QVector<Data_Struct> stage = Stage(j, {0.0, 0.05, 0.08, 0.1}, 30);
        QVERIFY(QueryThread::StableByRecords(j, stage));
        // Group 1 moving: the step fails on its list.
        for (int k = 0; k < stage.size(); ++k)
            stage[k].fWeiYi[1] = float(0.5 * k);
        // Group 1 now rises by 50 hundredths per record while group 0 stays calm; the calm group
        // must not make up for it.
        QVERIFY(!QueryThread::StableByRecords(j, stage));
        // Index 5 judges the difference of the two group means: both groups
        // moving together is calm, group 0 pulling away is not.
        j.nGuiFan = 5;
        // Both gauges rise by 0.5 mm per record, far over the limit for either group, but their
        // difference stays at 1.00 mm.
        for (int k = 0; k < stage.size(); ++k) {
            stage[k].fWeiYi[0] = float(0.5 * k);
            stage[k].fWeiYi[1] = stage[k].fWeiYi[0] + 1.0f;
        }
        QVERIFY(QueryThread::StableByRecords(j, stage));
        // With group 1 held at zero the difference grows by 0.5 mm per record.
        for (int k = 0; k < stage.size(); ++k)
            stage[k].fWeiYi[1] = 0;
        QVERIFY(!QueryThread::StableByRecords(j, stage));
    }

    // Two conditions must both hold: the seconds on the clock and the nominal time of the stored
    // records. Four records at 15 minutes stand for 45 minutes only, so 3700 seconds do not end
    // the stage.
    void timeStageDone_quickLoading_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("done");
        // Quick loading, 15-minute records, 60-minute hold.
        QTest::newRow("60 min, 5 records") << 5 << 3600 << true;
        QTest::newRow("59:59") << 5 << 3599 << false;
        QTest::newRow("records add up to 45") << 4 << 3700 << false;
    }
    void timeStageDone_quickLoading()
    {
        QFETCH(int, records);
        QFETCH(int, seconds);
        QFETCH(bool, done);
        J j = Judge(1, 0, 2, 0.1f);
        j.bQuick = true;
        SetIntervals(j, {15});
        QVector<Data_Struct> stored = Stage(j, QVector<double>(records, 0.1));
        // The last row of the store is the live reading, not a record. Without this copy the last
        // real record would be taken for it and the stage would count one record less.
        stored.append(stored.last()); // the live row
        QVERIFY(QueryThread::TimeBased(j));
        QCOMPARE(QueryThread::TimeStageDone(j, stored, stored.last(), seconds, true), done);
    }

    void timeStageDone_compressiveIndex0_needsConvergenceB()
    {
        J j = Judge(0, 0, 2, 0.1f);
        j.bQuick = true;
        SetIntervals(j, {15});
        // The increments are 10, 8, 7 and 6 hundredths, so the convergence step passes once the
        // hour is over.
        QVector<Data_Struct> stored = Stage(j, {0.0, 0.10, 0.18, 0.25, 0.31});
        stored.append(stored.last());
        QVERIFY(QueryThread::TimeStageDone(j, stored, stored.last(), 3600, true));
        // Same records and same time: a false last argument alone keeps the stage open.
        QVERIFY(!QueryThread::TimeStageDone(j, stored, stored.last(), 3600, false));
        // From 0.25 to 0.34 mm is 9 hundredths after 7, so the settlement no longer converges. The
        // live row is copied again below to keep it equal to the last record.
        stored[4].fWeiYi[0] = stored[4].fWeiYi[1] = 0.34f;
        stored[5] = stored[4];
        QVERIFY(!QueryThread::TimeStageDone(j, stored, stored.last(), 3600, true));
        // The readings stay as measured.
        QCOMPARE(stored[4].fWeiYi[0], 0.34f);
    }

    void timeStageDone_selfBalancedIndex6_needsConvergenceA()
    {
        J j = Judge(3, 6, 2, 0.1f);
        j.bQuick = true;
        SetIntervals(j, {15});
        // The increments 10, 8, 6, 4 hundredths shrink all the way. Raising the last record to
        // 0.40 mm makes the final one 16 after 6.
        QVector<Data_Struct> stored = Stage(j, {0.0, 0.10, 0.18, 0.24, 0.28});
        stored.append(stored.last());
        QVERIFY(QueryThread::TimeStageDone(j, stored, stored.last(), 3600, true));
        stored[4].fWeiYi[0] = stored[4].fWeiYi[1] = 0.40f; // second difference positive
        stored[5] = stored[4];
        QVERIFY(!QueryThread::TimeStageDone(j, stored, stored.last(), 3600, true));
        j.nType = 1; // any other type holds by time alone
        QVERIFY(QueryThread::TimeStageDone(j, stored, stored.last(), 3600, true));
    }

    // The walk starts at the record before the live row and stops at the first one on another
    // level. Small noise in the level, here 400.005, must not split the stage.
    void stageRecords_walkBackWhileLevelHolds()
    {
        QVector<Data_Struct> stored(6);
        const float levels[6] = {200, 200, 400, 400.005f, 400, 400};
        for (int k = 0; k < 6; ++k)
            stored[k].fKongZai = levels[k];
        const QVector<Data_Struct> stage = QueryThread::StageRecords(stored, 400);
        QCOMPARE(stage.size(), 3); // readings 2..4; the live row is not a record
        // The newest record is not at 600, so the walk ends at once with an empty stage; an empty
        // store does the same.
        QCOMPARE(QueryThread::StageRecords(stored, 600).size(), 0);
        QCOMPARE(QueryThread::StageRecords(QVector<Data_Struct>(), 400).size(), 0);
    }

    // n records span n - 1 intervals: four records give 5 + 10 + 15 = 30 minutes. Twelve need
    // eleven intervals, the nine of the schedule (180) plus the ninth twice more.
    void nominalMinutes_ninthIntervalRepeats()
    {
        QCOMPARE(QueryThread::NominalMinutes(kCommon, 1), 0);
        QCOMPARE(QueryThread::NominalMinutes(kCommon, 4), 30);
        QCOMPARE(QueryThread::NominalMinutes(kCommon, 10), 180);
        QCOMPARE(QueryThread::NominalMinutes(kCommon, 12), 240);
    }

    void lastStage_andOvershootMargin()
    {
        QVERIFY(QueryThread::IsLastStage(1999.6f, 2000));
        QVERIFY(!QueryThread::IsLastStage(1999.4f, 2000));
        // The fraction of the maximum load is dropped: 1999.6 is accepted against 2000.9, a gap of
        // 1.3, although 1999.4 was refused against 2000 with a gap of only 0.6.
        QVERIFY(QueryThread::IsLastStage(1999.6f, 2000.9f));
        // For 150 and 200 the margin is a tenth of the value, while 90 and 99 come back whole, so
        // the margin does not grow steadily with the load.
        QCOMPARE(QueryThread::OvershootMargin(150), 15);
        QCOMPARE(QueryThread::OvershootMargin(90), 90);
        QCOMPARE(QueryThread::OvershootMargin(200), 20);
        QCOMPARE(QueryThread::OvershootMargin(99), 99);
    }

    void gates_perKind()
    {
        // Plate gates must exceed count x time + 29: 2 x 30 + 29 = 89 is still closed and 90 is
        // open. The anchor below opens at the plain product, 60.
        J plate = Judge(6, 5, 2, 0.1f, 30);
        QVERIFY(!QueryThread::GateOpen(plate, 89));
        QVERIFY(QueryThread::GateOpen(plate, 90));
        J anchor = Judge(2, 0, 2, 0.1f, 30);
        QVERIFY(!QueryThread::GateOpen(anchor, 59));
        QVERIFY(QueryThread::GateOpen(anchor, 60));
        // Count times time would be 180 minutes here, but under this code the rock foundation's
        // gate opens at 40 whatever that product is.
        J rock = Judge(9, 1, 3, 0.1f, 60);
        rock.strCode = "JGJ340-2015";
        QVERIFY(!QueryThread::GateOpen(rock, 39));
        QVERIFY(QueryThread::GateOpen(rock, 40));
        J c3 = Judge(0, 3, 2, 0.1f);
        QVERIFY(!QueryThread::GateOpen(c3, 65));
        QVERIFY(QueryThread::GateOpen(c3, 70));
    }
};

// The cases call judging functions on values held in memory, so no application object or event
// loop is needed. The moc file has to be included after it because the Q_OBJECT class is defined
// in this source file.
QTEST_APPLESS_MAIN(TestJudge)
#include "tst_judge.moc"
