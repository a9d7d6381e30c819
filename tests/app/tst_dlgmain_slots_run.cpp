/*
 * Build puts one main window on a harness with simulated boxes and hands its slots over to that
 * harness; the tests then call the window's button handlers and let virtual time pass with
 * RunUntil or RunFor until the threads have got far enough to check. Window, harness and tests
 * meet in globals such as pZEVExp, gCtrlInfo and m_pSenseThread, so cleanup resets the flags Build
 * sets. A slot is adopted before it is started, and a test that lets the sensing thread run
 * registers it with the clock before the press and finishes it before leaving.
 */
#include "AcqHarness.h"
#include "CDlgMain.h"
#include "CDlgSense.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CSimBox.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "SenseThread.h"
#include "WarnThread.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

// The real window with tests in its slots against the simulated boxes on
// the virtual clock: three tests running side by side while the view is
// switched between them, and the sensor detection with its result sheet.
class TestDlgMainSlotsRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_pPlayer = new WarnThread(nullptr); }
    void cleanup();

    void threeSlots_runSideBySide_switched_filesComplete();
    void detection_findsConnected_flagsLost();
    void detection_afterRecovery_noWizardOffer();
    void detection_whileDriving_refused();

private:
    void Build(int count);

    std::unique_ptr<CAcqHarness> m_harness;
    CDlgMain* m_pWindow = nullptr;
    WarnThread* m_pPlayer = nullptr;
};

// The slots are released while the window still exists, and the harness goes last because Release
// is called on it. Release is called for three slots even after Build(1), so it has to accept
// slots that were not adopted. A null window means Build did not get that far.
void TestDlgMainSlotsRun::cleanup()
{
    if (m_pWindow) {
        for (int s = 0; s < 3; ++s)
            m_harness->Release(s);
        delete m_pWindow;
        m_pWindow = nullptr;
    }
    m_harness.reset();
    gSoftwareType = 0;
    gCtrlInfo.m_bAutoRecover = false;
}

// Slot 0 comes with the window and every further one from a press of the add button, so a count of
// 3 means two presses.
void TestDlgMainSlotsRun::Build(int count)
{
    m_pWarnThread = m_pPlayer;
    CAcqHarness::Options options;
    options.tests = 0;
    m_harness = std::make_unique<CAcqHarness>(options);
    QVERIFY(m_harness->IsValid());
    // Assigned again so that the window finds this player whatever the harness's construction left
    // in the global.
    m_pWarnThread = m_pPlayer;
    gSoftwareType = count > 1 ? 1 : 0;
    gCtrlInfo.m_bAutoRecover = false;
    {
        // Answers the dialogs the window opens while it is built. It goes out of scope before the
        // tests install their own answerers.
        CModalAnswerer answers;
        m_pWindow = new CDlgMain(CDlgMain::MODE_ACQUISITION);
    }
    // The window's own timer follows the wall clock and would tick independently of the virtual
    // time.
    m_pWindow->m_pTimer->stop();
    // New slots network silently here: the harness wires their boxes.
    gCtrlInfo.m_bAutoRecover = true;
    for (int s = 1; s < count; ++s)
        m_pWindow->on_btnID_clicked();
    gCtrlInfo.m_bAutoRecover = false;
    for (int s = 0; s < count; ++s) {
        QVERIFY(m_harness->Adopt(s));
        CZEVExp* exp = pZEVExp[s];
        // Distinct names, S0 to S2, show later that each saved file holds its own slot's test.
        exp->m_SetInit.m_strPile = QStringLiteral("S%1").arg(s);
        exp->m_SetData.m_fMaxLoad = 1000;
        exp->m_ExpPara.m_nLoadMode = 1;
    }
}

void TestDlgMainSlotsRun::threeSlots_runSideBySide_switched_filesComplete()
{
    Build(3);
    QVERIFY(pZEVExp[0] && pZEVExp[1] && pZEVExp[2]);
    // The slot added last is the shown one. With three slots in use the add button is hidden.
    QCOMPARE(gCtrlInfo.m_iCurExp, 2);
    QVERIFY(m_pWindow->findChild<QPushButton*>(QStringLiteral("btnExpAdd"))->isHidden());
    for (int s = 0; s < 3; ++s)
        m_harness->Start(s);
    QVERIFY(m_harness->RunUntil(
        [this] {
            for (int s = 0; s < 3; ++s)
                if (m_harness->ReadingTimes(s).size() < 3)
                    return false;
            return true;
        },
        20 * 60 * 1000));
    // Switching the view while they run leaves each of them running.
    for (int s : {0, 1, 2, 0}) {
        // The counts are taken before the switch, and all three must then grow, including those of
        // the two slots not shown. The sequence starts from slot 2 and returns to 0 at the end, so
        // every step is a real change of view.
        const int before[3] = {m_harness->ReadingTimes(0).size(), m_harness->ReadingTimes(1).size(),
                               m_harness->ReadingTimes(2).size()};
        m_pWindow->UpdateChangeID(s);
        QCOMPARE(gCtrlInfo.m_iCurExp, s);
        QVERIFY(m_harness->RunUntil(
            [&] {
                for (int k = 0; k < 3; ++k)
                    if (m_harness->ReadingTimes(k).size() <= before[k])
                        return false;
                return true;
            },
            10 * 60 * 1000));
    }
    // Long enough for records at the first stage's record times.
    m_harness->RunFor(20 * 60 * 1000);
    for (int s = 0; s < 3; ++s) {
        // The pause button acts on the shown test, so the view has to be moved to the slot first.
        m_pWindow->UpdateChangeID(s);
        m_pWindow->on_btnPauseExp_clicked();
        QVERIFY(m_harness->RunUntil([&] { return pZEVExp[s]->m_pQueryThread->GetState() == 0; }, 60 * 1000));
    }
    m_harness->RunFor(5000);
    for (int s = 0; s < 3; ++s) {
        CZEVExp* exp = pZEVExp[s];
        QCOMPARE(int(exp->m_byAddr), 3 + s);
        int readings, logs;
        {
            // Both counts are read under one lock and so belong to the same moment. The lock ends
            // with this block, before the file is saved.
            QMutexLocker data(&exp->m_DataMutex);
            readings = exp->m_Data.m_vecData.size();
            logs = exp->m_Data.m_vecLog.size();
        }
        QVERIFY2(readings >= 3, qPrintable(QString::number(readings)));
        QCOMPARE(exp->SaveFile(false), 0);
        // A fresh record is filled from the saved file, so the comparisons test what reached the
        // disk and not what is still in memory.
        CZEVExp back(s);
        QCOMPARE(back.OpenFile(exp->GetFilePath(false, false), true), 0);
        QCOMPARE(back.m_SetInit.m_strPile, QStringLiteral("S%1").arg(s));
        QCOMPARE(back.m_Data.m_vecData.size(), readings);
        QCOMPARE(back.m_Data.m_vecLog.size(), logs);
    }
}

void TestDlgMainSlotsRun::detection_findsConnected_flagsLost()
{
    Build(1);
    // Only gauges 0 and 2 are fitted, so the sheet must show these two as present and, for
    // example, 1 and 3 as absent.
    m_harness->Box(0, [](CSimBox& b) {
        CSimBox::Config& c = b.Configure();
        for (int k = 0; k < CSimBox::GAUGES; ++k)
            c.fitted[k] = k == 0 || k == 2;
    });
    QVERIFY(m_pSenseThread);
    // Puts the sensing thread on the virtual clock, so that RunUntil can carry it through the
    // detection.
    m_harness->Clock().Register(m_pSenseThread);
    CZEVExp* exp = pZEVExp[0];
    bool present[16] = {};
    QStringList offers;
    CModalAnswerer answers;
    // Answers are used in the order they are pushed: first the result sheet, then the offer of a
    // new test. The flags are copied out because the sheet is not available after it closes.
    answers.Push([&](QDialog* d) {
        auto* sheet = qobject_cast<CDlgSense*>(d);
        QVERIFY(sheet);
        for (int k = 0; k < 16; ++k)
            present[k] = sheet->m_bExist[k];
        d->reject();
    });
    answers.Push([&](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisibleTo(d))
                offers << b->text();
        d->reject();
    });
    m_pWindow->on_btnSense_clicked();
    // The handler returns while the detection is still going on: the flag is set and the state is
    // 353. Both dialogs come later, as the clock runs, and the state is 352 afterwards.
    QVERIFY(gCtrlInfo.m_bSensing);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_SENSE), 353);
    QVERIFY(m_harness->RunUntil([&] { return answers.Seen().size() >= 2; }, 60 * 1000));
    QVERIFY(present[0] && present[2]);
    QVERIFY(!present[1] && !present[3]);
    QVERIFY(!gCtrlInfo.m_bSensing);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_SENSE), 352);
    QVERIFY(offers.contains(QStringLiteral("开始新试验")));
    QVERIFY(m_pWindow->m_bSetupOffered);
    bool logged = false;
    for (const Log_Struct& l : exp->m_Data.m_vecLog)
        logged = logged || l.strText == QStringLiteral("侦测");
    QVERIFY(logged);
    // Offered once only.
    answers.PushReject();
    m_pWindow->on_btnSense_clicked();
    QVERIFY(m_harness->RunUntil([&] { return answers.Seen().size() >= 3; }, 60 * 1000));
    // Two dialogs from the first detection and one sheet from the second make three. The extra
    // five seconds of virtual time give a second offer the chance to appear before the count is
    // checked.
    m_harness->RunFor(5000);
    QCOMPARE(answers.Seen().size(), 3);
    m_pSenseThread->Finish();
    // The clock has to keep running for the thread to reach its end, which must happen before
    // cleanup takes the harness away.
    QVERIFY(m_harness->RunUntil([] { return !m_pSenseThread->isRunning(); }, 60 * 1000));
}

// A recovered test gets the result sheet but no offer, so one dialog is expected where a new test
// sees two.
void TestDlgMainSlotsRun::detection_afterRecovery_noWizardOffer()
{
    Build(1);
    m_harness->Clock().Register(m_pSenseThread);
    pZEVExp[0]->m_bRecover = true;
    CModalAnswerer answers;
    answers.PushReject();
    m_pWindow->on_btnSense_clicked();
    QVERIFY(m_harness->RunUntil([&] { return answers.Seen().size() >= 1; }, 60 * 1000));
    m_harness->RunFor(5000);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgSense"));
    QVERIFY(!m_pWindow->m_bSetupOffered);
    m_pSenseThread->Finish();
    QVERIFY(m_harness->RunUntil([] { return !m_pSenseThread->isRunning(); }, 60 * 1000));
}

// The refusal is given inside the handler, so no virtual time has to pass before the checks. The
// sensing thread is not started and needs neither registering nor finishing, but the press is
// still logged.
void TestDlgMainSlotsRun::detection_whileDriving_refused()
{
    Build(1);
    CZEVExp* exp = pZEVExp[0];
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 261, false);
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
    exp->m_ExpParaTmp.m_bRun13 = false;
    CModalAnswerer answers;
    answers.PushAccept();
    m_pWindow->on_btnSense_clicked();
    QCOMPARE(answers.Seen()[0].strText,
             QStringLiteral("正在进行加压或者减压控制中，暂时无法执行此操作，请稍候再试!"));
    QVERIFY(!gCtrlInfo.m_bSensing);
    QVERIFY(!m_pSenseThread->isRunning());
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("侦测"));
}

QTEST_MAIN(TestDlgMainSlotsRun)
#include "tst_dlgmain_slots_run.moc"
