#include "CClock.h"
#include "CCommandRunner.h"
#include "CDlgProcess.h"
#include "CDlgSYNC.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "InputTestSupport.h"
#include "QueryThread.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

// Thread wait of CDlgSYNC: answers "still running" a given number of times and
// keeps the label the dialog showed at each check.
struct ThreadProbe
{
    int runningChecks = 0;
    int checks = 0;
    // Set once the dialog exists; while it is null, checks are counted but no label is kept.
    CDlgSYNC* dialog = nullptr;
    QStringList labels;

    ThreadProbe()
    {
        // The callback holds this object's address, so a probe must stay where it was built and
        // outlive the dialog that polls it. The tests therefore declare the probe before the
        // dialog, which makes the dialog go first.
        CInputServices::SetThreadsEndedProbe([this] {
            if (dialog && checks > 0)
                labels.append(dialog->ModalText());
            ++checks;
            // The counter has already been raised here. With runningChecks = 7, calls 1 to 7
            // report running and call 8 reports ended; labels are kept from call 2 on, which gives
            // seven of them.
            return checks > runningChecks;
        });
    }
    // An empty callback removes the probe, so later tests get the real thread check back.
    ~ThreadProbe() { CInputServices::SetThreadsEndedProbe({}); }
};

class TestWaitDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void process_form_matchesItsLayout();
    void process_idleWords_acceptAtFirstTick_data();
    void process_idleWords_acceptAtFirstTick();
    void process_busyWord_rejectsAfter375WaitingTicks();
    void process_bar_cyclesZeroToFiveAndStartsAgain();
    void process_setText_restartsTheWaitAndHidesTheBar();
    void process_close_fillsTheBarAndAccepts();
    void process_emptyShownSlot_endsAtOnce();
    void process_exec_endsWhenDetectionReturns();

    void sync_modeOne_threadsStopped_closesWithoutSleeping();
    void sync_modeOne_labelCyclesDots();
    void sync_modeOne_emptyText_showsDotsOnly();
    void sync_modeOne_givesUpAfterSixtyChecks();
    void sync_modeZero_runsSyncAndAccepts();
    void sync_exec_endsByItself();
    void sync_threadsEnded_followsTheTestsAndTheSensingThread();
    void answerer_leavesItsAnswersForDialogsThatWaitForAPerson();
    void waits_escapeAndClose_doNotEndThem();

private:
    CManualClock* m_pClock = nullptr;
    CRecordingRunner* m_pRunner = nullptr;
};

void TestWaitDialogs::init()
{
    // A new clock and runner for each test start with no time slept and no calls recorded, so the
    // totals compared below belong to one test alone.
    m_pClock = new CManualClock();
    CClock::Set(m_pClock);
    m_pRunner = new CRecordingRunner();
    CCommandRunner::Set(m_pRunner);
    // The tests fill states[0], so slot 0 has to be the current one.
    // process_emptyShownSlot_endsAtOnce moves this index, and it is reset here for the next test.
    gCtrlInfo.m_nCurExp = 0;
}

void TestWaitDialogs::cleanup()
{
    // Unhook the global first and delete afterwards, so that CClock does not keep a pointer to a
    // deleted clock. The runner below follows the same order.
    CClock::Set(nullptr);
    delete m_pClock;
    m_pClock = nullptr;
    CCommandRunner::Set(nullptr);
    delete m_pRunner;
    m_pRunner = nullptr;
}

void TestWaitDialogs::process_form_matchesItsLayout()
{
    CDlgProcess dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("提示"));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dlg.minimumSize(), QSize(400, 100));
    QCOMPARE(dlg.maximumSize(), QSize(400, 100));
    QCOMPARE(dlg.ModalText(), QStringLiteral("操作正在进行时，请稍候……"));
    QProgressBar* bar = dlg.findChild<QProgressBar*>(QStringLiteral("pBar"));
    QVERIFY(bar);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 5);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!bar->isTextVisible());
    QAbstractButton* quit = KeyOf(&dlg, QStringLiteral("btnCancel"));
    QVERIFY(quit);
    QCOMPARE(quit->text(), QStringLiteral("强制退出"));
    // isHidden() asks about the button's own state. isVisible() would prove nothing here, because
    // a child of an unshown dialog is not visible in any case.
    QVERIFY(quit->isHidden());
    QVERIFY(!dlg.m_pTimer->isActive());
    QVERIFY(!dlg.m_bActive);
    QCOMPARE(dlg.m_nCount, 0);
    // With CustomizeWindowHint set, the title bar shows just the buttons asked for, so the missing
    // close hint takes the close button away.
    QVERIFY(dlg.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestWaitDialogs::process_idleWords_acceptAtFirstTick_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("sense");
    QTest::addColumn<bool>("ends");

    // Link word 274 and sense words 353 and 355 keep the wait going. The other words used here end
    // it, including 276 for a failed networking, which still counts as accepted.
    QTest::newRow("networked, idle") << 275 << 352 << true;
    QTest::newRow("networking failed") << 276 << 352 << true;
    QTest::newRow("networking under way") << 274 << 352 << false;
    QTest::newRow("detecting") << 275 << 353 << false;
    QTest::newRow("opening a file") << 272 << 355 << false;
    // 354 lies between the two busy sense words, so this row fails if the dialog tests a range
    // instead of the single values.
    QTest::newRow("sensing word 354 is not busy") << 272 << 354 << true;
}

void TestWaitDialogs::process_idleWords_acceptAtFirstTick()
{
    QFETCH(int, link);
    QFETCH(int, sense);
    QFETCH(bool, ends);

    FakeSlots fake;
    // An absent slot ends the wait by itself, so the slot must be present for the words to decide
    // anything.
    fake.states[0].bPresent = true;
    fake.states[0].nLinkWord = link;
    fake.states[0].nSenseWord = sense;
    CDlgProcess dlg;
    // SetText() arms the wait by starting the timer and setting m_bActive. No event loop runs in
    // this test, so the timer cannot add ticks of its own.
    dlg.SetText(QStringLiteral("侦测中，请稍候……"), false);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    dlg.UpdateTime();
    QCOMPARE(accepted.count(), ends ? 1 : 0);
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(dlg.m_pTimer->isActive(), !ends);
    QCOMPARE(dlg.m_bActive, !ends);
    // Ending fills the bar to 5, while the first waiting tick leaves it at 0.
    QCOMPARE(dlg.BarValue(), ends ? 5 : 0);
}

void TestWaitDialogs::process_busyWord_rejectsAfter375WaitingTicks()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nLinkWord = 274;
    CDlgProcess dlg;
    dlg.SetText(QStringLiteral("正在有线组网中，请稍候……"), false);
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    // 375 ticks wait (75 s); the 376th gives up.
    for (int k = 0; k < 375; ++k)
        dlg.UpdateTime();
    QCOMPARE(rejected.count(), 0);
    // Each waiting tick adds one to the count: 375 ticks of 200 ms make the 75 seconds.
    QCOMPARE(dlg.m_nCount, 375);
    QVERIFY(dlg.m_bActive);
    dlg.UpdateTime();
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!dlg.m_pTimer->isActive());
    QVERIFY(!dlg.m_bActive);
    // Giving up fills the bar just as success does; only the signal tells the two apart.
    QCOMPARE(dlg.BarValue(), 5);
}

void TestWaitDialogs::process_bar_cyclesZeroToFiveAndStartsAgain()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nSenseWord = 353;
    CDlgProcess dlg;
    dlg.SetText(QStringLiteral("侦测中，请稍候……"), false);
    QList<int> shown;
    for (int k = 0; k < 8; ++k) {
        dlg.UpdateTime();
        shown.append(dlg.BarValue());
    }
    // The bar has six positions, so tick k (from 0) shows k % 6: the sixth tick shows 5 and the
    // seventh is back at 0.
    QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 4, 5, 0, 1}));
}

void TestWaitDialogs::process_setText_restartsTheWaitAndHidesTheBar()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nLinkWord = 274;
    CDlgProcess dlg;
    dlg.SetText(QStringLiteral("正在无线组网中，请稍候……"), false);
    // 300 ticks stay below the limit of 375. If SetText() kept the old count, the second wait
    // would be rejected after 76 further ticks instead of 376.
    for (int k = 0; k < 300; ++k)
        dlg.UpdateTime();
    dlg.SetText(QStringLiteral("正在打开文件中，请稍候……"), true);
    QCOMPARE(dlg.ModalText(), QStringLiteral("正在打开文件中，请稍候……"));
    QCOMPARE(dlg.m_nCount, 0);
    QCOMPARE(dlg.BarValue(), 0);
    QVERIFY(dlg.IsBarHidden());
    QVERIFY(dlg.m_pTimer->isActive());
    QCOMPARE(dlg.m_pTimer->interval(), 200);
    // The hidden bar does not change how the wait ends: 375 more ticks wait.
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    for (int k = 0; k < 375; ++k)
        dlg.UpdateTime();
    QCOMPARE(rejected.count(), 0);
    dlg.UpdateTime();
    QCOMPARE(rejected.count(), 1);
    // The same dialog can be armed again after a rejection, and passing false brings the hidden
    // bar back.
    dlg.SetText(QStringLiteral("侦测中，请稍候……"), false);
    QVERIFY(!dlg.IsBarHidden());
}

void TestWaitDialogs::process_close_fillsTheBarAndAccepts()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nSenseWord = 353;
    CDlgProcess dlg;
    dlg.SetText(QStringLiteral("侦测中，请稍候……"), false);
    dlg.UpdateTime();
    QVERIFY(dlg.m_bActive);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    // The sense word is still busy here, so the acceptance comes from Close() itself and not from
    // a tick.
    dlg.Close();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!dlg.m_pTimer->isActive());
    QVERIFY(!dlg.m_bActive);
    QCOMPARE(dlg.BarValue(), 5);
    QVERIFY(dlg.isHidden());
}

void TestWaitDialogs::process_emptyShownSlot_endsAtOnce()
{
    FakeSlots fake; // every slot empty
    // Shows that the dialog follows m_nCurExp to another slot that holds no test, where there is
    // nothing to wait for.
    gCtrlInfo.m_nCurExp = 1;
    CDlgProcess dlg;
    dlg.SetText(QStringLiteral("侦测中，请稍候……"), false);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.UpdateTime();
    QCOMPARE(accepted.count(), 1);
}

void TestWaitDialogs::process_exec_endsWhenDetectionReturns()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nSenseWord = 353;
    CDlgProcess dlg;
    dlg.SetText(QStringLiteral("侦测中，请稍候……"), false);
    // The detection result arrives after a few ticks: the word goes back to idle.
    QTimer::singleShot(700, [&fake] { fake.states[0].nSenseWord = 352; });
    // The dialog is the timer's context object, so the guard is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(5000, &dlg, [&dlg] { dlg.done(QDialog::Rejected); }); // guard only
    QElapsedTimer wall;
    wall.start();
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    // The limit lies under the 5000 ms guard, so a run ended by the guard cannot pass for a quick
    // one.
    QVERIFY(wall.elapsed() < 4000);
    // Ticks at about 200, 400 and 600 ms find the word busy and the one at 800 ms ends the wait.
    // That makes about three waiting ticks; asking for two leaves room for a slow machine.
    QVERIFY(dlg.m_nCount >= 2);
    QVERIFY(!dlg.m_bActive);
}

void TestWaitDialogs::sync_modeOne_threadsStopped_closesWithoutSleeping()
{
    ThreadProbe probe;
    CDlgSYNC dlg(QStringLiteral("正在关闭端口，请稍等"), 1);
    // The constructor shows the dialog and starts its timer; the tests call neither show() nor a
    // start method for it.
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.m_pTimer->isActive());
    QCOMPARE(dlg.m_pTimer->interval(), 200);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.UpdateTime();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!dlg.m_pTimer->isActive());
    // The first check already reports ended, so the wait returns before its first sleep.
    QCOMPARE(m_pClock->Slept(), 0);
    QVERIFY(m_pRunner->Calls().isEmpty());
}

void TestWaitDialogs::sync_modeOne_labelCyclesDots()
{
    ThreadProbe probe;
    // Seven running checks go two past the five-dot label, which shows the dots starting again at
    // one.
    probe.runningChecks = 7;
    CDlgSYNC dlg(QStringLiteral("正在关闭端口，请稍等"), 1);
    probe.dialog = &dlg;
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    // One call runs the whole wait: it checks, writes the next label, sleeps 1000 ms on the manual
    // clock and checks again. Seven running checks give the 7000 ms below.
    dlg.UpdateTime();
    QCOMPARE(accepted.count(), 1);
    const QString t = QStringLiteral("正在关闭端口，请稍等");
    QCOMPARE(probe.labels,
             (QStringList{t + ".", t + "..", t + "...", t + "....", t + ".....", t + ".", t + ".."}));
    QCOMPARE(m_pClock->Slept(), 7000);
}

void TestWaitDialogs::sync_modeOne_emptyText_showsDotsOnly()
{
    ThreadProbe probe;
    probe.runningChecks = 2;
    // An empty text makes the constructor show its default sentence, but the dots are added to the
    // empty text, so that sentence vanishes once the wait begins.
    CDlgSYNC dlg(QString(), 1);
    QCOMPARE(dlg.ModalText(), QStringLiteral("正在保存实验参数信息，请稍等……"));
    probe.dialog = &dlg;
    dlg.UpdateTime();
    QCOMPARE(probe.labels, (QStringList{QStringLiteral("."), QStringLiteral("..")}));
}

void TestWaitDialogs::sync_modeOne_givesUpAfterSixtyChecks()
{
    ThreadProbe probe;
    probe.runningChecks = 1000; // never stops
    CDlgSYNC dlg(QStringLiteral("正在关闭端口，请稍等"), 1);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.UpdateTime();
    QCOMPARE(accepted.count(), 1);
    // After 60 checks and 60 sleeps of one second the dialog stops waiting. It still accepts, so
    // callers cannot take Accepted as proof that the threads have ended.
    QCOMPARE(probe.checks, 60);
    QCOMPARE(m_pClock->Slept(), 60000);
}

void TestWaitDialogs::sync_modeZero_runsSyncAndAccepts()
{
    ThreadProbe probe;
    CDlgSYNC dlg(QString(), 0);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.UpdateTime();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(m_pRunner->CallLines(), QStringList{QStringLiteral("sync")});
    // Mode 0 runs the command without asking about threads, and the default sentence stays on
    // show.
    QCOMPARE(probe.checks, 0);
    QCOMPARE(dlg.ModalText(), QStringLiteral("正在保存实验参数信息，请稍等……"));
}

void TestWaitDialogs::sync_exec_endsByItself()
{
    ThreadProbe probe;
    CDlgSYNC dlg(QStringLiteral("正在关闭端口，请稍等"), 1);
    QTimer::singleShot(5000, &dlg, [&dlg] { dlg.done(QDialog::Rejected); }); // guard only
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(probe.checks, 1);
}

void TestWaitDialogs::sync_threadsEnded_followsTheTestsAndTheSensingThread()
{
    // With no test in any slot and no sensing thread there is nothing to wait for.
    CZEVExp* saved[3] = {pZEVExp[0], pZEVExp[1], pZEVExp[2]};
    pZEVExp[0] = pZEVExp[1] = pZEVExp[2] = nullptr;
    // No ThreadProbe exists in this test, so the real rule over the slots answers.
    QVERIFY(CInputServices::ThreadsEnded());
    CZEVExp* test = new CZEVExp(1);
    pZEVExp[1] = test;
    QVERIFY(CInputServices::ThreadsEnded());
    // The flag alone stands for a busy thread. Each of the two flags is raised on its own to show
    // that either one is enough to hold the wait.
    test->m_pQueryThread->m_bRunning = true;
    QVERIFY(!CInputServices::ThreadsEnded());
    test->m_pQueryThread->m_bRunning = false;
    test->m_pGPRSWorkThread->m_bRunning = true;
    QVERIFY(!CInputServices::ThreadsEnded());
    test->m_pGPRSWorkThread->m_bRunning = false;
    QVERIFY(CInputServices::ThreadsEnded());
    // The slot is emptied before the delete, so the global array does not point to a freed test.
    pZEVExp[1] = nullptr;
    delete test;
    for (int k = 0; k < 3; ++k)
        pZEVExp[k] = saved[k];
}

void TestWaitDialogs::answerer_leavesItsAnswersForDialogsThatWaitForAPerson()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nLinkWord = 275;
    ThreadProbe probe;
    CModalAnswerer answers;
    // One accept is queued and must still be there at the end. A dialog that took it would leave
    // Pending() at 0 and an entry in Seen().
    answers.PushAccept();
    {
        CDlgProcess wait;
        wait.SetText(QStringLiteral("正在有线组网中，请稍候……"), false);
        QTimer::singleShot(5000, &wait, [&wait] { wait.done(QDialog::Rejected); }); // guard only
        // Link word 275 is idle, so the dialog accepts on its own first tick.
        QCOMPARE(wait.exec(), int(QDialog::Accepted));
    }
    {
        CDlgSYNC sync(QString(), 0);
        QTimer::singleShot(5000, &sync, [&sync] { sync.done(QDialog::Rejected); }); // guard only
        QCOMPARE(sync.exec(), int(QDialog::Accepted));
    }
    QCOMPARE(answers.Pending(), 1);
    QVERIFY(answers.Seen().isEmpty());
}

// Neither wait can be ended by the user: Escape on a desktop keyboard and the
// window's close leave it waiting, and the wait still ends by itself.
void TestWaitDialogs::waits_escapeAndClose_doNotEndThem()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nLinkWord = 274;
    CDlgProcess wait;
    wait.SetText(QStringLiteral("正在无线组网中，请稍候……"), false);
    wait.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wait));
    // finished() is sent for acceptance and rejection alike, so one spy catches any early end.
    QSignalSpy waitEnded(&wait, &QDialog::finished);
    QTest::keyClick(&wait, Qt::Key_Escape);
    // close() returns false when the widget ignores the close event, which is how the dialog
    // refuses it.
    QVERIFY(!wait.close());
    QCOMPARE(waitEnded.count(), 0);
    QVERIFY(wait.isVisible());
    QVERIFY(wait.m_pTimer->isActive());
    // Going from busy to idle shows that the refused key and close did not damage the normal way
    // out.
    fake.states[0].nLinkWord = 275;
    wait.UpdateTime();
    QCOMPARE(waitEnded.count(), 1);
    QCOMPARE(wait.result(), int(QDialog::Accepted));

    ThreadProbe probe;
    // One running check and then ended: the single UpdateTime() below sleeps once on the manual
    // clock and accepts.
    probe.runningChecks = 1;
    CDlgSYNC sync(QStringLiteral("正在关闭端口，请稍等"), 1);
    QVERIFY(QTest::qWaitForWindowExposed(&sync));
    QSignalSpy syncEnded(&sync, &QDialog::finished);
    QTest::keyClick(&sync, Qt::Key_Escape);
    QVERIFY(!sync.close());
    QCOMPARE(syncEnded.count(), 0);
    sync.UpdateTime();
    QCOMPARE(syncEnded.count(), 1);
    QCOMPARE(sync.result(), int(QDialog::Accepted));
}

// Widgets need the QApplication that this macro creates. The moc file is included afterwards
// because a class with Q_OBJECT is declared in this source file itself.
QTEST_MAIN(TestWaitDialogs)
#include "tst_waitdialogs.moc"
