/*
 * Checks the state panel and its row chooser by filling the global test slots by hand and reading
 * the panel's widgets back by object name. A case adds its tests and readings first and then
 * builds the panel, which takes its columns from the slots; a change made after that needs a
 * refresh call to show. Dialogs that a click opens are modal, so their answers are queued before
 * the click. Slots, row flags and the current-test index are global, which is why the flags and
 * slots are put back after a case.
 */
#include "CDlgShowStates.h"
#include "CDlgShowStatesSet.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "SlotTests.h"
#include "TestRoot.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The test-state panel and its row chooser, on tests in the slots of pZEVExp.
class TestDlgShowStates : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after every test function, and again for each row of a
    // data-driven one.
    void init();
    void cleanup();

    void columns_followTheSlots();
    // Qt Test finds the rows of values() by the _data suffix, so the two must be renamed together.
    void values_data();
    void values();
    void eachColumn_usesItsOwnPlateArea();
    void threeTests_disableNew();
    void newTest_refusals_data();
    void newTest_refusals();
    void switchButtons_andShowHide();
    void chooser_savesAndReadsBack();
    void allItemsOff_keepsTheKeys();
    void screenshot();

private:
    CZEVExp* Add(int slot, const QString& pile);
    static void AddReading(CZEVExp* exp, float kongZai, float heZai, float youYa);
    // findChild gives null for an unknown name, so the name must match the widget's object name
    // exactly. Column labels end in slot + 1: slot 2 is lbPile3.
    QLabel* Label(CDlgShowStates& p, const QString& name) const { return p.findChild<QLabel*>(name); }

    std::unique_ptr<TestRoot> m_root;
    // The row flags as they stood before the case, put back by cleanup.
    bool m_saved[8] = {};
};

void TestDlgShowStates::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    // Saved before the next loop overwrites them; the other order would make cleanup restore all
    // true.
    for (int i = 0; i < 8; ++i)
        m_saved[i] = CDlgShowStatesSet::Flag(i);
    // With every row on, a label found hidden was hidden by the case itself.
    for (int i = 0; i < 8; ++i)
        CDlgShowStatesSet::Flag(i) = true;
    gCtrlInfo.m_iCurExp = 0;
}

void TestDlgShowStates::cleanup()
{
    // Slot tests are deleted while the test root still exists; the root goes last.
    DeleteSlotTests();
    for (int i = 0; i < 8; ++i)
        CDlgShowStatesSet::Flag(i) = m_saved[i];
    m_root.reset();
}

// Puts a test into the slot and returns it for further set-up. The caller does not delete it, as
// cleanup empties the slots. Address and state texts carry the slot number, so a column reading
// the wrong slot shows up.
CZEVExp* TestDlgShowStates::Add(int slot, const QString& pile)
{
    auto* exp = new CZEVExp(slot);
    exp->m_SetInit.m_strPile = pile;
    exp->m_byAddr = static_cast<unsigned char>(slot + 3);
    exp->m_strExpState = QStringLiteral("state %1").arg(slot);
    exp->m_strWarnState = QStringLiteral("warn %1").arg(slot);
    exp->m_strGPRSState = QStringLiteral("upload %1").arg(slot);
    CZEVExp::PutInSlot(slot, exp);
    return exp;
}

void TestDlgShowStates::AddReading(CZEVExp* exp, float kongZai, float heZai, float youYa)
{
    Data_Struct d;
    d.fKongZai = kongZai;
    d.fHeZai = heZai;
    d.fYouYa = youYa;
    // Held until the function returns, so the append happens under the mutex that belongs to the
    // test's data.
    QMutexLocker lock(&exp->m_DataMutex);
    exp->m_Data.m_vecData.append(d);
}

void TestDlgShowStates::columns_followTheSlots()
{
    {
        CDlgShowStates empty(nullptr);
        // isHidden is used because the panel itself is not shown: isVisible would be false for
        // every child, while isHidden tells which ones were hidden explicitly.
        for (int k = 0; k < 5; ++k)
            QVERIFY(empty.m_pGb[k]->isHidden());
        QVERIFY(!empty.findChild<QPushButton*>(QStringLiteral("btnSet"))->isHidden());
        QVERIFY(!empty.findChild<QPushButton*>(QStringLiteral("btnNew"))->isHidden());
        QVERIFY(!empty.m_bShow);
        QVERIFY(empty.isHidden());
    }
    Add(0, QStringLiteral("P-1"));
    // Slot 1 stays empty between two tests: columns keep their slot's place and do not close up.
    CZEVExp* bare = Add(2, QStringLiteral("P-3"));
    Q_UNUSED(bare);
    CDlgShowStates panel(nullptr);
    QVERIFY(!panel.m_pGb[0]->isHidden());
    QVERIFY(panel.m_pGb[1]->isHidden());
    QVERIFY(!panel.m_pGb[2]->isHidden());
    QVERIFY(panel.m_pGb[3]->isHidden() && panel.m_pGb[4]->isHidden());
    QCOMPARE(Label(panel, "lbPile3")->text(), QStringLiteral("P-3"));
    // Add gives the address slot + 3, so slot 2 shows 5.
    QCOMPARE(Label(panel, "lbID3")->text(), QStringLiteral("5"));
    QCOMPARE(Label(panel, "lbExpState3")->text(), QStringLiteral("state 2"));
    QCOMPARE(Label(panel, "lbWarnState3")->text(), QStringLiteral("warn 2"));
    QCOMPARE(Label(panel, "lbGPRSState3")->text(), QStringLiteral("upload 2"));
    // No readings: the three reading labels are empty.
    QCOMPARE(Label(panel, "lbKongZai3")->text(), QString());
    QCOMPARE(Label(panel, "lbHeZai3")->text(), QString());
    QCOMPARE(Label(panel, "lbYouYa3")->text(), QString());
}

void TestDlgShowStates::values_data()
{
    QTest::addColumn<bool>("kpa");
    QTest::addColumn<float>("area");
    QTest::addColumn<float>("kongZai");
    QTest::addColumn<float>("heZai");
    QTest::addColumn<float>("youYa");
    QTest::addColumn<QString>("kongText");
    QTest::addColumn<QString>("heText");
    QTest::addColumn<QString>("youText");
    // In kPa the load is divided by the area: 400 / 0.5 = 800 and 300 / 0.5 = 600. The oil
    // pressure is not divided.
    QTest::newRow("kPa, area 0.5") << true << 0.5f << 400.f << 300.f << 12.5f << "800kPa"
                                   << "600kPa"
                                   << "12.50MPa";
    // In kN the area of 0.5 plays no part: 399.6 rounds to 400, and 3.456 to 3.46 with two
    // decimals.
    QTest::newRow("kN rounds") << false << 0.5f << 400.f << 399.6f << 3.456f << "400kN"
                               << "400kN"
                               << "3.46MPa";
    // An area of 0 must not become a divisor; with 1 in its place 250 stays 250.
    QTest::newRow("kPa, no area counts as 1") << true << 0.f << 400.f << 250.f << 0.f << "400kPa"
                                              << "250kPa"
                                              << "0.00MPa";
}

void TestDlgShowStates::values()
{
    QFETCH(bool, kpa);
    QFETCH(float, area);
    QFETCH(float, kongZai);
    QFETCH(float, heZai);
    QFETCH(float, youYa);
    CZEVExp* exp = Add(0, QStringLiteral("P"));
    exp->m_SetData.m_bKPa = kpa;
    exp->m_SetInit.m_fArea = area;
    AddReading(exp, 1, 1, 1); // only the newest counts
    AddReading(exp, kongZai, heZai, youYa);
    CDlgShowStates panel(nullptr);
    QTEST(Label(panel, "lbKongZai1")->text(), "kongText");
    QTEST(Label(panel, "lbHeZai1")->text(), "heText");
    QTEST(Label(panel, "lbYouYa1")->text(), "youText");
    QCOMPARE(exp->m_SetInit.m_fArea, area); // the panel changes no setting
}

void TestDlgShowStates::eachColumn_usesItsOwnPlateArea()
{
    CZEVExp* a = Add(0, QStringLiteral("A"));
    CZEVExp* b = Add(1, QStringLiteral("B"));
    // Both columns get the same load, so differing texts can come only from the areas: 400 / 0.5 =
    // 800 and 400 / 2 = 200.
    a->m_SetData.m_bKPa = b->m_SetData.m_bKPa = true;
    a->m_SetInit.m_fArea = 0.5f;
    b->m_SetInit.m_fArea = 2.0f;
    AddReading(a, 400, 400, 1);
    AddReading(b, 400, 400, 1);
    CDlgShowStates panel(nullptr);
    QCOMPARE(Label(panel, "lbKongZai1")->text(), QStringLiteral("800kPa"));
    QCOMPARE(Label(panel, "lbKongZai2")->text(), QStringLiteral("200kPa"));
    // A refresh sees a new reading.
    AddReading(a, 100, 50, 1);
    panel.UpdateAllStates();
    // 50 / 0.5 = 100; the older reading would still give 800.
    QCOMPARE(Label(panel, "lbHeZai1")->text(), QStringLiteral("100kPa"));
}

void TestDlgShowStates::threeTests_disableNew()
{
    Add(0, QStringLiteral("A"));
    Add(1, QStringLiteral("B"));
    CDlgShowStates panel(nullptr);
    auto* btnNew = panel.findChild<QPushButton*>(QStringLiteral("btnNew"));
    QVERIFY(btnNew->isEnabled());
    // Added behind the panel's back, so its key still reflects two tests.
    Add(2, QStringLiteral("C"));
    panel.UpdateAllStates(); // not a full refresh
    QVERIFY(btnNew->isEnabled());
    CModalAnswerer answers;
    answers.PushAccept();
    QSignalSpy asked(&panel, &CDlgShowStates::SetNewID);
    // The click counts the tests afresh: it shows the notice, disables the key and emits no
    // SetNewID.
    btnNew->click();
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("新建试验失败，已达试验最大个数！"));
    QVERIFY(!btnNew->isEnabled());
    QCOMPARE(asked.count(), 0);
    // The full refresh sets the key too, and with three tests it stays disabled.
    panel.UpdateData();
    QVERIFY(!btnNew->isEnabled());
}

void TestDlgShowStates::newTest_refusals_data()
{
    // Slot 0 and slot 1: exp word, run word, stop sent, wired-networked.
    QTest::addColumn<QList<int>>("slot0");
    QTest::addColumn<QList<int>>("slot1");
    QTest::addColumn<QString>("notice"); // empty: the question, and OK asks
    const QString loading = QStringLiteral("操作失败！有试验正在加/卸载中，暂时无法新建，请稍候再试！");
    const QString wired = QStringLiteral("已连接有线，不能新建试验！");
    // Both slots have a reason to refuse; the lower slot's notice is the one shown.
    QTest::newRow("loading before wired (slot order)")
        << QList<int>{260, 290, 0, 0} << QList<int>{0, 0, 0, 1} << loading;
    // The same conflict with the slots swapped, and 261 instead of 260, so both words are seen to
    // refuse together with 290.
    QTest::newRow("wired before loading") << QList<int>{0, 0, 0, 1} << QList<int>{261, 290, 0, 0} << wired;
    QTest::newRow("paused does not refuse")
        << QList<int>{260, 291, 0, 0} << QList<int>{0, 0, 0, 0} << QString();
    // The third number sets m_bRun13, which lifts the refusal that 261 with 290 gives otherwise.
    QTest::newRow("pump stopped does not refuse")
        << QList<int>{261, 290, 1, 0} << QList<int>{0, 0, 0, 0} << QString();
    QTest::newRow("not started") << QList<int>{0, 290, 0, 0} << QList<int>{0, 0, 0, 0} << QString();
}

void TestDlgShowStates::newTest_refusals()
{
    QFETCH(QList<int>, slot0);
    QFETCH(QList<int>, slot1);
    QFETCH(QString, notice);
    const QList<int> rows[2] = {slot0, slot1};
    for (int s = 0; s < 2; ++s) {
        CZEVExp* exp = Add(s, QStringLiteral("T%1").arg(s));
        // A 0 leaves the new test's own state word untouched instead of setting it to 0.
        if (rows[s][0])
            exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, rows[s][0], false);
        if (rows[s][1])
            exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, rows[s][1], false);
        exp->m_ExpParaTmp.m_bRun13 = rows[s][2] != 0;
        // The fourth number drives two fields together: connected, and link type 1.
        exp->m_ExpParaTmp.m_bConnected = rows[s][3] != 0;
        exp->m_ExpPara.m_nLinkType = rows[s][3] != 0 ? 1 : 0;
    }
    CDlgShowStates panel(nullptr);
    QSignalSpy asked(&panel, &CDlgShowStates::SetNewID);
    CModalAnswerer answers;
    // One accept serves either outcome, the notice or the question.
    answers.PushAccept();
    panel.findChild<QPushButton*>(QStringLiteral("btnNew"))->click();
    // Exactly one dialog: a refusal is not followed by the question.
    QCOMPARE(answers.Seen().size(), 1);
    if (notice.isEmpty()) {
        QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgQuestion"));
        QCOMPARE(answers.Seen()[0].strText, QStringLiteral("确定要新建试验吗？"));
        QCOMPARE(asked.count(), 1);
    } else {
        QCOMPARE(answers.Seen()[0].strText, notice);
        QCOMPARE(asked.count(), 0);
    }
}

void TestDlgShowStates::switchButtons_andShowHide()
{
    Add(0, QStringLiteral("A"));
    Add(1, QStringLiteral("B"));
    gCtrlInfo.m_iCurExp = 1;
    CDlgShowStates panel(nullptr);
    QVERIFY(panel.m_pBtnChange[0]->isEnabled());
    QVERIFY(!panel.m_pBtnChange[1]->isEnabled());
    QVERIFY(panel.m_pBtnChange[2]->isEnabled()); // empty slot: enabled, column hidden
    QSignalSpy change(&panel, &CDlgShowStates::SetChangeID);
    panel.m_pBtnChange[0]->click();
    QCOMPARE(change.count(), 1);
    // The signal carries the slot index counted from 0, not the column number in the label names.
    QCOMPARE(change[0][0].toInt(), 0);

    panel.Hide(); // hidden already: nothing
    QVERIFY(!panel.m_bShow);
    panel.Show();
    QVERIFY(panel.m_bShow);
    QVERIFY(panel.isVisible());
    panel.Show();
    QVERIFY(panel.isVisible());
    // Escape hides it as its hide key does.
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY(!panel.m_bShow);
    QVERIFY(!panel.isVisible());
    // QDialog's own Escape handling rejects; here the result is Accepted, so the key takes the
    // panel's hide path, which also clears m_bShow.
    QCOMPARE(panel.result(), int(QDialog::Accepted));
}

void TestDlgShowStates::chooser_savesAndReadsBack()
{
    Add(0, QStringLiteral("A"));
    // Set before the panel is built, so that it starts with these rows off.
    CDlgShowStatesSet::Flag(1) = false; // node stored off
    CDlgShowStatesSet::Flag(4) = false; // upload off
    CDlgShowStates panel(nullptr);
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("lbGPRS"))->isHidden());
    QVERIFY(Label(panel, "lbGPRSState1")->isHidden());

    CModalAnswerer answers;
    // Runs while the chooser is open, inside the click on btnSet below.
    answers.Push([](QDialog* d) {
        auto* pile = d->findChild<QCheckBox*>(QStringLiteral("cBoxPile"));
        auto* id = d->findChild<QCheckBox*>(QStringLiteral("cBoxID"));
        // The pile and node boxes are locked, yet they show the stored flags: the node box is
        // unchecked because flag 1 is off.
        QVERIFY(!pile->isEnabled() && !id->isEnabled());
        QVERIFY(pile->isChecked());
        QVERIFY(!id->isChecked());
        d->findChild<QCheckBox*>(QStringLiteral("cBoxGPRS"))->setChecked(true);
        d->findChild<QCheckBox*>(QStringLiteral("cBoxYouYa"))->setChecked(false);
        d->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    panel.findChild<QPushButton*>(QStringLiteral("btnSet"))->click();
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].nResult, 1);
    // The open panel follows the chooser at once, without being rebuilt.
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("lbGPRS"))->isHidden());
    QVERIFY(!Label(panel, "lbGPRSState1")->isHidden());
    QVERIFY(Label(panel, "lbYouYa1")->isHidden());
    // The locked node row stays off through OK.
    QVERIFY(Label(panel, "lbID1")->isHidden());

    // Saved in the public settings file and read back on the next start.
    QVERIFY(QFile::exists(gCtrlInfo.GetWorkingPath()));
    // Every flag is inverted in memory, so the expected values can come back only from the file.
    for (int i = 0; i < 8; ++i)
        CDlgShowStatesSet::Flag(i) = !CDlgShowStatesSet::Flag(i);
    QCOMPARE(gCtrlInfo.OpenPublicINIFile(), 1);
    // Flag 1 stays off, flag 4 was switched on in the chooser, and flag 7 is the oil pressure row
    // switched off there.
    const bool expected[8] = {true, false, true, true, true, true, true, false};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(CDlgShowStatesSet::Flag(i), expected[i]);
}

void TestDlgShowStates::allItemsOff_keepsTheKeys()
{
    Add(0, QStringLiteral("A"));
    CDlgShowStates panel(nullptr);
    panel.SetVisbile(false, false, false, false, false, false, false, false);
    // Headings, labels of the used column and one label of an empty slot's column.
    for (const char* name : {"lbPile", "lbID", "lbKongZai", "lbHeZai", "lbYouYa", "lbExp", "lbWarn", "lbGPRS",
                             "lbPile1", "lbYouYa1", "lbGPRSState1", "lbExpState2"})
        QVERIFY2(Label(panel, name)->isHidden(), name);
    for (const char* name : {"btnSet", "btnExit", "btnNew", "btnChange1"})
        QVERIFY2(!panel.findChild<QPushButton*>(QLatin1String(name))->isHidden(), name);
    // The column frame depends on its slot holding a test, not on the rows, so btnChange1 stays
    // reachable.
    QVERIFY(!panel.m_pGb[0]->isHidden());
}

void TestDlgShowStates::screenshot()
{
    CZEVExp* a = Add(0, QStringLiteral("A-101"));
    Add(1, QStringLiteral("B-102"));
    AddReading(a, 400, 398, 12.5f);
    CDlgShowStates panel(nullptr);
    panel.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Pictures go to the folder named by the environment variable, or to the temporary folder when
    // it is unset.
    const QString dir = qEnvironmentVariable("ZEV_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(panel.grab().save(dir + QStringLiteral("/CDlgShowStates.png")));
    CDlgShowStatesSet chooser(nullptr);
    chooser.show();
    QVERIFY(chooser.grab().save(dir + QStringLiteral("/CDlgShowStatesSet.png")));
}

QTEST_MAIN(TestDlgShowStates)
#include "tst_dlgshowstates.moc"
