// The calibration-reading thread against the simulated data box on the
// virtual clock: readings of each sensor kind and channel, the two error
// messages, pause, continue and finish, restarting, and the bus share it
// leaves a running test.
#include "AcqHarness.h"
#include "BiaoDingWorkThread.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CSetSensor.h"
#include "CZEVExp.h"

#include <QMutex>
#include <QtTest>

#include <cmath>

namespace {

// Gathers what the thread emits so that a test can wait on the count and check the entries
// afterwards. The slots run in the emitting thread while the test reads from its own, so the mutex
// guards the list. The connections hold a pointer to this log but end only with the thread object,
// so a test waits for Ended before the log goes out of scope.
class CBDLog
{
public:
    struct Entry
    {
        // Set by Add when the signal arrives; the spacing of passes is checked from it.
        qint64 ms = 0;
        bool error = false;
        float v1 = 0, v2 = 0;
        int v3 = 0;
        QString msg;
    };

    explicit CBDLog(BiaoDingWorkThread& t)
    {
        // A direct connection runs the lambda inside the emit, so the time stamp is that of the
        // emission and no event loop is needed to deliver it.
        QObject::connect(
            &t, &BiaoDingWorkThread::SetBDValue, &t,
            [this](float a, float b, int c) {
                Entry e;
                e.v1 = a;
                e.v2 = b;
                e.v3 = c;
                Add(e);
            },
            Qt::DirectConnection);
        QObject::connect(
            &t, &BiaoDingWorkThread::SetBDErrorMsg, &t,
            [this](QString m) {
                Entry e;
                e.error = true;
                e.msg = m;
                Add(e);
            },
            Qt::DirectConnection);
    }
    QVector<Entry> All() const
    {
        // Hands out a copy taken under the lock, so callers can loop over it while the thread goes
        // on appending.
        QMutexLocker l(&m_mutex);
        return m_entries;
    }
    int Size() const { return All().size(); }
    void Clear()
    {
        QMutexLocker l(&m_mutex);
        m_entries.clear();
    }

private:
    void Add(Entry e)
    {
        e.ms = ZevMsecs();
        QMutexLocker l(&m_mutex);
        m_entries.append(e);
    }
    mutable QMutex m_mutex;
    QVector<Entry> m_entries;
};

void FitOnly(CAcqHarness& h, const QVector<int>& channels, int type)
{
    // Channels are numbered from 1 and the box's arrays from 0: {2, 4, 7} fits indexes 1, 3 and 6,
    // and an empty list leaves no gauge fitted. The type is set on all gauges, fitted or not.
    h.Box(0, [&](CSimBox& b) {
        CSimBox::Config& c = b.Configure();
        for (int k = 0; k < CSimBox::GAUGES; ++k) {
            c.fitted[k] = channels.contains(k + 1);
            c.type[k] = type;
        }
    });
}

double Raw(CAcqHarness& h, int channel)
{
    double raw = 0;
    h.Field().Read(3, [&](const CSimBox& b) { raw = b.RawGauge(channel); });
    return raw;
}

// The frequency a frequency gauge of that channel gives at mm, from the
// channel's built-in calibration table (readings against displacements).
double Frequency(int channel, double mm)
{
    // Interpolates linearly in the first segment whose upper end reaches mm. With neighbouring
    // points 1 mm at 2000 and 2 mm at 1990, 1.5 mm gives 2000 - 10 x 0.5 = 1995. Below the first
    // point the first segment is extended; beyond the last one the last reading is returned. The
    // displacements must ascend and the readings must not be empty.
    const QVector<float> d = CSetSensor::DefaultWeiYi();
    const QVector<float> r = CSetSensor::DefaultReading(channel - 1);
    for (int j = 1; j < d.size() && j < r.size(); ++j)
        if (mm <= d[j])
            return r[j - 1] + (r[j] - r[j - 1]) * (mm - d[j - 1]) / (d[j] - d[j - 1]);
    return r.last();
}

void StartOn(CAcqHarness& h, BiaoDingWorkThread& t, int mode)
{
    // The thread has to be known to the virtual clock before it starts. One that still runs, such
    // as a paused one, is registered already and is not added twice.
    if (!t.isRunning())
        h.Clock().Register(&t);
    t.Start(mode);
}

bool Ended(CAcqHarness& h, BiaoDingWorkThread& t, qint64 maxMs = 30000)
{
    // Both conditions count: m_bRun alone can drop while the last pass is still under way.
    return h.RunUntil([&] { return !t.m_bRun && !t.isRunning(); }, maxMs);
}

} // namespace

class tst_BiaoDing : public QObject
{
    Q_OBJECT

private slots:
    void readings_eachKindAndChannel_data();
    void readings_eachKindAndChannel();
    void noSensor_notDetectedEveryPass();
    void silentBox_connectFailedEveryPass_data();
    void silentBox_connectFailedEveryPass();
    void pause_passCompletesThenIdles_continueResumes();
    void finish_endsWithinAPass_startAgainReads();
    void runningTest_keepsItsReadings();
};

void tst_BiaoDing::readings_eachKindAndChannel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<int>("bdChannel");
    QTest::addColumn<int>("expected"); // channel 1-16, or 0 for the pressure kinds

    // bdChannel counts from 0 with -1 for none, while expected counts from 1: a choice of 3 means
    // channel 4. The second grid row chooses 5, which is the fitted channel 6, and still expects
    // channel 3.
    QTest::newRow("grid, first of 2 4 7") << 0 << QVector<int>{2, 4, 7} << -1 << 2;
    QTest::newRow("grid ignores the chosen channel") << 0 << QVector<int>{3, 6} << 5 << 3;
    QTest::newRow("grid, channel 12") << 0 << QVector<int>{12} << -1 << 12;
    QTest::newRow("frequency, chosen channel 4 of 1 and 4") << 1 << QVector<int>{1, 4} << 3 << 4;
    QTest::newRow("frequency, none chosen: first of 5 9") << 1 << QVector<int>{5, 9} << -1 << 5;
    QTest::newRow("frequency, chosen channel 8") << 1 << QVector<int>{1, 2, 8} << 7 << 8;
    QTest::newRow("oil-pressure sensor") << 2 << QVector<int>{1} << -1 << 0;
    QTest::newRow("force sensor") << 3 << QVector<int>{1} << -1 << 0;
}

void tst_BiaoDing::readings_eachKindAndChannel()
{
    QFETCH(int, mode);
    QFETCH(QVector<int>, channels);
    QFETCH(int, bdChannel);
    QFETCH(int, expected);

    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, channels, mode == 1 ? 1 : 0);
    if (mode >= 2) {
        // 1200 AD counts, held: (1200 - 600) / 2400 x 70 = 17.5 MPa, at
        // 0.0315 MPa per kN 555.6 kN.
        h.Box(0, [](CSimBox& b) {
            b.Configure().sagPerSecond = 0;
            b.SetValue(1200);
        });
    }
    const int oldChannel = gCtrlInfo.m_nBDChannel;
    gCtrlInfo.m_nBDChannel = bdChannel;

    BiaoDingWorkThread t;
    // Connected before the start so that the first report is not lost.
    CBDLog log(t);
    StartOn(h, t, mode);
    QVERIFY(h.RunUntil([&] { return log.Size() >= 4; }, 30000));
    t.Finish();
    QVERIFY(Ended(h, t));
    // Put back only after the thread has ended, so that no pass sees the channel change midway.
    gCtrlInfo.m_nBDChannel = oldChannel;

    for (const auto& e : log.All()) {
        QVERIFY2(!e.error, qPrintable(e.msg));
        // The three values differ by kind: displacement alone for grid, frequency and displacement
        // for frequency gauges, pressure, force and AD count for the pressure kinds. The gauges
        // are read from the box now, after the run, so their displacement must have stayed put
        // since the reports.
        if (mode == 0) {
            QVERIFY2(std::fabs(e.v1 - Raw(h, expected)) < 0.0013, qPrintable(QString::number(e.v1)));
            QCOMPARE(e.v2, 0.0f);
            QCOMPARE(e.v3, 0);
        } else if (mode == 1) {
            const double f = Frequency(expected, Raw(h, expected));
            QVERIFY2(std::fabs(e.v1 - f) < f * 0.01, qPrintable(QStringLiteral("%1 vs %2").arg(e.v1).arg(f)));
            QVERIFY2(std::fabs(e.v2 - Raw(h, expected)) < 0.05, qPrintable(QString::number(e.v2)));
            QCOMPARE(e.v3, 0);
        } else {
            QVERIFY2(std::fabs(e.v1 - 17.5f) < 0.01, qPrintable(QString::number(e.v1)));
            QVERIFY2(std::fabs(e.v2 - 17.5f / 0.0315f) < 0.5, qPrintable(QString::number(e.v2)));
            QCOMPARE(e.v3, 1200);
        }
    }
    // The pressure kinds use the quick reading, the displacement kinds the full one.
    if (mode >= 2) {
        QVERIFY(h.Exchanges(0, 'K').isEmpty());
        QVERIFY(h.Exchanges(0, 'D').size() >= 4);
    } else {
        QVERIFY(h.Exchanges(0, 'D').isEmpty());
        QVERIFY(h.Exchanges(0, 'K').size() >= 4);
    }
    // Nothing is written into the test.
    QCOMPARE(h.Readings().size(), 0);
}

void tst_BiaoDing::noSensor_notDetectedEveryPass()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, {}, 0);
    BiaoDingWorkThread t;
    CBDLog log(t);
    StartOn(h, t, 0);
    QVERIFY(h.RunUntil([&] { return log.Size() >= 6; }, 30000));
    t.Finish();
    QVERIFY(Ended(h, t));

    const auto all = log.All();
    const auto k = h.Exchanges(0, 'K');
    // The slowest exchange sets the upper bound for the gap between two messages: if it took 200
    // ms, gaps of 50 to 270 ms pass, the last 20 ms being slack.
    qint64 longest = 0;
    for (const auto& x : k)
        longest = qMax(longest, x.end - x.start);
    for (int i = 0; i < all.size(); ++i) {
        QVERIFY(all[i].error);
        QCOMPARE(all[i].msg, QStringLiteral("未检测到传感器"));
        // One a pass: 50 ms plus the exchange.
        if (i > 0) {
            const qint64 gap = all[i].ms - all[i - 1].ms;
            QVERIFY2(gap >= 50 && gap <= 50 + longest + 20, qPrintable(QString::number(gap)));
        }
    }
}

void tst_BiaoDing::silentBox_connectFailedEveryPass_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("grid") << 0;
    QTest::newRow("frequency") << 1;
    QTest::newRow("oil pressure") << 2;
    QTest::newRow("force") << 3;
}

void tst_BiaoDing::silentBox_connectFailedEveryPass()
{
    QFETCH(int, mode);
    CAcqHarness h;
    QVERIFY(h.IsValid());
    // Silenced before the start, so even the first pass has to fail and every entry so far can be
    // checked as an error.
    h.Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    BiaoDingWorkThread t;
    CBDLog log(t);
    StartOn(h, t, mode);
    QVERIFY(h.RunUntil([&] { return log.Size() >= 3; }, 120000));
    for (const auto& e : log.All()) {
        QVERIFY(e.error);
        QCOMPARE(e.msg, QStringLiteral("连接失败，请重新组网"));
    }
    // The box comes back: readings follow without a restart.
    h.Box(0, [](CSimBox& b) { b.m_bSilent = false; });
    // The log holds at least three entries by now, so last() has one to return.
    QVERIFY(h.RunUntil([&] { return !log.All().last().error; }, 60000));
    t.Finish();
    QVERIFY(Ended(h, t));
}

void tst_BiaoDing::pause_passCompletesThenIdles_continueResumes()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    BiaoDingWorkThread t;
    CBDLog log(t);
    StartOn(h, t, 0);
    QVERIFY(h.RunUntil([&] { return log.Size() >= 2; }, 30000));
    // Pause while a full reading is on the line: the box has the request,
    // its answer has not been reported yet.
    auto requests = [&] {
        // Counts requests as the box receives them, which is ahead of the report they lead to. The
        // length test keeps the two byte look-ups inside short frames.
        int n = 0;
        for (const QByteArray& r : h.Field().Requests())
            if (r.size() >= 6 && r[0] == char(0x10) && r[1] == 'K')
                ++n;
        return n;
    };
    // Each pass sends one request and makes one report, so a surplus of one means a pass is in
    // flight. With 2 reports and 3 requests, the pause must leave both counts at 3.
    QVERIFY(h.RunUntil([&] { return requests() > log.Size(); }, 30000));
    const int emitted = log.Size();
    QCOMPARE(requests(), emitted + 1);
    t.Pause();
    h.RunFor(3000);
    // The pass that was under way still reported; nothing after it.
    QCOMPARE(log.Size(), emitted + 1);
    // A second, longer wait shows that the thread idles rather than being merely slow with its
    // next pass.
    h.RunFor(10000);
    QCOMPARE(requests(), emitted + 1);
    QCOMPARE(log.Size(), emitted + 1);
    // A pause leaves the run flag set; only a finish clears it.
    QVERIFY(t.m_bRun);
    t.Continue();
    QVERIFY(h.RunUntil([&] { return log.Size() >= emitted + 4; }, 30000));
    // Start on a paused thread also resumes it.
    t.Pause();
    h.RunFor(3000);
    const int paused = log.Size();
    // The thread is still running here, so StartOn skips the registration and Start itself has to
    // lift the pause.
    StartOn(h, t, 0);
    QVERIFY(h.RunUntil([&] { return log.Size() >= paused + 2; }, 30000));
    t.Finish();
    QVERIFY(Ended(h, t));
}

void tst_BiaoDing::finish_endsWithinAPass_startAgainReads()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    BiaoDingWorkThread t;
    CBDLog log(t);
    StartOn(h, t, 2);
    QVERIFY(h.RunUntil([&] { return log.Size() >= 2; }, 30000));
    t.Pause();
    h.RunFor(200);
    // A finish while paused ends at once, not after the 500 ms step.
    const qint64 asked = ZevMsecs();
    t.Finish();
    QVERIFY(Ended(h, t));
    QVERIFY2(ZevMsecs() - asked <= 1000, qPrintable(QString::number(ZevMsecs() - asked)));
    // Taken once the thread has ended; the two seconds that follow must add nothing, and the later
    // counts build on it.
    const int n = log.Size();
    h.RunFor(2000);
    QCOMPARE(log.Size(), n);
    // The calibration screen starts the same object again.
    StartOn(h, t, 0);
    QVERIFY(t.m_bRun);
    QVERIFY(h.RunUntil([&] { return log.Size() >= n + 2; }, 30000));
    t.Finish();
    // No clock run lies between Finish and Start, so the new start has to win over the pending
    // end. Reports of either kind count towards the five, and the mode must have changed from 0 to
    // 1.
    t.Start(1); // restarted while its last pass may still run
    QVERIFY(h.RunUntil([&] { return log.Size() >= n + 5; }, 30000));
    QVERIFY(t.m_bRun);
    QCOMPARE(t.m_nMode.load(), 1);
    t.Finish();
    QVERIFY(Ended(h, t));
}

void tst_BiaoDing::runningTest_keepsItsReadings()
{
    CAcqHarness::Options o;
    o.tests = 2;
    CAcqHarness h(o);
    QVERIFY(h.IsValid());
    // Test 2 runs; the calibration reads test 1's box.
    gCtrlInfo.m_nCurExp = 0;
    // Harness indexes count from 0, so 1 is the second test, while m_nCurExp = 0 points the
    // calibration at the first.
    h.Start(1);
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes(1).size() >= 5; }, 120000));
    // Clearing here and again below makes both counts cover exactly 60 seconds, one without and
    // one with the calibration running.
    h.ClearEvents();
    h.RunFor(60000);
    const int alone = h.ReadingTimes(1).size();
    QVERIFY(alone >= 10);

    BiaoDingWorkThread t;
    CBDLog log(t);
    StartOn(h, t, 0);
    h.RunFor(5000);
    h.ClearEvents();
    log.Clear();
    h.RunFor(60000);
    const auto times = h.ReadingTimes(1);
    // Shows that the calibration was really reading during the window; otherwise the comparison
    // below would prove nothing.
    QVERIFY(log.Size() >= 20);
    // The test may lose up to half its readings: with 20 alone, 10 are enough. The loop after it
    // also rules out a long gap hidden behind a good total, as no two readings may lie 6 seconds
    // or more apart.
    QVERIFY2(times.size() * 2 >= alone, qPrintable(QStringLiteral("%1 vs %2").arg(times.size()).arg(alone)));
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] < 6000, qPrintable(QString::number(times[i] - times[i - 1])));
    t.Finish();
    QVERIFY(Ended(h, t));
}

QTEST_GUILESS_MAIN(tst_BiaoDing)
#include "tst_biaoding.moc"
