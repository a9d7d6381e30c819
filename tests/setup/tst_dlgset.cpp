/*
 * Drives CDlgSet in the two modes given by its second constructor argument: 0 for settings, 1 for
 * the wizard. A typical case takes a CZEVExp from a SetupSlots fixture, hands its records to the
 * dialog, touches controls by object name, then checks the dialogs seen, the widgets and the
 * dialog's own copies. Settings mode keeps those copies in the dialog, while a finished wizard
 * writes them into the test. Replies are queued in a CModalAnswerer in the order the pads and
 * pages will open. The cases share globals such as gCtrlInfo and gbAllow, which init() sets.
 */
#include "CClock.h"
#include "CDlgKeyChar.h"
#include "CDlgSet.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CServiceCode.h"
#include "SetupTestSupport.h"
#include "WindowInput.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// The set-up hub through its real keys and pads: the confirmation refusals,
// the test-number checks, the running-test lock, the standard effects, field
// entry, brightness, the service code and the wizard.
class TestDlgSet : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void ok_refusals_data();
    void ok_refusals();
    void ok_testNumber_data();
    void ok_testNumber();
    void unsafeNames_refusedAtOkAndNext_data();
    void unsafeNames_refusedAtOkAndNext();
    void capacity_enteredInKPa_storedAsKn();
    void lock_startedTest_data();
    void lock_startedTest();
    void brightness_bounds();
    void serviceCode_data();
    void serviceCode();

    void type_changeThroughPad();
    void standard_customUnlocksSchedule_convergenceFixesPlan();
    void standard_customWithoutJudging_cancelKeepsOldChoice();
    void quick_onCustom_cancelUnchecks();
    void horizontalCyclic_dashesAndZerosAndMap();
    void unit_kPaSwapsPileAndPlateFields();
    void fieldEntry_limitsDecimalsLengths();
    void pages_openFromTheirButtons();
    void paneField_dragPansTapOpensPad_data();
    void paneField_dragPansTapOpensPad();

    void wizard_stepZeroAndCancel();
    void wizard_fullRun_copiesIntoTestAndEmits();
    void wizard_refusalAtFinalOk_reopensLoadPlan();
    void wizard_rejectedConversion_showsStandardPageAgain();
    void screenshots();
};

namespace {

// A test ready to confirm: a file-free pile number in a project.
void Prepare(CZEVExp* test, const QString& pile = QStringLiteral("P1"))
{
    test->m_SetInit.m_strPile = pile;
    test->m_SetInit.m_strProject = QStringLiteral("Proj");
}

// Stands in for the caller of the dialog: the six record groups are assigned to the dialog's
// members, and init() then brings the widgets in line with them. The members are copies, so what
// is entered later does not touch the test by itself.
void CopyIn(CDlgSet& dlg, CZEVExp* test)
{
    dlg.m_SetBasic = test->m_SetBasic;
    dlg.m_SetInit = test->m_SetInit;
    dlg.m_SetData = test->m_SetData;
    dlg.m_SetBeep = test->m_SetBeep;
    dlg.m_SetSensor = test->m_SetSensor;
    dlg.m_ExpPara = test->m_ExpPara;
    dlg.init();
}

// The name must match a child's object name exactly: findChild returns null otherwise, and callers
// use the result at once.
QWidget* W(QWidget* page, const char* name)
{
    return page->findChild<QWidget*>(QLatin1String(name));
}

// Creates an empty <AppDir>/ZEV-FILE/<project>/Pile<pile>.org, since the duplicate check needs
// only the file's existence. A failed QVERIFY is recorded but returns from this helper, not from
// the test that called it.
void MakeTestFile(const SetupSlots& fixture, const QString& project, const QString& pile)
{
    const QString dir = fixture.root.AppDir() + QStringLiteral("/ZEV-FILE/") + project;
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/Pile") + pile + QStringLiteral(".org"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The question put before a standard is run without stability judging, where each stage simply
// ends after its set time. It is a byte string, so comparisons convert it with QString::fromUtf8.
const char* kCustomQuestion =
    "确认要使用此规范进行试验吗？选择该规范，仪器将不进行判稳，达到指定时间后直接进入下一级！";

} // namespace

// Qt Test calls this before each test function and again before each data row, so a case can
// change these globals without upsetting the next one.
void TestDlgSet::init()
{
    // The standards are held in the global gCtrlInfo, and cases alter them: one clears a judging
    // flag, others change the remembered choice.
    gCtrlInfo.InitFullGuiFan();
    gbAllow = false;
    // brightness_bounds() counts on starting from level 5.
    gCtrlInfo.m_nLight = 5;
}

void TestDlgSet::ok_refusals_data()
{
    QTest::addColumn<float>("maxLoad");
    QTest::addColumn<int>("jiNum");
    QTest::addColumn<int>("xieJiNum");
    QTest::addColumn<float>("area");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text"); // empty: accepted

    // 9 lies just under the minimum load of 10; the other columns hold good values, so that only
    // one rule can refuse.
    QTest::newRow("maximum load 9") << 9.0f << 10 << 5 << 1.0f << 0
                                    << "最大荷载值不能小于10,请点击<数据设置>按钮进行设置!";
    QTest::newRow("one loading stage")
        << 2000.0f << 1 << 5 << 1.0f << 0 << "加载级数不能小于2,请点击<数据设置>按钮进行设置!";
    QTest::newRow("one unloading stage")
        << 2000.0f << 10 << 1 << 1.0f << 0 << "卸载级数不能小于2,请点击<数据设置>按钮进行设置!";
    // The same single unloading stage that was refused in the row above passes here, because type
    // 10 on the cyclic method is exempt from the minimum of two.
    QTest::newRow("horizontal cyclic with one unloading stage") << 2000.0f << 10 << 1 << 1.0f << 10 << "";
    // Type 5 is a plate test, which needs an area; exactly 0 is already refused.
    QTest::newRow("plate area 0") << 2000.0f << 10 << 5 << 0.0f << 5 << "承压板面积不能小于零!";
    QTest::newRow("good plan") << 2000.0f << 10 << 5 << 1.0f << 0 << "";
}

void TestDlgSet::ok_refusals()
{
    QFETCH(float, maxLoad);
    QFETCH(int, jiNum);
    QFETCH(int, xieJiNum);
    QFETCH(float, area);
    QFETCH(int, type);
    QFETCH(QString, text);

    SetupSlots fixture;
    CZEVExp* test = fixture.Test(0);
    Prepare(test);
    test->m_SetData.m_fMaxLoad = maxLoad;
    test->m_SetData.m_nJiNum = jiNum;
    test->m_SetData.m_nXieJiNum = xieJiNum;
    // Cycle mode 0 is the cyclic method and 1 the maintained-load method. It matters for the type
    // 10 row, whose exemption belongs to the cyclic method.
    test->m_SetData.m_nCycleMode = 0;
    test->m_SetInit.m_fArea = area;
    test->m_SetInit.m_nExpType = type;
    // A marker for the final check: an accepted OK turns 3 decimals into 2 on the test itself, a
    // refused one leaves the 3.
    test->m_SetData.m_nDecimals = 3;
    CDlgSet dlg(0, 0);
    CopyIn(dlg, test);
    // Shown so that isVisible() below can tell a refusal from a closed dialog; a dialog that was
    // not shown would report false in both cases.
    dlg.show();

    CModalAnswerer answers;
    // Accepts whatever appears, so an unexpected message is recorded in Seen() and fails the
    // count.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Click(&dlg, QStringLiteral("btnOK"));
    if (text.isEmpty()) {
        QCOMPARE(answers.Seen().size(), 0);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Column 1 is switched on for type 10 and off for type 0, so OK also sets the global
        // column layout.
        QCOMPARE(gCtrlInfo.m_bColShow[1], type == 10);
    } else {
        QCOMPARE(SeenTexts(answers), QStringList{text});
        QVERIFY(dlg.isVisible());
        // 0 is both the initial result and QDialog::Rejected, which is why visibility is checked
        // as well.
        QCOMPARE(dlg.result(), 0);
    }
    // Settings mode never writes the test's records; only the decimals rule reaches it.
    QCOMPARE(test->m_SetData.m_fMaxLoad, maxLoad);
    QCOMPARE(test->m_SetInit.m_strPile, QStringLiteral("P1"));
    QCOMPARE(test->m_SetData.m_nDecimals, text.isEmpty() ? 2 : 3);
}

void TestDlgSet::ok_testNumber_data()
{
    QTest::addColumn<QString>("typed");   // empty: keep the number
    QTest::addColumn<QString>("project"); // of the second slot's test
    QTest::addColumn<bool>("fileExists"); // Proj/Pile<typed or P1>.org
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("refused");

    // A number clashes only together with its project: P2 is taken in Proj, but the next row's P2
    // in Other is free.
    QTest::newRow("another slot's number in the same project") << "P2"
                                                               << "Proj" << false << 0 << true;
    QTest::newRow("another slot's number in another project") << "P2"
                                                              << "Other" << false << 0 << false;
    QTest::newRow("an existing test file") << "P3"
                                           << "Other" << true << 0 << true;
    QTest::newRow("a new number") << "P3"
                                  << "Other" << false << 0 << false;
    // Keeping P1 is accepted although Proj/PileP1.org exists, since a test's own file must not
    // block its settings from being confirmed.
    QTest::newRow("unchanged number skips the file check") << ""
                                                           << "Other" << true << 0 << false;
    // State 263 means a stored file is open in the slot; there an existing file of the typed
    // number is no obstacle.
    QTest::newRow("a stored file open in the slot") << "P3"
                                                    << "Other" << true << 263 << false;
}

void TestDlgSet::ok_testNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, project);
    QFETCH(bool, fileExists);
    QFETCH(int, state);
    QFETCH(bool, refused);

    SetupSlots fixture(2);
    Prepare(fixture.Test(0));
    fixture.Test(1)->m_SetInit.m_strPile = QStringLiteral("P2");
    fixture.Test(1)->m_SetInit.m_strProject = project;
    // A state of 0 in the table stands for 256, an ordinary slot without an open file.
    fixture.Test(0)->m_ThreadStates.SetState(0, state ? state : 256, false);
    // The file goes into Proj, the project of slot 0, whatever project the second slot has; with
    // nothing typed it is slot 0's own P1.
    if (fileExists)
        MakeTestFile(fixture, QStringLiteral("Proj"), typed.isEmpty() ? QStringLiteral("P1") : typed);

    CDlgSet dlg(0, 0);
    CopyIn(dlg, fixture.Test(0));
    CModalAnswerer answers;
    if (!typed.isEmpty()) {
        answers.PushText(typed);
        TouchEdit(&dlg, QStringLiteral("edInitPile"));
        QCOMPARE(EditText(&dlg, "edInitPile"), typed);
    }
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Click(&dlg, QStringLiteral("btnOK"));
    if (refused) {
        // last() is used because the character pad for the new number was seen before the message.
        QCOMPARE(SeenTexts(answers).last(), QStringLiteral("已存在该试验编号的文件,请重新输入该试验编号!"));
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(dlg.m_SetInit.m_strPile, QStringLiteral("P1")); // the copies were not read yet
    } else {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_SetInit.m_strPile, typed.isEmpty() ? QStringLiteral("P1") : typed);
    }
    // Holds after acceptance too: settings mode changes the dialog's copy and leaves the slot's
    // record at P1.
    QCOMPARE(fixture.Test(0)->m_SetInit.m_strPile, QStringLiteral("P1"));
}

// Both names become parts of the path ZEV-FILE/<project>/Pile<pile>.org, so separators, control
// characters and a leading dot are refused in either of them. Ordinary punctuation such as - and
// #, and Chinese characters, must still pass.
void TestDlgSet::unsafeNames_refusedAtOkAndNext_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("pile");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("text"); // empty: accepted

    const QString pileText =
        QStringLiteral("试验编号不能含有路径符号或控制字符，也不能以点开头，请重新输入！");
    const QString projectText =
        QStringLiteral("工程名称不能含有路径符号或控制字符，也不能以点开头，请重新输入！");
    QTest::newRow("OK: pile reaching up") << 0 << "../x"
                                          << "Proj" << pileText;
    QTest::newRow("OK: hidden pile") << 0 << ".P1"
                                     << "Proj" << pileText;
    QTest::newRow("OK: project with a separator") << 0 << "P1"
                                                  << "a/b" << projectText;
    QTest::newRow("OK: project with a tab") << 0 << "P1"
                                            << "a\tb" << projectText;
    QTest::newRow("OK: plain names") << 0 << "S1-2#"
                                     << "金沙江"
                                     << "";
    QTest::newRow("Next: pile with a backslash") << 1 << "a\\b"
                                                 << "Proj" << pileText;
    QTest::newRow("Next: project dot dot") << 1 << "P1"
                                           << ".." << projectText;
    QTest::newRow("Next: plain names") << 1 << "S1-2#"
                                       << "金沙江"
                                       << "";
}

void TestDlgSet::unsafeNames_refusedAtOkAndNext()
{
    QFETCH(int, mode);
    QFETCH(QString, pile);
    QFETCH(QString, project);
    QFETCH(QString, text);

    SetupSlots fixture;
    CDlgSet dlg(0, mode);
    // The names go straight into the copies and init() shows them, so the check at OK or Next is
    // tested without relying on what the pad lets through.
    dlg.m_SetInit.m_strPile = pile;
    dlg.m_SetInit.m_strProject = project;
    dlg.init();
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Click(&dlg, mode == 0 ? QStringLiteral("btnOK") : QStringLiteral("btnNext"));
    if (text.isEmpty()) {
        QCOMPARE(answers.Seen().size(), 0);
        QCOMPARE(dlg.m_SetInit.m_strPile, pile);
        QCOMPARE(dlg.m_SetInit.m_strProject, project);
        // OK closes the dialog and is judged by its result; Next keeps it open, so success there
        // shows as the step moving from 0 to 1.
        QCOMPARE(mode == 0 ? dlg.result() : dlg.m_nStep, mode == 0 ? int(QDialog::Accepted) : 1);
    } else {
        QCOMPARE(SeenTexts(answers), QStringList{text});
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(dlg.m_nStep, 0);
        // Nothing was created outside the data folder.
        for (const QString& entry : fixture.root.Listing())
            QVERIFY2(!entry.contains(QLatin1String("Pile")), qPrintable(entry));
    }
}

// The capacity is typed as a pressure but stored as a force: 100 kPa over an area of 2 becomes 200
// kN. A second dialog then divides by the area again for display.
void TestDlgSet::capacity_enteredInKPa_storedAsKn()
{
    SetupSlots fixture;
    Prepare(fixture.Test(0));
    // A plate type is needed, because the unit combo is closed for the compressive pile test.
    fixture.Test(0)->m_SetInit.m_nExpType = 5;
    CDlgSet dlg(0, 0);
    CopyIn(dlg, fixture.Test(0));
    QVERIFY(W(&dlg, "cbDataDanWei")->isEnabled());
    CModalAnswerer answers;
    answers.PushPick(QStringLiteral("kPa"));
    TouchCombo(&dlg, QStringLiteral("cbDataDanWei"));
    QCOMPARE(qobject_cast<QLabel*>(W(&dlg, "lbSJCZL"))->text(), QStringLiteral("设计承载力(kPa)"));
    QVERIFY(W(&dlg, "edInitArea")->isEnabled());
    // The area comes first: it is the factor that turns the pressure into a force.
    answers.PushNumber(QStringLiteral("2"));
    TouchEdit(&dlg, QStringLiteral("edInitArea"));
    answers.PushNumber(QStringLiteral("100"));
    TouchEdit(&dlg, QStringLiteral("edInitSJCZL"));
    QCOMPARE(EditText(&dlg, "edInitSJCZL"), QStringLiteral("100.00"));
    Click(&dlg, QStringLiteral("btnOK"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.m_SetData.m_bKPa);
    QCOMPARE(dlg.m_SetInit.m_fArea, 2.0f);
    QCOMPARE(dlg.m_SetInit.m_fDesignLoad, 200.0f);

    // Shown again in kPa.
    CDlgSet again(0, 0);
    again.m_SetInit = dlg.m_SetInit;
    again.m_SetData = dlg.m_SetData;
    again.init();
    // The stored 200 is shown as 200 ÷ 2 = 100.00; showing 200.00 would mean that the stored force
    // was taken for a pressure.
    QCOMPARE(EditText(&again, "edInitSJCZL"), QStringLiteral("100.00"));
}

void TestDlgSet::lock_startedTest_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("pileLocked");
    QTest::addColumn<bool>("othersLocked");

    // States 260 and 261, running and paused, lock the dialog; 259 comes before the start.
    QTest::newRow("not started") << 259 << false << false << false;
    QTest::newRow("running, no permission") << 260 << false << true << true;
    QTest::newRow("paused, no permission") << 261 << false << true << true;
    // Permission frees the other fields but not the pile number, which stays locked for as long as
    // the test is under way.
    QTest::newRow("running with permission") << 260 << true << true << false;
    // 263 is above the locked states yet locks nothing, so the lock cannot be a simple "260 or
    // more".
    QTest::newRow("stored file open") << 263 << false << false << false;
}

void TestDlgSet::lock_startedTest()
{
    QFETCH(int, state);
    QFETCH(bool, allow);
    QFETCH(bool, pileLocked);
    QFETCH(bool, othersLocked);

    SetupSlots fixture;
    CZEVExp* test = fixture.Test(0);
    Prepare(test);
    // A plate test on a standard with the quick variant: every one of these
    // would be enabled by the standard logic.
    test->m_SetInit.m_nExpType = 5;
    CExp plate;
    QVERIFY(gCtrlInfo.GetExp(5, plate));
    int quickStandard = -1;
    // Takes the first standard of the plate type that has a quick variant and is not the custom
    // one; the loop stops as soon as one is found.
    for (int i = 0; i < plate.m_vecGuiFan.size() && quickStandard < 0; ++i) {
        if (CSetupRules::QuickAllowed(plate, i) && !CSetupRules::IsCustom(plate, i))
            quickStandard = i;
    }
    // Without such a standard cBtnQuick would be disabled anyway and the lock check below would
    // prove nothing.
    QVERIFY(quickStandard >= 0);
    test->m_SetData.m_nGuiFan = quickStandard;
    test->m_ThreadStates.SetState(0, state, false);
    // The state and the permission are both set before the dialog is built, because its
    // constructor already applies the lock.
    gbAllow = allow;

    CDlgSet dlg(0, 0);
    CopyIn(dlg, test); // the caller's second init() keeps the lock
    QCOMPARE(W(&dlg, "edInitPile")->isEnabled(), !pileLocked);
    for (const char* name : {"cbDataGuiFan", "cbDataDanWei", "cbInitExpType", "cBtnQuick"})
        QVERIFY2(W(&dlg, name)->isEnabled() == !othersLocked, name);
    // isHidden() rather than isVisible(), since this dialog is never shown and isVisible() would
    // be false for all its children.
    QVERIFY(W(&dlg, "cBtnAutoJudge")->isHidden());

    // A locked combo opens no pad.
    CModalAnswerer answers;
    TouchCombo(&dlg, QStringLiteral("cbInitExpType"));
    QCOMPARE(answers.Seen().size(), othersLocked ? 0 : 1);
}

// The level runs from 1 to 9. Each accepted step changes the stored level, the hardware value and
// the label together; a step past either end changes none of them.
void TestDlgSet::brightness_bounds()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 0);
    auto* label = qobject_cast<QLabel*>(W(&dlg, "lbLiangDu"));
    QCOMPARE(label->text(), QStringLiteral("当前级别：5"));
    Click(&dlg, QStringLiteral("btnLightAdd"));
    QCOMPARE(gCtrlInfo.m_nLight, 6);
    QCOMPARE(giCurLight, 7); // the hardware gets the level plus one
    QCOMPARE(label->text(), QStringLiteral("当前级别：6"));

    gCtrlInfo.m_nLight = 9;
    // A value no step could produce: if -5 is still there after the click, nothing was sent to the
    // hardware at the limit.
    giCurLight = -5;
    Click(&dlg, QStringLiteral("btnLightAdd"));
    QCOMPARE(gCtrlInfo.m_nLight, 9);
    QCOMPARE(giCurLight, -5);

    gCtrlInfo.m_nLight = 1;
    Click(&dlg, QStringLiteral("btnLightMinus"));
    QCOMPARE(gCtrlInfo.m_nLight, 1);
    QCOMPARE(giCurLight, -5);

    gCtrlInfo.m_nLight = 2;
    Click(&dlg, QStringLiteral("btnLightMinus"));
    QCOMPARE(gCtrlInfo.m_nLight, 1);
    // Stored level 1 plus one.
    QCOMPARE(giCurLight, 2);
    QCOMPARE(label->text(), QStringLiteral("当前级别：1"));
}

// The service code is asked for after a long press on btnSetBasic. Two forms of the code are
// accepted when a key is configured; without a key even a correctly computed code is refused.
void TestDlgSet::serviceCode_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<int>("form"); // 0: a wrong code
    QTest::addColumn<bool>("opens");

    QTest::newRow("first form") << true << 1 << true;
    QTest::newRow("second form") << true << 2 << true;
    QTest::newRow("wrong code") << true << 0 << false;
    QTest::newRow("no key configured") << false << 1 << false;
}

void TestDlgSet::serviceCode()
{
    QFETCH(bool, configured);
    QFETCH(int, form);
    QFETCH(bool, opens);

    SetupSlots fixture;
    CManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 0)));
    // The code depends on the time, so the clock is fixed to make the test and the dialog compute
    // it for the same moment.
    CClock::Set(&clock);
    const QByteArray key("service-key-for-tests");
    if (configured) {
        // The QSettings object ends with this block, which writes the key to disk before the
        // dialog looks for it.
        QSettings settings(CServiceCode::KeyFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Service/Key"), QString::fromUtf8(key));
    }
    // Form 0 has no computed code; the fixed text stands in as the wrong entry.
    const QString code = form ? CServiceCode::Code(key, clock.Now(), form) : QStringLiteral("123456");

    CDlgSet dlg(0, 0);
    // Pressing starts the hold: the dialog's timer has to run for 3000 ms before UpdateTime() asks
    // for the code.
    QTest::mousePress(W(&dlg, "btnSetBasic"), Qt::LeftButton);
    QVERIFY(dlg.m_pTimer->isActive());
    QCOMPARE(dlg.m_pTimer->interval(), 3000);

    CModalAnswerer answers;
    bool masked = false;
    // The first pad is only inspected and then cancelled. Should it be of another class or have no
    // edit, masked stays false and the check below fails.
    answers.Push([&](QDialog* d) {
        auto* pad = qobject_cast<CDlgKeyChar*>(d);
        QLineEdit* edit = pad ? pad->findChild<QLineEdit*>() : nullptr;
        masked = edit && edit->echoMode() != QLineEdit::Normal;
        d->reject();
    });
    // Called by name through the meta-object, so UpdateTime must remain a slot or otherwise
    // invokable.
    QMetaObject::invokeMethod(&dlg, "UpdateTime");
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(masked);

    QTest::mousePress(W(&dlg, "btnSetBasic"), Qt::LeftButton);
    answers.PushText(code);
    // Covers what follows the pad, which is the CDlgInstType page for a good code and the error
    // message for a wrong one.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    // The hold's timeout, without waiting three seconds.
    QMetaObject::invokeMethod(&dlg, "UpdateTime");
    QVERIFY(!dlg.m_pTimer->isActive());
    QTest::mouseRelease(W(&dlg, "btnSetBasic"), Qt::LeftButton);
    // The global clock is released before the local one it points to goes out of scope.
    CClock::Set(nullptr);

    // Drops the first, cancelled pad, so index 0 is the pad that received the code.
    const QStringList classes = SeenClasses(answers).mid(1);
    QCOMPARE(classes.first(), QStringLiteral("CDlgKeyChar"));
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("输入密码的值为："));
    if (opens) {
        // The pad and the page: no message comes between them.
        QCOMPARE(classes.size(), 2);
        QCOMPARE(answers.Seen().last().strClass, QStringLiteral("CDlgInstType"));
    } else {
        QCOMPARE(SeenTexts(answers).last(), QStringLiteral("密码输入不正确！"));
    }
    for (const QString& text : SeenTexts(answers))
        QVERIFY(!text.contains(code));
    // The release that ended the hold opens no basic page.
    QVERIFY(!classes.contains(QStringLiteral("CDlgSetBasic")));
}

// A new type picked on the pad takes effect at once and resets what depends on it: sensor
// directions, the longest loading time, the chosen standard, the unit, labels and the
// pile-parameter button.
void TestDlgSet::type_changeThroughPad()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 0);
    CModalAnswerer answers;
    answers.PushPick(QStringLiteral("单桩竖向抗拔"));
    TouchCombo(&dlg, QStringLiteral("cbInitExpType"));
    QCOMPARE(answers.Seen().first().strText.contains(QStringLiteral("试验类型")), true);
    QCOMPARE(dlg.m_SetInit.m_nExpType, 1);
    // The uplift type turns the direction off on all channels; the self-balancing type below turns
    // it on again for channel 0.
    for (int i = 0; i < CSetSensor::CHANNELS; ++i)
        QVERIFY(!dlg.m_SetSensor.m_bFangXiang[i]);
    QCOMPARE(dlg.m_SetData.m_nMaxJiaTime, 600);
    QCOMPARE(qobject_cast<QComboBox*>(W(&dlg, "cbDataGuiFan"))->currentIndex(), 0);

    answers.PushPick(QStringLiteral("自平衡"));
    TouchCombo(&dlg, QStringLiteral("cbInitExpType"));
    QCOMPARE(dlg.m_SetData.m_nMaxJiaTime, 10000);
    QVERIFY(dlg.m_SetSensor.m_bFangXiang[0]);
    QVERIFY(W(&dlg, "btnSetPeg")->isEnabled());

    answers.PushPick(QStringLiteral("岩石锚杆抗拔"));
    TouchCombo(&dlg, QStringLiteral("cbInitExpType"));
    QCOMPARE(qobject_cast<QLabel*>(W(&dlg, "lbInitPilelen"))->text(), QStringLiteral("锚杆长度(m):"));
    // An anchor has no pile parameters, so the button that was open for the self-balancing type
    // closes again.
    QVERIFY(!W(&dlg, "btnSetPeg")->isEnabled());

    answers.PushPick(QStringLiteral("浅层平板"));
    TouchCombo(&dlg, QStringLiteral("cbInitExpType"));
    // Choosing a plate type also moves the unit to kPa, without a separate pick.
    QCOMPARE(qobject_cast<QComboBox*>(W(&dlg, "cbDataDanWei"))->currentText(), QStringLiteral("kPa"));
    QCOMPARE(qobject_cast<QLabel*>(W(&dlg, "lbSJCZL"))->text(), QStringLiteral("设计承载力(kPa)"));
    QCOMPARE(qobject_cast<QLabel*>(W(&dlg, "lbInitPilelen"))->text(), QStringLiteral("桩长(m):"));

    // A cancelled pad changes nothing.
    answers.PushReject();
    TouchCombo(&dlg, QStringLiteral("cbInitExpType"));
    // 5 is the shallow plate type picked just before.
    QCOMPARE(dlg.m_SetInit.m_nExpType, 5);
}

// The schedule fields are open only on the custom standard. Choosing the convergence standard
// closes them again and also overwrites the load plan with fixed figures derived from the maximum
// load.
void TestDlgSet::standard_customUnlocksSchedule_convergenceFixesPlan()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 0);
    CExp exp;
    QVERIFY(gCtrlInfo.GetExp(0, exp));
    QVERIFY(!W(&dlg, "edJia1")->isEnabled());
    QVERIFY(!W(&dlg, "edWenCiShu")->isEnabled());

    CModalAnswerer answers;
    // The custom standard is the last one in a type's list.
    answers.PushPick(exp.m_vecGuiFan.last().m_strCode);
    TouchCombo(&dlg, QStringLiteral("cbDataGuiFan"));
    QCOMPARE(dlg.m_SetData.m_nGuiFan, exp.m_vecGuiFan.size() - 1);
    QVERIFY(dlg.m_SetData.m_bCustomGuiFan);
    for (const char* name :
         {"edJia1", "edXie9", "edXieTime", "edXieLastTime", "edWenCiShu", "edWenTime", "edWenDown"})
        QVERIFY2(W(&dlg, name)->isEnabled(), name);
    // The quick time belongs to the quick variant, which is not ticked here.
    QVERIFY(!W(&dlg, "edQuickTime")->isEnabled());
    // The choice is also remembered globally for the type, outside the dialog and before any OK.
    QCOMPARE(gCtrlInfo.m_vecExp[0].m_nCurGuiFan, exp.m_vecGuiFan.size() - 1);

    const QString convergence = gCtrlInfo.GetGuiFanName(4);
    QCOMPARE(convergence, QStringLiteral("DGJ32-2012收敛"));
    // GetGuiFanName(4) numbers the standards by itself, so the place within this type's list is
    // looked up by code.
    const int at = CStandardList::Build(exp, 0, 0).PositionOfCode(convergence);
    QVERIFY(at >= 0);
    // Set in the copy before the pick, because the pick derives the plan from it.
    dlg.m_SetData.m_fMaxLoad = 2000;
    answers.PushPick(convergence);
    TouchCombo(&dlg, QStringLiteral("cbDataGuiFan"));
    QCOMPARE(dlg.m_SetData.m_nGuiFan, at);
    QCOMPARE(dlg.m_SetData.m_nJiNum, 10);
    QCOMPARE(dlg.m_SetData.m_nXieJiNum, 3);
    // Three tenths of the maximum load: 2000 × 0.3 = 600, or three of ten stages of 200.
    QCOMPARE(dlg.m_SetData.m_fFirstLoad, 600.0f);
    QVERIFY(!W(&dlg, "edJia1")->isEnabled());
    // The closed field still shows a time, taken from the first entry of the standard's first
    // item.
    QCOMPARE(EditText(&dlg, "edJia1"), QString::number(exp.m_vecGuiFan[at].m_Item[0].m_nJiaZaiTime[0]));
}

void TestDlgSet::standard_customWithoutJudging_cancelKeepsOldChoice()
{
    SetupSlots fixture;
    // Turns the custom standard into one without judging, which makes picking it ask for
    // confirmation. The change is made in the global list, before the dialog is built.
    gCtrlInfo.m_vecExp[0].m_vecGuiFan.last().m_bMethod[0] = false;
    CDlgSet dlg(0, 0);
    auto* combo = qobject_cast<QComboBox*>(W(&dlg, "cbDataGuiFan"));
    const QString custom = gCtrlInfo.m_vecExp[0].m_vecGuiFan.last().m_strCode;

    CModalAnswerer answers;
    answers.PushPick(custom);
    // The pad delivers the pick and the question is then declined, so two replies are needed for
    // one touch.
    answers.PushReject();
    TouchCombo(&dlg, QStringLiteral("cbDataGuiFan"));
    QCOMPARE(answers.Seen().last().strText, QString::fromUtf8(kCustomQuestion));
    // Declining has to restore both the combo and the stored index; otherwise the screen and the
    // data would disagree.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(dlg.m_SetData.m_nGuiFan, 0);

    answers.PushPick(custom);
    answers.PushAccept();
    TouchCombo(&dlg, QStringLiteral("cbDataGuiFan"));
    QCOMPARE(combo->currentText(), custom);
    // Without judging the standard runs on its quick item.
    QCOMPARE(dlg.m_SetData.m_nQuick, 1);
    QVERIFY(qobject_cast<QCheckBox*>(W(&dlg, "cBtnQuick"))->isChecked());
}

void TestDlgSet::quick_onCustom_cancelUnchecks()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 0);
    // Set directly and shown by init(), so the question below comes from the quick box and not
    // from choosing the standard.
    dlg.m_SetData.m_nGuiFan = gCtrlInfo.m_vecExp[0].m_vecGuiFan.size() - 1;
    dlg.init();
    auto* quick = qobject_cast<QCheckBox*>(W(&dlg, "cBtnQuick"));
    QVERIFY(quick->isEnabled());
    QVERIFY(!quick->isChecked());

    CModalAnswerer answers;
    answers.PushReject();
    // click() ticks the box before the handler asks, so a declined question must untick it again
    // as well as leave m_nQuick at 0.
    quick->click();
    QCOMPARE(SeenTexts(answers), QStringList{QString::fromUtf8(kCustomQuestion)});
    QVERIFY(!quick->isChecked());
    QCOMPARE(dlg.m_SetData.m_nQuick, 0);

    answers.PushAccept();
    quick->click();
    QVERIFY(quick->isChecked());
    QCOMPARE(dlg.m_SetData.m_nQuick, 1);
    // Quick and judged running exclude each other: the quick time opens while the stability count
    // closes.
    QVERIFY(W(&dlg, "edQuickTime")->isEnabled());
    QVERIFY(!W(&dlg, "edWenCiShu")->isEnabled());
}

// On the cyclic method the unused fields show dashes, which OK reads back as 0. Its list of
// standards is also shorter, so a position in the combo is not the same as an index into the
// type's standards.
void TestDlgSet::horizontalCyclic_dashesAndZerosAndMap()
{
    SetupSlots fixture;
    Prepare(fixture.Test(0));
    CZEVExp* test = fixture.Test(0);
    test->m_SetInit.m_nExpType = 10;
    test->m_SetData.m_nCycleMode = 0;
    test->m_SetData.m_nXieJiNum = 1;
    test->m_SetData.m_nGuiFan = 1;
    CDlgSet dlg(0, 0);
    CopyIn(dlg, test);
    dlg.show();
    auto* combo = qobject_cast<QComboBox*>(W(&dlg, "cbDataGuiFan"));
    // The full list has four entries and the cyclic one leaves out index 2, so positions 0, 1 and
    // 2 stand for indexes 0, 1 and 3.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), 1);
    for (const char* name :
         {"edQuickTime", "edXieTime", "edXieLastTime", "edWenCiShu", "edWenDown", "edWenTime"})
        QCOMPARE(EditText(&dlg, name), QStringLiteral("-"));
    QVERIFY(W(&dlg, "edJia10")->isVisible());
    QCOMPARE(EditText(&dlg, "edJia10"), QStringLiteral("2"));
    QVERIFY(!W(&dlg, "edXie1")->isVisible());
    QVERIFY(W(&dlg, "edCycle")->isVisible());
    QVERIFY(!W(&dlg, "edCycle")->isEnabled()); // settings mode
    QCOMPARE(qobject_cast<QLabel*>(W(&dlg, "lb19"))->text(), QStringLiteral("每级加/卸载循环定时(min):"));

    // The custom standard at position 2 is not taken on the cyclic method.
    CModalAnswerer answers;
    answers.PushPick(combo->itemText(2));
    TouchCombo(&dlg, QStringLiteral("cbDataGuiFan"));
    // The combo falls back to the earlier entry, so the OK below stores 1.
    QCOMPARE(combo->currentIndex(), 1);

    Click(&dlg, QStringLiteral("btnOK"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_SetData.m_nGuiFan, 1);
    // From here to m_fWenDown the values come from fields showing "-", which must be read as 0 and
    // not block OK.
    QCOMPARE(dlg.m_SetData.m_nXieTime, 0);
    QCOMPARE(dlg.m_SetData.m_nWenCiShu, 0);
    QCOMPARE(dlg.m_SetData.m_fWenDown, 0.0f);
    QCOMPARE(dlg.m_SetData.m_nQuick, 0);
    QVERIFY(gCtrlInfo.m_bColShow[1]);

    // On the maintained-load method the whole list returns and position 2 is index 2.
    CDlgSet other(0, 0);
    // The test's record is still as set above, since the first dialog's OK in settings mode did
    // not write it.
    CopyIn(other, test);
    answers.PushPick(QStringLiteral("维持荷载法"));
    TouchCombo(&other, QStringLiteral("cbTestMethod"));
    auto* list = qobject_cast<QComboBox*>(W(&other, "cbDataGuiFan"));
    QCOMPARE(list->count(), 4);
    QCOMPARE(other.m_SetData.m_nCycleMode, 1);
    QCOMPARE(list->currentIndex(), 1);
    answers.PushPick(list->itemText(2));
    TouchCombo(&other, QStringLiteral("cbDataGuiFan"));
    QCOMPARE(other.CurrentGuiFan(), 2);
    QCOMPARE(other.m_SetData.m_nGuiFan, 2);
    QCOMPARE(qobject_cast<QLabel*>(W(&other, "lb19"))->text(), QStringLiteral("加载记录时间间隔(min):"));

    // Back to the cyclic method: index 2 is not offered and becomes 0.
    answers.PushPick(QStringLiteral("循环法"));
    TouchCombo(&other, QStringLiteral("cbTestMethod"));
    // The stored index is corrected together with the list; left at 2, it would name a standard
    // that the cyclic list cannot show.
    QCOMPARE(other.m_SetData.m_nGuiFan, 0);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentIndex(), 0);
}

// The unit decides which geometry is asked for: kPa opens the plate's area and shape, kN the
// pile's length and diameter. A red label marks the side that applies, as lb2 shows.
void TestDlgSet::unit_kPaSwapsPileAndPlateFields()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 0);
    dlg.m_SetInit.m_nExpType = 4;
    dlg.m_SetData.m_bKPa = true;
    dlg.init();
    QVERIFY(!W(&dlg, "edInitPilelen")->isEnabled());
    QVERIFY(W(&dlg, "edInitArea")->isEnabled());
    QVERIFY(W(&dlg, "cbInitType")->isEnabled());
    QCOMPARE(W(&dlg, "lb2")->styleSheet(), QStringLiteral("QLabel{color:red;}"));

    CModalAnswerer answers;
    answers.PushPick(QStringLiteral("kN"));
    TouchCombo(&dlg, QStringLiteral("cbDataDanWei"));
    QCOMPARE(qobject_cast<QLabel*>(W(&dlg, "lbSJCZL"))->text(), QStringLiteral("设计承载力(kN)"));
    QVERIFY(W(&dlg, "edInitPilelen")->isEnabled());
    QVERIFY(W(&dlg, "edInitPileD")->isEnabled());
    QVERIFY(!W(&dlg, "edInitArea")->isEnabled());
    QVERIFY(!W(&dlg, "cbInitType")->isEnabled());
    // UpdateData() reads the widgets into the copies, so the unit flag is checked after it.
    dlg.UpdateData();
    QVERIFY(!dlg.m_SetData.m_bKPa);

    // The compressive test offers no unit choice.
    CDlgSet pile(0, 0);
    QVERIFY(!W(&pile, "cbDataDanWei")->isEnabled());
    QCOMPARE(W(&pile, "lb2")->styleSheet(), QStringLiteral("QLabel{color:black;}"));
}

void TestDlgSet::fieldEntry_limitsDecimalsLengths()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 0);
    dlg.m_SetData.m_nGuiFan = gCtrlInfo.m_vecExp[0].m_vecGuiFan.size() - 1; // custom: all fields open
    dlg.init();
    CModalAnswerer answers;

    // The keypad refuses 0 for the plate area (minimum 0.01), the field keeps its value.
    const QString area = EditText(&dlg, "edInitArea");
    // One reply types the 0, the next closes the refusal message.
    answers.PushNumber(QStringLiteral("0"));
    answers.PushAccept();
    TouchEdit(&dlg, QStringLiteral("edInitArea"));
    // Entry 0 is the keypad and entry 1 the message.
    QCOMPARE(SeenTexts(answers).at(1), QStringLiteral("承压板面积的数值范围有误，请输入0.01到1000之间的数!"));
    QCOMPARE(EditText(&dlg, "edInitArea"), area);

    // One accepted entry: the field touched, the text typed and the text the field shows
    // afterwards.
    struct Case
    {
        const char* field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"edXieTime", "0", "0"},        // the only schedule time that takes 0
        {"edWenDown", "0.125", "0.12"}, // two decimals
        {"edJia3", "15", "15"},         {"edInitPilelen", "12.5", "12.50"},
        {"edInitPileD", "800", "800"},  {"edCycle", "3", "3"},
    };
    for (const Case& c : cases) {
        answers.PushNumber(QString::fromLatin1(c.typed));
        TouchEdit(&dlg, QString::fromLatin1(c.field));
        QCOMPARE(EditText(&dlg, c.field), QString::fromLatin1(c.shown));
    }

    // Over the maximum: refused.
    answers.PushNumber(QStringLiteral("201"));
    answers.PushAccept();
    TouchEdit(&dlg, QStringLiteral("edJia3"));
    // The 15 entered in the loop above remains.
    QCOMPARE(EditText(&dlg, "edJia3"), QStringLiteral("15"));

    // Text lengths and names on the character pad.
    const QList<QPair<QString, int>> lengths = {{"edInitWeiNote", 80}, {"edInitQianNote", 40},
                                                {"edInitYaNote", 40},  {"edInitPile", 15},
                                                {"edInitProject", 15}, {"edInitUint", 15}};
    // Each pad is opened only to read its length limit and then rejected, so the fields keep their
    // text. The initial -1 would remain if no pad came up.
    for (const auto& l : lengths) {
        int maxLength = -1;
        answers.Push([&](QDialog* d) {
            maxLength = qobject_cast<CDlgKeyChar*>(d)->m_nMaxLen;
            d->reject();
        });
        TouchEdit(&dlg, l.first);
        QCOMPARE(maxLength, l.second);
    }
    answers.PushText(QStringLiteral("JACK 01"));
    TouchEdit(&dlg, QStringLiteral("edInitQianNote"));
    QCOMPARE(EditText(&dlg, "edInitQianNote"), QStringLiteral("JACK 01"));
    // The pad's caption is built from the field's name.
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("输入千斤顶编号的值为："));

    // The date editor.
    answers.PushDateTime(QDateTime(QDate(2023, 7, 8), QTime(0, 0)));
    TouchEdit(&dlg, QStringLiteral("edInitDate"));
    QCOMPARE(EditText(&dlg, "edInitDate"), QStringLiteral("2023-07-08"));

    // A rock-anchor test names the anchor on the pad.
    dlg.m_SetInit.m_nExpType = 2;
    answers.PushReject();
    TouchEdit(&dlg, QStringLiteral("edInitPilelen"));
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("输入锚杆长度的值为："));
}

// The second entry of each pair is either the page's class or its window title, and the check
// accepts a match with either one.
void TestDlgSet::pages_openFromTheirButtons()
{
    SetupSlots fixture;
    // The pile-parameter button must be open, and not every type opens it.
    fixture.Test(0)->m_SetInit.m_nExpType = 3;
    CDlgSet dlg(0, 0);
    CopyIn(dlg, fixture.Test(0));
    const QList<QPair<QString, QString>> pages = {
        {"btnSetBasic", "CDlgSetBasic"}, {"btnSetData", "数据设置"},          {"btnSetSensor", "传感器设置"},
        {"btnSetBeep", "CDlgBeep"},      {"btnSetDisplay", "CDlgSetDisplay"}, {"btnSetPeg", "CDlgPegSet"}};
    for (const auto& p : pages) {
        // A fresh answerer for each button keeps the count of 1 and first() tied to that page.
        CModalAnswerer answers;
        Click(&dlg, p.first);
        QCOMPARE(answers.Seen().size(), 1);
        const CModalRecord& r = answers.Seen().first();
        QVERIFY2(r.strClass == p.second || r.strTitle == p.second, qPrintable(p.first));
    }
}

// The first wizard step checks the names before it lets the user on, and btnLast has two meanings:
// back on the second step, cancel with a question on the first.
void TestDlgSet::wizard_stepZeroAndCancel()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 1);
    // Cleared so that the first Next meets the empty-number refusal.
    dlg.m_SetInit.m_strPile.clear();
    dlg.init();
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("实验基本设置1"));
    QVERIFY(W(&dlg, "gBoxInfo")->isVisible());
    QVERIFY(!W(&dlg, "gBoxGuiFan")->isVisible());
    QVERIFY(!W(&dlg, "btnOK")->isVisible());
    QVERIFY(W(&dlg, "rBtnSenType1")->isVisible());

    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(SeenTexts(answers), QStringList{QStringLiteral("试验编号不能为空，请重新输入！")});
    QCOMPARE(dlg.m_nStep, 0);

    // Created only now, so the refusal after the next Next can come from nothing but the existing
    // file.
    MakeTestFile(fixture, QStringLiteral("Proj"), QStringLiteral("P7"));
    answers.PushText(QStringLiteral("P7"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    answers.PushText(QStringLiteral("Proj"));
    TouchEdit(&dlg, QStringLiteral("edInitProject"));
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(SeenTexts(answers).last(), QStringLiteral("已存在该试验编号的文件,请重新输入该试验编号!"));
    QCOMPARE(dlg.m_nStep, 0);

    answers.PushText(QStringLiteral("P8"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("rBtnSenType2"));
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(dlg.m_nStep, 1);
    // The second sensor button is stored as type 1 and hides column 5 in the global layout.
    QCOMPARE(dlg.m_SetData.m_nYaLiType, 1);
    QVERIFY(!gCtrlInfo.m_bColShow[5]);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("实验基本设置2"));
    QVERIFY(W(&dlg, "gBoxGuiFan")->isVisible());
    QVERIFY(!W(&dlg, "gBoxInfo")->isVisible());
    QCOMPARE(qobject_cast<QPushButton*>(W(&dlg, "btnLast"))->text(), QStringLiteral("上一步"));

    Click(&dlg, QStringLiteral("btnLast"));
    QCOMPARE(dlg.m_nStep, 0);
    QVERIFY(W(&dlg, "gBoxInfo")->isVisible());

    // Remembers the position the next dialog will take, as several pads and messages have been
    // recorded by now.
    const int seen = answers.Seen().size();
    answers.PushReject();
    Click(&dlg, QStringLiteral("btnLast"));
    QCOMPARE(answers.Seen().at(seen).strText, QStringLiteral("确定要取消本次操作吗？"));
    QVERIFY(dlg.isVisible());
    answers.PushAccept();
    QTest::keyClick(&dlg, Qt::Key_Escape); // the desktop's Escape takes the same path
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    // Still the pile name of a default record: a cancelled wizard writes nothing to the test.
    QCOMPARE(fixture.Test(0)->m_SetInit.m_strPile, CSetInit().m_strPile);
}

// After the standard page, Next leads through conversion, load plan and sensors. Accepting the
// last one copies the records into the test and emits SetDlgData once.
void TestDlgSet::wizard_fullRun_copiesIntoTestAndEmits()
{
    SetupSlots fixture;
    CZEVExp* test = fixture.Test(0);
    // Leftovers from earlier use, which the finished wizard must reset to 0 in the test.
    test->m_SetData.m_nYaPing = 1;
    test->m_SetData.m_fYaPing = -3.5f;
    CDlgSet dlg(0, 1);
    CopyIn(dlg, test);
    dlg.m_SetData.m_nYaPing = 1;
    // Two jacks, which double the coefficient checked below.
    dlg.m_SetData.m_conv.m_nQianNum = 2;
    dlg.show();
    QSignalSpy emitted(&dlg, &CDlgSet::SetDlgData);

    CModalAnswerer answers;
    answers.PushText(QStringLiteral("W1"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(dlg.m_nStep, 1);
    answers.PushAccept();            // conversion
    // The page's own button is clicked, because a bare accept() would close the page without
    // running its checks or its write-back.
    answers.Push([](QDialog* page) { // load plan: its own Next, checks and write-back
        page->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    });
    answers.PushAccept(); // sensors: start the test
    Click(&dlg, QStringLiteral("btnNext"));
    // All queued replies were used, so none of the three pages was skipped.
    QCOMPARE(answers.Unanswered(), 0);
    QStringList titles;
    // The first dialog, the pad for the pile number, is left out.
    for (const CModalRecord& r : answers.Seen().mid(1))
        titles << r.strTitle;
    QCOMPARE(titles, (QStringList{"系数换算", "数据设置", "传感器设置"}));
    QCOMPARE(emitted.count(), 1);
    QCOMPARE(test->m_SetInit.m_strPile, QStringLiteral("W1"));
    QCOMPARE(test->m_SetData.m_nYaPing, 0);
    QCOMPARE(test->m_SetData.m_fYaPing, 0.0f);
    // The jack conversion's coefficient 70 × 2000 × 2 ÷ ((3000 − 600) × 63),
    // as the load plan page shows and stores it, with its generated stages.
    QCOMPARE(test->m_SetData.m_fYaLiXiShu, 1.852f);
    // The first stage is double: with steps of 200, the nine values run from 400 to 400 + 8 × 200
    // = 2000.
    QCOMPARE(test->m_SetData.m_fZiDingJia[0], 400.0f);
    QCOMPARE(test->m_SetData.m_fZiDingJia[8], 2000.0f);
    // One tenth above the last stage: 2000 × 1.1.
    QCOMPARE(test->m_SetData.m_fMaxYaLi, 2200.0f);
    // The sensor type was left at its default, so column 5 stays shown.
    QVERIFY(gCtrlInfo.m_bColShow[5]);
}

// The final check of the wizard is the same as at OK in settings mode. A refusal there leads back
// to the load plan, and going back from that page passes the conversion before it reaches the
// standard page.
void TestDlgSet::wizard_refusalAtFinalOk_reopensLoadPlan()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 1);
    // Below the minimum of 10. The load plan is closed below by a plain accept(), so its own
    // checks do not run and the value reaches the final one.
    dlg.m_SetData.m_fMaxLoad = 5;
    dlg.show();
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("W2"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("btnNext"));
    answers.PushAccept(); // conversion
    answers.PushAccept(); // load plan
    answers.PushAccept(); // sensors
    answers.PushAccept(); // the refusal
    answers.PushReject(); // the load plan again: back
    answers.PushReject(); // the conversion again: back to the standard page
    Click(&dlg, QStringLiteral("btnNext"));
    QStringList seen;
    // Messages are listed by their text and pages by their title, which puts both into one
    // readable sequence.
    for (const CModalRecord& r : answers.Seen().mid(1))
        seen << (r.strClass == QLatin1String("CDlgMsgBox") ? r.strText : r.strTitle);
    QCOMPARE(seen,
             (QStringList{"系数换算", "数据设置", "传感器设置",
                          "最大荷载值不能小于10,请点击<数据设置>按钮进行设置!", "数据设置", "系数换算"}));
    QCOMPARE(dlg.m_nStep, 1);
    QVERIFY(dlg.isVisible());
    // The refused run left the test's record at its default.
    QCOMPARE(fixture.Test(0)->m_SetInit.m_strPile, CSetInit().m_strPile);
}

// Going back retraces the pages one at a time: sensors to load plan, load plan to conversion,
// conversion to the standard page. The dialog stays open on its second step throughout.
void TestDlgSet::wizard_rejectedConversion_showsStandardPageAgain()
{
    SetupSlots fixture;
    CDlgSet dlg(0, 1);
    dlg.show();
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("W3"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    // The second sensor type brings up CDlgConversionYaLi as the conversion page.
    Click(&dlg, QStringLiteral("rBtnSenType2"));
    Click(&dlg, QStringLiteral("btnNext"));
    answers.PushReject();
    // The first Next only moved to the standard page; this one opens the conversion, which is
    // declined.
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(answers.Seen().last().strClass, QStringLiteral("CDlgConversionYaLi"));
    QCOMPARE(dlg.m_nStep, 1);
    QVERIFY(dlg.isVisible());
    QVERIFY(W(&dlg, "gBoxGuiFan")->isVisible());

    // Accepted, then the sensor page sends the user back to the load plan.
    answers.PushAccept(); // force-sensor coefficient
    answers.PushAccept(); // load plan
    answers.PushReject(); // sensors: back
    answers.PushReject(); // load plan: back
    answers.PushReject(); // conversion: back
    Click(&dlg, QStringLiteral("btnNext"));
    QStringList titles;
    // Skips the pad for the pile number and the conversion page declined in the first round.
    for (const CModalRecord& r : answers.Seen().mid(2))
        titles << r.strTitle;
    QCOMPARE(titles, (QStringList{"系数换算", "数据设置", "传感器设置", "数据设置", "系数换算"}));
    // 1 jack × 300 kN × 1.0 ÷ 2400 counts.
    QCOMPARE(dlg.m_SetData.m_fYaLiXiShu, 0.125f);
}

void TestDlgSet::paneField_dragPansTapOpensPad_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pad");
    QTest::addColumn<bool>("kPa");
    QTest::newRow("numeric") << QStringLiteral("edInitPilelen") << QStringLiteral("CDlgKeyNum") << false;
    QTest::newRow("character") << QStringLiteral("edInitProject") << QStringLiteral("CDlgKeyChar") << false;
    // The only row in kPa, because this combo is closed while the unit is kN.
    QTest::newRow("pick pad") << QStringLiteral("cbInitType") << QStringLiteral("CDlgKeySel") << true;
    QTest::newRow("date") << QStringLiteral("edInitDate") << QStringLiteral("TimeDateDlg") << false;
}

// During a test at 800x480 the settings scroll in a pane that a finger pans;
// the fields are dense there, so a drag often starts on one. Touches go
// through the window as the platform delivers them.
void TestDlgSet::paneField_dragPansTapOpensPad()
{
    QFETCH(QString, field);
    QFETCH(QString, pad);
    QFETCH(bool, kPa);
    SetupSlots fixture;
    Prepare(fixture.Test(0));
    // The plate's fields are open with the pressure in kPa, the pile's in kN.
    fixture.Test(0)->m_SetData.m_bKPa = kPa;
    fixture.Test(0)->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
    // Set before the dialog is built, so that the dialog is laid out for the small screen.
    CScreenSize::Set(QSize(800, 480));
    // A failing check returns from the test at once; the destructor resets the screen size on that
    // path too.
    struct ScreenBack
    {
        ~ScreenBack() { CScreenSize::Set(QSize()); }
    } back;
    CModalAnswerer answers;
    CDlgSet dlg(0, 0);
    CopyIn(dlg, fixture.Test(0));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* pane = dlg.findChild<QScrollArea*>(QStringLiteral("scrFitScreen"));
    QWidget* w = W(&dlg, qPrintable(field));
    QVERIFY(pane && w);
    QVERIFY(pane->isAncestorOf(w) && w->isEnabled());
    QScrollBar* bar = pane->verticalScrollBar();
    // The pane must be able to scroll further than the 50 pixels expected after the drag.
    QVERIFY(bar->maximum() > 60);
    const QRect seen(w->mapTo(pane->viewport(), QPoint(0, 0)), w->size());
    // The field has to lie fully in view, or the press would land on something else.
    QVERIFY(pane->viewport()->rect().contains(seen));
    QPoint at;
    QWindow* window = WindowInput::Target(w, &at);
    QVERIFY(window);

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    // Fifteen steps of 10 pixels upwards with 20 ms between them, 150 in all: a gradual movement,
    // as a finger makes, and not a single jump.
    for (int step = 1; step <= 15; ++step)
        QTest::mouseMove(window, at - QPoint(0, 10 * step), 20);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at - QPoint(0, 150));
    // The scroller moves the pane over time, so the value is waited for and not read at once.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 50, 5000);
    QCOMPARE(answers.Seen().size(), 0);
    // Waits for the glide to end; otherwise it would go on moving the pane after the reset below,
    // and the tap could count as stopping it.
    QTRY_VERIFY_WITH_TIMEOUT(QScroller::scroller(pane->viewport())->state() == QScroller::Inactive, 5000);

    // Brings the field back to where it was checked to be visible.
    bar->setValue(0);
    QVERIFY(WindowInput::Touch(w));
    // Exactly one dialog in total: the drag opened none and the tap opened the field's own pad.
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().first().strClass, pad);
}

// Saves pictures of both settings layouts and both wizard steps; the only check is that each one
// could be written.
void TestDlgSet::screenshots()
{
    SetupSlots fixture;
    Prepare(fixture.Test(0));
    fixture.Test(0)->m_SetInit.m_nExpType = 3;
    {
        CDlgSet dlg(0, 0);
        CopyIn(dlg, fixture.Test(0));
        QVERIFY(SaveShot(&dlg, QStringLiteral("CDlgSet_settings.png")));
    }
    {
        fixture.Test(0)->m_SetInit.m_nExpType = 10;
        CDlgSet dlg(0, 0);
        CopyIn(dlg, fixture.Test(0));
        QVERIFY(SaveShot(&dlg, QStringLiteral("CDlgSet_horizontal.png")));
    }
    CDlgSet wizard(0, 1);
    QVERIFY(SaveShot(&wizard, QStringLiteral("CDlgSet_wizard1.png")));
    // Switches to the second step directly, so no names have to pass the checks of Next.
    wizard.UpDateShowType(1);
    QVERIFY(SaveShot(&wizard, QStringLiteral("CDlgSet_wizard2.png")));
}

// Q_OBJECT is used in a .cpp here, so the generated .moc has to be included after the class.
QTEST_MAIN(TestDlgSet)
#include "tst_dlgset.moc"
