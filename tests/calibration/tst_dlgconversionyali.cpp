// The force-sensor coefficient dialog through its real keypads and pick pads:
// the mean of the pairs and its refusals, what entries do to the model name,
// the permission lock, and force-sensor files saved, listed and loaded.
#include "CDlgConversionYaLi.h"
#include "tst_conversion_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

// Drives the dialog as a finger would and checks both its widgets and the members of m_convYaLi
// behind them. init() gives each test function its own fixture, which holds the folder of sensor
// files, and cleanup() removes it. Tests that start from stored values set m_convYaLi first and
// then call Init(), which carries the members into the widgets. Entries open modal pads, so their
// answers are queued in a CModalAnswerer before the touch that needs them. The messages that
// appeared are read back from that same object.
class TestDlgConversionYaLi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modes_buttons();
    void mean_refusalsThenCoefficient();
    void unticked_acceptsWithoutLookingAtPairs();
    void entries_emptyModelName();
    void lock_startedTestWithoutPermission();
    void save_coefficientWithFiveDecimals();
    void save_existingAndFailedWrite();
    void list_padOffersNineNewest();
    void load_takesFileValues();
    void load_damagedFileRefused();
    void screenshots();

private:
    // Lives for one test function: made in init(), deleted in cleanup(). The null left in between
    // makes a repeated delete harmless.
    CConversionFixture* m_fix = nullptr;
};

void TestDlgConversionYaLi::init()
{
    m_fix = new CConversionFixture;
    QVERIFY(m_fix->IsValid());
}

void TestDlgConversionYaLi::cleanup()
{
    delete m_fix;
    m_fix = nullptr;
}

void TestDlgConversionYaLi::modes_buttons()
{
    CDlgConversionYaLi dialog(0, 0);
    // isHidden() tells whether the button itself was hidden. isVisible() would be false here for a
    // shown button too, because the dialog has not been put on screen.
    QVERIFY(!dialog.findChild<QWidget*>("btnOK")->isHidden());
    QVERIFY(dialog.findChild<QWidget*>("btnNext")->isHidden());
    QVERIFY(!Widget<QWidget>(&dialog, "ed_ADH")->isEnabled());
    QCOMPARE(Text(&dialog, "edXiShu"), QStringLiteral("1.00000"));
    QCOMPARE(Text(&dialog, "edMaxValue"), QStringLiteral("300"));
    QVERIFY(!Widget<QWidget>(&dialog, "edYa1")->isEnabled());
    // The second constructor argument picks the form: with 0 there is an OK button and no next
    // button, with 1 OK is hidden, the back button appears and the window fills the screen.
    CDlgConversionYaLi wizard(0, 1);
    QVERIFY(wizard.findChild<QWidget*>("btnOK")->isHidden());
    QVERIFY(!wizard.findChild<QWidget*>("btnLast")->isHidden());
    QVERIFY(wizard.windowState() & Qt::WindowFullScreen);
    QVERIFY(Touch(&wizard, "btnLast"));
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
}

void TestDlgConversionYaLi::mean_refusalsThenCoefficient()
{
    CDlgConversionYaLi dialog(0, 0);
    CModalAnswerer answers;
    // Accepts dialogs for which no answer was pushed, so the refusal messages below close by
    // themselves instead of holding the test in their modal loop.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    // Ticking swaps what can be edited: the coefficient is now computed and its field locks, while
    // the pair fields, disabled until then, open.
    Widget<QCheckBox>(&dialog, "cBtnHuanSuan")->click();
    QVERIFY(!Widget<QWidget>(&dialog, "edXiShu")->isEnabled());
    QVERIFY(Widget<QWidget>(&dialog, "edMyYa10")->isEnabled());
    // Nothing in any pair: refused, the coefficient keeps its text.
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("请至少输入一组值！")});
    QCOMPARE(Text(&dialog, "edXiShu"), QStringLiteral("1.00000"));

    // The coefficient is edYa divided by edMyYa, averaged over the complete pairs. 10 / 9.5 =
    // 1.05263; the 20 in pair 2 has no partner yet and stays out of the mean, but it does make OK
    // refuse and name pair 2.
    Type(answers, &dialog, "edYa1", "10");
    Type(answers, &dialog, "edMyYa1", "9.5");
    Type(answers, &dialog, "edYa2", "20");
    QCOMPARE(Text(&dialog, "edXiShu"), QStringLiteral("1.05263"));
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(Seen(answers, "CDlgMsgBox").last(),
             QStringLiteral("请成对输入压力值！第2组数据不全，请重新输入;"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // 20 / 19 is 1.05263 as well, so completing pair 2 leaves the mean where it was. The 0.0001 in
    // pair 7 has no partner and does not move it either. Once that field is back at 0 the pair
    // counts as empty, and OK goes through without a third message.
    Type(answers, &dialog, "edMyYa2", "19");
    Type(answers, &dialog, "edYa7", "0.0001");
    QCOMPARE(Text(&dialog, "edXiShu"), QStringLiteral("1.05263"));
    Type(answers, &dialog, "edYa7", "0");
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Seen(answers, "CDlgMsgBox").size(), 2);
    // QCOMPARE on floats tolerates a difference of about one part in 100000, so the full quotient
    // 1.0526316 would match here just like the five-decimal text.
    QCOMPARE(dialog.m_convYaLi.m_fXiShu, 1.05263f);
    QVERIFY(dialog.m_convYaLi.m_bHuanSuan);
    // Fields are numbered from 1 and the arrays from 0: edMyYa2 lands in m_fShiJi[1].
    QCOMPARE(dialog.m_convYaLi.m_fShiJi[1], 19.0f);
}

void TestDlgConversionYaLi::unticked_acceptsWithoutLookingAtPairs()
{
    CDlgConversionYaLi dialog(0, 0);
    // Half a pair, which would block OK if the box were ticked. Unticked, the typed coefficient is
    // taken and the lone 50 is kept as it is.
    dialog.m_convYaLi.m_fLiLun[3] = 50;
    dialog.m_convYaLi.m_fXiShu = 1.2f;
    dialog.Init();
    QCOMPARE(Text(&dialog, "edYa4"), QStringLiteral("50.00"));
    CModalAnswerer answers;
    Type(answers, &dialog, "edXiShu", "1.5");
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_convYaLi.m_fXiShu, 1.5f);
    QCOMPARE(dialog.m_convYaLi.m_fLiLun[3], 50.0f);
    QVERIFY(!dialog.m_convYaLi.m_bHuanSuan);
}

void TestDlgConversionYaLi::entries_emptyModelName()
{
    // After the name come range, number and coefficient; the last argument is the file's age, so a
    // smaller value means a newer file.
    m_fix->Write("S1.lisen", 300, 1, 1, 0, 0, 0, 3, 10);
    CDlgConversionYaLi dialog(0, 0);
    dialog.m_convYaLi.m_strFile = QStringLiteral("S1");
    dialog.Init();
    auto* list = Widget<QComboBox>(&dialog, "cbQianList");
    QCOMPARE(list->currentText(), QStringLiteral("S1"));

    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    // A range outside 1 to 100000 is refused by the keypad; the name stays.
    answers.PushNumber("0");
    answers.PushAccept();
    TouchField(&dialog, "edMaxValue");
    // Nothing pending means that both queued answers were used: the 0 for the keypad and the
    // accept for the refusal that followed.
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(dialog.m_convYaLi.m_strFile, QStringLiteral("S1"));
    Type(answers, &dialog, "edMaxValue", "500");
    QCOMPARE(Text(&dialog, "edMaxValue"), QStringLiteral("500"));
    // An accepted new range no longer matches the file S1, so the dialog drops the model name and
    // the list shows no entry. The refused 0 above changed nothing and therefore kept the name.
    QVERIFY(dialog.m_convYaLi.m_strFile.isEmpty());
    QCOMPARE(list->currentIndex(), -1);

    // The range entry emptied the name, so it is set again to show that picking another number
    // empties it too.
    dialog.m_convYaLi.m_strFile = QStringLiteral("S1");
    dialog.Init();
    answers.PushPick("3");
    TouchList(&dialog, "cbNumber");
    QVERIFY(dialog.m_convYaLi.m_strFile.isEmpty());
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(dialog.m_convYaLi.m_nQianNum, 3);
    QVERIFY(dialog.m_convYaLi.m_strFile.isEmpty());

    // A model whose file is gone shows no entry.
    CDlgConversionYaLi other(0, 0);
    other.m_convYaLi.m_strFile = QStringLiteral("GONE");
    other.Init();
    QCOMPARE(Widget<QComboBox>(&other, "cbQianList")->currentIndex(), -1);
}

void TestDlgConversionYaLi::lock_startedTestWithoutPermission()
{
    // Progress and permission must be set before the dialog is built, because the constructor
    // already applies the lock. That is why the permitted case below builds a second dialog.
    m_fix->SetProgress(261);
    CDlgConversionYaLi dialog(0, 0);
    QVERIFY(!Widget<QWidget>(&dialog, "btnOK")->isEnabled());
    QVERIFY(!Widget<QWidget>(&dialog, "cBtnHuanSuan")->isEnabled());
    QVERIFY(Widget<QWidget>(&dialog, "btnCancel")->isEnabled());
    gbAllow = true;
    CDlgConversionYaLi allowed(0, 0);
    QVERIFY(Widget<QWidget>(&allowed, "btnOK")->isEnabled());
    QVERIFY(Widget<QWidget>(&allowed, "cBtnHuanSuan")->isEnabled());
}

void TestDlgConversionYaLi::save_coefficientWithFiveDecimals()
{
    m_fix->Write("OLD.lisen", 300, 1, 1, 0, 0, 0, 3, 100);
    CDlgConversionYaLi dialog(0, 0);
    dialog.m_convYaLi.m_strFile = QStringLiteral("OLD");
    dialog.Init();
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    answers.PushPick("2");
    TouchList(&dialog, "cbNumber");
    Type(answers, &dialog, "edXiShu", "1.23456");
    // Picking the number emptied the name. It is put back directly, without Init(), so that the
    // last check can show that saving selects LS500 in the list but leaves m_strFile alone.
    dialog.m_convYaLi.m_strFile = QStringLiteral("OLD");
    answers.PushText("LS500");
    answers.PushAccept();
    QVERIFY(Touch(&dialog, "btnSave"));
    QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("保存成功!")});

    QFile file(m_fix->File("LS500.lisen"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is read as raw bytes, so a carriage return before the line feed would remain;
    // trimmed() removes it before the comparison.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.size() >= 10);
    QCOMPARE(lines[0].trimmed(), QByteArray("Qian_Para_Format:"));
    QCOMPARE(lines[3].trimmed(), QByteArray("Qian_Para:"));
    QCOMPARE(lines[4].trimmed(), QByteArray("300.00"));
    QCOMPARE(lines[5].trimmed(), QByteArray("2.00"));
    // Range and number are written with two decimals, but the coefficient needs all five: with
    // two, 1.23456 would come back as 1.23.
    QCOMPARE(lines[6].trimmed(), QByteArray("1.23456"));
    QCOMPARE(lines[7].trimmed(), QByteArray("0"));

    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->currentText(), QStringLiteral("LS500"));
    QCOMPARE(dialog.m_convYaLi.m_strFile, QStringLiteral("OLD"));
}

void TestDlgConversionYaLi::save_existingAndFailedWrite()
{
    m_fix->Write("S1.lisen", 250, 1, 1, 0, 0, 0, 3, 10);
    // A folder of that name makes the write fail, because a folder can't be opened as a file for
    // writing.
    QVERIFY(QDir(m_fix->Folder()).mkdir("D.lisen"));
    CDlgConversionYaLi dialog(0, 0);
    CModalAnswerer answers;
    answers.PushText("S1");
    answers.PushReject();
    QVERIFY(Touch(&dialog, "btnSave"));
    QCOMPARE(Seen(answers, "CDlgMsgQuestion"),
             QStringList{QStringLiteral("此力传感器文件已存在,是否需要进行覆盖吗?确定=覆盖，取消=不覆盖")});
    float range = 0, count = 0, xiShu = 0, d = 0, e = 0;
    int n = 0;
    QVERIFY(CSensorFiles::OpenQianFile(m_fix->File("S1.lisen"), range, count, xiShu, n, d, e));
    // The dialog holds its initial range of 300, so reading back 250 shows that the declined
    // overwrite left the old file untouched.
    QCOMPARE(range, 250.0f);

    answers.PushText("D");
    answers.PushAccept();
    answers.PushAccept();
    QVERIFY(Touch(&dialog, "btnSave"));
    QCOMPARE(Seen(answers, "CDlgMsgBox"), QStringList{QStringLiteral("保存失败，力传感器文件未能写入！")});
}

void TestDlgConversionYaLi::list_padOffersNineNewest()
{
    // The ages run from 99 for S1 down to 88 for S12, which makes S12 the newest.
    for (int i = 1; i <= 12; ++i)
        m_fix->Write(QStringLiteral("S%1.lisen").arg(i), 300, 1, 1, 0, 0, 0, 3, 100 - i);
    // The newest file of all, but with another extension: the list must still count 12 entries,
    // not 13.
    m_fix->Write("J1.qian", 70, 63, 2000, 1, 0.03f, 0, 0, 1);
    CDlgConversionYaLi dialog(0, 0);
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->count(), 12);
    CModalAnswerer answers;
    QStringList offered;
    PushReadPad(answers, offered);
    TouchList(&dialog, "cbQianList");
    // The combo box holds all 12 models, the pad just the first nine by age, so S3, S2 and S1 are
    // missing.
    QCOMPARE(offered, QStringList({"S12", "S11", "S10", "S9", "S8", "S7", "S6", "S5", "S4"}));
    QCOMPARE(answers.Seen().first().strText, QStringLiteral("力传感器型号"));
}

void TestDlgConversionYaLi::load_takesFileValues()
{
    m_fix->Write("S2.lisen", 600, 2, 1.1f, 0, 0, 0, 3, 10);
    CDlgConversionYaLi dialog(0, 0);
    dialog.m_convYaLi.m_bHuanSuan = true;
    dialog.m_convYaLi.m_fADH = 2800;
    dialog.m_convYaLi.m_fLiLun[0] = 10;
    dialog.m_convYaLi.m_fShiJi[0] = 8;
    dialog.Init();
    // With the box ticked, Init() computes the coefficient from the pair: 10 / 8 = 1.25.
    QCOMPARE(Text(&dialog, "edXiShu"), QStringLiteral("1.25000"));
    CModalAnswerer answers;
    answers.PushPick("S2");
    TouchList(&dialog, "cbQianList");
    QCOMPARE(dialog.m_convYaLi.m_strFile, QStringLiteral("S2"));
    QCOMPARE(Text(&dialog, "edMaxValue"), QStringLiteral("600"));
    QCOMPARE(Text(&dialog, "edXiShu"), QStringLiteral("1.10000"));
    QCOMPARE(Widget<QComboBox>(&dialog, "cbNumber")->currentText(), QStringLiteral("2"));
    // Loading clears the tick; otherwise the mean of 1.25 would compete with the 1.1 from the
    // file. Values the load does not replace, such as ed_ADH and the pairs, stay as they were.
    QVERIFY(!Widget<QCheckBox>(&dialog, "cBtnHuanSuan")->isChecked());
    QCOMPARE(Text(&dialog, "ed_ADH"), QStringLiteral("2800"));
    QCOMPARE(Text(&dialog, "edYa1"), QStringLiteral("10.00"));
    QCOMPARE(Widget<QComboBox>(&dialog, "cbQianList")->currentText(), QStringLiteral("S2"));
    QVERIFY(Touch(&dialog, "btnOK"));
    QCOMPARE(dialog.m_convYaLi.m_fRange, 600.0f);
    QCOMPARE(dialog.m_convYaLi.m_nQianNum, 2);
    QCOMPARE(dialog.m_convYaLi.m_strFile, QStringLiteral("S2"));
}

void TestDlgConversionYaLi::load_damagedFileRefused()
{
    // BAD breaks off after a single value, while ZERO has all its values but a number of 0. Both
    // carry a range of 900, so any value taken over by mistake would show against the 300 expected
    // below.
    m_fix->WriteText("BAD.lisen", "Qian_Para_Format:\r\nQian_Para:\r\n900\r\n", 20);
    m_fix->Write("ZERO.lisen", 900, 0, 3, 0, 0, 0, 3, 10);
    CDlgConversionYaLi dialog(0, 0);
    // Starting with a name makes the empty name at the end meaningful, since it can't be merely
    // the initial state.
    dialog.m_convYaLi.m_strFile = QStringLiteral("ZERO");
    dialog.Init();
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    for (const char* name : {"BAD", "ZERO"}) {
        answers.PushPick(QLatin1String(name));
        TouchList(&dialog, "cbQianList");
    }
    QCOMPARE(Seen(answers, "CDlgMsgBox"),
             QStringList({QStringLiteral("力传感器文件已损坏或不完整，未调用！"),
                          QStringLiteral("力传感器文件已损坏或不完整，未调用！")}));
    QCOMPARE(dialog.m_convYaLi.m_fRange, 300.0f);
    QCOMPARE(dialog.m_convYaLi.m_nQianNum, 1);
    QCOMPARE(Text(&dialog, "edMaxValue"), QStringLiteral("300"));
    QVERIFY(dialog.m_convYaLi.m_strFile.isEmpty());
}

void TestDlgConversionYaLi::screenshots()
{
    CDlgConversionYaLi dialog(0, 0);
    dialog.m_convYaLi.m_bHuanSuan = true;
    dialog.Init();
    QVERIFY(Shoot(&dialog, QStringLiteral("CDlgConversionYaLi.png")));
    CDlgConversionYaLi wizard(0, 1);
    QVERIFY(Shoot(&wizard, QStringLiteral("CDlgConversionYaLi-wizard.png")));
}

// Supplies main() with the QApplication that widgets need. The include after it is required
// because a Q_OBJECT class declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestDlgConversionYaLi)
#include "tst_dlgconversionyali.moc"
