/*
 * Exercises CDlgKeySel, a pad of named keys, from its key labels and size to holding a key down to
 * delete a file. Most tests build a pad, give it names with Label() and call init(), which carries
 * names and flags onto the buttons. They then run exec() with answers queued in a CModalAnswerer,
 * or press a button and call UpdateTime() by hand in place of the hold timer. Answers must be
 * queued before that call, because the dialogs it opens run inside it. Tests that touch files
 * create a TestRoot first and work in the QianPara folder under its AppDir().
 */
#include "CDlgKeySel.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CPadPlacement.h"
#include "InputTestSupport.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The folder must already exist, since opening a file for writing does not create it. The file is
// closed when the local QFile goes out of scope, so its content is on disk before the caller goes
// on.
bool MakeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("Version  :3.0 \r\n") > 0;
}

// A pad labelled like the load-conversion page's jack list.
void Label(CDlgKeySel& pad, const QStringList& names)
{
    pad.m_strTitle = QStringLiteral("选择千斤顶");
    // Names count from 0 and keys from 1, so names.at(0) lands in m_strItem[1]. Stopping after 15
    // names leaves m_strItem[16], the cancel text, alone; further names are dropped silently.
    for (int i = 0; i < names.size() && i < 15; ++i)
        pad.m_strItem[i + 1] = names.at(i);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is no test itself:
// it fills the table for its namesake, which then runs once per row.
class TestKeySel : public QObject
{
    Q_OBJECT

private slots:
    void init_labelsAndDisablesKeys();
    void key_choosesItsStoredName();
    void cancelKey_rejectsWithNoChoice();
    void namedKey16_choosesLikeTheOthers();
    void twelveNames_twelfthOnlyOnKey16();
    void userText_leavesTheKeysAsTheCallerSetThem();
    void size_andPlacementOnTheTouchedSide();
    void largeLayout_takesTheAlternativeSize();
    void hold_onAPlainPad_doesNothing();
    void hold_deletesTheJackFile_data();
    void hold_deletesTheJackFile();
    void hold_questionCancelled_leavesFileAndKey();
    void hold_onCancelKey_asksNothing();
    void hold_unsafeName_isRefusedWithANotice_data();
    void hold_unsafeName_isRefusedWithANotice();
    void hold_missingFile_saysItCouldNotDelete();
    void releaseBeforeTimeout_isAnOrdinaryClick();
    void clickEndingAHold_choosesNothing();
    void answerer_picksByText();
};

void TestKeySel::init_labelsAndDisablesKeys()
{
    // The checks before Label() pin what the constructor alone sets: key 16 already reads as
    // cancel, no key counts as pressed, and type 0 has no hold timer.
    CDlgKeySel pad(QPoint(), 1, false);
    QCOMPARE(pad.m_strItem[16], QStringLiteral("取消"));
    QCOMPARE(pad.m_nPressBtn, -1);
    QCOMPARE(pad.m_nType, 0);
    QVERIFY(pad.m_pTimer == nullptr);
    Label(pad, {QStringLiteral("kN"), QStringLiteral("MPa"), QStringLiteral(" "), QString()});
    // Set before init(), which combines flag and name: key 2 has the name MPa and still ends up
    // disabled.
    pad.m_bEnable[2] = false;
    pad.init();
    QCOMPARE(pad.windowTitle(), QStringLiteral("选择千斤顶"));
    QVERIFY(pad.m_pBtn[1]->isEnabled());
    QVERIFY(!pad.m_pBtn[2]->isEnabled()); // flag off
    QVERIFY(pad.m_pBtn[3]->isEnabled());  // a space is a name
    QVERIFY(!pad.m_pBtn[4]->isEnabled()); // empty
    QVERIFY(!pad.m_pBtn[11]->isEnabled());
    QVERIFY(pad.m_pBtn[16]->isEnabled());
    QCOMPARE(pad.m_pBtn[16]->text(), QStringLiteral("取消"));
    // isHidden() reads the button's own state, so it works on a pad that was never shown;
    // isVisible() would be false for every key here.
    for (int i = 12; i <= 15; ++i)
        QVERIFY(pad.m_pBtn[i]->isHidden());
}

void TestKeySel::key_choosesItsStoredName()
{
    CModalAnswerer answers;
    answers.PushKeys({"Btn3"});
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral(" ")});
    pad.init();
    QCOMPARE(pad.exec(), 1);
    // The single space comes back untrimmed, which keeps it distinct from the empty string that
    // means no choice.
    QCOMPARE(pad.m_strSel, QStringLiteral(" "));
}

void TestKeySel::cancelKey_rejectsWithNoChoice()
{
    CModalAnswerer answers;
    answers.PushKeys({"Btn16"});
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {QStringLiteral("A")});
    pad.init();
    QCOMPARE(pad.exec(), 0);
    QCOMPARE(pad.m_strSel, QString());
}

void TestKeySel::namedKey16_choosesLikeTheOthers()
{
    CModalAnswerer answers;
    answers.PushKeys({"Btn16"});
    CDlgKeySel pad(QPoint(), 1, false);
    // The text of key 16 decides what it does. With the default text it rejects, as in the test
    // above; with another name set before init() it accepts and returns that name.
    pad.m_strItem[16] = QStringLiteral("其它");
    pad.init();
    QCOMPARE(pad.exec(), 1);
    QCOMPARE(pad.m_strSel, QStringLiteral("其它"));
}

void TestKeySel::twelveNames_twelfthOnlyOnKey16()
{
    CDlgKeySel pad(QPoint(), 1, false);
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("类型%1").arg(i);
    Label(pad, names);
    // Label() also puts the twelfth name in m_strItem[12], but that key is hidden. A caller with
    // twelve names must therefore store the last one on key 16 as well, giving up the cancel text.
    pad.m_strItem[16] = names.at(11);
    pad.init();
    QVERIFY(pad.m_pBtn[12]->isHidden());
    QCOMPARE(pad.m_pBtn[16]->text(), QStringLiteral("类型12"));
    QVERIFY(!pad.m_pBtn[16]->isHidden());
}

void TestKeySel::userText_leavesTheKeysAsTheCallerSetThem()
{
    CDlgKeySel pad(QPoint(), 1, true);
    // The text goes straight onto the button while m_strItem[1] stays empty. With the third
    // constructor argument true, init() must carry over the title without blanking or disabling
    // the keys.
    pad.m_pBtn[1]->setText(QStringLiteral("自定"));
    pad.m_strTitle = QStringLiteral("标题");
    pad.init();
    QCOMPARE(pad.windowTitle(), QStringLiteral("标题"));
    QCOMPARE(pad.m_pBtn[1]->text(), QStringLiteral("自定"));
    QVERIFY(pad.m_pBtn[5]->isEnabled()); // not disabled for its empty name
}

void TestKeySel::size_andPlacementOnTheTouchedSide()
{
    const QRect screen = CPadPlacement::Screen();
    const int W = screen.width();
    const int H = screen.height();
    CDlgKeySel right(QPoint(W - 1, H - 1), 1, false);
    // On a 1000 by 600 screen this gives a pad of 760 by 300 with keys at least 253 wide, and the
    // touch in the bottom right corner puts it at (240, 300).
    QCOMPARE(right.size(), QSize(4 * W / 5 - 40, H / 2));
    QCOMPARE(right.m_pBtn[1]->minimumWidth(), (4 * W / 5 - 40) / 3);
    QCOMPARE(right.pos(), QPoint(W - right.width(), H - right.height()));
    CDlgKeySel left(QPoint(0, 0), 1, false);
    QCOMPARE(left.pos(), QPoint(0, 25));
    // Exactly on the threshold: centred.
    CDlgKeySel middle(QPoint(int(0.8 * (W / 2)), H / 2), 1, false);
    // With a width of 1000 the touch is at x = 400, and a pad 760 wide then stands at x = 120.
    QCOMPARE(middle.pos().x(), (W - middle.width()) / 2);
}

void TestKeySel::largeLayout_takesTheAlternativeSize()
{
    const QRect screen = CPadPlacement::Screen();
    const int W = screen.width();
    const int H = screen.height();
    gCtrlInfo.m_bBigLayout = 1;
    CDlgKeySel pad(QPoint(), 1, false);
    // The flag is global and the constructor has already used it. It is cleared before the checks
    // because a failing QCOMPARE returns at once and would leave it set for the tests that follow.
    gCtrlInfo.m_bBigLayout = 0;
    QCOMPARE(pad.size(), QSize(W / 2, H / 3 + 10));
    QCOMPARE(pad.m_pBtn[1]->minimumWidth(), (W / 2 - 5) / 3);
}

void TestKeySel::hold_onAPlainPad_doesNothing()
{
    CModalAnswerer answers;
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {QStringLiteral("J200")});
    pad.init();
    QTest::mousePress(pad.m_pBtn[1], Qt::LeftButton);
    // The press is recorded even without SetType(), but no timer is created, and calling
    // UpdateTime() directly must not ask anything either.
    QCOMPARE(pad.m_nPressBtn, 1);
    QVERIFY(pad.m_pTimer == nullptr);
    pad.UpdateTime();
    QCOMPARE(answers.Seen().size(), 0);
    QVERIFY(pad.m_pBtn[1]->isEnabled());
}

void TestKeySel::hold_deletesTheJackFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("kept");
    // The kind goes to SetType() and selects the file ending: 1 removes J200.qian, 3 removes
    // J200.lisen. The other file shares the base name and must survive.
    QTest::newRow("jack file") << 1 << "J200.qian"
                               << "J200.lisen";
    QTest::newRow("force-sensor file") << 3 << "J200.lisen"
                                       << "J200.qian";
}

void TestKeySel::hold_deletesTheJackFile()
{
    QFETCH(int, kind);
    QFETCH(QString, removed);
    QFETCH(QString, kept);

    TestRoot root;
    const QString folder = root.AppDir() + QStringLiteral("/QianPara");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(MakeFile(folder + QStringLiteral("/J200.qian")));
    QVERIFY(MakeFile(folder + QStringLiteral("/J200.lisen")));

    CModalAnswerer answers;
    answers.PushAccept(); // "确定要删除吗？"
    CDlgKeySel pad(QPoint(), 1, false);
    // The spaces around J200 are deliberate: the file on disk has none, so the deletion has to
    // trim the name.
    Label(pad, {QStringLiteral("J100"), QStringLiteral(" J200 ")});
    pad.SetType(kind);
    pad.init();
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));

    QTest::mousePress(pad.m_pBtn[2], Qt::LeftButton);
    QVERIFY(pad.m_pTimer->isActive());
    QCOMPARE(pad.m_pTimer->interval(), 3000);
    pad.UpdateTime(); // the 3000 ms timeout
    // The timer must stop at its first timeout, or a finger still on the key would bring up the
    // question again.
    QVERIFY(!pad.m_pTimer->isActive());
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("确定要删除吗？"));

    QVERIFY(!QFile::exists(folder + QLatin1Char('/') + removed));
    QVERIFY(QFile::exists(folder + QLatin1Char('/') + kept));
    // The key is blanked and disabled so that the deleted name cannot be chosen, while the pad
    // stays open for another choice. The stored m_strItem[2] is left as it was.
    QCOMPARE(pad.m_pBtn[2]->text(), QString());
    QVERIFY(!pad.m_pBtn[2]->isEnabled());
    QVERIFY(pad.isVisible());
    QCOMPARE(pad.m_strSel, QString());
    QCOMPARE(pad.m_strItem[2], QStringLiteral(" J200 "));
}

void TestKeySel::hold_questionCancelled_leavesFileAndKey()
{
    TestRoot root;
    const QString folder = root.AppDir() + QStringLiteral("/QianPara");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(MakeFile(folder + QStringLiteral("/J200.qian")));
    CModalAnswerer answers;
    answers.PushReject();
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {QStringLiteral("J200")});
    pad.SetType(1);
    pad.init();
    // Emitting the signal reaches the pad's handler without a mouse event, so the pad need not be
    // shown.
    pad.m_pBtn[1]->pressed();
    pad.UpdateTime();
    QVERIFY(QFile::exists(folder + QStringLiteral("/J200.qian")));
    QCOMPARE(pad.m_pBtn[1]->text(), QStringLiteral("J200"));
    QVERIFY(pad.m_pBtn[1]->isEnabled());
}

void TestKeySel::hold_onCancelKey_asksNothing()
{
    CModalAnswerer answers;
    CDlgKeySel pad(QPoint(), 1, false);
    pad.SetType(1);
    pad.init();
    // Key 16 carries the cancel text and not a file name, so a hold on it opens no question even
    // with type 1 set.
    pad.m_pBtn[16]->pressed();
    pad.UpdateTime();
    QCOMPARE(answers.Seen().size(), 0);
}

void TestKeySel::hold_unsafeName_isRefusedWithANotice_data()
{
    QTest::addColumn<QString>("name");
    // Joined to the QianPara folder, this name leads to Software.qian one level up. The test
    // creates that file, and sub/J200.qian for the next row, so that a wrong deletion would show
    // in the listing.
    QTest::newRow("parent folder") << "../Software";
    QTest::newRow("slash") << "sub/J200";
    QTest::newRow("backslash") << "..\\J200";
    QTest::newRow("dot dot") << "..";
}

void TestKeySel::hold_unsafeName_isRefusedWithANotice()
{
    QFETCH(QString, name);
    TestRoot root;
    const QString folder = root.AppDir() + QStringLiteral("/QianPara");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    QVERIFY(MakeFile(root.AppDir() + QStringLiteral("/Software.qian")));
    QVERIFY(MakeFile(folder + QStringLiteral("/sub/J200.qian")));
    const QStringList before = root.Listing();

    CModalAnswerer answers;
    answers.PushAccept(); // the delete question
    answers.PushAccept(); // the notice that nothing was deleted
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {name});
    pad.SetType(1);
    pad.init();
    pad.m_pBtn[1]->pressed();
    pad.UpdateTime();
    QCOMPARE(root.Listing(), before);
    // The name is refused only after the operator has confirmed, so two dialogs are seen: the
    // question, then the notice.
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen().at(1).strClass, QStringLiteral("CDlgMsgBox"));
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("删除文件失败！"));
    QVERIFY(pad.m_pBtn[1]->isEnabled());
}

void TestKeySel::hold_missingFile_saysItCouldNotDelete()
{
    TestRoot root;
    QVERIFY(QDir().mkpath(root.AppDir() + QStringLiteral("/QianPara")));
    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushAccept();
    CDlgKeySel pad(QPoint(), 1, false);
    // No J999 file exists. The confirmed deletion ends in the same notice as a refused name, and
    // the key keeps its text because nothing was removed.
    Label(pad, {QStringLiteral("J999")});
    pad.SetType(1);
    pad.init();
    pad.m_pBtn[1]->pressed();
    pad.UpdateTime();
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("删除文件失败！"));
    QCOMPARE(pad.m_pBtn[1]->text(), QStringLiteral("J999"));
}

void TestKeySel::releaseBeforeTimeout_isAnOrdinaryClick()
{
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {QStringLiteral("J200")});
    pad.SetType(1);
    pad.init();
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    QTest::mousePress(pad.m_pBtn[1], Qt::LeftButton);
    QVERIFY(pad.m_pTimer->isActive());
    // Released before the 3000 ms are over, the key stops the timer and the click goes on to
    // choose J200.
    QTest::mouseRelease(pad.m_pBtn[1], Qt::LeftButton);
    QVERIFY(!pad.m_pTimer->isActive());
    // The pad was opened with show(), so there is no return value from exec() and the outcome is
    // read from result().
    QCOMPARE(pad.result(), int(QDialog::Accepted));
    QCOMPARE(pad.m_strSel, QStringLiteral("J200"));
}

void TestKeySel::clickEndingAHold_choosesNothing()
{
    TestRoot root;
    QVERIFY(QDir().mkpath(root.AppDir() + QStringLiteral("/QianPara")));
    CModalAnswerer answers;
    answers.PushReject(); // keep the file after all
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {QStringLiteral("J200")});
    pad.SetType(1);
    pad.init();
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    QTest::mousePress(pad.m_pBtn[1], Qt::LeftButton);
    pad.UpdateTime();
    // The question has already come and gone between press and release. This release must neither
    // choose J200 nor close the pad, and the suppression must end with it, as the click below
    // shows.
    QTest::mouseRelease(pad.m_pBtn[1], Qt::LeftButton);
    QVERIFY(pad.isVisible());
    QCOMPARE(pad.m_strSel, QString());
    // The next touch chooses as usual.
    QTest::mouseClick(pad.m_pBtn[1], Qt::LeftButton);
    QCOMPARE(pad.m_strSel, QStringLiteral("J200"));
}

void TestKeySel::answerer_picksByText()
{
    CModalAnswerer answers;
    // The key is found by its text and not by its object name, so the test does not depend on MPa
    // being on key 2.
    answers.PushPick(QStringLiteral("MPa"));
    CDlgKeySel pad(QPoint(), 1, false);
    Label(pad, {QStringLiteral("kN"), QStringLiteral("MPa")});
    pad.init();
    QCOMPARE(pad.exec(), 1);
    QCOMPARE(pad.m_strSel, QStringLiteral("MPa"));
}

QTEST_MAIN(TestKeySel)
#include "tst_keysel.moc"
