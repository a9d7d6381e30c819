/*
 * Drives the clock button, the screen lock and the file viewing start of a window that init()
 * builds anew for each test. Answers are queued in a CModalAnswerer before the click that opens
 * the dialogs, and Seen() then tells which dialogs came up and in what order. Commands for the
 * system clock end in m_runner, which records them, so the tests compare command lines and the
 * machine's own time stays as it is. The global flags gbAllowSet, gbDebug and gbLock decide or
 * report what the window allows.
 */
#include "CDlgMain.h"

#include "DlgMainBench.h"

#include "CCommandRunner.h"
#include "CPasswordSetting.h"
#include "CZEVExp.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

// The clock button and the screen lock of the real window, driven through
// their questions, the date editor and the masked keypad.
class TestDlgMainLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clock_commands_data();
    void clock_commands();
    void clock_invalidDates_runNothing_data();
    void clock_invalidDates_runNothing();
    void clock_ordinaryUser_opensNothing();
    void clock_colourByYear_data();
    void clock_colourByYear();

    void lock_passwords_data();
    void lock_passwords();
    void lock_thenUnlock_buttonsAndText();
    void lock_cancelled_changesNothing();
    void lock_passwordKeepsSixCharacters();

    void fileViewing_quit_closesAtTheNextTick();
    void fileViewing_ok_staysOpen();

private:
    // Looks the button up by its object name in the current window. The result is null for an
    // unknown name and the callers use it unchecked, so the names must match the form.
    QPushButton* Button(const char* name) const
    {
        return m_bench.window->findChild<QPushButton*>(QLatin1String(name));
    }

    CDlgMainBench m_bench;
    CRecordingRunner m_runner;
};

// The recorder is in place before the window exists, so no command can slip past it. Removing the
// password file makes each test start from the factory password.
void TestDlgMainLock::init()
{
    QVERIFY(m_bench.Open());
    m_runner.Clear();
    CCommandRunner::Set(&m_runner);
    QFile::remove(CPasswordSetting::FilePath());
    m_bench.Build(CDlgMain::MODE_ACQUISITION);
}

// Also runs after a failed test. The recorder is taken out and the password file removed, so
// neither a stored password nor a pointer to m_runner outlasts the test.
void TestDlgMainLock::cleanup()
{
    CCommandRunner::Set(nullptr);
    QFile::remove(CPasswordSetting::FilePath());
    m_bench.Close();
}

// The first command packs month, day, hour, minute and year: 4 March 2024, 09:05 becomes 03 04 09
// 05 2024. It carries no seconds, so the second command sets the full time, written without
// padding as 9:5:7. The third copies the system time to the hardware clock.
void TestDlgMainLock::clock_commands_data()
{
    QTest::addColumn<QDateTime>("chosen");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("morning, no leading zeros in the second form")
        << QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7))
        << QStringList{"date -s 030409052024", "date -s 9:5:7", "hwclock --systohc"};
    QTest::newRow("evening") << QDateTime(QDate(2031, 12, 25), QTime(23, 59, 30))
                             << QStringList{"date -s 122523592031", "date -s 23:59:30", "hwclock --systohc"};
    // The last day that is accepted, with every time field at zero.
    QTest::newRow("midnight") << QDateTime(QDate(2100, 12, 31), QTime(0, 0, 0))
                              << QStringList{"date -s 123100002100", "date -s 0:0:0", "hwclock --systohc"};
}

void TestDlgMainLock::clock_commands()
{
    QFETCH(QDateTime, chosen);
    QFETCH(QStringList, lines);
    // This flag lets the click open the date editor. Without it, or gbDebug, nothing opens, as
    // clock_ordinaryUser_opensNothing() shows.
    gbAllowSet = true;
    // Set up as if the button had been held for two ticks. The click has to clear both values,
    // whether or not the editor opens.
    m_bench.window->m_bBtnHeld = true;
    m_bench.window->m_iHeldTicks = 2;
    CModalAnswerer answers;
    answers.PushDateTime(chosen);
    m_bench.window->on_btnTime_clicked();
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("TimeDateDlg"));
    QCOMPARE(m_runner.CallLines(), lines);
    // Each argument is its own list element: nothing goes through a shell.
    QCOMPARE(m_runner.Calls()[0].args.size(), 2);
    QVERIFY(!m_bench.window->m_bBtnHeld);
    QCOMPARE(m_bench.window->m_iHeldTicks, 0);
}

void TestDlgMainLock::clock_invalidDates_runNothing_data()
{
    QTest::addColumn<QDateTime>("t");
    QTest::newRow("invalid") << QDateTime();
    QTest::newRow("before 2000") << QDateTime(QDate(1999, 12, 31), QTime(23, 0));
    QTest::newRow("after 2100") << QDateTime(QDate(2101, 1, 1), QTime(0, 0));
    // 2024 is a leap year, but February still ends on the 29th, so Qt makes this an invalid date.
    QTest::newRow("30 February") << QDateTime(QDate(2024, 2, 30), QTime(12, 0));
}

void TestDlgMainLock::clock_invalidDates_runNothing()
{
    QFETCH(QDateTime, t);
    QVERIFY(!CDlgMain::SetClock(t));
    QVERIFY(m_runner.Calls().isEmpty());
    // The earliest accepted moment must pass and give the three commands. This shows that the
    // limit includes 1 January 2000 and that the empty list before it was not due to a recorder
    // that records nothing.
    QVERIFY(CDlgMain::SetClock(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    QCOMPARE(m_runner.Calls().size(), 3);
}

void TestDlgMainLock::clock_ordinaryUser_opensNothing()
{
    m_bench.window->m_bBtnHeld = true;
    m_bench.window->m_iHeldTicks = 2;
    // No answer is queued, and none is needed: a dialog would show up in Seen().
    CModalAnswerer answers;
    m_bench.window->on_btnTime_clicked();
    QVERIFY(answers.Seen().isEmpty());
    QVERIFY(m_runner.Calls().isEmpty());
    QVERIFY(!m_bench.window->m_bBtnHeld);
    QCOMPARE(m_bench.window->m_iHeldTicks, 0);
}

// The colour changes between 2012 and 2013. Confirmed and cancelled rows stand on both sides, so
// the colour has to follow the year and not the answer.
void TestDlgMainLock::clock_colourByYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("style");
    QTest::newRow("2012 cancelled") << QDate(2012, 6, 1) << false << "color:red";
    QTest::newRow("2000") << QDate(2000, 1, 1) << true << "color:red";
    QTest::newRow("2013") << QDate(2013, 1, 1) << true << "color:black";
    QTest::newRow("2024 cancelled") << QDate(2024, 5, 6) << false << "color:black";
}

void TestDlgMainLock::clock_colourByYear()
{
    QFETCH(QDate, today);
    QFETCH(bool, confirm);
    QFETCH(QString, style);
    // Opens the editor without gbAllowSet.
    gbDebug = true;
    // The program's clock and the date chosen in the editor are the same, so the expected colour
    // is right whichever of them the window goes by.
    m_bench.clock->SetNow(QDateTime(today, QTime(12, 0)));
    CModalAnswerer answers;
    answers.PushDateTime(QDateTime(today, QTime(12, 0)), confirm);
    m_bench.window->on_btnTime_clicked();
    QCOMPARE(Button("btnTime")->styleSheet(), style);
    QCOMPARE(m_runner.Calls().size(), confirm ? 3 : 0);
}

void TestDlgMainLock::lock_passwords_data()
{
    QTest::addColumn<QString>("stored"); // empty: the factory value
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("locks");
    QTest::newRow("default") << QString() << "907318" << true;
    // Blanks around the typed password do not count.
    QTest::newRow("default with blanks") << QString() << " 907318 " << true;
    QTest::newRow("wrong") << QString() << "907319" << false;
    QTest::newRow("changed, new one") << "123456"
                                      << "123456" << true;
    // Once a new password is stored, the factory one must stop working.
    QTest::newRow("changed, old one refused") << "123456"
                                              << "907318" << false;
    // A password that belongs to another setting must not work at the lock.
    QTest::newRow("another name's password") << QString() << "580297" << false;
}

void TestDlgMainLock::lock_passwords()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, locks);
    // The window was already built in init(), so these rows pass only if the lock takes notice of
    // a password stored after that.
    if (!stored.isEmpty())
        QVERIFY(CPasswordSetting(QLatin1String(CPasswordSetting::SCREEN_LOCK)).Change(stored));
    // Taken before the click and compared at the end: any sleep on the program's clock in between
    // would raise it.
    const qint64 slept = m_bench.clock->Slept();
    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushText(typed);
    answers.PushAccept(); // the notice, when refused
    m_bench.window->on_btnLock_clicked();
    QCOMPARE(gbLock, locks);
    // Entry 0 is the question and entry 1 the keypad. A third entry exists only when the password
    // was refused.
    QCOMPARE(answers.Seen()[1].strClass, QStringLiteral("CDlgKeyChar"));
    if (locks) {
        QCOMPARE(answers.Seen().size(), 2);
        QCOMPARE(Button("btnLock")->text(), QStringLiteral("解\n锁"));
    } else {
        QCOMPARE(answers.Seen().size(), 3);
        QCOMPARE(answers.Seen()[2].strText, QStringLiteral("锁定失败，密码输入不正确！"));
        QCOMPARE(Button("btnLock")->text(), QStringLiteral("锁\n定"));
    }
    // Right or wrong, the GUI thread never sleeps here: the tick, readings and
    // warnings go on, and a wrong entry may be retried at once.
    QCOMPARE(m_bench.clock->Slept(), slept);
}

// Tries one character less and one more than six. Both changes must fail and leave the factory
// password in place.
void TestDlgMainLock::lock_passwordKeepsSixCharacters()
{
    CPasswordSetting lockPassword{QLatin1String(CPasswordSetting::SCREEN_LOCK)};
    QVERIFY(!lockPassword.Change(QStringLiteral("12345")));
    QVERIFY(!lockPassword.Change(QStringLiteral("1234567")));
    QVERIFY(lockPassword.IsFactory());
    // A refused change leaves the factory value in force at the lock.
    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushText(QStringLiteral("12345"));
    answers.PushAccept();
    m_bench.window->on_btnLock_clicked();
    QVERIFY(!gbLock);
    // The refused attempt used up its three answers, so these two belong to the second click. It
    // gets no answer for a notice because it is expected to succeed.
    answers.PushAccept();
    answers.PushText(QStringLiteral("907318"));
    m_bench.window->on_btnLock_clicked();
    QVERIFY(gbLock);
}

// One answerer serves all three clicks, so Seen() keeps growing and the latest notice is read with
// last().
void TestDlgMainLock::lock_thenUnlock_buttonsAndText()
{
    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushText(QStringLiteral("907318"));
    m_bench.window->on_btnLock_clicked();
    QVERIFY(gbLock);
    for (const char* name : {"btnStart", "btnFile", "btnTime", "btnSet", "btnConnet", "btnFinishExp"})
        QVERIFY2(!Button(name)->isEnabled(), name);
    QVERIFY(!m_bench.window->findChild<QTabWidget*>(QStringLiteral("tabWidget1"))->isEnabled());
    // The lock button must stay usable, since it is the way to unlock again.
    QVERIFY(Button("btnLock")->isEnabled());

    // A wrong unlock leaves it locked.
    answers.PushAccept();
    answers.PushText(QStringLiteral("111111"));
    answers.PushAccept();
    m_bench.window->on_btnLock_clicked();
    QVERIFY(gbLock);
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("解锁失败，密码输入不正确！"));
    QVERIFY(!Button("btnStart")->isEnabled());

    answers.PushAccept();
    answers.PushText(QStringLiteral("907318"));
    m_bench.window->on_btnLock_clicked();
    QVERIFY(!gbLock);
    QCOMPARE(Button("btnLock")->text(), QStringLiteral("锁\n定"));
    QVERIFY(Button("btnFile")->isEnabled());
    QVERIFY(Button("btnTime")->isEnabled());
    // The three clicks take 2, 3 and 2 answers. With none of the 7 left over, no expected dialog
    // was skipped.
    QCOMPARE(answers.Unanswered(), 0);
}

// Cancels at each of the two steps. The first click shows only the question and the second the
// question and the keypad, which makes three dialogs and no refusal notice.
void TestDlgMainLock::lock_cancelled_changesNothing()
{
    CModalAnswerer answers;
    answers.PushReject(); // the question
    m_bench.window->on_btnLock_clicked();
    answers.PushAccept();
    // The right password is typed but the keypad is cancelled, so the cancel has to win.
    answers.PushText(QStringLiteral("907318"), false); // the keypad
    m_bench.window->on_btnLock_clicked();
    QVERIFY(!gbLock);
    QCOMPARE(answers.Seen().size(), 3);
    QCOMPARE(Button("btnLock")->text(), QStringLiteral("锁\n定"));
    QVERIFY(Button("btnFile")->isEnabled());
}

void TestDlgMainLock::fileViewing_quit_closesAtTheNextTick()
{
    // The old window is destroyed first. Assigning straight away would construct the new one while
    // the old one still existed.
    m_bench.window.reset();
    {
        // The file manager comes up inside the constructor, so its answer must be queued before
        // the window is made.
        CModalAnswerer answers;
        answers.PushKeys({QStringLiteral("btnQuit")});
        m_bench.window = std::make_unique<CDlgMain>(CDlgMain::MODE_VIEWING);
        // With the timer stopped, a tick happens only when the test calls UpdateTime() itself.
        m_bench.window->m_pTimer->stop();
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen()[0].nResult, 0);
    }
    CDlgMain* w = m_bench.window.get();
    QVERIFY(w->m_bQuit);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->ShownExp()->m_ThreadStates.GetState(CThreadStates::KIND_SENSE), 352);
    // No question: the next tick closes it.
    CModalAnswerer answers;
    QSignalSpy accepted(w, &QDialog::accepted);
    // Stands in for the timer's tick. Quitting the manager has only set m_bQuit so far; this call
    // is what makes the window finish as accepted.
    w->UpdateTime();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(answers.Seen().isEmpty());
}

// Once the window is open, OnBtnFile() brings the manager up again: accepting it returns 1 and the
// window stays, rejecting it returns 0 and sets m_bQuit.
void TestDlgMainLock::fileViewing_ok_staysOpen()
{
    m_bench.window.reset();
    m_bench.Build(CDlgMain::MODE_VIEWING); // the bench closes the file manager with OK
    CDlgMain* w = m_bench.window.get();
    QVERIFY(!w->m_bQuit);
    QVERIFY(w->isVisible());
    QCOMPARE(w->ShownExp()->m_ThreadStates.GetState(CThreadStates::KIND_SENSE), 352);
    CModalAnswerer answers;
    answers.PushAccept();
    QCOMPARE(w->OnBtnFile(), 1);
    answers.PushReject();
    QCOMPARE(w->OnBtnFile(), 0);
    QVERIFY(w->m_bQuit);
}

QTEST_MAIN(TestDlgMainLock)
#include "tst_dlgmain_lock.moc"
