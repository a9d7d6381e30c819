// The node search on a pty with simulated data boxes at several nodes.
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "CSimDevice.h"
#include "CSimRadioNet.h"
#include "QCom.h"
#include "SearchIDThread.h"
#include "TestClocks.h"
#include "TestRoot.h"

#include <QMutex>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include <thread>

namespace {

// The search request of a node, typed from the frame layout: 10 43 a 12 (55 + a) 16.
QByteArray SearchFrame(int node)
{
    QByteArray f;
    f.append(char(0x10));
    f.append(char(0x43));
    f.append(char(node));
    f.append(char(0x12));
    // The check byte is the low byte of the sum of the three bytes before it: 43 + 12 is 55, so
    // node 10 gives 55 + 0A = 5F.
    f.append(char(0x55 + node));
    f.append(char(0x16));
    return f;
}

// Every signal of a search in arrival order ("id 3", "state 3 1", "finish").
class CSearchLog : public QObject
{
public:
    explicit CSearchLog(SearchIDThread* search)
    {
        // Direct connections run the slots in the thread that emits, so the log keeps the order of
        // emission and needs no event loop, even when the search runs on its own thread.
        connect(
            search, &SearchIDThread::SetSearchID, this, [this](int id) { Add(QString("id %1").arg(id)); },
            Qt::DirectConnection);
        connect(
            search, &SearchIDThread::SetState, this,
            [this](int id, bool ok) { Add(QString("state %1 %2").arg(id).arg(ok ? 1 : 0)); },
            Qt::DirectConnection);
        connect(
            search, &SearchIDThread::SetFinish, this, [this]() { Add("finish"); }, Qt::DirectConnection);
    }
    // Returns a copy taken under the lock, so a test can look at the log while a search thread is
    // still adding to it.
    QStringList Events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }

private:
    void Add(const QString& e)
    {
        QMutexLocker lock(&m_mutex);
        m_events.append(e);
    }
    mutable QMutex m_mutex;
    QStringList m_events;
};

// Builds the log that a whole pass must leave: an "id" and a "state" entry for nodes 1 to 10, then
// "finish", 21 entries in all. With {3, 7} the states of 3 and 7 end in 1 and the other eight in
// 0.
QStringList PassEvents(const QVector<int>& found)
{
    QStringList out;
    for (int a = 1; a <= 10; ++a) {
        out << QString("id %1").arg(a);
        out << QString("state %1 %2").arg(a).arg(found.contains(a) ? 1 : 0);
    }
    out << "finish";
    return out;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so a test
// starts with boxes at nodes 3 and 7, an empty node list and no data-box port.
class TestSearchID : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void search_nodes3And7_foundInOrderWithSignals();
    void search_noNodeAnswers_emptyListAllFalse();
    void search_requestsAreConnectFramesOfNodes1To10();
    void search_malformedReply_notANode_data();
    void search_malformedReply_notANode();
    void search_replyOfAnotherNode_notANode();
    void search_startsWithEmptyList();
    void search_selectsRadioLink();

    void dataCom_missing_createdAt9600();
    void dataCom_cannotOpen_everyNodeNotFound();
    void dataCom_openUsedUnchanged();
    void dataCom_closed_reopenedInPlace();
    void busLockHeld_searchWaitsBeforeTouchingPort();

    void finish_cutsPassShort_nextStartRunsWholePass();
    void thread_start_onePassEachStart();

private:
    void UseShortPort(int baud = 4800);

    TestRoot* m_root = nullptr;
    CFastClock* m_clock = nullptr;
    CRecordingFpga* m_fpga = nullptr;
    CSimDevice* m_field = nullptr;
    CSimRadioNet* m_net = nullptr;
    CPtyPeer* m_peer = nullptr;
};

void TestSearchID::init()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    // At 25 times real speed an 800 ms wait of the port takes 32 ms, while QTest::qWait() and
    // QThread::wait() still count real time.
    m_clock = new CFastClock(25);
    CClock::Set(m_clock);
    m_fpga = new CRecordingFpga;
    fdgpmc = 3;
    m_field = new CSimDevice;
    m_field->AddBox(3);
    m_field->AddBox(7);
    CSimDevice* field = m_field;
    m_net = new CSimRadioNet([field](const QByteArray& r, qint64 t) { return field->Handle(r, t); });
    m_peer = new CPtyPeer;
    QVERIFY(m_peer->IsValid());
    QVERIFY(m_peer->LinkAs(QStringLiteral("/dev/ttyS1")));
    m_net->Serve(*m_peer, [] { return ZevMsecs(); });
    m_peer->Start();
    gCtrlInfo.m_vecNodeID.clear();
}

void TestSearchID::cleanup()
{
    // The peer calls into the net, and the net's handler holds a plain pointer to the field, so
    // they are deleted in that order and none is called after its target is gone.
    delete m_peer;
    m_peer = nullptr;
    delete m_net;
    m_net = nullptr;
    delete m_field;
    m_field = nullptr;
    // The port may come from UseShortPort() or from the search itself; either way it is deleted
    // here. dataCom_missing_createdAt9600 relies on the null pointer.
    delete myDataCom;
    myDataCom = nullptr;
    fdgpmc = -1;
    delete m_fpga;
    m_fpga = nullptr;
    // The global clock is reset before the object goes, or later readers would reach a deleted
    // clock.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
    delete m_root;
    m_root = nullptr;
    gCtrlInfo.m_vecNodeID.clear();
}

// An open data-box line with short waits, as a window leaves it after a
// connect; the search uses it unchanged.
void TestSearchID::UseShortPort(int baud)
{
    myDataCom = new QCom;
    myDataCom->SetType(0);
    // Both waits are 5 ms instead of the 800 and 50 that the search sets on a port it opens, so a
    // test can also tell whether the search touched them.
    myDataCom->m_time.SetTime(5, 5);
    QCOMPARE(myDataCom->OpenPort("/dev/ttyS1", baud), 1);
}

void TestSearchID::search_nodes3And7_foundInOrderWithSignals()
{
    UseShortPort();
    SearchIDThread search;
    CSearchLog log(&search);
    search.Search();
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{3, 7}));
    QCOMPARE(log.Events(), PassEvents({3, 7}));
}

void TestSearchID::search_noNodeAnswers_emptyListAllFalse()
{
    UseShortPort();
    m_field->SetLineSilent(true);
    SearchIDThread search;
    CSearchLog log(&search);
    search.Search();
    QVERIFY(gCtrlInfo.m_vecNodeID.isEmpty());
    QCOMPARE(log.Events(), PassEvents({}));
}

void TestSearchID::search_requestsAreConnectFramesOfNodes1To10()
{
    UseShortPort();
    SearchIDThread search;
    search.Search();
    // A silent node is asked three times by the port, a box answers the first.
    QVector<QByteArray> expected;
    for (int a = 1; a <= 10; ++a) {
        const int sends = (a == 3 || a == 7) ? 1 : 3;
        for (int i = 0; i < sends; ++i)
            expected.append(SearchFrame(a));
    }
    const QVector<QByteArray> sent = m_peer->Requests();
    // Eight silent nodes with three sends and two boxes with one make 26 frames. The sizes are
    // compared first, so the loop cannot index past either list.
    QCOMPARE(sent.size(), expected.size());
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(sent[i].toHex(' '), expected[i].toHex(' '));
    QCOMPARE(SearchFrame(1).toHex(' '), QByteArray("10 43 01 12 56 16"));
    QCOMPARE(SearchFrame(10).toHex(' '), QByteArray("10 43 0a 12 5f 16"));
}

// The box asked at node 3 answers with the address of node 4 (a late answer,
// a box addressed twice): a whole connect reply, but not node 3's.
void TestSearchID::search_replyOfAnotherNode_notANode()
{
    UseShortPort();
    // After the edit no box answers as node 3, and the reply naming node 4 must not put 4 into the
    // list either. Node 7 shows that the pass goes on afterwards.
    QVERIFY(m_field->Edit(3, [](CSimBox& box) { box.Configure().address = 4; }));
    SearchIDThread search;
    CSearchLog log(&search);
    search.Search();
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{7}));
    QCOMPARE(log.Events(), PassEvents({7}));
}

void TestSearchID::search_malformedReply_notANode_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("12 bytes, control 0x0D") << int(CSimRadioNet::MalformedControl);
    QTest::newRow("11 bytes") << int(CSimRadioNet::MalformedShort);
    QTest::newRow("13 bytes") << int(CSimRadioNet::MalformedLong);
}

void TestSearchID::search_malformedReply_notANode()
{
    QFETCH(int, shape);
    UseShortPort();
    // Node 7 has a box and node 9 has none: the malformed reply must be refused at both, while
    // node 3 is still found.
    m_net->SetMalformed(7, CSimRadioNet::Malformed(shape));
    m_net->SetMalformed(9, CSimRadioNet::Malformed(shape));
    SearchIDThread search;
    CSearchLog log(&search);
    search.Search();
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{3}));
    QCOMPARE(log.Events(), PassEvents({3}));
    // The reply arrived whole (the port asked once, as for a box that
    // answers) and was turned down by its shape, not lost on the line.
    QCOMPARE(m_peer->Requests().count(SearchFrame(7)), 1);
    QCOMPARE(m_peer->Requests().count(SearchFrame(9)), 1);
}

void TestSearchID::search_startsWithEmptyList()
{
    UseShortPort();
    // None of these nodes has a box and the silent line adds no new ones, so anything left in the
    // list would be stale.
    gCtrlInfo.m_vecNodeID = {1, 2, 5};
    m_field->SetLineSilent(true);
    SearchIDThread search;
    search.Search();
    QVERIFY(gCtrlInfo.m_vecNodeID.isEmpty());
}

void TestSearchID::search_selectsRadioLink()
{
    UseShortPort();
    SearchIDThread search;
    search.Search();
    // The whole write log is compared: one write of 0 for the pass, not one for each node, and any
    // other write fails the test.
    QVector<QPair<int, int>> expected{{CFpgaDevice::ReqConnectType, 0}};
    QCOMPARE(m_fpga->Writes(), expected);
}

void TestSearchID::dataCom_missing_createdAt9600()
{
    QVERIFY(!myDataCom);
    SearchIDThread search;
    search.Search();
    QVERIFY(myDataCom);
    QVERIFY(myDataCom->IsOpen());
    QCOMPARE(myDataCom->m_nBaud, 9600);
    QCOMPARE(myDataCom->m_nLinkType, 0);
    QCOMPARE(myDataCom->m_time.nSendWait, 800);
    QCOMPARE(myDataCom->m_time.nRetryWait, 50);
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{3, 7}));
}

void TestSearchID::dataCom_cannotOpen_everyNodeNotFound()
{
    // With the link gone the port has no device to open, although the peer still runs. The pass
    // must still report the ten nodes and "finish", so that a listener is not left waiting, and
    // must drop the old entry 4.
    QVERIFY(QFile::remove(m_root->Root() + "/dev/ttyS1"));
    gCtrlInfo.m_vecNodeID = {4};
    SearchIDThread search;
    CSearchLog log(&search);
    search.Search();
    QVERIFY(myDataCom);
    QVERIFY(!myDataCom->IsOpen());
    QVERIFY(gCtrlInfo.m_vecNodeID.isEmpty());
    QCOMPARE(log.Events(), PassEvents({}));
    QVERIFY(m_peer->Requests().isEmpty());
}

void TestSearchID::dataCom_openUsedUnchanged()
{
    UseShortPort(4800);
    QCom* port = myDataCom;
    const int fd = port->m_fd;
    SearchIDThread search;
    search.Search();
    // A close and reopen could return the same descriptor number, so the speed and both waits are
    // compared too; a reopen by the search would show 9600, 800 and 50.
    QCOMPARE(myDataCom, port);
    QCOMPARE(port->m_fd, fd);
    QCOMPARE(port->m_nBaud, 4800);
    QCOMPARE(port->m_time.nSendWait, 5);
    QCOMPARE(port->m_time.nRetryWait, 5);
}

void TestSearchID::dataCom_closed_reopenedInPlace()
{
    // A port closed by its window stays the program's line object: a test's
    // exchange may hold the pointer, so the search must not replace it.
    UseShortPort(4800);
    QCom* port = myDataCom;
    // Type 1 and 4800 baud differ from what the search sets, so the values checked below must come
    // from the search.
    port->SetType(1);
    port->ClosePort();
    SearchIDThread search;
    search.Search();
    QCOMPARE(myDataCom, port);
    QVERIFY(port->IsOpen());
    QCOMPARE(port->m_nBaud, 9600);
    QCOMPARE(port->m_nLinkType, 0);
    QCOMPARE(port->m_time.nSendWait, 800);
    QCOMPARE(port->m_time.nRetryWait, 50);
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{3, 7}));
}

void TestSearchID::busLockHeld_searchWaitsBeforeTouchingPort()
{
    UseShortPort(4800);
    QCom* port = myDataCom;
    port->ClosePort();
    SearchIDThread search;
    CSearchLog log(&search);
    gCtrlInfo.m_mutexCom.lock();
    search.start();
    QTest::qWait(100);
    // Not reopened, nothing sent, no signal while another exchange holds the bus.
    QVERIFY(!port->IsOpen());
    QVERIFY(m_peer->Requests().isEmpty());
    QVERIFY(log.Events().isEmpty());
    QVERIFY(m_fpga->Writes().isEmpty());
    gCtrlInfo.m_mutexCom.unlock();
    QVERIFY(search.wait(30000));
    QCOMPARE(myDataCom, port);
    QCOMPARE(log.Events(), PassEvents({3, 7}));
}

void TestSearchID::finish_cutsPassShort_nextStartRunsWholePass()
{
    UseShortPort();
    SearchIDThread search;
    CSearchLog log(&search);
    // Direct slots run in the order they were connected, so the log notes "state 2 0" before
    // Finish() is called. Node 3, which would answer, must then not appear in the log.
    connect(
        &search, &SearchIDThread::SetState, &search,
        [&search](int id, bool) {
            if (id == 2)
                search.Finish();
        },
        Qt::DirectConnection);
    search.Search();
    QCOMPARE(log.Events(), (QStringList{"id 1", "state 1 0", "id 2", "state 2 0", "finish"}));
    // The lock is free again.
    QVERIFY(gCtrlInfo.m_mutexCom.tryLock());
    // The successful tryLock() took the mutex, so it has to be released for the tests that follow.
    gCtrlInfo.m_mutexCom.unlock();
}

void TestSearchID::thread_start_onePassEachStart()
{
    UseShortPort();
    SearchIDThread search;
    // The spy is filled in the search thread, so its count is read only after wait() has returned.
    QSignalSpy finished(&search, &SearchIDThread::SetFinish);
    // A finish asked for while no pass ran does not cut the next one short.
    search.Finish();
    search.start();
    // A start during the pass has no effect.
    search.start();
    QVERIFY(search.wait(30000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{3, 7}));
    // Box 3 goes silent between the passes, so {7} shows that the second pass rebuilt the list
    // instead of adding to it.
    m_field->Edit(3, [](CSimBox& box) { box.m_bSilent = true; });
    search.start();
    QVERIFY(search.wait(30000));
    QCOMPARE(finished.count(), 2);
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{7}));
}

QTEST_GUILESS_MAIN(TestSearchID)
#include "tst_searchid.moc"
