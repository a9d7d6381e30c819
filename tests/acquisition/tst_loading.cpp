// The maintained-load loading phase end to end: a test's QueryThread against
// the simulated data box and control box, on the virtual clock, with a
// scripted main window.
#include "AcqHarness.h"
#include "CDoc.h"
#include "CExpGuiFanItem.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <atomic>
#include <QFile>
#include <QMutex>
#include <QtTest>

namespace {
const int kSchedule[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};
const char* const kFormat = "yyyy-MM-dd hh:mm:ss";
const qint64 kMin = 60 * 1000;

// A vertical compressive test under a standard with the 5/15/30-minute
// schedule, stable by half-hourly means (0.1 mm twice): stages of 200 kN.
void Plan(CZEVExp* t, float maxLoad = 600)
{
    t->m_SetInit.m_nExpType = 0;
    t->m_SetInit.m_strDate = QStringLiteral("2024-03-01");
    CSetData& d = t->m_SetData;
    d.m_nGuiFan = 1;
    d.m_bCustomGuiFan = false;
    d.m_fMaxLoad = maxLoad;
    d.m_fFirstLoad = 200;
    d.m_fStep = 200;
    for (int k = 0; k < 9; ++k)
        d.m_nJiaZaiTime[k] = kSchedule[k];
    d.m_nWenCiShu = 2;
    d.m_nWenTime = 60;
    d.m_fWenDown = 0.1f;
    d.m_nQuick = 0;
    t->m_ExpPara.m_nLoadMode = 1;
    t->m_ExpPara.m_bProtect = false;
    t->m_ExpParaTmp.m_fCurJi = 200;
}

QDateTime Time(const QString& text)
{
    return QDateTime::fromString(text, kFormat);
}

// The records of the store grouped by level (the last reading is the live row).
QVector<QVector<Data_Struct>> Stages(const QVector<Data_Struct>& r)
{
    QVector<QVector<Data_Struct>> out;
    for (int k = 0; k + 1 < r.size(); ++k) {
        if (out.isEmpty() || out.last().last().fKongZai != r[k].fKongZai)
            out.append(QVector<Data_Struct>());
        out.last().append(r[k]);
    }
    return out;
}

QVector<int> Minutes(const QVector<Data_Struct>& stage)
{
    QVector<int> out;
    for (const Data_Struct& d : stage)
        out.append(int(Time(stage.first().strTime).secsTo(Time(d.strTime)) / 60));
    return out;
}

QVector<CAcqHarness::Event> WarningsOf(const CAcqHarness& h, int type)
{
    QVector<CAcqHarness::Event> out;
    for (const CAcqHarness::Event& e : h.Warnings())
        if (e.a == type)
            out.append(e);
    return out;
}

qint64 FirstState(const CAcqHarness& h, int code, qint64 after = -1)
{
    for (const CAcqHarness::Event& e : h.Events(CAcqHarness::EV_STATE, 0))
        if (e.a == code && e.ms > after)
            return e.ms;
    return -1;
}

// Every row the thread adds, copied in the thread right after the addition.
class CRowLog
{
public:
    struct Row
    {
        qint64 ms;
        Data_Struct row;
    };

    explicit CRowLog(CAcqHarness& h)
    {
        CZEVExp* t = h.Exp();
        m_connection = QObject::connect(
            h.Thread(), &QueryThread::UpdateDataToView, h.Thread(),
            [this, t](int, bool) {
                Data_Struct last;
                {
                    QMutexLocker lock(&t->m_DataMutex);
                    if (t->m_Data.m_vecData.isEmpty())
                        return;
                    last = t->m_Data.m_vecData.last();
                }
                QMutexLocker lock(&m_mutex);
                m_rows.append({ZevMsecs(), last});
            },
            Qt::DirectConnection);
    }
    ~CRowLog() { QObject::disconnect(m_connection); }
    QVector<Row> Rows() const
    {
        QMutexLocker lock(&m_mutex);
        return m_rows;
    }

private:
    mutable QMutex m_mutex;
    QVector<Row> m_rows;
    QMetaObject::Connection m_connection;
};

double Spread(const Data_Struct& d)
{
    double hi = -99999;
    double lo = 99999;
    for (int k = 0; k < 4; ++k) {
        hi = qMax(hi, double(d.fWeiYi[k]));
        lo = qMin(lo, double(d.fWeiYi[k]));
    }
    if (lo > -0.01 && lo < 0.01)
        lo = 0.01;
    return hi - lo;
}

double Mean(const Data_Struct& d)
{
    return (d.fWeiYi[0] + d.fWeiYi[1] + d.fWeiYi[2] + d.fWeiYi[3]) / 4.0;
}

// Distinct cycles (by their reading time) of rows added from `fromMs` up to
// and including `toMs` that satisfy `over`.
int CyclesOver(const QVector<CRowLog::Row>& rows, qint64 fromMs, qint64 toMs,
               const std::function<bool(const Data_Struct&)>& over)
{
    QSet<QString> times;
    for (const CRowLog::Row& r : rows)
        if (r.ms >= fromMs && r.ms <= toMs && over(r.row))
            times.insert(r.row.strTime);
    return times.size();
}
// A test run until `until` holds, its test file saved and the run ended:
// the file is all that is left of it.
struct SKilled
{
    QByteArray file;
    QString relative; // path below the instrument root
    QVector<Data_Struct> readings;
};

bool RunAndKill(const std::function<bool(CAcqHarness&)>& until, SKilled& out)
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t);
    h.Start();
    if (!h.RunUntil([&] { return until(h); }, 6 * 60 * kMin))
        return false;
    if (t->SaveFile(false) != 0)
        return false;
    const QString path = t->GetFilePath(false, false);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out.file = f.readAll();
    out.relative = path.mid(h.Root().size());
    out.readings = h.Readings();
    return !out.file.isEmpty();
}

// The file put back in a fresh instrument and opened as the main window's
// recovery leaves a restored test.
bool Restore(CAcqHarness& h, const SKilled& k)
{
    CZEVExp* t = h.Exp();
    Plan(t);
    const QString path = h.Root() + k.relative;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(k.file) != k.file.size())
            return false;
    }
    if (t->OpenFile(path, true) != 0)
        return false;
    const QVector<Data_Struct> stored = h.Readings();
    if (stored.size() != k.readings.size())
        return false;
    t->m_bRecover = true;
    t->m_bRecoverFirst = true;
    t->m_ExpParaTmp.m_fCurJi = stored.last().fKongZai;
    t->m_ExpParaTmp.m_fTarget = stored.last().fKongZai;
    t->m_ExpParaTmp.m_bRun0 = false;
    return true;
}

// Only the loop's own pause: the pump started, then SelfPause with a box
// that may not answer the first stops.
class CSelfPauseThread : public QueryThread
{
public:
    std::function<void()> m_before;

protected:
    void run() override
    {
        m_bRunning = true;
        m_pExp->fnZuhe(3, false);
        if (m_before)
            m_before();
        SelfPause();
        m_bRunning = false;
    }
};
} // namespace

class TestLoading : public QObject
{
    Q_OBJECT

private slots:
    void wholePhase_threeStages_recordsStableHandOver();
    void hold_loadSags_topUpsBringItBack();
    void pumpTimeout_protectionOff_warnsAndPumpsOn();
    void pumpTimeout_protectionOn_pausesWithPumpStopped();
    void gaugeRunningAhead_warning1AfterTwoCycles_data();
    void gaugeRunningAhead_warning1AfterTwoCycles();
    void settlementOverLimit_warning0AfterTwoCycles();
    void silentBox_warning3_thenRecordsGoOn();
    void semiAutomatic_asksAndStopsPumpBeforeNextStage();
    void killedMidStage_restartFromTestFile_resumesSameStage();
    void selfPause_stopRetriedUntilAcknowledged_thenPaused();
    void selfPause_linkLost_givesUpAfterThreeStops();
    void pressureOverLimit_armed_pausesWithPumpStopped();
    void forcedRecord_madeDuringStageFirstReading_isServed();
    void forcedRecord_andNextLevelRequest();
    void quickLoading_stageEndsByTime();
    void dbj15Plate_beyondDesignLoad_judgedAgainst025Once();
    void killedDuringRamp_restart_startsStageAfresh();
    void semiAutomatic_finishDuringQuestion_showsComplete();
    void topUpTimeout_data();
    void topUpTimeout();
    void twoTests_shareTheBus_bothOnSchedule();
};

void TestLoading::twoTests_shareTheBus_bothOnSchedule()
{
    CAcqHarness::Options o;
    o.tests = 2;
    CAcqHarness h(o);
    Plan(h.Exp(0), 400);
    Plan(h.Exp(1), 400);
    h.Exp(1)->m_ExpParaTmp.m_fCurJi = 200;
    h.Start(0);
    h.Start(1);
    QVERIFY(h.RunUntil(
        [&] {
            return Stages(h.Readings(0)).value(0).size() >= 5 && Stages(h.Readings(1)).value(0).size() >= 5;
        },
        2 * 60 * kMin));
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(Minutes(Stages(h.Readings(s))[0]).mid(0, 5), (QVector<int>{0, 5, 15, 30, 45}));
        QCOMPARE(h.Exchanges(s, 'G').size(), 1);
        QVERIFY(h.Warnings(s).isEmpty());
    }
    h.Finish(0);
    h.Finish(1);
    QVERIFY(h.RunUntilEnded(0));
    QVERIFY(h.RunUntilEnded(1));
}

void TestLoading::topUpTimeout_data()
{
    QTest::addColumn<bool>("protect");
    QTest::addColumn<bool>("quick");
    QTest::newRow("protection off: warning, pump on, no records") << false << false;
    QTest::newRow("protection on: pause with the pump stopped") << true << false;
    QTest::newRow("quick loading: no time-out, records go on") << false << true;
}

void TestLoading::topUpTimeout()
{
    QFETCH(bool, protect);
    QFETCH(bool, quick);
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    t->m_ExpPara.m_bProtect = protect;
    t->m_SetData.m_nQuick = quick ? 1 : 0;
    t->m_SetData.m_nJiTime = 600;
    t->m_SetData.m_nMaxJiaTime = 60;
    h.Box(0, [](CSimBox& b) { b.Configure().sagPerSecond = 0.0005; });
    h.Start();
    QVERIFY(h.RunUntil([&] { return FirstState(h, QueryThread::STATE_HOLDING) > 0; }, 10 * kMin));
    // A pump too weak to bring the load back.
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 0.02; });
    QVERIFY(h.RunUntil([&] { return FirstState(h, QueryThread::STATE_TOPUP) > 0; }, 10 * kMin));
    const qint64 topUp = FirstState(h, QueryThread::STATE_TOPUP);
    const int records = Stages(h.Readings()).value(0).size();
    h.RunFor(12 * kMin);
    const QVector<CAcqHarness::Event> w = WarningsOf(h, 2);
    if (quick) {
        QVERIFY(w.isEmpty());
        QVERIFY(Stages(h.Readings())[0].size() > records);
        QCOMPARE(h.Thread()->GetState(), 1);
    } else if (!protect) {
        QVERIFY2(w.size() >= 5, qPrintable(QString::number(w.size())));
        QVERIFY(w.first().ms >= topUp + 60 * 1000);
        QCOMPARE(Stages(h.Readings())[0].size(), records);
        QCOMPARE(h.Thread()->GetState(), 1);
    } else {
        QCOMPARE(w.size(), 1);
        QVERIFY(w.first().ms >= topUp + 60 * 1000);
        QCOMPARE(h.Thread()->GetState(), 0);
        QVERIFY(FirstState(h, QueryThread::STATE_PAUSED, w.first().ms - 1) >= w.first().ms);
        QVERIFY(h.Messages().contains(QStringLiteral("保护开启,试验已暂停")));
        int pump = -1;
        h.Box(0, [&](CSimBox& b) { pump = b.PumpState(); });
        QCOMPARE(pump, int(CSimBox::PumpIdle));
        QCOMPARE(t->m_ExpParaTmp.m_nRun10, 0);
    }
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::semiAutomatic_finishDuringQuestion_showsComplete()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 400);
    t->m_ExpPara.m_nLoadMode = 2;
    h.Window().m_script.questionOk = false;
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.Window().m_nQuestions > 0; }, 4 * 60 * kMin));
    h.RunFor(10 * 1000);
    // The question's flag lets the tick repeat warning 101.
    QVERIFY(t->m_ExpParaTmp.m_bRunFlag[4]);
    const qint64 asked = h.Now();
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 10 * kMin));
    QVector<int> after;
    for (const CAcqHarness::Event& e : h.Events(CAcqHarness::EV_STATE, 0))
        if (e.ms >= asked)
            after.append(e.a);
    QVERIFY(after.contains(QueryThread::STATE_COMPLETE));
    QCOMPARE(after.last(), int(QueryThread::STATE_ENDED));
    // No second stage was started.
    QCOMPARE(h.Exchanges(0, 'G').size(), 1);
}

void TestLoading::killedDuringRamp_restart_startsStageAfresh()
{
    SKilled k;
    // Killed while the second stage ramps: the last reading carries the new
    // level, the one before it the old.
    QVERIFY(RunAndKill(
        [](CAcqHarness& h) {
            const QVector<Data_Struct> r = h.Readings();
            return h.Exchanges(0, 'G').size() == 2 && r.size() >= 2 && r.last().fKongZai == 400.0f &&
                   r[r.size() - 2].fKongZai == 200.0f;
        },
        k));
    CAcqHarness::Options o;
    o.start = Time(k.readings.last().strTime).addSecs(60);
    CAcqHarness h(o);
    QVERIFY(Restore(h, k));
    h.Start();
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).size() == 2; }, 30 * kMin));
    // The stage starts afresh: its target, the ramp, a new first record.
    QCOMPARE(h.Exchanges(0, 'G').size(), 1);
    QVERIFY(FirstState(h, QueryThread::STATE_LOADING) >= 0);
    QVERIFY(FirstState(h, QueryThread::STATE_HOLDING) > FirstState(h, QueryThread::STATE_LOADING));
    const QVector<QVector<Data_Struct>> stages = Stages(h.Readings());
    QCOMPARE(stages[0].size(), Stages(k.readings)[0].size());
    QVERIFY(Time(stages[1].first().strTime) > o.start);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::dbj15Plate_beyondDesignLoad_judgedAgainst025Once()
{
    CAcqHarness h;
    gCtrlInfo.InitFullGuiFan();
    const int index = gCtrlInfo.FindGuiFan(5, QStringLiteral("DBJ15-60-2008"));
    QVERIFY(index >= 0);
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    t->m_SetInit.m_nExpType = 5; // shallow plate
    t->m_SetInit.m_fDesignLoad = 150;
    t->m_SetData.m_nGuiFan = index;
    t->m_SetData.m_nWenTime = 30;
    h.Window().m_script.xieZaiAnswer = -1;
    h.Start();
    QVERIFY(h.RunUntil([&] { return !h.Events(CAcqHarness::EV_XIEZAI).isEmpty(); }, 6 * 60 * kMin));
    // 200 kN is beyond the design load: one stable step within 0.25 mm.
    QCOMPARE(t->m_SetData.m_nWenCiShu, 1);
    QCOMPARE(t->m_SetData.m_fWenDown, 0.25f);
    CExpGuiFanItem item;
    QVERIFY(gCtrlInfo.GetGuiFanItem(5, index, 0, item));
    QCOMPARE(item.m_nWenCiShu, 1);
    QCOMPARE(item.m_fWenDown, 0.25f);
    QVERIFY(h.RunUntilEnded(0, 10 * kMin));
}

void TestLoading::selfPause_stopRetriedUntilAcknowledged_thenPaused()
{
    CAcqHarness h;
    auto* q = new CSelfPauseThread;
    h.ReplaceThread(0, q);
    q->m_before = [&] { h.Box(0, [](CSimBox& b) { b.m_nSilentNext = 4; }); };
    h.Start();
    QVERIFY(h.RunUntilEnded(0, 5 * kMin));
    const QVector<CAcqHarness::Exchange> f = h.Exchanges(0, 'F');
    QVERIFY(f.size() >= 3);
    QCOMPARE(f.first().result, 1); // the pump start
    int unanswered = 0;
    for (int k = 1; k + 1 < f.size(); ++k)
        if (f[k].result == 0)
            ++unanswered;
    QVERIFY(unanswered >= 1);
    QCOMPARE(f.last().result, 1);
    const qint64 paused = FirstState(h, QueryThread::STATE_PAUSED);
    QVERIFY(paused >= f.last().end);
    int pump = -1;
    h.Box(0, [&](CSimBox& b) { pump = b.PumpState(); });
    QCOMPARE(pump, int(CSimBox::PumpIdle));
    QVERIFY(h.Exp()->m_ExpParaTmp.m_bRun13);
    QCOMPARE(h.Thread()->GetState(), 0);
    QCOMPARE(h.Exp()->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 291);
}

void TestLoading::selfPause_linkLost_givesUpAfterThreeStops()
{
    CAcqHarness h;
    auto* q = new CSelfPauseThread;
    h.ReplaceThread(0, q);
    q->m_before = [&] { h.Box(0, [](CSimBox& b) { b.m_bSilent = true; }); };
    h.Start();
    QVERIFY(h.RunUntilEnded(0, 5 * kMin));
    // Three stop commands, each failed exchange raising warning 3, then the
    // pause stands (the pump is not marked stopped).
    int comm = 0;
    for (const CAcqHarness::Event& e : h.Warnings())
        if (e.a == 3)
            ++comm;
    QCOMPARE(comm, 3);
    QVERIFY(!h.Exp()->m_ExpParaTmp.m_bRun13);
    QVERIFY(FirstState(h, QueryThread::STATE_PAUSED) >= 0);
    QCOMPARE(h.Thread()->GetState(), 0);
}

void TestLoading::pressureOverLimit_armed_pausesWithPumpStopped()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    t->m_ExpPara.m_bProtect = true;
    t->m_SetData.m_fMaxYaLi = 150;
    t->m_ExpParaTmp.m_bFlags[0] = true; // armed by the window
    h.Window().m_script.answerDelayMs = kMin;
    h.Start();
    QVERIFY(h.RunUntil([&] { return !h.Events(CAcqHarness::EV_YALIMAX).isEmpty(); }, 30 * kMin));
    const qint64 asked = h.Events(CAcqHarness::EV_YALIMAX).first().ms;
    // The pump was stopped before the question.
    bool stopped = false;
    for (const CAcqHarness::Exchange& e : h.Exchanges(0, 'F'))
        if (e.end <= asked && e.result == 1)
            stopped = true;
    QVERIFY(stopped);
    h.RunFor(30 * 1000);
    int pump = -1;
    h.Box(0, [&](CSimBox& b) { pump = b.PumpState(); });
    QCOMPARE(pump, int(CSimBox::PumpIdle));
    QCOMPARE(h.Thread()->GetState(), 0);
    // The answer "go on" clears the armed flag: the same over-limit does not
    // pause the test again and records follow.
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).value(0).size() >= 3; }, 30 * kMin));
    QCOMPARE(h.Events(CAcqHarness::EV_YALIMAX).size(), 1);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::forcedRecord_madeDuringStageFirstReading_isServed()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 600);
    // The button is pressed while the holding's first record is being read:
    // that record is already taken, so the request is the next one's.
    std::atomic<bool> pressed(false);
    h.SetOnExchange([&](const CAcqHarness::Exchange& e) {
        if (e.cmd == 'K' && !pressed && h.ShownStates().contains(QueryThread::STATE_HOLDING)) {
            t->m_ExpParaTmp.m_bNextData = true;
            pressed = true;
        }
    });
    h.Start();
    QVERIFY(h.RunUntil([&] { return pressed.load(); }, 30 * kMin));
    QVERIFY(h.RunUntil([&] { return !t->m_ExpParaTmp.m_bNextData; }, kMin));
    h.RunFor(10 * 1000);
    const QVector<Data_Struct> stage = Stages(h.Readings()).value(0);
    QCOMPARE(stage.size(), 2);
    QCOMPARE(Minutes(stage), (QVector<int>{0, 0}));
    QCOMPARE(t->m_nJiRecord, 1);
    h.SetOnExchange(nullptr);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::forcedRecord_andNextLevelRequest()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 600);
    h.Start();
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).value(0).size() >= 2; }, 30 * kMin));
    h.RunFor(2 * kMin);
    // The next-record button: a record now, the index moves on.
    const int index = t->m_nJiRecord;
    t->m_ExpParaTmp.m_bNextData = true;
    QVERIFY(h.RunUntil([&] { return !t->m_ExpParaTmp.m_bNextData; }, kMin));
    h.RunFor(10 * 1000);
    QVector<QVector<Data_Struct>> stages = Stages(h.Readings());
    QCOMPARE(stages[0].size(), 3);
    QCOMPARE(Minutes(stages[0]).last(), 7);
    QCOMPARE(t->m_nJiRecord, index + 1);
    // The next-level button: this reading closes the stage, the next target goes out.
    t->m_ExpParaTmp.m_bNextStep = true;
    QVERIFY(h.RunUntil([&] { return h.Exchanges(0, 'G').size() == 2; }, 5 * kMin));
    QVERIFY(!t->m_ExpParaTmp.m_bNextStep);
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).size() == 2; }, 10 * kMin));
    stages = Stages(h.Readings());
    QCOMPARE(stages[0].size(), 4);
    QCOMPARE(stages[1].first().fKongZai, 400.0f);
    // The stage change beeps once through the tick.
    bool beep = false;
    for (const CAcqHarness::Event& e : h.Events(CAcqHarness::EV_TICKWARNING))
        if (e.a == 101 && e.b == 1)
            beep = true;
    QVERIFY(beep);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::quickLoading_stageEndsByTime()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 400);
    t->m_SetInit.m_nExpType = 1; // uplift: held by time alone
    t->m_SetData.m_nQuick = 1;
    t->m_SetData.m_nJiTime = 60;
    for (int k = 0; k < 9; ++k)
        t->m_SetData.m_nJiaZaiTime[k] = 15;
    h.Window().m_script.xieZaiAnswer = -1;
    h.Start();
    QVERIFY(h.RunUntil([&] { return !h.Events(CAcqHarness::EV_XIEZAI).isEmpty(); }, 4 * 60 * kMin));
    const QVector<QVector<Data_Struct>> stages = Stages(h.Readings());
    QCOMPARE(stages.size(), 2);
    // Records at 0, 15, 30, 45 and 60 minutes; the stage closes at 60 with one
    // more copy of that reading as a record.
    for (const QVector<Data_Struct>& s : stages) {
        QCOMPARE(Minutes(s), (QVector<int>{0, 15, 30, 45, 60, 60}));
        QCOMPARE(s[4].strTime, s[5].strTime);
    }
    QVERIFY(h.RunUntilEnded(0, 10 * kMin));
}

void TestLoading::wholePhase_threeStages_recordsStableHandOver()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t);
    h.Window().m_script.xieZaiAnswer = -1;
    h.Start();
    QVERIFY(h.RunUntil([&] { return !h.Events(CAcqHarness::EV_XIEZAI).isEmpty(); }, 10 * 60 * kMin));
    const qint64 handOver = h.Events(CAcqHarness::EV_XIEZAI).first().ms;

    // One target per stage went to the control box, each before its ramp.
    const QVector<CAcqHarness::Exchange> targets = h.Exchanges(0, 'G');
    QCOMPARE(targets.size(), 3);
    const QVector<QVector<Data_Struct>> stages = Stages(h.Readings());
    QCOMPARE(stages.size(), 3);
    const QDateTime zero = CAcqHarness::Options().start;
    for (int s = 0; s < 3; ++s) {
        QCOMPARE(stages[s].first().fKongZai, 200.0f * (s + 1));
        // The stage's target went out after the previous stage's last record
        // and before this stage's first one.
        const qint64 firstMs = zero.msecsTo(Time(stages[s].first().strTime));
        QVERIFY(targets[s].end <= firstMs);
        if (s > 0)
            QVERIFY(targets[s].start >= zero.msecsTo(Time(stages[s - 1].last().strTime)));
        for (const Data_Struct& d : stages[s]) {
            // Records keep the measured load: within the allowed drop, never
            // replaced by target + 2.
            QVERIFY2(d.fHeZai > d.fKongZai - 20.001f && d.fHeZai < d.fKongZai + 1.0f, qPrintable(d.strTime));
        }
    }

    // Records at 0, 5, 15, 30, 45, 60, 90, 120 (150) minutes. The first stage
    // is stable at the 120-minute record, the later ones at 150.
    QCOMPARE(Minutes(stages[0]), (QVector<int>{0, 5, 15, 30, 45, 60, 90, 120}));
    QCOMPARE(Minutes(stages[1]), (QVector<int>{0, 5, 15, 30, 45, 60, 90, 120, 150}));
    QCOMPARE(Minutes(stages[2]), (QVector<int>{0, 5, 15, 30, 45, 60, 90, 120, 150}));
    // Records a few seconds late carry their due time exactly.
    for (int s = 1; s < 3; ++s)
        for (int k = 1; k < stages[s].size(); ++k)
            QCOMPARE(Time(stages[s][k - 1].strTime).secsTo(Time(stages[s][k].strTime)),
                     qint64(60 * kSchedule[k - 1]));

    // Half-hourly means of each stage: stable only at its last record.
    for (int s = 0; s < 3; ++s) {
        QueryThread::SJudge j;
        j.nType = 0;
        j.nGuiFan = 1;
        for (int k = 0; k < 4; ++k)
            j.bUse[k] = true;
        QVERIFY(QueryThread::StableByRecords(j, stages[s]));
        QVERIFY(!QueryThread::StableByRecords(j, stages[s].mid(0, stages[s].size() - 1)));
    }

    // No alarm of any kind; the hand-over shows "loading complete" first.
    QVERIFY2(h.Warnings().isEmpty(), qPrintable(QString::number(h.Warnings().size())));
    for (const CAcqHarness::Event& e : h.Events(CAcqHarness::EV_TICKWARNING))
        QVERIFY(e.a > 100);
    QVERIFY(FirstState(h, QueryThread::STATE_LOADED) > 0);
    QVERIFY(FirstState(h, QueryThread::STATE_LOADED) <= handOver);
    QVERIFY(FirstState(h, QueryThread::STATE_PAUSED) < 0 ||
            FirstState(h, QueryThread::STATE_PAUSED) >= handOver);
    QCOMPARE(h.Events(CAcqHarness::EV_XIEZAI).size(), 1);
    QVERIFY(h.RunUntilEnded(0, 10 * kMin));
}

void TestLoading::hold_loadSags_topUpsBringItBack()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    // 0.01 kN per second at 200 kN: the allowed 20 kN are gone in about half an hour.
    h.Box(0, [](CSimBox& b) { b.Configure().sagPerSecond = 0.00005; });
    CRowLog log(h);
    h.Start();
    QVERIFY(h.RunUntil([&] { return FirstState(h, QueryThread::STATE_HOLDING) > 0; }, 10 * kMin));
    const int loadsBefore = h.Commands(0, 1);
    h.RunFor(100 * kMin);

    const qint64 hold = FirstState(h, QueryThread::STATE_HOLDING);
    int topUps = 0;
    qint64 after = hold;
    while ((after = FirstState(h, QueryThread::STATE_TOPUP, after)) > 0)
        ++topUps;
    QVERIFY2(topUps >= 3, qPrintable(QString::number(topUps)));
    QVERIFY(h.Commands(0, 1) > loadsBefore);
    // The load never stays below the allowed drop, and comes back to the target.
    bool backAtTarget = false;
    bool sagged = false;
    for (const CRowLog::Row& r : log.Rows()) {
        if (r.ms < hold)
            continue;
        if (r.row.fHeZai <= 180.5f)
            sagged = true;
        if (sagged && r.row.fHeZai >= 199.9f)
            backAtTarget = true;
        QVERIFY2(r.row.fHeZai > 175.0f, qPrintable(QString::number(r.row.fHeZai)));
    }
    QVERIFY(sagged);
    QVERIFY(backAtTarget);
    // Records are never taken below the allowed drop.
    const QVector<QVector<Data_Struct>> stages = Stages(h.Readings());
    QCOMPARE(Minutes(stages[0]).mid(0, 5), (QVector<int>{0, 5, 15, 30, 45}));
    for (const Data_Struct& d : stages[0])
        QVERIFY2(d.fHeZai > 180.0f - 0.001f, qPrintable(d.strTime));
    QVERIFY(WarningsOf(h, 2).isEmpty());
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::pumpTimeout_protectionOff_warnsAndPumpsOn()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    t->m_SetData.m_nMaxJiaTime = 60;
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 0.05; });
    h.Start();
    h.RunFor(5 * kMin);
    const QVector<CAcqHarness::Event> w = WarningsOf(h, 2);
    QVERIFY2(w.size() >= 3, qPrintable(QString::number(w.size())));
    for (const CAcqHarness::Event& e : w)
        QCOMPARE(e.b, 3);
    // Only a warning: the test goes on loading, with the pump running.
    QVERIFY(FirstState(h, QueryThread::STATE_PAUSED) < 0);
    QCOMPARE(h.Thread()->GetState(), 1);
    int pump = -1;
    h.Box(0, [&](CSimBox& b) { pump = b.PumpState(); });
    QCOMPARE(pump, int(CSimBox::PumpLoading));
    QVERIFY(!h.Messages().contains(QStringLiteral("保护开启,试验已暂停")));
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::pumpTimeout_protectionOn_pausesWithPumpStopped()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    t->m_SetData.m_nMaxJiaTime = 60;
    t->m_ExpPara.m_bProtect = true;
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 0.05; });
    h.Start();
    QVERIFY(h.RunUntil([&] { return !WarningsOf(h, 2).isEmpty(); }, 5 * kMin));
    h.RunFor(30 * 1000);
    const qint64 warned = WarningsOf(h, 2).first().ms;
    QVERIFY(warned >= 60 * 1000);
    const qint64 paused = FirstState(h, QueryThread::STATE_PAUSED);
    QVERIFY(paused >= warned);
    // The stop went out and was acknowledged before "paused" was shown.
    bool stopBefore = false;
    for (const CAcqHarness::Exchange& e : h.Exchanges(0))
        if (e.start >= warned && e.end <= paused && e.result == 1)
            stopBefore = true;
    QVERIFY(stopBefore);
    int pump = -1;
    h.Box(0, [&](CSimBox& b) { pump = b.PumpState(); });
    QCOMPARE(pump, int(CSimBox::PumpIdle));
    QCOMPARE(h.Thread()->GetState(), 0);
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 291);
    QVERIFY(h.Messages().contains(QStringLiteral("保护开启,试验已暂停")));
    QVERIFY(t->m_ExpParaTmp.m_bRunFlag[0]);
    // The tick repeats warning 2 while the flag stands; no pump command follows.
    QVERIFY(!h.Events(CAcqHarness::EV_TICKWARNING).isEmpty());
    const int loads = h.Commands(0, 1);
    h.RunFor(kMin);
    QCOMPARE(h.Commands(0, 1), loads);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::gaugeRunningAhead_warning1AfterTwoCycles_data()
{
    QTest::addColumn<bool>("protect");
    QTest::newRow("protection off: warning only") << false;
    QTest::newRow("protection on: pause, pump stopped") << true;
}

void TestLoading::gaugeRunningAhead_warning1AfterTwoCycles()
{
    QFETCH(bool, protect);
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    t->m_ExpPara.m_bProtect = protect;
    t->m_SetData.m_fBuJunBeiShu = 1.0f;
    h.Box(0, [](CSimBox& b) { b.SetRunAhead(2, 2.0); });
    CRowLog log(h);
    h.Start();
    QVERIFY(h.RunUntil([&] { return !WarningsOf(h, 1).isEmpty(); }, 30 * kMin));
    const qint64 warned = WarningsOf(h, 1).first().ms;
    const qint64 hold = FirstState(h, QueryThread::STATE_HOLDING);
    QVERIFY(hold > 0 && warned > hold);
    // The warning comes with the second holding cycle over the limit.
    const auto over = [](const Data_Struct& d) { return Spread(d) >= 1.0 + 0.001; };
    QCOMPARE(CyclesOver(log.Rows(), hold, warned, over), 2);
    QCOMPARE(WarningsOf(h, 1).first().b, 3);
    bool logged = false;
    for (const Log_Struct& l : h.Log())
        if (l.nType == 3 && l.strText == QStringLiteral("沉降不均报警."))
            logged = true;
    QVERIFY(logged);

    h.RunFor(20 * 1000);
    int pump = -1;
    h.Box(0, [&](CSimBox& b) { pump = b.PumpState(); });
    if (protect) {
        QCOMPARE(h.Thread()->GetState(), 0);
        QVERIFY(FirstState(h, QueryThread::STATE_PAUSED) >= warned);
        QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 291);
        QCOMPARE(pump, int(CSimBox::PumpIdle));
        QVERIFY(t->m_ExpParaTmp.m_bRunFlag[2]);
    } else {
        QCOMPARE(h.Thread()->GetState(), 1);
        QVERIFY(FirstState(h, QueryThread::STATE_PAUSED) < 0);
        // A lasting spread warns again every second cycle.
        h.RunFor(kMin);
        QVERIFY(WarningsOf(h, 1).size() >= 2);
    }
    QVERIFY(WarningsOf(h, 0).isEmpty());
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::settlementOverLimit_warning0AfterTwoCycles()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    t->m_SetData.m_fMaxChenJiang = 1.0f;
    CRowLog log(h);
    h.Start();
    QVERIFY(h.RunUntil([&] { return !WarningsOf(h, 0).isEmpty(); }, 30 * kMin));
    const qint64 warned = WarningsOf(h, 0).first().ms;
    const qint64 hold = FirstState(h, QueryThread::STATE_HOLDING);
    const auto over = [](const Data_Struct& d) { return Mean(d) > 1.0; };
    QCOMPARE(CyclesOver(log.Rows(), hold, warned, over), 2);
    QVERIFY(WarningsOf(h, 1).isEmpty());
    // The over-limit log entry waits for 40 mm, whatever the setting.
    for (const Log_Struct& l : h.Log())
        QVERIFY(l.strText != QStringLiteral("沉降超值报警."));
    QCOMPARE(h.Thread()->GetState(), 1);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::silentBox_warning3_thenRecordsGoOn()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 200);
    h.Start();
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).value(0).size() >= 2; }, 30 * kMin));
    h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    const qint64 silentFrom = h.Now();
    // The cycle under way when the box fell silent may still add its row.
    h.RunFor(10 * 1000);
    const int readings = h.ReadingTimes().size();
    h.RunFor(2 * kMin);
    // Nothing is added while the box is silent; the exchanges raise warning 3.
    QCOMPARE(h.ReadingTimes().size(), readings);
    int comm = 0;
    for (const CAcqHarness::Event& e : h.Warnings())
        if (e.a == 3 && e.ms >= silentFrom)
            ++comm;
    QVERIFY(comm >= 2);
    h.Box(0, [](CSimBox& b) { b.m_bSilent = false; });
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).value(0).size() >= 4; }, 30 * kMin));
    QVERIFY(h.ReadingTimes().size() > readings);
    // The schedule goes on: 15 and 30 minutes after the stage start.
    const QVector<int> m = Minutes(Stages(h.Readings())[0]);
    QCOMPARE(m.mid(0, 4), (QVector<int>{0, 5, 15, 30}));
    QVERIFY(WarningsOf(h, 0).isEmpty() && WarningsOf(h, 1).isEmpty());
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::semiAutomatic_asksAndStopsPumpBeforeNextStage()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 400);
    t->m_ExpPara.m_nLoadMode = 2;
    h.Window().m_script.answerDelayMs = 5 * kMin;
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.Window().m_nQuestions > 0; }, 4 * 60 * kMin));
    h.RunFor(kMin);
    QVERIFY(h.Messages().contains(QStringLiteral("本级已结束，现在是否进入下一级?")));
    QCOMPARE(h.Thread()->GetState(), 0);
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 291);
    int pump = -1;
    h.Box(0, [&](CSimBox& b) { pump = b.PumpState(); });
    QCOMPARE(pump, int(CSimBox::PumpIdle));
    QCOMPARE(h.Exchanges(0, 'G').size(), 1);
    // After the answer the next stage's target goes out.
    QVERIFY(h.RunUntil([&] { return h.Exchanges(0, 'G').size() == 2; }, 10 * kMin));
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).size() == 2; }, 10 * kMin));
    QCOMPARE(Stages(h.Readings())[1].first().fKongZai, 400.0f);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

void TestLoading::killedMidStage_restartFromTestFile_resumesSameStage()
{
    SKilled k;
    // Into the first stage, two minutes past its 30-minute record.
    QVERIFY(RunAndKill(
        [](CAcqHarness& h) {
            const QVector<Data_Struct> r = h.Readings();
            const QVector<QVector<Data_Struct>> s = Stages(r);
            return s.value(0).size() >= 4 && Time(s[0].last().strTime).secsTo(Time(r.last().strTime)) >= 120;
        },
        k));
    CAcqHarness::Options o;
    o.start = Time(k.readings.last().strTime).addSecs(60);
    CAcqHarness h(o);
    CZEVExp* t = h.Exp();
    QVERIFY(Restore(h, k));
    const QVector<Data_Struct> stored = h.Readings();
    h.Start();
    const int storedRecords = Stages(stored)[0].size();
    QVERIFY(h.RunUntil([&] { return Stages(h.Readings()).value(0).size() > storedRecords; }, 60 * kMin));

    // The same stage: its target sent once, no new ramp, the stored records
    // kept and the next one on the stage's schedule.
    QCOMPARE(h.Exchanges(0, 'G').size(), 1);
    QVERIFY(FirstState(h, QueryThread::STATE_LOADING) < 0);
    QVERIFY(!t->m_bRecoverFirst);
    const QVector<QVector<Data_Struct>> stages = Stages(h.Readings());
    QCOMPARE(stages.size(), 1);
    QCOMPARE(stages[0].first().fKongZai, 200.0f);
    for (int k = 0; k < storedRecords; ++k)
        QCOMPARE(stages[0][k].strTime, Stages(stored)[0][k].strTime);
    const Data_Struct next = stages[0][storedRecords];
    QCOMPARE(next.fKongZai, 200.0f);
    // Four records (0, 5, 15, 30) were stored: the next one is due 15 minutes
    // after the last of them, as if the test had not been interrupted.
    QCOMPARE(storedRecords, 4);
    QCOMPARE(Time(stages[0][storedRecords - 1].strTime).secsTo(Time(next.strTime)), qint64(15 * 60));
    QCOMPARE(Minutes(stages[0]).mid(0, 5), (QVector<int>{0, 5, 15, 30, 45}));
    QCOMPARE(t->m_nJiRecord, 4);
    h.Finish();
    QVERIFY(h.RunUntilEnded());
}

QTEST_GUILESS_MAIN(TestLoading)
#include "tst_loading.moc"
