// The ID worker on a pty with the simulated radio module and control box.
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "CSimRadioNet.h"
#include "QCom.h"
#include "SetIDWorkThread.h"
#include "TestClocks.h"
#include "TestRoot.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Keeps the writes of the two routing requests, in order, so that other writes do not upset the
// comparisons.
QVector<QPair<int, int>> RoutingWrites(const CRecordingFpga& fpga)
{
    QVector<QPair<int, int>> out;
    for (const auto& w : fpga.Writes())
        if (w.first == CFpgaDevice::ReqInistType || w.first == CFpgaDevice::ReqConnectType)
            out.append(w);
    return out;
}

} // namespace

// SetValue as the owner window sees it: emitted in the worker's thread,
// delivered queued into the test's thread, so the list is filled and read in
// one thread (a QSignalSpy would be filled by the worker while the test reads).
class CValueSpy : public QObject
{
public:
    explicit CValueSpy(SetIDWorkThread* worker)
    {
        connect(
            worker, &SetIDWorkThread::SetValue, this,
            [this](int kind, int value) {
                m_values.append({kind, value});
            },
            Qt::QueuedConnection);
    }
    // The count grows only while the test's thread runs its event loop, so tests reach it through
    // qWait() or the QTRY macros, not by a plain loop.
    int count() const { return m_values.size(); }
    QList<QVariant> at(int i) const { return m_values.at(i); }

private:
    QList<QList<QVariant>> m_values;
};

// The tests drive the worker in two ways: ServeRequest() runs one request in the test's own thread
// and returns its result, while Start() with GetID() or SetID() has it served in the worker's
// thread and reported through SetValue.
class TestSetID : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void request_framesAndResults_data();
    void request_framesAndResults();
    void read_idWithTopBitSet_arrivesNegative_data();
    void read_idWithTopBitSet_arrivesNegative();
    void request_portRoutedAndOpenedPerDevice_data();
    void request_portRoutedAndOpenedPerDevice();
    void request_existingPortClosedAndReopened();

    void silentDevice_twoTriesThenMinusOne_data();
    void silentDevice_twoTriesThenMinusOne();
    void firstTryUnanswered_secondTryAnswers();
    void hostWrite_wrongLengthReply_failsAtOnce();
    void notAccepted_requestServedAgain_data();
    void notAccepted_requestServedAgain();
    void neverAccepted_boundedRoundsThenMinusOne();
    void finishDuringRepeats_noFurtherRound();
    void openFails_minusOneWithoutSending();
    void unknownKind_refusedWithoutTouchingPort();

    void busLockHeld_requestWaitsForIt();
    void worker_servesQueuedRequestsAndSignals();
    void worker_finishWhileWaiting_endsWithinOneCycle();
    void worker_nextRequestSentOnSetValue_isServed();

private:
    QVector<QByteArray> Requests() const { return m_peer->Requests(); }

    TestRoot* m_root = nullptr;
    CPtyPeer* m_peer = nullptr;
    CSimRadioNet* m_net = nullptr;
    CRecordingFpga* m_fpga = nullptr;
    CFastClock* m_clock = nullptr;
};

void TestSetID::init()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    m_clock = new CFastClock(25);
    CClock::Set(m_clock);
    m_fpga = new CRecordingFpga;
    fdgpmc = 3;
    m_peer = new CPtyPeer;
    QVERIFY(m_peer->IsValid());
    QVERIFY(m_peer->LinkAs(QStringLiteral("/dev/ttyS1")));
    m_net = new CSimRadioNet;
    // The peer is not started here: a test first sets IDs, silence or scripted replies and then
    // calls Start(), so the first request already meets them.
    m_net->Serve(*m_peer);
}

void TestSetID::cleanup()
{
    delete m_peer;
    m_peer = nullptr;
    delete m_net;
    m_net = nullptr;
    // The worker creates this port and leaves it behind, so it is deleted here.
    // unknownKind_refusedWithoutTouchingPort relies on the null pointer to show that no port was
    // made.
    delete myInistCom;
    myInistCom = nullptr;
    fdgpmc = -1;
    delete m_fpga;
    m_fpga = nullptr;
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
    delete m_root;
    m_root = nullptr;
}

void TestSetID::request_framesAndResults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("result");

    // Simulated values: host ID 5000, control-box ID 1111, sub-node 1.
    QTest::newRow("read host ID") << 0 << 0 << Hex("AA FA 01") << 5000;
    QTest::newRow("read control-box ID") << 1 << 0 << Hex("10 89 02 00 8B 16") << 1111;
    // The value goes in twice: its low byte as the fourth byte, and all four bytes, high byte
    // first, as bytes 12 to 15. 100 gives 64 and 00 00 00 64; 99999 is 0001869F and gives 9F and
    // 00 01 86 9F.
    QTest::newRow("write host ID 100")
        << 2 << 100 << Hex("AA FA 03 64 01 03 07 03 02 01 01 00 00 00 64 00 00") << 0;
    QTest::newRow("write host ID 99999")
        << 2 << 99999 << Hex("AA FA 03 9F 01 03 07 03 02 01 01 00 01 86 9F 00 00") << 0;
    // The two length bytes count what lies between the second 68 and the check byte, here eight
    // bytes, and the check byte is the low byte of their sum: 88 + 02 + 64 = EE.
    QTest::newRow("write control-box ID 100")
        << 3 << 100 << Hex("68 08 08 68 88 02 00 00 00 64 00 00 EE 16") << 0;
    // 88 + 02 + 00 + 01 + 86 + 9F = 01B0 -> B0.
    QTest::newRow("write control-box ID 99999")
        << 3 << 99999 << Hex("68 08 08 68 88 02 00 01 86 9F 00 00 B0 16") << 0;
    QTest::newRow("read sub-node") << 5 << 0 << Hex("10 4F 00 00 4F 16") << 1;
    // 0A + 02 + 03 + 02 + 64 + 0B + EA = 016A, so the check byte is 6A.
    QTest::newRow("write sub-node 3") << 6 << 3 << Hex("68 07 07 68 0A 02 03 02 64 0B EA 6A 16") << 0;
    // Only the low byte of the value reaches the frame.
    QTest::newRow("write sub-node 0x105") << 6 << 0x105 << Hex("68 07 07 68 0A 02 05 02 64 0B EA 6C 16") << 0;
}

void TestSetID::request_framesAndResults()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QByteArray, frame);
    QFETCH(int, result);
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(kind, value), result);
    const QVector<QByteArray> sent = Requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().toHex(' '), frame.toHex(' '));
    // A write returns 0 whatever the value, so the simulator's own state is read to show that the
    // value arrived.
    if (kind == 2)
        QCOMPARE(m_net->HostID(), quint32(value));
    if (kind == 3)
        QCOMPARE(m_net->BoxID(), quint32(value));
    if (kind == 6)
        QCOMPARE(m_net->SubNode(), value & 0xFF);
}

void TestSetID::read_idWithTopBitSet_arrivesNegative_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("result");
    // The 32 bits are kept and read as a signed int: 80000001 becomes -2147483647, and FFFFFFFE
    // below becomes -2.
    QTest::newRow("host 80000001") << 0 << 0x80000001u << int(0x80000001u);
    QTest::newRow("host 0001869F") << 0 << 0x0001869Fu << 99999;
    QTest::newRow("box FFFFFFFE") << 1 << 0xFFFFFFFEu << -2;
    // Four different bytes would show up a wrong byte order.
    QTest::newRow("box 12345678") << 1 << 0x12345678u << 0x12345678;
}

void TestSetID::read_idWithTopBitSet_arrivesNegative()
{
    QFETCH(int, kind);
    QFETCH(uint, id);
    QFETCH(int, result);
    m_net->SetHostID(id);
    m_net->SetBoxID(id);
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(kind, 0), result);
}

void TestSetID::request_portRoutedAndOpenedPerDevice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("linkType");
    QTest::addColumn<bool>("host");
    // The kinds fall into two groups: 0 and 2 talk to the host at 9600 baud with link type 3,
    // while 1, 3, 5 and 6 use 4800 baud with link type 0.
    QTest::newRow("read host") << 0 << 9600 << 3 << true;
    QTest::newRow("write host") << 2 << 9600 << 3 << true;
    QTest::newRow("read box") << 1 << 4800 << 0 << false;
    QTest::newRow("write box") << 3 << 4800 << 0 << false;
    QTest::newRow("read sub-node") << 5 << 4800 << 0 << false;
    QTest::newRow("write sub-node") << 6 << 4800 << 0 << false;
}

void TestSetID::request_portRoutedAndOpenedPerDevice()
{
    QFETCH(int, kind);
    QFETCH(int, baud);
    QFETCH(int, linkType);
    QFETCH(bool, host);
    m_peer->Start();
    SetIDWorkThread worker;
    // A write returns 0 and a read returns the simulated ID or sub-node, so the check is just that
    // the request did not fail. The 7 matters to the writes alone.
    QVERIFY(worker.ServeRequest(kind, 7) >= 0);
    QVERIFY(myInistCom);
    // The worker must have a port object of its own and not borrow the data-box line's.
    QVERIFY(myInistCom != myDataCom);
    QCOMPARE(myInistCom->m_nBaud, baud);
    QCOMPARE(myInistCom->m_nLinkType, linkType);
    QCOMPARE(myInistCom->m_time.nSendWait, 800);
    QCOMPARE(myInistCom->m_time.nRetryWait, 800);
    // A host request writes 0 to both routing requests, in this order; a control-box request
    // writes 1 to the second alone.
    QVector<QPair<int, int>> expected;
    if (host)
        expected = {{CFpgaDevice::ReqInistType, 0}, {CFpgaDevice::ReqConnectType, 0}};
    else
        expected = {{CFpgaDevice::ReqConnectType, 1}};
    // The routing stays as the worker left it: restoring it is the owner's.
    QCOMPARE(RoutingWrites(*m_fpga), expected);
}

void TestSetID::request_existingPortClosedAndReopened()
{
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(0, 0), 5000);
    QCom* port = myInistCom;
    QCOMPARE(port->m_nBaud, 9600);
    QCOMPARE(worker.ServeRequest(1, 0), 1111);
    // The same object, reopened at the control box's speed.
    QCOMPARE(myInistCom, port);
    QCOMPARE(port->m_nBaud, 4800);
    QVERIFY(port->IsOpen());
}

void TestSetID::silentDevice_twoTriesThenMinusOne_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("read host") << 0;
    QTest::newRow("write host") << 2;
    QTest::newRow("read box") << 1;
    QTest::newRow("write box") << 3;
    QTest::newRow("read sub-node") << 5;
    QTest::newRow("write sub-node") << 6;
}

void TestSetID::silentDevice_twoTriesThenMinusOne()
{
    QFETCH(int, kind);
    m_net->SetHostSilent(true);
    m_net->SetBoxSilent(true);
    m_peer->Start();
    SetIDWorkThread worker;
    // Slept() adds up the pauses asked for, not the time that passed, so a slow machine cannot
    // change the result. The bound checked at the end is 2 x 5600 = 11200 ms, about 448 ms of real
    // time.
    const qint64 before = m_clock->Slept();
    QCOMPARE(worker.ServeRequest(kind, 42), -1);
    // Two exchanges of three sends each, no third exchange (the worker has
    // returned; the peer may still be reading the last send on a loaded machine).
    QTRY_COMPARE_WITH_TIMEOUT(Requests().size(), 6, 30000);
    const QVector<QByteArray> sent = Requests();
    QCOMPARE(sent.size(), 6);
    for (const QByteArray& r : sent)
        QCOMPARE(r, sent.first());
    // Each unanswered exchange ends with the port's 800 ms pause before the
    // next one: 3 x (800 + 800) per exchange plus 800 after it.
    QVERIFY(m_clock->Slept() - before >= 2 * (3 * 1600 + 800));
}

void TestSetID::firstTryUnanswered_secondTryAnswers()
{
    // The script answers first: three silent sends (the whole first
    // exchange), then the module answers.
    m_peer->AddReply(QByteArray());
    m_peer->AddReply(QByteArray());
    m_peer->AddReply(QByteArray());
    m_net->SetHostID(0x00012345u);
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(0, 0), 0x12345);
    // Three sends of the first exchange and one of the second, which is answered at once.
    QCOMPARE(Requests().size(), 4);
}

void TestSetID::hostWrite_wrongLengthReply_failsAtOnce()
{
    // These six bytes do arrive, so the port has no reason to resend, and the worker takes the
    // refusal as final: one request instead of the six a silent host gets, and the host ID stays
    // at 5000.
    m_net->SetHostWriteReply(QByteArray("ERR1\r\n"));
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(2, 100), -1);
    QCOMPARE(Requests().size(), 1);
    QCOMPARE(m_net->HostID(), quint32(5000));
}

void TestSetID::notAccepted_requestServedAgain_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("host read, busy lines") << 0 << 5000;
    QTest::newRow("host write, busy lines") << 2 << 0;
    QTest::newRow("box read, data frames") << 1 << 1111;
    QTest::newRow("box write, data frames") << 3 << 0;
    QTest::newRow("sub-node read, data frames") << 5 << 1;
}

void TestSetID::notAccepted_requestServedAgain()
{
    QFETCH(int, kind);
    QFETCH(int, result);
    // Two replies are spoiled on each device, as many as one round has tries; the kind decides
    // which of the two counts is used up.
    m_net->SetHostBusyNext(2);
    m_net->SetBoxDataNext(2);
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(kind, 77), result);
    // Both tries of the first round got a reply that was not accepted; the
    // second round prepared the port again and was answered.
    QCOMPARE(Requests().size(), 3);
    const int routing = RoutingWrites(*m_fpga).size();
    // Routing is done once a round, with two writes for the host and one for the control box, so
    // two rounds give 4 or 2.
    QCOMPARE(routing, (kind == 0 || kind == 2) ? 4 : 2);
}

void TestSetID::neverAccepted_boundedRoundsThenMinusOne()
{
    m_net->SetHostBusyNext(1000);
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(0, 0), -1);
    // A busy reply still ends the port's exchange, so a try costs one request and the count shows
    // the limit directly.
    QCOMPARE(Requests().size(), SetIDWorkThread::TRIES * SetIDWorkThread::MAX_ROUNDS);
}

void TestSetID::finishDuringRepeats_noFurtherRound()
{
    SetIDWorkThread worker;
    m_net->SetBoxDataNext(1000);
    // The owner finishes the worker while the first round is being served.
    CSimRadioNet* net = m_net;
    // This responder takes the place of the one set in init(). It is called while ServeRequest()
    // waits for the reply, so Finish() arrives in the middle of a round.
    m_peer->SetResponder([&worker, net](const QByteArray& request) {
        worker.Finish();
        QByteArray out;
        for (const QByteArray& f : net->Handle(request, 0))
            out.append(f);
        return out;
    });
    m_peer->Start();
    QCOMPARE(worker.ServeRequest(1, 0), -1);
    // Finish() came with the first request, yet the remaining tries of that round are still made;
    // what it prevents is a further round.
    QCOMPARE(Requests().size(), SetIDWorkThread::TRIES);
}

void TestSetID::openFails_minusOneWithoutSending()
{
    QVERIFY(QFile::remove(m_root->Root() + "/dev/ttyS1"));
    m_peer->Start();
    SetIDWorkThread worker;
    QCOMPARE(worker.ServeRequest(0, 0), -1);
    QCOMPARE(worker.ServeRequest(3, 100), -1);
    QVERIFY(Requests().isEmpty());
    // The port object is made before the opening fails, so it exists but stays closed.
    QVERIFY(myInistCom);
    QVERIFY(!myInistCom->IsOpen());
}

void TestSetID::unknownKind_refusedWithoutTouchingPort()
{
    m_peer->Start();
    SetIDWorkThread worker;
    // 4 lies between the kinds in use and -1 below them; both must be turned down before a port is
    // created or routed.
    QCOMPARE(worker.ServeRequest(4, 0), -1);
    QCOMPARE(worker.ServeRequest(-1, 0), -1);
    QVERIFY(!myInistCom);
    QVERIFY(RoutingWrites(*m_fpga).isEmpty());
    QVERIFY(Requests().isEmpty());
}

void TestSetID::busLockHeld_requestWaitsForIt()
{
    m_peer->Start();
    SetIDWorkThread worker;
    CValueSpy values(&worker);
    gCtrlInfo.m_mutexCom.lock();
    worker.Start();
    worker.GetID(1);
    // A test's exchange holds the line: nothing may reach the device.
    QTest::qWait(150);
    // 150 ms of real time are 3750 ms on the worker's clock. qWait() also runs the event loop, so
    // a SetValue sent too early would have been delivered and counted.
    QVERIFY(Requests().isEmpty());
    QVERIFY(RoutingWrites(*m_fpga).isEmpty());
    QCOMPARE(values.count(), 0);
    gCtrlInfo.m_mutexCom.unlock();
    QTRY_COMPARE_WITH_TIMEOUT(values.count(), 1, 5000);
    QCOMPARE(values.at(0).at(0).toInt(), 1);
    QCOMPARE(values.at(0).at(1).toInt(), 1111);
    // Finish() comes before Continue(), so a worker let go again finds the end already asked for.
    // A running QThread must not be destroyed, so the test then waits for it to end.
    worker.Finish();
    worker.Continue();
    QVERIFY(worker.wait(2000));
}

void TestSetID::worker_servesQueuedRequestsAndSignals()
{
    m_peer->Start();
    SetIDWorkThread worker;
    CValueSpy values(&worker);
    worker.Start();
    // The worker starts paused, and must stay so without a request for 30 ms of real time, which
    // is 750 ms on its clock.
    QVERIFY(worker.m_bPause);
    QTest::qWait(30);
    QVERIFY(Requests().isEmpty());

    worker.GetID(0);
    QTRY_COMPARE_WITH_TIMEOUT(values.count(), 1, 5000);
    QCOMPARE(values.at(0), (QList<QVariant>{0, 5000}));
    // SetValue can arrive before the worker has gone back to waiting, so the flag is polled, not
    // read once.
    QTRY_VERIFY(worker.m_bPause);

    worker.SetID(2, 100);
    QTRY_COMPARE_WITH_TIMEOUT(values.count(), 2, 5000);
    QCOMPARE(values.at(1), (QList<QVariant>{2, 0}));
    QCOMPARE(m_net->HostID(), quint32(100));

    worker.SetID(6, 9);
    QTRY_COMPARE_WITH_TIMEOUT(values.count(), 3, 5000);
    QCOMPARE(values.at(2), (QList<QVariant>{6, 0}));
    QCOMPARE(m_net->SubNode(), 9);

    // Waiting again: no request is served twice.
    QTest::qWait(50);
    QCOMPARE(values.count(), 3);
    QCOMPARE(Requests().size(), 3);

    worker.Finish();
    worker.Continue();
    QVERIFY(worker.wait(2000));
}

void TestSetID::worker_finishWhileWaiting_endsWithinOneCycle()
{
    SetIDWorkThread worker;
    worker.Start();
    QTest::qWait(20);
    QVERIFY(worker.isRunning());
    // The clock counts a pause when it begins, so the one the worker is in is already part of this
    // sum, and after Finish() at most one more may be added.
    const qint64 slept = m_clock->Slept();
    worker.Finish();
    QVERIFY(worker.wait(30000));
    // One poll of the flags at most: counted in the pauses the worker asked
    // for, not in the time a loaded machine takes to wake it.
    QVERIFY2(m_clock->Slept() - slept <= SetIDWorkThread::WAIT_MS,
             qPrintable(QString::number(m_clock->Slept() - slept)));
    QVERIFY(Requests().isEmpty());
}

void TestSetID::worker_nextRequestSentOnSetValue_isServed()
{
    m_peer->Start();
    SetIDWorkThread worker;
    CValueSpy values(&worker);
    // An owner that asks for the next value as soon as the first one arrives
    // (here at once, in the worker's own thread).
    bool asked = false;
    // The slot runs inside the worker's emit, before the worker has gone back to its pause. A
    // request made at that moment must not be lost to the pause that follows.
    connect(
        &worker, &SetIDWorkThread::SetValue, &worker,
        [&worker, &asked](int, int) {
            // Without the guard the answer to the second request would ask again, and the requests
            // would not stop. The flag is touched in the worker's thread alone while it runs, so
            // it needs no lock.
            if (!asked) {
                asked = true;
                worker.GetID(5);
            }
        },
        Qt::DirectConnection);
    worker.Start();
    worker.GetID(1);
    QTRY_COMPARE_WITH_TIMEOUT(values.count(), 2, 5000);
    QCOMPARE(values.at(0), (QList<QVariant>{1, 1111}));
    QCOMPARE(values.at(1), (QList<QVariant>{5, 1}));
    worker.Finish();
    worker.Continue();
    QVERIFY(worker.wait(2000));
}

// The application object made here provides the event loop that the queued SetValue signals need,
// without a display.
QTEST_GUILESS_MAIN(TestSetID)
#include "tst_setid.moc"
