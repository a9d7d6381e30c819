/*
 * Constructs the main window in its three modes and compares widgets, sizes, tests and global
 * state with expected values. Construction reads the globals, the screen size and slot 0's
 * settings file, so a test sets these first and creates the window last. The window also opens
 * modal dialogs while it is being built; a CModalAnswerer created before it answers them and,
 * being destroyed after it, covers its whole life. init() gives the shared globals known values
 * and a new root before each run, and cleanup() empties the three slots once the window is gone.
 */
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGraph.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "TestRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <memory>

// The main window's form, construction by mode, layout and the recover
// question, with the slot's test read from its settings file in a temporary
// instrument root. Nothing of the window's threads runs here (see
// tst_dlgmain_threads for that).
class TestDlgMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_namesAndTexts();
    void visibility_data();
    void visibility();
    void layOut_data();
    void layOut();
    void layOut_again_showsNothingAgain();
    void cyclicHorizontal_dropsSettlementTimePage_data();
    void cyclicHorizontal_dropsSettlementTimePage();
    void initGraph_resetsOnlyTheGaugesInUse_data();
    void initGraph_resetsOnlyTheGaugesInUse();
    void construct_replacesTestLeftInSlot0();
    void initExp_resetsTheShownTest();
    void recoverQuestion_data();
    void recoverQuestion();
    void escape_takesTheLeavingPath();
    void screenshots_data();
    void screenshots();

private:
    // Settings file of slot 0 for a test of that type and cycle mode.
    void WriteSlot0(int expType, int cycleMode);
    // A recoverable test in slot 0 (its test file and recover file).
    void WriteRecoverable();

    // Held by pointer because the root is replaced for each data row, while this object lives for
    // the whole run.
    std::unique_ptr<TestRoot> m_root;
};

// Qt Test calls this before each data row, not just once per function, so a row may change the
// globals without affecting the next. A test that needs another gauge count, edition or screen
// overrides these values before it constructs the window.
void TestDlgMain::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    SENSORNUM = 8;
    gSoftwareType = 0;
    gbJiLiang = false;
    gCtrlInfo.m_iCurExp = 0;
    gCtrlInfo.m_bAutoRecover = false;
    CScreenSize::Set(QSize(800, 480));
}

// Runs after the test function has returned, so its window is already destroyed. The tests in the
// slots are deleted before the root goes, and an empty slot does no harm because deleting null has
// no effect.
void TestDlgMain::cleanup()
{
    // Through the slot lock: the program-wide warning player outlives the window.
    for (int s = 0; s < 3; ++s)
        delete CZEVExp::TakeFromSlot(s);
    CScreenSize::Set(QSize());
    m_root.reset();
}

// The CZEVExp is a local that never enters a slot: just its settings file remains. Call this
// before constructing the window, which takes the type and cycle mode of its own slot 0 test from
// that file.
void TestDlgMain::WriteSlot0(int expType, int cycleMode)
{
    CZEVExp exp(0);
    exp.m_SetInit.m_nExpType = expType;
    exp.m_SetData.m_nCycleMode = cycleMode;
    QCOMPARE(exp.SaveINIFile(), 1);
}

// The test goes into slot 0 before the recover file is saved, because SaveRecoverFile() is given a
// slot number and not the object. Success is 0 for SaveFile() but 1 for SaveRecoverFile(). The
// slot owns the object from then on, so nothing is deleted here.
void TestDlgMain::WriteRecoverable()
{
    CZEVExp* exp = new CZEVExp(0);
    exp->m_SetInit.m_strProject = QStringLiteral("P1");
    exp->m_SetInit.m_strPile = QStringLiteral("Z1");
    CZEVExp::PutInSlot(0, exp);
    QCOMPARE(exp->SaveFile(false), 0);
    QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 1);
    QVERIFY(QFile::exists(gCtrlInfo.GetRecoverFilePath(0)));
}

// Looks the widgets up by object name instead of through w.ui, so the names of the form are tested
// together with the texts. A renamed widget fails here even if the window still works.
void TestDlgMain::form_namesAndTexts()
{
    CModalAnswerer answers;
    CDlgMain w(CDlgMain::MODE_VIEWING);
    QCOMPARE(w.objectName(), QStringLiteral("CDlgMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("VKT静载采集软件"));
    QCOMPARE(w.findChild<QPushButton*>("btnLock")->text(), QStringLiteral("锁\n定"));
    QCOMPARE(w.findChild<QPushButton*>("btnConnet")->text(), QStringLiteral("无线\n组网"));
    QCOMPARE(w.findChild<QPushButton*>("btnFile")->text(), QStringLiteral("返回"));
    QCOMPARE(w.findChild<QLabel*>("lbWarn4")->text(), QStringLiteral("通讯出错"));
    QCOMPARE(w.findChild<QLabel*>("lbInfo3")->text(), QStringLiteral("桩号:"));

    // 23 buttons in the row, in the order of the form.
    QHBoxLayout* row = w.findChild<QHBoxLayout*>("horizontalLayoutBtn");
    QVERIFY(row);
    QCOMPARE(row->count(), 23);
    QCOMPARE(row->itemAt(0)->widget()->objectName(), QStringLiteral("btnTime"));
    QCOMPARE(row->itemAt(12)->widget()->objectName(), QStringLiteral("btnDetail"));
    QCOMPARE(row->itemAt(22)->widget()->objectName(), QStringLiteral("btnFile"));

    const QStringList tabs1 = {"数据详表", "数据总表", "日志记录"};
    QTabWidget* t1 = w.findChild<QTabWidget*>("tabWidget1");
    QCOMPARE(t1->count(), 3);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(t1->tabText(k), tabs1[k]);
    QCOMPARE(t1->tabPosition(), QTabWidget::South);
    QCOMPARE(t1->tabShape(), QTabWidget::Triangular);
    // The combined pages are removed: Q-s, s-lgQ, s-lgt and the observe page
    // (in file viewing the captions break before "曲线").
    QTabWidget* t2 = w.findChild<QTabWidget*>("tabWidget2");
    const QStringList tabs2 = {"Q-s\n曲线", "s-lgQ\n曲线", "s-lgt\n曲线", "观察"};
    QCOMPARE(t2->count(), 4);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(t2->tabText(k), tabs2[k]);
    // The index counts the pages left after the removal, so 2 is the s-lgt page.
    QCOMPARE(t2->currentIndex(), 2);

    // The painted widgets stand where the form puts them.
    QVERIFY(qobject_cast<CMyTable*>(w.findChild<QWidget*>("tbTableData")));
    QVERIFY(qobject_cast<CMyTable*>(w.findChild<QWidget*>("tbTableLog")));
    // qobject_cast gives null if the form created a plain QWidget in place of the painted class.
    QVERIFY(qobject_cast<CGraph*>(w.findChild<QWidget*>("wgGraph5")));
    QVERIFY(qobject_cast<CMyLabel*>(w.findChild<QWidget*>("lb12")));
    QCOMPARE(w.findChild<QProgressBar*>("lBarBattery")->orientation(), Qt::Vertical);
    QCOMPARE(w.findChild<QProgressBar*>("lBarBattery")->maximum(), 9);
}

// The gauges column follows the sensor count up to the 12 labels that exist, so 16 sensors still
// show 12. The slot row needs both mode 0 and edition 1: viewing and metrology in the same edition
// do without it. Metrology is tied to mode 2 and the log to mode 1.
void TestDlgMain::visibility_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("gauges");     // gauge labels not hidden
    QTest::addColumn<bool>("slotRow");   // btnExp1 and btnExpAdd shown
    QTest::addColumn<bool>("metrology"); // gbJiLiang afterwards
    QTest::addColumn<bool>("showLog");

    QTest::newRow("acquisition 4 gauges") << 0 << 4 << 0 << 4 << false << false << false;
    QTest::newRow("acquisition 8 gauges") << 0 << 8 << 0 << 8 << false << false << false;
    QTest::newRow("acquisition 16 gauges") << 0 << 16 << 0 << 12 << false << false << false;
    QTest::newRow("acquisition three tests") << 0 << 8 << 1 << 8 << true << false << false;
    QTest::newRow("viewing three tests") << 1 << 8 << 1 << 8 << false << false << true;
    QTest::newRow("metrology three tests") << 2 << 4 << 1 << 4 << false << true << false;
    QTest::newRow("acquisition railway") << 0 << 8 << 2 << 8 << false << false << false;
}

void TestDlgMain::visibility()
{
    QFETCH(int, mode);
    QFETCH(int, sensors);
    QFETCH(int, edition);
    QFETCH(int, gauges);
    QFETCH(bool, slotRow);
    QFETCH(bool, metrology);
    QFETCH(bool, showLog);
    SENSORNUM = sensors;
    gSoftwareType = edition;
    // Starts with the opposite of the expected value, so the check passes only if the constructor
    // sets the flag itself, whether to true or to false.
    gbJiLiang = !metrology;

    CModalAnswerer answers;
    // File viewing's file manager is closed with OK (quitting it closes the window).
    answers.SetDefault([](QDialog* d) {
        if (d->objectName() == QLatin1String("CDlgExportFile"))
            d->accept();
        else
            d->reject();
    });
    CDlgMain w(mode);
    // isHidden() reports the label's own flag, whereas isVisible() also depends on its parents.
    // With 4 sensors lb5 to lb12 must be hidden; with 16 the expected count is 12, so none is.
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lb%1").arg(n))->isHidden(), n > gauges);
    QCOMPARE(!w.ui->btnExp1->isHidden(), slotRow);
    QCOMPARE(!w.ui->btnExpAdd->isHidden(), slotRow);
    // Slots 2 and 3 show up only as tests are added.
    QVERIFY(w.ui->btnExp2->isHidden());
    QVERIFY(w.ui->btnExp3->isHidden());
    QVERIFY(w.ui->btnExp1->isChecked());
    QCOMPARE(gbJiLiang, metrology);
    QCOMPARE(gCtrlInfo.m_bShowLog, showLog);
    // In file viewing the left tab bar is collapsed by a style sheet that gives the tabs no width.
    // The test looks at the beginning of the sheet, so that rule has to stay first.
    QCOMPARE(w.ui->tabWidget1->styleSheet().startsWith("QTabBar::tab{width:0px;"), mode == 1);
    QCOMPARE(w.ui->gbShowInfo->isHidden(), mode == 1);
    QCOMPARE(w.ui->gBFileInfo->isHidden(), mode != 1);
    // In file viewing the file manager has run, and its state change set
    // the button states, which show every view key there.
    QCOMPARE(w.ui->btnLog->isHidden(), mode != 1);
    // The casts give the list one element type, which a loop over a braced list needs. These
    // widgets must be hidden in each of the modes and editions of the table.
    for (QWidget* hidden : {(QWidget*)w.ui->btnID, (QWidget*)w.ui->btnNextData, (QWidget*)w.ui->btnComQS,
                            (QWidget*)w.ui->btnComSLGT, (QWidget*)w.ui->tbData, (QWidget*)w.ui->tbDataTotal,
                            (QWidget*)w.ui->tbLog, (QWidget*)w.ui->lbBattery, (QWidget*)w.ui->lbNextTime,
                            (QWidget*)w.ui->lbLastTime1})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QCOMPARE(w.m_bSetupOffered, mode != 0);
    QVERIFY(!w.ui->lbWarn1->isEnabled());
    QCOMPARE(w.ui->lbExpInfo->text(), QStringLiteral("试验未开始"));
    QCOMPARE(w.ui->lbGPRSInfo->text(), QStringLiteral("GPRS传输未开始"));
    QCOMPARE(w.m_strExpState[11], QStringLiteral("<b><font color=red>组网失败</font></b>"));
    QCOMPARE(w.m_iGraphTab, 2);
    QCOMPARE(w.ui->tabWidget1->currentIndex(), 0);
    QVERIFY(w.m_pTimer && w.m_pTimer->isActive());
    QVERIFY(w.isVisible());
}

// The expected sizes follow from the screen. The left table is the height less 130 (480 gives 350,
// 600 gives 470), and 55 less again where the slot row shows (295, 415); metrology has no such row
// and keeps 350. Acquisition buttons match an eleventh of the width, rounded down: 72 and 93.
// Viewing buttons match an eighth, 100 and 128, or a seventh when btnSLGT is hidden, 114 and 146.
void TestDlgMain::layOut_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("expType");
    QTest::addColumn<int>("cycleMode");
    QTest::addColumn<int>("table1Height");
    QTest::addColumn<int>("buttonWidth");
    QTest::addColumn<bool>("slgtHidden");

    const QSize small(800, 480), large(1024, 600);
    QTest::newRow("800 acquisition") << small << 0 << 0 << 0 << 0 << 350 << 72 << false;
    QTest::newRow("800 acquisition three tests") << small << 0 << 1 << 0 << 0 << 295 << 72 << false;
    QTest::newRow("800 metrology three tests") << small << 2 << 1 << 0 << 0 << 350 << 72 << false;
    QTest::newRow("800 viewing") << small << 1 << 0 << 0 << 0 << 350 << 100 << false;
    QTest::newRow("800 viewing cyclic") << small << 1 << 0 << 10 << 0 << 350 << 114 << true;
    QTest::newRow("800 viewing maintained") << small << 1 << 0 << 10 << 1 << 350 << 100 << false;
    QTest::newRow("1024 acquisition") << large << 0 << 0 << 0 << 0 << 470 << 93 << false;
    QTest::newRow("1024 acquisition three tests") << large << 0 << 1 << 0 << 0 << 415 << 93 << false;
    QTest::newRow("1024 viewing") << large << 1 << 0 << 0 << 0 << 470 << 128 << false;
    QTest::newRow("1024 viewing cyclic") << large << 1 << 0 << 10 << 0 << 470 << 146 << true;
}

void TestDlgMain::layOut()
{
    QFETCH(QSize, screen);
    QFETCH(int, mode);
    QFETCH(int, edition);
    QFETCH(int, expType);
    QFETCH(int, cycleMode);
    QFETCH(int, table1Height);
    QFETCH(int, buttonWidth);
    QFETCH(bool, slgtHidden);
    CScreenSize::Set(screen);
    gSoftwareType = edition;
    // Has to come before the window: type 10 with cycle mode 0 is what hides btnSLGT and widens
    // the remaining viewing buttons.
    WriteSlot0(expType, cycleMode);

    CModalAnswerer answers;
    CDlgMain w(mode);
    QCOMPARE(w.m_fScreenWidth, float(screen.width()));
    QCOMPARE(w.m_fScreenHeight, float(screen.height()));
    QCOMPARE(w.m_iBtnWidth, 0);
    QCOMPARE(w.m_iBarHeight, 75);
    // The display type applied at construction shares the width left beside
    // the battery gauge (25 pixels) between the two halves.
    const int half = int((screen.width() - 25) * 0.5);
    // The half is cut to whole pixels: (800 - 25) * 0.5 = 387.5 gives 387, and (1024 - 25) * 0.5 =
    // 499.5 gives 499. Equal minimum and maximum fix the width, so the contents cannot push the
    // halves apart.
    QCOMPARE(w.ui->tabWidget1->minimumWidth(), half);
    QCOMPARE(w.ui->tabWidget1->maximumWidth(), half);
    QCOMPARE(w.ui->tabWidget1->maximumHeight(), table1Height);
    QCOMPARE(w.ui->tabWidget1->minimumHeight(), table1Height);
    QCOMPARE(w.ui->tabWidget2->maximumWidth(), half);
    // The right half does not give way to the slot row: in the three-test edition at 800x480 it
    // stays at 350 while the left one drops to 295.
    QCOMPARE(w.ui->tabWidget2->maximumHeight(), screen.height() - 130);
    QCOMPARE(w.ui->gbShowInfo->maximumHeight(), 55);
    QCOMPARE(w.ui->btnSet->maximumHeight(), 75);
    QCOMPARE(w.ui->btnSet->font().pointSize(), gCtrlInfo.m_font2.pointSize());
    QCOMPARE(w.ui->btnExp1->font().pointSize(), gCtrlInfo.m_font1.pointSize());
    QCOMPARE(w.ui->btnTime->font().pointSize(), 15);

    if (mode == 1) {
        for (QPushButton* b :
             {w.ui->btnDetail, w.ui->btnTotal, w.ui->btnChange, w.ui->btnQS, w.ui->btnSLGQ, w.ui->btnFile})
            QCOMPARE(b->maximumWidth(), buttonWidth);
        QCOMPARE(w.ui->btnSLGT->isHidden(), slgtHidden);
        if (!slgtHidden)
            QCOMPARE(w.ui->btnSLGT->maximumWidth(), buttonWidth);
        // The acquisition buttons keep the form's size.
        QCOMPARE(w.ui->btnStart->maximumWidth(), 20);
    } else {
        for (QPushButton* b :
             {w.ui->btnChange, w.ui->btnConnet, w.ui->btnDataUp, w.ui->btnFile, w.ui->btnFinishExp,
              w.ui->btnNext, w.ui->btnNextData, w.ui->btnPauseExp, w.ui->btnResuseExp, w.ui->btnSense,
              w.ui->btnSet, w.ui->btnStart, w.ui->btnTiaoBiao, w.ui->btnID}) {
            // In these modes the minimum is set along with the maximum, so a long caption cannot
            // widen one button at the cost of its neighbours.
            QCOMPARE(b->minimumWidth(), buttonWidth);
            QCOMPARE(b->maximumWidth(), buttonWidth);
        }
        // The clock and the view buttons keep the form's sizes.
        QCOMPARE(w.ui->btnTime->maximumWidth(), 150);
        QCOMPARE(w.ui->btnDetail->maximumWidth(), 20);
    }
}

// Construction has laid the window out once already, so this is a second pass. It must not bring
// back the group that the mode hides: gbShowInfo in viewing, gBFileInfo in acquisition.
void TestDlgMain::layOut_again_showsNothingAgain()
{
    for (int mode : {0, 1}) {
        // The answerer and the window end with each round of the loop, so the second window is not
        // built while the first still uses the global slots.
        CModalAnswerer answers;
        CDlgMain w(mode);
        w.layOut();
        QCOMPARE(w.ui->gbShowInfo->isHidden(), mode == 1);
        QCOMPARE(w.ui->gBFileInfo->isHidden(), mode == 0);
        QCOMPARE(w.m_iBtnWidth, 0);
    }
}

// Both conditions are needed for tab5 to go: type 10 and cycle mode 0. The same type with cycle
// mode 1 keeps the four pages, as does type 0 with cycle mode 0.
void TestDlgMain::cyclicHorizontal_dropsSettlementTimePage_data()
{
    QTest::addColumn<int>("expType");
    QTest::addColumn<int>("cycleMode");
    QTest::addColumn<QStringList>("pages");
    const QStringList all = {"tab3", "tab4", "tab5", "tab6"};
    QTest::newRow("vertical") << 0 << 0 << all;
    QTest::newRow("horizontal maintained") << 10 << 1 << all;
    QTest::newRow("horizontal cyclic") << 10 << 0 << QStringList{"tab3", "tab4", "tab6"};
}

void TestDlgMain::cyclicHorizontal_dropsSettlementTimePage()
{
    QFETCH(int, expType);
    QFETCH(int, cycleMode);
    QFETCH(QStringList, pages);
    WriteSlot0(expType, cycleMode);
    CModalAnswerer answers;
    CDlgMain w(0);
    QStringList names;
    // The names are read from the tab widget itself, which lists just the pages still in it.
    // Comparing whole lists also checks their order, so dropping tab5 must leave tab6 directly
    // behind tab4.
    for (int k = 0; k < w.ui->tabWidget2->count(); ++k)
        names << w.ui->tabWidget2->widget(k)->objectName();
    QCOMPARE(names, pages);
    // The draw flag has to agree with the page: once tab5 is dropped its curve must be switched
    // off as well.
    QCOMPARE(w.m_bGraphShow[2], pages.contains("tab5"));
    QCOMPARE(w.m_bGraphShow[0] && w.m_bGraphShow[1], true);
    // The combined curves draw only for a self-balanced test.
    QCOMPARE(w.m_bGraphShow[3] || w.m_bGraphShow[4], false);
}

void TestDlgMain::initGraph_resetsOnlyTheGaugesInUse_data()
{
    QTest::addColumn<int>("sensors");
    QTest::newRow("4") << 4;
    QTest::newRow("8") << 8;
}

// The reset must stop at SENSORNUM. With 4 gauges lb1 to lb4 are disabled and read "not started",
// while lb5 to lb12 stay enabled and keep the text they had, ending in 18.56.
void TestDlgMain::initGraph_resetsOnlyTheGaugesInUse()
{
    QFETCH(int, sensors);
    SENSORNUM = sensors;
    CModalAnswerer answers;
    CDlgMain w(0);
    for (int n = 1; n <= 12; ++n) {
        // The array counts from 0 and the labels from 1, so lb1 is entry 0.
        QLabel* l = w.m_pLbSensor[n - 1];
        QCOMPARE(l->objectName(), QStringLiteral("lb%1").arg(n));
        if (n <= sensors) {
            QCOMPARE(l->text(), QStringLiteral("表%1\n试验未开始").arg(n));
            QVERIFY(!l->isEnabled());
        } else {
            QVERIFY(l->text().endsWith("\n18.56"));
            QVERIFY(l->isEnabled());
        }
    }
    const int kinds[5] = {0, 1, 2, 3, 4};
    CGraph* graphs[5] = {w.ui->wgGraph1, w.ui->wgGraph2, w.ui->wgGraph3, w.ui->wgGraph4, w.ui->wgGraph5};
    // The five graphs carry the types 0 to 4 in the order of their names. IsShown() must hold for
    // the first three and for neither of the combined ones.
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(graphs[k]->GetType(), kinds[k]);
        // A vertical test: the combined curves of a self-balanced test draw nothing.
        QCOMPARE(graphs[k]->IsShown(), k < 3);
    }
}

// The file says type 5 and the object in the slot says type 1, so a 5 afterwards proves that the
// window read the file and did not keep the object it found.
void TestDlgMain::construct_replacesTestLeftInSlot0()
{
    // The system settings left a test in slot 0; the window reads a fresh one
    // from the slot's settings file.
    WriteSlot0(5, 0);
    CZEVExp* left = new CZEVExp(0);
    left->m_SetInit.m_nExpType = 1;
    // The slot takes the object over and the window then replaces it, so the checks below go
    // through pZEVExp[0] and leave the old pointer alone.
    CZEVExp::PutInSlot(0, left);
    CModalAnswerer answers;
    CDlgMain w(0);
    QVERIFY(pZEVExp[0]);
    QCOMPARE(pZEVExp[0]->m_SetInit.m_nExpType, 5);
    // The new test's query thread must point back to this window, and ShownExp() must yield the
    // same object as the slot that m_iCurExp selects.
    QCOMPARE(pZEVExp[0]->m_pQueryThread->m_pDlgMain, &w);
    QCOMPARE(w.ShownExp(), pZEVExp[0]);
    QCOMPARE(gCtrlInfo.m_iCurExp, 0);
}

// Gives the shown test values that differ from the initial ones, calls InitExp() and checks what
// was reset and what was kept. Run flag 0 and the gauge groups must survive, while run flag 2, the
// pile name, the pressure zero and the log must be cleared.
void TestDlgMain::initExp_resetsTheShownTest()
{
    CModalAnswerer answers;
    CDlgMain w(0);
    CZEVExp* t = w.ShownExp();
    QVERIFY(t);
    t->m_SetInit.m_strPile = QStringLiteral("Z9");
    t->m_ExpParaTmp.m_bConnected = true;
    t->m_ExpParaTmp.m_nYaLiZero = 12;
    t->m_ExpParaTmp.m_bRunFlag[0] = true; // insufficient pressure stays
    t->m_ExpParaTmp.m_bRunFlag[2] = true;
    t->m_ExpParaTmp.m_bFlags[0] = false;
    t->m_nUpData = 7;
    t->m_nGprsEnd = 0;
    // 262 and 275 merely differ from what InitExp() has to put back, which is 257 for KIND_EXP and
    // 272 for KIND_LINK.
    t->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, false);
    t->m_ThreadStates.SetState(CThreadStates::KIND_LINK, 275, false);
    t->fnAddLog(0, QStringLiteral("x"));
    t->m_SetSensor.m_nYongTu[1] = 1; // a lower gauge of a horizontal test
    t->m_SetSensor.m_nYongTu[2] = 2; // a pile-top gauge
    gCtrlInfo.m_nCardState = 1;
    // Attached after the two SetState() calls above, so the count of 1 belongs to InitExp() alone.
    QSignalSpy states(&t->m_ThreadStates, &CThreadStates::SetExpState);

    w.InitExp(true);
    QCOMPARE(t->m_SetInit.m_strPile, QString());
    QVERIFY(!t->m_ExpParaTmp.m_bConnected);
    QCOMPARE(t->m_ExpParaTmp.m_nYaLiZero, 0);
    QVERIFY(t->m_ExpParaTmp.m_bRunFlag[0]);
    QVERIFY(!t->m_ExpParaTmp.m_bRunFlag[2]);
    QVERIFY(t->m_ExpParaTmp.m_bFlags[0]);
    QCOMPARE(t->m_nUpData, -1);
    QCOMPARE(t->m_nGprsEnd, 1);
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 257);
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 272);
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 320);
    QCOMPARE(states.count(), 1);
    QVERIFY(t->m_Data.m_vecLog.isEmpty());
    QCOMPARE(gCtrlInfo.m_nCardState, -1);
    QCOMPARE(t->m_strExpState, QStringLiteral("试验未开始"));
    QCOMPARE(w.ui->lbGPRSInfo->text(), QStringLiteral("传输未开始"));
    // The gauge groups are the test's settings, not its running state.
    QCOMPARE(t->m_SetSensor.m_nYongTu[1], 1);
    QCOMPARE(t->m_SetSensor.m_nYongTu[2], 2);

    // An empty shown slot is left alone.
    gCtrlInfo.m_iCurExp = 2;
    // Slot 2 holds no test, so InitExp() must cope without one. Returning normally is the whole
    // check, and the index goes back to 0 before the window is destroyed.
    w.InitExp(true);
    gCtrlInfo.m_iCurExp = 0;
}

void TestDlgMain::recoverQuestion_data()
{
    QTest::addColumn<int>("answer"); // 1 OK, 0 Cancel, 2 left alone
    QTest::addColumn<bool>("recover");
    QTest::newRow("ok") << 1 << true;
    QTest::newRow("cancel") << 0 << false;
    QTest::newRow("left alone for 300 s") << 2 << true;
}

// The recover question comes up inside the window's constructor, so the files and the answer have
// to be ready before it. The answer pushed first goes to the first dialog, and later dialogs get
// the answerer's default. Leaving the question alone must have the same effect as OK.
void TestDlgMain::recoverQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, recover);
    WriteRecoverable();
    const QString recoverFile = gCtrlInfo.GetRecoverFilePath(0);

    CModalAnswerer answers;
    // Stays -1 if the handler never runs, so the later comparison with 300 also proves that the
    // question was seen.
    int countdown = -1;
    if (answer == 1)
        answers.PushAccept();
    else if (answer == 0)
        answers.PushReject();
    else
        answers.Push([&countdown](QDialog* d) {
            auto* q = qobject_cast<CDlgMsgQuestion*>(d);
            QVERIFY(q);
            countdown = q->m_nTime;
            // Plays the 300 seconds by calling UpdateTime() directly instead of waiting. result()
            // is 0 until the dialog is accepted, so the loop ends as soon as the countdown does
            // that, and after 300 ticks at the latest.
            for (int s = 0; s < 300 && q->result() == 0; ++s)
                q->UpdateTime();
        });
    CDlgMain w(0);
    // The checks below index the first record and take the list from the second on, so fewer than
    // two dialogs must stop the test here.
    QVERIFY(answers.Seen().size() >= 2);
    QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgQuestion"));
    QVERIFY(answers.Seen()[0].strText.contains(QStringLiteral("检测到上次有未完成的试验，确定要恢复吗?")));
    if (answer == 2)
        QCOMPARE(countdown, 300);
    // Recovery keeps the recover file on disk, while declining removes it, so the same question is
    // not asked at the next start.
    QCOMPARE(QFile::exists(recoverFile), recover);
    // No data-box line here: a recovery connects wired, then by radio,
    // fails and leaves the networking to the user; without recovery the
    // networking dialog follows at once.
    QStringList classes;
    for (const CModalRecord& r : answers.Seen())
        classes << r.strClass;
    if (recover)
        QCOMPARE(classes.mid(1), QStringList({"CDlgMsgBox", "CDlgConnect"}));
    else
        QCOMPARE(classes.mid(1), QStringList({"CDlgConnect"}));
    QVERIFY(!gCtrlInfo.m_bAutoRecover);
}

// QDialog by default turns both Escape and close() into reject(), which hides the dialog and emits
// rejected and finished. The main window must not leave that way: neither signal may come, and it
// has to stay on the screen.
void TestDlgMain::escape_takesTheLeavingPath()
{
    CModalAnswerer answers;
    CDlgMain w(0);
    QSignalSpy rejected(&w, &QDialog::rejected);
    QSignalSpy finished(&w, &QDialog::finished);
    QTest::keyClick(&w, Qt::Key_Escape);
    w.close();
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(w.isVisible());
}

void TestDlgMain::screenshots_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("edition");
    for (const QSize& s : {QSize(800, 480), QSize(1024, 600)}) {
        const QString size = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
        QTest::newRow(qPrintable("acquisition " + size)) << s << 0 << 0;
        QTest::newRow(qPrintable("acquisition three tests " + size)) << s << 0 << 1;
        QTest::newRow(qPrintable("viewing " + size)) << s << 1 << 0;
        QTest::newRow(qPrintable("metrology " + size)) << s << 2 << 0;
    }
}

// The file name carries mode, edition and screen size, which together differ in all eight rows, so
// no picture overwrites another.
void TestDlgMain::screenshots()
{
    QFETCH(QSize, screen);
    QFETCH(int, mode);
    QFETCH(int, edition);
    CScreenSize::Set(screen);
    gSoftwareType = edition;
    SENSORNUM = screen.width() > 1000 ? 8 : 4;
    CModalAnswerer answers;
    CDlgMain w(mode);
    // Counted from the end, so the last page is chosen however many pages were removed before it.
    w.ui->tabWidget2->setCurrentIndex(w.ui->tabWidget2->count() - 1);
    // Grabbing waits until the window system has exposed the window, and the short wait after it
    // lets pending layout and paint events run.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(20);
    const QString name = QStringLiteral("CDlgMain_mode%1_ed%2_%3x%4.png")
                             .arg(mode)
                             .arg(edition)
                             .arg(screen.width())
                             .arg(screen.height());
    const QImage shot = w.grab().toImage();
    QVERIFY(shot.save(TestArtifactPath(name), "PNG"));
    QVERIFY(QFileInfo(TestArtifactPath(name)).size() > 1000);
    // Fails if the minimum sizes of the widgets force the window to be taller than the screen it
    // is laid out for.
    QCOMPARE(shot.height(), screen.height());
}

QTEST_MAIN(TestDlgMain)
#include "tst_dlgmain.moc"
