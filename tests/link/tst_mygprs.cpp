/*
 * Checks a front object that passes its calls on to one of two links, a serial QCom or a TCP
 * CMySock, picked by SetMyGPRSType. Type 0 picks the serial link, type 1 the TCP client and type 5
 * neither; a link stays alive while the other one is selected. The TCP cases talk to a small
 * server on the local machine, the serial ones to a pseudo-terminal linked into a TestRoot. A
 * clock that skips sleeps is set around each test, so long waits are counted but not spent.
 */
#include "CMyGPRS.h"
#include "CMySock.h"
#include "CPtyPeer.h"
#include "QCom.h"
#include "TestClocks.h"
#include "TestRoot.h"
#include "tst_mysock_server.h"

#include <QDir>
#include <QtTest>

#include <cstring>

class TestMyGPRS : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fresh_everyForwarderReturnsZero();
    void type5_selectsNothing();
    void setMyGPRSType_tcpTwice_createsOneClient();
    void tcpThenSerial_openPort_createsSerialBesideClient();
    void tcp_forwardsServerAndConnection();
    void tcp_requestAndReply_drainsStaleInputFirst();
    void tcp_setPrint_setsTraceOfSelected();
    void serial_setTime_changesNextExchange();
    void serial_openPort_opensDevice();

private:
    CSkipSleepClock* m_clock = nullptr;
};

void TestMyGPRS::init()
{
    m_clock = new CSkipSleepClock;
    CClock::Set(m_clock);
}

void TestMyGPRS::cleanup()
{
    // The clock is taken out of CClock before it is deleted, so nothing can ask a freed object for
    // the time.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

// The type is 0 from the start, yet there is no serial link behind it until SetMyGPRSType or
// OpenPort creates one. Until then a forwarder has to answer 0, false or null.
void TestMyGPRS::fresh_everyForwarderReturnsZero()
{
    CMyGPRS g;
    QCOMPARE(g.m_nType, 0);
    QVERIFY(!g.m_pQCom);
    QVERIFY(!g.m_pMySock);
    unsigned char buf[16] = {1, 2, 3};
    int len = 0;
    QCOMPARE(g.SendData(buf, 3), 0);
    QCOMPARE(g.SendData(buf, 3, buf, &len, 100), 0);
    QCOMPARE(g.RecvData(buf, &len), 0);
    QCOMPARE(g.ClosePort(), 0);
    QCOMPARE(g.IsOpen(), false);
    QCOMPARE(g.SetType(1), 0);
    QCOMPARE(g.SetSendType(1), 0);
    QCOMPARE(g.SetGPRSType(2), 0);
    QCOMPARE(g.ComClearBuf(), 0);
    QCOMPARE(g.GetType(), 0);
    QVERIFY(g.GetTcpSocket() == nullptr);
    QCOMPARE(g.SetTime(3500, 1200, 0), 0);
    QVERIFY(!g.IsSockConnected());
    // These four return nothing, so what counts is that they run without a link and leave both
    // pointers null.
    g.SetIPAndPort("127.0.0.1", 1);
    g.SetSockNULL();
    g.InitSock();
    g.SetPrint(true);
    // Nothing was created by any of these.
    QVERIFY(!g.m_pQCom);
    QVERIFY(!g.m_pMySock);
}

void TestMyGPRS::type5_selectsNothing()
{
    CMyGPRS g;
    QCOMPARE(g.SetMyGPRSType(5), 0);
    QCOMPARE(g.InitMyGPRS(), 0);
    // On a fresh object OpenPort would create the serial link by itself; with type 5 it must not.
    QCOMPARE(g.OpenPort("/dev/ttyS2", 9600), 0);
    unsigned char buf[4] = {0};
    QCOMPARE(g.SendData(buf, 1), 0);
    QCOMPARE(g.GetType(), 0);
    QVERIFY(!g.m_pQCom);
    QVERIFY(!g.m_pMySock);
}

void TestMyGPRS::setMyGPRSType_tcpTwice_createsOneClient()
{
    CMyGPRS g;
    QCOMPARE(g.SetMyGPRSType(1), 1);
    CMySock* first = g.m_pMySock;
    QVERIFY(first);
    // The result tells whether a link was created, so 0 is no failure here: the client from the
    // first call is still there and stays selected.
    QCOMPARE(g.SetMyGPRSType(1), 0);
    QCOMPARE(g.m_pMySock, first);
    QCOMPARE(g.MySock(), first);
    QVERIFY(!g.m_pQCom);
    QCOMPARE(g.GetType(), 1);
    QVERIFY(!g.IsOpen());
    // The client keeps a plain connection of its own: there is no Qt socket.
    QVERIFY(g.GetTcpSocket() == nullptr);
}

// Switches from TCP to serial and back. Each link is created once: both first selections return 1,
// and the return to type 1 gives 0 with the same client pointer as before.
void TestMyGPRS::tcpThenSerial_openPort_createsSerialBesideClient()
{
    TestRoot root;
    CMyGPRS g;
    QCOMPARE(g.SetMyGPRSType(1), 1);
    CMySock* sock = g.m_pMySock;
    QCOMPARE(g.SetMyGPRSType(0), 1);
    QVERIFY(g.m_pQCom);
    QCOMPARE(g.m_pMySock, sock);
    QVERIFY(g.m_pQCom->m_vecNodeStat.isEmpty());
    // No device under the root: opening fails but the object stays.
    QCOMPARE(g.OpenPort("/dev/ttyS2", 9600), 0);
    QVERIFY(g.m_pQCom);
    QCOMPARE(g.SetMyGPRSType(1), 0);
    QCOMPARE(g.m_pMySock, sock);
}

void TestMyGPRS::tcp_forwardsServerAndConnection()
{
    TestTcpServer server;
    CMyGPRS g;
    g.SetMyGPRSType(1);
    g.SetIPAndPort("127.0.0.1", server.Port());
    QCOMPARE(g.MySock()->SockIP(), QString("127.0.0.1"));
    QCOMPARE(g.MySock()->SockPort(), int(server.Port()));
    // Setting the address only stores it; the connection is made by InitSock.
    QVERIFY(!g.IsSockConnected());
    g.InitSock();
    QVERIFY(g.IsSockConnected());
    // The server may notice the connection a little later than the client, so the count is polled.
    QTRY_COMPARE(server.Accepted(), 1);
    // Set to true first so that the change made by SetSockNULL can be seen.
    g.MySock()->m_bKeepLink = true;
    g.SetSockNULL();
    QVERIFY(!g.MySock()->m_bKeepLink);
}

void TestMyGPRS::tcp_requestAndReply_drainsStaleInputFirst()
{
    TestTcpServer server;
    TestTcpServer::Script s;
    // The first answer comes in two parts 100 ms apart. The exchange returns with "ONE", so "LATE"
    // arrives when nobody is waiting for it and must not turn up in the next reply.
    s.chunks << "ONE"
             << "LATE";
    s.gapMs = 100;
    server.SetScript(s);
    CMyGPRS g;
    g.SetMyGPRSType(1);
    g.SetIPAndPort("127.0.0.1", server.Port());
    QByteArray tx("REQ");
    unsigned char rx[CMySock::MaxReply];
    int rxLen = 0;
    QCOMPARE(g.SendData(reinterpret_cast<unsigned char*>(tx.data()), 3, rx, &rxLen, 1000), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rx), rxLen), QByteArray("ONE"));
    QTest::qWait(300); // the late second part has arrived by now
    server.SetReply("TWO");
    QCOMPARE(g.SendData(reinterpret_cast<unsigned char*>(tx.data()), 3, rx, &rxLen, 1000), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rx), rxLen), QByteArray("TWO"));
    // The late part was cleared, and the request went out on a connection
    // of its own, where nothing more of the old answer can reach it.
    QCOMPARE(server.Accepted(), 2);
}

void TestMyGPRS::tcp_setPrint_setsTraceOfSelected()
{
    CMyGPRS g;
    g.SetMyGPRSType(1);
    g.SetMyGPRSType(0);
    g.SetPrint(true);
    // Only the selected link gets the trace flag. The client exists as well but stays silent until
    // type 1 is selected again.
    QVERIFY(g.m_pQCom->m_bTrace);
    QVERIFY(!g.m_pMySock->m_bTrace);
    g.SetMyGPRSType(1);
    g.SetPrint(true);
    QVERIFY(g.m_pMySock->m_bTrace);
    QCOMPARE(g.SetTime(1, 2, 3), 1);
}

void TestMyGPRS::serial_setTime_changesNextExchange()
{
    TestRoot root;
    CPtyPeer peer;
    QVERIFY(peer.IsValid());
    QVERIFY(peer.LinkAs("/dev/ttyS2"));
    // Takes every six bytes as one request, the length of tx below, and returns 0 to wait for
    // more. Three tries thus make three requests and 18 bytes.
    peer.SetFramer([](const QByteArray& b) { return b.size() >= 6 ? 6 : 0; });
    peer.Start();
    CMyGPRS g;
    QCOMPARE(g.SetMyGPRSType(0), 1);
    // The link has to exist before this call, since without one SetTime returns 0 and the times go
    // nowhere.
    QCOMPARE(g.SetTime(3500, 1200, 0), 1);
    QCOMPARE(g.m_pQCom->m_time.nSendWait, 3500);
    QCOMPARE(g.m_pQCom->m_time.nRetryWait, 1200);
    QCOMPARE(g.SetType(0), 1); // 1000 ms per receive attempt
    QCOMPARE(g.OpenPort("/dev/ttyS2", 9600), 1);
    QVERIFY(g.IsOpen());
    unsigned char tx[6] = {0x10, 0x5A, 0x03, 0x00, 0x5D, 0x16};
    unsigned char rx[300];
    int rxLen = 0;
    const qint64 sleptBefore = m_clock->Slept();
    QCOMPARE(g.SendData(tx, 6, rx, &rxLen, 100), 0);
    // Three tries, each sleeping the wait after sending and the pause after
    // the silent attempt (the attempts' own polling comes on top).
    QVERIFY(m_clock->Slept() - sleptBefore >= 3 * (3500 + 1200));
    QVERIFY(peer.WaitForRequests(3, 2000));
    QCOMPARE(peer.Received().size(), 18);
}

void TestMyGPRS::serial_openPort_opensDevice()
{
    TestRoot root;
    CPtyPeer peer;
    QVERIFY(peer.IsValid());
    QVERIFY(peer.LinkAs("/dev/ttyS2"));
    peer.Start();
    CMyGPRS g;
    // No type was set before: on a fresh object, whose type is 0, OpenPort creates the serial link
    // itself.
    QCOMPARE(g.OpenPort("/dev/ttyS2", 9600), 1);
    QVERIFY(g.m_pQCom);
    QVERIFY(g.IsOpen());
    unsigned char tx[3] = {'V', 'K', 'T'};
    // This form takes no reply buffer and returns 1 once the bytes are sent, so the test has to
    // wait for the peer to read them.
    QCOMPARE(g.SendData(tx, 3), 1);
    QVERIFY(peer.WaitForRequests(1, 2000));
    QCOMPARE(peer.Received(), QByteArray("VKT"));
    QCOMPARE(g.ClosePort(), 1);
    QVERIFY(!g.IsOpen());
}

QTEST_GUILESS_MAIN(TestMyGPRS)
#include "tst_mygprs.moc"
