// The jack conversion dialog through its real keypads and pick pads: the two
// modes, the permission lock, what entries do to the record, the refusals and
// the high-pressure question, and jack files saved, listed and loaded.
#include "CDlgConversion.h"
#include "tst_conversion_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QtTest>

// Most checks read either the text of a field or m_conv, the dialog's own record, so a value that
// is shown but not stored is noticed. The names of the fields carry the page they belong to.
class TestDlgConversion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modes_buttonsAndSize();
    void lock_startedTestWithoutPermission();
    void entries_recalculateAndStore();
    void methodList_showsPageAndDropsJackFile();
    void table_refusalsInOrderAndSortOnAccept();
    void highPressure_askedAbove100Only();
    void equation_untickedRowsClearedOnAccept();
    void save_namesByJackCount();
    void save_existingFileAskedAndKept();
    void save_failedWriteReported();
    void list_newestFirstPadOffersNine();
    void load_setsDirectEntryOnEveryPage();
    void load_damagedFileRefusedRecordUnchanged();
    void screenshots();

private:
    // Owns the jack file folder and the test's progress. It is made new for each test, so files
    // written by one test are not listed in the next.
    CConversionFixture* m_fix = nullptr;
};

// Made before any dialog, because a dialog reads the jack folder and the progress when it is
// built.
void TestDlgConversion::init()
{
    m_fix = new CConversionFixture;
    QVERIFY(m_fix->IsValid());
}

void TestDlgConversion::cleanup()
{
    delete m_fix;
    m_fix = nullptr;
}

void TestDlgConversion::modes_buttonsAndSize()
{
    // The second argument chooses the mode: 0 is a fixed-size dialog with OK and Cancel, 1 a
    // full-screen wizard page with Last and Next.
    CDlgConversion dialog(0, 0);
    // isHidden is asked instead of isVisible, because a child of a dialog that is not on screen is
    // not visible even if it was never hidden.
    QVERIFY(!dialog.findChild<QWidget*>("btnOK")->isHidden());
    QVERIFY(!dialog.findChild<QWidget*>("btnCancel")->isHidden());
    QVERIFY(dialog.findChild<QWidget*>("btnLast")->isHidden());
    QVERIFY(dialog.findChild<QWidget*>("btnNext")->isHidden());
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!Widget<QWidget>(&dialog, "ed_C1_ADH")->isEnabled());
    QVERIFY(!Widget<QWidget>(&dialog, "ed_C1_CHUANQIANG")->isEnabled());
    QCOMPARE(Widget<QTabWidget>(&dialog, "tabWidget")->count(), 4);

    CDlgConversion wizard(0, 1);
    QVERIFY(wizard.findChild<QWidget*>("btnOK")->isHidden());
    QVERIFY(!wizard.findChild<QWidget*>("btnNext")->isHidden());
    QVERIFY(!wizard.findChild<QWidget*>("btnLast")->isHidden());
    QVERIFY(wizard.windowState() & Qt::WindowFullScreen);
    {
        CModalAnswerer answers;
        // Next ends the page with Accepted, so the wizard can tell going on from turning back.
        QVERIFY(Touch(&wizard, "btnNext"));
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }
}

void TestDlgConversion::lock_startedTestWithoutPermission()
{
    // At progress 260 without permission the method list and OK are locked.
    m_fix->SetProgress(260);
    {
        CDlgConversion dialog(0, 0);
        QVERIFY(!Widget<QWidget>(&dialog, "cBoxSel")->isEnabled());
        QVERIFY(!Widget<QWidget>(&dialog, "btnOK")->isEnabled());
        CModalAnswerer answers;
        // The number fields still take entries under the lock and the dialog's record follows.
        // With OK disabled that record cannot be accepted.
        Type(answers, &dialog, "ed_C1_QIANLI", "1000");
        QCOMPARE(Text(&dialog, "ed_C1_QIANLI"), QStringLiteral("1000.00"));
        QCOMPARE(dialog.m_conv.m_fQianLi, 1000.0f);
        // The list's press opens nothing while it is locked.
        TouchList(&dialog, "cBoxSel");
        // The one dialog seen is the number pad of the entry above; the press on the locked list
        // has added none.
        QCOMPARE(answers.Seen().size(), 1);
        QVERIFY(Touch(&dialog, "btnCancel"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    m_fix->SetProgress(261);
    // The same checks with permission given: at 261 the list and OK are open.
    gbAllow = true;
    {
        CDlgConversion dialog(0, 0);
        QVERIFY(Widget<QWidget>(&dialog, "cBoxSel")->isEnabled());
        QVERIFY(Widget<QWidget>(&dialog, "btnOK")->isEnabled());
    }
    // gbAllow is a global, so it is taken back here; the next block has to show that 262 needs no
    // permission.
    gbAllow = false;
    m_fix->SetProgress(262);
    {
        CDlgConversion dialog(0, 0);
        QVERIFY(Widget<QWidget>(&dialog, "btnOK")->isEnabled());
    }
}

void TestDlgConversion::entries_recalculateAndStore()
{
    CDlgConversion dialog(0, 0);
    // init takes the method's number and shows its page; 0 is the simple page with a rated
    // pressure and force.
    dialog.init(0);
    // The slope is pressure / (count x force): 63 / (1 x 2000) = 0.0315.
    QCOMPARE(Text(&dialog, "ed_C1_A"), QStringLiteral("0.031500"));
    QCOMPARE(Text(&dialog, "ed_C1_B"), QStringLiteral("0"));
    QVERIFY(!Widget<QWidget>(&dialog, "ed_C1_A")->isEnabled());

    CModalAnswerer answers;
    Type(answers, &dialog, "ed_C1_QIANLI", "1000");
    // The pick is queued before the touch, because the touch opens the pad and waits for it. Half
    // the force with twice the jacks leaves the slope the same, 63 / (2 x 1000) = 0.0315.
    answers.PushPick("2");
    TouchList(&dialog, "cb_C1_QIANNUM");
    QCOMPARE(Text(&dialog, "ed_C1_A"), QStringLiteral("0.031500"));
    QCOMPARE(dialog.m_conv.m_nQianNum, 2);
    QCOMPARE(dialog.m_conv.m_fA, 0.0315f);
    QCOMPARE(dialog.m_conv.m_fB, 0.0f);

    // Direct entry: the pressure follows a and b.
    Widget<QCheckBox>(&dialog, "cBtnC1")->click();
    // Ticking turns the dependence round: a and b become entries and the pressure becomes the
    // result, so its field is locked.
    QVERIFY(dialog.m_conv.m_bRow[0]);
    QVERIFY(Widget<QWidget>(&dialog, "ed_C1_A")->isEnabled());
    QVERIFY(!Widget<QWidget>(&dialog, "ed_C1_QIANQIANG")->isEnabled());
    // The pressure is worked out as a x count x force + b: -1 x 2 x 1000 + 0 = -2000. The entry
    // itself is taken; the refusal comes with OK.
    Type(answers, &dialog, "ed_C1_A", "-1");
    QCOMPARE(Text(&dialog, "ed_C1_A"), QStringLiteral("-1.000000"));
    QCOMPARE(Text(&dialog, "ed_C1_QIANQIANG"), QStringLiteral("-2000.00"));
    answers.SetDefault([](QDialog* d) { d->accept(); });
    QVERIFY(Touch(&dialog, "btnOK"));
    // The result of a QDialog starts at 0, which is the value of Rejected, so this shows that OK
    // did not accept the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("千斤顶工作压强的值无效！")});
}

void TestDlgConversion::methodList_showsPageAndDropsJackFile()
{
    m_fix->Write("J1.qian", 70, 50, 1000, 1, 0.05f, 0, 0, 10);
    CDlgConversion dialog(0, 0);
    // The file index is set before init, which selects that entry in the list.
    dialog.m_conv.m_nQianFile = 0;
    dialog.init(0);
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->currentText(), QStringLiteral("J1"));

    CModalAnswerer answers;
    answers.PushPick("千斤顶内径换算");
    TouchList(&dialog, "cBoxSel");
    QCOMPARE(Widget<QTabWidget>(&dialog, "tabWidget")->currentIndex(), 3);
    QCOMPARE(Widget<QComboBox>(&dialog, "cBoxSel")->currentIndex(), 3);
    // A change of method drops the chosen jack file in the list and in the record, since the
    // values on the new page no longer come from it.
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->currentIndex(), -1);
    QCOMPARE(dialog.m_conv.m_nQianFile, -1);

    Type(answers, &dialog, "ed_C5_NEIJING", "100");
    Type(answers, &dialog, "ed_C5_QIANLI", "500");
    // The pressure follows from the diameter and the force, and the slope from those two: 62.42 /
    // 500 = 0.12484.
    QCOMPARE(Text(&dialog, "ed_C5_QIANQIANG"), QStringLiteral("62.42"));
    QCOMPARE(Text(&dialog, "ed_C5_A"), QStringLiteral("0.124840"));
    QCOMPARE(Text(&dialog, "ed_C5_B"), QStringLiteral("0.000000"));
    // The pressure is typed on this page only while a and b are computed.
    Widget<QWidget>(&dialog, "ed_C5_QIANQIANG")->setEnabled(true);
    Type(answers, &dialog, "ed_C5_QIANQIANG", "60");
    // The same relation in the other direction: 60 / 0.12484 is about 480.6, so a typed pressure
    // changes the force and leaves the diameter alone.
    QCOMPARE(Text(&dialog, "ed_C5_QIANLI"), QStringLiteral("480.61"));
    QCOMPARE(dialog.m_conv.m_fNeiJing, 100.0f);

    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_conv.m_nMethod, 3);
    // Accepting stores what the last entry led to: the typed 60 and the force worked out from it.
    QCOMPARE(dialog.m_conv.m_fMaxYouYa, 60.0f);
    QCOMPARE(dialog.m_conv.m_fQianLi, 480.61f);
}

void TestDlgConversion::table_refusalsInOrderAndSortOnAccept()
{
    CDlgConversion dialog(0, 0);
    dialog.init(1);
    CModalAnswerer answers;
    // Two kinds of dialog come up below, the high-pressure question and the refusal; the default
    // accepts both.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Type(answers, &dialog, "ed_C2_PA1", "10");
    Type(answers, &dialog, "ed_C2_YALI1", "100");
    Type(answers, &dialog, "ed_C2_PA2", "20");
    Type(answers, &dialog, "ed_C2_YALI2", "200");
    // Row 4 gets a pressure and no force. It must not take part in the fit: rows 1 and 2 give a
    // slope of 0.1, and 0.1 x 2000 is the 200.00 expected below.
    Type(answers, &dialog, "ed_C2_PA4", "30");
    QCOMPARE(Text(&dialog, "ed_C2_QIANQIANG"), QStringLiteral("200.00"));
    QCOMPARE(Text(&dialog, "ed_C2_A"), QStringLiteral("0.100000"));

    // 200 MPa asks first; then row 4 holds a pressure without a force.
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("请成对输入压强和压力的值！")});
    QCOMPARE(Seen(answers, "CDlgMsgQuestion").size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // Typing 0 empties row 4. The next pair goes into row 10, force first, so the filled rows have
    // gaps and are out of order.
    Type(answers, &dialog, "ed_C2_PA4", "0");
    Type(answers, &dialog, "ed_C2_YALI10", "300");
    Type(answers, &dialog, "ed_C2_PA10", "30");
    // The lower force brings the pressure to 0.1 x 500 = 50, under the limit, so no further
    // question is asked.
    Type(answers, &dialog, "ed_C2_QIANLI", "500");
    QCOMPARE(Text(&dialog, "ed_C2_QIANQIANG"), QStringLiteral("50.00"));
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting sorts the pairs by falling pressure and closes the gaps, with each force moving
    // along with its pressure. The fourth place has to be 0 again.
    const float wantPa[4] = {30, 20, 10, 0};
    const float wantLi[4] = {300, 200, 100, 0};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(dialog.m_conv.m_fTable[0][i], wantPa[i]);
        QCOMPARE(dialog.m_conv.m_fTable[1][i], wantLi[i]);
    }
    QCOMPARE(dialog.m_conv.m_nMethod, 1);
}

void TestDlgConversion::highPressure_askedAbove100Only()
{
    CDlgConversion dialog(0, 0);
    dialog.init(1);
    // With no rows typed the page already shows a pressure far above 100, so the question comes up
    // without any entry.
    QCOMPARE(Text(&dialog, "ed_C2_QIANQIANG"), QStringLiteral("2000.00"));
    {
        // Declined: nothing is checked and the dialog stays.
        CModalAnswerer answers;
        answers.PushReject();
        QVERIFY(Touch(&dialog, "btnOK"));
        QCOMPARE(Seen(answers, "CDlgMsgQuestion"),
                 QStringList{QStringLiteral("千斤顶的输入可能有误，额定工作压强超过100MPa，请检查确认！")});
        // One dialog in all: declining stops before the table is checked, so the refusal for an
        // empty table does not appear.
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    {
        CModalAnswerer answers;
        // The first accept answers the question, the second closes the refusal that the empty
        // table then brings.
        answers.PushAccept();
        answers.PushAccept();
        QVERIFY(Touch(&dialog, "btnOK"));
        QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("请至少输入一组压强压力的值！")});
    }

    CDlgConversion simple(0, 0);
    simple.init(0);
    CModalAnswerer answers;
    // The limit itself is allowed: 100.01 asks, 100 does not. The count of questions therefore
    // stays at 1 in the second try.
    answers.PushNumber("100.01");
    TouchField(&simple, "ed_C1_QIANQIANG");
    answers.PushReject();
    QVERIFY(Touch(&simple, "btnOK"));
    QCOMPARE(Seen(answers, "CDlgMsgQuestion").size(), 1);
    QCOMPARE(simple.result(), int(QDialog::Rejected));
    Type(answers, &simple, "ed_C1_QIANQIANG", "100");
    QVERIFY(Touch(&simple, "btnOK"));
    QCOMPARE(Seen(answers, "CDlgMsgQuestion").size(), 1);
    QCOMPARE(simple.result(), int(QDialog::Accepted));
    // 100 / (1 x 2000) = 0.05.
    QCOMPARE(simple.m_conv.m_fA, 0.05f);
}

void TestDlgConversion::equation_untickedRowsClearedOnAccept()
{
    CDlgConversion dialog(0, 0);
    dialog.m_conv.m_nQianNum = 3;
    dialog.init(2);
    // With no row ticked there is nothing to combine and both coefficients are shown as 1.
    QCOMPARE(Text(&dialog, "ed_C3_A"), QStringLiteral("1.000000"));
    QCOMPARE(Text(&dialog, "ed_C3_B"), QStringLiteral("1.000000"));
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Widget<QCheckBox>(&dialog, "cBtn_C3_1")->click();
    Type(answers, &dialog, "ed_C3_A1", "0.02");
    Type(answers, &dialog, "ed_C3_B1", "0.5");
    Type(answers, &dialog, "ed_C3_LI1", "2000");
    Widget<QCheckBox>(&dialog, "cBtn_C3_2")->click();
    // Jacks on one pressure add their forces, so the inverse slopes add: 1 / (1 / 0.02 + 1 / 0.04)
    // = 1 / 75 = 0.013333. The offset is (0.5 / 0.02) / 75 = 0.333333, and 0.013333 x 3000 +
    // 0.333333 gives 40.33.
    Type(answers, &dialog, "ed_C3_A2", "0.04");
    Type(answers, &dialog, "ed_C3_LI2", "1000");
    QCOMPARE(Text(&dialog, "ed_C3_A"), QStringLiteral("0.013333"));
    QCOMPARE(Text(&dialog, "ed_C3_B"), QStringLiteral("0.333333"));
    QCOMPARE(Text(&dialog, "ed_C3_QIANLI"), QStringLiteral("3000"));
    QCOMPARE(Text(&dialog, "ed_C3_QIANQIANG"), QStringLiteral("40.33"));

    // Row 3 typed, then unticked: it does not count and is cleared on accepting.
    Widget<QCheckBox>(&dialog, "cBtn_C3_3")->click();
    Type(answers, &dialog, "ed_C3_A3", "0.05");
    Type(answers, &dialog, "ed_C3_LI3", "500");
    Widget<QCheckBox>(&dialog, "cBtn_C3_3")->click();
    QVERIFY(!Widget<QWidget>(&dialog, "ed_C3_A3")->isEnabled());
    // The unticked row's 500 is left out of the sum, although its numbers are still in the fields.
    QCOMPARE(Text(&dialog, "ed_C3_QIANLI"), QStringLiteral("3000"));
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The equation page describes the whole set as one jack, so the count of 3 set at the start
    // becomes 1.
    QCOMPARE(dialog.m_conv.m_nQianNum, 1);
    // Index 2 of the table holds the slopes and index 4 the forces. Clearing the unticked row
    // keeps leftovers out of the accepted record; the ticked second row keeps its 0.04.
    QCOMPARE(dialog.m_conv.m_fTable[2][2], 0.0f);
    QCOMPARE(dialog.m_conv.m_fTable[4][2], 0.0f);
    QCOMPARE(dialog.m_conv.m_fTable[2][1], 0.04f);
    QVERIFY(Seen(answers, "CDlgMsgBox").isEmpty());
}

void TestDlgConversion::save_namesByJackCount()
{
    CDlgConversion dialog(0, 0);
    // Set before init, so that the page opens with three jacks and its slope is 63 / (3 x 2000) =
    // 0.0105.
    dialog.m_conv.m_nQianNum = 3;
    dialog.init(0);
    {
        CModalAnswerer answers;
        // More than one jack brings a question first. Once it is accepted the count is added to
        // the typed name, so QD01 becomes QD01-3.
        answers.PushAccept(); // joint record of 3 jacks
        answers.PushText("QD01");
        answers.PushAccept(); // saved
        QVERIFY(Touch(&dialog, "btnSave"));
        QCOMPARE(Seen(answers, "CDlgMsgQuestion"),
                 QStringList{QStringLiteral("是否对3个千斤顶进行联合编录?")});
        QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("保存成功!")});
    }
    float chuan = 0, qiang = 0, li = 0, a = 0, b = 0;
    int n = 0;
    QVERIFY(CSensorFiles::OpenQianFile(m_fix->File("QD01-3.qian"), chuan, qiang, li, n, a, b));
    QCOMPARE(chuan, 70.0f);
    QCOMPARE(qiang, 63.0f);
    QCOMPARE(li, 2000.0f);
    QCOMPARE(n, 3);
    QCOMPARE(a, 0.0105f);
    // The new file is shown in the list, but the record's file index stays -1: saving does not
    // count as loading.
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->currentText(), QStringLiteral("QD01-3"));
    QCOMPARE(dialog.m_conv.m_nQianFile, -1);
    {
        // Declining the joint record writes nothing.
        CModalAnswerer answers;
        answers.PushReject();
        QVERIFY(Touch(&dialog, "btnSave"));
        QCOMPARE(answers.Seen().size(), 1);
    }

    CModalAnswerer answers;
    // With one jack there is neither a question nor a suffix, so the same typed name gives a
    // second file beside QD01-3.
    answers.PushPick("1");
    TouchList(&dialog, "cb_C1_QIANNUM");
    answers.PushText("QD01");
    answers.PushAccept();
    QVERIFY(Touch(&dialog, "btnSave"));
    QVERIFY(Seen(answers, "CDlgMsgQuestion").isEmpty());
    QVERIFY(QFileInfo::exists(m_fix->File("QD01.qian")));

    // The equation page keeps one jack set: no suffix, count 1.
    CDlgConversion equation(0, 0);
    equation.m_conv.m_nQianNum = 4;
    equation.init(2);
    answers.PushText("EQ");
    answers.PushAccept();
    QVERIFY(Touch(&equation, "btnSave"));
    QCOMPARE(Seen(answers, "CDlgMsgQuestion").size(), 0);
    QVERIFY(CSensorFiles::OpenQianFile(m_fix->File("EQ.qian"), chuan, qiang, li, n, a, b));
    QCOMPARE(n, 1);
    // The three files are QD01-3, QD01 and EQ; the declined save has left none.
    QCOMPARE(QDir(m_fix->Folder()).entryList(QDir::Files).size(), 3);
}

void TestDlgConversion::save_existingFileAskedAndKept()
{
    // The file on disk holds 50 where the dialog holds 63, so the value read back tells which of
    // the two won.
    m_fix->Write("J1.qian", 70, 50, 1000, 1, 0.05f, 0, 0, 10);
    CDlgConversion dialog(0, 0);
    dialog.init(0);
    float chuan = 0, qiang = 0, li = 0, a = 0, b = 0;
    int n = 0;
    {
        CModalAnswerer answers;
        answers.PushText("J1");
        // Declining ends the save without a further message and leaves the old file as it was.
        answers.PushReject();
        QVERIFY(Touch(&dialog, "btnSave"));
        QCOMPARE(Seen(answers, "CDlgMsgQuestion"),
                 QStringList{QStringLiteral("此千斤顶文件已存在,是否需要进行覆盖吗?确定=覆盖，取消=不覆盖")});
        QVERIFY(Seen(answers, "CDlgMsgBox").isEmpty());
        QVERIFY(CSensorFiles::OpenQianFile(m_fix->File("J1.qian"), chuan, qiang, li, n, a, b));
        QCOMPARE(qiang, 50.0f);
    }
    CModalAnswerer answers;
    answers.PushText("J1");
    // The first accept overwrites, the second closes the success message.
    answers.PushAccept();
    answers.PushAccept();
    QVERIFY(Touch(&dialog, "btnSave"));
    QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("保存成功!")});
    QVERIFY(CSensorFiles::OpenQianFile(m_fix->File("J1.qian"), chuan, qiang, li, n, a, b));
    QCOMPARE(qiang, 63.0f);
    QCOMPARE(li, 2000.0f);
}

void TestDlgConversion::save_failedWriteReported()
{
    // A folder in the way of the file: the write cannot succeed.
    QVERIFY(QDir(m_fix->Folder()).mkdir("X.qian"));
    CDlgConversion dialog(0, 0);
    dialog.init(0);
    CModalAnswerer answers;
    answers.PushText("X");
    // The folder counts as an existing file of that name, so the overwrite question comes before
    // the write fails.
    answers.PushAccept(); // overwrite
    answers.PushAccept();
    QVERIFY(Touch(&dialog, "btnSave"));
    QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("保存失败，千斤顶文件未能写入！")});
    QVERIFY(QFileInfo(m_fix->File("X.qian")).isDir());
    // A folder is not offered as a jack file even though its name ends in .qian, and the failed
    // save has added no entry.
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->count(), 0);
}

void TestDlgConversion::list_newestFirstPadOffersNine()
{
    // The last argument is the age of the file, larger being older. J12 gets 88 and J1 gets 99, so
    // the newest first order is the reverse of the writing order.
    for (int i = 1; i <= 12; ++i)
        m_fix->Write(QStringLiteral("J%1.qian").arg(i), 70, 50, 1000, 1, 0.05f, 0, 0, 100 - i);
    // Neither a folder named like a jack file nor a file with another ending may be counted.
    QVERIFY(QDir(m_fix->Folder()).mkdir("DIR.qian"));
    m_fix->Write("S1.lisen", 300, 1, 1, 0, 0, 0, 3, 1);
    CDlgConversion dialog(0, 0);
    auto* list = Widget<QComboBox>(&dialog, "cbQianList");
    QCOMPARE(list->count(), 12);
    QCOMPARE(list->itemText(0), QStringLiteral("J12"));
    QCOMPARE(list->itemText(11), QStringLiteral("J1"));

    CModalAnswerer answers;
    QStringList offered;
    // offered is filled when the pad opens during the touch below, so it has to be read after
    // that.
    PushReadPad(answers, offered);
    TouchList(&dialog, "cbQianList");
    // The pad has room for nine of the twelve entries. The order by age makes J3, J2 and J1, the
    // oldest, the ones left out.
    QCOMPARE(offered, QStringList({"J12", "J11", "J10", "J9", "J8", "J7", "J6", "J5", "J4"}));
    QCOMPARE(answers.Seen().first().strText, QStringLiteral("千斤顶型号"));
}

void TestDlgConversion::load_setsDirectEntryOnEveryPage()
{
    // E2 is the newer file and comes first in the list, so J2 has index 1.
    m_fix->Write("J2.qian", 60, 50, 1000, 2, 0.025f, 0.5f, 0, 20);
    m_fix->Write("E2.qian", 60, 45, 1500, 2, 0.02f, 0.1f, 0, 10);
    CDlgConversion dialog(0, 0);
    dialog.init(0);
    CModalAnswerer answers;
    answers.PushPick("J2");
    TouchList(&dialog, "cbQianList");
    // A loaded file brings its own a and b, so the page has to switch to direct entry; otherwise
    // they would be worked out again from pressure and force.
    QVERIFY(Widget<QCheckBox>(&dialog, "cBtnC1")->isChecked());
    QVERIFY(Widget<QWidget>(&dialog, "ed_C1_A")->isEnabled());
    QCOMPARE(Text(&dialog, "ed_C1_CHUANQIANG"), QStringLiteral("60.00"));
    // Recomputed from the file's a, count and force: 0.025 x 2 x 1000 + 0.5.
    QCOMPARE(Text(&dialog, "ed_C1_QIANQIANG"), QStringLiteral("50.50"));
    QCOMPARE(Widget<QComboBox>(&dialog, "cb_C1_QIANNUM")->currentText(), QStringLiteral("2"));
    QCOMPARE(dialog.m_conv.m_nQianFile, 1);
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->currentText(), QStringLiteral("J2"));

    CDlgConversion equation(0, 0);
    equation.init(2);
    answers.PushPick("E2");
    TouchList(&equation, "cbQianList");
    // The equation page has no jack count, so the file's two jacks go into the slope: 0.02 x 2 =
    // 0.04, and the count becomes 1.
    QCOMPARE(equation.m_conv.m_fA, 0.04f);
    QCOMPARE(equation.m_conv.m_nQianNum, 1);
    QVERIFY(equation.m_conv.m_bRow[2]);
    QVERIFY(Widget<QCheckBox>(&equation, "cBtnC3")->isChecked());
    QCOMPARE(Text(&equation, "ed_C3_QIANLI"), QStringLiteral("1500.00"));
    // 1500 x 0.04 + 0.1
    QCOMPARE(Text(&equation, "ed_C3_QIANQIANG"), QStringLiteral("60.10"));
}

void TestDlgConversion::load_damagedFileRefusedRecordUnchanged()
{
    // Three ways to be unusable: a text that ends after two values, a count of 0 and a count of 9.
    // Their numbers differ from the dialog's defaults, so a load broken off halfway would show.
    m_fix->WriteText("SHORT.qian", "Qian_Para_Format:\r\nQian_Para:\r\n99\r\n88\r\n", 30);
    m_fix->Write("ZERO.qian", 99, 88, 77, 0, 0.5f, 0.5f, 0, 20);
    m_fix->Write("NINE.qian", 99, 88, 77, 9, 0.5f, 0.5f, 0, 10);
    CDlgConversion dialog(0, 0);
    dialog.init(0);
    // A copy, not a reference, or the comparison below would hold the record against itself.
    const CSetConversion before = dialog.m_conv;
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    for (const char* name : {"SHORT", "ZERO", "NINE"}) {
        answers.PushPick(QLatin1String(name));
        TouchList(&dialog, "cbQianList");
    }
    QCOMPARE(Seen(answers, "CDlgMsgBox"),
             QStringList({QStringLiteral("千斤顶文件已损坏或不完整，未调用！"),
                          QStringLiteral("千斤顶文件已损坏或不完整，未调用！"),
                          QStringLiteral("千斤顶文件已损坏或不完整，未调用！")}));
    QCOMPARE(dialog.m_conv.m_fChuanQiang, before.m_fChuanQiang);
    QCOMPARE(dialog.m_conv.m_fMaxYouYa, before.m_fMaxYouYa);
    QCOMPARE(dialog.m_conv.m_nQianNum, before.m_nQianNum);
    QCOMPARE(dialog.m_conv.m_fA, before.m_fA);
    // Direct entry stays off too: a refused file must not change how the page works.
    QCOMPARE(dialog.m_conv.m_bRow[0], false);
    QCOMPARE(dialog.m_conv.m_nQianFile, -1);
    QCOMPARE(Text(&dialog, "ed_C1_CHUANQIANG"), QStringLiteral("70.00"));
    // The list falls back to no selection, so it does not name a file whose values are not in use.
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->currentIndex(), -1);
}

void TestDlgConversion::screenshots()
{
    for (int method = 0; method < 4; ++method) {
        // A new dialog for each page, so that no picture shows values left by the page before it.
        CDlgConversion dialog(0, 0);
        dialog.init(method);
        QVERIFY(Shoot(&dialog, QStringLiteral("CDlgConversion-%1.png").arg(method)));
    }
    CDlgConversion wizard(0, 1);
    wizard.init(1);
    QVERIFY(Shoot(&wizard, QStringLiteral("CDlgConversion-wizard.png")));
}

// This defines main, so the tests here form a program of their own.
QTEST_MAIN(TestDlgConversion)
#include "tst_dlgconversion.moc"
