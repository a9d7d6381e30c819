// The terminal upload's screens: the set-up's checks in order, its summary,
// the platform list with Guangdong, the restart/resume group; the menu's
// keys; the address book's paging, refusals and the new-entry keypads; and
// pictures of the four for a person to look at.

#include "CDlgDataUp.h"
#include "CDlgKeySel.h"
#include "CDlgSetGPRS.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "TestRoot.h"
#include "TSAdressDlg.h"
#include "TSAdressSelDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Finds a widget by its object name, so the names in these tests must match those set in the
// dialogs. A misspelt name, or a widget of another type, stops at the assertion in a debug build.
template <class T> T* Child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    Q_ASSERT(c);
    return c;
}

// For buttons alone: the address book's rows are push buttons, so their captions are read through
// this, while line edits go through Child.
QString Text(QWidget* w, const char* name)
{
    return Child<QPushButton>(w, name)->text();
}

sTSAddress Entry(const QString& name, int protocol = 0)
{
    sTSAddress e;
    e.strName = name;
    e.nIP[0] = 10;
    e.nIP[1] = 0;
    e.nIP[2] = 0;
    e.nIP[3] = 7;
    e.nPort = 6000;
    e.nProtocol = protocol;
    return e;
}

} // namespace

// The dialogs read their data from globals: slot 0 of pZEVExp and gCtrlInfo. Each test therefore
// changes m_exp first, builds the dialog afterwards, and queues its answers before the action that
// opens a modal dialog, since exec() would otherwise wait for a person.
class TestUploadDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees what an earlier one stored in m_exp.
    void init();

    void setup_checkOrder_data();
    void setup_checkOrder();
    void setup_summaryExact_data();
    void setup_summaryExact();
    void setup_okStoresAndAsks();
    void setup_emptyPileRejects();
    void setup_guangdongListedAndUnlistedKept();
    void setup_okDisabledOnceStarted();
    void setup_nanjingPickHidesGroupAtCursorZero();
    void setup_longitudeKeypad();
    void menu_keysAndGpsEnd();
    void menu_noInstrumentNumber();
    void menu_xuzhouWarning();
    void book_paging_data();
    void book_paging();
    void book_rowSelectsAndOk();
    void book_deleteRefusedAndDeleted();
    void book_newEntry_octetWholeAndPick();
    void book_newEntry_refusals();
    void screenshots();

private:
    // Created once for the whole run and deleted after the last test.
    TestRoot* m_root = nullptr;
    // Owned here; pZEVExp[0] is a second pointer to the same object, so the two have to change
    // together.
    CZEVExp* m_exp = nullptr;
};

// Sets up what outlives a single test. The root comes first so that later steps find it, and the
// screen size is fixed to 800 by 480 before any dialog is built. A failure here makes Qt Test skip
// all the tests.
void TestUploadDialogs::initTestCase()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    CScreenSize::Set(QSize(800, 480));
    gCtrlInfo.SetFont();
    gCtrlInfo.m_nCurExp = 0;
}

void TestUploadDialogs::cleanupTestCase()
{
    // The global entry is cleared before the object is deleted, so nothing can reach a freed test
    // through the table.
    pZEVExp[0] = nullptr;
    delete m_exp;
    delete m_root;
    CScreenSize::Set(QSize());
}

// Replaces the test object and fills it with values that pass the set-up's checks for platform 0.
// Tests then spoil just the one value they are about.
void TestUploadDialogs::init()
{
    pZEVExp[0] = nullptr;
    delete m_exp;
    m_exp = new CZEVExp(0);
    pZEVExp[0] = m_exp;
    // The instrument number is kept in gCtrlInfo and not in m_exp, so a new object would not reset
    // it. Two of the menu tests change it.
    gCtrlInfo.SaveYQBH(QStringLiteral("YQ2021"));
    m_exp->m_SetInit.m_strProject = QStringLiteral("Prj");
    m_exp->m_SetInit.m_strPile = QStringLiteral("P7");
    m_exp->m_SetGPRS.m_strDeviceNo = QStringLiteral("DEV1");
    m_exp->m_SetGPRS.m_strSerialNo = QStringLiteral("SN0001");
    m_exp->m_SetGPRS.m_nProtocol = 0;
    // With 320 for the upload and 336 for GPS the menu offers both keys and the set-up's OK works.
    // Tests of other states overwrite these words before they build their dialog.
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, 336, false);
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
    // Restores the address book's default; the book tests then put their own entries in.
    m_exp->SetAdressDefault();
}

// Each row gives the three values and the one message they must produce. Rows with several faults
// fix the order of the checks: serial number, device number, project, and after these the digit
// rules of platform 8.
void TestUploadDialogs::setup_checkOrder_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("message"); // empty: passes
    const QString serial = QStringLiteral("流水号无效，请输入流水号！");
    const QString device = QStringLiteral("仪器编号无效，请输入仪器编号！");
    const QString project = QStringLiteral("工程名称为空，请输入工程名称！");
    const QString dev10 = QStringLiteral("输入有误，仪器编号长度为10且全为数字！");
    const QString ser6 = QStringLiteral("输入有误，流水号长度为6且全为数字！");
    QTest::newRow("all empty: serial first") << 0 << ""
                                             << ""
                                             << "" << serial;
    // Blanks are removed first and a plain 0 counts as no number, so " 0 " is refused just like an
    // empty field.
    QTest::newRow("serial 0") << 0 << " 0 "
                              << "D1"
                              << "P" << serial;
    QTest::newRow("device empty") << 0 << "S1"
                                  << "  "
                                  << "" << device;
    QTest::newRow("device 0") << 0 << "S1"
                              << "0"
                              << "P" << device;
    QTest::newRow("project blank") << 0 << "S1"
                                   << "D1"
                                   << "  " << project;
    QTest::newRow("maker passes") << 0 << "S1"
                                  << "D1"
                                  << "P"
                                  << "";
    QTest::newRow("Xuzhou, device of 9") << 8 << "123456"
                                         << "123456789"
                                         << "P" << dev10;
    QTest::newRow("Xuzhou, device with a letter") << 8 << "123456"
                                                  << "12345678a0"
                                                  << "P" << dev10;
    // Six characters long, so the length is right and it is the letter that causes the refusal.
    // The device number is valid, because its check comes earlier.
    QTest::newRow("Xuzhou, serial 5 and a letter") << 8 << "12345a"
                                                   << "1234567890"
                                                   << "P" << ser6;
    // Serial and device are both too short for platform 8, yet the missing project is reported:
    // the digit rules run last.
    QTest::newRow("Xuzhou, project before digits") << 8 << "1"
                                                   << "1"
                                                   << "" << project;
    // The serial has eight characters with its blanks and six without, so it passes only if it is
    // trimmed before it is measured.
    QTest::newRow("Xuzhou passes") << 8 << " 123456 "
                                   << "1234567890"
                                   << "P"
                                   << "";
    // Platform 2 ignores both numbers, even a 0 that would stop platform 0, but still needs a
    // project name, as the next row shows.
    QTest::newRow("Nanjing skips the numbers") << 2 << "0"
                                               << ""
                                               << "P"
                                               << "";
    QTest::newRow("Nanjing needs the project") << 2 << ""
                                               << ""
                                               << "" << project;
}

// Platform and project go into m_exp before the dialog is built; serial and device are typed into
// its fields afterwards. CheckPara returns 1 when all is well and 0 after it has shown its
// message.
void TestUploadDialogs::setup_checkOrder()
{
    QFETCH(int, platform);
    QFETCH(QString, serial);
    QFETCH(QString, device);
    QFETCH(QString, project);
    QFETCH(QString, message);
    m_exp->m_SetGPRS.m_nProtocol = platform;
    m_exp->m_SetInit.m_strProject = project;
    CModalAnswerer answers;
    // Queued for the passing rows too. There it must remain unused, which the empty Seen() list
    // proves.
    answers.PushAccept();
    CDlgSetGPRS dlg;
    Child<QLineEdit>(&dlg, "edLiuID")->setText(serial);
    Child<QLineEdit>(&dlg, "edInstID")->setText(device);
    QCOMPARE(dlg.CheckPara(), message.isEmpty() ? 1 : 0);
    if (message.isEmpty()) {
        QVERIFY(answers.Seen().isEmpty());
    } else {
        // Exactly one box: the checks stop at the first fault and do not go on to report the rest.
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgMsgBox"));
        QCOMPARE(answers.Seen().at(0).strText, message);
    }
}

// The texts are compared character by character, including runs of blanks and line ends, so a
// change of layout in the dialog shows up here. Nanjing's summary has no lines for the device and
// the serial number.
void TestUploadDialogs::setup_summaryExact_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("summary");
    const QString head = QStringLiteral("请确保以下参数无误:\n     试验编号： P7 \n");
    const QString tail = QStringLiteral("现在确定要开始上传吗？(确定＝开始上传，取消＝重新输入)      ");
    // The device line expects YQ2021, the number init() saves through SaveYQBH, and not the DEV1
    // stored in m_SetGPRS.
    QTest::newRow("maker") << 0
                           << head +
                                  QStringLiteral(
                                      "     传输规范：VKT\n     设备编号：YQ2021\n       流水号 ：SN0001\n") +
                                  tail;
    QTest::newRow("Nanjing") << 2 << head + QStringLiteral("     传输规范：南京\n") + tail;
}

// The pile and the serial number are both stored with blanks around them. The expected text keeps
// them for the pile (： P7 ) and drops them for the serial number (：SN0001).
void TestUploadDialogs::setup_summaryExact()
{
    QFETCH(int, platform);
    QFETCH(QString, summary);
    m_exp->m_SetGPRS.m_nProtocol = platform;
    m_exp->m_SetInit.m_strPile = QStringLiteral(" P7 "); // shown as stored
    m_exp->m_SetGPRS.m_strSerialNo = QStringLiteral(" SN0001 ");
    CDlgSetGPRS dlg;
    QCOMPARE(dlg.Summary(), summary);
}

// Goes through OK twice: the first summary is declined, which must leave the dialog open for
// corrections, and the second is accepted, which closes it. The stored values are read after that.
void TestUploadDialogs::setup_okStoresAndAsks()
{
    // A test recovered with its cursor at 4 must open with the resume choice ticked and its group
    // visible.
    m_exp->m_bRecover = true;
    m_exp->m_nGprsRecord = 4;
    // Set to 0 beforehand so that the change to 1 can only come from building the dialog.
    gCtrlInfo.m_nSendMode = 0;
    CModalAnswerer answers;
    answers.PushReject(); // the summary, first time: enter again
    answers.PushAccept(); // the summary, second time
    CDlgSetGPRS dlg;
    QCOMPARE(gCtrlInfo.m_nSendMode, 1); // as soon as it is built
    QVERIFY(Child<QRadioButton>(&dlg, "rBtnRecover")->isChecked());
    QVERIFY(!Child<QGroupBox>(&dlg, "groupBox")->isHidden());
    Child<QLineEdit>(&dlg, "edX")->setText(QStringLiteral("114.3000"));
    Child<QLineEdit>(&dlg, "edY")->setText(QStringLiteral("30.5000"));
    // The blanks are there to be trimmed: the stored device number must be YQ9.
    Child<QLineEdit>(&dlg, "edInstID")->setText(QStringLiteral(" YQ9 "));
    // click() returns once the summary has been answered, since the modal question runs inside it.
    // The check below can follow directly.
    Child<QPushButton>(&dlg, "btnOK")->click();
    QCOMPARE(dlg.result(), 0); // still open
    QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgMsgQuestion"));
    Child<QPushButton>(&dlg, "btnOK")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(m_exp->m_SetGPRS.m_strDeviceNo, QStringLiteral("YQ9"));
    // QCOMPARE allows a small relative difference between floats, so the value parsed from
    // 114.3000 need not match to the last bit.
    QCOMPARE(m_exp->m_SetInit.m_fLongitude, 114.3f);
    QCOMPARE(gCtrlInfo.m_fLatitude, 30.5f);
    // Follows from the resume choice that was ticked when the dialog opened and was left alone.
    QVERIFY(m_exp->m_bGprsResumeUp);
}

// A pile of nothing but blanks counts as empty. Unlike a fault found by CheckPara, it closes the
// dialog as rejected, since the pile is not among the fields typed here.
void TestUploadDialogs::setup_emptyPileRejects()
{
    m_exp->m_SetInit.m_strPile = QStringLiteral("  ");
    m_exp->m_SetGPRS.m_nProtocol = 5;
    CModalAnswerer answers;
    answers.PushAccept();
    CDlgSetGPRS dlg;
    Child<QLineEdit>(&dlg, "edInstID")->setText(QStringLiteral("D77"));
    Child<QPushButton>(&dlg, "btnOK")->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // The message about the pile is the only box, so the summary was not asked.
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("桩号为空，请输入桩号！"));
    // What came before the pile check stays stored.
    QCOMPARE(m_exp->m_SetGPRS.m_strDeviceNo, QStringLiteral("D77"));
    QCOMPARE(m_exp->m_SetGPRS.m_nProtocol, 5);
}

// Checks both ends of the platform list: number 10 is shown by name and survives OK, and a number
// outside the list survives it as well.
void TestUploadDialogs::setup_guangdongListedAndUnlistedKept()
{
    m_exp->m_SetGPRS.m_nProtocol = 10;
    {
        // The inner block ends the first answerer and its dialog before the second pair is
        // created, so two answerers are not active at once.
        CModalAnswerer answers;
        answers.PushAccept();
        CDlgSetGPRS dlg;
        QComboBox* list = Child<QComboBox>(&dlg, "cbGPRSGuiFan");
        QCOMPARE(list->count(), 11);
        QCOMPARE(list->currentText(), QStringLiteral("广东"));
        Child<QPushButton>(&dlg, "btnOK")->click();
        QCOMPARE(m_exp->m_SetGPRS.m_nProtocol, 10);
    }
    // A number no list item has (a damaged settings file) is never stored as -1.
    m_exp->m_SetGPRS.m_nProtocol = 42;
    CModalAnswerer answers;
    answers.PushAccept();
    CDlgSetGPRS dlg;
    // 42 matches no item, so nothing is selected. Storing the index blindly would write -1 over
    // the setting, hence the check after OK.
    QCOMPARE(Child<QComboBox>(&dlg, "cbGPRSGuiFan")->currentIndex(), -1);
    Child<QPushButton>(&dlg, "btnOK")->click();
    QCOMPARE(m_exp->m_SetGPRS.m_nProtocol, 42);
}

// The word is 322 before the dialog is built. OK must be off while Cancel still lets the user
// leave.
void TestUploadDialogs::setup_okDisabledOnceStarted()
{
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    CDlgSetGPRS dlg;
    QVERIFY(!Child<QPushButton>(&dlg, "btnOK")->isEnabled());
    QVERIFY(Child<QPushButton>(&dlg, "btnCancel")->isEnabled());
}

// The restart/resume group follows two different rules, and a cursor of 0 is the value that
// separates them: it is visible on opening and hidden as soon as a platform is chosen from the
// pad.
void TestUploadDialogs::setup_nanjingPickHidesGroupAtCursorZero()
{
    m_exp->m_nGprsRecord = 0;
    CModalAnswerer answers;
    QStringList offered;
    // The first answer copies the captions of the enabled keys and picks nothing. The keys are
    // looked up as Btn1 to Btn15, and a number without a button is passed over.
    answers.Push([&offered](QDialog* d) {
        for (int i = 1; i <= 15; ++i)
            if (QPushButton* b = d->findChild<QPushButton*>(QStringLiteral("Btn%1").arg(i)))
                if (b->isEnabled())
                    offered << b->text();
    });
    answers.PushPick(QStringLiteral("南京"));
    answers.PushPick(QStringLiteral("武汉"));
    CDlgSetGPRS dlg;
    QGroupBox* group = Child<QGroupBox>(&dlg, "groupBox");
    QVERIFY(!group->isHidden()); // opening rule: cursor 0 or more
    QComboBox* list = Child<QComboBox>(&dlg, "cbGPRSGuiFan");
    // A press on the list opens the key pad in place of the usual drop-down. Each press uses up
    // one queued answer, so the presses must keep the order of the pushes above.
    QTest::mousePress(list, Qt::LeftButton); // the first pad only looked
    QCOMPARE(offered.size(), 11);
    QVERIFY(offered.contains(QStringLiteral("广东")));
    QTest::mousePress(list, Qt::LeftButton);
    QCOMPARE(list->currentText(), QStringLiteral("南京"));
    QVERIFY(group->isHidden()); // choosing rule: cursor above 0
    // Nanjing switches off the fields it does not use; picking 武汉 afterwards has to switch them on
    // again, or the user could no longer type a device number.
    QVERIFY(!Child<QLineEdit>(&dlg, "edInstID")->isEnabled());
    QVERIFY(!Child<QLineEdit>(&dlg, "edY")->isEnabled());
    QTest::mousePress(list, Qt::LeftButton);
    QCOMPARE(list->currentText(), QStringLiteral("武汉"));
    QVERIFY(Child<QLineEdit>(&dlg, "edInstID")->isEnabled());
    // Leaving Nanjing brings the fields back but not the group, because the cursor is still 0.
    QVERIFY(group->isHidden());
}

// The keypad opens when the field receives the focus. The event is sent directly to the field, so
// the dialog need not be shown or active, and the same event object serves twice.
void TestUploadDialogs::setup_longitudeKeypad()
{
    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("114.3"));
    // Types 1.12345 key by key after clearing the old value. The last 5 would be a fifth decimal
    // and must be ignored, which leaves 1.1234.
    answers.PushKeys({"BtnClear", "Btn1", "BtnDot", "Btn1", "Btn2", "Btn3", "Btn4", "Btn5", "BtnOK"});
    CDlgSetGPRS dlg;
    QLineEdit* x = Child<QLineEdit>(&dlg, "edX");
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(x, &in);
    // The keypad returns 114.3 and the field fills it up to four decimals.
    QCOMPARE(x->text(), QStringLiteral("114.3000"));
    QApplication::sendEvent(x, &in);
    QCOMPARE(x->text(), QStringLiteral("1.1234")); // no fifth decimal
    QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgKeyNum"));
}

// Looks at the menu in two states. The first menu is built with nothing running and is also used
// for its position; the second is built after the GPS word has become 338, when the GPS key turns
// into the end key.
void TestUploadDialogs::menu_keysAndGpsEnd()
{
    {
        CDlgDataUp menu(0, 0);
        QVERIFY(Child<QPushButton>(&menu, "btnGps")->isEnabled());
        QVERIFY(Child<QPushButton>(&menu, "btnGprs")->isEnabled());
        QVERIFY(!Child<QPushButton>(&menu, "btnReGprs")->isEnabled());
        QVERIFY(!Child<QPushButton>(&menu, "btnFinishGprs")->isEnabled());
        menu.SetPoint(QPoint(100, 400));
        // The given point is the lower left corner: two rows of 167 above y 400 put the top at 66.
        // QRect's second point is inclusive, hence 269 and 399 for a width of 170 and a height of
        // 334.
        QCOMPARE(menu.geometry(), QRect(QPoint(100, 400 - 2 * 167), QPoint(100 + 170 - 1, 399)));
    }
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, 338, false);
    CDlgDataUp menu(0, 0);
    QCOMPARE(Text(&menu, "btnGps"), QStringLiteral("结束GPS"));
    QVERIFY(Child<QPushButton>(&menu, "btnGps")->isEnabled());
    QVERIFY(!Child<QPushButton>(&menu, "btnGprs")->isEnabled());
    QVERIFY(Child<QPushButton>(&menu, "btnCancel")->isEnabled());
    CModalAnswerer answers;
    // This answer is for the menu itself: it is run once exec() has opened it and presses the end
    // key from inside.
    answers.Push([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnGps"))->click(); });
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    // Action 0 belongs to the GPS key; the Xuzhou test below expects 1 for the upload.
    QCOMPARE(menu.m_nAction, 0);
}

// A number of one blank counts as missing. The upload key then shows a message and the menu closes
// as rejected, before the set-up dialog would open.
void TestUploadDialogs::menu_noInstrumentNumber()
{
    gCtrlInfo.SaveYQBH(QStringLiteral(" "));
    CModalAnswerer answers;
    answers.Push([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnGprs"))->click(); });
    answers.PushAccept();
    CDlgDataUp menu(0, 0);
    QCOMPARE(menu.exec(), int(QDialog::Rejected));
    // Seen() counts the menu as well, since it was run modally, so the two are the menu and the
    // message at index 1.
    QCOMPARE(answers.Seen().size(), 2); // no set-up dialog
    QCOMPARE(answers.Seen().at(1).strText,
             QStringLiteral("仪器编号为空！请先在配置界面中配置本机的仪器编号！"));
}

// Follows the upload key through four modal dialogs in turn: menu, set-up, summary and the notice
// about the pile. The answers are queued in that order and each is used once.
void TestUploadDialogs::menu_xuzhouWarning()
{
    m_exp->m_SetGPRS.m_nProtocol = 8;
    // Six digits here and ten for the instrument number satisfy platform 8's checks, so the pile
    // is the only thing left to complain about.
    m_exp->m_SetGPRS.m_strSerialNo = QStringLiteral("123456");
    gCtrlInfo.SaveYQBH(QStringLiteral("1234567890"));
    m_exp->m_SetInit.m_strPile = QStringLiteral("12a");
    // A cursor of 5 and the resume flag would continue the earlier upload. They are set so that
    // the restart chosen in the set-up has something to undo.
    m_exp->m_nGprsRecord = 5;
    m_exp->m_bGprsResumeUp = true;
    CModalAnswerer answers;
    answers.Push([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnGprs"))->click(); });
    answers.Push([](QDialog* d) {
        d->findChild<QRadioButton*>(QStringLiteral("rBtnBegin"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    answers.PushAccept(); // summary
    answers.PushAccept(); // the change message
    CDlgDataUp menu(0, 0);
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    QCOMPARE(menu.m_nAction, 1);
    QCOMPARE(answers.Seen().size(), 4);
    QCOMPARE(answers.Seen().at(3).strText,
             QStringLiteral("您已选择徐州数据传输协议，请将桩号更改为长度小于或等于4的全数字字符！"));
    // The pile is stored padded but still with its letter: the menu warns and goes on, and its
    // result is accepted all the same.
    QCOMPARE(m_exp->m_SetInit.m_strPile, QStringLiteral("012a"));
    QCOMPARE(m_exp->m_nGprsRecord.load(), -1); // restart: from the project information
}

// A page holds five rows, so 5 and 6 entries lie on either side of the limit: with 5 the next key
// does nothing, with 6 it leads to page 2.
void TestUploadDialogs::book_paging_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pageAfterNext");
    QTest::newRow("5: one page") << 5 << 1;
    QTest::newRow("6: a second page") << 6 << 2;
}

// Entry i is named Si and has platform i, except the sixth, which takes platform 10 so that its
// name is tested on the second page. Pages are counted from 1.
void TestUploadDialogs::book_paging()
{
    QFETCH(int, entries);
    QFETCH(int, pageAfterNext);
    m_exp->m_vecTSAddress.clear();
    for (int i = 0; i < entries; ++i)
        m_exp->m_vecTSAddress.append(Entry(QStringLiteral("S%1").arg(i), i == 5 ? 10 : i));
    m_exp->m_nTSAddress = 1;
    TSAdressSelDlg dlg;
    QCOMPARE(Child<QLineEdit>(&dlg, "EDIT_INPUT")->text(), QStringLiteral("S1"));
    QCOMPARE(Text(&dlg, "BTN_NAME1"), QStringLiteral("S0"));
    // The third row is entry 2 and so platform 2, which the info button shows by name before the
    // address and port.
    QCOMPARE(Text(&dlg, "BTN_DATE3"), QStringLiteral("南京:10.0.0.7,6000"));
    QCOMPARE(Text(&dlg, "BTN_NAME5"), QStringLiteral("S4"));
    Child<QPushButton>(&dlg, "BTN_PREPAGE")->click(); // page 1: nothing
    QCOMPARE(dlg.m_nPage, 1);
    Child<QPushButton>(&dlg, "BTN_NEXT")->click();
    QCOMPARE(dlg.m_nPage, pageAfterNext);
    if (pageAfterNext == 2) {
        QCOMPARE(Text(&dlg, "BTN_NAME1"), QStringLiteral("S5"));
        QCOMPARE(Text(&dlg, "BTN_DATE1"), QStringLiteral("广东:10.0.0.7,6000"));
        // The second page has one entry. The rows after it must be blanked, or they would still
        // show S1 to S4 from the first page.
        QCOMPARE(Text(&dlg, "BTN_NAME2"), QString());
        QCOMPARE(Text(&dlg, "BTN_DATE2"), QString());
        Child<QPushButton>(&dlg, "BTN_NEXT")->click(); // no third page
        QCOMPARE(dlg.m_nPage, 2);
        Child<QPushButton>(&dlg, "BTN_PREPAGE")->click();
        QCOMPARE(dlg.m_nPage, 1);
    }
    // Holds for both rows of data: with five entries the page was not left, with six it has been
    // returned to.
    QCOMPARE(Text(&dlg, "BTN_NAME1"), QStringLiteral("S0"));
}

// The name field decides what OK takes, and both buttons of a row write to it. OK is pressed once
// with the field empty and once with B chosen.
void TestUploadDialogs::book_rowSelectsAndOk()
{
    m_exp->m_vecTSAddress = {Entry("A", 0), Entry("B", 7)};
    // The stored index can point past the end of the book. With two entries, 7 must give an empty
    // field and not a read outside the vector.
    m_exp->m_nTSAddress = 7; // past the end: empty name field
    CModalAnswerer answers;
    answers.PushAccept();
    TSAdressSelDlg dlg;
    QLineEdit* name = Child<QLineEdit>(&dlg, "EDIT_INPUT");
    QCOMPARE(name->text(), QString());
    Child<QPushButton>(&dlg, "BTN_OK")->click(); // empty: refused, stays open
    QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("输入为空!"));
    QCOMPARE(dlg.result(), 0);
    Child<QPushButton>(&dlg, "BTN_DATE2")->click(); // the info button selects too
    QCOMPARE(name->text(), QStringLiteral("B"));
    Child<QPushButton>(&dlg, "BTN_NAME3")->click(); // an empty row empties it
    QCOMPARE(name->text(), QString());
    Child<QPushButton>(&dlg, "BTN_NAME2")->click();
    Child<QPushButton>(&dlg, "BTN_OK")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // OK stores the position of the chosen name and also copies the entry's platform into the
    // upload settings; for B these are 1 and 7.
    QCOMPARE(m_exp->m_nTSAddress, 1);
    QCOMPARE(m_exp->m_SetGPRS.m_nProtocol, 7);
}

// Covers four cases on one dialog: the VKT entry, which cannot be deleted, an empty field, a
// question answered no and the same question answered yes. The count of boxes seen shows which of
// them asked.
void TestUploadDialogs::book_deleteRefusedAndDeleted()
{
    m_exp->m_vecTSAddress = {Entry("VKT", 0), Entry("B", 1), Entry("C", 2)};
    m_exp->m_nTSAddress = 0;
    CModalAnswerer answers;
    answers.PushAccept(); // "cannot delete"
    answers.PushReject(); // delete B? no
    answers.PushAccept(); // delete B? yes
    TSAdressSelDlg dlg;
    QLineEdit* name = Child<QLineEdit>(&dlg, "EDIT_INPUT");
    QCOMPARE(name->text(), QStringLiteral("VKT"));
    Child<QPushButton>(&dlg, "BTN_DELETE")->click();
    QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("不能删除此项内容！"));
    QCOMPARE(m_exp->m_vecTSAddress.size(), 3);
    // With no name chosen the delete key does nothing at all, so the count of boxes stays at 1 and
    // no queued answer is used up.
    name->clear();
    Child<QPushButton>(&dlg, "BTN_DELETE")->click(); // nothing
    QCOMPARE(answers.Seen().size(), 1);
    Child<QPushButton>(&dlg, "BTN_NAME2")->click();
    Child<QPushButton>(&dlg, "BTN_DELETE")->click();
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("是否删除此选择项?"));
    QCOMPARE(m_exp->m_vecTSAddress.size(), 3);
    // After a no the choice is kept, so the next press on delete asks about B again without
    // choosing the row anew.
    QCOMPARE(name->text(), QStringLiteral("B"));
    Child<QPushButton>(&dlg, "BTN_DELETE")->click();
    QCOMPARE(m_exp->m_vecTSAddress.size(), 2);
    QCOMPARE(name->text(), QString());
    // C moves up from the third row to the second, and the row it left is blanked.
    QCOMPARE(Text(&dlg, "BTN_NAME2"), QStringLiteral("C"));
    QCOMPARE(Text(&dlg, "BTN_NAME3"), QString());
}

// The dialogs are nested: the book's answer presses the new key, which opens the entry dialog,
// whose answer opens five keypads one after the other. The queue must therefore follow the order
// of the mouse presses: octet, port, name, then the platform twice.
void TestUploadDialogs::book_newEntry_octetWholeAndPick()
{
    m_exp->m_vecTSAddress = {Entry("A", 0)};
    CModalAnswerer answers;
    // The answer for the book itself, run from dlg.exec() at the end of the set-up.
    answers.Push([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("BTN_NEW"))->click(); });
    QStringList offered;
    answers.Push([&offered](QDialog* d) {
        QLineEdit* ip1 = d->findChild<QLineEdit*>(QStringLiteral("IPEdit_1"));
        QTest::mousePress(ip1, Qt::LeftButton);
        QTest::mousePress(d->findChild<QLineEdit*>(QStringLiteral("PortEdit")), Qt::LeftButton);
        QTest::mousePress(d->findChild<QLineEdit*>(QStringLiteral("AdressName_Edit")), Qt::LeftButton);
        QComboBox* box = d->findChild<QComboBox*>(QStringLiteral("cbGPRSGuiFan"));
        // The first press is used to list the offered platforms and its pad is rejected; the
        // second one makes the choice.
        QTest::mousePress(box, Qt::LeftButton);
        QTest::mousePress(box, Qt::LeftButton);
        d->findChild<QPushButton*>(QStringLiteral("OK_BTN"))->click();
    });
    // A fraction is typed on purpose: the number pad can return one, but an octet is a whole
    // number, so 12 must be stored.
    answers.PushNumber(QStringLiteral("12.7"));
    answers.PushNumber(QStringLiteral("6100"));
    answers.PushText(QStringLiteral("NEW1"));
    answers.Push([&offered](QDialog* d) {
        auto* pad = qobject_cast<CDlgKeySel*>(d);
        // The members of CDlgKeySel are used below, so the cast is checked first. On failure
        // QVERIFY leaves this lambda and not the whole test.
        QVERIFY(pad);
        for (int i = 1; i <= 15; ++i)
            if (pad->m_pBtn[i]->isEnabled())
                offered << pad->m_pBtn[i]->text();
        pad->reject();
    });
    answers.PushPick(QStringLiteral("徐州"));
    TSAdressSelDlg dlg;
    dlg.exec();
    // Nine platforms, against eleven in the set-up's list; Nanjing is one of those not offered for
    // an address.
    QCOMPARE(offered, QStringList({"VKT", "广西", "安徽", "河北", "山西", "武汉", "上海", "徐州", "广东"}));
    QCOMPARE(m_exp->m_vecTSAddress.size(), 2);
    const sTSAddress& e = m_exp->m_vecTSAddress.at(1);
    QCOMPARE(e.strName, QStringLiteral("NEW1"));
    QCOMPARE(e.nIP[0], 12); // an octet is stored whole
    QCOMPARE(e.nIP[1], 0);
    QCOMPARE(e.nIP[3], 1);
    QCOMPARE(e.nPort, 6100);
    QCOMPARE(e.nProtocol, 8);
    QCOMPARE(Text(&dlg, "BTN_NAME2"), QStringLiteral("NEW1"));
}

// Presses OK again and again on one dialog and repairs one fault at a time. After the first press
// the values are written straight into m_Address, which is what OK judges, so no keypad is needed.
void TestUploadDialogs::book_newEntry_refusals()
{
    m_exp->m_vecTSAddress = {Entry("A", 0)};
    CModalAnswerer answers;
    // The default closes each box that has no queued answer. A pushed answer takes precedence,
    // which the declined overwrite further down relies on.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    TSAdressDlg dlg;
    QLineEdit* ip[4] = {Child<QLineEdit>(&dlg, "IPEdit_1"), Child<QLineEdit>(&dlg, "IPEdit_2"),
                        Child<QLineEdit>(&dlg, "IPEdit_3"), Child<QLineEdit>(&dlg, "IPEdit_4")};
    QCOMPARE(ip[0]->text(), QStringLiteral("127"));
    QCOMPARE(Child<QLineEdit>(&dlg, "PortEdit")->text(), QStringLiteral("5005"));
    // Empty name.
    Child<QPushButton>(&dlg, "OK_BTN")->click();
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("自定义名称不能为空？"));
    // All zeros first, then the port.
    for (int k = 0; k < 4; ++k)
        dlg.m_Address.nIP[k] = 0;
    // The name is still empty here, yet the address is reported and after it the port. So both
    // zero checks come before the one for the name.
    dlg.m_Address.nPort = 0;
    Child<QPushButton>(&dlg, "OK_BTN")->click();
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("IP地址中不能全为0！"));
    dlg.m_Address.nIP[3] = 9;
    Child<QPushButton>(&dlg, "OK_BTN")->click();
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("端口号不能为0！"));
    // The keypad takes up to 99999; the book holds ports up to 65535 only.
    dlg.m_Address.strName = QStringLiteral("B");
    dlg.m_Address.nPort = 70000;
    Child<QPushButton>(&dlg, "OK_BTN")->click();
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("端口号不能大于65535！"));
    QCOMPARE(dlg.result(), 0);
    // An existing name: overwrite declined keeps the dialog open.
    dlg.m_Address.nPort = 7000;
    dlg.m_Address.strName = QStringLiteral("A");
    answers.PushReject();
    Child<QPushButton>(&dlg, "OK_BTN")->click();
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("此名称已经存在,是否覆盖?"));
    QCOMPARE(dlg.result(), 0);
    // After a no the stored entry must still have the port 6000 from Entry().
    QCOMPARE(m_exp->m_vecTSAddress.at(0).nPort, 6000);
    answers.PushAccept();
    Child<QPushButton>(&dlg, "OK_BTN")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The overwrite replaces the entry in place; a second one named A would make the count 2.
    QCOMPARE(m_exp->m_vecTSAddress.size(), 1);
    QCOMPARE(m_exp->m_vecTSAddress.at(0).nPort, 7000);
}

// Saves one picture of each dialog for a person to judge. The program itself checks just that each
// window appeared and that a file of some size was written.
void TestUploadDialogs::screenshots()
{
    m_exp->m_vecTSAddress = {Entry("VKT", 0), Entry("HEB", 4), Entry("GD", 10)};
    // A cursor of 2 makes the set-up show its restart/resume group, so the picture includes it.
    m_exp->m_nGprsRecord = 2;
    CDlgDataUp menu(0, 0);
    CDlgSetGPRS setup;
    TSAdressSelDlg book;
    TSAdressDlg entry;
    const QList<QPair<QWidget*, QString>> shots = {{&menu, "CDlgDataUp.png"},
                                                   {&setup, "CDlgSetGPRS.png"},
                                                   {&book, "TSAdressSelDlg.png"},
                                                   {&entry, "TSAdressDlg.png"}};
    for (const auto& shot : shots) {
        shot.first->show();
        // Waits until the window system has really shown the window, so that the picture is not
        // taken before the layout is done.
        QVERIFY(QTest::qWaitForWindowExposed(shot.first));
        QVERIFY(shot.first->grab().save(TestArtifactPath(shot.second), "PNG"));
        // A file of 1000 bytes or less would hardly hold a dialog, so an empty or broken picture
        // fails here.
        QVERIFY(QFileInfo(TestArtifactPath(shot.second)).size() > 1000);
        // Hidden again so that the next dialog does not appear on top of or behind this one.
        shot.first->hide();
    }
}

// Creates a QApplication, which the widgets need, and runs the tests in the order of their
// declaration.
QTEST_MAIN(TestUploadDialogs)
#include "tst_uploaddialogs.moc"
