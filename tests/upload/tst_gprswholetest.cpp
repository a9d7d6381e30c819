// A whole test on the virtual clock against the simulated boxes, uploaded
// live to the simulated platform over the Wi-Fi method, with the connection
// dropped once on the way: every reading arrives once as a record, in order.

#include "../acquisition/tst_wholetest_fixture.h"

#include "CGprsPack.h"
#include "CMyGPRS.h"
#include "CSimPlatform.h"
#include "CThreadStates.h"
#include "GPRSWorkThread.h"

#include <QtTest>

#include <cmath>

using namespace WholeTest;

class TestGprsWholeTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeTest_everyRecordOnceInOrder();
};

void TestGprsWholeTest::wholeTest_everyRecordOnceInOrder()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    SPlan plan;
    QVERIFY(ApplyPlan(h.Exp(), plan));
    h.Window().m_script.xieZaiAnswer = 1;

    CSimPlatform sim(0);
    // Cuts the connection at the first record, so the upload has to link again at the very start
    // of the backlog.
    sim.Script("record", {CSimPlatformCore::Action{CSimPlatformCore::Drop, 0}});
    QVERIFY(sim.Start());
    CSimPlatformWifi wifi(sim.Port());
    CMyGPRS* saved = myGprsCom;
    // The upload uses this global object, so the test puts in its own and gives the old one back
    // at the end.
    myGprsCom = new CMyGPRS;
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeTcp);
    myGprsCom->InitMyGPRS();
    myGprsCom->SetIPAndPort(QStringLiteral("127.0.0.1"), sim.Port());
    myGprsCom->SetType(1);
    const int oldType = gGPRSType;
    gGPRSType = 1;
    gCtrlInfo.m_nSendMode = 0;

    CZEVExp* exp = h.Exp();
    exp->m_SetGPRS.m_nProtocol = 0;
    exp->m_SetGPRS.m_strDeviceNo = QStringLiteral("DEV1");
    exp->m_SetGPRS.m_strSerialNo = QStringLiteral("SN0001");
    exp->m_nGprsEnd = 1;
    GPRSWorkThread* upload = exp->m_pGPRSWorkThread;
    h.Start();
    // Registered before it starts, so that the thread's waits run on the virtual clock from the
    // beginning.
    h.Clock().Register(upload);
    upload->Start();
    exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 321, true);

    QVERIFY(h.RunUntilEnded(0, 48LL * 3600 * 1000));
    QVERIFY(h.RunUntil([&] { return !upload->isRunning(); }, 3600 * 1000));
    // The thread must be finished before its results are read and myGprsCom is deleted below.
    ZevWaitThread(upload);

    const QVector<Data_Struct> readings = h.Readings();
    QVERIFY(readings.size() > 10);
    QVector<int> sent;
    QStringList kinds;
    for (const auto& p : sim.Packets()) {
        QVERIFY2(p.ok, qPrintable(p.problem));
        kinds << p.kind;
        if (p.kind == QLatin1String("record")) {
            // The time of day of the reading, to the second.
            const double day = p.oleTime - std::floor(p.oleTime);
            // The fraction of the day times 86400 gives seconds: 0.375 becomes 32400. The
            // remainder turns a value rounded up to 86400 back into 0, midnight.
            sent << int(std::lround(day * 86400.0)) % 86400;
        }
    }
    QVector<int> want;
    for (const Data_Struct& r : readings)
        want << CGprsPack::ReadingTime(r.strTime, ZevNow()).time().msecsSinceStartOfDay() / 1000;
    // Equal lists rule out a lost, doubled or swapped reading in one comparison.
    QCOMPARE(sent, want);
    QCOMPARE(kinds.first(), QStringLiteral("project"));
    QCOMPARE(kinds.last(), QStringLiteral("end"));
    // A new connection must not bring a second project packet.
    QCOMPARE(kinds.count(QStringLiteral("project")), 1);
    // Proves that the drop really happened.
    QVERIFY(sim.Connections() >= 2);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 325);
    QCOMPARE(exp->m_nGprsRecord.load(), readings.size());

    delete myGprsCom;
    myGprsCom = saved;
    gGPRSType = oldType;
}

QTEST_GUILESS_MAIN(TestGprsWholeTest)
#include "tst_gprswholetest.moc"
