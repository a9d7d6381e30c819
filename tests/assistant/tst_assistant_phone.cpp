// The assistant link against the simulated phone application on 127.0.0.1:
// linking and its fallback, the task, a whole test's transfer through the
// sending thread, resend requests, pause, stop and reconnecting while a reply
// is awaited.
#include "CAssistantOwner.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CSimPhone.h"
#include "CZEVExp.h"
#include "QAssitantLoadCtrl.h"
#include "QAssitantThread.h"
#include "TestRoot.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

namespace {

// Real time running scale times faster (or slower, below 1); a pause lasts
// 1/scale of its length.
class CScaledClock : public CClock
{
public:
    CScaledClock() : m_start(QDateTime(QDate(2021, 3, 4), QTime(9, 0, 0))) { m_timer.start(); }
    QDateTime Now() override { return m_start.addMSecs(Msecs()); }
    qint64 Msecs() override { return m_base + static_cast<qint64>((m_timer.elapsed() - m_mark) * m_scale); }
    void Sleep(int ms) override
    {
        if (ms > 0)
            QThread::usleep(qMax<qint64>(50, static_cast<qint64>(ms * 1000 / m_scale)));
    }
    void SetScale(double scale)
    {
        m_base = Msecs();
        m_mark = m_timer.elapsed();
        m_scale = scale;
    }

private:
    QDateTime m_start;
    QElapsedTimer m_timer;
    std::atomic<qint64> m_base{0};
    std::atomic<qint64> m_mark{0};
    std::atomic<double> m_scale{1};
};

} // namespace

class TestAssistantPhone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void link_data();
    void link();
    void fallbackLink_reopensTheSamePeer();
    void wholeTest_liveRowWithheld_endAfterTestEnds();
    void resendRequest_rewindsToTheFrameAsked();
    void pauseAndResume_sameReading();
    void stop_endsTheWaitForAReply();
    void reconnect_duringALongWait();
    void junkHeadBeforeTask_taskStillTaken();
    void lateReplies_noFrameTwice_nothingLost();
    void zeroCounterAcks_transferMovesOn();

private:
    void AddReadings(int n);
    void AddLog(int kind);
    // Heartbeats until the phone's task is heard.
    bool WaitTask();
    // Send() again until a pass ends well (7), within a real-time bound far
    // above need; the last result.
    int SendUntilDone();
    // The test ends; Send() again until the end frame is acknowledged (1), at
    // most 30 times; the last result.
    int EndTransfer();
    // The record numbers of the data frames the phone received, in order.
    QList<int> DataRecords() const;
    QAssitantThread* Connect();

    TestRoot* m_root = nullptr;
    CScaledClock m_clock;
    CZEVExp* m_exp = nullptr;
    QAssitantLoadCtrl* m_ctrl = nullptr;
    CSimPhone* m_phone = nullptr;
    QAssitantThread* m_thread = nullptr;
    QList<int> m_linkResults;
    QList<int> m_warnings;
};

void TestAssistantPhone::initTestCase()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    CClock::Set(&m_clock);
    gCtrlInfo.m_nCurExp = 0;
}

void TestAssistantPhone::cleanupTestCase()
{
    CClock::Set(nullptr);
    delete m_root;
}

void TestAssistantPhone::init()
{
    m_clock.SetScale(20);
    m_exp = new CZEVExp(0);
    pZEVExp[0] = m_exp;
    m_phone = new CSimPhone;
    QVERIFY(m_phone->Listen());
    m_phone->SetTask(7, QStringLiteral("A12"), 0, true);
    m_ctrl = new QAssitantLoadCtrl;
    m_ctrl->SetPort(m_phone->Port());
    m_ctrl->SetFallBack(QStringLiteral("127.0.0.1"));
    m_ctrl->SetGateWay([] { return QStringLiteral("127.0.0.1"); });
    m_thread = nullptr;
    m_linkResults.clear();
    m_warnings.clear();
}

void TestAssistantPhone::cleanup()
{
    if (m_thread) {
        CAssistantOwner::EndThread(m_thread);
        delete m_thread;
        m_thread = nullptr;
    }
    delete m_ctrl;
    delete m_phone;
    pZEVExp[0] = nullptr;
    delete m_exp;
}

void TestAssistantPhone::AddReadings(int n)
{
    QMutexLocker lock(&m_exp->m_DataMutex);
    for (int i = 0; i < n; ++i) {
        Data_Struct r;
        r.fKongZai = 100;
        r.strTime = QStringLiteral("2021-03-04 09:%1:00")
                        .arg(m_exp->m_Data.m_vecData.size(), 2, 10, QLatin1Char('0'));
        m_exp->m_Data.m_vecData << r;
    }
}

void TestAssistantPhone::AddLog(int kind)
{
    QMutexLocker lock(&m_exp->m_DataMutex);
    Log_Struct e;
    e.nType = kind;
    e.strText = QStringLiteral("entry %1").arg(m_exp->m_Data.m_vecLog.size());
    m_exp->m_Data.m_vecLog << e;
}

int TestAssistantPhone::SendUntilDone()
{
    QElapsedTimer waited;
    waited.start();
    int r = m_ctrl->Send();
    while (r != 7 && waited.elapsed() < 60000)
        r = m_ctrl->Send();
    return r;
}

int TestAssistantPhone::EndTransfer()
{
    m_exp->m_ThreadStates.SetState(0, 262, false);
    int r = 0;
    for (int i = 0; i < 30 && r != 1; ++i)
        r = m_ctrl->Send();
    return r;
}

QList<int> TestAssistantPhone::DataRecords() const
{
    QList<int> records;
    for (const CSimPhone::Frame& f : m_phone->Frames(CSimPhone::DATA))
        records << f.nRecord;
    return records;
}

bool TestAssistantPhone::WaitTask()
{
    // Bounded in real time far above what the phone needs, not by a count of
    // tries: on a loaded machine its answer can take a while.
    QElapsedTimer waited;
    waited.start();
    while (!m_ctrl->m_bTaskIssued && waited.elapsed() < 30000) {
        m_ctrl->HeartTimeOut();
        m_ctrl->Send();
        QThread::msleep(5);
    }
    return m_ctrl->m_bTaskIssued;
}

QAssitantThread* TestAssistantPhone::Connect()
{
    QAssitantThread* t = CAssistantOwner::Reconnect(*m_ctrl, m_thread, [this](QAssitantThread* made) {
        connect(made, &QAssitantThread::SetLinkResult, this, [this, made](int r) {
            m_linkResults << r;
            CAssistantOwner::LinkResult(r, made);
        });
        connect(made, &QAssitantThread::SetWarning, this, [this](int w) { m_warnings << w; });
        // The phone's heartbeats, often enough for a test.
        made->HeartTimer()->setInterval(20);
    });
    m_thread = t;
    return t;
}

void TestAssistantPhone::link_data()
{
    QTest::addColumn<QString>("gateWay");
    QTest::addColumn<QString>("fallBack");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("linked");
    QTest::newRow("gateway answers") << "127.0.0.1"
                                     << "127.0.0.9" << 1 << "127.0.0.1";
    QTest::newRow("no gateway: fallback") << ""
                                          << "127.0.0.1" << 1 << "127.0.0.1";
    QTest::newRow("gateway refuses: fallback") << "127.0.0.2"
                                               << "127.0.0.1" << 1 << "127.0.0.1";
    QTest::newRow("nobody") << ""
                            << "127.0.0.2" << 0 << "";
}

void TestAssistantPhone::link()
{
    QFETCH(QString, gateWay);
    QFETCH(QString, fallBack);
    m_ctrl->SetGateWay([gateWay] { return gateWay; });
    m_ctrl->SetFallBack(fallBack);
    QTEST(m_ctrl->DoLink(), "result");
    QTEST(m_ctrl->LinkedAddress(), "linked");
    QCOMPARE(bool(m_ctrl->m_bLinkUp), !m_ctrl->LinkedAddress().isEmpty());
}

void TestAssistantPhone::fallbackLink_reopensTheSamePeer()
{
    // Every exchange here is answered; the reply windows are left at their
    // real length, so a loaded machine's late answer still counts.
    m_clock.SetScale(1);
    m_ctrl->SetGateWay([] { return QString(); });
    AddReadings(4);
    QCOMPARE(m_ctrl->DoLink(), 1);
    QVERIFY(WaitTask());
    QCOMPARE(m_ctrl->TaskNumber(), 7); // the blank-pile task before it was passed over
    // The parameter frame's reply window is short by design; a phone that
    // answers late on a loaded machine is asked again, as the sending thread
    // does.
    QCOMPARE(SendUntilDone(), 7);
    QCOMPARE(m_phone->Frames(CSimPhone::DATA).size(), 3);
    QCOMPARE(m_phone->Connections(), 1);
    // The connection breaks; the next exchange reaches the same phone again.
    m_phone->DropConnection();
    QSignalSpy infos(m_ctrl, &QAssitantLoadCtrl::SetGPRSInfo);
    AddReadings(1);
    QCOMPARE(SendUntilDone(), 7);
    QCOMPARE(m_phone->Connections(), 2);
    QCOMPARE(m_phone->Frames(CSimPhone::DATA).last().nRecord, 4);
}

void TestAssistantPhone::wholeTest_liveRowWithheld_endAfterTestEnds()
{
    AddReadings(4);
    AddLog(0);
    AddLog(5);
    Connect();
    QTRY_COMPARE(m_linkResults, QList<int>{1});
    QTRY_COMPARE(m_phone->Frames(CSimPhone::DATA).size(), 3);
    QTRY_COMPARE(m_phone->Frames(CSimPhone::LOG).size(), 1);
    QTest::qWait(100);
    QCOMPARE(m_phone->Frames(CSimPhone::DATA).size(), 3);
    QVERIFY(m_phone->Frames(CSimPhone::END).isEmpty());
    AddReadings(1);
    AddLog(1);
    m_exp->m_ThreadStates.SetState(0, 262, false);
    QTRY_VERIFY(m_thread->isFinished());
    QTRY_COMPARE(m_warnings, QList<int>{1});
    QCOMPARE(m_thread->State(), int(QAssitantThread::STATE_STOPPED));

    QList<int> records;
    for (const CSimPhone::Frame& f : m_phone->Frames(CSimPhone::DATA))
        records << f.nRecord;
    QCOMPARE(records, QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(m_phone->Frames(CSimPhone::PARA).size(), 1);
    QCOMPARE(m_phone->Frames(CSimPhone::LOG).size(), 2);
    QList<CSimPhone::Frame> sent;
    for (const CSimPhone::Frame& f : m_phone->Frames())
        if (f.type != CSimPhone::HEART)
            sent << f;
    QCOMPARE(sent.last().type, CSimPhone::END);
    QCOMPARE(sent.last().nCounter, 8); // parameter, five readings, two log entries
    QCOMPARE(sent.last().body, m_phone->Frames(CSimPhone::PARA).first().body);
    QCOMPARE(sent.last().strPile, QStringLiteral("A12"));
}

void TestAssistantPhone::resendRequest_rewindsToTheFrameAsked()
{
    AddReadings(6);
    m_phone->PushAnswer(CSimPhone::DATA, CSimPhone::ACCEPT);
    m_phone->PushAnswer(CSimPhone::DATA, CSimPhone::ACCEPT);
    m_phone->PushAnswer(CSimPhone::DATA, CSimPhone::ACCEPT);
    m_phone->PushAnswer(CSimPhone::DATA, CSimPhone::RESEND, 2);
    QCOMPARE(m_ctrl->DoLink(), 1);
    QVERIFY(WaitTask());
    QCOMPARE(m_ctrl->Send(), 7);
    QList<int> records;
    QList<int> counters;
    for (const CSimPhone::Frame& f : m_phone->Frames(CSimPhone::DATA)) {
        records << f.nRecord;
        counters << f.nCounter;
    }
    QCOMPARE(records, QList<int>({1, 2, 3, 4, 2, 3, 4, 5}));
    QCOMPARE(counters, QList<int>({1, 2, 3, 4, 2, 3, 4, 5}));
}

void TestAssistantPhone::pauseAndResume_sameReading()
{
    AddReadings(40);
    m_phone->SetReplyDelay(10);
    Connect();
    QTRY_VERIFY(m_phone->Frames(CSimPhone::DATA).size() >= 3);
    // The sending thread reports; the texts are taken in this thread (a spy
    // would be filled from the sender's thread while this one reads it).
    QStringList infos;
    QObject receiver;
    connect(
        m_ctrl, &QAssitantLoadCtrl::SetGPRSInfo, &receiver,
        [&infos](int, QString text, bool) { infos << text; }, Qt::QueuedConnection);
    m_ctrl->NotifyInfo(1);
    QTRY_VERIFY(!infos.isEmpty() && infos.last() == QString::fromUtf8("暂停发送数据..."));
    const int atPause = m_phone->Frames(CSimPhone::DATA).size();
    const int heartsAtPause = m_phone->Frames(CSimPhone::HEART).size();
    QTest::qWait(200);
    QCOMPARE(m_phone->Frames(CSimPhone::DATA).size(), atPause);
    QVERIFY(m_phone->Frames(CSimPhone::HEART).size() > heartsAtPause);
    m_ctrl->NotifyInfo(2);
    QTRY_VERIFY(m_phone->Frames(CSimPhone::DATA).size() > atPause + 2);
    QList<int> records;
    for (const CSimPhone::Frame& f : m_phone->Frames(CSimPhone::DATA))
        records << f.nRecord;
    // Nothing skipped and nothing gone back across the pause; on a loaded
    // machine a reply can come late enough for its reading to go once more.
    QCOMPARE(records.first(), 1);
    for (int i = 1; i < records.size(); ++i)
        QVERIFY2(records.at(i) == records.at(i - 1) || records.at(i) == records.at(i - 1) + 1,
                 qPrintable(QStringLiteral("reading %1 after %2").arg(records.at(i)).arg(records.at(i - 1))));
}

void TestAssistantPhone::stop_endsTheWaitForAReply()
{
    m_clock.SetScale(1);
    AddReadings(5);
    m_phone->SetDefault(CSimPhone::DATA, CSimPhone::SILENT);
    Connect();
    QTRY_COMPARE_WITH_TIMEOUT(m_phone->Frames(CSimPhone::DATA).size(), 1, 10000);
    QElapsedTimer timer;
    timer.start();
    m_ctrl->NotifyInfo(3);
    // The reply window is 9 s; the cancel ends it at the next poll.
    QTRY_COMPARE_WITH_TIMEOUT(m_thread->State(), int(QAssitantThread::STATE_PAUSED), 3000);
    QVERIFY(timer.elapsed() < 3000);
    QCOMPARE(m_phone->Frames(CSimPhone::DATA).size(), 1);
    QVERIFY(m_phone->Frames(CSimPhone::END).isEmpty());
    QVERIFY(CAssistantOwner::EndThread(m_thread));
    QVERIFY(m_thread->isFinished());
}

void TestAssistantPhone::reconnect_duringALongWait()
{
    m_clock.SetScale(1);
    AddReadings(5);
    m_phone->SetDefault(CSimPhone::DATA, CSimPhone::SILENT);
    Connect();
    QTRY_COMPARE_WITH_TIMEOUT(m_phone->Frames(CSimPhone::DATA).size(), 1, 10000);
    QElapsedTimer timer;
    timer.start();
    QAssitantThread* old = m_thread;
    QPointer<QAssitantThread> watch(old);
    Connect(); // finishes the waiting thread, waits for it, deletes it
    QVERIFY(watch.isNull());
    QVERIFY(timer.elapsed() < 3000);
    QTRY_COMPARE_WITH_TIMEOUT(m_phone->Connections(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_phone->Frames(CSimPhone::PARA).size(), 2, 10000);
    QCOMPARE(m_linkResults, QList<int>({1, 1}));
    // Finishing the new one in the middle of its wait ends it as promptly.
    QTRY_COMPARE_WITH_TIMEOUT(m_phone->Frames(CSimPhone::DATA).size(), 2, 10000);
    timer.restart();
    QVERIFY(CAssistantOwner::EndThread(m_thread));
    QVERIFY(timer.elapsed() < 3000);
}

void TestAssistantPhone::junkHeadBeforeTask_taskStillTaken()
{
    // On connecting the phone sends a head whose body (1000 bytes) never
    // comes; its task goes once, by hand below.
    m_phone->SetJunkHead(1000);
    m_phone->SetTask(7, QStringLiteral("A12"), 3600 * 1000);
    AddReadings(3);
    QCOMPARE(m_ctrl->DoLink(), 1);
    QTRY_COMPARE(m_phone->Connections(), 1);
    // The first heartbeat's wait takes in the head alone ...
    m_ctrl->HeartTimeOut();
    QCOMPARE(m_ctrl->Send(), -4);
    QTRY_COMPARE(m_phone->Frames(CSimPhone::HEART).size(), 1);
    QVERIFY(!m_ctrl->m_bTaskIssued);
    // ... the next one the task: the head's body length must not swallow it.
    m_phone->SendRaw(CSimPhone::TaskFrame(7, QStringLiteral("A12")));
    m_ctrl->HeartTimeOut();
    QCOMPARE(m_ctrl->Send(), -4);
    QVERIFY(m_ctrl->m_bTaskIssued);
    QCOMPARE(m_ctrl->TaskNumber(), 7);
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_phone->Frames(CSimPhone::PARA).size(), 1);
    QCOMPARE(m_phone->Frames(CSimPhone::DATA).size(), 2);
}

void TestAssistantPhone::lateReplies_noFrameTwice_nothingLost()
{
    m_phone->SetReplyDelay(50);
    AddReadings(6);
    AddLog(0);
    AddLog(1);
    QCOMPARE(m_ctrl->DoLink(), 1);
    // The program's time now runs ten times slower than real time: a reply
    // 50 ms late lies well inside even the shortest window (300 ms = 3 s),
    // however loaded the machine. The heartbeat that heard the task is
    // answered late, inside the parameter frame's window.
    m_clock.SetScale(0.1);
    QVERIFY(WaitTask());
    int r = 0;
    for (int i = 0; i < 30 && r != 7; ++i)
        r = m_ctrl->Send();
    QCOMPARE(r, 7);
    QCOMPARE(EndTransfer(), 1);
    QCOMPARE(m_phone->Frames(CSimPhone::PARA).size(), 1);
    QCOMPARE(DataRecords(), QList<int>({1, 2, 3, 4, 5, 6}));
    QCOMPARE(m_phone->Frames(CSimPhone::LOG).size(), 2);
    QCOMPARE(m_phone->Frames(CSimPhone::END).size(), 1);
}

void TestAssistantPhone::zeroCounterAcks_transferMovesOn()
{
    // A phone that reads the frame counter only in its resend requests and
    // leaves it 0 in every acknowledgement; one reading acknowledged with a
    // wrong sequence byte on the way.
    m_phone->SetZeroCounter(true);
    m_phone->PushAnswer(CSimPhone::DATA, CSimPhone::ACCEPT);
    m_phone->PushAnswer(CSimPhone::DATA, CSimPhone::BAD_SEQ);
    AddReadings(6);
    AddLog(0);
    AddLog(1);
    QCOMPARE(m_ctrl->DoLink(), 1);
    QVERIFY(WaitTask());
    QList<int> results;
    for (int i = 0; i < 30 && (results.isEmpty() || results.last() != 7); ++i)
        results << m_ctrl->Send();
    // The wrong sequence byte is refused once; the reading goes again.
    QCOMPARE(results, (QList<int>{-2, 7}));
    QCOMPARE(EndTransfer(), 1);
    QCOMPARE(m_phone->Frames(CSimPhone::PARA).size(), 1);
    QCOMPARE(DataRecords(), QList<int>({1, 2, 2, 3, 4, 5, 6}));
    QCOMPARE(m_phone->Frames(CSimPhone::LOG).size(), 2);
    QCOMPARE(m_phone->Frames(CSimPhone::END).size(), 1);
    // The counter still counts what the phone acknowledged.
    QCOMPARE(m_phone->Frames(CSimPhone::END).first().nCounter, 9);
}

QTEST_MAIN(TestAssistantPhone)
#include "tst_assistant_phone.moc"
