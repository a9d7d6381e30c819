// The pre-loading thread against the simulated data box and control box on
// the virtual clock: the pumping and hold rules, a pre-load to its target
// with top-ups, pauses that stop the pump, continuing, cancelling in every
// phase, failed readings that are skipped, the top-up seconds of each start,
// pressure shielding and the records it leaves.
#include "AcqHarness.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "YuYaThread.h"

#include <QMutex>
#include <QtTest>

#include <cmath>

namespace {

// The jack conversion of a fresh test: 0.0315 MPa per kN; the box's pressure
// input spans 600 to 3000 AD counts for 0 to 70 MPa.
double AdOf(double kN)
{
    return 600.0 + kN * 0.0315 / 70.0 * 2400.0;
}

class CYuYaLog
{
public:
    struct Entry
    {
        qint64 ms = 0;
        float value = 0;
    };

    explicit CYuYaLog(YuYaThread& t)
    {
        QObject::connect(
            &t, &YuYaThread::SetCurHeZai, &t,
            [this](float v) {
                QMutexLocker l(&m_mutex);
                Entry e;
                e.ms = ZevMsecs();
                e.value = v;
                m_values.append(e);
            },
            Qt::DirectConnection);
        QObject::connect(
            &t, &YuYaThread::UpdateDataToView, &t,
            [this](int id, bool b) {
                QMutexLocker l(&m_mutex);
                m_views.append(ZevMsecs());
                m_lastId = id;
                m_lastFlag = b;
            },
            Qt::DirectConnection);
    }
    QVector<Entry> Values() const
    {
        QMutexLocker l(&m_mutex);
        return m_values;
    }
    QVector<float> Loads() const
    {
        QVector<float> out;
        for (const Entry& e : Values())
            if (e.value >= 0)
                out.append(e.value);
        return out;
    }
    int Count(float marker) const
    {
        int n = 0;
        for (const Entry& e : Values())
            if (e.value == marker)
                ++n;
        return n;
    }
    int Views() const
    {
        QMutexLocker l(&m_mutex);
        return m_views.size();
    }
    int m_lastId = -1;
    bool m_lastFlag = true;

private:
    mutable QMutex m_mutex;
    QVector<Entry> m_values;
    QVector<qint64> m_views;
};

struct CBox
{
    double value = 0;
    int pump = 0;
    int loads = 0;
    int stops = 0;
};

CBox Box(CAcqHarness& h)
{
    CBox b;
    h.Field().Read(3, [&](const CSimBox& s) {
        b.value = s.Value();
        b.pump = s.PumpState();
        b.loads = s.Commands(1);
        b.stops = s.Commands(4);
    });
    return b;
}

// Time moves, so the box's physics must be brought up to it before reading.
CBox BoxNow(CAcqHarness& h)
{
    h.Field().Advance(ZevMsecs());
    return Box(h);
}

void Prepare(CAcqHarness& h, float target, int minutes = 5)
{
    CZEVExp* t = h.Exp();
    t->m_fYuYaLoad = target;
    t->m_nYuYaTime = minutes;
    // No sag unless a test asks for it: the hold stands still.
    h.Box(0, [](CSimBox& b) { b.Configure().sagPerSecond = 0; });
}

void StartOn(CAcqHarness& h, YuYaThread& y)
{
    h.Clock().Register(&y);
    y.Start();
}

bool Ended(CAcqHarness& h, YuYaThread& y, qint64 maxMs = 60000)
{
    return h.RunUntil([&] { return y.m_bEnd && !y.isRunning(); }, maxMs);
}

bool InHold(CAcqHarness& h, YuYaThread& y, qint64 maxMs = 120000)
{
    return h.RunUntil([&] { return y.GetPhase() == YuYaThread::PHASE_HOLD; }, maxMs);
}

} // namespace

class tst_YuYa : public QObject
{
    Q_OBJECT

private slots:
    void pumpUpRule_data();
    void pumpUpRule();
    void holdRule_data();
    void holdRule();
    void preload_pumpsToTargetThenHolds();
    void hold_sagBelowNinetyPercent_topsUpUntilAboveTarget();
    void hold_threeTopUps_addTheirSeconds();
    void pause_pumpingUp_stopsPumpOnceEachPause();
    void pause_duringTopUp_stopsPumpContinueFinishesTopUp();
    void pause_stopRefused_isRepeatedUntilAcknowledged();
    void cancel_inEachPhase_stopsPumpAndEnds_data();
    void cancel_inEachPhase_stopsPumpAndEnds();
    void failedReadings_areSkipped_neverRecordedNorDecidedOn();
    void topUpSeconds_resetAtEachStart();
    void shielding_noPumpWhileRising_topUpsStillPump();
};

void tst_YuYa::pumpUpRule_data()
{
    QTest::addColumn<float>("load");
    QTest::addColumn<float>("target");
    QTest::addColumn<bool>("below");
    QTest::newRow("well below") << 50.0f << 100.0f << true;
    QTest::newRow("99.9999") << 99.9999f << 100.0f << true;
    QTest::newRow("at the target") << 100.0f << 100.0f << false;
    QTest::newRow("above") << 100.4f << 100.0f << false;
    QTest::newRow("zero target") << 0.0f << 0.0f << false;
}

void tst_YuYa::pumpUpRule()
{
    QFETCH(float, load);
    QFETCH(float, target);
    QFETCH(bool, below);
    QCOMPARE(YuYaThread::BelowTarget(load, target), below);
}

void tst_YuYa::holdRule_data()
{
    QTest::addColumn<float>("load");
    QTest::addColumn<bool>("topping");
    QTest::addColumn<int>("decision");
    // Level 100 kN: a top-up begins at or below 0.9 x 100 - 0.001 = 89.999 kN
    // and ends at the first load above 100 kN.
    QTest::newRow("89.998 begins a top-up") << 89.998f << false << int(YuYaThread::HOLD_TOPUP_BEGIN);
    QTest::newRow("89.9995 does not") << 89.9995f << false << int(YuYaThread::HOLD_WAIT);
    QTest::newRow("held at 95") << 95.0f << false << int(YuYaThread::HOLD_WAIT);
    QTest::newRow("sagging further while topping up") << 80.0f << true << int(YuYaThread::HOLD_TOPUP_PUMP);
    QTest::newRow("topping up at 95") << 95.0f << true << int(YuYaThread::HOLD_TOPUP_PUMP);
    QTest::newRow("topping up at the level") << 100.0f << true << int(YuYaThread::HOLD_TOPUP_PUMP);
    QTest::newRow("above the level ends it") << 100.01f << true << int(YuYaThread::HOLD_TOPUP_END);
    QTest::newRow("above the level, no top-up") << 100.01f << false << int(YuYaThread::HOLD_WAIT);
}

void tst_YuYa::holdRule()
{
    QFETCH(float, load);
    QFETCH(bool, topping);
    QFETCH(int, decision);
    QCOMPARE(YuYaThread::HoldDecision(load, 100.0f, topping), decision);
}

void tst_YuYa::preload_pumpsToTargetThenHolds()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 99.9f);
    YuYaThread y;
    CYuYaLog log(y);
    QVERIFY(y.m_bEnd); // nothing runs yet
    StartOn(h, y);
    QVERIFY(!y.m_bEnd);
    QVERIFY(InHold(h, y));
    // The target went to the box first, then the pump.
    QVERIFY(!h.Exchanges(0, 'G').isEmpty());
    QVERIFY(h.Exchanges(0, 'G').first().start < h.Exchanges(0, 'F').first().start);
    QCOMPARE(h.Exp()->m_ExpParaTmp.m_fCurJi, 99.9f);
    const QVector<float> up = log.Loads();
    QVERIFY(up.size() >= 3);
    for (int i = 1; i < up.size(); ++i)
        QVERIFY(up[i] >= up[i - 1] - 0.01f);
    QVERIFY(up.last() >= 99.9f);
    QVERIFY(up[up.size() - 2] < 99.9f);
    const CBox atTarget = BoxNow(h);
    QCOMPARE(atTarget.pump, int(CSimBox::PumpIdle));
    QVERIFY(atTarget.stops >= 1);
    QVERIFY(atTarget.loads >= 2);

    // Holding: readings go on, nothing is pumped.
    h.RunFor(30000);
    QVERIFY(log.Loads().size() > up.size() + 10);
    QCOMPARE(BoxNow(h).loads, atTarget.loads);
    QCOMPARE(log.Count(-1), 0);
    QCOMPARE(log.Views(), log.Loads().size());
    QCOMPARE(log.m_lastId, 0);
    QVERIFY(!log.m_lastFlag);

    // The first two readings are records, the later ones only the live row.
    const auto rows = h.Readings();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].fKongZai, 99.9f);
    QCOMPARE(rows[0].fHeZai, up[0]);
    QCOMPARE(rows[1].fHeZai, log.Loads().last());
    QVERIFY(rows[1].fYouYa > 3.0f);
    QVERIFY(std::fabs(rows[1].fWeiYi[0] - 5.0f) < 1.0f);
    y.Finish();
    QVERIFY(Ended(h, y));
    QCOMPARE(y.GetPhase(), int(YuYaThread::PHASE_ENDED));
}

void tst_YuYa::hold_sagBelowNinetyPercent_topsUpUntilAboveTarget()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 99.9f);
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    QVERIFY(InHold(h, y));
    h.RunFor(5000);
    const int loads = BoxNow(h).loads;
    // Just above 90 %: no top-up.
    h.Box(0, [](CSimBox& b) { b.SetValue(AdOf(91.0)); });
    h.RunFor(10000);
    QCOMPARE(log.Count(-1), 0);
    QCOMPARE(BoxNow(h).loads, loads);
    // A leak: 80 kN.
    h.Box(0, [](CSimBox& b) { b.SetValue(AdOf(80.0)); });
    QVERIFY(h.RunUntil([&] { return log.Count(-2) == 1; }, 60000));
    QCOMPARE(log.Count(-1), 1);
    const auto values = log.Values();
    int begin = -1, end = -1;
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].value == -1)
            begin = i;
        if (values[i].value == -2)
            end = i;
    }
    // The top-up pumped from the sagged reading until one above the level.
    QVERIFY(begin > 0 && end > begin);
    QVERIFY(values[begin - 1].value < 90.0f);
    QVERIFY(values[end - 1].value > 99.9f);
    for (int i = begin + 1; i < end - 1; ++i)
        QVERIFY(values[i].value <= 99.9f);
    const CBox after = BoxNow(h);
    QVERIFY(after.loads > loads);
    QCOMPARE(after.pump, int(CSimBox::PumpIdle));
    QVERIFY(!y.m_bBuZai);
    // Its seconds, in the thread and in the test.
    const int seconds = int((values[end].ms - values[begin].ms + 999) / 1000);
    QVERIFY2(std::abs(y.GetBuZaiTime() - seconds) <= 1,
             qPrintable(QStringLiteral("%1 vs %2").arg(y.GetBuZaiTime()).arg(seconds)));
    QVERIFY(y.GetBuZaiTime() > 0);
    QCOMPARE(h.Exp()->m_nYuYaBuZaiTime, y.GetBuZaiTime());
    y.Finish();
    QVERIFY(Ended(h, y));
}

void tst_YuYa::hold_threeTopUps_addTheirSeconds()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 99.9f);
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    QVERIFY(InHold(h, y));
    // Pumps of three speeds give top-ups of three lengths.
    const double rates[3] = {2.0, 0.8, 6.0};
    for (int k = 0; k < 3; ++k) {
        h.Box(0, [&](CSimBox& b) {
            b.Configure().loadRate = rates[k];
            b.SetValue(AdOf(85.0));
        });
        QVERIFY(h.RunUntil([&] { return log.Count(-2) == k + 1; }, 120000));
        h.RunFor(3000);
    }
    QCOMPARE(log.Count(-1), 3);
    // Each top-up counts the whole seconds from its start to its end; the
    // hold is lengthened by their sum.
    qint64 begin = 0, sum = 0;
    for (const auto& e : log.Values()) {
        if (e.value == -1)
            begin = e.ms;
        if (e.value == -2)
            sum += e.ms - begin;
    }
    QVERIFY(sum >= 20000);
    QVERIFY2(std::abs(y.GetBuZaiTime() - int(sum / 1000)) <= 3,
             qPrintable(QStringLiteral("%1 s vs %2 ms").arg(y.GetBuZaiTime()).arg(sum)));
    QCOMPARE(h.Exp()->m_nYuYaBuZaiTime, y.GetBuZaiTime());
    y.Finish();
    QVERIFY(Ended(h, y));
}

void tst_YuYa::pause_pumpingUp_stopsPumpOnceEachPause()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 300.0f);
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 5.0; });
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    QVERIFY(h.RunUntil([&] { return BoxNow(h).pump == CSimBox::PumpLoading; }, 60000));
    for (int round = 0; round < 2; ++round) {
        const CBox before = BoxNow(h);
        QCOMPARE(before.pump, int(CSimBox::PumpLoading));
        const int readings = log.Views();
        y.Pause();
        QVERIFY(h.RunUntil([&] { return BoxNow(h).pump == CSimBox::PumpIdle; }, 10000));
        const int views = log.Views();
        QVERIFY(views <= readings + 1); // the pass under way may still report
        h.RunFor(1000);
        const CBox stopped = BoxNow(h);
        h.RunFor(20000);
        const CBox later = BoxNow(h);
        // Exactly one stop for the pause, however long it lasts; the load
        // stands and no reading or pump command follows.
        QCOMPARE(later.stops, before.stops + 1);
        QCOMPARE(later.pump, int(CSimBox::PumpIdle));
        QCOMPARE(later.value, stopped.value);
        QCOMPARE(later.loads, before.loads);
        QCOMPARE(log.Views(), views);
        QCOMPARE(y.GetPhase(), int(YuYaThread::PHASE_PUMP));
        y.Continue();
        QVERIFY(h.RunUntil([&] { return BoxNow(h).pump == CSimBox::PumpLoading; }, 30000));
        QVERIFY(BoxNow(h).loads > later.loads);
    }
    // Continued, it reaches its target.
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 40.0; });
    QVERIFY(InHold(h, y));
    QVERIFY(log.Loads().last() >= 300.0f);
    y.Finish();
    QVERIFY(Ended(h, y));
}

void tst_YuYa::pause_duringTopUp_stopsPumpContinueFinishesTopUp()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 99.9f);
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    QVERIFY(InHold(h, y));
    h.Box(0, [](CSimBox& b) {
        b.Configure().loadRate = 1.0;
        b.SetValue(AdOf(85.0));
    });
    QVERIFY(h.RunUntil([&] { return log.Count(-1) == 1 && BoxNow(h).pump == CSimBox::PumpLoading; }, 60000));
    const CBox before = BoxNow(h);
    y.Pause();
    QVERIFY(h.RunUntil([&] { return BoxNow(h).pump == CSimBox::PumpIdle; }, 10000));
    h.RunFor(15000);
    const CBox later = BoxNow(h);
    QCOMPARE(later.stops, before.stops + 1);
    QCOMPARE(later.loads, before.loads);
    QVERIFY(y.m_bBuZai); // the top-up is only interrupted
    QCOMPARE(log.Count(-2), 0);
    y.Continue();
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 20.0; });
    QVERIFY(h.RunUntil([&] { return log.Count(-2) == 1; }, 60000));
    QCOMPARE(log.Count(-1), 1);
    QCOMPARE(BoxNow(h).pump, int(CSimBox::PumpIdle));
    y.Finish();
    QVERIFY(Ended(h, y));
}

void tst_YuYa::pause_stopRefused_isRepeatedUntilAcknowledged()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 300.0f);
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 5.0; });
    YuYaThread y;
    StartOn(h, y);
    QVERIFY(h.RunUntil([&] { return BoxNow(h).pump == CSimBox::PumpLoading; }, 60000));
    // The line drops the next requests: the first stops go unanswered.
    h.Box(0, [](CSimBox& b) { b.m_nSilentNext = 3; });
    const qint64 paused = ZevMsecs();
    y.Pause();
    QVERIFY(h.RunUntil([&] { return y.m_bStopSent.load(); }, 60000));
    QCOMPARE(BoxNow(h).pump, int(CSimBox::PumpIdle));
    int refused = 0;
    for (const auto& e : h.Exchanges(0, 'F'))
        if (e.start >= paused && e.result == 0)
            ++refused;
    QVERIFY(refused >= 1);
    const int stops = BoxNow(h).stops;
    h.RunFor(10000);
    QCOMPARE(BoxNow(h).stops, stops);
    QCOMPARE(BoxNow(h).pump, int(CSimBox::PumpIdle));
    y.Finish();
    QVERIFY(Ended(h, y));
}

void tst_YuYa::cancel_inEachPhase_stopsPumpAndEnds_data()
{
    QTest::addColumn<int>("phase");
    QTest::newRow("sending the target") << int(YuYaThread::PHASE_TARGET);
    QTest::newRow("pumping up") << int(YuYaThread::PHASE_PUMP);
    QTest::newRow("holding") << int(YuYaThread::PHASE_HOLD);
    QTest::newRow("paused while pumping up") << -int(YuYaThread::PHASE_PUMP);
}

void tst_YuYa::cancel_inEachPhase_stopsPumpAndEnds()
{
    QFETCH(int, phase);
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 300.0f);
    h.Box(0, [](CSimBox& b) { b.Configure().loadRate = 20.0; });
    if (phase == YuYaThread::PHASE_TARGET) {
        // The box refuses the target: every control-parameter request comes
        // back garbled, so the thread stays in its first phase.
        h.Box(0, [](CSimBox& b) { b.m_nGarbledNext = 1000000; });
    }
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    const int wanted = std::abs(phase);
    if (phase == YuYaThread::PHASE_TARGET) {
        h.RunFor(20000);
        QCOMPARE(y.GetPhase(), int(YuYaThread::PHASE_TARGET));
        h.Box(0, [](CSimBox& b) { b.m_nGarbledNext = 0; });
    } else if (wanted == YuYaThread::PHASE_PUMP) {
        QVERIFY(h.RunUntil([&] { return BoxNow(h).pump == CSimBox::PumpLoading; }, 60000));
        if (phase < 0) {
            y.Pause();
            QVERIFY(h.RunUntil([&] { return BoxNow(h).pump == CSimBox::PumpIdle; }, 10000));
        }
    } else {
        QVERIFY(InHold(h, y));
    }
    const CBox before = BoxNow(h);
    // The dialog's cancel: Finish, then its own stop command.
    y.Finish();
    QCOMPARE(h.Exp()->fnZuhe(5, false), 0);
    QVERIFY(Ended(h, y));
    const CBox after = BoxNow(h);
    QCOMPARE(after.pump, int(CSimBox::PumpIdle));
    // The thread's own stop at its end, besides the dialog's.
    QVERIFY(after.stops >= before.stops + 2);
    QCOMPARE(after.loads, before.loads);
    QCOMPARE(y.GetPhase(), int(YuYaThread::PHASE_ENDED));
    QVERIFY(y.m_bEnd);
    const int views = log.Views();
    h.RunFor(5000);
    QCOMPARE(log.Views(), views);
}

void tst_YuYa::failedReadings_areSkipped_neverRecordedNorDecidedOn()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 99.9f);
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    QVERIFY(InHold(h, y));
    h.RunFor(5000);
    // The line is silent for a while, then comes back.
    const int views = log.Views();
    const CBox before = BoxNow(h);
    const auto rowsBefore = h.Readings();
    h.Field().SetLineSilent(true);
    // A reading whose answer was already on its way still counts.
    h.RunFor(3000);
    const int answered = log.Views();
    QVERIFY(answered <= views + 1);
    const QString liveTime = h.Readings().last().strTime;
    h.RunFor(30000);
    QCOMPARE(h.Readings().last().strTime, liveTime);
    QCOMPARE(log.Views(), answered);
    QCOMPARE(log.Loads().size(), answered);
    QCOMPARE(BoxNow(h).loads, before.loads);
    QCOMPARE(log.Count(-1), 0);
    const auto rowsDuring = h.Readings();
    QCOMPARE(rowsDuring.size(), rowsBefore.size());
    h.Field().SetLineSilent(false);
    QVERIFY(h.RunUntil([&] { return log.Views() > answered + 2; }, 60000));
    for (float load : log.Loads().mid(answered))
        QVERIFY(load > 99.0f);
    QCOMPARE(log.Count(-1), 0);
    y.Finish();
    QVERIFY(Ended(h, y));
}

void tst_YuYa::topUpSeconds_resetAtEachStart()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 99.9f);
    h.Exp()->m_nYuYaBuZaiTime = 42; // left over from an earlier pre-load
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    QCOMPARE(h.Exp()->m_nYuYaBuZaiTime, 0);
    QCOMPARE(y.GetBuZaiTime(), 0);
    QVERIFY(InHold(h, y));
    h.Box(0, [](CSimBox& b) {
        b.Configure().loadRate = 2.0;
        b.SetValue(AdOf(85.0));
    });
    QVERIFY(h.RunUntil([&] { return log.Count(-2) == 1; }, 60000));
    QVERIFY(y.GetBuZaiTime() > 0);
    y.Finish();
    QVERIFY(Ended(h, y));
    // The next pre-load's hold counts its own top-ups only.
    StartOn(h, y);
    QCOMPARE(y.GetBuZaiTime(), 0);
    QCOMPARE(h.Exp()->m_nYuYaBuZaiTime, 0);
    QVERIFY(!y.m_bBuZai);
    QVERIFY(InHold(h, y));
    h.RunFor(5000);
    QCOMPARE(y.GetBuZaiTime(), 0);
    y.Finish();
    QVERIFY(Ended(h, y));
}

void tst_YuYa::shielding_noPumpWhileRising_topUpsStillPump()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    Prepare(h, 99.9f);
    h.Exp()->m_SetData.m_nYaPing = 1;
    YuYaThread y;
    CYuYaLog log(y);
    StartOn(h, y);
    h.RunFor(30000);
    QCOMPARE(y.GetPhase(), int(YuYaThread::PHASE_PUMP));
    QCOMPARE(BoxNow(h).loads, 0);
    QVERIFY(log.Loads().size() >= 5);
    // The load comes up by other means (a hand pump): the hold begins.
    h.Box(0, [](CSimBox& b) { b.SetValue(AdOf(100.0)); });
    QVERIFY(InHold(h, y));
    h.Box(0, [](CSimBox& b) { b.SetValue(AdOf(85.0)); });
    QVERIFY(h.RunUntil([&] { return log.Count(-2) == 1; }, 60000));
    QVERIFY(BoxNow(h).loads >= 1);
    y.Finish();
    QVERIFY(Ended(h, y));
}

QTEST_GUILESS_MAIN(tst_YuYa)
#include "tst_yuya.moc"
