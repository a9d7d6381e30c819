/*
 * Every test here builds a window, queues the answers its dialogs will get, clicks 返回 through
 * on_btnFile_clicked() and checks what the click left behind. The answers must be queued first,
 * because the dialogs come up while the click is still being handled. Waiting goes through
 * m_harness on virtual time, except in the last test, which waits in real time for a process.
 * Staying shows as result() 0 with m_bQuit false, the start screen as Accepted with m_bQuit false,
 * and the separate program as Accepted with m_bQuit true.
 */
#include "CDlgMain.h"

#include "AcqHarness.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "QAssitantThread.h"
#include "QueryThread.h"
#include "RunWindowFixture.h"
#include "SenseThread.h"
#include "WarnThread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// An acquisition thread that ignores its finish flag until it is let go.
class CStubbornThread : public QueryThread
{
public:
    // Written by the test and read by run() on the worker thread, so it has to be atomic.
    std::atomic<bool> m_bLetGo{false};

protected:
    // Only m_bLetGo ends the loop. m_bFinish is not looked at, so a request to finish has no
    // effect and the window's wait must run out.
    void run() override
    {
        m_bRunning = true;
        while (!m_bLetGo)
            ZevSleep(50);
        m_bRunning = false;
    }
};

} // namespace

// Leaving the real window with a test on the simulated box on the virtual
// clock: the refusals, the wait for the threads (ending and not), and the
// two ends (start screen, or the separate start program).
class TestDlgMainLeaveRun : public QObject, private CRunWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void cancel_savesSettings_changesNothingElse();
    void testInProgress_refuses_data();
    void testInProgress_refuses();
    void threadsThatEnd_returnToTheStartScreen();
    void threadThatDoesNotEnd_keepsTheWindow();
    void startProgram_missing_staysWithNotice();
    void startProgram_startedDetached();
};

void TestDlgMainLeaveRun::initTestCase()
{
    m_pPlayer = new WarnThread(nullptr);
}

// The window goes first. The return flag and the start program live outside it, so the values set
// by the last two tests would otherwise carry over into later ones.
void TestDlgMainLeaveRun::cleanup()
{
    ReleaseWindow();
    gCtrlInfo.m_bReturnToStart = true;
    CDlgMain::SetStartProgram(QString());
}

void TestDlgMainLeaveRun::cancel_savesSettings_changesNothingElse()
{
    Build();
    const QString ini = gCtrlInfo.GetExePath() + QStringLiteral("/ZEVSetU0.ini");
    // Removed beforehand, so that finding the file after the click proves this click wrote it.
    QFile::remove(ini);
    QAssitantThread* assistant = m_pWindow->m_pAssistantThread;
    CModalAnswerer answers;
    answers.PushReject();
    m_pWindow->on_btnFile_clicked();
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("确定要返回到主界面吗？"));
    QVERIFY(QFile::exists(ini));
    QCOMPARE(m_pWindow->m_pAssistantThread, assistant);
    QVERIFY(!LogTexts().contains(QStringLiteral("退出试验")));
    // 0 is also the result of a dialog that was never finished, so it shows here that the window
    // was not accepted.
    QCOMPARE(m_pWindow->result(), 0);
    QVERIFY(!m_pWindow->m_bQuit);
}

void TestDlgMainLeaveRun::testInProgress_refuses_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("running") << false;
    QTest::newRow("paused") << true;
}

// Runs once per row. The refusal must be the same for a paused test as for a running one, and the
// test must be able to go on afterwards.
void TestDlgMainLeaveRun::testInProgress_refuses()
{
    QFETCH(bool, paused);
    Build();
    m_harness->Start(0);
    QVERIFY(m_harness->RunUntil([this] { return m_harness->ReadingTimes(0).size() >= 3; }, 10 * 60 * 1000));
    if (paused)
        m_pWindow->on_btnPauseExp_clicked();
    // The run state confirms the starting point of each row: 290 while running, 291 once paused.
    QCOMPARE(m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), paused ? 291 : 290);
    QAssitantThread* assistant = m_pWindow->m_pAssistantThread;
    QVERIFY(assistant);

    CModalAnswerer answers;
    // The first answer agrees to leave, the second closes the refusal notice.
    answers.PushAccept();
    answers.PushAccept();
    m_pWindow->on_btnFile_clicked();
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen()[1].strClass, QStringLiteral("CDlgMsgBox"));
    QCOMPARE(answers.Seen()[1].strText, QStringLiteral("有实验在进行，请先结束实验!"));
    // The log entry is written once the question is accepted, even though leaving is then refused.
    // The cancelled case above leaves no such entry.
    QVERIFY(LogTexts().contains(QStringLiteral("退出试验")));
    // Nothing was stopped: the assistant link and the test go on.
    QCOMPARE(m_pWindow->m_pAssistantThread, assistant);
    QVERIFY(!m_pExp->m_pQueryThread->m_bFinish);
    QCOMPARE(m_pWindow->result(), 0);
    QVERIFY(!m_pWindow->m_bQuit);
    const int readings = m_harness->ReadingTimes(0).size();
    if (paused)
        m_pExp->m_pQueryThread->Continue();
    // Asks for at least two new readings: with 3 taken before, 4 is not enough and 5 is.
    QVERIFY(
        m_harness->RunUntil([&] { return m_harness->ReadingTimes(0).size() > readings + 1; }, 5 * 60 * 1000));
    QVERIFY(m_pExp->m_pQueryThread->isRunning());
}

void TestDlgMainLeaveRun::threadsThatEnd_returnToTheStartScreen()
{
    Build();
    // The sensing thread runs on the box until it is told to finish.
    m_harness->Clock().Register(m_pSenseThread);
    m_pSenseThread->Start(1);
    QVERIFY(m_harness->RunUntil([] { return m_pSenseThread->GetRun() == 1; }, 10 * 1000));
    // Still running after five more seconds, so its end further down can only come from leaving
    // the window.
    m_harness->RunFor(5000);
    QVERIFY(m_pSenseThread->isRunning());

    CModalAnswerer answers;
    answers.PushAccept();
    // The spy counts how often the dialog was accepted, which result() alone cannot tell.
    QSignalSpy accepted(m_pWindow, &QDialog::accepted);
    m_pWindow->on_btnFile_clicked();
    QCOMPARE(answers.Seen().size(), 1); // the wait takes no answer
    QVERIFY(!m_pSenseThread->isRunning());
    QVERIFY(!m_pWindow->m_pAssistantThread);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(m_pWindow->result(), int(QDialog::Accepted));
    // m_bQuit stays false on the way to the start screen. It is set when a separate start program
    // takes over.
    QVERIFY(!m_pWindow->m_bQuit);
    QVERIFY(LogTexts().contains(QStringLiteral("退出试验")));
}

// Leaves twice with the same window: first against a thread that will not stop, then after it has
// stopped, to show that a failed attempt does not block a later one.
void TestDlgMainLeaveRun::threadThatDoesNotEnd_keepsTheWindow()
{
    auto* stubborn = new CStubbornThread;
    Build(stubborn);
    m_harness->Clock().Register(stubborn);
    stubborn->start();
    QVERIFY(m_harness->RunUntil([stubborn] { return stubborn->isRunning(); }, 1000));

    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushAccept();
    // Virtual time, so the minute does not pass in real time. The limit of 59 seconds allows the
    // wait to end slightly short of a full 60.
    const qint64 before = m_harness->Now();
    m_pWindow->on_btnFile_clicked();
    // The wait gave up after its minute.
    QVERIFY(m_harness->Now() - before >= 59 * 1000);
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen()[1].strText, QStringLiteral("有线程未能结束，暂时不能退出，请稍候再试！"));
    QCOMPARE(m_pWindow->result(), 0);
    QVERIFY(!m_pWindow->m_bQuit);
    QVERIFY(stubborn->isRunning());
    QVERIFY(pZEVExp[0] == m_pExp);

    // The thread must have ended before the second click, or that click would run into the same
    // wait again.
    stubborn->m_bLetGo = true;
    QVERIFY(m_harness->RunUntil([stubborn] { return !stubborn->isRunning(); }, 10 * 1000));
    // Once it has ended, leaving goes through.
    answers.PushAccept();
    m_pWindow->on_btnFile_clicked();
    QCOMPARE(m_pWindow->result(), int(QDialog::Accepted));
}

void TestDlgMainLeaveRun::startProgram_missing_staysWithNotice()
{
    Build();
    gCtrlInfo.m_bReturnToStart = false;
    // A path under the harness root where no program exists. With m_bReturnToStart false the
    // window has to find this file before it may quit.
    CDlgMain::SetStartProgram(m_harness->Root() + QStringLiteral("/no/DW"));
    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushAccept();
    m_pWindow->on_btnFile_clicked();
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen()[1].strText, QStringLiteral("操作失败，找不到引导主界面文件，不能退出！"));
    QCOMPARE(m_pWindow->result(), 0);
    QVERIFY(!m_pWindow->m_bQuit);
}

void TestDlgMainLeaveRun::startProgram_startedDetached()
{
    Build();
    // The directory is deleted when the test returns, so the script must have finished by then.
    // Waiting for the marker takes care of that.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("DW"));
    const QString marker = dir.filePath(QStringLiteral("args"));
    {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script prints each argument followed by a bar, so a single -qws gives "-qws|" and a
        // second argument would show as another bar. Writing to a .tmp name and renaming it means
        // the marker never exists half written. QString::arg() replaces every %1 and leaves %s
        // alone.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                         .arg(marker)
                         .toUtf8());
        // Closed before it is started: this flushes the text, and Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    gCtrlInfo.m_bReturnToStart = false;
    CDlgMain::SetStartProgram(program);
    CModalAnswerer answers;
    answers.PushAccept();
    m_pWindow->on_btnFile_clicked();
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(m_pWindow->m_bQuit);
    QCOMPARE(m_pWindow->result(), int(QDialog::Accepted));
    // The program runs on its own and in real time, so its marker is polled for up to five seconds
    // instead of being expected at once.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
    QFile args(marker);
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(args.readAll(), QByteArray("-qws|"));
}

QTEST_MAIN(TestDlgMainLeaveRun)
#include "tst_dlgmain_leave_run.moc"
