// Connecting a data box over the radio module and the wired link, on a pty
// with simulated boxes at nodes 3 and 7.
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "ConnectThread.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "CSimDevice.h"
#include "CSimRadioNet.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "TestClocks.h"
#include "TestRoot.h"
#include "WarnThread.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// The spaces are stripped before decoding, so a frame can be written byte by byte as it goes over
// the line: "10 40 02" gives the three bytes 0x10, 0x40 and 0x02.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Raw gauge positions of the simulated boxes (mm), channels 1-4 fitted.
const double kStart[12] = {5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0};

// Values written for the choice of link, in the order they were made; other FPGA requests are
// filtered out. Order and number both matter to the callers: {1, 1} means that the choice was made
// twice.
QVector<int> ConnectTypeWrites(const CRecordingFpga& fpga)
{
    QVector<int> out;
    for (const auto& w : fpga.Writes())
        if (w.first == CFpgaDevice::ReqConnectType)
            out.append(w.second);
    return out;
}

// Tries the bus mutex without blocking, so a lock left behind by a connection fails the check
// instead of hanging the test. The lock taken by the probe must be given back at once, or the
// probe itself would keep the bus.
bool BusFree()
{
    if (!gCtrlInfo.m_mutexCom.tryLock())
        return false;
    gCtrlInfo.m_mutexCom.unlock();
    return true;
}

} // namespace

// Each test adjusts the boxes, the mute set or the test object that init() prepared, then calls
// Go() to start the peer and Run() to connect. Changes to m_mute must come before Go(), which
// takes a copy; boxes can also be changed later through CSimDevice::Edit.
class TestConnect : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so no row
    // sees the switches, nodes or requests of the one before.
    void init();
    void cleanup();

    void radio_goodReply_nodeAndNodeListFromAnswer();
    void radio_inItsThread_whileTheWindowReadsTheTest();
    void radio_requestsWakeThenConnect();
    void radio_malformedReply_fails_data();
    void radio_malformedReply_fails();
    void radio_silentBox_fails();

    void wired_linkSteps_nodeFromLongFrame();
    void wired_firstLinkFailure_retriedOnceWithFlush();
    void wired_failureWithoutFirstLink_reportedAtOnce();
    void wired_silentBox_failsAfterOneRetry();
    void wired_longFrameMissing_neverRetried();

    void firstReading_fails_reportsFailureAndWarns();
    void firstReading_gaugesByProgressState_data();
    void firstReading_gaugesByProgressState();
    void adPointsAndCoefficient_data();
    void adPointsAndCoefficient();

    void thread_oneSignalPerStart();
    void thread_noTestOrNoLine_failsWithoutSending();

private:
    // Starts the peer; requests whose control byte is muted get no answer.
    void Go();
    // Connects slot 0 in the calling thread and returns what Connect() returned; the signalled
    // result goes to m_results.
    bool Run();

    // Owned here as plain pointers, because the test object outlives the single tests and
    // cleanup() has to delete in a fixed order.
    TestRoot* m_root = nullptr;
    CFastClock* m_clock = nullptr;
    CRecordingFpga* m_fpga = nullptr;
    CSimDevice* m_field = nullptr;
    CSimRadioNet* m_net = nullptr;
    CPtyPeer* m_peer = nullptr;
    QCom* m_com = nullptr;
    WarnThread* m_player = nullptr;
    CZEVExp* m_exp = nullptr;
    // Control bytes of short frames that get no answer, for example 0x4B for the full reading.
    QSet<int> m_mute;
    // One entry for each SetConnect signal of slot 0, so a comparison with a one-element list also
    // proves that the result was reported exactly once.
    QVector<bool> m_results;
};

// Builds the bench from the bottom up: root, clock, FPGA, boxes, radio net, peer, port, test. The
// peer has to own the name /dev/ttyS1 before the port opens it, and it stays unstarted until Go()
// so that a test can still change the set-up.
void TestConnect::init()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    // The peer answers in real time: a reply window of 1000 ms on this clock
    // is 200 ms of real time, far above what a loaded machine needs to answer.
    m_clock = new CFastClock(5);
    CClock::Set(m_clock);
    m_fpga = new CRecordingFpga;
    fdgpmc = 3;
    gbZhuaBao = false;
    SENSORNUM = 8;
    // Lets the wired link use its single retry; tests that need the other case clear it
    // themselves.
    gCtrlInfo.m_bFirstLink = true;

    m_field = new CSimDevice;
    // The two boxes differ in address and identifier, so a check can tell which one answered: the
    // radio tests reach node 7, the wired ones end at node 3.
    CSimBox::Config three;
    three.address = 3;
    three.boxId = 0x00000333u;
    CSimBox::Config seven;
    seven.address = 7;
    seven.boxId = 0x00001234u;
    for (int k = 0; k < 12; ++k)
        three.start[k] = seven.start[k] = kStart[k];
    m_field->AddBox(three); // the box on the wire
    m_field->AddBox(seven);
    // The pointer is copied into the lambda, so the net refers to the field directly. The field
    // must therefore outlive the net.
    CSimDevice* field = m_field;
    m_net = new CSimRadioNet([field](const QByteArray& r, qint64 t) { return field->Handle(r, t); });
    m_peer = new CPtyPeer;
    QVERIFY(m_peer->IsValid());
    QVERIFY(m_peer->LinkAs(QStringLiteral("/dev/ttyS1")));
    m_mute.clear();

    m_com = new QCom;
    m_com->SetType(0);
    m_com->m_time.SetTime(5, 5);
    QCOMPARE(m_com->OpenPort("/dev/ttyS1", 9600), 1);
    myDataCom = m_com;

    m_player = new WarnThread;
    m_pWarnThread = m_player;
    // Slots other than 0 stay empty; thread_noTestOrNoLine_failsWithoutSending() relies on slot 2
    // being free.
    for (auto& slot : pZEVExp)
        slot = nullptr;
    m_exp = new CZEVExp(0);
    pZEVExp[0] = m_exp;
    // Radio to node 7 is the default; the wired tests override the link type.
    m_exp->m_byAddr = 7;
    m_exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_RADIO;
    m_results.clear();
}

// Users go before what they use: the peer's responder calls the net, and the net calls the field.
// The global pointers are cleared before their objects are deleted, so none of them is left
// dangling between two tests.
void TestConnect::cleanup()
{
    delete m_peer;
    m_peer = nullptr;
    pZEVExp[0] = nullptr;
    delete m_exp;
    m_exp = nullptr;
    m_pWarnThread = nullptr;
    delete m_player;
    m_player = nullptr;
    myDataCom = nullptr;
    delete m_com;
    m_com = nullptr;
    delete m_net;
    m_net = nullptr;
    delete m_field;
    m_field = nullptr;
    fdgpmc = -1;
    delete m_fpga;
    m_fpga = nullptr;
    // The global clock must let go of m_clock before it is deleted.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
    delete m_root;
    m_root = nullptr;
    // A wired retry clears this flag, and being global it would carry over into the next test.
    gCtrlInfo.m_bFirstLink = true;
}

// Puts the simulated net behind the peer, with the muted requests filtered out first, and starts
// it.
void TestConnect::Go()
{
    m_net->Serve(*m_peer);
    // The responder works on its own copy of the set, so later changes to m_mute have no effect on
    // a running peer.
    const QSet<int> mute = m_mute;
    CSimRadioNet* net = m_net;
    m_peer->SetResponder([mute, net](const QByteArray& request) {
        QByteArray out;
        // Only short frames, which start with 0x10, can be muted, and the control byte is their
        // second byte. With 0x4B in the set, 10 4B 07 00 52 16 gets an empty reply, while the
        // connect request 10 43 07 12 5C 16 still reaches the box.
        if (request.size() >= 2 && request[0] == char(0x10) && mute.contains((unsigned char)request[1]))
            return out;
        // One request can bring several frames; they are joined and go back as one reply.
        for (const QByteArray& f : net->Handle(request, ZevMsecs()))
            out.append(f);
        return out;
    });
    m_peer->Start();
}

bool TestConnect::Run()
{
    ConnectThread thread;
    thread.m_nID = 0;
    connect(
        &thread, &ConnectThread::SetConnect, this,
        [this](int slot, bool ok) {
            // With a direct connection this runs inside the emit, so m_results is filled by the
            // time Connect() returns, without an event loop.
            if (slot == 0)
                m_results.append(ok);
        },
        Qt::DirectConnection);
    const bool ok = thread.Connect();
    return ok;
}

void TestConnect::radio_goodReply_nodeAndNodeListFromAnswer()
{
    // A stale node 9 is put in first: the list must be replaced by the answer, not extended, so
    // one entry with address 7 has to remain.
    m_com->m_vecNodeStat.append(_RF_NODE_STAT_S{9, 9, 9});
    Go();
    QVERIFY(Run());
    QCOMPARE(m_results, (QVector<bool>{true}));
    QCOMPARE(int(m_exp->m_byAddr), 7);
    QCOMPARE(m_com->m_vecNodeStat.size(), 1);
    QCOMPARE(m_com->m_vecNodeStat[0].nAddr, 7);
    QCOMPARE(m_com->m_vecNodeStat[0].nID, 0x1234u);
    QCOMPARE(m_com->m_vecNodeStat[0].nState, 0);
    QCOMPARE(ConnectTypeWrites(*m_fpga), (QVector<int>{0}));
    QVERIFY(BusFree());
}

void TestConnect::radio_inItsThread_whileTheWindowReadsTheTest()
{
    // The window keeps drawing while a networking runs: the node it shows,
    // the gauge groups of the curves and the battery of the status bar are
    // read while the connecting thread sets them (a race detector run sees
    // every unguarded one).
    m_exp->m_SetInit.m_nExpType = 3;
    Go();
    ConnectThread thread;
    thread.m_nID = 0;
    bool ok = false;
    // The direct connection makes the lambda run in the connecting thread. It writes a local
    // variable, which is read here only after the thread has been waited for.
    connect(
        &thread, &ConnectThread::SetConnect, this, [&ok](int, bool linked) { ok = linked; },
        Qt::DirectConnection);
    thread.start();
    int reads = 0;
    int groups = 0;
    QSet<int> nodes;
    // The second condition forces at least one pass even if the thread has finished before the
    // loop starts; otherwise the node set would be empty and the check below would fail.
    while (!thread.isFinished() || reads == 0) {
        nodes.insert(int(m_exp->m_byAddr));
        groups += m_exp->JudgeSensorUp();
        (void)int(m_exp->m_ExpParaTmp.m_nBattery[0]);
        ++reads;
        QThread::yieldCurrentThread();
    }
    QVERIFY(ZevWaitThread(&thread));
    QVERIFY(ok);
    // The address was 7 beforehand and the answer gives 7 again, so any other value seen here
    // would be a half-finished change showing through.
    QCOMPARE(nodes, QSet<int>{7});
    // The groups never change under the reads: the first reading sets only which gauges are there.
    QVERIFY(groups == 0 || groups == reads);
}

void TestConnect::radio_requestsWakeThenConnect()
{
    Go();
    QVERIFY(Run());
    const QVector<QByteArray> sent = m_peer->Requests();
    QVERIFY(sent.size() >= 3);
    // The byte before the closing 16 is the sum of the three before it: 40 + 02 + 12 = 54 and 40 +
    // 03 + 12 = 55. Comparing as hex text keeps a failure message readable.
    QCOMPARE(sent[0].toHex(' '), Hex("10 40 02 12 54 16").toHex(' '));
    QCOMPARE(sent[1].toHex(' '), Hex("10 40 03 12 55 16").toHex(' '));
    // 43 + 07 + 12 = 5C.
    QCOMPARE(sent[2].toHex(' '), Hex("10 43 07 12 5C 16").toHex(' '));
    // Then the first full reading (K) and the AD points (J) of node 7.
    QCOMPARE(sent.mid(3), (QVector<QByteArray>{Hex("10 4B 07 00 52 16"), Hex("10 4A 07 00 51 16")}));
}

void TestConnect::radio_malformedReply_fails_data()
{
    // The shape travels as a plain int, which needs no metatype registration, and is cast back
    // when the row is run.
    QTest::addColumn<int>("shape");
    QTest::newRow("12 bytes, control 0x0D") << int(CSimRadioNet::MalformedControl);
    QTest::newRow("11 bytes") << int(CSimRadioNet::MalformedShort);
    QTest::newRow("13 bytes") << int(CSimRadioNet::MalformedLong);
}

void TestConnect::radio_malformedReply_fails()
{
    QFETCH(int, shape);
    m_net->SetMalformed(7, CSimRadioNet::Malformed(shape));
    // Node 9 and the base value 42 are markers: neither can come from the box at node 7, so
    // finding them afterwards shows that a failed connection wrote nothing.
    m_com->m_vecNodeStat.append(_RF_NODE_STAT_S{9, 9, 9});
    m_exp->m_ExpPara.m_fBase[0] = 42.0f;
    Go();
    QVERIFY(!Run());
    QCOMPARE(m_results, (QVector<bool>{false}));
    // Node, node list and gauges as they were; no reading was asked for.
    QCOMPARE(int(m_exp->m_byAddr), 7);
    QCOMPARE(m_com->m_vecNodeStat.size(), 1);
    QCOMPARE(m_com->m_vecNodeStat[0].nAddr, 9);
    QCOMPARE(m_exp->m_ExpPara.m_fBase[0], 42.0f);
    // Two wake-ups and one connect request: a malformed answer ends the attempt, whereas silence
    // makes the port send the connect request three times.
    QCOMPARE(m_peer->Requests().size(), 3);
    QVERIFY(BusFree());
}

void TestConnect::radio_silentBox_fails()
{
    m_field->Edit(7, [](CSimBox& box) { box.m_bSilent = true; });
    Go();
    QVERIFY(!Run());
    QCOMPARE(m_results, (QVector<bool>{false}));
    // Wake-ups, then the port's three tries of the connect request.
    QCOMPARE(m_peer->Requests().size(), 5);
    QVERIFY(BusFree());
}

void TestConnect::wired_linkSteps_nodeFromLongFrame()
{
    m_exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_WIRED;
    // The link steps go out with address 01, which no simulated box has; node 3 can therefore only
    // have come from the answer.
    m_exp->m_byAddr = 1;
    Go();
    QVERIFY(Run());
    QCOMPARE(m_results, (QVector<bool>{true}));
    const QVector<QByteArray> sent = m_peer->Requests();
    QVERIFY(sent.size() >= 3);
    QCOMPARE(sent[0].toHex(' '), Hex("10 82 01 00 83 16").toHex(' '));
    QCOMPARE(sent[1].toHex(' '), Hex("10 83 01 00 84 16").toHex(' '));
    QCOMPARE(sent[2].toHex(' '), Hex("10 84 01 00 85 16").toHex(' '));
    // The box on the wire sits at node 3; the reading goes to it.
    QCOMPARE(int(m_exp->m_byAddr), 3);
    // value(3) yields an empty array if there was no fourth request, so the comparison fails
    // instead of an index running past the end.
    QCOMPARE(sent.value(3).toHex(' '), Hex("10 4B 03 00 4E 16").toHex(' '));
    QCOMPARE(m_com->m_vecNodeStat.size(), 1);
    QCOMPARE(m_com->m_vecNodeStat[0].nAddr, 3);
    QCOMPARE(m_com->m_vecNodeStat[0].nID, 0x43000000u);
    QCOMPARE(m_com->m_vecNodeStat[0].nState, 1);
    QCOMPARE(ConnectTypeWrites(*m_fpga), (QVector<int>{1}));
    // The flag is still set because no retry was needed.
    QVERIFY(gCtrlInfo.m_bFirstLink);
    QVERIFY(BusFree());
}

void TestConnect::wired_firstLinkFailure_retriedOnceWithFlush()
{
    m_exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_WIRED;
    // The first exchange (three sends of the first step) goes unanswered.
    m_field->Edit(3, [](CSimBox& box) { box.m_nSilentNext = 3; });
    Go();
    QVERIFY(Run());
    QCOMPARE(m_results, (QVector<bool>{true}));
    QVERIFY(!gCtrlInfo.m_bFirstLink);
    const QVector<QByteArray> sent = m_peer->Requests();
    QVERIFY(sent.size() >= 6);
    // Three unanswered sends from the first pass and one from the retry make four equal requests;
    // the second and third steps follow at indexes 4 and 5.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(sent[i].toHex(' '), Hex("10 82 01 00 83 16").toHex(' '));
    QCOMPARE(sent[4].toHex(' '), Hex("10 83 01 00 84 16").toHex(' '));
    QCOMPARE(sent[5].toHex(' '), Hex("10 84 01 00 85 16").toHex(' '));
    // The retry starts from the choice of link again.
    QCOMPARE(ConnectTypeWrites(*m_fpga), (QVector<int>{1, 1}));
    QCOMPARE(int(m_exp->m_byAddr), 3);
}

void TestConnect::wired_failureWithoutFirstLink_reportedAtOnce()
{
    m_exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_WIRED;
    gCtrlInfo.m_bFirstLink = false;
    // The same silence as in the retried case. With the flag cleared beforehand, the connection
    // stops after the three sends and one choice of link, although a fourth send would have been
    // answered.
    m_field->Edit(3, [](CSimBox& box) { box.m_nSilentNext = 3; });
    Go();
    QVERIFY(!Run());
    QCOMPARE(m_results, (QVector<bool>{false}));
    QCOMPARE(m_peer->Requests().size(), 3);
    QCOMPARE(ConnectTypeWrites(*m_fpga), (QVector<int>{1}));
    QVERIFY(m_com->m_vecNodeStat.isEmpty());
    QVERIFY(BusFree());
}

void TestConnect::wired_silentBox_failsAfterOneRetry()
{
    m_exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_WIRED;
    m_field->Edit(3, [](CSimBox& box) { box.m_bSilent = true; });
    Go();
    QVERIFY(!Run());
    QCOMPARE(m_results, (QVector<bool>{false}));
    // Two passes of three sends; the flag is spent until the defaults set it again.
    QCOMPARE(m_peer->Requests().size(), 6);
    QVERIFY(!gCtrlInfo.m_bFirstLink);
    // The peer keeps running, and only its record is emptied, so the second attempt is counted
    // from zero: one pass of three sends, since the flag was used up by the first attempt.
    m_peer->ClearReceived();
    m_results.clear();
    QVERIFY(!Run());
    QCOMPARE(m_results, (QVector<bool>{false}));
    QCOMPARE(m_peer->Requests().size(), 3);
    QVERIFY(BusFree());
}

void TestConnect::wired_longFrameMissing_neverRetried()
{
    m_exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_WIRED;
    // The box acknowledges both first steps but never sends its long frame.
    m_peer->AddReply(Hex("10 01 03 13 17 16"));
    m_peer->AddReply(Hex("10 01 03 13 17 16"));
    Go();
    QVERIFY(!Run());
    QCOMPARE(m_results, (QVector<bool>{false}));
    QCOMPARE(m_peer->Requests().size(), 2);
    // The flag still being set shows that the retry was not spent: it covers an unanswered first
    // step, not a long frame that fails to come after an acknowledgement.
    QVERIFY(gCtrlInfo.m_bFirstLink);
    QVERIFY(m_com->m_vecNodeStat.isEmpty());
    QVERIFY(BusFree());
}

void TestConnect::firstReading_fails_reportsFailureAndWarns()
{
    // Muting the reading's control byte lets the link steps through, so the failure falls in the
    // first reading.
    m_mute.insert(0x4B);
    m_exp->m_ExpPara.m_fBase[0] = 42.0f;
    Go();
    QVERIFY(!Run());
    QCOMPARE(m_results, (QVector<bool>{false}));
    // The link steps succeeded; the reading's alarm is on.
    QCOMPARE(int(m_exp->m_byAddr), 7);
    QVERIFY(m_player->IsPending());
    QCOMPARE(m_player->m_nKind, 3);
    QCOMPARE(m_player->m_nTest, 0);
    QCOMPARE(m_exp->m_ExpPara.m_fBase[0], 42.0f);
    // No AD read after a failed reading.
    QCOMPARE(m_peer->Requests().count(Hex("10 4A 07 00 51 16")), 0);
    QVERIFY(BusFree());
}

void TestConnect::firstReading_gaugesByProgressState_data()
{
    // States 257 to 259 are those in which the reading may set bases and switches; in 263 and 290
    // the test's own values must survive.
    QTest::addColumn<int>("state");
    QTest::newRow("257 new test") << 257;
    QTest::newRow("258") << 258;
    QTest::newRow("259 keeps earlier switches") << 259;
    QTest::newRow("263 file view") << 263;
    QTest::newRow("290 running") << 290;
}

// Checks three rules for the first SENSORNUM channels. In 257 and 258 both switch copies follow
// the gauges present. In 259 the second copy is kept, and a channel is used if it is present and
// on in that copy. In the other states bases stay, and a channel remains in use only if both
// copies had it on.
void TestConnect::firstReading_gaugesByProgressState()
{
    QFETCH(int, state);
    CExpPara& para = m_exp->m_ExpPara;
    CSetSensor& sensor = m_exp->m_SetSensor;
    // Earlier switches: 1 on 2 off 3 on 4 off 5 on; second copy 1 on 2 on 3 off 4 off 5 on.
    const bool use[16] = {true, false, true, false, true};
    const bool copy[16] = {true, true, false, false, true};
    for (int i = 0; i < 16; ++i) {
        para.m_bSwitch[i] = use[i];
        para.m_bSwitch2[i] = copy[i];
        // Bases from 40 and references from 60 lie outside the boxes' 5 to 16 mm, so an
        // overwritten value cannot pass for a kept one.
        para.m_fBase[i] = 40.0f + i;
        para.m_fRef[i] = 60.0f + i;
        // Off below SENSORNUM and on from there, so writing to a channel beyond the range would
        // show up in the last loop.
        sensor.m_bChannel[i] = sensor.m_bUsed[i] = sensor.m_bExist[i] = (i >= SENSORNUM);
    }
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, state, false);
    Go();
    QVERIFY(Run());

    const bool beforeRun = state == 257 || state == 258 || state == 259;
    // The box reports gauges on channels 1-4 only.
    for (int i = 0; i < SENSORNUM; ++i) {
        const bool present = i < 4;
        bool wantUse = false;
        bool wantCopy = copy[i];
        if (beforeRun) {
            // A channel without a gauge gets base 0, not its old value. The small tolerance allows
            // for rounding on the way through the reading.
            QVERIFY2(std::fabs(para.m_fBase[i] - (present ? kStart[i] : 0.0)) < 0.002,
                     qPrintable(QString::number(i)));
            QCOMPARE(para.m_fRef[i], para.m_fBase[i]);
            wantUse = state == 259 ? (present && copy[i]) : present;
            if (state != 259)
                wantCopy = present;
        } else {
            QCOMPARE(para.m_fBase[i], 40.0f + i);
            QCOMPARE(para.m_fRef[i], 60.0f + i);
            wantUse = use[i] && copy[i];
        }
        QCOMPARE(para.m_bSwitch[i], wantUse);
        QCOMPARE(para.m_bSwitch2[i], wantCopy);
        // The sensor settings mirror the switches: channel and used follow the second copy, exist
        // follows the first.
        QCOMPARE(sensor.m_bChannel[i], wantCopy);
        QCOMPARE(sensor.m_bUsed[i], wantCopy);
        QCOMPARE(sensor.m_bExist[i], wantUse);
    }
    // Channels from SENSORNUM on are left alone.
    for (int i = SENSORNUM; i < 16; ++i) {
        QCOMPARE(para.m_fBase[i], 40.0f + i);
        QCOMPARE(para.m_bSwitch[i], use[i]);
        QCOMPARE(para.m_bSwitch2[i], copy[i]);
        QVERIFY(sensor.m_bChannel[i] && sensor.m_bUsed[i] && sensor.m_bExist[i]);
    }
}

// The coefficient is full scale x rated load / ((upper - lower) x maximum pressure). It is worked
// out only where the test still has 1; 0.95 stays, and so does its method.
void TestConnect::adPointsAndCoefficient_data()
{
    QTest::addColumn<int>("boxLower");
    QTest::addColumn<int>("boxUpper");
    QTest::addColumn<bool>("adAnswers");
    QTest::addColumn<float>("coefficient");
    QTest::addColumn<float>("wantLower");
    QTest::addColumn<float>("wantUpper");
    QTest::addColumn<float>("wantCoefficient");
    QTest::addColumn<int>("wantMethod");

    // Full scale 70 MPa, maximum pressure 63 MPa, rated load 2000 kN, one jack.
    // 70 x 2000 / (2400 x 63) = 0.925926
    QTest::newRow("coefficient 1, points 600 and 3000")
        << 600 << 3000 << true << 1.0f << 600.0f << 3000.0f << 0.925926f << 0;
    // 70 x 2000 / (1600 x 63) = 1.388889
    QTest::newRow("coefficient 1, points 800 and 2400")
        << 800 << 2400 << true << 1.0f << 800.0f << 2400.0f << 1.388889f << 0;
    QTest::newRow("coefficient 0.95 left alone")
        << 800 << 2400 << true << 0.95f << 800.0f << 2400.0f << 0.95f << 2;
    // Equal points would make the divisor zero; the result is then 1, but the method is still set
    // to 0.
    QTest::newRow("equal points give 1") << 1000 << 1000 << true << 1.0f << 1000.0f << 1000.0f << 1.0f << 0;
    // The test's points 650.7 and 2800.2, truncated: 70 x 2000 / (2150 x 63) = 1.033592
    QTest::newRow("AD read fails, test's points kept")
        << 600 << 3000 << false << 1.0f << 650.0f << 2800.0f << 1.033592f << 0;
}

void TestConnect::adPointsAndCoefficient()
{
    QFETCH(int, boxLower);
    QFETCH(int, boxUpper);
    QFETCH(bool, adAnswers);
    QFETCH(float, coefficient);
    QFETCH(float, wantLower);
    QFETCH(float, wantUpper);
    QFETCH(float, wantCoefficient);
    QFETCH(int, wantMethod);
    // The points are changed in the box before Go(), so the AD read of the connection already
    // finds them.
    m_field->Edit(7, [&](CSimBox& box) {
        box.Configure().adLower = boxLower;
        box.Configure().adUpper = boxUpper;
    });
    if (!adAnswers)
        m_mute.insert(0x4A);
    CSetData& data = m_exp->m_SetData;
    // Fractions on purpose: they show whether the points were truncated. 650.7 and 2800.2 must
    // come out as 650 and 2800 even when the box gives no answer.
    data.m_conv.m_fADL = 650.7f;
    data.m_conv.m_fADH = 2800.2f;
    data.m_conv.m_fChuanQiang = 70;
    data.m_conv.m_fMaxYouYa = 63;
    data.m_conv.m_fQianLi = 2000;
    data.m_conv.m_nQianNum = 1;
    // Starts at 2, so a row that expects 0 proves that the method was set along with the
    // coefficient.
    data.m_conv.m_nMethod = 2;
    // Placeholders that differ from all expected points; both conversions must end with the same
    // pair.
    data.m_convYaLi.m_fADL = 1;
    data.m_convYaLi.m_fADH = 2;
    data.m_fYaLiXiShu = coefficient;
    Go();
    // A failed AD read does not stop the connection.
    QVERIFY(Run());
    QCOMPARE(data.m_conv.m_fADL, wantLower);
    QCOMPARE(data.m_conv.m_fADH, wantUpper);
    QCOMPARE(data.m_convYaLi.m_fADL, wantLower);
    QCOMPARE(data.m_convYaLi.m_fADH, wantUpper);
    QVERIFY2(std::fabs(data.m_fYaLiXiShu - wantCoefficient) < 0.00001f,
             qPrintable(QString::number(data.m_fYaLiXiShu, 'f', 6)));
    QCOMPARE(data.m_conv.m_nMethod, wantMethod);
    // A failed AD read raises the warning even though the connection counts as made.
    QCOMPARE(m_player->IsPending(), !adAnswers);
}

void TestConnect::thread_oneSignalPerStart()
{
    Go();
    ConnectThread thread;
    QSignalSpy spy(&thread, &ConnectThread::SetConnect);
    thread.m_nID = 0;
    // The same object is started twice, one run after the other. The spy records in the emitting
    // thread, so it is read only after wait() has returned.
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), (QList<QVariant>{0, true}));
    m_field->Edit(7, [](CSimBox& box) { box.m_bSilent = true; });
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1), (QList<QVariant>{0, false}));
}

// Each refusal must still report its slot number with false, because a caller waiting for
// SetConnect would otherwise hear nothing. The checks come before the choice of link, hence no
// FPGA write either.
void TestConnect::thread_noTestOrNoLine_failsWithoutSending()
{
    Go();
    ConnectThread thread;
    QSignalSpy spy(&thread, &ConnectThread::SetConnect);
    thread.m_nID = 2; // a free slot
    QVERIFY(!thread.Connect());
    thread.m_nID = 5; // no slot at all
    QVERIFY(!thread.Connect());
    // Only the global pointer is cleared; the port itself stays with m_com, and cleanup() deletes
    // it.
    myDataCom = nullptr;
    thread.m_nID = 0;
    QVERIFY(!thread.Connect());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0), (QList<QVariant>{2, false}));
    QCOMPARE(spy.at(1), (QList<QVariant>{5, false}));
    QCOMPARE(spy.at(2), (QList<QVariant>{0, false}));
    QVERIFY(m_peer->Requests().isEmpty());
    QVERIFY(m_fpga->Writes().isEmpty());
}

// A main without a GUI application, so the tests run without a display. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestConnect)
#include "tst_connect.moc"
