/*
 * Opens the basic control page, works its buttons by object name and compares the owner's records
 * before and after. The page carries its own m_ExpPara and m_SetBasic: a test fills these and
 * m_pOwner, Init puts them on the widgets, the buttons change the widgets, and OK carries the
 * result to the owner. The filling has to come before Init, because the page shows what it held at
 * that moment. Each test builds the fixture before the dialogs, so it is destroyed after them.
 */
#include "CDlgSet.h"
#include "CDlgSetBasic.h"
#include "CModalAnswerer.h"
#include "SetupTestSupport.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

// The basic control page: what it shows of odd stored values, what OK writes
// into the owner (and only there), and Default and Cancel.
class TestDlgSetBasic : public QObject
{
    Q_OBJECT

private slots:
    void initAndOk_showAndWriteTheOptionShown_data();
    void initAndOk_showAndWriteTheOptionShown();
    void ok_writesOnlyItsFieldsAndRoundsSpeeds();
    void defaultThenCancel_writesNothing();
    void defaultThenOk_writesDefaults();
    void table_explainsTheModes();
    void escape_takesCancel();
};

namespace {

// Looks the button up through QAbstractButton, so the same helper serves radio buttons and check
// boxes. A name that is not on the page reads as unchecked instead of crashing.
bool Checked(QWidget* page, const char* name)
{
    auto* b = page->findChild<QAbstractButton*>(QLatin1String(name));
    return b && b->isChecked();
}

} // namespace

void TestDlgSetBasic::initAndOk_showAndWriteTheOptionShown_data()
{
    // The rows stream their values in the order of these columns, and QFETCH finds them by name,
    // so both have to stay in step with the test below.
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("protect");
    QTest::addColumn<int>("load");
    QTest::addColumn<bool>("recover");
    QTest::addColumn<QString>("controlButton");
    QTest::addColumn<QString>("loadButton");
    QTest::addColumn<int>("controlSaved");
    QTest::addColumn<int>("loadSaved");

    QTest::newRow("frequency converter") << 1 << false << 1 << true << "rBtnBianPing"
                                         << "rBtnJia1" << 1 << 1;
    QTest::newRow("servo, manual") << 2 << true << 0 << false << "rBtnSiFu"
                                   << "rBtnJia0" << 2 << 0;
    // Values outside the offered options fall back to one that exists: control 5 selects the
    // control box and is saved as 0, and in the next row loading mode 7 is shown and saved as 2.
    QTest::newRow("control 5 is the control box") << 5 << false << 2 << true << "rBtnKongZai"
                                                  << "rBtnJia2" << 0 << 2;
    QTest::newRow("loading mode 7 is semi-automatic") << 0 << true << 7 << false << "rBtnKongZai"
                                                      << "rBtnJia2" << 0 << 2;
}

void TestDlgSetBasic::initAndOk_showAndWriteTheOptionShown()
{
    QFETCH(int, control);
    QFETCH(bool, protect);
    QFETCH(int, load);
    QFETCH(bool, recover);
    QFETCH(QString, controlButton);
    QFETCH(QString, loadButton);
    QFETCH(int, controlSaved);
    QFETCH(int, loadSaved);

    SetupSlots fixture;
    CDlgSet owner(0, 0);
    CDlgSetBasic page(0, 0);
    page.m_pOwner = &owner;
    // Only the page's copy gets the row's values; the owner still holds its defaults while Init
    // runs.
    page.m_ExpPara.m_nControlMode = control;
    page.m_ExpPara.m_bProtect = protect;
    page.m_ExpPara.m_nLoadMode = load;
    page.m_SetBasic.m_bAutoRecover = recover;
    page.Init();
    QVERIFY(Checked(&page, qPrintable(controlButton)));
    QVERIFY(Checked(&page, qPrintable(loadButton)));
    QCOMPARE(Checked(&page, "rBtnBaoOpen"), protect);
    QCOMPARE(Checked(&page, "rBtnBaoClose"), !protect);
    QCOMPARE(Checked(&page, "bCheckAutoRecover"), recover);

    // The owner is filled with values no row expects, 99 and the inverted flags, so a field that
    // OK failed to write would show up below.
    owner.m_ExpPara.m_nControlMode = 99;
    owner.m_ExpPara.m_nLoadMode = 99;
    owner.m_ExpPara.m_bProtect = !protect;
    owner.m_SetBasic.m_bAutoRecover = !recover;
    Click(&page, QStringLiteral("btnOK"));
    QCOMPARE(page.result(), int(QDialog::Accepted));
    QCOMPARE(owner.m_ExpPara.m_nControlMode, controlSaved);
    QCOMPARE(owner.m_ExpPara.m_nLoadMode, loadSaved);
    QCOMPARE(owner.m_ExpPara.m_bProtect, protect);
    QCOMPARE(owner.m_SetBasic.m_bAutoRecover, recover);
}

void TestDlgSetBasic::ok_writesOnlyItsFieldsAndRoundsSpeeds()
{
    SetupSlots fixture;
    CDlgSet owner(0, 0);
    // These six fields have no place in what OK writes. They get recognisable values so that
    // storing a whole default record over the owner's would be noticed.
    owner.m_SetBasic.m_bShengDian = false;
    owner.m_SetBasic.m_nIdleTime = 77;
    owner.m_SetBasic.m_nSpare = 5;
    owner.m_ExpPara.m_bSwitch[3] = true;
    owner.m_ExpPara.m_fRef[3] = 12.5f;
    owner.m_ExpPara.m_nLinkType = 4;
    CDlgSetBasic page(0, 0);
    page.m_pOwner = &owner;
    page.m_SetBasic = owner.m_SetBasic;
    page.m_ExpPara = owner.m_ExpPara;
    // OK stores whole speeds: 50.4 comes back as 50, while 30 is already whole and stays.
    page.m_ExpPara.m_fJiaSpeed = 50.4f;
    page.m_ExpPara.m_fBuSpeed = 30.0f;
    page.Init();
    Click(&page, QStringLiteral("btnOK"));
    QCOMPARE(owner.m_ExpPara.m_fJiaSpeed, 50.0f);
    QCOMPARE(owner.m_ExpPara.m_fBuSpeed, 30.0f);
    QCOMPARE(owner.m_SetBasic.m_bShengDian, false);
    QCOMPARE(owner.m_SetBasic.m_nIdleTime, 77);
    QCOMPARE(owner.m_SetBasic.m_nSpare, 5);
    QVERIFY(owner.m_ExpPara.m_bSwitch[3]);
    QCOMPARE(owner.m_ExpPara.m_fRef[3], 12.5f);
    QCOMPARE(owner.m_ExpPara.m_nLinkType, 4);
}

void TestDlgSetBasic::defaultThenCancel_writesNothing()
{
    SetupSlots fixture;
    CDlgSet owner(0, 0);
    // The owner's values differ from the defaults 0, 2 and true, so a write by Default or by
    // Cancel would be visible at the end.
    owner.m_ExpPara.m_nControlMode = 2;
    owner.m_ExpPara.m_nLoadMode = 0;
    owner.m_SetBasic.m_bAutoRecover = false;
    CDlgSetBasic page(0, 0);
    page.m_pOwner = &owner;
    page.m_SetBasic = owner.m_SetBasic;
    page.m_ExpPara = owner.m_ExpPara;
    page.Init();
    // Default moves the buttons only; the checks after Cancel show that the owner has not
    // followed.
    Click(&page, QStringLiteral("btnDefault"));
    QVERIFY(Checked(&page, "rBtnBaoOpen"));
    QVERIFY(Checked(&page, "rBtnJia2"));
    QVERIFY(Checked(&page, "rBtnKongZai"));
    Click(&page, QStringLiteral("btnCancel"));
    QCOMPARE(page.result(), int(QDialog::Rejected));
    QCOMPARE(owner.m_ExpPara.m_nControlMode, 2);
    QCOMPARE(owner.m_ExpPara.m_nLoadMode, 0);
    QCOMPARE(owner.m_ExpPara.m_bProtect, false);
    QCOMPARE(owner.m_SetBasic.m_bAutoRecover, false);
}

void TestDlgSetBasic::defaultThenOk_writesDefaults()
{
    SetupSlots fixture;
    CDlgSet owner(0, 0);
    QVERIFY(!owner.m_ExpPara.m_bProtect); // a new record has the protection off
    CDlgSetBasic page(0, 0);
    page.m_pOwner = &owner;
    // The page starts away from the defaults, so the values found in the owner come from the
    // Default key and not from what was loaded.
    page.m_ExpPara.m_nControlMode = 1;
    page.m_ExpPara.m_nLoadMode = 1;
    page.m_SetBasic.m_bAutoRecover = false;
    page.Init();
    Click(&page, QStringLiteral("btnDefault"));
    Click(&page, QStringLiteral("btnOK"));
    QCOMPARE(owner.m_ExpPara.m_nControlMode, 0);
    QCOMPARE(owner.m_ExpPara.m_nLoadMode, 2);
    QVERIFY(owner.m_ExpPara.m_bProtect);
    QVERIFY(owner.m_SetBasic.m_bAutoRecover);
}

void TestDlgSetBasic::table_explainsTheModes()
{
    SetupSlots fixture;
    // No owner is set here: the table is filled by Init alone, without OK or Cancel.
    CDlgSetBasic page(0, 0);
    page.Init();
    auto* table = page.findChild<QTableWidget*>(QStringLiteral("tbShowInfo"));
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("工作方式"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("人工"));
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("稳定后加下一级荷载"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("自动"));
    QCOMPARE(table->item(2, 2)->text(), QStringLiteral("不自动加, 报警提示稳定情况"));
    QCOMPARE(table->item(3, 3)->text(), QStringLiteral("不自动补压,报警提示压力不足"));
    QCOMPARE(table->rowHeight(3), 50);
    // Without the cleared flag a double click would let the user type over the explanation.
    QVERIFY(!(table->item(1, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(SaveShot(&page, QStringLiteral("CDlgSetBasic.png")));
}

void TestDlgSetBasic::escape_takesCancel()
{
    SetupSlots fixture;
    CDlgSet owner(0, 0);
    owner.m_ExpPara.m_nControlMode = 2;
    CDlgSetBasic page(0, 0);
    page.m_pOwner = &owner;
    page.Init();
    // The selection is changed first, so that Escape has something to discard; taken as OK it
    // would store 0 over the owner's 2.
    Click(&page, QStringLiteral("rBtnKongZai"));
    page.show();
    QTest::keyClick(&page, Qt::Key_Escape);
    QCOMPARE(page.result(), int(QDialog::Rejected));
    QCOMPARE(owner.m_ExpPara.m_nControlMode, 2);
}

QTEST_MAIN(TestDlgSetBasic)
#include "tst_dlgsetbasic.moc"
