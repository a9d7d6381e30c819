// The arithmetic of the unloading path that needs no running test: the step,
// the record schedule of a stage, counting a stage's records, the rebound rule
// of the rock-foundation test, taking over an interrupted unloading, and the
// owner-tagged pause.
#include "CGlobals.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QtTest>

namespace {
// The same layout as the full stamps written out by hand further down, so generated and literal
// rows are read alike.
const char* const kFmt = "yyyy-MM-dd hh:mm:ss";

// Builds one reading: the level goes into fKongZai and the two gauge values into the first two
// entries of fWeiYi, so gauge 1 is index 0. The other fields stay as Data_Struct creates them.
Data_Struct Row(float level, const QString& time, float g1 = 0, float g2 = 0)
{
    Data_Struct d;
    d.fKongZai = level;
    d.strTime = time;
    d.fWeiYi[0] = g1;
    d.fWeiYi[1] = g2;
    return d;
}

// Readings of a compressive test: loading 400 .. 2000, then the unloading
// levels given, each stage with `records` records plus the live row at the
// end. Times one minute apart from 08:00.
QVector<Data_Struct> Run(const QVector<float>& unload, int records)
{
    // Loading always gives 5 levels of 3 rows, stamped 08:00 to 08:14, so the first unloading row
    // is stamped 08:15. Expected times in the cases below are counted from there.
    QVector<Data_Struct> v;
    QDateTime t(QDate(2024, 3, 1), QTime(8, 0, 0));
    for (float level : {400.0f, 800.0f, 1200.0f, 1600.0f, 2000.0f}) {
        for (int k = 0; k < 3; ++k) {
            v.append(Row(level, t.toString(kFmt)));
            t = t.addSecs(60);
        }
    }
    for (float level : unload) {
        for (int k = 0; k < records; ++k) {
            v.append(Row(level, t.toString(kFmt)));
            t = t.addSecs(60);
        }
    }
    // The loading rows guarantee that the list is not empty, so last() is valid. The copy keeps
    // level and time, so the newest record and the live row share a stamp; with no unloading
    // levels the live row repeats 2000.
    v.append(v.last()); // the live row
    return v;
}
} // namespace

// Feeds hand-made readings and numbers to the static helpers of QueryThread, and works the pause
// calls on thread objects that are never started, so no case waits for a running test. A slot
// whose name ends in _data supplies the rows for the slot of the same name, which QtTest runs once
// per row.
class TestUnloadingPlan : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, so the global SENSORNUM is 8 in every case.
    void initTestCase() { SENSORNUM = 8; }

    void unloadStep_levels_data()
    {
        QTest::addColumn<float>("maxLoad");
        QTest::addColumn<int>("levels");
        QTest::addColumn<double>("step");
        QTest::newRow("five") << 2000.0f << 5 << 400.0;
        // The step must be worked out in double. A float quotient would be off by about 1e-8, far
        // more than the relative 1e-12 that QCOMPARE allows for doubles.
        QTest::newRow("three_inDouble") << 1000.0f << 3 << 1000.0 / 3.0;
        QTest::newRow("one") << 2000.0f << 1 << 2000.0;
        // Zero or negative levels count as one, so the whole 2000 comes off in a single step and
        // nothing is divided by zero.
        QTest::newRow("zeroLevels_oneStep") << 2000.0f << 0 << 2000.0;
        QTest::newRow("negativeLevels_oneStep") << 2000.0f << -4 << 2000.0;
    }

    void unloadStep_levels()
    {
        QFETCH(float, maxLoad);
        QFETCH(int, levels);
        QFETCH(double, step);
        const double got = QueryThread::UnloadStep(maxLoad, levels);
        QVERIFY(std::isfinite(got));
        QCOMPARE(got, step);
    }

    void scheduled_sumsIntervalsBeforeTheLastRecord_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("minutes");
        // With n records the result is the sum of the first n - 1 intervals, the time at which
        // record n is due. The first record falls at the start of the stage, so both 0 and 1
        // records give 0; four records give 15 + 15 + 30 = 60.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("four") << 4 << 15 + 15 + 30;
        QTest::newRow("nine") << 9 << 15 + 15 + 30 + 30 + 30 + 60 + 60 + 60;
        // Beyond the ninth record the ninth interval repeats.
        QTest::newRow("twelve_ninthRepeats") << 12 << 15 + 15 + 30 + 30 + 30 + 60 + 60 + 60 + 90 + 90 + 90;
    }

    void scheduled_sumsIntervalsBeforeTheLastRecord()
    {
        QFETCH(int, records);
        QFETCH(int, minutes);
        const int intervals[9] = {15, 15, 30, 30, 30, 60, 60, 60, 90};
        QCOMPARE(QueryThread::XieScheduled(intervals, records), minutes);
    }

    void interval_indexNeverPassesNine()
    {
        // Each entry equals its own position, so the answer tells which one was picked. The
        // position counts from 1 and is held within 1 to 9: 10 answers the ninth entry and 0 the
        // first.
        const int intervals[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        QCOMPARE(QueryThread::XieInterval(intervals, 1), 1);
        QCOMPARE(QueryThread::XieInterval(intervals, 9), 9);
        QCOMPARE(QueryThread::XieInterval(intervals, 10), 9);
        QCOMPARE(QueryThread::XieInterval(intervals, 0), 1);
        // An interval below zero is answered as 0, so a bad plan value cannot move a record back
        // in time.
        const int negative[9] = {-5, 0, 0, 0, 0, 0, 0, 0, 0};
        QCOMPARE(QueryThread::XieInterval(negative, 1), 0);
    }

    void stageRecords_countsPairsBackToTheLevelChange_data()
    {
        QTest::addColumn<QVector<float>>("levels");
        QTest::addColumn<int>("records");
        QTest::newRow("empty") << QVector<float>{} << 0;
        QTest::newRow("liveOnly") << QVector<float>{1600} << 0;
        // Neighbouring rows are compared from the newest back, and counting stops at the first
        // change of level. Here 1600/1600 counts, 1600/2000 ends the stage, and the older
        // 2000/2000 pair is not reached, which gives 1. The live row thus never counts as a record
        // of its own.
        QTest::newRow("firstRecordAndLive") << QVector<float>{2000, 2000, 1600, 1600} << 1;
        QTest::newRow("threeRecords") << QVector<float>{2000, 1600, 1600, 1600, 1600} << 3;
        QTest::newRow("belowOneHundredth_sameStage") << QVector<float>{1600, 1600.005f, 1600} << 2;
        QTest::newRow("oneHundredth_newStage") << QVector<float>{1600, 1600.02f} << 0;
        // The newest pair already differs, so the stage at 1200 has no record, however many rows
        // the level before it had.
        QTest::newRow("liveAtNewTarget") << QVector<float>{1600, 1600, 1200} << 0;
    }

    void stageRecords_countsPairsBackToTheLevelChange()
    {
        QFETCH(QVector<float>, levels);
        QFETCH(int, records);
        QVector<Data_Struct> v;
        // All rows carry the same stamp, so the count can only come from the levels.
        for (float l : levels)
            v.append(Row(l, QStringLiteral("2024-03-01 08:00:00")));
        QCOMPARE(QueryThread::XieStageRecords(v), records);
    }

    void rebound_newestAgainstThreeEarlier_data()
    {
        QTest::addColumn<QVector<float>>("gauge");  // gauge 1 of every reading (live row last)
        QTest::addColumn<QVector<float>>("levels"); // empty: all 0
        QTest::addColumn<bool>("useGauge");
        QTest::addColumn<bool>("stable");
        // Four readings are too few to compare, and the answer is then stable even though the
        // gauge moves by 1 each time.
        QTest::newRow("fewerThanFive") << QVector<float>{1, 2, 3, 4} << QVector<float>{} << true << true;
        // Only the two ends of the span are compared, the newest value and the one three records
        // before it. The 5.1 in between does not matter, because both ends read 5.0.
        QTest::newRow("sameValue") << QVector<float>{5, 5.0f, 5.1f, 5.0f, 5.0f, 5.0f} << QVector<float>{}
                                   << true << true;
        // 5.01 against 5.00 lies right on the limit of 0.01 and still passes. The leading 9 is
        // older than the compared span; if it were used, the row would fail.
        QTest::newRow("oneHundredth_stable")
            << QVector<float>{9, 5.00f, 5.01f, 5.01f, 5.01f, 5.01f} << QVector<float>{} << true << true;
        // The margin covers float representation and nothing more.
        QTest::newRow("oneHundredthAt900mm_stable")
            << QVector<float>{9, 900.00f, 900.01f, 900.01f, 900.01f, 900.01f} << QVector<float>{} << true
            << true;
        QTest::newRow("oneHundredthFalling_stable")
            << QVector<float>{9, 5.01f, 5.00f, 5.00f, 5.00f, 5.00f} << QVector<float>{} << true << true;
        // A change of 0.0105 must fail, while 900.01f - 900.00f, about 0.01001 in float, must
        // pass. The two rows together hold the margin above 0.01 within less than 0.0005.
        QTest::newRow("tenAndAHalfThousandths_notStable")
            << QVector<float>{9, 5.000f, 5.0105f, 5.0105f, 5.0105f, 5.0105f} << QVector<float>{} << true
            << false;
        QTest::newRow("elevenThousandths_notStable")
            << QVector<float>{9, 5.000f, 5.011f, 5.011f, 5.011f, 5.011f} << QVector<float>{} << true << false;
        // Each single change is at most 0.01, but over the span the gauge goes from 5.00 to 5.02.
        // Comparing neighbours only would miss such a slow creep.
        QTest::newRow("twoHundredths_notStable")
            << QVector<float>{9, 5.00f, 5.01f, 5.02f, 5.02f, 5.02f} << QVector<float>{} << true << false;
        // The size of the change counts, not its direction: a fall of 0.10 is as unstable as a
        // rise.
        QTest::newRow("reboundFalling_notStable")
            << QVector<float>{9, 5.10f, 5.05f, 5.00f, 5.00f, 5.00f} << QVector<float>{} << true << false;
        // The reading three records back was taken at level 400, in another stage, so the rise of
        // 0.60 is not judged and the answer is stable.
        QTest::newRow("otherStage_stable") << QVector<float>{9, 5.00f, 5.30f, 5.60f, 5.60f, 5.60f}
                                           << QVector<float>{0, 400, 0, 0, 0, 0} << true << true;
        // With no gauge chosen there is nothing to average, and the answer is stable whatever the
        // readings show.
        QTest::newRow("noJudgedGauge_stable")
            << QVector<float>{9, 5.00f, 5.30f, 5.60f, 5.60f, 5.60f} << QVector<float>{} << false << true;
    }

    void rebound_newestAgainstThreeEarlier()
    {
        QFETCH(QVector<float>, gauge);
        QFETCH(QVector<float>, levels);
        QFETCH(bool, useGauge);
        QFETCH(bool, stable);
        QVector<Data_Struct> v;
        // A row that gives levels must give one for every gauge value, as both lists are read with
        // the same index.
        for (int i = 0; i < gauge.size(); ++i)
            v.append(Row(levels.isEmpty() ? 0 : levels[i], QStringLiteral("2024-03-01 08:00:00"), gauge[i]));
        bool use[16] = {};
        use[0] = useGauge;
        QCOMPARE(QueryThread::XieReboundStable(v, use), stable);
    }

    void rebound_meanOfJudgedGauges()
    {
        // Gauge 1 rises by 0.02, gauge 2 falls by 0.02: the mean holds.
        QVector<Data_Struct> v;
        // Rows 3 and 4, the newest record and the live row, carry the change, and row 0 is the
        // reading three records earlier. Five rows are the fewest for which a comparison is made.
        for (int i = 0; i < 5; ++i)
            v.append(Row(0, QStringLiteral("2024-03-01 08:00:00"), 5.0f + (i >= 3 ? 0.02f : 0),
                         6.0f - (i >= 3 ? 0.02f : 0)));
        // With both gauges the mean is 5.5 at either end of the span. Gauge 1 alone goes from 5.00
        // to 5.02, over the limit, so the second check fails the same readings.
        bool both[16] = {true, true};
        QVERIFY(QueryThread::XieReboundStable(v, both));
        bool first[16] = {true, false};
        QVERIFY(!QueryThread::XieReboundStable(v, first));
    }

    void resume_threeDropsAfterPeak_stageThreeAtNewestTarget()
    {
        // The level changes three times after the peak, 2000 to 1600 to 1200 to 800, which makes
        // stage 3. The step is the level before minus the newest one, 1200 - 800 = 400.
        const QVector<Data_Struct> v = Run({1600, 1200, 800}, 3);
        // Noon is later than every stamp, so no date is moved back here.
        const QDateTime now(QDate(2024, 3, 1), QTime(12, 0, 0));
        const QueryThread::SXieResume r = QueryThread::XieResumePosition(v, now, QString());
        QVERIFY(r.bFound);
        QCOMPARE(r.nStage, 3);
        QCOMPARE(r.fTarget, 800.0f);
        QCOMPARE(r.fStep, 400.0f);
        // Three records and the live row: the stage holds three records.
        QCOMPARE(r.nRecords, 3);
        QVERIFY(r.bTimes);
        // Loading took 15 rows, 1600 and 1200 three each: 800 began at 08:21.
        QCOMPARE(r.tmStart, QDateTime(QDate(2024, 3, 1), QTime(8, 21, 0)));
        QCOMPARE(r.tmLast, QDateTime(QDate(2024, 3, 1), QTime(8, 23, 0)));
    }

    void resume_recordIndexStopsAtNine()
    {
        const QVector<Data_Struct> v = Run({1600}, 14);
        const QueryThread::SXieResume r =
            QueryThread::XieResumePosition(v, QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)), QString());
        QCOMPARE(r.nStage, 1);
        // The stage holds 14 records, but the index is capped at 9, the number of intervals in a
        // plan.
        QCOMPARE(r.nRecords, 9);
    }

    void resume_liveRowAtNewTarget_noRecordYet()
    {
        // Killed in the drop towards 1200: only the live row carries 1200.
        QVector<Data_Struct> v = Run({1600}, 3);
        v.last().fKongZai = 1200;
        const QueryThread::SXieResume r =
            QueryThread::XieResumePosition(v, QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)), QString());
        QVERIFY(r.bFound);
        // The live row counts as the second drop, so the stage and its target are already those of
        // 1200. It has no partner at that level, hence no record.
        QCOMPARE(r.nStage, 2);
        QCOMPARE(r.fTarget, 1200.0f);
        QCOMPARE(r.nRecords, 0);
    }

    void resume_atPeak_noUnloadingStageFound()
    {
        // The choice was made but no stage began: going by the readings would
        // give a negative step (the last loading increment) and send the jack
        // above the maximum load. The plan is used instead.
        const QVector<Data_Struct> v = Run({}, 0);
        const QueryThread::SXieResume r =
            QueryThread::XieResumePosition(v, QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)), QString());
        QVERIFY(!r.bFound);
        QCOMPARE(r.nStage, 0);
        // The level before minus the newest one is 1600 - 2000 = -400. The step is filled in even
        // when no stage was found, so bFound has to be looked at before fStep is used.
        QVERIFY(r.fStep < 0);
    }

    void resume_stampAheadOnAnotherDay_movedBackOneDay()
    {
        QVector<Data_Struct> v;
        v.append(Row(2000, QStringLiteral("2024-03-02 23:50:00")));
        v.append(Row(1600, QStringLiteral("2024-03-02 23:55:00")));
        v.append(Row(1600, QStringLiteral("2024-03-02 23:58:00")));
        v.append(Row(1600, QStringLiteral("2024-03-02 23:58:00")));
        // The clock stands on 1 March while the rows are stamped 2 March, so 23:55 lies almost a
        // day ahead. Moved back one day it becomes 23:55 on 1 March, four minutes before now.
        const QDateTime now(QDate(2024, 3, 1), QTime(23, 59, 0));
        const QueryThread::SXieResume r = QueryThread::XieResumePosition(v, now, QString());
        QCOMPARE(r.tmStart, QDateTime(QDate(2024, 3, 1), QTime(23, 55, 0)));
        QCOMPARE(r.tmLast, QDateTime(QDate(2024, 3, 1), QTime(23, 58, 0)));
        // Ahead of the clock but on today's date: kept.
        const QDateTime today(QDate(2024, 3, 2), QTime(23, 56, 0));
        const QueryThread::SXieResume t = QueryThread::XieResumePosition(v, today, QString());
        QCOMPARE(t.tmStart, QDateTime(QDate(2024, 3, 2), QTime(23, 55, 0)));
    }

    void resume_shortTimeText_takesTheTestDate()
    {
        QVector<Data_Struct> v;
        v.append(Row(2000, QStringLiteral("10:00:00")));
        v.append(Row(1600, QStringLiteral("10:05:00")));
        v.append(Row(1600, QStringLiteral("10:20:00")));
        v.append(Row(1600, QStringLiteral("10:20:00")));
        // The stamps hold a time only, so the day comes from the third argument. Cases whose
        // stamps carry a date pass an empty QString there.
        const QueryThread::SXieResume r = QueryThread::XieResumePosition(
            v, QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)), QStringLiteral("2024-03-01"));
        QVERIFY(r.bTimes);
        QCOMPARE(r.tmStart, QDateTime(QDate(2024, 3, 1), QTime(10, 5, 0)));
    }

    void pause_sensingContinue_keepsUsersPause_data()
    {
        QTest::addColumn<bool>("userFirst");
        QTest::newRow("userThenSensing") << true;
        QTest::newRow("sensingThenUser") << false;
    }

    void pause_sensingContinue_keepsUsersPause()
    {
        QFETCH(bool, userFirst);
        // Declared before the thread object because that object keeps a pointer to it: locals are
        // destroyed in reverse order, so exp outlives t.
        CZEVExp exp(0);
        QueryThread t;
        t.m_pExp = &exp;
        exp.m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
        // The main window's pause button: the flag and run word 291.
        auto userPause = [&] {
            t.Pause();
            exp.m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, false);
        };
        if (userFirst) {
            userPause();
            t.Pause(QueryThread::PAUSE_SENSE);
        } else {
            t.Pause(QueryThread::PAUSE_SENSE);
            QCOMPARE(t.GetState(), 0); // the borrow stands the test still
            userPause();
        }
        // Whichever pause came first, the end of the borrow may take away only the sensing owner.
        // The test must still stand, with GetState 0 and the user as the one remaining owner.
        t.Continue(QueryThread::PAUSE_SENSE);
        QVERIFY(t.IsPaused());
        QCOMPARE(t.GetState(), 0);
        QCOMPARE(t.PauseOwners(), int(QueryThread::PAUSE_USER));
        // Undoes both halves of userPause, the flag and the run word, before the state is read
        // again.
        t.Continue();
        exp.m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
        QVERIFY(!t.IsPaused());
        QCOMPARE(t.GetState(), 1);
    }

    void pause_plainPauseAndContinueDuringBorrow_ownedByTheUser()
    {
        CZEVExp exp(0);
        QueryThread t;
        t.m_pExp = &exp;
        // The user's pause button pressed during a borrow, before the window
        // has marked the run word: it still outlives the borrow.
        t.Pause(QueryThread::PAUSE_SENSE);
        // A plain Pause is booked to the user even while sensing holds the bus. Without an owner
        // of its own it would vanish with the Continue of the borrow.
        t.Pause();
        t.Continue(QueryThread::PAUSE_SENSE);
        QVERIFY(t.IsPaused());
        QCOMPARE(t.PauseOwners(), int(QueryThread::PAUSE_USER));
        t.Continue();
        QVERIFY(!t.IsPaused());
        // The user's continue during a borrow leaves the borrow standing.
        t.Pause(QueryThread::PAUSE_SENSE);
        // The plain Continue lifts the user's pause only. No such pause is set at this point, so
        // the call changes nothing and the borrow stays.
        t.Continue();
        QVERIFY(t.IsPaused());
        QCOMPARE(t.PauseOwners(), int(QueryThread::PAUSE_SENSE));
        t.Continue(QueryThread::PAUSE_SENSE);
        QVERIFY(!t.IsPaused());
    }

    void pause_sensingAlone_liftedByItsContinue()
    {
        CZEVExp exp(0);
        QueryThread t;
        t.m_pExp = &exp;
        exp.m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
        t.Pause(QueryThread::PAUSE_SENSE);
        // GetState answers 0 as long as an owner holds a pause and 1 once the last one is gone, as
        // the check after Continue shows.
        QCOMPARE(t.GetState(), 0);
        QCOMPARE(t.PauseOwners(), int(QueryThread::PAUSE_SENSE));
        t.Continue(QueryThread::PAUSE_SENSE);
        QCOMPARE(t.GetState(), 1);
        QCOMPARE(t.PauseOwners(), 0);
    }

    void pause_usersContinue_keepsSensingBorrow()
    {
        // No m_pExp is assigned in this case or the two after it, so pausing and continuing have
        // to work without an experiment attached.
        QueryThread t;
        t.Pause(QueryThread::PAUSE_SENSE);
        t.Pause(QueryThread::PAUSE_USER);
        t.Continue(QueryThread::PAUSE_USER);
        QVERIFY(t.IsPaused());
        QCOMPARE(t.PauseOwners(), int(QueryThread::PAUSE_SENSE));
        t.Continue(QueryThread::PAUSE_SENSE);
        QVERIFY(!t.IsPaused());
        QCOMPARE(t.PauseOwners(), 0);
    }

    void pause_userOwnerIsThePlainPauseFlag()
    {
        QueryThread t;
        t.Pause(QueryThread::PAUSE_USER);
        QCOMPARE(t.GetState(), 0);
        // The plain and the PAUSE_USER forms are interchangeable both ways: here a tagged pause is
        // lifted by a plain Continue, and below a plain pause by a tagged one.
        t.Continue();
        QCOMPARE(t.GetState(), 1);
        t.Pause();
        QCOMPARE(t.PauseOwners(), int(QueryThread::PAUSE_USER));
        t.Continue(QueryThread::PAUSE_USER);
        QVERIFY(!t.IsPaused());
    }

    void pause_recoveryAndSensing_eachLiftsOnlyItsOwn()
    {
        QueryThread t;
        t.Pause(QueryThread::PAUSE_RECOVER);
        t.Pause(QueryThread::PAUSE_SENSE);
        // Recovery is lifted while sensing still holds, so the owners must be tracked one by one;
        // a single flag would let the test run on in the middle of the borrow.
        t.Continue(QueryThread::PAUSE_RECOVER);
        QCOMPARE(t.PauseOwners(), int(QueryThread::PAUSE_SENSE));
        t.Continue(QueryThread::PAUSE_RECOVER); // lifting twice changes nothing
        QVERIFY(t.IsPaused());
        t.Continue(QueryThread::PAUSE_SENSE);
        QVERIFY(!t.IsPaused());
    }
};

QTEST_MAIN(TestUnloadingPlan)
#include "tst_unloading_plan.moc"
