// The one-way multi-cycle horizontal test end to end: a test's QueryThread
// against the simulated data box and control box, on the virtual clock, with
// a scripted main window. Two levels (100 and 200 kN) of five cycles each.
#include "AcqHarness.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QtTest>

namespace {
const QDateTime kStart(QDate(2024, 3, 1), QTime(9, 0, 0));
const qint64 kMaxRun = 6LL * 3600 * 1000;

void Plan(CZEVExp* t, int unloadingMode)
{
    t->m_SetInit.m_nExpType = 10;
    CSetData& d = t->m_SetData;
    d.m_nCycleMode = 0;
    d.m_nCycleNum = 5;
    d.m_nCycle = 0;
    d.m_fMaxLoad = 200;
    d.m_fFirstLoad = 100;
    d.m_fStep = 100;
    d.m_nJiaZaiTime[0] = 4;
    d.m_nJiaZaiTime[1] = 2; // the hold at zero keeps records at 0 and 2 minutes
    d.m_nXieJiNum = 5;
    t->m_ExpPara.m_bProtect = false;
    t->m_ExpPara.m_nLoadMode = 1;
    t->m_ExpParaTmp.m_fCurJi = 100;
    t->m_ExpParaTmp.m_nXieChoice = unloadingMode;
}

// Virtual ms of a reading's time text.
qint64 Ms(const QString& text)
{
    return kStart.msecsTo(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// The stored records (the live row dropped) as runs of equal level load.
struct Run
{
    float level = 0;
    QVector<Data_Struct> rows;
};

// The live row is a copy of the newest record (same time) or a reading that
// is no record yet; an ended test has dropped a copy already.
QVector<Run> Runs(QVector<Data_Struct> r)
{
    const int n = r.size();
    if (n >= 2 && r[n - 1].strTime == r[n - 2].strTime)
        r.removeLast();
    QVector<Run> runs;
    for (const Data_Struct& d : r) {
        if (runs.isEmpty() || runs.last().level != d.fKongZai) {
            Run n;
            n.level = d.fKongZai;
            runs.append(n);
        }
        runs.last().rows.append(d);
    }
    return runs;
}

QVector<qint64> WarningTimes(const CAcqHarness& h, int type)
{
    QVector<qint64> out;
    for (const CAcqHarness::Event& e : h.Warnings()) {
        if (e.a == type)
            out.append(e.ms);
    }
    return out;
}

// The first time in the list at or after t, -1 when none.
qint64 FirstFrom(const QVector<qint64>& times, qint64 t)
{
    for (qint64 v : times) {
        if (v >= t)
            return v;
    }
    return -1;
}

int Count(const QVector<CAcqHarness::Event>& events, int a)
{
    int n = 0;
    for (const CAcqHarness::Event& e : events)
        n += e.a == a ? 1 : 0;
    return n;
}

// A whole run has ten cycles: 100 kN five times, then 200 kN five times,
// each a loaded hold followed by a hold at zero.
void CheckCycles(const QVector<Run>& runs)
{
    QCOMPARE(runs.size(), 20);
    for (int c = 0; c < 10; ++c) {
        const Run& loaded = runs[2 * c];
        const Run& zero = runs[2 * c + 1];
        QCOMPARE(loaded.level, c < 5 ? 100.0f : 200.0f);
        QCOMPARE(zero.level, 0.0f);
    }
}

void ReleaseOnPrompt(CAcqHarness& h)
{
    // The operator opens the return valve whenever asked to unload, and
    // closes the notice.
    CAcqHarness* hp = &h;
    h.Window().onManualPrompt = [hp](int id, const QString&) {
        hp->Box(id, [](CSimBox& b) { b.SetValue(b.RestValue()); });
        hp->Exp(id)->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEPROMPT] = false;
    };
}
} // namespace

class TestCyclic : public QObject
{
    Q_OBJECT

private slots:
    void wholeTest_automaticUnloading_fiveCyclesPerLevel();
    void wholeTest_manualUnloading_answersPrompts();
    void loadedHold_loadSags_topsUpAndKeepsItsRecords();
    void loadedHold_forcedRecord_endsAtItsTimeWithOneClosingRecord();
    void holdAtZero_loadCreepsUp_unloadsAgainAndHoldGoesOn();
    void holdAtZeroManual_loadCreepsUp_asksOnceAndHoldGoesOn();
    void holdAtZero_boxRestarts_getsTheZeroTargetBack();
    void loadedHold_nextLevelRequest_nextCycleAtNextLevel();
    void reopened_resumesWhereTheCycleStood_data();
    void reopened_resumesWhereTheCycleStood();
    void pressureOverLimit_armed_stopsPumpBeforeAskingOnce();
    void stopRequest_duringCycle_endsTest_data();
    void stopRequest_duringCycle_endsTest();
    void helpers_runsAndPairs_data();
    void helpers_runsAndPairs();
};

void TestCyclic::wholeTest_automaticUnloading_fiveCyclesPerLevel()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    h.Start();
    QVERIFY(h.RunUntilEnded(0, kMaxRun));

    const QVector<Run> runs = Runs(h.Readings());
    CheckCycles(runs);

    const QVector<qint64> beep105 = WarningTimes(h, 105);
    const QVector<qint64> readingTimes = h.ReadingTimes();
    bool lateStamped = false;
    for (int c = 0; c < 10; ++c) {
        const Run& loaded = runs[2 * c];
        const Run& zero = runs[2 * c + 1];
        // Two records per loaded hold: the opening one and one exactly four
        // minutes later, both with their measured load.
        QCOMPARE(loaded.rows.size(), 2);
        const qint64 open = Ms(loaded.rows[0].strTime);
        QCOMPARE(Ms(loaded.rows[1].strTime) - open, 240000LL);
        QVERIFY(loaded.rows[0].fHeZai > loaded.level - 5 && loaded.rows[0].fHeZai < loaded.level + 5);
        QVERIFY(loaded.rows[0].fYouYa > 0);
        QVERIFY(loaded.rows[1].fHeZai > loaded.level - 20);
        // The hold ends at its time: the unloading beep comes in the pass of
        // the four-minute record, never before it.
        // A reading of second 237 or 238 of the hold was taken and did not
        // end it.
        bool before = false;
        for (qint64 ms : readingTimes)
            before = before || (ms >= open + 237000 && ms < open + 239000);
        QVERIFY(before);
        const qint64 end = FirstFrom(beep105, open);
        QVERIFY(end >= open + 240000);
        QVERIFY2(end < open + 245000, qPrintable(QString::number(end - open)));
        if (end >= open + 241000)
            lateStamped = true;
        // The hold at zero: its opening record and one two minutes later,
        // at load 0.
        QCOMPARE(zero.rows.size(), 2);
        QCOMPARE(Ms(zero.rows[1].strTime) - Ms(zero.rows[0].strTime), 120000LL);
        for (const Data_Struct& d : zero.rows) {
            QCOMPARE(d.fHeZai, 0.0f);
            QCOMPARE(d.fYouYa, 0.0f);
        }
    }
    // At least one hold was read a few seconds after four minutes and its
    // record still carries exactly 240 s.
    QVERIFY(lateStamped);

    // Every cycle began with the pump prompt and the start beep and was
    // unloaded by the box.
    const QVector<CAcqHarness::Event> pumps = h.Events(CAcqHarness::EV_PUMP, 0);
    QCOMPARE(Count(pumps, 1), 10);
    QCOMPARE(Count(pumps, 0), 10);
    QVERIFY(WarningTimes(h, 104).size() >= 10);
    QVERIFY(h.Commands(0, 2) >= 10);
    // The thread stands still for each prompt with the pump stopped: a pump
    // command ('F', the stop) went out in the same pass, just before it.
    const QVector<CAcqHarness::Exchange> f = h.Exchanges(0, 'F');
    for (const CAcqHarness::Event& p : pumps) {
        qint64 last = -1;
        for (const CAcqHarness::Exchange& x : f) {
            if (x.end <= p.ms && x.result == 1)
                last = x.end;
        }
        QVERIFY(last >= 0);
        QVERIFY2(p.ms - last < 100, qPrintable(QString::number(p.ms - last)));
    }

    // The level advanced after the fifth cycle and the test ended after the
    // last cycle of the maximum level.
    QCOMPARE(t->m_ExpParaTmp.m_fCurJi, 200.0f);
    QCOMPARE(t->m_SetData.m_nCycle, 0);
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
    QVERIFY(h.ExpWords().contains(262));
    QCOMPARE(h.Messages().last(), QStringLiteral("恭喜，试验已成功结束!"));
    QVERIFY(!h.Thread()->m_bRunning);

    // The combined table: one row per level, five cycles each (cycle
    // numbers 0 .. 4), loaded displacement above the residual one.
    const QVector<CZtable_Struct> cz = t->m_Data.m_vecCZtable;
    QCOMPARE(cz.size(), 2);
    QCOMPARE(cz[0].fKongZai, 100.0f);
    QCOMPARE(cz[1].fKongZai, 200.0f);
    QCOMPARE(cz[0].nXunHuan, 4);
    QCOMPARE(cz[1].nXunHuan, 4);
    for (const CZtable_Struct& row : cz)
        QVERIFY(row.fJiaZaiLeiJi > row.fXieZaiLeiJi);
    QVERIFY(cz[1].fJiaZaiLeiJi > cz[0].fJiaZaiLeiJi);
    QVERIFY(cz[1].nLeiJiTime > cz[0].nLeiJiTime);
}

void TestCyclic::wholeTest_manualUnloading_answersPrompts()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 0);
    ReleaseOnPrompt(h);
    // A slow operator: the thread waits paused at every prompt.
    h.Window().m_script.answerDelayMs = 3000;
    h.Start();
    QVERIFY(h.RunUntilEnded(0, kMaxRun));

    const QVector<Run> runs = Runs(h.Readings());
    CheckCycles(runs);
    for (int c = 0; c < 10; ++c) {
        const Run& loaded = runs[2 * c];
        QCOMPARE(loaded.rows.size(), 2);
        QCOMPARE(Ms(loaded.rows[1].strTime) - Ms(loaded.rows[0].strTime), 240000LL);
        QCOMPARE(runs[2 * c + 1].rows.size(), 2);
    }

    // Each cycle asked for the unloading position, for the pressure to go
    // to 0 and for the manual unloading; the box never unloaded by itself.
    const QStringList msgs = h.Messages();
    QCOMPARE(msgs.count(QStringLiteral("当前控载值为0kN,请手动卸载到该值!")), 10);
    QCOMPARE(msgs.count(QStringLiteral("为保护千斤顶，请根据现场情况将千斤顶收回!")), 10);
    QVERIFY(msgs.count(QStringLiteral("请将压力卸至0!")) >= 10);
    QCOMPARE(Count(h.Events(CAcqHarness::EV_PUMP, 0), 0), 10);
    QCOMPARE(h.Commands(0, 2), 0);
    QVERIFY(h.ShownStates().contains(int(QueryThread::STATE_PAUSED)));
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
    QCOMPARE(t->m_Data.m_vecCZtable.size(), 2);
}

void TestCyclic::loadedHold_loadSags_topsUpAndKeepsItsRecords()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    t->m_SetData.m_fAllowDown = 5;
    // A leaking jack: the load falls by the allowed drop within a minute or so.
    h.Box(0, [](CSimBox& b) { b.Configure().sagPerSecond = 0.0005; });
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.Readings().size() >= 2; }, kMaxRun));
    const int loads = h.Commands(0, 1);
    const int states = h.ShownStates().size();
    QVERIFY(h.RunUntil([&] { return !WarningTimes(h, 105).isEmpty(); }, 300000));

    // The hold was topped up (status 2, pump started) and kept its two
    // records, the second at four minutes and above the allowed drop.
    QVERIFY(h.ShownStates().mid(states).contains(int(QueryThread::STATE_TOPUP)));
    QVERIFY(h.Commands(0, 1) > loads);
    const QVector<Run> runs = Runs(h.Readings());
    QVERIFY(!runs.isEmpty());
    QCOMPARE(runs[0].level, 100.0f);
    QCOMPARE(runs[0].rows.size(), 2);
    QCOMPARE(Ms(runs[0].rows[1].strTime) - Ms(runs[0].rows[0].strTime), 240000LL);
    QVERIFY(runs[0].rows[1].fHeZai > 100 - 5 - 0.001);
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 120000));
}

void TestCyclic::loadedHold_forcedRecord_endsAtItsTimeWithOneClosingRecord()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    h.Start();
    // The first hold has begun once its opening record is stored.
    QVERIFY(h.RunUntil([&] { return h.Readings().size() >= 2; }, kMaxRun));
    const qint64 open = Ms(h.Readings().first().strTime);
    h.RunFor(100000);
    t->m_ExpParaTmp.m_bNextData = true;
    QVERIFY(h.RunUntilEnded(0, kMaxRun));

    const QVector<Run> runs = Runs(h.Readings());
    CheckCycles(runs);
    // The forced record is kept at once; the four-minute record is taken
    // once and the hold ends with it.
    const Run& first = runs[0];
    QCOMPARE(first.rows.size(), 3);
    const qint64 forced = Ms(first.rows[1].strTime) - open;
    QVERIFY(forced >= 100000 && forced < 105000);
    QCOMPARE(Ms(first.rows[2].strTime) - open, 240000LL);
    const qint64 end = FirstFrom(WarningTimes(h, 105), open);
    QVERIFY(end >= open + 240000 && end < open + 245000);
    // The request was used up there: the other holds are as usual.
    for (int c = 1; c < 10; ++c)
        QCOMPARE(runs[2 * c].rows.size(), 2);
    QVERIFY(!t->m_ExpParaTmp.m_bNextData);
}

void TestCyclic::holdAtZero_loadCreepsUp_unloadsAgainAndHoldGoesOn()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    h.Start();
    // Into the first hold at zero (its opening record at level 0 stored).
    QVERIFY(h.RunUntil(
        [&] {
            const QVector<Data_Struct> r = h.Readings();
            return r.size() >= 4 && r[r.size() - 2].fKongZai == 0.0f;
        },
        kMaxRun));
    const int unloadsBefore = h.Commands(0, 2);
    const int statesBefore = h.ShownStates().size();
    h.RunFor(20000);
    // The jack takes up about 40 kN again (T2 is 4.001 kN at 200 kN).
    h.Box(0, [](CSimBox& b) { b.SetValue(b.RestValue() + 100); });
    QVERIFY(h.RunUntil([&] { return h.Commands(0, 2) > unloadsBefore; }, 60000));
    // Back at zero the hold settles again and is not cut short.
    QVERIFY(h.RunUntilEnded(0, kMaxRun));
    const QVector<int> states = h.ShownStates().mid(statesBefore);
    const int unloading = states.indexOf(int(QueryThread::STATE_UNLOADING));
    QVERIFY(unloading >= 0);
    QVERIFY(states.indexOf(int(QueryThread::STATE_HOLDING), unloading) > unloading);

    const QVector<Run> runs = Runs(h.Readings());
    CheckCycles(runs);
    const Run& zero = runs[1];
    QCOMPARE(zero.rows.size(), 2);
    const qint64 held = Ms(zero.rows[1].strTime) - Ms(zero.rows[0].strTime);
    QVERIFY(held >= 120000 && held < 125000);
    // The re-unloading ended with a stop and the hold held at zero.
    QVERIFY(h.Commands(0, 4) >= 2);
}

void TestCyclic::holdAtZeroManual_loadCreepsUp_asksOnceAndHoldGoesOn()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 0);
    ReleaseOnPrompt(h);
    // The operator is slow to react to the new notice.
    h.Window().m_script.answerDelayMs = 10000;
    h.Start();
    QVERIFY(h.RunUntil(
        [&] {
            const QVector<Data_Struct> r = h.Readings();
            return r.size() >= 4 && r[r.size() - 2].fKongZai == 0.0f;
        },
        kMaxRun));
    h.RunFor(20000);
    const int before = h.Messages().size();
    h.Box(0, [](CSimBox& b) { b.SetValue(b.RestValue() + 100); });
    // This time the operator releases the load before closing the notice
    // (the box's readings hold a sudden pressure drop back for a few
    // readings, so closing first would show the notice again).
    const auto regular = h.Window().onManualPrompt;
    CAcqHarness* hp = &h;
    h.Window().onManualPrompt = [hp, regular](int id, const QString& text) {
        if (text.startsWith(QStringLiteral("荷载超值!")))
            hp->Exp(id)->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEPROMPT] = false;
        else
            regular(id, text);
    };
    h.RunFor(5000);
    h.Box(0, [](CSimBox& b) { b.SetValue(b.RestValue()); });
    QVERIFY(h.RunUntilEnded(0, kMaxRun));

    // One notice for the risen load, although it stood for several passes;
    // the records of the hold still carry load 0 and the hold ended at its
    // time.
    const QStringList msgs = h.Messages().mid(before);
    QCOMPARE(msgs.count(QStringLiteral("荷载超值!当前控载值为0kN,请手动卸载到该值!")), 1);
    const QVector<Run> runs = Runs(h.Readings());
    CheckCycles(runs);
    const Run& zero = runs[1];
    QCOMPARE(zero.rows.size(), 2);
    for (const Data_Struct& d : zero.rows)
        QCOMPARE(d.fHeZai, 0.0f);
    const qint64 held = Ms(zero.rows[1].strTime) - Ms(zero.rows[0].strTime);
    QVERIFY(held >= 120000 && held < 125000);
}

void TestCyclic::holdAtZero_boxRestarts_getsTheZeroTargetBack()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    h.Start();
    QVERIFY(h.RunUntil(
        [&] {
            const QVector<Data_Struct> r = h.Readings();
            return r.size() >= 4 && r[r.size() - 2].fKongZai == 0.0f;
        },
        kMaxRun));
    h.RunFor(10000);
    const qint64 restart = h.Now();
    h.Box(0, [](CSimBox& b) { b.Restart(); });
    // The box's initial settings go out again within the hold.
    QVERIFY(h.RunUntil(
        [&] {
            for (const CAcqHarness::Exchange& x : h.Exchanges(0, 'G')) {
                if (x.start > restart && x.result == 1)
                    return true;
            }
            return false;
        },
        30000));
    h.RunFor(3000);
    // The re-sent target is zero: the set-point stays at rest, not at the
    // level's load.
    double setPoint = -1;
    double rest = -2;
    h.Box(0, [&](CSimBox& b) {
        setPoint = b.SetPoint();
        rest = b.RestValue();
    });
    QCOMPARE(setPoint, rest);
    QCOMPARE(t->m_ExpParaTmp.m_nCurXie, 0);
    QVERIFY(h.RunUntilEnded(0, kMaxRun));
    CheckCycles(Runs(h.Readings()));
}

void TestCyclic::loadedHold_nextLevelRequest_nextCycleAtNextLevel()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.Readings().size() >= 2; }, kMaxRun));
    h.RunFor(60000);
    t->m_ExpParaTmp.m_bNextStep = true;
    QVERIFY(h.RunUntilEnded(0, kMaxRun));

    // The request keeps its reading as a record and the next cycle loads
    // the next level at once; the counter of the level was not changed, so
    // the maximum level runs its five cycles and the test ends.
    const QVector<Run> runs = Runs(h.Readings());
    QCOMPARE(runs.size(), 11);
    QCOMPARE(runs[0].level, 100.0f);
    QCOMPARE(runs[0].rows.size(), 2);
    const qint64 kept = Ms(runs[0].rows[1].strTime) - Ms(runs[0].rows[0].strTime);
    QVERIFY(kept >= 60000 && kept < 65000);
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(runs[1 + 2 * c].level, 200.0f);
        QCOMPARE(runs[1 + 2 * c].rows.size(), 2);
        QCOMPARE(runs[2 + 2 * c].level, 0.0f);
    }
    QVERIFY(!t->m_ExpParaTmp.m_bNextStep);
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
}

void TestCyclic::reopened_resumesWhereTheCycleStood_data()
{
    // The interrupted run's stored readings (level loads; the last one the
    // live row) and what the reopened test does first.
    QTest::addColumn<QVector<float>>("levels");
    QTest::addColumn<int>("firstPrompt"); // 1 loading position, 0 unloading
    QTest::addColumn<int>("zeroRecords"); // records of the first hold at zero

    // The loaded hold had its two records: unloading comes first.
    QTest::newRow("in the loaded hold") << QVector<float>{100, 100, 100} << 0 << 2;
    // The hold at zero had its opening record: it is not taken again.
    QTest::newRow("in the hold at zero") << QVector<float>{100, 100, 0, 0} << 0 << 2;
    // The cycle was over: a new cycle, and the ended one counts.
    QTest::newRow("between cycles") << QVector<float>{100, 100, 0, 0, 0} << 1 << 2;
}

void TestCyclic::reopened_resumesWhereTheCycleStood()
{
    QFETCH(QVector<float>, levels);
    QFETCH(int, firstPrompt);
    QFETCH(int, zeroRecords);
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    // Two minutes between stored readings, the last one the live row of the
    // interrupted run, before the instrument went off at 08:40 + n x 2 min.
    QVector<Data_Struct> stored;
    QDateTime at(QDate(2024, 3, 1), QTime(8, 40, 0));
    for (float l : levels) {
        Data_Struct d;
        d.fKongZai = l;
        d.fHeZai = l;
        d.strTime = at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        stored.append(d);
        at = at.addSecs(120);
    }
    t->m_Data.m_vecData = stored;
    t->m_Data.ExtractData(t);
    QCOMPARE(t->m_Data.m_vecCZtable.size(), 1);
    t->m_bRecover = true;
    t->m_bRecoverFirst = true;
    t->m_ExpParaTmp.m_fCurJi = 0;
    t->m_ExpParaTmp.m_fTarget = 0;
    h.Start();
    QVERIFY(h.RunUntilEnded(0, kMaxRun));

    const QVector<CAcqHarness::Event> pumps = h.Events(CAcqHarness::EV_PUMP, 0);
    QVERIFY(!pumps.isEmpty());
    QCOMPARE(pumps.first().a, firstPrompt);
    // The interrupted cycle counts: four more at 100 kN, then five at 200.
    const QVector<Run> runs = Runs(h.Readings());
    QCOMPARE(runs.size(), 20);
    QCOMPARE(runs[0].level, 100.0f);
    QCOMPARE(runs[1].level, 0.0f);
    QCOMPARE(runs[1].rows.size(), zeroRecords);
    for (int c = 1; c < 10; ++c) {
        QCOMPARE(runs[2 * c].level, c < 5 ? 100.0f : 200.0f);
        QCOMPARE(runs[2 * c].rows.size(), 2);
        QCOMPARE(runs[2 * c + 1].rows.size(), 2);
    }
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
}

void TestCyclic::pressureOverLimit_armed_stopsPumpBeforeAskingOnce()
{
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    t->m_ExpPara.m_bProtect = true;
    t->m_SetData.m_fMaxYaLi = 150;
    t->m_ExpParaTmp.m_bFlags[0] = true; // the over-limit pause is armed
    h.Start();
    QVERIFY(h.RunUntilEnded(0, kMaxRun));

    // The first pass held at 200 kN asks; the answer disarms it, so it is
    // asked once, and the test runs to its end.
    const QVector<CAcqHarness::Event> asked = h.Events(CAcqHarness::EV_YALIMAX, 0);
    QCOMPARE(asked.size(), 1);
    qint64 lastStop = -1;
    for (const CAcqHarness::Exchange& x : h.Exchanges(0, 'F')) {
        if (x.end <= asked[0].ms && x.result == 1)
            lastStop = x.end;
    }
    QVERIFY(lastStop >= 0 && asked[0].ms - lastStop < 100);
    QVERIFY(!t->m_ExpParaTmp.m_bFlags[0]);
    CheckCycles(Runs(h.Readings()));
    QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
}

void TestCyclic::stopRequest_duringCycle_endsTest_data()
{
    QTest::addColumn<bool>("atZero");   // in the hold at zero, else in the loaded hold
    QTest::addColumn<bool>("unload");   // the unloading flag, else the finish button
    QTest::addColumn<int>("firstCode"); // status shown first after the request
    QTest::addColumn<int>("loadedRuns");

    QTest::newRow("finish in the loaded hold") << false << false << int(QueryThread::STATE_ENDED) << 1;
    QTest::newRow("unloading flag in the loaded hold")
        << false << true << int(QueryThread::STATE_COMPLETE) << 1;
    QTest::newRow("finish in the hold at zero") << true << false << int(QueryThread::STATE_COMPLETE) << 1;
}

void TestCyclic::stopRequest_duringCycle_endsTest()
{
    QFETCH(bool, atZero);
    QFETCH(bool, unload);
    QFETCH(int, firstCode);
    QFETCH(int, loadedRuns);
    CAcqHarness h;
    CZEVExp* t = h.Exp();
    Plan(t, 1);
    h.Start();
    QVERIFY(h.RunUntil(
        [&] {
            const QVector<Data_Struct> r = h.Readings();
            if (r.size() < 2)
                return false;
            return atZero ? r.size() >= 4 && r[r.size() - 2].fKongZai == 0.0f : true;
        },
        kMaxRun));
    h.RunFor(30000);
    const int states = h.ShownStates().size();
    const int stops = h.Commands(0, 4);
    if (unload)
        t->m_ExpParaTmp.m_bRun0 = true;
    else
        h.Finish();
    QVERIFY(h.RunUntilEnded(0, 120000));

    const QVector<int> after = h.ShownStates().mid(states);
    QVERIFY(after.contains(firstCode));
    QCOMPARE(after.last(), int(QueryThread::STATE_COMPLETE));
    QCOMPARE(h.ExpWords().last(), 262);
    QCOMPARE(h.Messages().last(), QStringLiteral("恭喜，试验已成功结束!"));
    if (!unload)
        QVERIFY(h.Commands(0, 4) > stops);
    // No new cycle was started.
    int loaded = 0;
    for (const Run& r : Runs(h.Readings()))
        loaded += r.level > 0 ? 1 : 0;
    QCOMPARE(loaded, loadedRuns);
    QCOMPARE(h.Events(CAcqHarness::EV_PUMP, 0).size(), atZero ? 2 : 1);
}

void TestCyclic::helpers_runsAndPairs_data()
{
    QTest::addColumn<QVector<float>>("levels");
    QTest::addColumn<int>("runStart");   // CycRunStart(…, 0.4)
    QTest::addColumn<int>("zeroStart");  // CycZeroRunStart
    QTest::addColumn<int>("pairs");      // CycEqualPairs
    QTest::addColumn<int>("stageAt100"); // CycStageList(…, 100).size()

    QTest::newRow("hold after zero") << QVector<float>{0, 0, 100, 100, 100} << 2 << 0 << 2 << 2;
    QTest::newRow("0.5 below ends the walk") << QVector<float>{99.5f, 100, 100} << 1 << 0 << 1 << 1;
    QTest::newRow("0.3 below does not") << QVector<float>{99.7f, 100, 100} << 0 << 0 << 1 << 1;
    QTest::newRow("zero hold after load") << QVector<float>{100, 100, 0, 0} << 0 << 2 << 1 << 0;
    QTest::newRow("single reading") << QVector<float>{100} << 0 << 0 << 0 << 0;
    QTest::newRow("no readings") << QVector<float>{} << -1 << -1 << 0 << 0;
}

void TestCyclic::helpers_runsAndPairs()
{
    QFETCH(QVector<float>, levels);
    QFETCH(int, runStart);
    QFETCH(int, zeroStart);
    QFETCH(int, pairs);
    QFETCH(int, stageAt100);
    QVector<Data_Struct> r;
    for (float l : levels) {
        Data_Struct d;
        d.fKongZai = l;
        r.append(d);
    }
    QCOMPARE(QueryThread::CycRunStart(r, 0.4), runStart);
    QCOMPARE(QueryThread::CycZeroRunStart(r), zeroStart);
    QCOMPARE(QueryThread::CycEqualPairs(r), pairs);
    QCOMPARE(QueryThread::CycStageList(r, 100).size(), stageAt100);
}

QTEST_GUILESS_MAIN(TestCyclic)
#include "tst_cyclic.moc"
