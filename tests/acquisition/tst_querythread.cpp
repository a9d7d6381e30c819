// The acquisition thread's frame against the simulated field on the virtual
// clock: start phase, pause and continue, finish and its end, the cycle's
// pacing with one and with two tests on the bus, and a long run.
#include "AcqHarness.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

namespace {

const QString kEnd = QStringLiteral("恭喜，试验已成功结束!");
const QString kEndUpload = QStringLiteral("恭喜，试验已成功结束!请等待仪器发送GPRS上传结束包后再关闭主机！");

// The frame alone: start phase, then the common cycle at a fixed level until
// the test is finished, then the end-of-test sequence. Keeps the frame's
// tests independent of the loading and unloading paths.
class CFrameThread : public QueryThread
{
public:
    float m_fLevel = 100;
    bool m_bForceFirst = true;

protected:
    void run() override
    {
        m_bRunning = true;
        m_bStart = true;
        m_bEnded = false;
        m_nCycle = 0;
        if (!ReadBase()) {
            EndTest(STATE_ENDED, true);
        } else {
            SetBase();
            bool first = m_bForceFirst;
            for (;;) {
                const int r = Cycle(m_fLevel, first, true);
                if (r == CYCLE_FINISH)
                    break;
                if (r == CYCLE_READ)
                    first = false;
            }
            EndTest(STATE_COMPLETE, true);
        }
        m_bStart = false;
        m_bRunning = false;
    }
};

CFrameThread* UseFrame(CAcqHarness& h, int slot = 0)
{
    auto* t = new CFrameThread;
    h.ReplaceThread(slot, t);
    return t;
}

QVector<qint64> Gaps(const QVector<qint64>& times)
{
    QVector<qint64> g;
    for (int i = 1; i < times.size(); ++i)
        g.append(times[i] - times[i - 1]);
    return g;
}

QString Commands(const QVector<CAcqHarness::Exchange>& ex, int from = 0, int count = 1000)
{
    QString s;
    for (int i = from; i < ex.size() && i < from + count; ++i)
        s += QLatin1Char(ex[i].cmd);
    return s;
}

} // namespace

class TestQueryThread : public QObject
{
    Q_OBJECT

private slots:
    void controlOperations_flagsAndState();
    void sendStop_onlyOncePerRequest();
    void startPhase_baseReadingsThenTargetThenFirstReading();
    void startPhase_silentBox_retriesEverySecond_endedByFinish();
    void startPhase_restoredTest_takesStoredBaseAndDropsMissingGauge();
    void pause_oneStopPerRequest_noReadingsWhilePaused();
    void finishDuringLoading_endsWithState13AndEndText();
    void end_uploadSending_asksToWaitForEndPacket();
    void end_clearsServiceSwitches_data();
    void end_clearsServiceSwitches();
    void restoredUnloadingTest_goesStraightToUnloadingChoice();
    void restoredFromFile_continuesTheStoredReadings();
    void pathChoice_byKindOfTestAndState_data();
    void pathChoice_byKindOfTestAndState();
    void cyclePacing_oneTest_data();
    void cyclePacing_oneTest();
    void cyclePacing_twoTestsShareTheBus();
    void signals_carryCopies();
    void hourOfVirtualTime_takesSecondsOfRealTime();
};

void TestQueryThread::controlOperations_flagsAndState()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    QueryThread* q = h.Thread();
    QVERIFY(!q->getThreadStart());
    h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    h.Start();
    QCOMPARE(q->GetState(), 1);
    h.RunFor(100);
    QVERIFY(q->getThreadStart());
    q->Pause();
    QCOMPARE(q->GetState(), 0);
    q->Continue();
    QCOMPARE(q->GetState(), 1);
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 120 * 1000));
    QVERIFY(!q->getThreadStart());
    QVERIFY(!q->m_bRunning);
}

void TestQueryThread::sendStop_onlyOncePerRequest()
{
    CAcqHarness h;
    QueryThread* q = h.Thread();
    CExpParaTmp& w = h.Exp()->m_ExpParaTmp;
    // Without a request nothing goes to the box.
    QCOMPARE(q->SendStop(), 1);
    QCOMPARE(h.Exchanges(0, 'F').size(), 0);
    w.m_bPause = true;
    for (int i = 0; i < 5; ++i)
        QCOMPARE(q->SendStop(), 1);
    QCOMPARE(h.Exchanges(0, 'F').size(), 1);
    QCOMPARE(h.Commands(0, 4), 1);
    QVERIFY(!w.m_bPause);
    QVERIFY(w.m_bRun13);
}

void TestQueryThread::startPhase_baseReadingsThenTargetThenFirstReading()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    t->m_ExpParaTmp.m_fCurJi = 200;
    double start[4];
    h.Box(0, [&](CSimBox& b) {
        for (int k = 0; k < 4; ++k)
            start[k] = b.GetConfig().start[k];
    });
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.Readings().size() >= 1; }, 60 * 1000));
    const auto ex = h.Exchanges(0);
    QVERIFY(ex.size() >= 3);
    // The base reading goes out at once; the first stage's target follows.
    QCOMPARE(ex[0].cmd, 'K');
    QCOMPARE(ex[0].start, qint64(0));
    QCOMPARE(ex[1].cmd, 'G');
    QVERIFY(ex[1].start >= ex[0].end);
    for (int k = 0; k < 4; ++k) {
        QVERIFY2(qAbs(t->m_ExpPara.m_fBase[k] - start[k]) < 0.02, qPrintable(QString::number(k)));
        QCOMPARE(t->m_ExpPara.m_fRef[k], t->m_ExpPara.m_fBase[k]);
    }
    // The first reading of the cycle is a full one, relative to the base.
    QCOMPARE(ex[2].cmd, 'K');
    const Data_Struct first = h.Readings().first();
    for (int k = 0; k < 4; ++k)
        QVERIFY2(qAbs(first.fWeiYi[k]) < 0.02, qPrintable(QString::number(first.fWeiYi[k])));
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestQueryThread::startPhase_silentBox_retriesEverySecond_endedByFinish()
{
    CAcqHarness h;
    h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    h.Start();
    h.RunFor(5 * 60 * 1000);
    const auto ex = h.Exchanges(0);
    QVERIFY(ex.size() >= 6);
    QCOMPARE(Commands(ex), QString(ex.size(), QLatin1Char('K')));
    // Each full reading tries twice (50 ms apart); between two readings the
    // thread waits 1000 ms, after the exchange's own pause after its last try.
    for (int i = 2; i + 1 < ex.size(); i += 2) {
        const qint64 gap = ex[i].start - ex[i - 1].end;
        QVERIFY2(gap >= 1000 && gap <= 1000 + 50, qPrintable(QString::number(gap)));
        QCOMPARE(ex[i - 1].start, ex[i - 2].end + 50);
    }
    QVERIFY(h.Readings().isEmpty());
    QVERIFY(h.Thread()->isRunning());

    const qint64 asked = h.Now();
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 60 * 1000));
    // One attempt at most after the request.
    const auto after = h.Exchanges(0);
    int late = 0;
    for (const auto& e : after)
        if (e.start >= asked)
            ++late;
    QVERIFY2(late <= 2, qPrintable(QString::number(late)));
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_ENDED));
    QCOMPARE(h.ExpWords().last(), 262);
    QCOMPARE(h.Messages().last(), kEnd);
}

void TestQueryThread::startPhase_restoredTest_takesStoredBaseAndDropsMissingGauge()
{
    CAcqHarness h;
    UseFrame(h);
    CZEVExp* t = h.Exp();
    t->m_bRecover = true;
    for (int k = 0; k < 16; ++k)
        t->m_ExpParaTmp.m_fBaseBak[k] = 1.5f + k;
    h.Box(0, [](CSimBox& b) { b.SetLost(3, true); });
    double start[4];
    h.Box(0, [&](CSimBox& b) {
        for (int k = 0; k < 4; ++k)
            start[k] = b.GetConfig().start[k];
    });
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.Exchanges(0, 'K').size() >= 1 && h.ReadingTimes().size() >= 1; },
                       60 * 1000));
    for (int k : {0, 1, 3}) {
        QCOMPARE(t->m_ExpPara.m_fBase[k], 1.5f + k);
        QVERIFY(qAbs(t->m_ExpPara.m_fRef[k] - start[k]) < 0.02);
        QVERIFY(t->m_ExpPara.m_bSwitch[k]);
    }
    // Gauge 3 did not answer after the restart: it leaves the test.
    QVERIFY(!t->m_ExpPara.m_bSwitch[2]);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestQueryThread::pause_oneStopPerRequest_noReadingsWhilePaused()
{
    CAcqHarness h;
    UseFrame(h);
    QueryThread* q = h.Thread();
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 3; }, 60 * 1000));
    for (int round = 1; round <= 3; ++round) {
        h.Pause();
        QCOMPARE(q->GetState(), 0);
        h.RunFor(5000);
        const qint64 pausedAt = h.Now();
        const int readings = h.ReadingTimes().size();
        const int requests = h.Exchanges(0).size();
        h.RunFor(20 * 1000);
        // Standing still: no reading, no request, but the pause is shown at
        // every pause step: 200 ms, then the cycle from its start (no bus
        // share while the run word says paused, 500 ms).
        QCOMPARE(h.ReadingTimes().size(), readings);
        QCOMPARE(h.Exchanges(0).size(), requests);
        int shown = 0;
        for (const auto& e : h.Events(CAcqHarness::EV_STATE, 0))
            if (e.a == 6 && e.ms >= pausedAt)
                ++shown;
        QVERIFY2(shown >= 20000 / 700 - 1 && shown <= 20000 / 700 + 1, qPrintable(QString::number(shown)));
        // However long the pause, one stop command per request.
        QCOMPARE(h.Commands(0, 4), round);
        QCOMPARE(h.Exchanges(0, 'F').size(), round);
        h.Continue();
        QCOMPARE(q->GetState(), 1);
        QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= readings + 3; }, 60 * 1000));
    }
    h.Finish();
    QVERIFY(h.RunUntilEnded());
    // The finish request sent one more stop.
    QCOMPARE(h.Commands(0, 4), 4);
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
}

void TestQueryThread::finishDuringLoading_endsWithState13AndEndText()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    t->m_ExpParaTmp.m_fCurJi = 200;
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 5; }, 5 * 60 * 1000));
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 10 * 60 * 1000));
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_ENDED));
    QCOMPARE(h.ExpWords().last(), 262);
    QCOMPARE(h.Messages().last(), kEnd);
    QCOMPARE(h.Events(CAcqHarness::EV_MESSAGE).last().a, 0);
    QVERIFY(!h.Thread()->m_bRunning);
    // The window closes the ended test.
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 263);
}

void TestQueryThread::end_uploadSending_asksToWaitForEndPacket()
{
    CAcqHarness h;
    UseFrame(h);
    h.Exp()->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 2; }, 60 * 1000));
    h.Finish();
    QVERIFY(h.RunUntilEnded());
    QCOMPARE(h.Messages().last(), kEndUpload);
}

void TestQueryThread::end_clearsServiceSwitches_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("finish while the box is silent") << 0;
    QTest::newRow("finish during loading") << 1;
    QTest::newRow("unloading choice refused") << 2;
    QTest::newRow("finish during the unloading choice") << 3;
    QTest::newRow("finish during unloading") << 4;
}

void TestQueryThread::end_clearsServiceSwitches()
{
    QFETCH(int, way);
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    t->m_ExpParaTmp.m_fCurJi = 200;
    gbAllowSet = true;
    gbDebug = true;
    gbZhuaBao = true;
    if (way == 0)
        h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    if (way >= 2) {
        // Unloading is due at once: the loading hands over to the choice.
        t->m_ExpParaTmp.m_bRun0 = true;
        h.Window().m_script.xieZaiAnswer = way == 2 ? -1 : 1;
        h.Window().m_script.answerDelayMs = way == 3 ? 24 * 3600 * 1000 : 0;
    }
    h.Start();
    if (way >= 2)
        QVERIFY(h.RunUntil([&] { return !h.Events(CAcqHarness::EV_XIEZAI).isEmpty(); }, 10 * 60 * 1000));
    else
        h.RunFor(30 * 1000);
    if (way == 4) {
        // Unloading has begun: the drop shows "unloading".
        QVERIFY(h.RunUntil([&] { return h.ShownStates().contains(int(QueryThread::STATE_UNLOADING)); },
                           10 * 60 * 1000));
        h.RunFor(30 * 1000);
    }
    if (way != 2)
        h.Finish();
    QVERIFY(h.RunUntilEnded(0, 10 * 60 * 1000));
    QCOMPARE(h.ExpWords().last(), 262);
    QVERIFY(!gbAllowSet);
    QVERIFY(!gbDebug);
    QVERIFY(!gbZhuaBao);
    if (way >= 2) {
        QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
        QCOMPARE(h.Messages().last(), kEnd);
    }
}

void TestQueryThread::restoredUnloadingTest_goesStraightToUnloadingChoice()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    t->m_bRecover = true;
    t->m_ExpParaTmp.m_bRun0 = true;
    t->m_ExpParaTmp.m_fCurJi = 200;
    h.Window().m_script.xieZaiAnswer = -1;
    h.Window().m_script.answerDelayMs = 10 * 1000;
    h.Start();
    QVERIFY(h.RunUntilEnded(0, 10 * 60 * 1000));
    QCOMPARE(h.Events(CAcqHarness::EV_XIEZAI).size(), 1);
    // Only the base reading went out before the choice: no target, no pump.
    const auto ex = h.Exchanges(0);
    const qint64 asked = h.Events(CAcqHarness::EV_XIEZAI).first().ms;
    QString before;
    for (const auto& e : ex)
        if (e.start < asked)
            before += QLatin1Char(e.cmd);
    QCOMPARE(before, QStringLiteral("K"));
    QVERIFY(!h.ShownStates().contains(0));
}

void TestQueryThread::restoredFromFile_continuesTheStoredReadings()
{
    // Slot 0 runs and its test file is written (as the tick does); slot 1
    // stands for the same test after a restart of the instrument: it opens
    // that file, is restored and goes on. Both boxes start with the same
    // gauge positions, and the gauges have moved by 2 mm before the restart.
    CAcqHarness::Options o;
    o.tests = 2;
    CAcqHarness h(o);
    UseFrame(h, 0);
    CZEVExp* before = h.Exp(0);
    before->m_SetInit.m_strProject = QStringLiteral("P1");
    h.Start(0);
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes(0).size() >= 3; }, 60 * 1000));
    for (int s = 0; s < 2; ++s)
        h.Box(s, [](CSimBox& b) { b.SetOverTravel(1, 2.0); });
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes(0).size() >= 12; }, 60 * 1000));
    const float moved = h.Readings(0).last().fWeiYi[0];
    QVERIFY2(qAbs(qAbs(moved) - 2.0f) < 0.02f, qPrintable(QString::number(moved)));
    const QString path = before->GetFilePath(false, true);
    QVERIFY(!path.isEmpty());
    QCOMPARE(before->SaveFile(false), 0);
    const int stored = h.Readings(0).size();
    float storedBase[16];
    for (int k = 0; k < 16; ++k)
        storedBase[k] = before->m_ExpPara.m_fBase[k];
    h.Finish(0);
    QVERIFY(h.RunUntilEnded(0));

    CZEVExp* after = h.Exp(1);
    QCOMPARE(after->OpenFile(path, true), 0);
    QCOMPARE(h.Readings(1).size(), stored);
    // The main window's recovery: restored flags, stored base readings, state.
    after->m_bRecover = true;
    after->m_bRecoverFirst = true;
    for (int k = 0; k < 16; ++k)
        after->m_ExpParaTmp.m_fBaseBak[k] = storedBase[k];
    for (int ch = 0; ch < 4; ++ch)
        after->m_ExpPara.m_bSwitch[ch] = true;
    after->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 259, false);
    UseFrame(h, 1);
    h.Start(1);
    QCOMPARE(after->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 260);
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes(1).size() >= 10; }, 60 * 1000));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(after->m_ExpPara.m_fBase[k], storedBase[k]);
    // The settlements go on from where the file ended, not from zero.
    const QVector<Data_Struct> r = h.Readings(1);
    QVERIFY(r.size() >= stored);
    QVERIFY2(qAbs(r.last().fWeiYi[0] - moved) < 0.02f,
             qPrintable(QStringLiteral("%1 / %2").arg(r.last().fWeiYi[0]).arg(moved)));
    QVERIFY(!after->m_bUseStore);
    h.Finish(1);
    QVERIFY(h.RunUntilEnded(1));
}

void TestQueryThread::pathChoice_byKindOfTestAndState_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cycleMode");
    QTest::addColumn<bool>("restoredUnloading");
    QTest::addColumn<QString>("path");
    QTest::newRow("compressive, new") << 0 << 0 << false << "loading";
    QTest::newRow("compressive, restored while unloading") << 0 << 0 << true << "unloading";
    QTest::newRow("horizontal maintained load, new") << 10 << 1 << false << "loading";
    QTest::newRow("horizontal maintained load, restored while unloading") << 10 << 1 << true << "unloading";
    QTest::newRow("horizontal multi-cycle, restored while unloading") << 10 << 0 << true << "cyclic";
    QTest::newRow("horizontal multi-cycle, new") << 10 << 0 << false << "cyclic";
}

void TestQueryThread::pathChoice_byKindOfTestAndState()
{
    QFETCH(int, type);
    QFETCH(int, cycleMode);
    QFETCH(bool, restoredUnloading);
    QFETCH(QString, path);
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    t->m_SetInit.m_nExpType = type;
    t->m_SetData.m_nCycleMode = cycleMode;
    t->m_ExpParaTmp.m_fCurJi = 200;
    if (restoredUnloading) {
        t->m_bRecover = true;
        t->m_ExpParaTmp.m_bRun0 = true;
    }
    h.Window().m_script.answerDelayMs = 24 * 3600 * 1000; // nobody answers
    h.Window().m_script.pumpConfirm = false;
    h.Start();
    h.RunFor(2 * 60 * 1000);
    const bool asked = !h.Events(CAcqHarness::EV_XIEZAI).isEmpty();
    const bool target = !h.Exchanges(0, 'G').isEmpty();
    if (path == QLatin1String("loading")) {
        QVERIFY(target);
        QVERIFY(!asked);
        QVERIFY(h.ShownStates().contains(0));
    } else if (path == QLatin1String("unloading")) {
        QVERIFY(asked);
        QVERIFY(!h.ShownStates().contains(0));
    } else {
        // The multi-cycle path never asks the unloading choice and never
        // shows the maintained-load loading.
        QVERIFY(!asked);
        QVERIFY(!h.ShownStates().contains(0));
    }
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 30 * 60 * 1000));
    QCOMPARE(h.ExpWords().last(), 262);
}

void TestQueryThread::cyclePacing_oneTest_data()
{
    QTest::addColumn<bool>("userActive");
    QTest::addColumn<int>("sendWait");
    QTest::newRow("idle user, 800 ms line") << false << 800;
    QTest::newRow("active user, 800 ms line") << true << 800;
    QTest::newRow("idle user, 100 ms line") << false << 100;
}

void TestQueryThread::cyclePacing_oneTest()
{
    QFETCH(bool, userActive);
    QFETCH(int, sendWait);
    CAcqHarness::Options o;
    o.sendWait = sendWait;
    CAcqHarness h(o);
    UseFrame(h);
    h.Window().m_script.userActive = userActive;
    gbUserContorl = userActive;
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 40; }, 30 * 60 * 1000));
    h.Finish();
    QVERIFY(h.RunUntilEnded());

    // One running test: 200 ms bus share, then 500 ms (1000 ms while the user
    // is active), then the reading's exchange.
    const qint64 cycle = 200 + (userActive ? 1000 : 500) + sendWait;
    const auto gaps = Gaps(h.ReadingTimes());
    for (int i = 0; i < 38; ++i)
        QVERIFY2(gaps[i] == cycle, qPrintable(QStringLiteral("%1: %2").arg(i).arg(gaps[i])));
    // After the base reading: a full reading first, then on every 8th cycle.
    const auto ex = h.Exchanges(0);
    QCOMPARE(Commands(ex, 0, 1 + 33), QStringLiteral("K") + QStringLiteral("KDDDDDDD").repeated(4) + "K");
}

void TestQueryThread::cyclePacing_twoTestsShareTheBus()
{
    CAcqHarness::Options o;
    o.tests = 2;
    CAcqHarness h(o);
    UseFrame(h, 0);
    UseFrame(h, 1);
    h.Start(0);
    h.RunFor(300);
    h.Start(1);
    QCOMPARE(gCtrlInfo.GetIDRunNum(), 2);
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes(0).size() >= 30 && h.ReadingTimes(1).size() >= 30; },
                       30 * 60 * 1000));
    h.Finish(0);
    h.Finish(1);
    QVERIFY(h.RunUntilEnded(0));
    QVERIFY(h.RunUntilEnded(1));

    // Never two exchanges on the line at once.
    auto ex = h.Exchanges(-1);
    std::stable_sort(ex.begin(), ex.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    for (int i = 1; i < ex.size(); ++i)
        QVERIFY2(ex[i].start >= ex[i - 1].end, qPrintable(QString::number(i)));
    for (int s = 0; s < 2; ++s) {
        // Each test sleeps its 2 x 200 ms share and 500 ms before every
        // reading; the other test's exchange may add a wait for the bus.
        const auto gaps = Gaps(h.ReadingTimes(s));
        const qint64 least = 400 + 500 + 800;
        for (int i = 1; i < gaps.size(); ++i)
            QVERIFY2(gaps[i] >= least && gaps[i] <= least + 800,
                     qPrintable(QStringLiteral("test %1 gap %2: %3").arg(s).arg(i).arg(gaps[i])));
        QCOMPARE(Commands(h.Exchanges(s), 0, 10), QStringLiteral("KKDDDDDDDK"));
    }
}

void TestQueryThread::signals_carryCopies()
{
    // A queued slot runs later than the emit: by then the thread has taken
    // further readings. Every argument must still be what was emitted.
    CAcqHarness h;
    UseFrame(h);
    QStringList received;
    QObject::connect(
        h.Thread(), &QueryThread::SetMessageBox, &h.Window(), [&](int, QString m, int) { received << m; },
        Qt::QueuedConnection);
    h.Exp()->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 2; }, 60 * 1000));
    h.Finish();
    QVERIFY(h.RunUntilEnded());
    QCOMPARE(received, QStringList{kEndUpload});
    const QMetaObject* mo = &QueryThread::staticMetaObject;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Signal)
            continue;
        for (const QByteArray& type : m.parameterTypes())
            QVERIFY2(!type.contains('*') && !type.contains('&'), m.methodSignature().constData());
    }
}

void TestQueryThread::hourOfVirtualTime_takesSecondsOfRealTime()
{
    QElapsedTimer real;
    real.start();
    CAcqHarness::Options o;
    o.tests = 2;
    CAcqHarness h(o);
    UseFrame(h, 0);
    UseFrame(h, 1);
    h.Start(0);
    h.Start(1);
    h.RunFor(3600 * 1000);
    h.Finish(0);
    h.Finish(1);
    QVERIFY(h.RunUntilEnded(0));
    QVERIFY(h.RunUntilEnded(1));
    // About 3600 s / 2.1 s readings per test; the last one at the end.
    for (int s = 0; s < 2; ++s) {
        const auto times = h.ReadingTimes(s);
        QVERIFY2(times.size() > 1500, qPrintable(QString::number(times.size())));
        QVERIFY(times.last() > 3590 * 1000);
    }
    QVERIFY2(real.elapsed() < 30 * 1000, qPrintable(QString::number(real.elapsed())));
    qInfo("one virtual hour of two tests: %lld ms real", real.elapsed());
}

QTEST_GUILESS_MAIN(TestQueryThread)
#include "tst_querythread.moc"
