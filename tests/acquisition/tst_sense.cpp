// The sensing thread against the simulated data box on the virtual clock:
// the detection pass and what it reports and writes into the test, update
// passes with calibration readings, failed readings, finish and restart, and
// the borrow of the bus from a running test (paused around the pass, its own
// pause kept, its readings still on time).
#include "AcqHarness.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "SenseThread.h"

#include <QMutex>
#include <QtTest>

#include <cmath>

namespace {

// Everything the sensing thread emits, noted in its own thread as it emits.
class CSenseLog
{
public:
    struct Sense
    {
        qint64 ms = 0;
        bool update = false;
        bool value = false;
        QVector<bool> flags;
        QVector<float> values;
    };
    struct BD
    {
        qint64 ms = 0;
        bool error = false;
        float v1 = 0, v2 = 0;
        int v3 = 0;
        QString msg;
    };

    explicit CSenseLog(SenseThread& t)
    {
        const auto direct = Qt::DirectConnection;
        QObject::connect(
            &t, &SenseThread::SetSense, &t,
            [this](bool v, QVector<bool> f, QVector<float> w) { Add(false, v, f, w); }, direct);
        QObject::connect(
            &t, &SenseThread::UpdateValue, &t,
            [this](bool v, QVector<bool> f, QVector<float> w) { Add(true, v, f, w); }, direct);
        QObject::connect(
            &t, &SenseThread::SetBDValue, &t,
            [this](float a, float b, int c) {
                QMutexLocker l(&m_mutex);
                BD e;
                e.ms = ZevMsecs();
                e.v1 = a;
                e.v2 = b;
                e.v3 = c;
                m_bd.append(e);
            },
            direct);
        QObject::connect(
            &t, &SenseThread::SetBDErrorMsg, &t,
            [this](QString m) {
                QMutexLocker l(&m_mutex);
                BD e;
                e.ms = ZevMsecs();
                e.error = true;
                e.msg = m;
                m_bd.append(e);
            },
            direct);
    }

    QVector<Sense> Senses(bool update) const
    {
        QMutexLocker l(&m_mutex);
        QVector<Sense> out;
        for (const Sense& s : m_sense)
            if (s.update == update)
                out.append(s);
        return out;
    }
    QVector<BD> BDs() const
    {
        QMutexLocker l(&m_mutex);
        return m_bd;
    }
    void Clear()
    {
        QMutexLocker l(&m_mutex);
        m_sense.clear();
        m_bd.clear();
    }

private:
    void Add(bool update, bool v, const QVector<bool>& f, const QVector<float>& w)
    {
        QMutexLocker l(&m_mutex);
        Sense s;
        s.ms = ZevMsecs();
        s.update = update;
        s.value = v;
        s.flags = f;
        s.values = w;
        m_sense.append(s);
    }

    mutable QMutex m_mutex;
    QVector<Sense> m_sense;
    QVector<BD> m_bd;
};

double Raw(CAcqHarness& h, int channel)
{
    double raw = 0;
    h.Field().Read(3, [&](const CSimBox& b) { raw = b.RawGauge(channel); });
    return raw;
}

void StartOn(CAcqHarness& h, SenseThread& s, int mode)
{
    h.Clock().Register(&s);
    s.Start(mode);
}

bool Ended(CAcqHarness& h, SenseThread& s, qint64 maxMs = 60000)
{
    return h.RunUntil([&] { return s.GetRun() == 0 && !s.isRunning(); }, maxMs);
}

} // namespace

class tst_Sense : public QObject
{
    Q_OBJECT

private slots:
    void detection_newTest_reportsChannelsTypesAndValues_data();
    void detection_newTest_reportsChannelsTypesAndValues();
    void detection_reopenedTest_keepsSelectionSwitchesNothingOn();
    void detection_startedTest_liveFollowsSelection();
    void detection_silentBox_reportsFailureAndRetries();
    void updates_failedReading_reportsSetSenseFalse();
    void updates_calibrationReadings_data();
    void updates_calibrationReadings();
    void signals_carryCopies_notTheThreadsBuffers();
    void finish_duringExchange_emitsNothing();
    void restart_whileFinishing_givesFreshDetection();
    void runningTest_pausedAroundPass_resumedAfter();
    void runningTest_userPauseDuringPass_staysPaused();
    void runningTest_userContinueDuringPass_doesNotEndBorrow();
    void runningTest_failedReading_stillContinued();
    void runningTest_updatePasses_testKeepsItsReadings();
};

void tst_Sense::detection_newTest_reportsChannelsTypesAndValues_data()
{
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<QVector<int>>("types");
    QTest::addColumn<int>("word");

    QTest::newRow("new test, channels 1 and 3") << QVector<int>{1, 3} << QVector<int>{0, 0} << 257;
    QTest::newRow("new test, third-type gauges 2 5 8")
        << QVector<int>{2, 5, 8} << QVector<int>{2, 2, 2} << 257;
    QTest::newRow("set-up test, mixed kinds") << QVector<int>{1, 4, 6} << QVector<int>{0, 1, 2} << 258;
}

void tst_Sense::detection_newTest_reportsChannelsTypesAndValues()
{
    QFETCH(QVector<int>, channels);
    QFETCH(QVector<int>, types);
    QFETCH(int, word);

    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, channels, types);
    CZEVExp* t = h.Exp();
    Fresh(t, word);

    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 0);
    QVERIFY(Ended(h, s));

    const auto senses = log.Senses(false);
    QCOMPARE(senses.size(), 1);
    QVERIFY(senses[0].value);
    QCOMPARE(senses[0].flags.size(), 16);
    QCOMPARE(senses[0].values.size(), 16);
    const SenseThread::SLive live = s.GetLive();
    QVERIFY(live.bValid);
    for (int ch = 1; ch <= 16; ++ch) {
        const int k = ch - 1;
        const bool fitted = channels.contains(ch);
        QCOMPARE(senses[0].flags[k], fitted);
        QCOMPARE(live.bExist[k], fitted);
        if (k < SENSORNUM) {
            QCOMPARE(t->m_ExpParaTmp.m_bSense[k], fitted);
            // Detected channels are switched on; the others stay off.
            QCOMPARE(t->m_ExpPara.m_bSwitch[k], fitted);
            QCOMPARE(t->m_ExpPara.m_bSwitch2[k], fitted);
            QCOMPARE(t->m_SetSensor.m_bChannel[k], fitted);
            QCOMPARE(t->m_SetSensor.m_bUsed[k], fitted);
            QCOMPARE(t->m_SetSensor.m_bExist[k], fitted);
            // The pass's displacement is the channel's zero.
            QCOMPARE(t->m_ExpPara.m_fBase[k], senses[0].values[k]);
            QCOMPARE(t->m_ExpPara.m_fRef[k], senses[0].values[k]);
        }
        if (fitted) {
            QCOMPARE(live.fWeiYi[k], senses[0].values[k]);
            const int type = types[channels.indexOf(ch)];
            QCOMPARE(t->m_ExpParaTmp.m_nFanXiang[k], type);
            // Counting and third-type gauges read the box's position; a
            // frequency gauge goes through its calibration table.
            const double tol = type == 1 ? 0.05 : 0.0013;
            QVERIFY2(std::fabs(senses[0].values[k] - Raw(h, ch)) < tol,
                     qPrintable(
                         QStringLiteral("ch %1: %2 vs %3").arg(ch).arg(senses[0].values[k]).arg(Raw(h, ch))));
        }
    }
    // The box's oil sensor at rest.
    QCOMPARE(live.nYouYa, 600);
    QCOMPARE(live.fYouYa, 0.0f);
    QCOMPARE(live.fLoad, 0.0f);
    // Two exchanges: presence, then the full reading.
    QCOMPARE(h.Exchanges(0, 'E').size(), 1);
    QCOMPARE(h.Exchanges(0, 'K').size(), 1);
    QVERIFY(h.Exchanges(0, 'E')[0].start < h.Exchanges(0, 'K')[0].start);
}

void tst_Sense::detection_reopenedTest_keepsSelectionSwitchesNothingOn()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, {1, 4});
    CZEVExp* t = h.Exp();
    Fresh(t, 259);
    // The file selected channels 1 and 2; only channel 1 answers (4 is new).
    for (int k : {0, 1}) {
        t->m_ExpPara.m_bSwitch[k] = true;
        t->m_ExpPara.m_bSwitch2[k] = true;
        t->m_SetSensor.m_bChannel[k] = true;
        t->m_SetSensor.m_bUsed[k] = true;
        t->m_SetSensor.m_bExist[k] = true;
    }

    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 0);
    QVERIFY(Ended(h, s));
    QCOMPARE(log.Senses(false).size(), 1);

    QVERIFY(t->m_ExpPara.m_bSwitch2[0]);
    QVERIFY(t->m_ExpPara.m_bSwitch[0]);
    QVERIFY(t->m_SetSensor.m_bExist[0]);
    QVERIFY(t->m_ExpPara.m_bSwitch2[1]);
    QVERIFY(!t->m_ExpPara.m_bSwitch[1]);
    QVERIFY(!t->m_SetSensor.m_bExist[1]);
    QVERIFY(t->m_SetSensor.m_bChannel[1]);
    QVERIFY(t->m_SetSensor.m_bUsed[1]);
    // Channel 4 answers but a reopened test switches nothing on.
    QVERIFY(!t->m_ExpPara.m_bSwitch[3]);
    QVERIFY(!t->m_ExpPara.m_bSwitch2[3]);
    QVERIFY(!t->m_SetSensor.m_bChannel[3]);
    QVERIFY(!t->m_SetSensor.m_bUsed[3]);
    QVERIFY(!t->m_SetSensor.m_bExist[3]);
    QVERIFY(t->m_ExpParaTmp.m_bSense[3]);
}

void tst_Sense::detection_startedTest_liveFollowsSelection()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, {1, 3});
    CZEVExp* t = h.Exp();
    Fresh(t, 261);
    // A started test (not running now): channels 1 and 2 selected with
    // their zeros; channel 3 answers but was never selected.
    for (int k : {0, 1}) {
        t->m_ExpPara.m_bSwitch[k] = true;
        t->m_ExpPara.m_bSwitch2[k] = true;
        t->m_ExpPara.m_fBase[k] = 1.5f;
        t->m_ExpPara.m_fRef[k] = 2.5f;
        t->m_SetSensor.m_bUsed[k] = true;
        t->m_SetSensor.m_bExist[k] = true;
    }

    SenseThread s;
    StartOn(h, s, 0);
    QVERIFY(Ended(h, s));

    QVERIFY(t->m_ExpPara.m_bSwitch[0]);
    QVERIFY(!t->m_ExpPara.m_bSwitch[1]);
    QVERIFY(!t->m_ExpPara.m_bSwitch[2]);
    QVERIFY(!t->m_ExpPara.m_bSwitch2[2]);
    QVERIFY(t->m_SetSensor.m_bExist[0]);
    QVERIFY(!t->m_SetSensor.m_bExist[1]);
    QVERIFY(!t->m_SetSensor.m_bExist[2]);
    QVERIFY(t->m_SetSensor.m_bChannel[0]);
    QVERIFY(t->m_SetSensor.m_bChannel[1]);
    // Zeros of a started test stay.
    for (int k : {0, 1}) {
        QCOMPARE(t->m_ExpPara.m_fBase[k], 1.5f);
        QCOMPARE(t->m_ExpPara.m_fRef[k], 2.5f);
    }
}

void tst_Sense::detection_silentBox_reportsFailureAndRetries()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Fresh(h.Exp(), 257);
    h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });

    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 1);
    QVERIFY(h.RunUntil([&] { return log.Senses(false).size() >= 2; }, 120000));
    for (const auto& e : log.Senses(false)) {
        QVERIFY(!e.value);
        QVERIFY(e.flags.isEmpty());
        QVERIFY(e.values.isEmpty());
    }
    // Nothing was switched on from a reading that never came.
    QVERIFY(!h.Exp()->m_ExpPara.m_bSwitch[0]);
    QVERIFY(!s.GetLive().bValid);
    // The box answers again: the pending detection comes through.
    h.Box(0, [](CSimBox& b) { b.m_bSilent = false; });
    QVERIFY(
        h.RunUntil([&] { return !log.Senses(false).isEmpty() && log.Senses(false).last().value; }, 60000));
    QVERIFY(h.Exp()->m_ExpPara.m_bSwitch[0]);
    s.Finish();
    QVERIFY(Ended(h, s));
}

void tst_Sense::updates_failedReading_reportsSetSenseFalse()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Fresh(h.Exp(), 257);
    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 1);
    QVERIFY(h.RunUntil([&] { return !log.Senses(false).isEmpty(); }, 30000));
    s.UpDate();
    QVERIFY(h.RunUntil([&] { return log.Senses(true).size() >= 2; }, 30000));
    // The sheet is open and the box falls silent.
    h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    QVERIFY(h.RunUntil([&] { return log.Senses(false).size() >= 2; }, 60000));
    QVERIFY(!log.Senses(false).last().value);
    const int updates = log.Senses(true).size();
    // Back again: the update passes go on.
    h.Box(0, [](CSimBox& b) { b.m_bSilent = false; });
    QVERIFY(h.RunUntil([&] { return log.Senses(true).size() > updates + 1; }, 60000));
    s.Finish();
    QVERIFY(Ended(h, s));
}

void tst_Sense::updates_calibrationReadings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<QVector<int>>("types");
    QTest::addColumn<int>("bdChannel");
    QTest::addColumn<int>("expected"); // channel 1-16 reported, 0 "not detected", -1 pressure values

    QTest::newRow("grid: first present") << 0 << QVector<int>{3, 5} << QVector<int>{0, 0} << 4 << 3;
    QTest::newRow("frequency: the chosen channel") << 1 << QVector<int>{1, 4} << QVector<int>{1, 1} << 3 << 4;
    QTest::newRow("frequency: any when none chosen")
        << 1 << QVector<int>{2, 6} << QVector<int>{1, 1} << -1 << 2;
    QTest::newRow("frequency: chosen channel missing") << 1 << QVector<int>{2} << QVector<int>{1} << 5 << 0;
    QTest::newRow("grid: nothing present") << 0 << QVector<int>{} << QVector<int>{} << -1 << 0;
    QTest::newRow("oil pressure") << 2 << QVector<int>{1} << QVector<int>{0} << -1 << -1;
    QTest::newRow("force") << 3 << QVector<int>{1} << QVector<int>{0} << -1 << -1;
}

void tst_Sense::updates_calibrationReadings()
{
    QFETCH(int, kind);
    QFETCH(QVector<int>, channels);
    QFETCH(QVector<int>, types);
    QFETCH(int, bdChannel);
    QFETCH(int, expected);

    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, channels, types);
    // 1200 AD counts on the pressure input: (1200 - 600) / 2400 x 70 MPa,
    // held still. The displacement kinds read an unloaded box, whose gauges
    // stand still.
    if (expected < 0) {
        h.Box(0, [](CSimBox& b) {
            b.Configure().sagPerSecond = 0;
            b.SetValue(1200);
        });
    }
    Fresh(h.Exp(), 257);
    const int oldChannel = gCtrlInfo.m_nBDChannel;
    gCtrlInfo.m_nBDChannel = bdChannel;

    SenseThread s;
    s.m_nBDKind = kind;
    CSenseLog log(s);
    StartOn(h, s, 2);
    QVERIFY(h.RunUntil([&] { return !log.Senses(false).isEmpty(); }, 30000));
    s.UpDate();
    QVERIFY(h.RunUntil([&] { return log.BDs().size() >= 3; }, 30000));
    s.Finish();
    QVERIFY(Ended(h, s));
    gCtrlInfo.m_nBDChannel = oldChannel;

    const auto updates = log.Senses(true);
    QVERIFY(updates.size() >= 3);
    for (const auto& u : updates)
        QVERIFY(u.value);
    // Every update pass gives exactly one calibration reading.
    QCOMPARE(log.BDs().size(), updates.size());
    const SenseThread::SLive live = s.GetLive();
    const auto bds = log.BDs();
    for (int i = 0; i < bds.size(); ++i) {
        const auto& bd = bds[i];
        if (expected == 0) {
            QVERIFY(bd.error);
            QCOMPARE(bd.msg, QStringLiteral("未检测到传感器"));
        } else if (expected < 0) {
            QVERIFY(!bd.error);
            QVERIFY2(std::fabs(bd.v1 - 17.5f) < 0.01, qPrintable(QString::number(bd.v1)));
            QVERIFY2(std::fabs(bd.v2 - 17.5f / 0.0315f) < 0.5, qPrintable(QString::number(bd.v2)));
            QCOMPARE(bd.v3, 1200);
        } else {
            QVERIFY(!bd.error);
            const int k = expected - 1;
            // The value of that channel in the same pass.
            if (kind == 0) {
                QCOMPARE(bd.v1, updates[i].values[k]);
                QVERIFY2(std::fabs(bd.v1 - Raw(h, expected)) < 0.0013, qPrintable(QString::number(bd.v1)));
                QCOMPARE(bd.v2, 0.0f);
            } else {
                QCOMPARE(bd.v2, updates[i].values[k]);
                QVERIFY2(std::fabs(bd.v2 - Raw(h, expected)) < 0.05, qPrintable(QString::number(bd.v2)));
                // The raw reading of a frequency gauge: its frequency.
                QVERIFY(bd.v1 > 1000);
                if (i == bds.size() - 1)
                    QCOMPARE(bd.v1, live.fRaw[k]);
            }
            QCOMPARE(bd.v3, 0);
        }
    }
}

void tst_Sense::signals_carryCopies_notTheThreadsBuffers()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, {1, 2});
    Fresh(h.Exp(), 257);

    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 1);
    QVERIFY(h.RunUntil([&] { return !log.Senses(false).isEmpty(); }, 30000));
    const CSenseLog::Sense first = log.Senses(false).first();
    // The gauges move and a channel is lost; later passes must not change
    // what the first signal delivered.
    h.Box(0, [](CSimBox& b) {
        b.SetOverTravel(1, 3.0);
        b.SetLost(2, true);
    });
    s.UpDate();
    QVERIFY(h.RunUntil([&] { return log.Senses(true).size() >= 3; }, 30000));
    s.Finish();
    QVERIFY(Ended(h, s));
    const CSenseLog::Sense again = log.Senses(false).first();
    QCOMPARE(again.flags, first.flags);
    QCOMPARE(again.values, first.values);
    QVERIFY(first.flags[1]);
    const CSenseLog::Sense last = log.Senses(true).last();
    QVERIFY(!last.flags[1]);
    QVERIFY(std::fabs(last.values[0] - first.values[0] - 3.0f) < 0.01);
}

void tst_Sense::finish_duringExchange_emitsNothing()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Fresh(h.Exp(), 257);
    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 1);
    // Stop stepping as soon as the presence exchange is on the line.
    QVERIFY(h.RunUntil([&] { return !h.Exchanges(0, 'E').isEmpty(); }, 30000));
    QVERIFY(log.Senses(false).isEmpty());
    s.Finish();
    QVERIFY(Ended(h, s));
    QVERIFY(log.Senses(false).isEmpty());
    QVERIFY(log.Senses(true).isEmpty());
    // The finished pass made no full reading after the finish.
    QVERIFY(h.Exchanges(0, 'K').size() <= 1);
}

void tst_Sense::restart_whileFinishing_givesFreshDetection()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Fresh(h.Exp(), 257);
    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 1);
    QVERIFY(h.RunUntil([&] { return !log.Senses(false).isEmpty(); }, 30000));
    s.UpDate();
    QVERIFY(
        h.RunUntil([&] { return !h.Exchanges(0, 'E').isEmpty() && log.Senses(true).size() >= 1; }, 30000));
    const int before = h.Exchanges(0, 'E').size();
    // "Detect again": Finish and at once Start while the last pass runs.
    QVERIFY(h.RunUntil([&] { return h.Exchanges(0, 'E').size() > before; }, 30000));
    s.Finish();
    const qint64 restart = ZevMsecs();
    s.Start(1);
    QCOMPARE(s.GetRun(), 1);
    QVERIFY(h.RunUntil([&] { return log.Senses(false).size() >= 2; }, 30000));
    const CSenseLog::Sense fresh = log.Senses(false).last();
    QVERIFY(fresh.value);
    // The fresh detection came from a pass begun after the restart.
    bool begunAfter = false;
    for (const auto& e : h.Exchanges(0, 'E'))
        if (e.start >= restart && e.end <= fresh.ms)
            begunAfter = true;
    QVERIFY(begunAfter);
    s.Finish();
    QVERIFY(Ended(h, s));
}

void tst_Sense::runningTest_pausedAroundPass_resumedAfter()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 3; }, 120000));
    QueryThread* q = h.Thread();

    SenseThread s;
    CSenseLog log(s);
    h.ClearEvents();
    StartOn(h, s, 0);
    bool sawBorrow = false;
    QVERIFY(h.RunUntil(
        [&] {
            if (q->PauseOwners() & QueryThread::PAUSE_SENSE)
                sawBorrow = true;
            return s.GetRun() == 0 && !s.isRunning();
        },
        60000));
    QVERIFY(sawBorrow);
    QCOMPARE(log.Senses(false).size(), 1);
    QVERIFY(log.Senses(false)[0].value);
    QCOMPARE(q->PauseOwners(), 0);

    // The test stood (a pause step) before the sensing thread's first
    // exchange, and took no reading until its last one had ended.
    const auto e = h.Exchanges(0, 'E');
    QCOMPARE(e.size(), 1);
    const qint64 from = e[0].start;
    qint64 to = 0;
    for (const auto& k : h.Exchanges(0, 'K'))
        if (k.start >= from && to == 0)
            to = k.end;
    QVERIFY(to > from);
    bool stood = false;
    for (const auto& ev : h.Events(CAcqHarness::EV_STATE, 0))
        if (ev.a == 6 && ev.ms <= from)
            stood = true;
    QVERIFY(stood);
    for (qint64 t : h.ReadingTimes())
        // A reading at the very moment the presence request goes out was
        // taken before it: its own exchange needed the bus first.
        QVERIFY2(t <= from || t > to,
                 qPrintable(QStringLiteral("reading at %1 inside %2..%3").arg(t).arg(from).arg(to)));
    // And it goes on reading afterwards.
    const int n = h.ReadingTimes().size();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() > n + 2; }, 30000));
    QCOMPARE(q->GetState(), 1);
}

void tst_Sense::runningTest_userPauseDuringPass_staysPaused()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 3; }, 120000));
    QueryThread* q = h.Thread();

    SenseThread s;
    StartOn(h, s, 0);
    QVERIFY(h.RunUntil([&] { return (q->PauseOwners() & QueryThread::PAUSE_SENSE) != 0; }, 30000));
    // The user pauses the test while the sensing thread holds its pause.
    h.Pause();
    QVERIFY(Ended(h, s));
    QCOMPARE(q->PauseOwners(), int(QueryThread::PAUSE_USER));
    QCOMPARE(q->GetState(), 0);
    h.ClearEvents();
    h.RunFor(10000);
    QVERIFY(h.ReadingTimes().isEmpty());
    QVERIFY(h.ShownStates().contains(6));
    h.Continue();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 2; }, 30000));
}

void tst_Sense::runningTest_userContinueDuringPass_doesNotEndBorrow()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 3; }, 120000));
    QueryThread* q = h.Thread();
    h.ClearEvents();

    SenseThread s2;
    StartOn(h, s2, 0);
    QVERIFY(h.RunUntil([&] { return (q->PauseOwners() & QueryThread::PAUSE_SENSE) != 0; }, 30000));
    q->Continue(); // the user's continue: lifts the user's pause only
    QVERIFY(q->IsPaused());
    QVERIFY(Ended(h, s2));
    const auto e = h.Exchanges(0, 'E');
    QCOMPARE(e.size(), 1);
    qint64 to = 0;
    for (const auto& k : h.Exchanges(0, 'K'))
        if (k.start >= e[0].start && to == 0)
            to = k.end;
    for (qint64 t : h.ReadingTimes())
        QVERIFY2(t <= e[0].start || t > to,
                 qPrintable(QStringLiteral("reading at %1 inside %2..%3").arg(t).arg(e[0].start).arg(to)));
    QCOMPARE(q->PauseOwners(), 0);
}

void tst_Sense::runningTest_failedReading_stillContinued()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 3; }, 120000));
    QueryThread* q = h.Thread();

    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 1);
    QVERIFY(h.RunUntil([&] { return (q->PauseOwners() & QueryThread::PAUSE_SENSE) != 0; }, 30000));
    h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    QVERIFY(h.RunUntil([&] { return !log.Senses(false).isEmpty(); }, 60000));
    QVERIFY(!log.Senses(false).first().value);
    s.Finish();
    QVERIFY(Ended(h, s));
    QCOMPARE(q->PauseOwners(), 0);
    h.Box(0, [](CSimBox& b) { b.m_bSilent = false; });
    const int n = h.ReadingTimes().size();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() > n + 1; }, 60000));
}

void tst_Sense::runningTest_updatePasses_testKeepsItsReadings()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 5; }, 120000));
    // The test's own rhythm without sensing.
    h.ClearEvents();
    h.RunFor(60000);
    const int alone = h.ReadingTimes().size();
    QVERIFY(alone >= 10);

    SenseThread s;
    CSenseLog log(s);
    StartOn(h, s, 1);
    QVERIFY(h.RunUntil([&] { return !log.Senses(false).isEmpty(); }, 30000));
    s.UpDate();
    h.RunFor(5000);
    h.ClearEvents();
    log.Clear();
    h.RunFor(60000);
    const QVector<qint64> times = h.ReadingTimes();
    // Sensing goes on, and the test still reads: at least every few seconds
    // and at no less than a third of its own rate.
    // Sensing goes on, and the test still reads: between two borrows of the
    // bus it always gets its own reading, at least every few seconds and at
    // no less than a third of its own rate.
    QVERIFY(log.Senses(true).size() >= 10);
    QVERIFY2(times.size() * 3 >= alone, qPrintable(QStringLiteral("%1 vs %2").arg(times.size()).arg(alone)));
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] < 8000, qPrintable(QString::number(times[i] - times[i - 1])));
    const auto presence = h.Exchanges(0, 'E');
    QVERIFY(presence.size() >= 10);
    for (int i = 1; i < presence.size(); ++i) {
        bool between = false;
        for (qint64 t : times)
            if (t > presence[i - 1].end && t <= presence[i].start)
                between = true;
        QVERIFY2(between, qPrintable(QStringLiteral("no reading between the borrows at %1 and %2")
                                         .arg(presence[i - 1].start)
                                         .arg(presence[i].start)));
    }
    s.Finish();
    QVERIFY(Ended(h, s));
    QCOMPARE(h.Thread()->PauseOwners(), 0);
}

QTEST_GUILESS_MAIN(tst_Sense)
#include "tst_sense.moc"
