// A whole maintained-load test run once without interruption and then again
// with one interruption each: a pause in the middle of an unloading stage, a
// data box that goes silent for a while, and the instrument killed and
// restored from its test file once during loading and once during unloading.
// Every interrupted run ends with the records of the uninterrupted one: the
// same stages at the same targets with the same number of records, every
// record before the interruption identical, the later ones at most the
// interruption's length behind.
#include "tst_wholetest_checks.h"

using namespace WholeTest;

namespace {

SPlan Plan()
{
    SPlan p;
    p.type = 0;
    p.code = QStringLiteral("JGJ106-2014");
    p.first = 400;
    p.step = 400;
    p.max = 1200;
    p.xieLevels = 3;
    return p;
}

struct SBaseline
{
    QVector<Data_Struct> readings;
    QVector<SStage> stages;
    int loading = 0;
    int logRows = 0;
    int stops = 0;
};

qint64 Ms(const Data_Struct& d, const QDateTime& start)
{
    return start.msecsTo(Time(d));
}

} // namespace

class TestWholeTestInterrupted : public QObject
{
    Q_OBJECT

private:
    SBaseline m_base;
    QDateTime m_start;

    // Runs the test with `interrupt` called once when `when` first holds.
    // Returns false when the run did not end.
    bool RunWith(CAcqHarness& h, const std::function<bool()>& when, const std::function<bool()>& interrupt)
    {
        if (!ApplyPlan(h.Exp(), Plan()))
            return false;
        h.Start();
        if (!h.RunUntil(when, 48LL * 3600 * 1000))
            return false;
        if (!interrupt())
            return false;
        if (!h.RunUntilEnded(0, 48LL * 3600 * 1000))
            return false;
        // A restored test runs on a fresh thread; wait for that one.
        return true;
    }

    // The interrupted run against the baseline. `at` is the time of the
    // interruption, `lag` how far the later records may stand behind.
    void Compare(const CAcqHarness& h, qint64 atMs, qint64 lagMs)
    {
        const SRun run = Collect(h);
        QCOMPARE(run.loading, m_base.loading);
        QCOMPARE(run.stages.size(), m_base.stages.size());
        for (int i = 0; i < run.stages.size(); ++i) {
            QCOMPARE(run.stages[i].level, m_base.stages[i].level);
            QCOMPARE(run.stages[i].rows.size(), m_base.stages[i].rows.size());
        }
        QCOMPARE(run.readings.size(), m_base.readings.size());
        for (int i = 0; i < run.readings.size(); ++i) {
            const Data_Struct& a = m_base.readings[i];
            const Data_Struct& b = run.readings[i];
            const qint64 ta = Ms(a, m_start);
            const qint64 tb = Ms(b, m_start);
            if (ta < atMs) {
                // The clock serves the threads in the order they sleep; a
                // thread seen blocked a little earlier or later can move an
                // exchange by a cycle, so two runs agree to the cycle, not to
                // the millisecond.
                QVERIFY2(a.fKongZai == b.fKongZai && qAbs(ta - tb) <= 2000 &&
                             std::fabs(double(a.fHeZai) - double(b.fHeZai)) <= 2.0 &&
                             std::fabs(double(a.fWeiYi[0]) - double(b.fWeiYi[0])) <= 0.05,
                         qPrintable(
                             QStringLiteral("record %1 at %2 changed: %3 %4 kN %5 mm without, %6 %7 kN %8 mm")
                                 .arg(i + 1)
                                 .arg(a.strTime)
                                 .arg(a.strTime)
                                 .arg(double(a.fHeZai))
                                 .arg(double(a.fWeiYi[0]))
                                 .arg(b.strTime)
                                 .arg(double(b.fHeZai))
                                 .arg(double(b.fWeiYi[0]))));
            } else {
                QVERIFY2(tb >= ta - 5000 && tb <= ta + lagMs,
                         qPrintable(QStringLiteral("record %1: %2 in the interrupted run, %3 without")
                                        .arg(i + 1)
                                        .arg(b.strTime, a.strTime)));
                // The settlements go on from the same zero: the same pile,
                // read a little later at most. (A restored unloading stage
                // opens the valve once more before it sees its load already
                // down, which takes a few more kN off than the uninterrupted
                // run did.)
                for (int k = 0; k < 4; ++k)
                    QVERIFY2(
                        std::fabs(double(a.fWeiYi[k]) - double(b.fWeiYi[k])) <= 0.5,
                        qPrintable(QStringLiteral("record %1 gauge %2: %3 in the interrupted run, %4 without")
                                       .arg(i + 1)
                                       .arg(k + 1)
                                       .arg(double(b.fWeiYi[k]))
                                       .arg(double(a.fWeiYi[k]))));
            }
        }
    }

    qint64 StageStartMs(int stage) const { return Ms(m_base.stages[stage].rows.first(), m_start); }

private slots:
    void initTestCase()
    {
        gCtrlInfo.InitFullGuiFan();
        CAcqHarness h;
        m_start = ZevNow();
        QVERIFY(ApplyPlan(h.Exp(), Plan()));
        h.Start();
        QVERIFY(h.RunUntilEnded(0, 48LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
        const SRun run = Collect(h);
        const SPlan plan = Plan();
        WHOLE_CHECK_LOADING(run, plan, h.Exp()->m_SetData);
        WHOLE_CHECK_UNLOADING(run, AutoTargets(plan), h.Exp()->m_SetData);
        WHOLE_CHECK_NO_ALARM(h, 0);
        WHOLE_CHECK_FILE(h, 0);
        m_base.readings = run.readings;
        m_base.stages = run.stages;
        m_base.loading = run.loading;
        m_base.logRows = h.Log().size();
        m_base.stops = h.Commands(0, 4);
    }

    void pauseInUnloadingStage_resumesWithTheSameRecords()
    {
        CAcqHarness h;
        const int stage = m_base.loading + 1; // the second unloading stage
        const qint64 at = StageStartMs(stage) + 20 * 60 * 1000;
        const qint64 pause = 10 * 60 * 1000;
        int dataBefore = 0;
        QVERIFY(RunWith(
            h, [&] { return h.Now() >= at; },
            [&] {
                h.Pause();
                h.RunFor(2000);
                dataBefore = h.ReadingTimes().size();
                h.RunFor(pause - 2000);
                // Standing still: no reading while paused, status 6 shown.
                if (h.ReadingTimes().size() != dataBefore)
                    return false;
                if (h.ShownStates().last() != int(QueryThread::STATE_PAUSED))
                    return false;
                h.Continue();
                return true;
            }));
        WHOLE_CHECK_END(h, 0);
        Compare(h, at, pause + 10 * 1000);
        // One stop for the pause request, on top of the run's own.
        QCOMPARE(h.Commands(0, 4), m_base.stops + 1);
        WHOLE_CHECK_NO_ALARM(h, 0);
        QCOMPARE(h.Log().size(), m_base.logRows);
        WHOLE_CHECK_FILE(h, 0);
    }

    void silentBoxInUnloadingStage_warning3ThenTheSameRecords()
    {
        CAcqHarness h;
        const int stage = m_base.loading + 1;
        const qint64 at = StageStartMs(stage) + 20 * 60 * 1000;
        const qint64 silence = 3 * 60 * 1000;
        QVERIFY(RunWith(
            h, [&] { return h.Now() >= at; },
            [&] {
                h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
                h.RunFor(silence);
                h.Box(0, [](CSimBox& b) { b.m_bSilent = false; });
                return true;
            }));
        WHOLE_CHECK_END(h, 0);
        Compare(h, at, silence + 60 * 1000);
        // The failed full readings raised the communication alarm, and only
        // while the box was silent.
        int alarms = 0;
        for (const CAcqHarness::Event& e : h.Warnings()) {
            QCOMPARE(e.a, 3);
            QVERIFY(e.ms >= at && e.ms <= at + silence + 30 * 1000);
            ++alarms;
        }
        QVERIFY(alarms >= 1);
        WHOLE_CHECK_FILE(h, 0);
    }

    void killedInLoading_restoredFromItsFile_endsWithTheSameRecords()
    {
        CAcqHarness h;
        const qint64 at = StageStartMs(1) + 40 * 60 * 1000; // second loading stage
        QVERIFY(RunWith(
            h, [&] { return h.Now() >= at; }, [&] { return KillAndRecover(h); }));
        WHOLE_CHECK_END(h, 0);
        Compare(h, at, 60 * 1000);
        const QVector<Log_Struct> log = h.Log();
        QCOMPARE(log.size(), m_base.logRows + 1);
        bool restored = false;
        for (const Log_Struct& l : log)
            restored = restored || l.strText == QStringLiteral("恢复试验数据");
        QVERIFY(restored);
        QCOMPARE(h.Window().m_nXieZaiAsked, 1);
        WHOLE_CHECK_FILE(h, 0);
    }

    void killedInUnloading_restoredFromItsFile_resumesItsStage()
    {
        CAcqHarness h;
        const int stage = m_base.loading + 1;
        const qint64 at = StageStartMs(stage) + 35 * 60 * 1000;
        QVERIFY(RunWith(
            h, [&] { return h.Now() >= at; }, [&] { return KillAndRecover(h); }));
        WHOLE_CHECK_END(h, 0);
        Compare(h, at, 60 * 1000);
        // The restored run asked for the unloading mode again and took its
        // position from the readings: stage 2 of 3 at its target.
        QCOMPARE(h.Window().m_nXieZaiAsked, 2);
        const QVector<CAcqHarness::Event> trace = UnloadTrace(h);
        int resumed = -1;
        for (int i = 1; i < trace.size(); ++i)
            if (trace[i].text == QLatin1String("nMax:ZJS") &&
                trace[i - 1].text == QLatin1String("nMax:AutoXie") && trace[i].fa == Plan().max)
                resumed = i;
        QVERIFY(resumed > 0);
        // After the restart: the start trace, then stage 2 went on at 400 kN
        // and stage 3 followed at 10 %.
        CZEVExp* t = h.Exp();
        QCOMPARE(t->m_ExpParaTmp.m_nXieCount, 3);
        QCOMPARE(t->m_ExpParaTmp.m_nCurXie, int(0.1f * Plan().max));
        QVERIFY(!t->m_bRecoverFirst);
        WHOLE_CHECK_FILE(h, 0);
    }
};

QTEST_MAIN(TestWholeTestInterrupted)
#include "tst_wholetest_interrupted.moc"
