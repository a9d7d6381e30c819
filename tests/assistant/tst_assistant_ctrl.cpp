// The controller's exchange and send sequence over an in-process connection:
// how replies are classified, what is sent in which order, what a resend
// request rewinds, and what pause and stop do.
#include "AssistantBytes.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "FakeAssistantLink.h"
#include "QAssitantLoadCtrl.h"
#include "TestRoot.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A reply of that kind and code, with its sequence byte and counter.
QByteArray Reply(int kind, int code, int seq, int counter)
{
    QByteArray b(31, '\0');
    b[0] = char(kind);
    b[1] = char(code);
    b[22] = char(seq);
    b[25] = char(counter);
    b[29] = char(Sum8(b, 0, 29));
    return b;
}

} // namespace

class TestAssistantCtrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void classify_data();
    void classify();
    void lateReply_passedOver_answerAwaited_data();
    void lateReply_passedOver_answerAwaited();
    void exchange_stoppedOrNotConnected();
    void noTask_heartbeatWrittenPlain_taskHeard();
    void junkHeadWithLongBody_nextArrivalStillWalked();
    void emptyTest_returns7AfterParameter();
    void runningTest_liveRowWithheld();
    void endedTest_lastReadingLogsThenEnd_skipsOtherKinds();
    void parameterRefused_sentAgainNextCall();
    void resend_rewindsToTheFrameAsked_interleaved();
    void resend_ofAFrameNeverSent_isNotFollowed();
    void stopBeforeEnd_noEndFrame();
    void paused_reports15_heartbeatStillGoes();
    void heartbeat_onlyWhenLinked();
    void badSum_loggedAndAcceptedUnlessRefused();

private:
    void AddReadings(int n, float load = 100);
    void AddLog(int kind);
    void Link();
    void IssueTask();
    // Two readings and a log entry; a parameter frame and a data frame are
    // behind us (counter 2, log index 0); the caller sets the data index.
    void TwoFramesBehind();

    TestRoot* m_root = nullptr;
    CManualClock m_clock{QDateTime(QDate(2021, 3, 4), QTime(9, 0, 0))};
    CZEVExp* m_exp = nullptr;
    QAssitantLoadCtrl* m_ctrl = nullptr;
    FakeAssistantLink* m_link = nullptr;
};

void TestAssistantCtrl::initTestCase()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    CClock::Set(&m_clock);
    gCtrlInfo.m_nCurExp = 0;
}

void TestAssistantCtrl::cleanupTestCase()
{
    CClock::Set(nullptr);
    delete m_root;
}

void TestAssistantCtrl::init()
{
    m_exp = new CZEVExp(0);
    pZEVExp[0] = m_exp;
    m_ctrl = new QAssitantLoadCtrl;
    m_link = nullptr;
    m_ctrl->SetLinkFactory([this] { return m_link = new FakeAssistantLink; });
    m_ctrl->SetGateWay([] { return QStringLiteral("10.0.0.1"); });
}

void TestAssistantCtrl::cleanup()
{
    delete m_ctrl;
    pZEVExp[0] = nullptr;
    delete m_exp;
}

void TestAssistantCtrl::AddReadings(int n, float load)
{
    QMutexLocker lock(&m_exp->m_DataMutex);
    for (int i = 0; i < n; ++i) {
        Data_Struct r;
        r.fKongZai = load;
        m_exp->m_Data.m_vecData << r;
    }
}

void TestAssistantCtrl::AddLog(int kind)
{
    QMutexLocker lock(&m_exp->m_DataMutex);
    Log_Struct e;
    e.nType = kind;
    e.strText = QStringLiteral("log %1").arg(m_exp->m_Data.m_vecLog.size());
    m_exp->m_Data.m_vecLog << e;
}

void TestAssistantCtrl::Link()
{
    QCOMPARE(m_ctrl->DoLink(), 1);
    QVERIFY(m_link);
}

void TestAssistantCtrl::IssueTask()
{
    const QByteArray task = Hex("00 01 07 00 00 00 41 31 32 *22x00");
    m_ctrl->ParseTaskTag(reinterpret_cast<const unsigned char*>(task.constData()), task.size());
    QVERIFY(m_ctrl->m_bTaskIssued);
}

void TestAssistantCtrl::TwoFramesBehind()
{
    AddReadings(2);
    AddLog(0);
    Link();
    IssueTask();
    m_ctrl->SendPacket(QAssitantLoadCtrl::PACK_PARA);
    m_ctrl->m_nFrameCount = 1;
    m_ctrl->SendPacket(QAssitantLoadCtrl::PACK_DATA);
    m_ctrl->m_nFrameCount = 2;
    m_ctrl->m_nLogIndex = 0;
}

void TestAssistantCtrl::classify_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply"); // "" = silence; kind/code/seq patched below
    QTest::addColumn<int>("result");
    // The frames of the fixture carry counter 2.
    auto r = [](int k, int code, int seq = 1, int counter = 2) { return Reply(k, code, seq, counter); };
    QTest::newRow("parameter ack") << 1 << r(1, 5, 0) << 1;
    QTest::newRow("parameter resend") << 1 << r(1, 3, 0) << -2;
    QTest::newRow("parameter, data ack") << 1 << r(2, 5, 0) << -2;
    QTest::newRow("data ack") << 2 << r(2, 5) << 1;
    QTest::newRow("data ack, other sequence") << 2 << r(2, 5, 2) << -2;
    QTest::newRow("data, heartbeat asked") << 2 << r(2, 8) << -4;
    QTest::newRow("data, heartbeat asked by any kind") << 2 << r(0, 8) << -4;
    QTest::newRow("data, log ack") << 2 << r(3, 5) << -2;
    QTest::newRow("data, resend from 1") << 2 << r(2, 3, 1, 1) << 0;
    QTest::newRow("data, short reply") << 2 << r(2, 5).left(30) << -2;
    QTest::newRow("data, silence") << 2 << QByteArray() << -2;
    QTest::newRow("log ack") << 6 << r(3, 5, 0) << 1;
    QTest::newRow("log, heartbeat asked") << 6 << r(3, 8, 0) << -4;
    QTest::newRow("log, data ack") << 6 << r(2, 5, 0) << -2;
    QTest::newRow("end ack") << 4 << r(1, 5, 0) << 1;
    QTest::newRow("end resend") << 4 << r(1, 3, 0) << 0;
    QTest::newRow("end, heartbeat asked") << 4 << r(1, 8, 0) << -4;
    QTest::newRow("end, data ack") << 4 << r(2, 5, 0) << -2;
    QTest::newRow("heartbeat, any reply") << 3 << r(0, 5, 0) << -2;
    // The answer to the frame before (counter 1) is not this frame's.
    QTest::newRow("data, ack of the frame before") << 2 << r(2, 5, 1, 1) << -2;
    QTest::newRow("log, ack of the frame before") << 6 << r(3, 5, 0, 1) << -2;
    QTest::newRow("end, ack of the parameter frame") << 4 << r(1, 5, 0, 0) << -2;
    QTest::newRow("data, resend from a frame not sent") << 2 << r(2, 3, 1, 3) << -2;
    QTest::newRow("data, resend asked after the frame before") << 2 << r(2, 3, 0, 1) << 0;
    QTest::newRow("unknown kind") << 9 << r(0, 5, 0) << -1;
}

void TestAssistantCtrl::classify()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    TwoFramesBehind();
    m_ctrl->m_nDataIndex = 1;
    if (kind == 2)
        m_ctrl->m_nDataIndex = 0; // the data frame of reading 1 (sequence byte 1)
    m_link->m_next << [reply](const QByteArray&) { return reply; };
    QTEST(m_ctrl->SendPacket(kind), "result");
}

void TestAssistantCtrl::lateReply_passedOver_answerAwaited_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("late"); // the reply that comes first
    QTest::addColumn<int>("window");
    // The frames of the fixture carry counter 2; the data frame sequence byte 1.
    QTest::newRow("parameter, a heartbeat's reply") << 1 << Reply(0, 5, 0, 0) << 300;
    QTest::newRow("data, the reading before's") << 2 << Reply(2, 5, 0, 1) << 9000;
    QTest::newRow("log, the log entry before's") << 6 << Reply(3, 5, 0, 1) << 9000;
    QTest::newRow("end, the parameter frame's") << 4 << Reply(1, 5, 0, 0) << 300;
}

void TestAssistantCtrl::lateReply_passedOver_answerAwaited()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, late);
    TwoFramesBehind();
    m_ctrl->m_nDataIndex = 0;
    const int before = m_link->m_sent.size();
    m_link->m_next << [late](const QByteArray&) { return late; };
    m_link->m_later << [](const QByteArray& f) { return FakeAssistantLink::Ack(f); };
    QCOMPARE(m_ctrl->SendPacket(kind), 1);
    // One frame went; the late reply was passed over within its window.
    QCOMPARE(m_link->m_sent.size(), before + 1);
    QFETCH(int, window);
    QCOMPARE(m_link->m_listens, QList<int>{window});
}

void TestAssistantCtrl::exchange_stoppedOrNotConnected()
{
    AddReadings(2);
    Link();
    IssueTask();
    QSignalSpy infos(m_ctrl, &QAssitantLoadCtrl::SetGPRSInfo);
    m_ctrl->SetStop(true);
    QCOMPARE(m_link->m_nCancels, 1);
    QCOMPARE(m_ctrl->SendPacket(QAssitantLoadCtrl::PACK_DATA), -3);
    QVERIFY(m_link->m_sent.isEmpty());
    m_ctrl->SetStop(false);
    m_link->m_bConnected = false;
    QCOMPARE(m_ctrl->SendPacket(QAssitantLoadCtrl::PACK_DATA), -2);
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos.at(0).at(1).toString(), QString::fromUtf8("网络中断，稍候重试!"));
}

void TestAssistantCtrl::noTask_heartbeatWrittenPlain_taskHeard()
{
    Link();
    QSignalSpy issued(m_ctrl, &QAssitantLoadCtrl::signalIssuedTask);
    QCOMPARE(m_ctrl->Send(), -4);
    QVERIFY(m_link->m_plain.isEmpty()); // no heartbeat due yet
    // What the phone sent meanwhile arrives in two pieces: a reply, then a
    // task frame whose head is split across them.
    const QByteArray both = Hex("02 05 *29x00") + Hex("00 01 07 00 00 00 41 31 32 *22x00");
    m_link->m_heard << both.left(45) << both.mid(45);
    m_ctrl->HeartTimeOut();
    QCOMPARE(m_ctrl->Send(), -4);
    QCOMPARE(m_link->m_plain.size(), 1);
    QCOMPARE(m_link->m_plain.at(0), Hex("00 08 *27x00 08 00"));
    QVERIFY(m_link->m_sent.isEmpty());
    QCOMPARE(issued.size(), 0);
    m_ctrl->HeartTimeOut();
    m_ctrl->Send();
    QCOMPARE(issued.size(), 1);
    QCOMPARE(issued.at(0).at(0).toString(), QStringLiteral("A12"));
    QCOMPARE(issued.at(0).at(1).toInt(), 7);
}

void TestAssistantCtrl::junkHeadWithLongBody_nextArrivalStillWalked()
{
    Link();
    QSignalSpy issued(m_ctrl, &QAssitantLoadCtrl::signalIssuedTask);
    // A head announcing 1000 bytes of body that never come, then the task in
    // an arrival of its own.
    m_link->m_heard << Hex("00 00 *25x00 e8 03 00 00") << Hex("00 01 07 00 00 00 41 31 32 *22x00");
    m_ctrl->HeartTimeOut();
    QCOMPARE(m_ctrl->Send(), -4);
    QCOMPARE(issued.size(), 0);
    m_ctrl->HeartTimeOut();
    QCOMPARE(m_ctrl->Send(), -4);
    QCOMPARE(issued.size(), 1);
    QCOMPARE(issued.at(0).at(1).toInt(), 7);
}

void TestAssistantCtrl::emptyTest_returns7AfterParameter()
{
    Link();
    IssueTask();
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_link->Sent(1, 6).size(), 1);
    QCOMPARE(m_link->m_waits.at(0), 100);
    QCOMPARE(m_ctrl->m_nFrameCount.load(), 1);
}

void TestAssistantCtrl::runningTest_liveRowWithheld()
{
    AddReadings(5);
    Link();
    IssueTask();
    QCOMPARE(m_ctrl->Send(), 7);
    QList<QByteArray> data = m_link->Sent(2);
    QCOMPARE(data.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(int(data.at(i).at(22)), i + 1);
        QCOMPARE(int(data.at(i).at(25)), i + 1); // the parameter frame counts
    }
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_link->Sent(2).size(), 4);
    AddReadings(1);
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_link->Sent(2).size(), 5);
    QVERIFY(m_link->Sent(1, 7).isEmpty());
}

void TestAssistantCtrl::endedTest_lastReadingLogsThenEnd_skipsOtherKinds()
{
    AddReadings(3);
    AddLog(0);
    AddLog(5);
    AddLog(2);
    Link();
    IssueTask();
    QSignalSpy infos(m_ctrl, &QAssitantLoadCtrl::SetGPRSInfo);
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_link->Sent(2).size(), 2);
    QCOMPARE(m_link->Sent(3).size(), 2);
    QCOMPARE(m_ctrl->m_nSkipLogs.load(), 1);
    QCOMPARE(m_ctrl->m_nFrameCount.load(), 5);
    m_exp->m_ThreadStates.SetState(0, 262, false);
    QCOMPARE(m_ctrl->Send(), 1);
    QCOMPARE(m_link->Sent(2).size(), 3);
    const QList<QByteArray> end = m_link->Sent(1, 7);
    QCOMPARE(end.size(), 1);
    QCOMPARE(int(end.at(0).at(25)), 6);
    QCOMPARE(m_link->m_sent.last(), end.at(0));
    QCOMPARE(infos.last().at(1).toString(), QString::fromUtf8("已成功结束数据传输!"));
    QVERIFY(m_ctrl->m_bEnded);
}

void TestAssistantCtrl::parameterRefused_sentAgainNextCall()
{
    AddReadings(3);
    Link();
    IssueTask();
    m_link->m_next << [](const QByteArray& f) { return FakeAssistantLink::Ack(f, 5).replace(0, 1, "\x02"); };
    QCOMPARE(m_ctrl->Send(), -2);
    QVERIFY(!m_ctrl->m_bParaOK);
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_link->Sent(1, 6).size(), 2);
    QCOMPARE(int(m_link->Sent(1, 6).at(1).at(25)), 0);
}

void TestAssistantCtrl::resend_rewindsToTheFrameAsked_interleaved()
{
    AddReadings(3);
    AddLog(0);
    Link();
    IssueTask();
    // Parameter (frame 0), readings 1 and 2 (frames 1, 2), log 1 (frame 3).
    QCOMPARE(m_ctrl->Send(), 7);
    AddReadings(1);
    // Reading 3 goes as frame 4; the phone asks for everything from frame 2 on.
    m_link->m_next << [](const QByteArray& f) { return FakeAssistantLink::Ack(f, 3, 2); };
    QCOMPARE(m_ctrl->Send(), 7);
    QStringList order;
    for (const QByteArray& f : m_link->m_sent.mid(4))
        order << QStringLiteral("%1:%2@%3")
                     .arg(int(f.at(0)))
                     .arg(f.at(0) == 2 ? int(f.at(22)) : 0)
                     .arg(int(f.at(25)));
    // Reading 3 (refused), then from frame 2: reading 2, reading 3, log 1 — each once.
    QCOMPARE(order, QStringList({"2:3@4", "2:2@2", "2:3@3", "3:0@4"}));
    QCOMPARE(m_ctrl->m_nFrameCount.load(), 5);
}

void TestAssistantCtrl::resend_ofAFrameNeverSent_isNotFollowed()
{
    AddReadings(3);
    Link();
    IssueTask();
    m_link->m_next << [](const QByteArray& f) { return f; } // the parameter frame: ack below
                   << [](const QByteArray& f) { return FakeAssistantLink::Ack(f, 3, 40); };
    m_link->m_next.first() = [](const QByteArray& f) { return FakeAssistantLink::Ack(f); };
    QCOMPARE(m_ctrl->Send(), -2);
    QCOMPARE(m_ctrl->m_nDataIndex.load(), 0);
    QCOMPARE(m_ctrl->m_nFrameCount.load(), 1);
}

void TestAssistantCtrl::stopBeforeEnd_noEndFrame()
{
    AddReadings(3);
    Link();
    IssueTask();
    QCOMPARE(m_ctrl->Send(), 7);
    m_ctrl->NotifyInfo(3);
    QCOMPARE(m_link->m_nCancels, 1);
    QCOMPARE(m_ctrl->Send(), 7);
    QVERIFY(m_link->Sent(1, 7).isEmpty());
    QCOMPARE(m_link->Sent(2).size(), 2);
}

void TestAssistantCtrl::paused_reports15_heartbeatStillGoes()
{
    AddReadings(3);
    Link();
    IssueTask();
    QSignalSpy infos(m_ctrl, &QAssitantLoadCtrl::SetGPRSInfo);
    m_ctrl->NotifyInfo(1);
    m_ctrl->HeartTimeOut();
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(infos.last().at(1).toString(), QString::fromUtf8("暂停发送数据..."));
    QCOMPARE(m_link->m_sent.size(), 1);
    QCOMPARE(int(m_link->m_sent.at(0).at(1)), 8);
    m_ctrl->NotifyInfo(2);
    QCOMPARE(m_ctrl->Send(), 7);
    QCOMPARE(m_link->Sent(2).size(), 2);
}

void TestAssistantCtrl::heartbeat_onlyWhenLinked()
{
    m_ctrl->HeartTimeOut();
    QVERIFY(!m_ctrl->m_bHeartDue);
    Link();
    m_ctrl->HeartTimeOut();
    QVERIFY(m_ctrl->m_bHeartDue);
    m_ctrl->m_bHeartDue = false;
    m_ctrl->m_bEnded = true;
    m_ctrl->HeartTimeOut();
    QVERIFY(!m_ctrl->m_bHeartDue);
}

void TestAssistantCtrl::badSum_loggedAndAcceptedUnlessRefused()
{
    AddReadings(2);
    Link();
    IssueTask();
    auto bad = [](const QByteArray& f) {
        QByteArray r = FakeAssistantLink::Ack(f);
        r[29] = char(r.at(29) + 1);
        return r;
    };
    m_link->m_next << bad;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("wrong head sum"));
    QCOMPARE(m_ctrl->SendPacket(QAssitantLoadCtrl::PACK_PARA), 1);
    m_ctrl->m_bRejectBadSum = true;
    m_link->m_next << bad;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("wrong head sum.*refused"));
    QCOMPARE(m_ctrl->SendPacket(QAssitantLoadCtrl::PACK_PARA), -2);
}

QTEST_GUILESS_MAIN(TestAssistantCtrl)
#include "tst_assistant_ctrl.moc"
