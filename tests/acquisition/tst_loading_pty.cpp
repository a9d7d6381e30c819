// A loading stage against the simulated control box program on a pty, in
// real time on a faster clock. The box's set-point is the target's AD value
// rounded to the nearest count, so it may lie up to half a count below the
// target; the stage still goes over into its hold, as against a real box,
// whose pump stops a little past its set-point.
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "QueryThread.h"
#include "TestClocks.h"
#include "TestRoot.h"
#include "WarnThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <atomic>

namespace {

// Warnings stay pending; nothing plays them.
class CQuietPlayer : public WarnThread
{
protected:
    void run() override {}
};

const int kSpeed = 20;

} // namespace

class TestLoadingPty : public QObject
{
    Q_OBJECT

private slots:
    void ramp_setPointRoundedToNearestCount_reachesTheHold_data();
    void ramp_setPointRoundedToNearestCount_reachesTheHold();
};

void TestLoadingPty::ramp_setPointRoundedToNearestCount_reachesTheHold_data()
{
    QTest::addColumn<float>("target");
    QTest::addColumn<float>("offset"); // MPa at no load: 0.005 is a fifth of a count
    QTest::addColumn<bool>("userActive");
    // A user at the screen makes each cycle sleep a second, as in a walk.
    QTest::newRow("600 kN, set-point a fifth of a count low") << 600.f << 0.005f << true;
    QTest::newRow("1800 kN, set-point a fifth of a count low") << 1800.f << 0.005f << false;
    QTest::newRow("600 kN, set-point on the target") << 600.f << 0.f << true;
}

void TestLoadingPty::ramp_setPointRoundedToNearestCount_reachesTheHold()
{
    QFETCH(float, target);
    QFETCH(float, offset);
    QFETCH(bool, userActive);
    TestRoot root;
    QVERIFY(root.IsValid());
    QDir().mkpath(root.Root() + QStringLiteral("/opt/ZEV-FILE"));

    QProcess sim;
    sim.setProgram(QStringLiteral(ZEV_SIMDEVICE_PATH));
    // The line where the program looks for it, under the path root.
    sim.setArguments({"--addr", "3", "--gauges", "4", "--speed", QString::number(kSpeed), "--root",
                      root.Root(), "--link", "/dev/ttyS1"});
    sim.start();
    QVERIFY(sim.waitForStarted(10000));
    QVERIFY(sim.waitForReadyRead(10000));
    const QString line = QString::fromLatin1(sim.readLine()).trimmed();
    QVERIFY2(line.startsWith("SLAVE /dev/"), qPrintable(line));

    // The program's time, its pauses included, runs as fast as the box's physics.
    CFastClock clock(kSpeed);
    CClock::Set(&clock);
    QCom com;
    com.m_nLinkType = 0;
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    CQuietPlayer player;
    QCom* const oldCom = myDataCom;
    WarnThread* const oldPlayer = m_pWarnThread;
    const int oldSensorNum = SENSORNUM;
    myDataCom = &com;
    m_pWarnThread = &player;
    SENSORNUM = 8;
    const bool oldUser = gbUserContorl;
    gbUserContorl = userActive;
    gCtrlInfo.m_bAutoRecover = false;

    CZEVExp* t = new CZEVExp(0);
    CZEVExp::PutInSlot(0, t);
    t->m_byAddr = 3;
    t->m_SetInit.m_strPile = QStringLiteral("P1");
    for (int ch = 0; ch < 4; ++ch)
        t->m_ExpPara.m_bSwitch[ch] = true;
    CSetData& plan = t->m_SetData;
    // 60 MPa over the box's 2 400 AD points and 0.025 MPa a kN: one count a kN.
    plan.m_conv.m_fA = 0.025f;
    plan.m_conv.m_fB = offset;
    plan.m_conv.m_fChuanQiang = 60;
    plan.m_conv.m_fQianLi = 5000;
    plan.m_fMaxLoad = 3000;
    plan.m_fMaxYaLi = 3300;
    plan.m_fStep = 600;
    plan.m_fFirstLoad = target;
    t->m_ExpParaTmp.m_fCurJi = target;
    t->m_ExpPara.m_nLoadMode = 1;
    t->m_ExpPara.m_bProtect = false;

    std::atomic<bool> holding{false};
    std::atomic<int> loadingShown{0};
    connect(
        t->m_pQueryThread, &QueryThread::SetShowExpStates, this,
        [&](int, int code) {
            if (code == QueryThread::STATE_HOLDING)
                holding = true;
            else if (code == QueryThread::STATE_LOADING)
                ++loadingShown;
        },
        Qt::DirectConnection);
    t->m_pQueryThread->Start();
    // Far above need: the ramp takes a few seconds of real time.
    QElapsedTimer waited;
    waited.start();
    while (!holding && waited.elapsed() < 60000)
        QTest::qWait(50);
    const bool held = holding;
    float load = 0;
    {
        QMutexLocker lock(&t->m_DataMutex);
        if (!t->m_Data.m_vecData.isEmpty())
            load = t->m_Data.m_vecData.last().fHeZai;
    }
    const int pumpStarts = loadingShown;
    t->m_pQueryThread->Finish();
    waited.restart();
    while (t->m_pQueryThread->isRunning() && waited.elapsed() < 60000)
        QTest::qWait(50);
    const bool ended = !t->m_pQueryThread->isRunning();

    sim.write("quit\n");
    sim.waitForFinished(10000);
    if (ended) {
        CZEVExp::TakeFromSlot(0);
        delete t;
    }
    com.ClosePort();
    myDataCom = oldCom;
    m_pWarnThread = oldPlayer;
    SENSORNUM = oldSensorNum;
    gbUserContorl = oldUser;
    CClock::Set(nullptr);

    QVERIFY(pumpStarts > 0);
    QVERIFY2(held, qPrintable(QStringLiteral("still loading, load %1 kN of %2").arg(load).arg(target)));
    QVERIFY(ended);
}

QTEST_MAIN(TestLoadingPty)
#include "tst_loading_pty.moc"
