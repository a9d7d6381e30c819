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
    void lateReply_onlyOfTheFrameBefore_data();
    void lateReply_onlyOfTheFrameBefore();
    void exchange_stoppedOrNotConnected();
    void noTask_heartbeatWrittenPlain_taskHeard();
    void junkHeadWithLongBody_nextArrivalStillWalked();
    void taskInPieces_data();
    void taskInPieces();
    void shortTask_takenOnItsPileUnlessTheSumCounts();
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
    // An acknowledgement is taken by its kind and code (and a data frame's by
    // its sequence byte), whatever counter it carries: a phone may leave it 0.
    QTest::newRow("parameter ack, counter 0") << 1 << r(1, 5, 0, 0) << 1;
    QTest::newRow("data ack, counter 0") << 2 << r(2, 5, 1, 0) << 1;
    QTest::newRow("log ack, counter 0") << 6 << r(3, 5, 0, 0) << 1;
    QTest::newRow("end ack, counter 0") << 4 << r(1, 5, 0, 0) << 1;
    QTest::newRow("data ack, another counter") << 2 << r(2, 5, 1, 7) << 1;
    // Not the sequence byte sent, nor the frame before's: refused at once.
    QTest::newRow("data ack, wrong sequence, counter 0") << 2 << r(2, 5, 9, 0) << -2;
    QTest::newRow("data, resend from a frame not sent") << 2 << r(2, 3, 1, 3) << -2;
    QTest::newRow("data, resend asked after the frame before") << 2 << r(2, 3, 0, 1) << 0;
    QTest::newRow("log resend from 1") << 6 << r(3, 3, 0, 1) << 0;
    QTest::newRow("parameter, heartbeat asked") << 1 << r(1, 8, 0) << -2;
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
    // Taken or refused on the reply that came: the window is not listened to
    // for another (the thread sends again 10 ms after a refusal).
    QVERIFY(m_link->m_listens.isEmpty());
}

void TestAssistantCtrl::lateReply_passedOver_answerAwaited_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("before");      // the frame written before this one
    QTest::addColumn<QByteArray>("late"); // the reply that comes first
    QTest::addColumn<int>("window");
    // The fixture's data frames: reading 1 (sequence byte 1) behind us, reading
    // 2 (sequence byte 2) to go. The late replies leave the counter 0.
    QTest::newRow("parameter, a heartbeat's reply") << 1 << 3 << Reply(0, 5, 0, 0) << 300;
    QTest::newRow("data, the reading before's ack") << 2 << 2 << Reply(2, 5, 1, 0) << 9000;
    QTest::newRow("data, a heartbeat's reply") << 2 << 3 << Reply(0, 5, 0, 0) << 9000;
    QTest::newRow("log, the reading before's ack") << 6 << 2 << Reply(2, 5, 1, 0) << 9000;
    QTest::newRow("end, the log entry before's ack") << 4 << 6 << Reply(3, 5, 0, 0) << 300;
}

void TestAssistantCtrl::lateReply_passedOver_answerAwaited()
{
    QFETCH(int, kind);
    QFETCH(int, before);
    QFETCH(QByteArray, late);
    TwoFramesBehind();
    if (before != QAssitantLoadCtrl::PACK_DATA)
        QCOMPARE(m_ctrl->SendPacket(before), before == QAssitantLoadCtrl::PACK_HEART ? -2 : 1);
    m_ctrl->m_nDataIndex = 1;
    const int sent = m_link->m_sent.size();
    m_link->m_next << [late](const QByteArray&) { return late; };
    m_link->m_later << [](const QByteArray& f) { return FakeAssistantLink::Ack(f, 5, 0); };
    QCOMPARE(m_ctrl->SendPacket(kind), 1);
    // One frame went; the late reply was passed over within its window.
    QCOMPARE(m_link->m_sent.size(), sent + 1);
    QFETCH(int, window);
    QCOMPARE(m_link->m_listens, QList<int>{window});
}

void TestAssistantCtrl::lateReply_onlyOfTheFrameBefore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply");
    // The frame before was the data frame of reading 1; this one reading 2's.
    QTest::newRow("data, ack of a reading two back") << 2 << Reply(2, 5, 0, 0);
    QTest::newRow("data, a heartbeat's reply without a heartbeat") << 2 << Reply(0, 5, 0, 0);
    QTest::newRow("parameter, the reading before's resend request") << 1 << Reply(2, 3, 1, 0);
    QTest::newRow("end, the reading before's ack with another sequence") << 4 << Reply(2, 5, 3, 0);
}

// A reply that neither fits nor is the late answer to the frame before is
// refused at once, though the frame's answer would come in its window.
void TestAssistantCtrl::lateReply_onlyOfTheFrameBefore()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    TwoFramesBehind();
    m_ctrl->m_nDataIndex = 1;
    m_link->m_next << [reply](const QByteArray&) { return reply; };
    m_link->m_later << [](const QByteArray& f) { return FakeAssistantLink::Ack(f, 5, 0); };
    QCOMPARE(m_ctrl->SendPacket(kind), -2);
    QVERIFY(m_link->m_listens.isEmpty());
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

void TestAssistantCtrl::taskInPieces_data()
{
    const QByteArray task = Hex("00 01 07 00 00 00 41 31 32 *22x00");
    const QByteArray blank = Hex("00 01 08 00 00 00 *16x20 *9x00");
    const QByteArray reply = Hex("02 05 *29x00");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("cuts"); // where one arrival ends and the next begins
    QTest::addColumn<int>("takenAfter");  // the arrival after which the task is issued
    QList<int> single;
    for (int k = 1; k < task.size(); ++k)
        single << k;
    // Taken as soon as its number and pile are there (22 bytes).
    QTest::newRow("three reads, 10 and 20") << task << QList<int>{10, 20} << 2;
    QTest::newRow("three reads, 22 and 25") << task << QList<int>{22, 25} << 0;
    QTest::newRow("three reads, 24 and 28") << task << QList<int>{24, 28} << 0;
    QTest::newRow("four reads, 5, 12 and 21") << task << QList<int>{5, 12, 21} << 3;
    QTest::newRow("byte by byte") << task << single << 21;
    QTest::newRow("reply, then the task in four") << reply + task << QList<int>{20, 40, 50} << 3;
    // A blank task is passed over on its whole head; the one behind counts.
    QTest::newRow("blank task cut at 25, then the rest and the task")
        << blank + task << QList<int>{25, 40} << 2;
    // The bytes of one arrival, cut anywhere, are walked from its own start
    // too: a stray byte kept in front does not hide the task behind it.
    QTest::newRow("a stray byte, then the task") << Hex("05") + task << QList<int>{1} << 1;
}

void TestAssistantCtrl::taskInPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, cuts);
    QFETCH(int, takenAfter);
    QSignalSpy issued(m_ctrl, &QAssitantLoadCtrl::signalIssuedTask);
    int from = 0;
    cuts << bytes.size();
    for (int k = 0; k < cuts.size(); ++k) {
        m_ctrl->OnReadyRead(bytes.mid(from, cuts[k] - from));
        from = cuts[k];
        QVERIFY2(issued.size() == (k >= takenAfter ? 1 : 0),
                 qPrintable(QStringLiteral("after arrival %1").arg(k)));
    }
    QCOMPARE(issued.at(0).at(0).toString(), QStringLiteral("A12"));
    QCOMPARE(issued.at(0).at(1).toInt(), 7);
}

void TestAssistantCtrl::shortTask_takenOnItsPileUnlessTheSumCounts()
{
    const QByteArray task = Hex("00 01 07 00 00 00 41 31 32 *13x00 *9x00");
    // A first arrival of 22 to 30 bytes whose second byte is 1 is the task.
    for (int n = 22; n <= 30; ++n) {
        m_ctrl->Init();
        QSignalSpy issued(m_ctrl, &QAssitantLoadCtrl::signalIssuedTask);
        m_ctrl->OnReadyRead(task.left(n));
        QVERIFY2(issued.size() == 1, qPrintable(QString::number(n)));
        QCOMPARE(m_ctrl->TaskNumber(), 7);
    }
    // 21 bytes do not hold the pile: it waits for the rest.
    m_ctrl->Init();
    m_ctrl->OnReadyRead(task.left(21));
    QVERIFY(!m_ctrl->m_bTaskIssued);
    m_ctrl->OnReadyRead(task.mid(21, 1));
    QVERIFY(m_ctrl->m_bTaskIssued);
    // With head sums checked, a task is taken only on its whole head.
    QByteArray summed = task;
    summed[29] = char(Sum8(summed, 0, 29));
    m_ctrl->Init();
    m_ctrl->m_bRejectBadSum = true;
    m_ctrl->OnReadyRead(summed.left(26));
    QVERIFY(!m_ctrl->m_bTaskIssued);
    m_ctrl->OnReadyRead(summed.mid(26));
    QVERIFY(m_ctrl->m_bTaskIssued);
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
