#include "CDlgMain.h"

#include "AcqHarness.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CMyTable.h"
#include "ConnectThread.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "GPSWorkThread.h"
#include "QAssitantThread.h"
#include "QueryThread.h"
#include "SenseThread.h"
#include "WarnThread.h"

#include <QPointer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Messages of the toolkit while a window goes, e.g. a thread object
// destroyed while its thread still runs.
QStringList gMessages;
QtMessageHandler gPrevious = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    gMessages << text;
    if (gPrevious)
        gPrevious(type, context, text);
}

// Counts the queued calls the window receives from other threads.
class CQueuedCalls : public QObject
{
public:
    int m_nCalls = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MetaCall)
            ++m_nCalls;
        return false;
    }
};

// An acquisition thread that ignores its finish flag until it is let go.
class CStubbornThread : public QueryThread
{
public:
    std::atomic<bool> m_bLetGo{false};

protected:
    void run() override
    {
        while (!m_bLetGo)
            ZevSleep(50);
    }
};

} // namespace

// The main window against the simulated field on the virtual clock: its
// wiring, the queued signals of a running test, and its teardown with tests
// in slots 0 and 2.
class TestDlgMainThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wiring_connectsEveryRowForEachSlot();
    void runningTest_queuedSignalsReachTheWindow();
    void destruction_slots0And2_oneRunning_endsCleanly();
    void destruction_threadThatWillNotStop_isKeptUntilItEnds();

private:
    // A harness without tests of its own, the window in acquisition mode,
    // and a test in slot 2 beside the window's slot 0.
    void Build(QueryThread* slot2Thread = nullptr);
    void DestroyWindow();

    std::unique_ptr<CAcqHarness> m_harness;
    CDlgMain* m_pWindow = nullptr;
    WarnThread* m_pPlayer = nullptr;
};

void TestDlgMainThreads::initTestCase()
{
    gPrevious = qInstallMessageHandler(Collect);
}

void TestDlgMainThreads::init()
{
    gMessages.clear();
    gSoftwareType = 1;
    CDlgMain::SetThreadWaitMs(5000);
}

void TestDlgMainThreads::cleanup()
{
    DestroyWindow();
    // The player outlives the window but sleeps on the harness's clock: it
    // ends before that clock goes.
    delete m_pPlayer;
    m_pPlayer = nullptr;
    m_pWarnThread = nullptr;
    m_harness.reset();
    QVERIFY2(!gMessages.join('\n').contains("Destroyed while thread"), qPrintable(gMessages.join('\n')));
}

void TestDlgMainThreads::Build(QueryThread* slot2Thread)
{
    // The program's one warning player, as main() would have it.
    if (!m_pPlayer)
        m_pPlayer = new WarnThread(nullptr);
    m_pWarnThread = m_pPlayer;
    CAcqHarness::Options options;
    options.tests = 0;
    m_harness = std::make_unique<CAcqHarness>(options);
    QVERIFY(m_harness->IsValid());
    m_pWarnThread = m_pPlayer;

    {
        // The networking dialog the window opens at once is cancelled.
        CModalAnswerer answers;
        m_pWindow = new CDlgMain(CDlgMain::MODE_ACQUISITION);
    }
    QCOMPARE(m_pWarnThread, m_pPlayer);
    QVERIFY(m_pPlayer->isRunning());
    CZEVExp* second = new CZEVExp(2);
    if (slot2Thread) {
        delete second->m_pQueryThread;
        second->m_pQueryThread = slot2Thread;
        slot2Thread->m_pExp = second;
    }
    CZEVExp::PutInSlot(2, second);
    m_pWindow->ConnectSignsalAndSlot(2);
    QVERIFY(m_harness->Adopt(0));
    QVERIFY(m_harness->Adopt(2));
}

void TestDlgMainThreads::DestroyWindow()
{
    if (!m_pWindow)
        return;
    if (m_harness) {
        m_harness->Release(0);
        m_harness->Release(2);
    }
    delete m_pWindow;
    m_pWindow = nullptr;
}

void TestDlgMainThreads::wiring_connectsEveryRowForEachSlot()
{
    Build();
    CDlgMain* w = m_pWindow;
    // QObject::disconnect is true only for a connection that existed.
    for (int slot : {0, 2}) {
        CZEVExp* t = pZEVExp[slot];
        QVERIFY(t);
        CThreadStates* h = &t->m_ThreadStates;
        QueryThread* q = t->m_pQueryThread;
        GPRSWorkThread* g = t->m_pGPRSWorkThread;
        QVERIFY(QObject::disconnect(h, &CThreadStates::SetExpState, w, &CDlgMain::UpdateExpState));
        QVERIFY(QObject::disconnect(h, &CThreadStates::SetSensorLost, w, &CDlgMain::UpdateSensorLost));
        QVERIFY(QObject::disconnect(h, &CThreadStates::SetSensorAdjust, w, &CDlgMain::UpdateSensorAdjust));
        QVERIFY(QObject::disconnect(h, &CThreadStates::SetBattery, w, &CDlgMain::UpdateBattery));
        QVERIFY(QObject::disconnect(q, &QueryThread::UpdateDataToView, w, &CDlgMain::UpdateDataToView));
        QVERIFY(QObject::disconnect(q, &QueryThread::SetShowExpStates, w,
                                    qOverload<int, int>(&CDlgMain::UpdateShowExpStates)));
        QVERIFY(QObject::disconnect(q, &QueryThread::SetEnterXieZai, w, &CDlgMain::OnEnterXieZai));
        QVERIFY(QObject::disconnect(q, &QueryThread::SetPumpStates, w, &CDlgMain::OnPumpStates));
        QVERIFY(QObject::disconnect(q, &QueryThread::SetWarning, m_pWarnThread, &WarnThread::OnWarning));
        QVERIFY(QObject::disconnect(q, &QueryThread::SetYaLiMax, w, &CDlgMain::OnYaLiMax));
        QVERIFY(QObject::disconnect(q, &QueryThread::SetMessageBox, w, &CDlgMain::OnMessageBox));
        QVERIFY(QObject::disconnect(q, &QueryThread::SetLog, w, &CDlgMain::OnLog));
        QVERIFY(QObject::disconnect(g, &GPRSWorkThread::SetWarning, m_pWarnThread, &WarnThread::OnWarning));
        QVERIFY(QObject::disconnect(g, &GPRSWorkThread::SetGPRSInfo, w, &CDlgMain::UndateGPRSInfo));
    }
    QVERIFY(QObject::disconnect(m_pWarnThread, &WarnThread::SetWarning, w, &CDlgMain::UpdateWaring));
    QVERIFY(QObject::disconnect(m_pConnectThread, &ConnectThread::SetConnect, w, &CDlgMain::UndateConnect));
    QVERIFY(QObject::disconnect(m_pSenseThread, &SenseThread::SetSense, w, &CDlgMain::UndateSense));
    QVERIFY(QObject::disconnect(m_pGPSWorkThread, &GPSWorkThread::SetGPRSInfo, w, &CDlgMain::UndateGPRSInfo));
    QVERIFY(QObject::disconnect(m_pGPSWorkThread, &GPSWorkThread::SetWarning, m_pWarnThread,
                                &WarnThread::OnWarning));
    QVERIFY(QObject::disconnect(w, &CDlgMain::MsgGPRS, w, &CDlgMain::UpdateMsgGPRS));
    QVERIFY(QObject::disconnect(w->findChild<CMyTable*>("tbTableData"), &CMyTable::SetMouseClick, w,
                                &CDlgMain::OnSetMouseClick));
    QVERIFY(QObject::disconnect(w->m_pAssistantThread, &QAssitantThread::SetWarning, w,
                                &CDlgMain::HandleSetWarning));
    QVERIFY(QObject::disconnect(w->m_pAssistantThread, &QAssitantThread::SetLinkResult, w,
                                &CDlgMain::HandleSetLinkResult));
    QVERIFY(QObject::disconnect(w, &CDlgMain::HandleNofityInfo, &w->m_assistantCtrl,
                                &QAssitantLoadCtrl::NotifyInfo));
    QVERIFY(QObject::disconnect(&w->m_assistantCtrl, &QAssitantLoadCtrl::signalIssuedTask, w,
                                &CDlgMain::HandleIssueTask));
    QVERIFY(QObject::disconnect(&w->m_assistantCtrl, &QAssitantLoadCtrl::SetGPRSInfo, w,
                                &CDlgMain::UndateGPRSInfo));
    // Constructed, none of the window's threads runs but the warning player.
    QVERIFY(!m_pGPSWorkThread->isRunning());
    QVERIFY(!m_pConnectThread->isRunning());
    QVERIFY(!m_pSenseThread->isRunning());
    QVERIFY(!w->m_pAssistantThread->isRunning());
    QVERIFY(!pZEVExp[0]->m_pQueryThread->isRunning());
}

void TestDlgMainThreads::runningTest_queuedSignalsReachTheWindow()
{
    Build();
    CQueuedCalls calls;
    m_pWindow->installEventFilter(&calls);
    m_harness->Start(0);
    QVERIFY(m_harness->RunUntil([this] { return m_harness->ReadingTimes(0).size() >= 3; }, 10 * 60 * 1000));
    QCoreApplication::processEvents();
    const int sent = m_harness->Events(-1, 0).size();
    QVERIFY(sent >= 3);
    // Every signal of the thread and the hub that reaches the window is one
    // queued call in the GUI thread (a few more go to the warning player).
    QVERIFY2(calls.m_nCalls >= m_harness->ReadingTimes(0).size(),
             qPrintable(QString::number(calls.m_nCalls)));
    QVERIFY(calls.m_nCalls > 0);
    m_pWindow->removeEventFilter(&calls);
}

void TestDlgMainThreads::destruction_slots0And2_oneRunning_endsCleanly()
{
    Build();
    m_harness->Start(2);
    QVERIFY(m_harness->RunUntil([this] { return m_harness->ReadingTimes(2).size() >= 2; }, 10 * 60 * 1000));
    QVERIFY(pZEVExp[2]->m_pQueryThread->isRunning());
    QVERIFY(!pZEVExp[1]);
    QVERIFY(myDataCom);

    CModalAnswerer answers;
    DestroyWindow();
    QCOMPARE(answers.Seen().size(), 0); // nothing had to be kept
    QCOMPARE(CDlgMain::KeptTests(), 0);
    for (CZEVExp* t : pZEVExp)
        QVERIFY(!t);
    QVERIFY(!m_pGPSWorkThread && !m_pConnectThread && !m_pSenseThread);
    QVERIFY(!myDataCom);
    // The running test was finished by its own loop, which reported its end.
    QVERIFY(m_harness->ShownStates(2).contains(QueryThread::STATE_ENDED));
    // The program's warning player outlives the window.
    QCOMPARE(m_pWarnThread, m_pPlayer);
    QVERIFY(m_pPlayer->isRunning());
}

void TestDlgMainThreads::destruction_threadThatWillNotStop_isKeptUntilItEnds()
{
    auto* stubborn = new CStubbornThread;
    Build(stubborn);
    m_harness->Clock().Register(stubborn);
    stubborn->start();
    QVERIFY(m_harness->RunUntil([stubborn] { return stubborn->isRunning(); }, 1000));
    CDlgMain::SetThreadWaitMs(100);

    CModalAnswerer answers;
    answers.PushAccept();
    DestroyWindow();
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgBox"));
    QCOMPARE(CDlgMain::KeptTests(), 1);
    for (CZEVExp* t : pZEVExp)
        QVERIFY(!t);
    // The line stays for the thread that still uses it.
    QVERIFY(myDataCom);
    QVERIFY(stubborn->isRunning());

    // The window deletes the kept test, and the thread with it, as soon as
    // it hears the thread has finished: the thread is watched through a guard.
    QPointer<CStubbornThread> guard(stubborn);
    stubborn->m_bLetGo = true;
    QVERIFY(m_harness->RunUntil([guard] { return guard.isNull() || guard->isFinished(); }, 60 * 1000));
    // The kept test goes once the window hears the thread has finished: that
    // takes events, not virtual time, on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(CDlgMain::KeptTests(), 0, 10000);
}

QTEST_MAIN(TestDlgMainThreads)
#include "tst_dlgmain_threads.moc"
