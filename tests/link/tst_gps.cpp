/*
 * Checks how a GPS position is fetched over a serial line, from the request packets up to the
 * worker thread that repeats failed tries. A pseudo-terminal peer plays the receiver, answering
 * each full set of requests with the next queued reply or with silence. The fixture connects port,
 * clock and experiment through globals, so init() and cleanup() must set and release them in a
 * fixed order. Tests queue the answers first, then call GetGPSData() directly or start the thread,
 * and judge by return codes, thread states and recorded signals.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CPtyPeer.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "GPSWorkThread.h"
#include "QCom.h"
#include "TestClocks.h"
#include "TestRoot.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The four request packets, in order: 0x26, 0x24, 0x3C with data 0, 0x21.
const QByteArray kRequests("\x10\x26\x10\x03"
                           "\x10\x24\x10\x03"
                           "\x10\x3C\x00\x10\x03"
                           "\x10\x21\x10\x03",
                           17);

// Shifts by 24, 16, 8 and 0 bits, so the highest byte comes first whatever the byte order of the
// machine: 0.5f is 0x3F000000 and gives 3F 00 00 00.
QByteArray BigEndianFloat(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((bits >> (24 - 8 * i)) & 0xFF);
    return out;
}

// Position report 0x4A: 10 4A, latitude, longitude (radians, big-endian
// singles), 12 further bytes, 10 03.
QByteArray BinaryReport(float latRad, float lonRad)
{
    // The parts add up to 2 + 4 + 4 + 12 + 2 = 24 bytes, the length at which the assembler for
    // link type 2 closes a binary report.
    QByteArray r("\x10\x4A", 2);
    r += BigEndianFloat(latRad);
    r += BigEndianFloat(lonRad);
    r += QByteArray(12, '\x01');
    r += QByteArray("\x10\x03", 2);
    return r;
}

// Each complete set of the four request packets is one request to the peer.
int RequestSet(const QByteArray& buffered)
{
    // A set is 4 + 4 + 5 + 4 = 17 bytes; 0 means it is not complete yet. Only the length is looked
    // at here, the content is compared in getGPSData_sendsFourRequestPackets().
    return buffered.size() >= kRequests.size() ? kRequests.size() : 0;
}

} // namespace

// The GPS line's receive window is seven minutes, polled every millisecond.
// On a clock that counts each poll as one millisecond a silent receiver costs
// millions of polls per window, and whether a thread ends within the test's
// limit would hang on how fast the machine runs them. Here a pause passes as
// at least 50 ms (Slept() still counts what was asked), so a window is a few
// thousand polls; nothing these tests look at needs a finer step.
class CCoarseSkipClock : public CSkipSleepClock
{
public:
    void Sleep(int ms) override
    {
        // Declared first so that it covers both the base call and the change to m_skipped.
        CClockCalls::Guard in(m_calls);
        CSkipSleepClock::Sleep(ms);
        // Sleep(1) adds 49 and Sleep(20) adds 30, so each passes as 50 ms. Pauses of 50 ms or
        // more, and of zero, are left as they are.
        if (ms > 0 && ms < kStepMs)
            m_skipped += kStepMs - ms;
    }

private:
    // Seven minutes are 420000 ms, which makes 8400 polls per window at this step.
    static const int kStepMs = 50;
};

class TestGps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void getGPSData_fix_data();
    void getGPSData_fix();
    void getGPSData_sendsFourRequestPackets();
    void getGPSData_silentReceiver_minusOneKeepsPosition();
    void getGPSData_portNotOpen_minusOneWithoutWaiting();
    void getGPSData_noPort_minusOne();

    void thread_fix_storesPositionAndEnds();
    void thread_firstSilentThenFix_oneWarningOneRetry();
    void thread_threeSilentTries_warning7AndFailed();
    void thread_stopRequested_endsAtOnce();
    void thread_finishBeforeStart_endsWithoutAsking();

private:
    // The receiver: for each set of request packets the next answer (an
    // empty one: silence).
    void StartReceiver(const QList<QByteArray>& answers);
    int Sets() const { return m_peer->Requests().size(); }

    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CPtyPeer> m_peer;
    std::unique_ptr<CZEVExp> m_exp;
    // A plain pointer because CClock is handed the same object; cleanup() has to unset it there
    // before deleting it.
    CSkipSleepClock* m_clock = nullptr;
    QCom* m_savedGps = nullptr;
};

void TestGps::init()
{
    // The clock goes in before the port and peer exist, so their pauses already run on it.
    m_clock = new CCoarseSkipClock;
    CClock::Set(m_clock);
    m_root.reset(new TestRoot);
    m_peer.reset(new CPtyPeer);
    QVERIFY(m_peer->IsValid());
    // The link must exist before OpenPort() below opens the same name.
    QVERIFY(m_peer->LinkAs("/dev/ttyS2"));
    m_peer->SetFramer(RequestSet);
    m_savedGps = myGpsCom;
    // As the terminal upload entry sets the GPS port up.
    myGpsCom = new QCom;
    // Type 2 selects the GPS frame rules, which pass on only a $GPRMC sentence with a fix or a
    // binary report.
    myGpsCom->SetType(2);
    myGpsCom->m_time.SetTime(900, 800);
    QCOMPARE(myGpsCom->OpenPort("/dev/ttyS2", 9600), 1);
    m_exp.reset(new CZEVExp(1));
    // The slot and m_nCurExp must name the same experiment, since the thread's state and position
    // are read back from it.
    pZEVExp[1] = m_exp.get();
    gCtrlInfo.m_nCurExp = 1;
    // Starts from zero, so a position found later must come from the test that is running.
    gCtrlInfo.m_fLongitude = 0;
    gCtrlInfo.m_fLatitude = 0;
}

void TestGps::cleanup()
{
    // The global is cleared before the experiment is destroyed, so it does not point to a dead
    // object in between.
    pZEVExp[1] = nullptr;
    m_exp.reset();
    gCtrlInfo.m_nCurExp = 0;
    // The port is closed while its peer still exists. A test may have replaced or nulled the
    // pointer; deleting null does nothing.
    delete myGpsCom;
    myGpsCom = m_savedGps;
    m_peer.reset();
    m_root.reset();
    // Comes after everything that might still sleep is gone, and before the clock itself is
    // deleted.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

void TestGps::StartReceiver(const QList<QByteArray>& answers)
{
    // All answers are queued before the peer starts, so the first request set cannot arrive ahead
    // of its answer. An empty list leaves every set unanswered.
    for (const QByteArray& a : answers)
        m_peer->AddReply(a);
    m_peer->Start();
}

void TestGps::getGPSData_fix_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<float>("latitude");
    // The report carries latitude first, the columns longitude first: 2.0 rad is 114.59156 degrees
    // and 0.5 rad is 28.64789.
    QTest::newRow("binary report") << BinaryReport(0.5f, 2.0f) << 114.59156f << 28.64789f;
    // Degrees and minutes run together: 2234.5678 is 22 + 34.5678 / 60 = 22.57613, and 11400.1234
    // is 114 + 0.1234 / 60 = 114.00206.
    QTest::newRow("$GPRMC")
        << QByteArray("$GPRMC,123519,A,2234.5678,N,11400.1234,E,022.4,084.4,230394,003.1,W*6A\r\n")
        << 114.00206f << 22.57613f;
    QTest::newRow("$GPRMC south and west come out positive")
        << QByteArray("$GPRMC,123519,A,2234.5678,S,11400.1234,W,022.4,084.4,230394,003.1,W*6A\r\n")
        << 114.00206f << 22.57613f;
    // The noise and the GGA sentence are skipped; 12030.0000 is 120 + 30 / 60 = 120.5.
    QTest::newRow("$GPRMC after noise")
        << QByteArray("xx\r\n$GPGGA,1,2\r\n$GPRMC,000001,A,3000.0000,N,12030.0000,E,0,0\r\n") << 120.5f
        << 30.0f;
}

void TestGps::getGPSData_fix()
{
    QFETCH(QByteArray, frame);
    QFETCH(float, longitude);
    QFETCH(float, latitude);
    StartReceiver({frame});
    QCOMPARE(gCtrlInfo.GetGPSData(), 1);
    // Neighbouring floats near 114 lie about 0.000008 apart, so a tolerance of 0.0001 absorbs
    // rounding but still catches a wrong conversion.
    QVERIFY2(qAbs(gCtrlInfo.m_fLongitude - longitude) < 1e-4f,
             qPrintable(QString::number(gCtrlInfo.m_fLongitude, 'f', 6)));
    QVERIFY2(qAbs(gCtrlInfo.m_fLatitude - latitude) < 1e-4f,
             qPrintable(QString::number(gCtrlInfo.m_fLatitude, 'f', 6)));
}

void TestGps::getGPSData_sendsFourRequestPackets()
{
    StartReceiver({BinaryReport(0.5f, 2.0f)});
    const qint64 slept = m_clock->Slept();
    QCOMPARE(gCtrlInfo.GetGPSData(), 1);
    // Comparing all bytes received also fixes the order of the packets and rules out extra ones.
    QCOMPARE(m_peer->Received(), kRequests);
    // 20 ms after each packet, then 2 s before the answer is read.
    QVERIFY(m_clock->Slept() - slept >= 4 * 20 + 2000);
}

void TestGps::getGPSData_silentReceiver_minusOneKeepsPosition()
{
    // Values other than zero, so that a position left alone can be told from one that was reset.
    gCtrlInfo.m_fLongitude = 1.5f;
    gCtrlInfo.m_fLatitude = 2.5f;
    StartReceiver({});
    QCOMPARE(gCtrlInfo.GetGPSData(), -1);
    QCOMPARE(gCtrlInfo.m_fLongitude, 1.5f);
    QCOMPARE(gCtrlInfo.m_fLatitude, 2.5f);
    // GetGPSData() asks once per call; the repeats come from the thread.
    QCOMPARE(Sets(), 1);
}

void TestGps::getGPSData_portNotOpen_minusOneWithoutWaiting()
{
    delete myGpsCom;
    myGpsCom = new QCom; // never opened
    myGpsCom->SetType(2);
    const qint64 slept = m_clock->Slept();
    QCOMPARE(gCtrlInfo.GetGPSData(), -1);
    // Less than the 2 s pause before reading, so the call gave up before that wait.
    QVERIFY(m_clock->Slept() - slept < 2000);
}

void TestGps::getGPSData_noPort_minusOne()
{
    delete myGpsCom;
    myGpsCom = nullptr;
    QCOMPARE(gCtrlInfo.GetGPSData(), -1);
}

void TestGps::thread_fix_storesPositionAndEnds()
{
    StartReceiver({BinaryReport(0.5f, 2.0f)});
    GPSWorkThread thread;
    QSignalSpy info(&thread, &GPSWorkThread::SetGPRSInfo);
    QSignalSpy warn(&thread, &GPSWorkThread::SetWarning);
    // The state the starter sets before the thread runs; a successful fetch must replace it with
    // 340.
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, 337, false);
    thread.Start();
    // The limit is real time, while the thread's own pauses pass on the test clock. The spies are
    // read only after this, when the thread no longer emits.
    QVERIFY(thread.wait(30000));
    QCOMPARE(m_exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS), 340);
    QCOMPARE(warn.count(), 0);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toInt(), 1);
    QCOMPARE(info.at(0).at(1).toString(), QString::fromUtf8("获取GPS成功!"));
    QCOMPARE(info.at(0).at(2).toBool(), true);
    QVERIFY(qAbs(m_exp->m_SetInit.m_fLongitude - 114.59156f) < 1e-4f);
    QVERIFY(qAbs(m_exp->m_SetInit.m_fLatitude - 28.64789f) < 1e-4f);
    // The thread leaves the same position in the global control info and in the experiment's
    // settings.
    QCOMPARE(m_exp->m_SetInit.m_fLongitude, gCtrlInfo.m_fLongitude);
    QCOMPARE(m_exp->m_SetInit.m_fLatitude, gCtrlInfo.m_fLatitude);
}

void TestGps::thread_firstSilentThenFix_oneWarningOneRetry()
{
    // The empty first entry is silence for the first set, so only the second try gets a sentence.
    StartReceiver({QByteArray(), QByteArray("$GPRMC,1,A,2234.5678,N,11400.1234,E,0\r\n")});
    GPSWorkThread thread;
    QSignalSpy info(&thread, &GPSWorkThread::SetGPRSInfo);
    QSignalSpy warn(&thread, &GPSWorkThread::SetWarning);
    thread.Start();
    QVERIFY(thread.wait(60000));
    QCOMPARE(warn.count(), 1);
    QCOMPARE(warn.at(0).at(0).toInt(), 1);
    QCOMPARE(warn.at(0).at(1).toInt(), 7);
    QCOMPARE(warn.at(0).at(2).toInt(), 3);
    QCOMPARE(info.count(), 2);
    QCOMPARE(info.at(0).at(1).toString(),
             QString::fromUtf8("<b><font color=red>获取GPS失败，稍候重新获取……!</font></b>"));
    QCOMPARE(info.at(0).at(2).toBool(), false);
    QCOMPARE(info.at(1).at(1).toString(), QString::fromUtf8("获取GPS成功!"));
    QCOMPARE(m_exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS), 340);
    QCOMPARE(Sets(), 2);
}

void TestGps::thread_threeSilentTries_warning7AndFailed()
{
    StartReceiver({});
    GPSWorkThread thread;
    QSignalSpy info(&thread, &GPSWorkThread::SetGPRSInfo);
    QSignalSpy warn(&thread, &GPSWorkThread::SetWarning);
    thread.Start();
    QVERIFY(thread.wait(90000));
    QCOMPARE(warn.count(), 3);
    for (const QList<QVariant>& w : warn) {
        QCOMPARE(w.at(0).toInt(), 1);
        QCOMPARE(w.at(1).toInt(), 7);
        QCOMPARE(w.at(2).toInt(), 3);
    }
    QCOMPARE(info.count(), 3);
    const QString retry = QString::fromUtf8("<b><font color=red>获取GPS失败，稍候重新获取……!</font></b>");
    QCOMPARE(info.at(0).at(1).toString(), retry);
    QCOMPARE(info.at(1).at(1).toString(), retry);
    // The last failure has its own text without the promise to try again, and ends in state 341.
    QCOMPARE(info.at(2).at(1).toString(), QString::fromUtf8("<b><font color=red>获取GPS失败</font></b>!"));
    QCOMPARE(info.at(2).at(2).toBool(), false);
    QCOMPARE(m_exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS), 341);
    // No one calls Finish() here, so the thread has set the flag itself on giving up.
    QVERIFY(thread.m_bFinish);
    QCOMPARE(Sets(), 3);
    QCOMPARE(gCtrlInfo.m_fLongitude, 0.0f);
}

void TestGps::thread_stopRequested_endsAtOnce()
{
    StartReceiver({});
    GPSWorkThread thread;
    QSignalSpy info(&thread, &GPSWorkThread::SetGPRSInfo);
    QSignalSpy warn(&thread, &GPSWorkThread::SetWarning);
    thread.Start();
    // Waits until the first set has reached the peer, so the stop hits a thread that is already
    // waiting for an answer and not one that has yet to ask.
    QTRY_VERIFY_WITH_TIMEOUT(Sets() == 1, 10000);
    QCOMPARE(m_exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS), 338);
    // As the terminal upload entry does when the user confirms the stop.
    thread.Finish();
    // Set after Finish(); the thread must still overwrite 339 with 336 when it ends.
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, 339, false);
    QVERIFY(thread.wait(5000));
    QCOMPARE(m_exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS), 336);
    QCOMPARE(warn.count(), 0);
    // One message and no warning: a stop is not reported as a failed try, and its flag is true as
    // on success.
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(1).toString(), QString::fromUtf8("已手动结束GPS的获取!"));
    QCOMPARE(info.at(0).at(2).toBool(), true);
}

void TestGps::thread_finishBeforeStart_endsWithoutAsking()
{
    GPSWorkThread thread;
    thread.m_bFinish = true;
    // Runs a single step on the test's own thread, without Start(). False means there is no
    // further step, and the end state is 336, the same as after a stop during a fetch.
    QVERIFY(!thread.RunStep());
    QCOMPARE(m_exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS), 336);
}

QTEST_GUILESS_MAIN(TestGps)
#include "tst_gps.moc"
