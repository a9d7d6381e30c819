/*
 * Runs uploads, commands and order-list requests of the global gCtrlInfo against TCP servers on
 * the loopback address, and checks the result codes, the bytes sent and the number of connections
 * and wifi re-joins. Qt Test calls init before each test row and cleanup after it, so a row starts
 * with a new transport, clock, fake wifi and test 0. Uploads and commands travel through the
 * client in myGprsCom, which the tests aim with SetIPAndPort. GetInspection uses a second client,
 * m_pSock, whose address comes from the fake wifi when it first joins. The last tests cover the
 * server address comparison between slots and the byte order of MemCpy.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CMyPack.h"
#include "CMySock.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include "../link/tst_mysock_server.h"
#include "../network/FakeWifiReLink.h"
#include "TestClocks.h"

#include <QFile>
#include <QtTest>

#include <cstring>
#include <memory>
#include <thread>

namespace {

// Takes the length explicitly because the test data holds NUL bytes, at which a QByteArray built
// from a bare literal would stop: "\x00\x63" would come out empty instead of two bytes long.
QByteArray Bytes(const char* text, int n)
{
    return QByteArray(text, n);
}

// A relay status frame: "VKT" and a short frame 10 00 status detail cs 16.
QByteArray StatusFrame(unsigned char status, unsigned char detail)
{
    // The result is nine bytes long. Status sits at offset 5 and detail at 6, and the checksum at
    // 7 is the low byte of their sum: status 2 with detail 9 gives 56 4B 54 10 00 02 09 0B 16.
    QByteArray f("VKT");
    f.append(char(0x10)).append(char(0x00)).append(char(status)).append(char(detail));
    f.append(char((0x00 + status + detail) & 0xFF)).append(char(0x16));
    return f;
}

// The answer to order 9: "VKT", 0x68, 16-bit little-endian L, 0x68, 9, 0x00,
// then L - 2 bytes of JSON.
QByteArray InspectionReply(const QByteArray& json, int declared = -1, const QByteArray& prefix = "VKT",
                           unsigned char order = 9)
{
    // L counts the order byte and the 0x00 after it as well as the text, hence the 2. A 13-byte
    // text gives L = 15 and a reply of 3 + 4 + 2 + 13 = 22 bytes. Passing declared makes the
    // length field disagree with the text that really follows.
    const int L = declared >= 0 ? declared : json.size() + 2;
    QByteArray r(prefix);
    r.append(char(0x68)).append(char(L & 0xFF)).append(char((L >> 8) & 0xFF)).append(char(0x68));
    r.append(char(order)).append(char(0x00));
    r.append(json);
    return r;
}

// Calls the overload that judges the reply by the upload rules of the test in the given slot. With
// wantReply false the result is 1 as soon as the packet is sent.
int Upload(const QByteArray& packet, int slot = 0, bool wantReply = true)
{
    // SendGPRSData takes a pointer to writable bytes, so the packet is copied; calling data() on
    // the copy detaches it and leaves the caller's array untouched.
    QByteArray p = packet;
    return gCtrlInfo.SendGPRSData(reinterpret_cast<unsigned char*>(p.data()), p.size(), slot, wantReply);
}

// Calls the overload that hands the raw reply back and judges it by the command rules, which
// differ from those of Upload: status 0 is -2 here, while an upload returns the detail byte.
int Command(const QByteArray& command, QByteArray* reply = nullptr)
{
    QByteArray c = command;
    // The call has no parameter for the size of this buffer, so it must have room for the client's
    // largest ordinary reply, MaxReply bytes.
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    const int r = gCtrlInfo.SendGPRSData(reinterpret_cast<unsigned char*>(c.data()), c.size(), rx, &rxLen);
    // The reply is copied out whatever the result code, so a test can look at the bytes of a
    // refused command too.
    if (reply)
        *reply = QByteArray(reinterpret_cast<const char*>(rx), rxLen);
    return r;
}

} // namespace

// Holds the fixture that the tests share. The data functions name the rows, and the function of
// the same name without _data runs once for each row, between its own init and cleanup.
class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void upload_tcpReply_resultCode_data();
    void upload_tcpReply_resultCode();
    void upload_withoutReply_one();
    void upload_replyNotUnderstood_nextOnFreshConnection();
    void upload_cleanPeer_oneConnection();
    void upload_staleAnswerThenSilent_minusOneOnFreshConnection_data();
    void upload_staleAnswerThenSilent_minusOneOnFreshConnection();
    void upload_replyFillsBuffer_nextGetsItsOwnAnswer_data();
    void upload_replyFillsBuffer_nextGetsItsOwnAnswer();
    void upload_silentServer_minusOneWithoutReLink();
    void upload_serverUnreachable_twoAttemptsTwoReLinks();
    void upload_noConnection_reLinksToSecondServer();
    void upload_keptConnectionClosed_reLinksToSecondServer();
    void upload_busyTransport_minusOneWithoutReLink();
    void upload_noTransport_minusOne();
    void upload_otherLinkType_judgedByProtocol_data();
    void upload_otherLinkType_judgedByProtocol();
    void upload_sendModeStick_appendsToFile();
    void upload_sendModeStick_noStick_minusOne();

    void command_reply_resultCode_data();
    void command_reply_resultCode();
    void command_silentServer_minusOne();
    void command_eventStartsAnotherExchange_noDeadlock();

    void inspection_replyInThreeBursts_jsonText();
    void inspection_utf8Text_decoded();
    void inspection_nulAfterText_taken();
    void inspection_unusableReply_minusOne_data();
    void inspection_unusableReply_minusOne();
    void inspection_lengthTwo_emptyTextOne();
    void inspection_lengthBeyondReceived_limitedToReceived();
    void inspection_notJson_errorCode();
    void inspection_notAnOrderFrame_nextOnFreshConnection_data();
    void inspection_notAnOrderFrame_nextOnFreshConnection();
    void inspection_notAnOrderObject_errorCode_data();
    void inspection_notAnOrderObject_errorCode();
    void inspection_replyAtItsSizeBound_data();
    void inspection_replyAtItsSizeBound();
    void inspection_sendsOrderFrame9();
    void inspection_listOver4KB_readWhole();
    void command_statusFrameByteByByte_judgedWhole();
    void inspection_firstUse_reLinksOnceAndKeepsClient();
    void inspection_connectionLost_reLinksToSecondServer();
    void inspection_serialUpload_connectionFailure_minusOneAtOnce();

    void judgeIPAndPort_data();
    void judgeIPAndPort();

    void memCpy_int_data();
    void memCpy_int();
    void memCpy_otherForms();

private:
    void PutTest(int slot);

    // The transport that was global before the test; cleanup puts it back after deleting the
    // test's own.
    CMyGPRS* m_savedGprs = nullptr;
    CSkipSleepClock* m_clock = nullptr;
    FakeWifiNetwork* m_wifi = nullptr;
    FakeWifiInstall* m_install = nullptr;
    // Owns the tests. The global pZEVExp holds plain pointers to the same objects, so an entry
    // there must be cleared before its owner lets go.
    std::unique_ptr<CZEVExp> m_tests[3];
};

// The clock goes in first, so that the transport and the tests created below never see another
// one.
void TestUpload::init()
{
    m_clock = new CSkipSleepClock(1);
    CClock::Set(m_clock);
    m_wifi = new FakeWifiNetwork;
    // The installer is built on the network object, which therefore has to outlive it; cleanup
    // deletes the two in the opposite order.
    m_install = new FakeWifiInstall(m_wifi);
    m_savedGprs = myGprsCom;
    myGprsCom = new CMyGPRS;
    QCOMPARE(myGprsCom->SetMyGPRSType(CMyGPRS::TypeTcp), 1);
    gCtrlInfo.m_nSendMode = 0;
    // The server that the running uploads are taken to use. judgeIPAndPort compares its address
    // entries with this IP and port, while the transfer tests set the client's address themselves.
    gCtrlInfo.m_strServerIP = "10.1.2.3";
    gCtrlInfo.m_strServerPort = "5005";
    PutTest(0);
}

// Undoes init from the users down to what they use: transport and inspection client first, then
// the tests, the fake wifi and at last the clock.
void TestUpload::cleanup()
{
    delete myGprsCom;
    myGprsCom = m_savedGprs;
    delete gCtrlInfo.m_pSock;
    // The client is created on first use, so a null pointer here is what makes the next test's
    // first GetInspection join the wifi again.
    gCtrlInfo.m_pSock = nullptr;
    for (int i = 0; i < 3; ++i) {
        // The global entry is cleared before the object is destroyed, so it does not point at a
        // dead test in between.
        pZEVExp[i] = nullptr;
        m_tests[i].reset();
    }
    delete m_install;
    m_install = nullptr;
    delete m_wifi;
    m_wifi = nullptr;
    // The global clock pointer is cleared before the object it points to is deleted.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

// Creates the test for a slot and publishes it in pZEVExp. The fixture keeps ownership, so no test
// function may delete the pointer it finds there.
void TestUpload::PutTest(int slot)
{
    m_tests[slot].reset(new CZEVExp(slot));
    pZEVExp[slot] = m_tests[slot].get();
}

// Rows for slot 0 with its default platform 0 and send mode 0. There the relay's status frame is
// looked for first and the platform's decoder takes what is left.
void TestUpload::upload_tcpReply_resultCode_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("expected");
    QTest::newRow("status 1: accepted") << StatusFrame(1, 0) << 0;
    QTest::newRow("status 0x20: pile number refused") << StatusFrame(0x20, 0) << -5;
    QTest::newRow("status 2, detail 9: the detail") << StatusFrame(2, 9) << 9;
    QTest::newRow("status 0, detail 4: the detail") << StatusFrame(0, 4) << 4;
    // Anything but the relay's frame is judged by the platform's decoder
    // (platform 0 here); a reply it does not accept is an error answer.
    QTest::newRow("status frame without prefix") << (QByteArray("abc") + StatusFrame(0x20, 0).mid(3)) << -2;
    QTest::newRow("not a status frame") << QByteArray("SOK-ACCEPTED") << -2;
    // The checksum and the closing 0x16 are cut off. Seven bytes are no status frame, and they are
    // too short for platform 0 as well.
    QTest::newRow("status-like, 7 bytes only") << StatusFrame(0x20, 0).left(7) << -2;
    QTest::newRow("bytes 3-4 are 10 01") << Bytes("VKT\x10\x01\x20\x00\x00\x16", 9) << -2;
    // After the 3-byte prefix and 15 filler bytes the three-character code stands at offsets 18 to
    // 20. The whole answer is 29 bytes long.
    QTest::newRow("server answer SOK") << (QByteArray("VKT") + QByteArray(15, '0') + QByteArray("SOK") +
                                           QByteArray(6, '0') + QByteArray("F0"))
                                       << 0;
    // An E code comes back as 20 plus its number: E04 gives 24, and in other tests E03 gives 23
    // and E12 gives 32. That keeps it apart from the small detail values of the status frames used
    // here.
    QTest::newRow("server answer E04") << (QByteArray("VKT") + QByteArray(15, '0') + QByteArray("E04") +
                                           QByteArray(6, '0') + QByteArray("F0"))
                                       << 24;
}

void TestUpload::upload_tcpReply_resultCode()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, expected);
    TestTcpServer server;
    server.SetReply(reply);
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Upload("PACKET"), expected);
    QCOMPARE(server.Received(), QByteArray("PACKET"));
    // Even a refusal or an unreadable answer proves that the connection works, so none of these
    // rows may cause a wifi re-join.
    QCOMPARE(m_wifi->relinks.load(), 0);
}

void TestUpload::upload_replyNotUnderstood_nextOnFreshConnection()
{
    // A reply no decoder takes may be the tail of an older answer: the next
    // packet must not share the connection it came on.
    TestTcpServer server;
    server.SetReply("SOK-ACCEPTED");
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    // The same reply appears as -2 in the result code table. The verdict also makes the client
    // drop the connection, which shows only in the count of accepted connections below.
    QCOMPARE(Upload("ONE"), int(CDoc::ReplyNotUnderstood));
    server.SetReply(StatusFrame(1, 0));
    QCOMPARE(Upload("TWO"), 0);
    // ONE used the first connection and TWO opened the second. THREE must leave the count at 2,
    // because the answer to TWO was understood and nothing followed it.
    QCOMPARE(server.Accepted(), 2);
    // An understood reply keeps the connection.
    QCOMPARE(Upload("THREE"), 0);
    QCOMPARE(server.Accepted(), 2);
}

// The counterpart of the tests that demand a new connection: with a peer that sends exactly one
// answer per packet, four packets share one connection.
void TestUpload::upload_cleanPeer_oneConnection()
{
    TestTcpServer server;
    server.SetReply(StatusFrame(1, 0));
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    for (int k = 0; k < 4; ++k)
        QCOMPARE(Upload("PACKET"), 0);
    QCOMPARE(server.Requests(), 4);
    QCOMPARE(server.Accepted(), 1);
}

void TestUpload::upload_staleAnswerThenSilent_minusOneOnFreshConnection_data()
{
    // Platform 0 takes any long answer as an acceptance; platform 3 judges
    // an answer by its first two bytes, so a head it does not understand
    // stays so whatever arrives with it.
    const QByteArray accepting =
        QByteArray("VKT") + QByteArray(15, '0') + QByteArray("SOK") + QByteArray(6, '0') + QByteArray("F0");
    // Two zero bytes are an acceptance on platform 3. A client that reused the connection would
    // take the stale tail as the answer to its next packet and report 0.
    const QByteArray acceptedOn3("\x00\x00", 2);
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("headVerdict");
    QTest::addColumn<bool>("waitForTail");
    // The first packet's answer goes on as a long stream of answers.
    QTest::newRow("stream, still coming") << 0 << accepting << accepting << 0 << false;
    QTest::newRow("stream, all of it waiting") << 0 << accepting << accepting << 0 << true;
    // The first answer is not understood; what follows it would be.
    QTest::newRow("not understood, rest still coming")
        << 3 << QByteArray("\x00\x01NOPE", 6) << acceptedOn3 << int(CDoc::ReplyNotUnderstood) << false;
    QTest::newRow("not understood, rest waiting")
        << 3 << QByteArray("\x00\x01NOPE", 6) << acceptedOn3 << int(CDoc::ReplyNotUnderstood) << true;
}

void TestUpload::upload_staleAnswerThenSilent_minusOneOnFreshConnection()
{
    QFETCH(int, protocol);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    QFETCH(int, headVerdict);
    QFETCH(bool, waitForTail);
    // The platform is set on test 0 because Upload judges by the test in the slot it is given,
    // which is 0 by default.
    m_tests[0]->m_SetGPRS.m_nProtocol = protocol;
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << head;
    for (int k = 0; k < 6; ++k)
        s.chunks << tail.repeated(40);
    s.gapMs = 200;
    server.SetScript(s);
    // Declared after the server and therefore destroyed before it, since it works on both the
    // server and the clock.
    PacedScript paced(server, m_clock);
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Upload("ONE"), headVerdict);
    server.SetSilent();
    if (waitForTail)
        QVERIFY(server.WaitIdle(30000));
    // The server says nothing more: no later packet is accepted, and none
    // goes out where the old answer can reach it.
    QCOMPARE(Upload("TWO"), -1);
    QCOMPARE(server.Accepted(), 2);
    QCOMPARE(Upload("THREE"), -1);
    QCOMPARE(m_wifi->relinks.load(), 0);
}

// Both expected verdicts differ from what a stale piece would give. As a packet's answer a piece
// yields 0 and E03 yields 23; as a command's answer a piece without a status frame yields 1 and
// status 0 yields -2.
void TestUpload::upload_replyFillsBuffer_nextGetsItsOwnAnswer_data()
{
    QTest::addColumn<bool>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("verdict");
    QTest::newRow("next packet, answered E03")
        << false << (QByteArray("VKT") + QByteArray(15, '0') + QByteArray("E03") + QByteArray(6, '0') + "F0")
        << 23;
    QTest::newRow("next command, answered status 0") << true << StatusFrame(0, 0) << -2;
}

void TestUpload::upload_replyFillsBuffer_nextGetsItsOwnAnswer()
{
    // The first packet's answer fills the reply buffer and goes on in 4 KiB
    // pieces 120 ms apart, each of which platform 0 would take as an
    // acceptance. The stream's next piece is sent just as the client makes
    // its next move, whenever that is: no wait of the client can see it
    // coming, as with a real stream whose pauses outlast the client's wait.
    QFETCH(bool, command);
    QFETCH(QByteArray, answer);
    QFETCH(int, verdict);
    const QByteArray accepting =
        QByteArray("VKT") + QByteArray(15, '0') + QByteArray("SOK") + QByteArray(6, '0') + QByteArray("F0");
    // Padded with '0' to exactly MaxReply bytes, so the first piece fills the reply buffer and the
    // code still stands at offset 18.
    const QByteArray piece = accepting + QByteArray(CMySock::MaxReply - accepting.size(), '0');
    TestTcpServer server;
    TestTcpServer::Script s;
    for (int k = 0; k < 6; ++k)
        s.chunks << piece;
    s.gapMs = 120;
    s.holdFrom = 1;
    server.SetScript(s);
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Upload("ONE"), 0);
    server.SetReply(answer);
    QCOMPARE(command ? Command("TWO") : Upload("TWO"), verdict);
    QCOMPARE(server.Accepted(), 2);
    QCOMPARE(m_wifi->relinks.load(), 0);
}

void TestUpload::upload_withoutReply_one()
{
    TestTcpServer server;
    server.SetSilent();
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Upload("PACKET", 0, false), 1);
    // Upload may return before the server has read anything, so the six bytes of PACKET are waited
    // for.
    QVERIFY(server.WaitReceived(6, 2000));
}

// Silence is not a lost connection: after the full wait the result is -1, with no re-join and no
// second sending of the packet.
void TestUpload::upload_silentServer_minusOneWithoutReLink()
{
    // Stands in for the fixture's clock during this test, so that the long wait for a reply does
    // not take its full time.
    CSkipSleepClock fast(40);
    CClock::Set(&fast);
    TestTcpServer server;
    server.SetSilent();
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    const qint64 start = ZevMsecs();
    const int r = Upload("PACKET");
    const qint64 waited = ZevMsecs() - start;
    // The clock is put back before the first check, because a failing QCOMPARE returns from the
    // function and would leave the global pointing at the destroyed local.
    CClock::Set(m_clock);
    QCOMPARE(r, -1);
    QVERIFY2(waited >= 15000, qPrintable(QString::number(waited)));
    QCOMPARE(m_wifi->relinks.load(), 0);
    // One request means the packet was not repeated. A repeat could make the server record the
    // same data twice.
    QCOMPARE(server.Requests(), 1);
}

// A connection that cannot be opened is tried twice, with a re-join after each failure, and then
// given up with -1.
void TestUpload::upload_serverUnreachable_twoAttemptsTwoReLinks()
{
    TestTcpServer server;
    server.StopListening();
    m_wifi->Set(QString(), 5005); // the re-join finds no link
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Upload("PACKET"), -1);
    QCOMPARE(m_wifi->relinks.load(), 2);
    // Each wifi object created for a re-join must also have been destroyed, on the failing path
    // too.
    QCOMPARE(m_wifi->created.load(), m_wifi->destroyed.load());
    // The client takes over what the re-join reports, even an empty address, so the original
    // server address is gone after this failure.
    QCOMPARE(myGprsCom->MySock()->SockIP(), QString());
    QCOMPARE(myGprsCom->MySock()->SockPort(), 5005);
}

// The first server refuses the connection, one re-join yields the second server's address, and the
// same packet is then delivered there, once.
void TestUpload::upload_noConnection_reLinksToSecondServer()
{
    TestTcpServer first;
    first.StopListening();
    TestTcpServer second;
    second.SetReply(StatusFrame(1, 0));
    m_wifi->Set("127.0.0.1", second.Port());
    myGprsCom->SetIPAndPort("127.0.0.1", first.Port());
    QCOMPARE(Upload("PACKET"), 0);
    QCOMPARE(m_wifi->relinks.load(), 1);
    QCOMPARE(second.Accepted(), 1);
    QCOMPARE(second.Received(), QByteArray("PACKET"));
    // From now on the upload goes to the gateway.
    QCOMPARE(myGprsCom->MySock()->SockPort(), int(second.Port()));
    QCOMPARE(Upload("NEXT"), 0);
    // The second packet adds neither a connection nor a re-join: the new address and the
    // connection both stay in use.
    QCOMPARE(second.Accepted(), 1);
    QCOMPARE(m_wifi->relinks.load(), 1);
}

void TestUpload::upload_keptConnectionClosed_reLinksToSecondServer()
{
    TestTcpServer first;
    first.SetReply(StatusFrame(1, 0));
    TestTcpServer second;
    second.SetReply(StatusFrame(2, 7));
    myGprsCom->SetIPAndPort("127.0.0.1", first.Port());
    QCOMPARE(Upload("ONE"), 0);
    // The understood answer has set the keep flag, so the next upload would start on this
    // connection. That is the state the test needs before the server closes it.
    QVERIFY(myGprsCom->MySock()->m_bKeepLink);
    first.CloseClients();
    QVERIFY(first.WaitClientsClosed(2000));
    // WaitClientsClosed covers the server's side; this wait runs the event loop so that the
    // client's socket can notice the close as well.
    QTest::qWait(50);
    m_wifi->Set("127.0.0.1", second.Port());
    // Status 2 with detail 7 comes from the second server alone, so a result of 7 shows who
    // answered. The first server must not be connected to again.
    QCOMPARE(Upload("TWO"), 7);
    QCOMPARE(m_wifi->relinks.load(), 1);
    QCOMPARE(first.Accepted(), 1);
    QCOMPARE(second.Received(), QByteArray("TWO"));
}

// Two exchanges must not mix on one client: while another thread waits for its answer, an upload
// returns -1 and sends nothing.
void TestUpload::upload_busyTransport_minusOneWithoutReLink()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << "LATE";
    s.delayMs = 800;
    server.SetScript(s);
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    CMySock* sock = myGprsCom->MySock();
    // 99 is no result SendData is expected to give, so an exchange that did not finish would show
    // up.
    int other = 99;
    std::thread t([&]() {
        QByteArray tx("OTHER");
        unsigned char rx[CMySock::MaxReply];
        int rxLen = 0;
        other = sock->SendData(reinterpret_cast<unsigned char*>(tx.data()), tx.size(), rx, &rxLen, 2000);
    });
    // Once the five bytes of OTHER have arrived, the other thread is inside its exchange, and the
    // 800 ms delay of the answer keeps it there while PACKET is tried.
    QVERIFY(server.WaitReceived(5, 3000));
    QCOMPARE(Upload("PACKET"), -1);
    // The thread uses sock, server and other by reference; the join must come before other is
    // read.
    t.join();
    QCOMPARE(other, 1);
    QCOMPARE(m_wifi->relinks.load(), 0);
    QCOMPARE(server.Received(), QByteArray("OTHER"));
}

// A type number with no transport behind it gives -1 at once and does not touch the wifi.
void TestUpload::upload_noTransport_minusOne()
{
    myGprsCom->SetMyGPRSType(5);
    QCOMPARE(Upload("PACKET"), -1);
    QCOMPARE(m_wifi->relinks.load(), 0);
}

// Rows for the platform decoders, which the number in the first column selects. The last three
// rows show when a status frame goes before them: in send mode 0 and with the prefix in capitals.
void TestUpload::upload_otherLinkType_judgedByProtocol_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("sendMode");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("expected");
    QTest::newRow("2 accepted") << 2 << 0 << QByteArray("gprsdr>result_ok<gprsdr") << 0;
    QTest::newRow("2 accepted, capitals") << 2 << 0 << QByteArray("GPRSDR>RESULT_OK<GPRSDR") << 0;
    QTest::newRow("2 refused") << 2 << 0 << QByteArray("gprsdr>result-ok<gprsdr") << -2;
    QTest::newRow("3 accepted") << 3 << 0 << Bytes("\x00\x00", 2) << 0;
    QTest::newRow("3 code 0x63") << 3 << 0 << Bytes("\x00\x63", 2) << 3;
    QTest::newRow("3 other second byte") << 3 << 0 << Bytes("\x00\x05", 2) << -2;
    // With the first byte set, a second byte of 2 or 3 gives 2 and 4 is not understood; with the
    // first byte 0, the second byte 0x63 gives 3.
    QTest::newRow("3 first byte set, 2") << 3 << 0 << Bytes("\x01\x02", 2) << 2;
    QTest::newRow("3 first byte set, 3") << 3 << 0 << Bytes("\x01\x03", 2) << 2;
    QTest::newRow("3 first byte set, other") << 3 << 0 << Bytes("\x01\x04", 2) << -2;
    QTest::newRow("3 one byte") << 3 << 0 << Bytes("\x00", 1) << -2;
    QTest::newRow("7 OK in 16-bit characters") << 7 << 0 << Bytes("O\x00K\x00", 4) << 0;
    QTest::newRow("7 two bytes only") << 7 << 0 << Bytes("O\x00", 2) << 2;
    QTest::newRow("7 other") << 7 << 0 << QByteArray("NO") << 2;
    // 27 bytes are too few for platform 0, while the 28 bytes of the error 12 row below are enough
    // to be judged.
    QTest::newRow("0 short answer") << 0 << 0 << QByteArray(27, 'x') << -2;
    // The prefix is not required on platform 0: forty bytes without an error code count as
    // accepted.
    QTest::newRow("0 answer without prefix") << 0 << 0 << QByteArray(40, 'x') << 0;
    QTest::newRow("0 error 12") << 0 << 0
                                << (QByteArray("vKt") + QByteArray(15, '0') + QByteArray("E12") +
                                    QByteArray(7, '0'))
                                << 32;
    QTest::newRow("status frame, send mode 0") << 3 << 0 << StatusFrame(0x20, 0) << -5;
    // Outside send mode 0 the frame is read as platform data. Its first two bytes are 'V' and 'K',
    // which platform 3 does not know, so the result is -2 and not -5.
    QTest::newRow("status frame, send mode 1: protocol rule") << 3 << 1 << StatusFrame(0x20, 0) << -2;
    QTest::newRow("status frame in lower case: protocol rule")
        << 3 << 0 << (QByteArray("vkt") + StatusFrame(0x20, 0).mid(3)) << -2;
}

void TestUpload::upload_otherLinkType_judgedByProtocol()
{
    QFETCH(int, protocol);
    QFETCH(int, sendMode);
    QFETCH(QByteArray, reply);
    QFETCH(int, expected);
    PutTest(1);
    pZEVExp[1]->m_SetGPRS.m_nProtocol = protocol;
    // Test 0 gets a number none of the rows uses. If the verdict came from slot 0 instead of the
    // slot passed to Upload, the rows would fail.
    pZEVExp[0]->m_SetGPRS.m_nProtocol = 99;
    gCtrlInfo.m_nSendMode = sendMode;
    TestTcpServer server;
    server.SetReply(reply);
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(myGprsCom->SetType(0), 1);
    QCOMPARE(Upload("PACKET", 1), expected);
}

// In send mode 2 packets go to a file under mnt instead of the network: each one is appended as
// raw bytes with nothing between them, and the result is 1.
void TestUpload::upload_sendModeStick_appendsToFile()
{
    TestRoot root;
    // The directory stands for the mounted stick; the next test leaves it out and gets -1.
    QVERIFY(QDir().mkpath(root.Root() + "/mnt"));
    gCtrlInfo.m_nSendMode = 2;
    TestTcpServer server;
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Upload(Bytes("AB\x00", 3)), 1);
    QCOMPARE(Upload("CD"), 1);
    gCtrlInfo.m_nSendMode = 0;
    QFile file(root.Root() + "/mnt/ZEV-UPLOAD.dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The literal is split because \x takes as many hex digits as follow: written in one piece,
    // \x00CD would be read as a single character.
    QCOMPARE(file.readAll(), Bytes("AB\x00"
                                   "CD",
                                   5));
    QCOMPARE(server.Accepted(), 0);
}

void TestUpload::upload_sendModeStick_noStick_minusOne()
{
    TestRoot root;
    gCtrlInfo.m_nSendMode = 2;
    const int r = Upload("AB");
    // Send mode is reset before the check, since a failing QCOMPARE leaves the function there.
    gCtrlInfo.m_nSendMode = 0;
    QCOMPARE(r, -1);
}

// The rules for commands: 1 becomes 0, 0 becomes -2 whatever the detail, 0x20 becomes -5, and 7
// and 8 pass unchanged. A reply without a status frame gives 1 and is left to the caller to read.
void TestUpload::command_reply_resultCode_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("expected");
    QTest::newRow("status 1: accepted") << StatusFrame(1, 0) << 0;
    QTest::newRow("status 0: busy") << StatusFrame(0, 3) << -2;
    QTest::newRow("status 0x20") << StatusFrame(0x20, 0) << -5;
    QTest::newRow("status 7 unchanged") << StatusFrame(7, 1) << 7;
    QTest::newRow("status 8 unchanged") << StatusFrame(8, 0) << 8;
    QTest::newRow("no status frame") << QByteArray("HELLO") << 1;
}

void TestUpload::command_reply_resultCode()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, expected);
    TestTcpServer server;
    server.SetReply(reply);
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    QByteArray got;
    QCOMPARE(Command("VKTCMD", &got), expected);
    // The caller gets the reply as it was sent, prefix and checksum included.
    QCOMPARE(got, reply);
}

void TestUpload::command_silentServer_minusOne()
{
    CSkipSleepClock fast(40);
    CClock::Set(&fast);
    TestTcpServer server;
    server.SetSilent();
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    const int r = Command("VKTCMD");
    // Put back before the checks for the same reason as in the silent upload test: fast is a local
    // object.
    CClock::Set(m_clock);
    QCOMPARE(r, -1);
    QCOMPARE(m_wifi->relinks.load(), 0);
}

// The command handles events while it waits, so a slot can start a second command on the same
// thread. Both must finish, and the server must see two requests.
void TestUpload::command_eventStartsAnotherExchange_noDeadlock()
{
    TestTcpServer server;
    server.SetReply(StatusFrame(1, 0));
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    // A queued slot that runs an exchange of its own, as a screen's timer or
    // button would while the exchange handles pending events.
    int nested = 99;
    // The timer cannot fire here, only once events are handled, which first happens inside the
    // OUTER call. The lambda writes to a local, which is still alive then.
    QTimer::singleShot(0, this, [&]() { nested = Command("NESTED"); });
    QCOMPARE(Command("OUTER"), 0);
    QCOMPARE(nested, 0);
    QCOMPARE(server.Requests(), 2);
    // The lock is free again.
    QVERIFY(gCtrlInfo.m_mutexGPRS.tryLock());
    // Releases the lock that the tryLock just took.
    gCtrlInfo.m_mutexGPRS.unlock();
}

void TestUpload::inspection_replyInThreeBursts_jsonText()
{
    const QByteArray json("{\"orders\":[{\"no\":\"A-1\"},{\"no\":\"A-2\"}]}");
    const QByteArray reply = InspectionReply(json);
    TestTcpServer server;
    TestTcpServer::Script s;
    // The first cut falls inside the length field: five bytes end with its low byte, and the high
    // byte opens the second burst. The length cannot be known until both have come, and the 200 ms
    // gaps must not end the reply early.
    s.chunks << reply.left(5) << reply.mid(5, 12) << reply.mid(17);
    s.gapMs = 200;
    server.SetScript(s);
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString::fromUtf8(json));
}

void TestUpload::inspection_utf8Text_decoded()
{
    // The text is not ASCII, so its byte count differs from its character count. The length field
    // counts bytes.
    const QByteArray json = QString::fromUtf8("{\"桩号\":\"试桩-1\"}").toUtf8();
    TestTcpServer server;
    server.SetReply(InspectionReply(json));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString::fromUtf8("{\"桩号\":\"试桩-1\"}"));
}

void TestUpload::inspection_nulAfterText_taken()
{
    // The peer ends the text as a C string: the NUL is no part of the order.
    const QByteArray json("{\"number\":\"A\"}");
    TestTcpServer server;
    server.SetReply(InspectionReply(json + QByteArray(1, '\0')));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString::fromUtf8(json));
}

void TestUpload::inspection_unusableReply_minusOne_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("nothing comes back") << QByteArray();
    // The whole reply for {} is 3 + 4 + 2 + 2 = 11 bytes, so this one stops a byte short of the
    // text's end.
    QTest::newRow("ten bytes") << InspectionReply("{}").left(10);
    // The prefix must be in capitals here, whereas platform 0 also takes an error answer that
    // begins with vKt.
    QTest::newRow("prefix in lower case") << InspectionReply("{\"a\":1}", -1, "vkt");
    QTest::newRow("order byte not 9") << InspectionReply("{\"a\":1}", -1, "VKT", 4);
}

void TestUpload::inspection_unusableReply_minusOne()
{
    QFETCH(QByteArray, reply);
    TestTcpServer server;
    if (reply.isEmpty())
        server.SetSilent();
    else
        server.SetReply(reply);
    m_wifi->Set("127.0.0.1", server.Port());
    // The old content shows that a failed request clears the text instead of leaving the last
    // order in place.
    QString text = "old";
    QCOMPARE(gCtrlInfo.GetInspection(text), -1);
    QCOMPARE(text, QString());
}

void TestUpload::inspection_lengthTwo_emptyTextOne()
{
    TestTcpServer server;
    // A length of 2 covers just the order byte and the 0x00, so the text has 2 - 2 = 0 bytes and
    // XY is left out. An empty text is a success with 1, not a JSON error.
    server.SetReply(InspectionReply("XY", 2));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text = "old";
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString());
}

void TestUpload::inspection_lengthBeyondReceived_limitedToReceived()
{
    const QByteArray json("{\"a\":[1,2,3]}");
    TestTcpServer server;
    // 60000 is sent as 60 EA and promises 59998 bytes of text, but 13 arrive. The text is cut to
    // those, and being complete JSON they are accepted.
    server.SetReply(InspectionReply(json, 60000));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString::fromUtf8(json));
}

void TestUpload::inspection_notJson_errorCode()
{
    TestTcpServer server;
    // The length field matches the nine bytes sent, so the frame itself is in order and the code
    // for bad JSON comes from the text alone.
    server.SetReply(InspectionReply("{\"a\":[1,2"));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text = "old";
    QCOMPARE(gCtrlInfo.GetInspection(text), int(CDoc::InspectionNotJson));
    QCOMPARE(text, QString());
}

void TestUpload::inspection_notAnOrderFrame_nextOnFreshConnection_data()
{
    // Replies the client takes as whole that are no order frame: perhaps the
    // tail of an older answer, so the next request gets a connection of its own.
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("another order's frame") << InspectionReply("{\"number\":\"A\"}", -1, "VKT", 8);
    QTest::newRow("no frame at all") << QByteArray("HELLO FROM BEFORE");
}

void TestUpload::inspection_notAnOrderFrame_nextOnFreshConnection()
{
    QFETCH(QByteArray, reply);
    const QByteArray order = InspectionReply("{\"number\":\"A\"}");
    TestTcpServer server;
    server.SetReply(order);
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    // The good first request leaves a kept connection. The bad reply then arrives on that same
    // connection, so the count changes with the request after it.
    const int kept = server.Accepted();
    server.SetReply(reply);
    QCOMPARE(gCtrlInfo.GetInspection(text), -1);
    QCOMPARE(server.Accepted(), kept);
    server.SetReply(order);
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString("{\"number\":\"A\"}"));
    QCOMPARE(server.Accepted(), kept + 1);
}

// Texts in a well-formed frame that do not consist of exactly one JSON object. Arrays and plain
// values are refused although they may be valid JSON.
void TestUpload::inspection_notAnOrderObject_errorCode_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("text after the object") << QByteArray("{\"number\":\"A\"}GARBAGE");
    QTest::newRow("two objects") << QByteArray("{\"number\":\"A\"}{\"number\":\"B\"}");
    // The explicit length carries the bytes behind the NUL into the array: 14 for the object, one
    // NUL and one x make 16. A NUL is accepted as the last byte, but not with more text after it.
    QTest::newRow("text after a NUL") << QByteArray("{\"number\":\"A\"}\0x", 16);
    QTest::newRow("an array") << QByteArray("[{\"number\":\"A\"}]");
    QTest::newRow("a string") << QByteArray("\"number\"");
    QTest::newRow("a number") << QByteArray("42");
    QTest::newRow("null") << QByteArray("null");
    // A NUL ends the text: one before the object or inside it leaves none.
    QTest::newRow("a NUL before the object") << QByteArray("\0{\"number\":\"A\"}", 15);
    QTest::newRow("a NUL between members") << QByteArray("{\"number\":\"A\",\0\"id\":5}", 22);
    QTest::newRow("a NUL inside a string") << QByteArray("{\"number\":\"A\0B\"}", 16);
}

void TestUpload::inspection_notAnOrderObject_errorCode()
{
    QFETCH(QByteArray, json);
    TestTcpServer server;
    server.SetReply(InspectionReply(json));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text = "old";
    QCOMPARE(gCtrlInfo.GetInspection(text), int(CDoc::InspectionNotJson));
    QCOMPARE(text, QString());
}

void TestUpload::inspection_replyAtItsSizeBound_data()
{
    // The reply is "VKT", 0x68, length, 0x68, order, 0x00, then the text: a
    // text of MaxInspection - 9 bytes fills the largest reply taken.
    QTest::addColumn<int>("textBytes");
    QTest::addColumn<bool>("taken");
    QTest::newRow("largest") << int(CMySock::MaxInspection) - 9 << true;
    QTest::newRow("one byte more") << int(CMySock::MaxInspection) - 8 << false;
}

void TestUpload::inspection_replyAtItsSizeBound()
{
    QFETCH(int, textBytes);
    QFETCH(bool, taken);
    const QByteArray head("{\"number\":\"BIG\",\"pad\":\"");
    // The subtraction leaves room for the opening part and the two closing characters, so the text
    // is valid JSON of exactly textBytes bytes.
    QByteArray json = head + QByteArray(textBytes - head.size() - 2, 'p') + "\"}";
    QCOMPARE(json.size(), textBytes);
    TestTcpServer server;
    server.SetReply(InspectionReply(json));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text = "old";
    // One byte over the bound is refused as a whole with -1 and an empty text; a shortened order
    // is not handed out.
    QCOMPARE(gCtrlInfo.GetInspection(text), taken ? 1 : -1);
    QCOMPARE(text, taken ? QString::fromUtf8(json) : QString());
}

void TestUpload::inspection_sendsOrderFrame9()
{
    TestTcpServer server;
    server.SetReply(InspectionReply("{}"));
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    // The request is a short frame like the status frame, with 09 in place of the 00 after 0x10.
    // Its checksum is 09 + 00 + 00 = 09.
    QCOMPARE(server.Received(), Bytes("VKT\x10\x09\x00\x00\x09\x16", 9));
}

void TestUpload::inspection_listOver4KB_readWhole()
{
    QByteArray json("{\"orders\":[");
    // 600 entries of 16 bytes, less the last comma and with the 13 bytes around them, give 9612
    // bytes of text. That is more than an ordinary MaxReply buffer holds, so the list needs the
    // larger inspection limit.
    for (int k = 0; k < 600; ++k)
        json += QByteArray("{\"no\":\"A-") + QByteArray::number(1000 + k) + "\"},";
    json.chop(1);
    json += "]}";
    QVERIFY(json.size() > 8000);
    TestTcpServer server;
    TestTcpServer::Script s;
    const QByteArray reply = InspectionReply(json);
    // The reply has 9621 bytes, and the last burst carries the remaining 3621.
    s.chunks << reply.left(3000) << reply.mid(3000, 3000) << reply.mid(6000);
    s.gapMs = 50;
    server.SetScript(s);
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString::fromUtf8(json));
}

void TestUpload::command_statusFrameByteByByte_judgedWhole()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    const QByteArray frame = StatusFrame(0x20, 0);
    // Nine chunks of one byte, 30 ms apart. A client that judged the first burst alone would see
    // no status frame and return 1.
    for (char c : frame)
        s.chunks << QByteArray(1, c);
    s.gapMs = 30;
    server.SetScript(s);
    myGprsCom->SetIPAndPort("127.0.0.1", server.Port());
    unsigned char command[9];
    const int n = m_myPack.PackBTOrder(command, 4);
    unsigned char reply[CMySock::MaxReply];
    int replyLen = 0;
    // Status 0x20 of a command: -5, judged on all nine bytes, not the first.
    QCOMPARE(gCtrlInfo.SendGPRSData(command, n, reply, &replyLen), -5);
    QCOMPARE(replyLen, frame.size());
}

// The inspection client does not exist until it is asked for. Creating it costs one re-join, which
// supplies its address, and later requests reuse both the client and its connection.
void TestUpload::inspection_firstUse_reLinksOnceAndKeepsClient()
{
    TestTcpServer server;
    server.SetReply(InspectionReply("{}"));
    m_wifi->Set("127.0.0.1", server.Port());
    QVERIFY(gCtrlInfo.m_pSock == nullptr);
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    CMySock* own = gCtrlInfo.m_pSock;
    QVERIFY(own != nullptr);
    // It must not be the upload's client, whose address and connection belong to the uploads.
    QVERIFY(own != myGprsCom->MySock());
    QCOMPARE(m_wifi->relinks.load(), 1);
    // The reply set the client's keep-connection flag: the next request uses
    // the same connection.
    QVERIFY(own->m_bKeepLink);
    const int accepted = server.Accepted();
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(gCtrlInfo.m_pSock, own);
    QCOMPARE(m_wifi->relinks.load(), 1);
    QCOMPARE(server.Accepted(), accepted);
}

void TestUpload::inspection_connectionLost_reLinksToSecondServer()
{
    TestTcpServer first;
    first.SetReply(InspectionReply("{\"from\":1}"));
    TestTcpServer second;
    second.SetReply(InspectionReply("{\"from\":2}"));
    m_wifi->Set("127.0.0.1", first.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString("{\"from\":1}"));
    first.CloseClients();
    QVERIFY(first.WaitClientsClosed(2000));
    // Gives the client's socket time in the event loop to notice the close.
    QTest::qWait(50);
    m_wifi->Set("127.0.0.1", second.Port());
    QCOMPARE(gCtrlInfo.GetInspection(text), 1);
    QCOMPARE(text, QString("{\"from\":2}"));
    // One re-join created the client and one replaced the lost connection.
    QCOMPARE(m_wifi->relinks.load(), 2);
}

// With a serial upload a failed connection of the inspection client ends the request at once,
// unlike the TCP case above, where a re-join and a second try follow.
void TestUpload::inspection_serialUpload_connectionFailure_minusOneAtOnce()
{
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeSerial);
    TestTcpServer server;
    server.StopListening();
    m_wifi->Set("127.0.0.1", server.Port());
    QString text;
    QCOMPARE(gCtrlInfo.GetInspection(text), -1);
    // Only the re-join that set up the document's own client.
    QCOMPARE(m_wifi->relinks.load(), 1);
}

// The result is 1 when slot 0 may upload and 0 when its selected server differs in IP or port from
// the one another test is using. Upload states 322 and 323 of the other test both count as using
// it, 320 does not.
void TestUpload::judgeIPAndPort_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("entryIP");
    QTest::addColumn<int>("entryPort");
    QTest::addColumn<int>("otherUploadState");
    QTest::addColumn<int>("expected");
    QTest::newRow("nobody uploading") << 0 << "9.9.9.9" << 7 << 320 << 1;
    QTest::newRow("test 1 uploading, other address") << 0 << "9.9.9.9" << 5005 << 322 << 0;
    QTest::newRow("test 1 uploading, other port") << 0 << "10.1.2.3" << 6000 << 322 << 0;
    QTest::newRow("test 1 uploading, same server") << 0 << "10.1.2.3" << 5005 << 322 << 1;
    QTest::newRow("test 1 stopped after no reply, other address") << 0 << "9.9.9.9" << 5005 << 323 << 0;
    // With nothing selected, or an index past the single entry of the list, there is no address to
    // compare and the result is 1.
    QTest::newRow("nothing selected") << -1 << "9.9.9.9" << 7 << 322 << 1;
    QTest::newRow("selection beyond the book") << 3 << "9.9.9.9" << 7 << 322 << 1;
}

void TestUpload::judgeIPAndPort()
{
    QFETCH(int, selected);
    QFETCH(QString, entryIP);
    QFETCH(int, entryPort);
    QFETCH(int, otherUploadState);
    QFETCH(int, expected);
    PutTest(1);
    sTSAddress entry;
    entry.strName = "server";
    const QStringList parts = entryIP.split('.');
    for (int i = 0; i < 4; ++i)
        entry.nIP[i] = parts.at(i).toInt();
    entry.nPort = entryPort;
    pZEVExp[0]->m_vecTSAddress = {entry};
    pZEVExp[0]->m_nTSAddress = selected;
    // Slot 1 is the other test; slot 0 is the one that asks.
    pZEVExp[1]->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, otherUploadState, false);
    QCOMPARE(gCtrlInfo.JudgeGPRSIPAndPort(0), expected);
}

// MemCpy writes the high byte first and, when n is smaller than the value, keeps the low bytes:
// 0x0A0B0C0D with n = 2 gives 0C 0D. With n = 6 it stops after the four bytes the value has.
void TestUpload::memCpy_int_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("4 bytes") << 4 << Bytes("\x0A\x0B\x0C\x0D\xEE\xEE", 6);
    QTest::newRow("2 bytes") << 2 << Bytes("\x0C\x0D\xEE\xEE\xEE\xEE", 6);
    QTest::newRow("1 byte") << 1 << Bytes("\x0D\xEE\xEE\xEE\xEE\xEE", 6);
    QTest::newRow("more than the value holds") << 6 << Bytes("\x0A\x0B\x0C\x0D\xEE\xEE", 6);
    QTest::newRow("none") << 0 << Bytes("\xEE\xEE\xEE\xEE\xEE\xEE", 6);
}

void TestUpload::memCpy_int()
{
    QFETCH(int, n);
    QFETCH(QByteArray, expected);
    unsigned char buf[6];
    // The 0xEE filling shows which bytes MemCpy left alone.
    std::memset(buf, 0xEE, sizeof(buf));
    CDoc::MemCpy(buf, int(0x0A0B0C0D), n);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf), 6), expected);
}

void TestUpload::memCpy_otherForms()
{
    unsigned char buf[8];
    CDoc::MemCpy(buf, 1.0f, 4);
    // 1.0f is 0x3F800000 as an IEEE single, and its high byte comes first as with the integers.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf), 4), Bytes("\x3F\x80\x00\x00", 4));
    CDoc::MemCpy(buf, quint64(0x0102030405060708ULL), 8);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf), 8), Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    // The first three bytes of buf now become 06 07 08, the low end of the value.
    CDoc::MemCpy(buf, quint64(0x0102030405060708ULL), 3);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf), 3), Bytes("\x06\x07\x08", 3));
    CDoc::MemCpy(buf, 1.0, 8);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf), 8), Bytes("\x3F\xF0\x00\x00\x00\x00\x00\x00", 8));
    // Negative values are written in two's complement: -2 is 0xFFFFFFFE.
    CDoc::MemCpy(buf, -2, 4);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf), 4), Bytes("\xFF\xFF\xFF\xFE", 4));
}

// Creates an application object without a GUI, which the sockets and the timer in these tests need
// for their events. The moc include after it is required because the Q_OBJECT class is defined in
// a source file.
QTEST_GUILESS_MAIN(TestUpload)
#include "tst_upload.moc"
