/*
 * Runs CMySock against a scripted TCP server on the local machine and checks what each exchange
 * returns, delivers and leaves behind. Three kinds of exchange are covered: SendData, the framed
 * SendData2 and SendDataInspection. A result of 1 means success, 0 no usable reply or a refused
 * call, and -1 no usable connection. Much of the checking rests on server.Accepted(): a connection
 * is reused only after a reply that ended cleanly, and a second accept shows that the client left
 * the old one. A test clock is installed around each test, because the reply windows are measured
 * on the clock in use.
 */
#include "CMySock.h"
#include "TestClocks.h"
#include "tst_mysock_server.h"

#include <QtTest>

#include <cstring>
#include <memory>

#include <thread>
#include <vector>

namespace {

// Copies n received bytes; the explicit length keeps zero bytes inside a frame.
QByteArray Bytes(const unsigned char* p, int n)
{
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// One request-and-reply exchange; the reply is empty unless the result is 1.
int Exchange(CMySock& sock, const QByteArray& request, QByteArray* reply, int ms = 1000)
{
    // SendData takes a pointer to writable bytes. The non-const data() gives tx its own storage,
    // so the caller's request can't be altered.
    QByteArray tx = request;
    // The client may fill up to MaxReply (4096) bytes; the 16 behind them are spare.
    unsigned char rx[CMySock::MaxReply + 16];
    std::memset(rx, 0xEE, sizeof(rx));
    // -7 is no possible length, so a length the client failed to set does not look like a real
    // one.
    int rxLen = -7;
    const int r = sock.SendData(reinterpret_cast<unsigned char*>(tx.data()), tx.size(), rx, &rxLen, ms);
    if (reply)
        *reply = (r == 1) ? Bytes(rx, rxLen) : QByteArray();
    return r;
}

// One order request ("ORDER") on the inspection exchange, into rx of rxSize bytes.
int Inspect(CMySock& sock, unsigned char* rx, int* rxLen, int ms = 1000, int rxSize = CMySock::MaxReply)
{
    // SendDataInspection is told the size of rx as its last argument. The default fits a buffer of
    // MaxReply bytes; a test with a larger buffer must pass its size, and one with a smaller
    // buffer would have to as well.
    QByteArray tx("ORDER");
    return sock.SendDataInspection(reinterpret_cast<unsigned char*>(tx.data()), tx.size(), rx, rxLen, ms,
                                   rxSize);
}

} // namespace

// The tests share nothing but the clock. Where a test has both a server and a client, the server
// is created first, so the client is gone before the server it talks to.
class TestMySock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fresh_noSocketNoKeepLinkNotOpen();
    void exchange_freshClient_connectsOnceAndDeliversReply();
    void exchange_afterReply_reusesConnection();
    void exchange_afterDrop_reconnects_data();
    void exchange_afterDrop_reconnects();
    void exchange_serverClosed_minusOneUntilSetSockNULL();
    void exchange_keepLinkClear_connectsForEveryExchange();
    void exchange_replyOf5000Bytes_deliversFirst4096();
    void exchange_largePacket_arrivesWhole();
    void exchange_whileAnotherRuns_returnsZeroWithoutSending();
    void exchange_silentServer_zeroAfterWindow();
    void destroy_whileExchangeRuns_waitsForIt();
    void exchange_uploadWindow_silentServer_zeroAfter15Seconds();
    void exchange_cancelFlag_endsWait();
    void exchange_unusableAddress_minusOne_data();
    void exchange_unusableAddress_minusOne();
    void sendOnly_sendsAndLeavesKeepLink();
    void sendOnly_noServer_minusOne();
    void framed_present_noSocket_minusOneWithoutConnecting();
    void framed_nullReply_returnsRightAfterWrite();
    void framed_readsExactly31Bytes();
    void framed_staleKind8FrameAlreadyBuffered_isSkipped();
    void framed_shortReplies_waitForMinLen();
    void inspection_replyInThreeBursts_joined();
    void inspection_pauseOverOneSecond_endsCollection();
    void inspection_over4096Bytes_cutAt4096();
    void inspection_silentPeer_zero();
    void comClearBuf_noSocket_one();
    void comClearBuf_discardsPendingInput();
    void hostile_lateAnswer_isNotTheNextReply();
    void hostile_answerStillStreaming_isNotTheNextReply();
    void hostile_staleInputThenSilence_noReply();
    void hostile_oldInputKeepsComing_freshConnection();
    void hostile_inspectionLateListThenClosed_notTaken();
    void inspection_declaredLength_readWholeUpToBuffer();
    void inspection_declaredBeyondBuffer_refused();
    void framed_partialFrameThenSilence_lengthZero();
    void framed_silentPeer_windowIsThreeTimesWait_data();
    void framed_silentPeer_windowIsThreeTimesWait();
    void hostile_oldAnswerInSlowPieces_nextExchangeOnFreshConnection();
    void exchange_statusFrameCutAtWindowEnd_nextOnFreshConnection();
    void inspection_unfinishedReply_nextOnFreshConnection_data();
    void inspection_unfinishedReply_nextOnFreshConnection();
    void hostile_streamThenSilent_nextOnFreshConnection_data();
    void hostile_streamThenSilent_nextOnFreshConnection();
    void exchange_replyPastItsEnd_nextOnFreshConnection_data();
    void exchange_replyPastItsEnd_nextOnFreshConnection();

private:
    // Owned by the test object and not by CClock: init() creates it and cleanup() deletes it.
    CSkipSleepClock* m_clock = nullptr;
};

// Qt Test calls this before every test function and every data row, so each starts on a new clock.
void TestMySock::init()
{
    m_clock = new CSkipSleepClock;
    CClock::Set(m_clock);
}

void TestMySock::cleanup()
{
    // The clock is taken out of use before it is deleted; in the other order CClock would still
    // point to freed memory. Qt Test calls cleanup() after a failed test too, so a replaced clock
    // does not reach the next one.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

// A new client has no socket and no address. The first exchange makes the connection, so
// destroying a client that never connected must work as well.
void TestMySock::fresh_noSocketNoKeepLinkNotOpen()
{
    CMySock sock;
    QVERIFY(!sock.m_bKeepLink);
    QVERIFY(!sock.m_bBusy);
    QVERIFY(!sock.m_bStop);
    QVERIFY(!sock.IsOpen());
    QVERIFY(!sock.IsConnected());
    QCOMPARE(sock.SockIP(), QString());
    QCOMPARE(sock.SockPort(), 0);
    QCOMPARE(sock.m_nLinkType, 1);
}

void TestMySock::exchange_freshClient_connectsOnceAndDeliversReply()
{
    TestTcpServer server;
    server.SetReply("PONG");
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "PING", &reply), 1);
    QCOMPARE(reply, QByteArray("PONG"));
    // One accept in all: neither SetIPAndPort nor the exchange may open a connection beyond the
    // one used.
    QCOMPARE(server.Accepted(), 1);
    QCOMPARE(server.Received(), QByteArray("PING"));
    // A delivered reply sets keep-link, which is what lets the next exchange use the same
    // connection. The busy flag must be cleared again, or every later call would be turned away
    // with 0.
    QVERIFY(sock.m_bKeepLink);
    QVERIFY(!sock.m_bBusy);
}

void TestMySock::exchange_afterReply_reusesConnection()
{
    TestTcpServer server;
    server.SetReply("OK");
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    for (int i = 0; i < 3; ++i) {
        QByteArray reply;
        QCOMPARE(Exchange(sock, "REQ", &reply), 1);
        QCOMPARE(reply, QByteArray("OK"));
    }
    // Three requests were answered over a single connection, since each reply left keep-link set.
    QCOMPARE(server.Accepted(), 1);
    QCOMPARE(server.Requests(), 3);
}

void TestMySock::exchange_afterDrop_reconnects_data()
{
    QTest::addColumn<bool>("bySetIPAndPort");
    // Both calls must drop the connection, SetIPAndPort even when the address it is given is the
    // one already in use.
    QTest::newRow("SetSockNULL") << false;
    QTest::newRow("SetIPAndPort") << true;
}

void TestMySock::exchange_afterDrop_reconnects()
{
    QFETCH(bool, bySetIPAndPort);
    TestTcpServer server;
    server.SetReply("OK");
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Exchange(sock, "A", nullptr), 1);
    if (bySetIPAndPort)
        sock.SetIPAndPort("127.0.0.1", server.Port());
    else
        sock.SetSockNULL();
    // Keep-link is cleared by the drop itself, so the next exchange knows it has to connect.
    QVERIFY(!sock.m_bKeepLink);
    QCOMPARE(Exchange(sock, "B", nullptr), 1);
    QCOMPARE(server.Accepted(), 2);
    // The old connection was dropped, not left open beside the new one.
    QTRY_COMPARE_WITH_TIMEOUT(server.Open(), 1, 2000);
}

void TestMySock::exchange_serverClosed_minusOneUntilSetSockNULL()
{
    TestTcpServer server;
    server.SetReply("OK");
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Exchange(sock, "A", nullptr), 1);
    server.CloseClients();
    // The server has to be done closing, and the short pause after it gives the close time to
    // reach the client. Without them B might still be sent over a connection that looks open.
    QVERIFY(server.WaitClientsClosed(2000));
    QTest::qWait(50);
    // With keep-link set, the client stays with its dead connection and reports -1 each time
    // instead of connecting again. Accepted() stays at 1 until SetSockNULL() is called, so
    // recovery is up to the caller.
    QCOMPARE(Exchange(sock, "B", nullptr), -1);
    QCOMPARE(Exchange(sock, "C", nullptr), -1);
    QCOMPARE(server.Accepted(), 1);
    sock.SetSockNULL();
    QByteArray reply;
    QCOMPARE(Exchange(sock, "D", &reply), 1);
    QCOMPARE(reply, QByteArray("OK"));
    QCOMPARE(server.Accepted(), 2);
}

void TestMySock::exchange_keepLinkClear_connectsForEveryExchange()
{
    TestTcpServer server;
    server.SetReply("OK");
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Exchange(sock, "X", nullptr), 1);
        // Clearing the flag by hand makes the next exchange open a new connection even though the
        // current one works: three exchanges, three accepts.
        sock.m_bKeepLink = false;
    }
    QCOMPARE(server.Accepted(), 3);
}

// A reply longer than the buffer is cut and still counts as a success: 4096 of the 5000 bytes are
// delivered and the other 904 are not. The content changes from byte to byte, so a shifted or
// repeated part would not match.
void TestMySock::exchange_replyOf5000Bytes_deliversFirst4096()
{
    QByteArray big(5000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + 3);
    TestTcpServer server;
    server.SetReply(big);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("Q");
    // The 64 bytes behind the reply area are filled with 0xEE, so that the loop at the end can
    // tell whether the client wrote too far.
    unsigned char rx[CMySock::MaxReply + 64];
    std::memset(rx, 0xEE, sizeof(rx));
    int rxLen = 0;
    QCOMPARE(sock.SendData(reinterpret_cast<unsigned char*>(tx.data()), 1, rx, &rxLen, 1000), 1);
    QCOMPARE(rxLen, 4096);
    QCOMPARE(Bytes(rx, rxLen), big.left(4096));
    // Nothing beyond the 4096-byte area is touched.
    for (int i = CMySock::MaxReply; i < int(sizeof(rx)); ++i)
        QCOMPARE(int(rx[i]), 0xEE);
}

void TestMySock::exchange_largePacket_arrivesWhole()
{
    // 256 KiB is more than one write to a socket can be relied on to take, so the client must go
    // on sending until the whole packet is out.
    const int size = 256 * 1024;
    QByteArray packet(size, '\0');
    // The pattern repeats every 251 bytes, which divides no power-of-two block size. A lost or
    // doubled block of 4096 bytes would shift it by 80 and show in the comparison.
    for (int i = 0; i < size; ++i)
        packet[i] = char(i % 251);
    TestTcpServer server;
    server.SetReply("DONE", size);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, packet, &reply, 3000), 1);
    QCOMPARE(reply, QByteArray("DONE"));
    QCOMPARE(server.Received(), packet);
}

void TestMySock::exchange_whileAnotherRuns_returnsZeroWithoutSending()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << "SLOW";
    // The reply is held back for 800 ms, which keeps the first exchange running while the second
    // is tried.
    s.delayMs = 800;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    int first = 99;
    QByteArray firstReply;
    // The thread writes to first and firstReply by reference. They must outlive it, and they may
    // be read only after join().
    std::thread other([&]() { first = Exchange(sock, "FIRST", &firstReply, 2000); });
    // Once the five bytes of "FIRST" have arrived, the other exchange is surely under way, so the
    // busy flag can be checked and the second call has something to collide with.
    QVERIFY(server.WaitReceived(5, 3000));
    QVERIFY(sock.m_bBusy);
    QElapsedTimer t;
    t.start();
    QCOMPARE(Exchange(sock, "SECOND", nullptr), 0);
    // The refusal must come at once: a client that queued behind the first exchange would need
    // most of the 800 ms.
    QVERIFY(t.elapsed() < 300);
    other.join();
    QCOMPARE(first, 1);
    QCOMPARE(firstReply, QByteArray("SLOW"));
    // Only the first request reached the server, so the refused call wrote nothing and could not
    // disturb the reply being waited for.
    QCOMPARE(server.Received(), QByteArray("FIRST"));
    QVERIFY(!sock.m_bBusy);
}

void TestMySock::destroy_whileExchangeRuns_waitsForIt()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << "SLOW";
    s.delayMs = 500;
    server.SetScript(s);
    CMySock* sock = new CMySock;
    sock->SetIPAndPort("127.0.0.1", server.Port());
    // Set to 99, which no exchange returns, so a result that was never written is noticed.
    std::atomic<int> result{99};
    QByteArray reply;
    std::thread other([&]() { result = Exchange(*sock, "FIRST", &reply, 2000); });
    // The exchange must be running before the client is deleted; otherwise the thread could start
    // to use an object that is already gone.
    QVERIFY(server.WaitReceived(5, 3000));
    delete sock; // waits for the running exchange, then closes
    other.join();
    // The exchange must come to its normal end, with its full reply, even though the destructor
    // was entered while it waited.
    QCOMPARE(result.load(), 1);
    QCOMPARE(reply, QByteArray("SLOW"));
    QTRY_COMPARE_WITH_TIMEOUT(server.Open(), 0, 2000);
}

void TestMySock::exchange_silentServer_zeroAfterWindow()
{
    TestTcpServer server;
    server.SetSilent();
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QElapsedTimer t;
    t.start();
    // The connection is made and the request sent, but nothing comes back: that is 0 and not -1.
    // Keep-link is left clear, so a later exchange will not rely on this connection.
    QCOMPARE(Exchange(sock, "HELLO", nullptr, 100), 0);
    // Window 3 x 100 ms, measured on the clock in use (skipped pauses count).
    QVERIFY(t.elapsed() < 2000);
    QVERIFY(!sock.m_bKeepLink);
    QVERIFY(!sock.m_bBusy);
}

void TestMySock::exchange_uploadWindow_silentServer_zeroAfter15Seconds()
{
    TestTcpServer server;
    server.SetSilent();
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(Exchange(sock, "HELLO", nullptr, 100), 0); // connected now, keep-link still clear
    // Set by hand to reach the case where the caller keeps a connection whose last request went
    // unanswered.
    sock.m_bKeepLink = true;
    CSkipSleepClock fast(40);
    // No check may stand between here and the line that restores m_clock. A failing QCOMPARE
    // leaves the function at once, and the clock in use would then be a local that no longer
    // exists.
    CClock::Set(&fast);
    // Both readings are taken while fast is installed, so start and end belong to the same clock.
    const qint64 start = ZevMsecs();
    const int r = Exchange(sock, "HELLO", nullptr, 5000);
    const qint64 waited = ZevMsecs() - start;
    CClock::Set(m_clock);
    QCOMPARE(r, 0);
    // The window is three times the wait, 3 x 5000 = 15000 ms. The upper limit leaves room for the
    // steps in which the clock advances.
    QVERIFY2(waited >= 15000 && waited < 25000, qPrintable(QString::number(waited)));
    // HELLO went unanswered: the second one went out on a fresh connection.
    QCOMPARE(server.Accepted(), 2);
}

void TestMySock::exchange_cancelFlag_endsWait()
{
    TestTcpServer server;
    server.SetSilent();
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    int r = 99;
    QElapsedTimer t;
    t.start();
    std::thread other([&]() { r = Exchange(sock, "HELLO", nullptr, 20000); });
    // The flag is raised only after the request has arrived, so it meets an exchange that is
    // already waiting.
    QVERIFY(server.WaitReceived(5, 3000));
    sock.m_bStop = true;
    other.join();
    // A cancelled wait is reported as 0, like a silent server. The full window would be 3 x 20000
    // = 60000 ms, so the limit below shows that the flag ended it.
    QCOMPARE(r, 0);
    QVERIFY(t.elapsed() < 15000);
}

void TestMySock::exchange_unusableAddress_minusOne_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("listening");
    QTest::newRow("refused") << "127.0.0.1" << false;
    // The server is listening and the name would lead to it, yet the client accepts only an
    // address in numbers and makes no lookup.
    QTest::newRow("name, not a number") << "localhost" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("garbage") << "127.0.0.1x" << true;
}

void TestMySock::exchange_unusableAddress_minusOne()
{
    QFETCH(QString, ip);
    QFETCH(bool, listening);
    TestTcpServer server;
    server.SetReply("OK");
    if (!listening)
        server.StopListening();
    CMySock sock;
    sock.SetIPAndPort(ip, server.Port());
    QCOMPARE(Exchange(sock, "A", nullptr), -1);
    // In the rows with a listening server this shows that the address was refused before any
    // attempt to connect.
    QCOMPARE(server.Accepted(), 0);
    QVERIFY(!sock.m_bBusy);
}

void TestMySock::sendOnly_sendsAndLeavesKeepLink()
{
    TestTcpServer server;
    server.SetSilent();
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("DATA");
    // The form without a reply buffer returns 1 once the bytes are written. They reach the server
    // afterwards, so the test has to wait for them before it compares.
    QCOMPARE(sock.SendData(reinterpret_cast<unsigned char*>(tx.data()), tx.size()), 1);
    QVERIFY(server.WaitReceived(4, 2000));
    QCOMPARE(server.Received(), QByteArray("DATA"));
    // No answer was read, so nothing has shown that the connection is in order and keep-link must
    // not be set.
    QVERIFY(!sock.m_bKeepLink);
}

void TestMySock::sendOnly_noServer_minusOne()
{
    TestTcpServer server;
    server.StopListening();
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("DATA");
    QCOMPARE(sock.SendData(reinterpret_cast<unsigned char*>(tx.data()), tx.size()), -1);
}

void TestMySock::framed_present_noSocket_minusOneWithoutConnecting()
{
    TestTcpServer server;
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx(31, 'F');
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    // With a wait of 100 the framed exchange uses only a connection that already exists. This
    // client has none, so it returns -1 although the server is listening.
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, 100, 31), -1);
    // Gives a connection attempt time to show up at the server before the count is checked.
    QTest::qWait(50);
    QCOMPARE(server.Accepted(), 0);
}

void TestMySock::framed_nullReply_returnsRightAfterWrite()
{
    TestTcpServer server;
    server.SetSilent();
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx(31, 'F');
    QElapsedTimer t;
    t.start();
    // Null for both the buffer and the length means that no reply is wanted. The call returns
    // after the write, well before the window of 3 x 1000 ms.
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, nullptr, nullptr, 1000, 31), 1);
    QVERIFY(t.elapsed() < 1000);
    QVERIFY(server.WaitReceived(31, 2000));
    // The present connection now exists: the ms = 100 form uses it.
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, nullptr, nullptr, 100, 31), 1);
    // 62 bytes are the two requests of 31. The single accept below shows that they shared one
    // connection.
    QVERIFY(server.WaitReceived(62, 2000));
    QCOMPARE(server.Accepted(), 1);
}

void TestMySock::framed_readsExactly31Bytes()
{
    QByteArray frame(31, '\x11');
    frame[1] = 3;
    TestTcpServer server;
    // Five bytes follow the 31-byte frame. The framed exchange must take exactly the 31 asked for
    // and leave the rest out of the reply.
    server.SetReply(frame + QByteArray(5, 'Z'), 31);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx(31, 'F');
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, 1000, 31), 1);
    QCOMPARE(rxLen, 31);
    QCOMPARE(Bytes(rx, rxLen), frame);
    QVERIFY(sock.m_bKeepLink);
}

void TestMySock::framed_staleKind8FrameAlreadyBuffered_isSkipped()
{
    QByteArray first(31, 'A');
    first[1] = 1;
    QByteArray stale(31, 'B');
    // Byte 1 is the kind of the frame. Kind 8 is the one the client passes over when it looks for
    // an answer; the other two frames have kinds 1 and 2.
    stale[1] = 8;
    QByteArray fresh(31, 'C');
    fresh[1] = 2;
    TestTcpServer server;
    // Both frames are sent as one answer of 62 bytes. The first exchange takes 31 and leaves the
    // kind-8 frame unread on the connection.
    server.SetReply(first + stale, 31);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx(31, 'F');
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, 2000, 31), 1);
    QCOMPARE(Bytes(rx, rxLen), first);

    // The kind-8 frame is still buffered; the next answer comes only after the
    // first 500 ms wait, so the buffered frame is looked at first and dropped.
    TestTcpServer::Script s;
    s.chunks << fresh;
    s.delayMs = 900;
    s.expect = 31;
    server.SetScript(s);
    // The buffered frame is complete and would satisfy the length of 31, so only its kind keeps it
    // from being returned. The client must go on waiting until the fresh frame arrives.
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, 2000, 31), 1);
    QCOMPARE(Bytes(rx, rxLen), fresh);
}

void TestMySock::framed_shortReplies_waitForMinLen()
{
    QByteArray frame(31, 'K');
    TestTcpServer server;
    TestTcpServer::Script s;
    // The pieces have 10 and 21 bytes. The first is below the minimum of 31, so the client must
    // keep it and wait for the second instead of returning early.
    s.chunks << frame.left(10) << frame.mid(10);
    s.gapMs = 200;
    s.expect = 31;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx(31, 'F');
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, 2000, 31), 1);
    QCOMPARE(Bytes(rx, rxLen), frame);
}

void TestMySock::inspection_replyInThreeBursts_joined()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    // The middle piece is given its length because it contains a zero byte. The three pieces have
    // 3, 2 and 7 bytes, 12 in all.
    s.chunks << "VKT" << QByteArray("\x10\x00", 2) << "{\"a\":1}";
    // 250 ms is under the one-second pause that ends the collection, so all three pieces belong to
    // one reply.
    s.gapMs = 250;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("ORDER9");
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(
        sock.SendDataInspection(reinterpret_cast<unsigned char*>(tx.data()), tx.size(), rx, &rxLen, 1000), 1);
    QCOMPARE(Bytes(rx, rxLen), QByteArray("VKT\x10\x00{\"a\":1}", 12));
    QVERIFY(sock.m_bKeepLink);
}

void TestMySock::inspection_pauseOverOneSecond_endsCollection()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << "FIRST"
             << "LATE";
    // The second piece comes 1500 ms after the first, beyond the one-second pause. The reply is
    // then closed with what has arrived, and the result is still 1.
    s.gapMs = 1500;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("ORDER9");
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(
        sock.SendDataInspection(reinterpret_cast<unsigned char*>(tx.data()), tx.size(), rx, &rxLen, 1000), 1);
    QCOMPARE(Bytes(rx, rxLen), QByteArray("FIRST"));
}

// A reply that declares no length is cut at the size of the buffer, here the default 4096: 3000
// bytes of x and the first 1096 of y. The remaining 1904 are not delivered.
void TestMySock::inspection_over4096Bytes_cutAt4096()
{
    QByteArray part(3000, 'x');
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << part << QByteArray(3000, 'y');
    s.gapMs = 100;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("ORDER9");
    unsigned char rx[CMySock::MaxReply + 32];
    std::memset(rx, 0xEE, sizeof(rx));
    int rxLen = 0;
    QCOMPARE(
        sock.SendDataInspection(reinterpret_cast<unsigned char*>(tx.data()), tx.size(), rx, &rxLen, 1000), 1);
    QCOMPARE(rxLen, 4096);
    QCOMPARE(Bytes(rx, rxLen), part + QByteArray(1096, 'y'));
    for (int i = CMySock::MaxReply; i < int(sizeof(rx)); ++i)
        QCOMPARE(int(rx[i]), 0xEE);
}

void TestMySock::inspection_silentPeer_zero()
{
    TestTcpServer server;
    server.SetSilent();
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("ORDER9");
    unsigned char rx[CMySock::MaxReply];
    // The old value 5 must be replaced by 0, so a caller that looks only at the length finds
    // nothing to read.
    int rxLen = 5;
    QCOMPARE(
        sock.SendDataInspection(reinterpret_cast<unsigned char*>(tx.data()), tx.size(), rx, &rxLen, 1000), 0);
    QCOMPARE(rxLen, 0);
    QVERIFY(!sock.m_bKeepLink);
}

void TestMySock::comClearBuf_noSocket_one()
{
    CMySock sock;
    // Having no connection is not an error here: there is nothing to clear, and the call reports
    // success.
    QCOMPARE(sock.ComClearBuf(), 1);
}

void TestMySock::comClearBuf_discardsPendingInput()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    // The exchange ends with "OK". "LATE" comes 100 ms behind it, when no exchange is running to
    // take it.
    s.chunks << "OK"
             << "LATE";
    s.gapMs = 100;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "A", &reply), 1);
    QCOMPARE(reply, QByteArray("OK"));
    QTest::qWait(300); // "LATE" is now waiting on the connection
    QCOMPARE(sock.ComClearBuf(), 1);
    server.SetReply("FRESH");
    QCOMPARE(Exchange(sock, "B", &reply), 1);
    QCOMPARE(reply, QByteArray("FRESH"));
    // What was cleared may have had more behind it: B went out on a new
    // connection.
    QCOMPARE(server.Accepted(), 2);
}

// ---- a hostile server: late, streaming and endless answers ----

void TestMySock::hostile_lateAnswer_isNotTheNextReply()
{
    TestTcpServer server;
    TestTcpServer::Script late;
    late.chunks << "LATE";
    // The answer comes after 300 ms, twice the window of 3 x 50 = 150 ms, so ONE ends with 0
    // before it arrives.
    late.delayMs = 300;
    server.SetScript(late);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "ONE", &reply, 50), 0);
    // With the flag set, the client would be free to use the old connection again. The checks
    // below require it not to, because "LATE" would then be the first thing TWO reads.
    sock.m_bKeepLink = true; // the upload path keeps the connection
    QVERIFY(sock.IsConnected());
    QTest::qWait(400); // the answer to ONE is now waiting on the connection
    server.SetReply("FRESH");
    QCOMPARE(Exchange(sock, "TWO", &reply), 1);
    QCOMPARE(reply, QByteArray("FRESH"));
    // ONE went unanswered: TWO went out on a connection of its own.
    QCOMPARE(server.Accepted(), 2);
}

void TestMySock::hostile_answerStillStreaming_isNotTheNextReply()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << "A1"
             << "A2"
             << "A3"
             << "A4";
    // The pieces follow each other at 20 ms, so A2 to A4 are still to come after the first
    // exchange has returned with A1.
    s.gapMs = 20;
    server.SetScript(s);
    PacedScript paced(server, m_clock);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "ONE", &reply), 1);
    QCOMPARE(reply, QByteArray("A1"));
    // The rest of the first answer is still coming when the next request goes.
    server.SetReply("B1");
    QCOMPARE(Exchange(sock, "TWO", &reply), 1);
    // The replies carry no mark that ties them to a request. A2 would look just as valid as B1, so
    // the client itself must keep old input away from the new exchange.
    QCOMPARE(reply, QByteArray("B1"));
}

void TestMySock::hostile_staleInputThenSilence_noReply()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << "A1"
             << "A2"
             << "A3";
    s.gapMs = 20;
    server.SetScript(s);
    PacedScript paced(server, m_clock);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "ONE", &reply), 1);
    // An upload to a server that no longer answers is not sent successfully.
    server.SetSilent();
    // The only bytes that could be taken for an answer are A2 and A3, left over from ONE. The
    // result must be 0 with them on the way; a 1 would report the upload as accepted.
    QCOMPARE(Exchange(sock, "TWO", &reply, 100), 0);
}

void TestMySock::hostile_oldInputKeepsComing_freshConnection()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    // 60 pieces at 20 ms keep the old connection busy for about 1.2 s. The client can't simply
    // wait until the input stops, so its clearing of old input needs a limit.
    for (int k = 0; k < 60; ++k)
        s.chunks << "FLOOD";
    s.gapMs = 20;
    server.SetScript(s);
    PacedScript paced(server, m_clock);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "ONE", &reply), 1);
    server.SetReply("B1");
    QCOMPARE(Exchange(sock, "TWO", &reply), 1);
    QCOMPARE(reply, QByteArray("B1"));
    // The old connection never fell quiet: the request went out on a new one.
    QCOMPARE(server.Accepted(), 2);
}

void TestMySock::hostile_inspectionLateListThenClosed_notTaken()
{
    TestTcpServer server;
    TestTcpServer::Script late;
    late.chunks << "VKT-LATE-LIST";
    // 300 ms is again past the window of 150 ms, so the list arrives when ONE has already been
    // given up.
    late.delayMs = 300;
    server.SetScript(late);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(Exchange(sock, "ONE", nullptr, 50), 0);
    sock.m_bKeepLink = true;
    QTest::qWait(400);
    server.CloseClients();
    QVERIFY(server.WaitClientsClosed(2000));
    // No new connection can be made from here on. If the next request returned anything but -1, it
    // would have used the old connection.
    server.StopListening();
    // The late list and the close are waiting: the next request needs a new
    // connection (none comes) instead of taking the list as its answer.
    QCOMPARE(Inspect(sock, rx, &rxLen, 100), -1);
    QCOMPARE(rxLen, 0);
}

void TestMySock::inspection_declaredLength_readWholeUpToBuffer()
{
    // "VKT", 0x68, length 10002 little-endian, 0x68, order 9, 0x00, 10000
    // bytes of text, checksum, 0x16: 10011 bytes, in pieces well under a
    // second apart; the collection ends when the frame is whole.
    QByteArray frame("VKT\x68\x12\x27\x68\x09\x00", 9);
    // The declared length counts the order, the zero byte and the text: 2 + 10000 = 10002, which
    // is 0x2712 and is stored as 12 27. Seven bytes of head and two at the end bring the frame to
    // 10011.
    frame += QByteArray(10000, 'j');
    frame += QByteArray("\x00\x16", 2);
    TestTcpServer server;
    TestTcpServer::Script s;
    // The frame is split into 4000, 4000 and 2011 bytes. "TAIL" follows in a piece of its own and
    // must not be added, because the collection stops at the declared length and not at a pause.
    s.chunks << frame.left(4000) << frame.mid(4000, 4000) << frame.mid(8000) << "TAIL";
    s.gapMs = 50;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    // A frame of 10011 bytes doesn't fit a MaxReply buffer. The larger size must also be handed to
    // the exchange, as is done below.
    std::vector<unsigned char> rx(CMySock::MaxInspection);
    int rxLen = 0;
    QCOMPARE(Inspect(sock, rx.data(), &rxLen, 1000, int(rx.size())), 1);
    QCOMPARE(rxLen, frame.size());
    QCOMPARE(Bytes(rx.data(), rxLen), frame);
}

void TestMySock::inspection_declaredBeyondBuffer_refused()
{
    // Declares 0xFFFF bytes: more than the 4096-byte buffer given.
    QByteArray frame("VKT\x68\xFF\xFF\x68\x09\x00", 9);
    frame += QByteArray(5000, 'j');
    TestTcpServer server;
    server.SetReply(frame);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    // The whole frame would take 7 + 65535 + 2 = 65544 bytes. A declared length that can't fit is
    // refused with 0 and length 0, while a reply without one is cut to the buffer and accepted.
    QCOMPARE(Inspect(sock, rx, &rxLen), 0);
    QCOMPARE(rxLen, 0);
}

void TestMySock::framed_partialFrameThenSilence_lengthZero()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    s.chunks << QByteArray(10, 'K');
    s.expect = 31;
    server.SetScript(s);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx(31, 'F');
    unsigned char rx[CMySock::MaxReply];
    std::memset(rx, 0xEE, sizeof(rx));
    int rxLen = -7;
    // Ten bytes arrive, but 31 are required, so the window of 3 x 300 = 900 ms runs out and the
    // result is 0.
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, 300, 31), 0);
    // Nothing was copied, so nothing is reported received.
    QCOMPARE(rxLen, 0);
    QCOMPARE(rx[0], (unsigned char)0xEE);
}

void TestMySock::framed_silentPeer_windowIsThreeTimesWait_data()
{
    QTest::addColumn<int>("wait");
    // The client waits in steps of up to 500 ms, and the last step has to be shortened to what is
    // left of the window: 300 ms here, and 450 ms in the next row.
    QTest::newRow("100 ms: 300, not one 500 ms step") << 100;
    QTest::newRow("150 ms: 450") << 150;
    QTest::newRow("1000 ms: 3000, not 3500") << 1000;
}

void TestMySock::framed_silentPeer_windowIsThreeTimesWait()
{
    QFETCH(int, wait);
    QByteArray frame(31, 'R');
    TestTcpServer server;
    server.SetReply(frame, 31);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx(31, 'F');
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    // This exchange only sets up the connection. It is needed because the row with a wait of 100
    // would otherwise return -1 without waiting at all.
    QCOMPARE(sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, 1000, 31), 1);

    // On a clock that moves only by the client's own waits, a peer that says
    // nothing more costs exactly the window.
    server.SetSilent(31);
    CManualClock manual;
    // As in the upload test, nothing may leave the function until m_clock is back in use, since
    // manual is a local. The results are therefore kept in variables and checked afterwards.
    CClock::Set(&manual);
    const qint64 start = manual.Msecs();
    const int r = sock.SendData2(reinterpret_cast<unsigned char*>(tx.data()), 31, rx, &rxLen, wait, 31);
    const qint64 spent = manual.Msecs() - start;
    CClock::Set(m_clock);
    QCOMPARE(r, 0);
    QCOMPARE(rxLen, 0);
    // Exact equality is possible because real time does not move this clock. One step too many or
    // too few would show as a difference.
    QCOMPARE(spent, 3LL * wait);
}

void TestMySock::hostile_oldAnswerInSlowPieces_nextExchangeOnFreshConnection()
{
    // A late answer arrives as GPRS and Wi-Fi deliver it: in pieces more than
    // the drain's quiet time apart. The server never answers again.
    TestTcpServer server;
    server.SetReply("OK");
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    // A normal exchange first, so that the client holds a connection it considers fit for reuse
    // when ONE is sent.
    QCOMPARE(Exchange(sock, "ZERO", nullptr), 1);
    QVERIFY(sock.m_bKeepLink);

    TestTcpServer::Script old;
    // 20 pieces of 205 bytes make 4100 bytes, slightly more than a reply buffer holds. At 70 ms
    // apart they take 19 x 70 = 1330 ms to arrive.
    for (int k = 0; k < 20; ++k)
        old.chunks << QByteArray(205, 'O');
    old.delayMs = 1200; // far past ONE's window of 150 ms, also on a loaded machine
    old.gapMs = 70;
    server.SetScript(old);
    QCOMPARE(Exchange(sock, "ONE", nullptr, 50), 0);
    // The old answer starts 1200 ms after the request and runs for about 1330 ms, so after this
    // pause TWO is sent into the middle of it.
    QTest::qWait(1350); // the old answer is streaming in now
    server.SetSilent();
    QByteArray reply;
    // The server gives TWO no answer, so any reply here could only be made of old pieces.
    QCOMPARE(Exchange(sock, "TWO", &reply, 500), 0);
    QCOMPARE(reply, QByteArray());
    QCOMPARE(server.Accepted(), 2);
}

void TestMySock::exchange_statusFrameCutAtWindowEnd_nextOnFreshConnection()
{
    // The relay's status frame stops after five of its nine bytes: the rest
    // may still come, so the next request must not share the connection.
    TestTcpServer server;
    server.SetReply(QByteArray("VKT\x10\x00", 5));
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    // The five bytes are still delivered with result 1. That the frame is incomplete affects only
    // the connection, which must not be used again.
    QCOMPARE(Exchange(sock, "ONE", &reply), 1);
    QCOMPARE(reply, QByteArray("VKT\x10\x00", 5));
    server.SetReply("FRESH");
    QCOMPARE(Exchange(sock, "TWO", &reply), 1);
    QCOMPARE(reply, QByteArray("FRESH"));
    QCOMPARE(server.Accepted(), 2);
}

void TestMySock::inspection_unfinishedReply_nextOnFreshConnection_data()
{
    // Inspection replies whose rest may still be on its way.
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("result");
    // The head declares 0x64 = 100 bytes, but only the order, the zero byte and 20 bytes of text
    // arrive. What came is delivered with 1.
    QTest::newRow("list cut off") << QByteArray("VKT\x68\x64\x00\x68\x09\x00", 9) + QByteArray(20, 'j') << 1;
    // Five bytes end in the middle of the length: its low byte is there and its high byte is not.
    QTest::newRow("head too short to tell its length") << QByteArray("VKT\x68\x64", 5) << 1;
    QTest::newRow("list too long, refused")
        << QByteArray("VKT\x68\xFF\xFF\x68\x09\x00", 9) + QByteArray(100, 'j') << 0;
    // An empty first reply tells the test to make the server silent, so here the request gets no
    // answer at all.
    QTest::newRow("no answer") << QByteArray() << 0;
    // The length 4 covers the order, the zero byte and "{}", so the frame ends after 13 bytes.
    // "NEXT" lies behind that end and could be taken for the following reply.
    QTest::newRow("bytes past the list's end")
        << QByteArray("VKT\x68\x04\x00\x68\x09\x00{}\x00\x16", 13) + QByteArray("NEXT") << 1;
    QTest::newRow("no frame, filling the buffer") << QByteArray(CMySock::MaxReply, 'u') << 1;
}

void TestMySock::inspection_unfinishedReply_nextOnFreshConnection()
{
    QFETCH(QByteArray, first);
    QFETCH(int, result);
    // A whole list first, so that the connection is one kept for reuse.
    const QByteArray whole("VKT\x68\x04\x00\x68\x09\x00{}\x00\x16", 13);
    TestTcpServer server;
    server.SetReply(whole);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(Inspect(sock, rx, &rxLen), 1);
    if (first.isEmpty())
        server.SetSilent();
    else
        server.SetReply(first);
    // Depending on the row, the unfinished reply is handed over (1) or not (0). In both cases the
    // client must remember that the connection can't be trusted for the next request.
    QCOMPARE(Inspect(sock, rx, &rxLen), result);
    server.SetReply(whole);
    QCOMPARE(Inspect(sock, rx, &rxLen), 1);
    QCOMPARE(Bytes(rx, rxLen), whole);
    // The first two requests share one connection; the third needs the second. A count of 3 would
    // mean that the whole list at the start had not kept its connection.
    QCOMPARE(server.Accepted(), 2);
}

void TestMySock::hostile_streamThenSilent_nextOnFreshConnection_data()
{
    QTest::addColumn<bool>("streamOver");
    QTest::newRow("stream still coming at the next request") << false;
    QTest::newRow("stream over before the next request") << true;
}

void TestMySock::hostile_streamThenSilent_nextOnFreshConnection()
{
    // One request is answered with a long stream, in pieces further apart
    // than any quiet wait; then the server never answers again.
    QFETCH(bool, streamOver);
    TestTcpServer server;
    TestTcpServer::Script s;
    // Eight pieces of 1024 bytes are 8192 bytes, twice the reply buffer, so one exchange can't
    // take in the whole stream.
    for (int k = 0; k < 8; ++k)
        s.chunks << QByteArray(1024, char('a' + k));
    s.gapMs = 200;
    server.SetScript(s);
    PacedScript paced(server, m_clock);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "ONE", &reply), 1);
    // Only the first piece is checked, since the exchange may have collected further ones before
    // it returned.
    QVERIFY(reply.startsWith(QByteArray(1024, 'a')));
    server.SetSilent();
    // In this row the stream has ended before TWO is sent. The connection is quiet then, but what
    // is waiting on it is still the old answer.
    if (streamOver)
        QVERIFY(server.WaitIdle(30000)); // the whole stream waits on the connection
    QCOMPARE(Exchange(sock, "TWO", &reply), 0);
    QCOMPARE(reply, QByteArray());
    QCOMPARE(server.Accepted(), 2);
    // A third request must get nothing either, so no rest of the stream may turn up later than the
    // exchange right after it.
    QCOMPARE(Exchange(sock, "THREE", &reply), 0);
    QCOMPARE(reply, QByteArray());
}

void TestMySock::exchange_replyPastItsEnd_nextOnFreshConnection_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<bool>("fresh");
    const QByteArray status("VKT\x10\x00\x01\x00\x01\x16", 9);
    // The command exchange takes a frame by its bytes 3 and 4 alone.
    const QByteArray bare("ABC\x10\x00\x01\x00\x01\x16", 9);
    // The status frame has a known length of nine bytes. A reply that ends exactly there has
    // nothing behind it, so its connection can be used again.
    QTest::newRow("relay status frame alone: connection kept") << status << 9 << false;
    // All 12 bytes, 9 of the frame and 3 behind it, are delivered. More than the frame has come,
    // so the next request needs a new connection.
    QTest::newRow("relay status frame with bytes behind it") << status + QByteArray("OLD") << 12 << true;
    QTest::newRow("status frame without prefix alone: connection kept") << bare << 9 << false;
    QTest::newRow("status frame without prefix, bytes behind it") << bare + QByteArray("OLD") << 12 << true;
    QTest::newRow("reply beyond the 4096-byte buffer") << QByteArray(5000, 'r') << 4096 << true;
    // Whether more is behind a reply that fills the buffer cannot be told.
    QTest::newRow("reply that fills the 4096-byte buffer") << QByteArray(4096, 'r') << 4096 << true;
    // At 4095 bytes one place in the buffer stayed free, which shows that the read stopped for
    // lack of input and not for lack of room.
    QTest::newRow("reply a byte short of the buffer: connection kept")
        << QByteArray(4095, 'r') << 4095 << false;
}

void TestMySock::exchange_replyPastItsEnd_nextOnFreshConnection()
{
    QFETCH(QByteArray, first);
    QFETCH(int, delivered);
    QFETCH(bool, fresh);
    TestTcpServer server;
    server.SetReply(first);
    CMySock sock;
    sock.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray reply;
    QCOMPARE(Exchange(sock, "ONE", &reply), 1);
    // left() gives the whole reply when it is no longer than the count, so one comparison covers
    // the cut replies as well as the full ones.
    QCOMPARE(reply, first.left(delivered));
    server.SetReply("FRESH");
    QCOMPARE(Exchange(sock, "TWO", &reply), 1);
    QCOMPARE(reply, QByteArray("FRESH"));
    // Only a reply that ended with its frame, short of the buffer, shares
    // the connection.
    QCOMPARE(server.Accepted(), fresh ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestMySock)
#include "tst_mysock.moc"
