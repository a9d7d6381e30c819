// The main window's button row, end processing, networking and the start of
// a test, against the simulated data box on the virtual clock, driven by the
// modal answerer through the window's real keys.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "AcqHarness.h"
#include "CDlgStartExpType.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "ConnectThread.h"
#include "CZEVExp.h"
#include "DlgMainBench.h"
#include "QCom.h"
#include "QueryThread.h"
#include "WarnThread.h"

#include <QAbstractButton>
#include <QFile>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

bool Click(QDialog* dialog, const char* name)
{
    auto* key = dialog->findChild<QAbstractButton*>(QLatin1String(name));
    if (!key || key->isHidden() || !key->isEnabled())
        return false;
    key->click();
    return true;
}

QStringList Classes(const CModalAnswerer& answers)
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen())
        out << r.strClass;
    return out;
}

int LogCount(CZEVExp* exp, const QString& prefix)
{
    int n = 0;
    for (const Log_Struct& e : exp->m_Data.m_vecLog)
        if (e.strText.startsWith(prefix))
            ++n;
    return n;
}

} // namespace

class TestDlgMainStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonRow_perStateWord_data();
    void buttonRow_perStateWord();
    void buttonRow_lockedScreen_serviceSwitchesKeepSetUpUploadResume_data();
    void buttonRow_lockedScreen_serviceSwitchesKeepSetUpUploadResume();
    void endProcessing_savesFileClosesLineClearsRecoverFile();
    void endProcessing_lineStaysOpenForAnotherNetworkedTest();
    void stateTexts_outOfRangeIsEmpty_followsWorkingPump();

    void networking_wired_onSimulatedBox();
    void networking_adLimits_data();
    void networking_adLimits();
    void networking_lateResultAfterGivingUp_isIgnored();
    void networking_otherSpeedRefusedWhileAnotherTestIsOnTheLine();

    void start_refusals_data();
    void start_refusals();
    void start_onSimulatedBox_logsParametersAndRuns();
    void start_optionsLeaveTheScreenBeforeTheChannelConfiguration();
    void start_threeFailedConfigurations_redText();
    void start_automaticWithoutPreload_holdsPlansFirstStage_data();
    void start_automaticWithoutPreload_holdsPlansFirstStage();
    void start_pausedCyclicTest_keepsItsCycleCount();
    void startOptions_perMode_data();
    void startOptions_perMode();

private:
    void Build();
    void DestroyWindow();
    // As the networking leaves a test: networked, test word 258, gauges on.
    void Networked(CZEVExp* exp);

    std::unique_ptr<CAcqHarness> m_harness;
    CDlgMain* m_pWindow = nullptr;
    WarnThread* m_pPlayer = nullptr;
};

void TestDlgMainStart::initTestCase()
{
    // A real player would go on sleeping on the harness's clock after each
    // test deletes it.
    m_pPlayer = new CSilentPlayer;
}

void TestDlgMainStart::init()
{
    gSoftwareType = 1;
    gbLock = false;
    gbDebug = false;
    gbZhuaBao = false;
    gbJiLiang = false;
    gCtrlInfo.m_bAutoRecover = false;
}

void TestDlgMainStart::cleanup()
{
    DestroyWindow();
    m_harness.reset();
    gbLock = false;
    gbZhuaBao = false;
    gbDebug = false;
}

void TestDlgMainStart::Build()
{
    m_pWarnThread = m_pPlayer;
    CAcqHarness::Options options;
    options.tests = 0;
    m_harness = std::make_unique<CAcqHarness>(options);
    QVERIFY(m_harness->IsValid());
    m_pWarnThread = m_pPlayer;
    {
        CModalAnswerer answers; // the networking dialog at construction: cancelled
        m_pWindow = new CDlgMain(CDlgMain::MODE_ACQUISITION);
    }
    QVERIFY(m_harness->Adopt(0));
}

void TestDlgMainStart::DestroyWindow()
{
    if (!m_pWindow)
        return;
    for (int s = 0; s < 3; ++s)
        if (m_harness)
            m_harness->Release(s);
    CModalAnswerer answers;
    delete m_pWindow;
    m_pWindow = nullptr;
}

void TestDlgMainStart::Networked(CZEVExp* exp)
{
    exp->m_ExpParaTmp.m_bConnected = true;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 258, false);
    for (int k = 0; k < 4; ++k)
        exp->m_ExpPara.m_bSwitch[k] = true;
    if (m_pWindow)
        m_pWindow->SetBtnStates();
}

// ---- button row ----

void TestDlgMainStart::buttonRow_perStateWord_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("run");
    QTest::addColumn<QString>("connectText");
    QTest::addColumn<QString>("startText");
    // E/D enabled, V/H shown, '-' not looked at: btnSet btnConnet btnResuseExp
    // btnStart btnPauseExp btnFinishExp btnNext btnNextData btnSense
    // btnTiaoBiao btnDataUp btnFile.
    QTest::addColumn<QString>("cells");
    QTest::newRow("257 new") << 257 << 288 << "组网"
                             << "开始\n试验"
                             << "D- E- DV DV DH DH D- DH D- D- D- EV";
    QTest::newRow("258 networked") << 258 << 288 << "重新\n组网"
                                   << "开始\n试验"
                                   << "E- E- EV EV DH DH D- EH E- D- E- EV";
    QTest::newRow("263 closed") << 263 << 288 << "关闭\n文件"
                                << "开始\n试验"
                                << "E- E- DH DV DH DV D- DH D- D- D- EV";
    QTest::newRow("290 running") << 261 << 290 << "重新\n组网"
                                 << "继续\n试验"
                                 << "E- D- DH DH EV EV E- EV E- E- E- DH";
    QTest::newRow("291 paused") << 261 << 291 << "重新\n组网"
                                << "继续\n试验"
                                << "E- E- DH EV EH EV E- EV E- E- E- DH";
}

void TestDlgMainStart::buttonRow_perStateWord()
{
    QFETCH(int, progress);
    QFETCH(int, run);
    QFETCH(QString, connectText);
    QFETCH(QString, startText);
    QFETCH(QString, cells);
    Build();
    CZEVExp* exp = pZEVExp[0];
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, progress, false);
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, run, false);
    m_pWindow->SetBtnStates();
    Ui::CDlgMain* ui = m_pWindow->ui;
    QCOMPARE(ui->btnConnet->text(), connectText);
    QCOMPARE(ui->btnStart->text(), startText);
    const QList<QWidget*> row{ui->btnSet,      ui->btnConnet,    ui->btnResuseExp, ui->btnStart,
                              ui->btnPauseExp, ui->btnFinishExp, ui->btnNext,      ui->btnNextData,
                              ui->btnSense,    ui->btnTiaoBiao,  ui->btnDataUp,    ui->btnFile};
    const QStringList want = cells.split(' ');
    QCOMPARE(want.size(), row.size());
    for (int i = 0; i < row.size(); ++i) {
        const QString name = row[i]->objectName();
        QVERIFY2(row[i]->isEnabled() == (want[i][0] == 'E'), qPrintable(name));
        if (want[i][1] != '-')
            QVERIFY2(!row[i]->isHidden() == (want[i][1] == 'V'), qPrintable(name));
    }
    // The view keys belong to file viewing; the log key to the debug switch.
    QVERIFY(ui->btnDetail->isHidden() && ui->btnSLGT->isHidden() && ui->btnLog->isHidden());

    // Gauge resetting overrides the column.
    exp->m_ExpParaTmp.m_bTiaoBiaoState = true;
    m_pWindow->SetBtnStates();
    QCOMPARE(ui->btnTiaoBiao->text(), QStringLiteral("调表\n结束"));
    QVERIFY(ui->btnTiaoBiao->isEnabled() && ui->btnSet->isEnabled() && ui->btnConnet->isEnabled());
    QVERIFY(!ui->btnStart->isEnabled() && !ui->btnFinishExp->isEnabled() && !ui->btnFile->isEnabled());
    QVERIFY(ui->btnFile->isHidden() && !ui->btnNextData->isHidden());
    exp->m_ExpParaTmp.m_bTiaoBiaoState = false;
}

void TestDlgMainStart::buttonRow_lockedScreen_serviceSwitchesKeepSetUpUploadResume_data()
{
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("capture");
    QTest::newRow("no service switch") << false << false;
    QTest::newRow("debug") << true << false;
    QTest::newRow("packet capture") << false << true;
}

void TestDlgMainStart::buttonRow_lockedScreen_serviceSwitchesKeepSetUpUploadResume()
{
    QFETCH(bool, debug);
    QFETCH(bool, capture);
    Build();
    Ui::CDlgMain* ui = m_pWindow->ui;
    pZEVExp[0]->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 258, false);
    gbDebug = debug;
    gbZhuaBao = capture;
    gbLock = true;
    m_pWindow->SetBtnStates();
    // The maker's switches keep the set-up, upload and resume keys; every
    // other key of the row stays locked.
    const bool service = debug || capture;
    for (QWidget* w : {static_cast<QWidget*>(ui->btnSet), static_cast<QWidget*>(ui->btnDataUp),
                       static_cast<QWidget*>(ui->btnResuseExp)})
        QVERIFY2(w->isEnabled() == service, qPrintable(w->objectName()));
    for (QWidget* w : {static_cast<QWidget*>(ui->tabWidget1), static_cast<QWidget*>(ui->tabWidget2),
                       static_cast<QWidget*>(ui->btnTime), static_cast<QWidget*>(ui->btnConnet),
                       static_cast<QWidget*>(ui->btnFinishExp), static_cast<QWidget*>(ui->btnStart),
                       static_cast<QWidget*>(ui->btnPauseExp), static_cast<QWidget*>(ui->btnNext),
                       static_cast<QWidget*>(ui->btnNextData), static_cast<QWidget*>(ui->btnSense),
                       static_cast<QWidget*>(ui->btnTiaoBiao), static_cast<QWidget*>(ui->btnFile),
                       static_cast<QWidget*>(ui->btnChange)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    gbLock = false;
    m_pWindow->SetBtnStates();
    QVERIFY(ui->btnSet->isEnabled() && ui->btnFile->isEnabled() && ui->btnDataUp->isEnabled());
}

void TestDlgMainStart::endProcessing_savesFileClosesLineClearsRecoverFile()
{
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_SetInit.m_strProject = QStringLiteral("P");
    exp->m_SetInit.m_strPile = QStringLiteral("E1");
    QVERIFY(myDataCom->OpenPort("/dev/ttyS1", 4800));
    QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 1);
    const QString recover = gCtrlInfo.GetRecoverFilePath(0);
    QVERIFY(QFile::exists(recover));
    gbAllow = true;

    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, true); // as the loop ends it
    CThreadStates& hub = exp->m_ThreadStates;
    QCOMPARE(hub.GetState(CThreadStates::KIND_EXP), 263);
    QCOMPARE(hub.GetState(CThreadStates::KIND_LINK), 272);
    QCOMPARE(hub.GetState(CThreadStates::KIND_RUN), 288);
    QVERIFY(QFile::exists(exp->GetFilePath(false, false)));
    QVERIFY(!QFile::exists(recover));
    QVERIFY(!exp->m_ExpParaTmp.m_bConnected);
    QVERIFY(!myDataCom->IsOpen());
    QVERIFY(!gbAllow);
    QCOMPARE(m_pWindow->ui->btnConnet->text(), QStringLiteral("关闭\n文件"));
    QCOMPARE(m_pWindow->ui->tabWidget1->currentIndex(), 0);
}

void TestDlgMainStart::endProcessing_lineStaysOpenForAnotherNetworkedTest()
{
    Build();
    CZEVExp* other = new CZEVExp(1);
    CZEVExp::PutInSlot(1, other);
    Networked(other);
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_SetInit.m_strProject = QStringLiteral("P");
    exp->m_SetInit.m_strPile = QStringLiteral("E2");
    QVERIFY(myDataCom->OpenPort("/dev/ttyS1", 9600));
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, true);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 263);
    QVERIFY(!exp->m_ExpParaTmp.m_bConnected);
    QVERIFY(myDataCom->IsOpen()); // test 2 still reads through it
}

void TestDlgMainStart::stateTexts_outOfRangeIsEmpty_followsWorkingPump()
{
    Build();
    m_pWindow->UpdateShowExpStates(0, 25);
    QCOMPARE(m_pWindow->ui->lbExpInfo->text(), QString());
    m_pWindow->UpdateShowExpStates(0, 15);
    QCOMPARE(pZEVExp[0]->m_strExpState, QStringLiteral("试验进行中…"));
    QCOMPARE(m_pWindow->ui->lbExpInfo->text(), QStringLiteral("试验进行中…"));
    // Code 6 is not shown while a detection pauses the test.
    pZEVExp[0]->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 353, false);
    m_pWindow->UpdateShowExpStates(0, 6);
    QCOMPARE(m_pWindow->ui->lbExpInfo->text(), QStringLiteral("试验进行中…"));
    // Another slot's text goes to that test only; an empty slot is ignored.
    CZEVExp::PutInSlot(2, new CZEVExp(2));
    m_pWindow->UpdateShowExpStates(2, 13);
    QCOMPARE(pZEVExp[2]->m_strExpState, QStringLiteral("试验已结束"));
    QCOMPARE(m_pWindow->ui->lbExpInfo->text(), QStringLiteral("试验进行中…"));
    m_pWindow->UpdateShowExpStates(1, 13);
    QVERIFY(!pZEVExp[1]);
}

// ---- networking ----

void TestDlgMainStart::networking_wired_onSimulatedBox()
{
    Build();
    CZEVExp* exp = pZEVExp[0];
    m_harness->Clock().Register(m_pConnectThread);
    CModalAnswerer answers;
    answers.Push([](QDialog* d) { QVERIFY(Click(d, "BtnLine") || Click(d, "BtnNoLine")); });
    answers.PushAccept(); // the self-check after the first networking
    gSoftwareType = 0;    // the one-test edition offers the wired link
    m_pWindow->on_btnConnet_clicked();
    QVERIFY2(Classes(answers).mid(0, 2) == QStringList({"CDlgConnect", "CDlgAutoCheck"}),
             qPrintable(Classes(answers).join(' ')));
    QVERIFY(exp->m_ExpParaTmp.m_bConnected);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 275);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 258);
    QCOMPARE(exp->m_ExpPara.m_nLinkType, int(ConnectThread::LINK_WIRED));
    QCOMPARE(CDlgMain::LineBaud(), 4800);
    // The first networking goes straight on to the sensor detection, whose
    // state text replaces "组网成功".
    QCOMPARE(exp->m_strExpState, QStringLiteral("侦测中……"));
    QCOMPARE(LogCount(exp, QStringLiteral("组网")), 2); // at construction and now
    QVERIFY(exp->m_ExpPara.m_bSwitch[0]);

    // Networking again asks first; declining keeps the link.
    CModalAnswerer again;
    again.PushReject();
    m_pWindow->on_btnConnet_clicked();
    QCOMPARE(Classes(again), QStringList({"CDlgMsgQuestion"}));
    QVERIFY(again.Seen()[0].strText.contains(QStringLiteral("有线已连接")));
    QVERIFY(exp->m_ExpParaTmp.m_bConnected);
    QVERIFY(myDataCom->IsOpen());
}

void TestDlgMainStart::networking_adLimits_data()
{
    QTest::addColumn<int>("upper");
    QTest::addColumn<bool>("refused");
    QTest::newRow("20000 passes") << 20000 << false;
    QTest::newRow("20001 refused") << 20001 << true;
    QTest::newRow("0 refused") << 0 << true;
}

void TestDlgMainStart::networking_adLimits()
{
    QFETCH(int, upper);
    QFETCH(bool, refused);
    Build();
    CZEVExp* exp = pZEVExp[0];
    m_harness->Box(0, [upper](CSimBox& box) { box.Configure().adUpper = upper; });
    m_pWindow->m_bSetupOffered = true;
    m_harness->Clock().Register(m_pConnectThread);
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    m_pWindow->Connect(0, true, false);
    QVERIFY(exp->m_ExpParaTmp.m_bConnected);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strText, refused ? QStringLiteral("组网成功,但数据盒AD值异常，请检测数控盒！")
                                                : QStringLiteral("组网成功!"));
    QCOMPARE(LogCount(exp, QStringLiteral("ADH异常")), refused ? 1 : 0);
}

void TestDlgMainStart::networking_lateResultAfterGivingUp_isIgnored()
{
    Build();
    CZEVExp* exp = pZEVExp[0];
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    // The wait gave up: the test is marked failed.
    exp->m_ThreadStates.SetState(CThreadStates::KIND_LINK, 274, false);
    m_pWindow->UndateConnect(0, false);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 276);
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("组网失败!"));
    const int seen = answers.Seen().size();
    // Then the thread's success arrives: nothing happens.
    m_pWindow->UndateConnect(0, true);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 276);
    QVERIFY(!exp->m_ExpParaTmp.m_bConnected);
    QCOMPARE(answers.Seen().size(), seen);
}

void TestDlgMainStart::networking_otherSpeedRefusedWhileAnotherTestIsOnTheLine()
{
    Build();
    m_harness->Clock().Register(m_pConnectThread);
    m_pWindow->m_bSetupOffered = true;
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    QCOMPARE(m_pWindow->Connect(0, false, false), 1); // radio, 9600
    QVERIFY(pZEVExp[0]->m_ExpParaTmp.m_bConnected);
    CZEVExp::PutInSlot(1, new CZEVExp(1));
    const int before = answers.Seen().size();
    QCOMPARE(m_pWindow->Connect(1, true, false), 0); // wired would need 4800
    QVERIFY(answers.Seen()[before].strText.contains(QStringLiteral("数据盒线路正被其他试验")));
    QVERIFY(myDataCom->IsOpen());
    QCOMPARE(CDlgMain::LineBaud(), 9600);
    QVERIFY(pZEVExp[0]->m_ExpParaTmp.m_bConnected);
    QVERIFY(!pZEVExp[1]->m_ExpParaTmp.m_bConnected);
}

// ---- starting ----

void TestDlgMainStart::start_refusals_data()
{
    // Faults, as bits: 1 empty pile, 2 a frequency sensor without its file,
    // 4 a clock before 2013 (the question cancelled), 8 no channel. With
    // several, the first check in order refuses alone.
    QTest::addColumn<int>("faults");
    QTest::addColumn<QString>("text");
    const QString pile = QStringLiteral("桩号为空!请点击“设置”按钮设置试验相关参数后再开始试验！");
    const QString sensor = QStringLiteral("未设置3#传感器的参数,请先设置!");
    const QString clock = QStringLiteral("检测到本机上的系统时间不对,确定要开始试验吗？");
    const QString channel = QStringLiteral("未连接传感器，试验无法开始，请至少连接一个传感器！");
    QTest::newRow("empty pile") << 1 << pile;
    QTest::newRow("sensor 3 without file") << 2 << sensor;
    QTest::newRow("clock 2012 cancelled") << 4 << clock;
    QTest::newRow("no channel") << 8 << channel;
    QTest::newRow("all four: the pile first") << 15 << pile;
    QTest::newRow("sensor, clock, channel: the sensor first") << 14 << sensor;
    QTest::newRow("clock and channel: the clock first") << 12 << clock;
}

void TestDlgMainStart::start_refusals()
{
    QFETCH(int, faults);
    QFETCH(QString, text);
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_SetInit.m_strPile = (faults & 1) ? QString() : QStringLiteral("S1");
    if (faults & 2) {
        for (int k = 0; k < 3; ++k)
            exp->m_ExpParaTmp.m_nFanXiang[k] = 1;
        exp->m_SetSensor.m_strSensorName[0] = QStringLiteral("a.txt");
        exp->m_SetSensor.m_strSensorName[1] = QStringLiteral("b.txt");
        exp->m_SetSensor.m_strSensorName[2] = QStringLiteral("   ");
    }
    if (faults & 8)
        for (bool& b : exp->m_ExpPara.m_bSwitch)
            b = false;
    std::unique_ptr<CManualClock> clock;
    if (faults & 4) {
        clock = std::make_unique<CManualClock>(QDateTime(QDate(2012, 6, 1), QTime(9, 0)));
        CClock::Set(clock.get());
    }
    const int logged = exp->m_Data.m_vecLog.size();
    CModalAnswerer answers;
    answers.PushReject();
    m_pWindow->ui->btnStart->setEnabled(true);
    m_pWindow->ui->btnStart->click();
    if (clock)
        CClock::Set(&m_harness->Clock());
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY2(answers.Seen()[0].strText.contains(text), qPrintable(answers.Seen()[0].strText));
    QVERIFY(!exp->m_pQueryThread->isRunning());
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 288);
    QCOMPARE(exp->m_Data.m_vecLog.size(), logged);
}

void TestDlgMainStart::start_onSimulatedBox_logsParametersAndRuns()
{
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_SetData.m_bZiDingJia = true;
    for (float& f : exp->m_SetData.m_fZiDingJia)
        f = -1;
    exp->m_SetData.m_fZiDingJia[0] = 100;
    exp->m_SetData.m_fZiDingJia[1] = 200;
    exp->m_SetData.m_fZiDingJia[2] = 300;
    exp->m_SetBasic.m_bAutoRecover = true;
    exp->m_ExpPara.m_nLoadMode = 2;
    // The thread is left to the clock's per-sleep service: registered
    // before the window starts it, it would hold the clock meanwhile.
    CModalAnswerer answers;
    answers.PushReject(); // no pre-loading
    answers.Push([](QDialog* d) {
        // The options as the test has them: semi-automatic, fully automatic offered.
        QVERIFY(d->findChild<QRadioButton*>("rBtnHalfAuto")->isChecked());
        QVERIFY(Click(d, "btnOK"));
    });
    m_pWindow->ui->btnStart->click();
    QVERIFY2(Classes(answers) == QStringList({"CDlgMsgQuestion", "CDlgStartExpType"}),
             qPrintable(Classes(answers).join(' ')));
    QVERIFY(answers.Seen()[0].strText.contains(QStringLiteral("是否需要进行预压？")));
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 261);
    QVERIFY(exp->m_pQueryThread->isRunning());
    QCOMPARE(exp->m_strExpState, QStringLiteral("试验进行中…"));
    // Custom levels: the first stage is the first of them, not the first-stage
    // field the settings file left apart from them.
    QVERIFY(exp->m_SetData.m_fFirstLoad != 100.f);
    QCOMPARE(exp->m_ExpParaTmp.m_fTarget, 100.f);
    // The parameter log before the start entry: custom levels 1-3 only,
    // four entries per channel.
    QCOMPARE(LogCount(exp, QStringLiteral("自定义加载开放")), 1);
    QCOMPARE(LogCount(exp, QStringLiteral("自定义加载")), 1 + 3);
    QCOMPARE(LogCount(exp, QStringLiteral("位移值修订")), SENSORNUM);
    QCOMPARE(LogCount(exp, QStringLiteral("传感器")), 3 * SENSORNUM);
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("开始试验!"));
    QVERIFY(QFile::exists(gCtrlInfo.GetRecoverFilePath(0)));
    QVERIFY(m_harness->Exchanges(0, 'H').size() >= 1);
    // The row of a running test.
    QVERIFY(m_pWindow->ui->btnStart->isHidden());
    QVERIFY(!m_pWindow->ui->btnPauseExp->isHidden());
    QVERIFY(m_harness->StopThread(exp));
    // The window's end processing closed the ended test.
    QVERIFY(m_harness->RunUntil(
        [exp] { return exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 263; }, 10 * 1000));
}

void TestDlgMainStart::start_automaticWithoutPreload_holdsPlansFirstStage_data()
{
    QTest::addColumn<QString>("custom"); // the custom loading levels; "" = automatic
    QTest::addColumn<float>("firstField");
    QTest::addColumn<float>("first");
    QTest::addColumn<float>("next");
    // 3 000 kN in 5 stages as the load plan page makes it: 1 200 first, then
    // steps of 600.
    QTest::newRow("automatic plan") << QString() << 1200.f << 1200.f << 1800.f;
    // A settings file whose first-stage field is not the first custom level:
    // the schedule walks the custom list from its start.
    QTest::newRow("custom levels, first-stage field apart")
        << "300 700 1000 1500 2000" << 400.f << 300.f << 700.f;
    QTest::newRow("custom levels as the page leaves them")
        << "1200 1800 2400 3000" << 1200.f << 1200.f << 1800.f;
    // No custom level set: the first-stage field, and the list gives no next.
    QTest::newRow("custom switch, no level set") << "-" << 1200.f << 1200.f << 0.00001f;
}

void TestDlgMainStart::start_optionsLeaveTheScreenBeforeTheChannelConfiguration()
{
    // The channel configuration holds the GUI thread for bus exchanges: the
    // options must be off the screen first. Their closing is painted by the
    // event loop, so work posted as they close runs before the first one.
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    int configurationsWhenPainted = -1;
    bool optionsShownThen = true;
    QObject marker; // what is posted ends with the test
    CModalAnswerer answers;
    answers.PushReject(); // no pre-loading
    answers.Push([&](QDialog* d) {
        QVERIFY(Click(d, "btnOK"));
        QPointer<QDialog> options(d);
        QTimer::singleShot(0, &marker, [&, options] {
            configurationsWhenPainted = m_harness->Exchanges(0, 'H').size();
            optionsShownThen = options && options->isVisible();
        });
    });
    m_pWindow->ui->btnStart->click();
    QCOMPARE(configurationsWhenPainted, 0);
    QVERIFY(!optionsShownThen);
    QVERIFY(m_harness->Exchanges(0, 'H').size() >= 1);
    QVERIFY(exp->m_pQueryThread->isRunning());
    QVERIFY(m_harness->StopThread(exp));
}

void TestDlgMainStart::start_automaticWithoutPreload_holdsPlansFirstStage()
{
    QFETCH(QString, custom);
    QFETCH(float, firstField);
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_SetInit.m_strPile = QStringLiteral("A1");
    // The working state as the window's test set-up leaves it.
    CSetData& plan = exp->m_SetData;
    plan.m_fMaxLoad = 3000;
    plan.m_nJiNum = 5;
    plan.m_fStep = 600;
    plan.m_fFirstLoad = firstField;
    plan.m_fMaxYaLi = 3300;
    plan.m_bZiDingJia = !custom.isEmpty();
    const QStringList levels = custom.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int k = 0; k < 20; ++k)
        plan.m_fZiDingJia[k] =
            k < levels.size() && levels[k] != QLatin1String("-") ? levels[k].toFloat() : -1;
    exp->m_ExpPara.m_nLoadMode = 1;
    QCOMPARE(exp->m_ExpParaTmp.m_fCurJi, 0.f);
    CModalAnswerer answers;
    answers.PushReject(); // no pre-loading
    answers.Push([](QDialog* d) {
        QVERIFY(Click(d, "rBtnAuto"));
        QVERIFY(Click(d, "btnOK"));
    });
    m_pWindow->ui->btnStart->click();
    QVERIFY(exp->m_pQueryThread->isRunning());
    // The dialogs are behind us: from here the clock waits for the thread
    // while it works, so the virtual minutes below pass on its steps, not on
    // how soon a loaded machine gets round to it.
    m_harness->Clock().Register(exp->m_pQueryThread);
    // The loop's first stage goes to the box: readings of the stage carry it.
    QVERIFY(m_harness->RunUntil([this] { return !m_harness->Readings(0).isEmpty(); }, 5 * 60 * 1000));
    m_harness->RunFor(3000);
    const QVector<Data_Struct> rows = m_harness->Readings(0);
    QVERIFY(!rows.isEmpty());
    QTEST(rows.last().fKongZai, "first");
    QTEST(exp->m_ExpParaTmp.m_fCurJi, "first");
    // The next stage the window offers is the plan's second.
    QTEST(exp->GetNextLoad(), "next");

    QVERIFY(m_harness->StopThread(exp));
}

void TestDlgMainStart::start_threeFailedConfigurations_redText()
{
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_SetInit.m_strPile = QStringLiteral("F1");
    m_harness->Box(0, [](CSimBox& box) { box.m_bSilent = true; });
    CModalAnswerer answers;
    answers.PushReject();
    answers.Push([](QDialog* d) { Click(d, "btnOK"); });
    m_pWindow->ui->btnStart->click();
    QCOMPARE(m_pWindow->ui->lbExpInfo->text(), QStringLiteral("<b><font color=red>试验开始失败</font></b>"));
    QVERIFY(!exp->m_pQueryThread->isRunning());
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 288);
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("开始试验!"));
    QCOMPARE(m_harness->Exchanges(0, 'H').size(), 3);
    QVERIFY(!QFile::exists(gCtrlInfo.GetRecoverFilePath(0)));
}

void TestDlgMainStart::start_pausedCyclicTest_keepsItsCycleCount()
{
    Build();
    CZEVExp* exp = pZEVExp[0];
    exp->m_SetInit.m_nExpType = 10;
    exp->m_SetData.m_nCycleMode = 0;
    exp->m_SetData.m_nCycle = 3;
    exp->m_SetInit.m_strPile.clear(); // a resume does no checks
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 261, false);
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, false);
    exp->m_ExpParaTmp.m_tmJi = ZevNow().addSecs(-90);
    CModalAnswerer answers;
    m_pWindow->on_btnStart_clicked();
    QCOMPARE(answers.Seen().size(), 0);
    QCOMPARE(exp->m_SetData.m_nCycle, 3);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
    QCOMPARE(exp->m_ExpParaTmp.m_nPause1, 90);
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("继续试验!"));
    QCOMPARE(exp->m_strExpState, QStringLiteral("试验继续中…"));
}

void TestDlgMainStart::startOptions_perMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("loading");
    QTest::addColumn<bool>("protect");
    QTest::addColumn<int>("unloading");
    QTest::addColumn<int>("storedUnloading"); // after OK without changes
    QTest::newRow("mode 0, semi-automatic, no protection") << 0 << 2 << false << 0 << 1;
    QTest::newRow("mode 1, manual unloading") << 1 << 0 << true << 0 << 0;
    QTest::newRow("mode 1, automatic unloading") << 1 << 2 << true << 1 << 1;
}

void TestDlgMainStart::startOptions_perMode()
{
    QFETCH(int, mode);
    QFETCH(int, loading);
    QFETCH(bool, protect);
    QFETCH(int, unloading);
    QFETCH(int, storedUnloading);
    Build();
    CZEVExp* exp = pZEVExp[0];
    exp->m_ExpPara.m_nLoadMode = loading;
    exp->m_ExpPara.m_bProtect = protect;
    exp->m_ExpParaTmp.m_nXieChoice = unloading;
    {
        CDlgStartExpType dialog(0, mode);
        QCOMPARE(dialog.findChild<QWidget*>("groupBox_3")->isHidden(), mode == 0);
        QCOMPARE(dialog.findChild<QWidget*>("rBtnAuto")->isHidden(), mode == 1);
        QCOMPARE(dialog.findChild<QRadioButton*>("rBtnYes")->isChecked(), protect);
        CModalAnswerer answers;
        answers.Push([](QDialog* d) { Click(d, "btnOK"); });
        QCOMPARE(dialog.exec(), 1);
    }
    QCOMPARE(exp->m_ExpPara.m_nLoadMode, loading);
    QCOMPARE(exp->m_ExpPara.m_bProtect, protect);
    QCOMPARE(exp->m_ExpParaTmp.m_nXieChoice, storedUnloading);

    // Cancel (or Escape) after a change writes nothing.
    CDlgStartExpType dialog(0, mode);
    dialog.findChild<QRadioButton*>("rBtnNoAuto")->setChecked(true);
    CModalAnswerer answers;
    answers.Push([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(exp->m_ExpPara.m_nLoadMode, loading);
}

QTEST_MAIN(TestDlgMainStart)
#include "tst_dlgmain_start.moc"
