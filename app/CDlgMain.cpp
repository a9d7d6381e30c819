/*
 * Builds, feeds and takes down the main window of a load test, in acquisition, metrology or
 * viewing mode. The constructor puts a fresh test into slot 0 of pZEVExp, makes the worker
 * threads, links their signals to the window and then starts what the mode calls for. Up to three
 * tests share the window; gCtrlInfo.m_iCurExp names the one on show, and InitExp resets that one.
 * On closing, Teardown cuts the signals, finishes the saves and waits for the threads before the
 * destructor deletes anything; a test still running goes to KeepUntilEnded, which deletes it
 * later.
 */
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CFileSaveThread.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "ConnectThread.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "GPSWorkThread.h"
#include "QAssitantThread.h"
#include "QCom.h"
#include "QueryThread.h"
#include "SenseThread.h"
#include "WarnThread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

// Limit in milliseconds for each single wait in WaitEnded, shared by all main windows of the
// program.
int gThreadWaitMs = 5000;
// Tests taken out of their slots that still wait for a thread to end; raised before KeepUntilEnded
// is called and lowered by its release function.
int gKeptTests = 0;

// Holds an object whose threads did not stop when its owner went, and
// deletes it in the GUI thread once the last of them has ended. Nothing else
// refers to the object any more, so nothing can reach it in between.
void KeepUntilEnded(const QVector<QThread*>& threads, std::function<void()> release)
{
    // Shared by the copies of the check below, one in each connection and one in the timer, so it
    // lives on after the window and this function are gone.
    struct Keeper
    {
        // A QPointer turns null when its thread is deleted elsewhere, and the check counts a null
        // entry as ended.
        QVector<QPointer<QThread>> threads;
        std::function<void()> release;
        bool done = false;
        QVector<QMetaObject::Connection> connections;
    };
    auto keeper = std::make_shared<Keeper>();
    for (QThread* t : threads)
        keeper->threads.append(t);
    keeper->release = std::move(release);
    // Runs in the GUI thread, once per finished thread and once from the timer. With a query and
    // an upload thread, the query's end finds the upload still running and returns; the upload's
    // end then releases. Calls still queued after that stop at "done", so the object is deleted
    // once.
    auto check = [keeper] {
        if (keeper->done)
            return;
        for (const QPointer<QThread>& t : keeper->threads)
            if (t && !t->isFinished() && t->isRunning())
                return;
        keeper->done = true;
        for (const QMetaObject::Connection& c : keeper->connections)
            QObject::disconnect(c);
        // finished() is emitted from inside the thread, shortly before it really ends. Deleting a
        // QThread in that gap would abort the program, so each thread is waited for before the
        // release.
        for (const QPointer<QThread>& t : keeper->threads)
            if (t)
                ZevWaitThread(t);
        keeper->release();
    };
    for (QThread* t : threads)
        keeper->connections.append(
            QObject::connect(t, &QThread::finished, qApp, check, Qt::QueuedConnection));
    // A thread that ended between the caller's look and the connections.
    QTimer::singleShot(0, qApp, check);
}

bool Running(QThread* t)
{
    return t && t->isRunning();
}

// Waits for a thread that was asked to finish; true when it has ended.
bool WaitEnded(QThread* t)
{
    // A thread that was never made counts as ended, so callers need no null test of their own.
    return !t || ZevWaitThread(t, gThreadWaitMs);
}

} // namespace

// The recovery question below runs its own event loop inside this constructor, so timer ticks and
// queued signals can reach the window before the last lines have run. That is why the pointers are
// set to null here: m_pAssistantThread, for one, is not made until after that question.
CDlgMain::CDlgMain(int mode, QWidget* parent)
    : CModalDialog(parent), m_iMode(mode), m_iAutoRecoverNext(-1), m_fScreenHeight(0), m_fScreenWidth(0),
      m_iBtnWidth(0), m_iBarHeight(75), m_pTimer(nullptr), m_pDlgSet(nullptr), m_pDlgShowStates(nullptr),
      m_bNoScreenSave(false), m_iSaveTicks(0), m_iBakTicks(0), m_dlgProcess(nullptr), m_iCursorX(0),
      m_iCursorY(0), m_iIdleTicks(0), m_iBatteryTicks(0), m_iTableTab(0), m_iGraphTab(2), m_bBtnHeld(false),
      m_iHeldTicks(0), m_iAllowTicks(0), m_bQuit(false), m_bSetupOffered(mode != MODE_ACQUISITION),
      m_iDetailBlank(0), m_iTotalBlank(0), m_iLogBlank(0), m_assistantCtrl(nullptr),
      m_pAssistantThread(nullptr), ui(nullptr), m_bRestartShowStates(false)
{
    for (bool& b : m_bGraphShow)
        b = true;
    for (QLabel*& l : m_pLbSensor)
        l = nullptr;
    const QDateTime now = ZevNow();
    for (QDateTime& t : m_timeNext)
        t = now;

    ui = new Ui::CDlgMain;
    ui->setupUi(this);

    gCtrlInfo.OpenPublicINIFile();
    gCtrlInfo.m_bInBiaoDing = false;
    m_iMode = mode;
    m_bRestartShowStates = false;

    ui->tbData->hide();
    ui->tbDataTotal->hide();
    ui->tbLog->hide();
    ui->btnLog->hide();

    if (myGprsCom) {
        // Any type other than 0 or 1 leaves the modem object with the type it already has.
        if (gGPRSType == 0 || gGPRSType == 1)
            myGprsCom->SetMyGPRSType(gGPRSType);
        myGprsCom->SetPrint(gbDebug);
    }
    if (myDataCom)
        myDataCom->m_bTrace.store(gbDebug);

    m_bNoScreenSave = false;
    m_bSetupOffered = (mode != MODE_ACQUISITION);
    ui->btnID->hide();

    // On the instrument the screen is the display; a test or the demo run
    // that sets another size gets a frameless window of that size instead.
    const QSize screen = CScreenSize::Size();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const bool ownScreen = primary && primary->size() == screen;
    if (ownScreen)
        showFullScreen();
    SetInistType(1);
    // Changing the flags of a window hides it, even after showFullScreen() above; the show()
    // further down brings it back once the panes are laid out.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The window is the screen: panes sized for the screen that add up to a
    // pixel more are cut at its edge rather than growing the window past it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setGeometry(QRect(QPoint(0, 0), screen));

    // A test left in slot 0 by the start screen's system settings.
    if (pZEVExp[0]) {
        // The old test leaves its slot first, so nobody finds it there while it goes. If one of
        // its threads still runs it cannot be deleted at once and is kept until both have ended.
        CZEVExp* old = CZEVExp::TakeFromSlot(0);
        if (Running(old->m_pQueryThread) || Running(old->m_pGPRSWorkThread)) {
            ++gKeptTests;
            KeepUntilEnded({old->m_pQueryThread, old->m_pGPRSWorkThread}, [old] {
                delete old;
                --gKeptTests;
            });
        } else {
            delete old;
        }
    }
    // ShownExp() looks the test up by this number, so it must be 0 before InitExp and the other
    // calls below that work on the shown test.
    gCtrlInfo.m_iCurExp = 0;
    CZEVExp* first = new CZEVExp(0);
    // The query thread holds a bare pointer to this window; Teardown clears it again before the
    // window goes.
    first->m_pQueryThread->m_pDlgMain = this;
    first->OpenINIFile(-1);
    // The test enters its slot only after its settings are read, so whoever looks through the
    // slots finds it ready.
    CZEVExp::PutInSlot(0, first);

    ui->btnExp1->setChecked(true);
    ui->btnExp2->setChecked(false);
    ui->btnExp3->setChecked(false);
    ui->btnExp2->hide();
    ui->btnExp3->hide();

    m_pGPSWorkThread = new GPSWorkThread(nullptr);
    // One warning player serves the whole program: a later window finds the
    // one an earlier window started.
    if (!m_pWarnThread)
        m_pWarnThread = new WarnThread(nullptr);
    m_pConnectThread = new ConnectThread(nullptr);
    m_pSenseThread = new SenseThread(nullptr);

    // Must follow the creation of the warning player: the links from the test's threads to it are
    // made only when it exists.
    ConnectSignsalAndSlot(gCtrlInfo.m_iCurExp);
    UpdateDoc();

    QLabel* const gauges[12] = {ui->lb1, ui->lb2, ui->lb3, ui->lb4,  ui->lb5,  ui->lb6,
                                ui->lb7, ui->lb8, ui->lb9, ui->lb10, ui->lb11, ui->lb12};
    for (int k = 0; k < 12; ++k)
        m_pLbSensor[k] = gauges[k];
    m_bQuit = false;
    m_pDlgShowStates = nullptr;
    m_pDlgSet = nullptr;
    m_iAutoRecoverNext = -1;
    giShutTime = 10;
    gbAutoShutAllow = true;
    gbAllow = false;
    gCtrlInfo.m_bShowLog = false;
    gCtrlInfo.m_bShowBattery = true;
    gCtrlInfo.m_iShowType = 0;

    // The two tests add up: with 4 sensors both hold and gauges 5 to 12 are hidden, with 8 only
    // gauges 9 to 12. The labels are hidden in fours, so 6 sensors still show eight.
    if (SENSORNUM <= 4)
        for (int k = 4; k < 8; ++k)
            m_pLbSensor[k]->hide();
    if (SENSORNUM <= 8)
        for (int k = 8; k < 12; ++k)
            m_pLbSensor[k]->hide();

    ui->lbNextTime->hide();
    ui->lbNextTime1->hide();
    ui->lbCIShu1->hide();
    ui->lbDown1->hide();
    ui->lbJiShu1->hide();
    ui->lbTimeOpt1->hide();
    ui->lbLastTime1->hide();

    UpdateTab6();
    // False, because the tables are not set up until InitXTable() near the end; only the test's
    // values and the labels are reset here.
    InitExp(false);

    ui->lbBattery->hide();
    ui->btnNextData->hide();
    QString tabStyle = tr("QTabBar::tab{width:90px;height:30px;font-size:15px;}");
    if (mode == MODE_VIEWING) {
        gCtrlInfo.m_bShowLog = true;
        const QString viewStyle = tr("QPushButton::checked,QPushButton::pressd,QPushButton::flat{border:none;"
                                     "background-color:rgb(62,128,"
                                     "202);}QPushButton::disabled{background-color:none;}");
        for (QPushButton* b : {ui->btnDetail, ui->btnTotal, ui->btnLog, ui->btnQS, ui->btnSLGQ, ui->btnSLGT,
                               ui->btnComQS, ui->btnComSLGT})
            b->setStyleSheet(viewStyle);
        // Viewing mode shrinks the tab headers to nothing. The table and scroll bar rules are
        // appended afterwards, so they hold in every mode.
        tabStyle = tr("QTabBar::tab{width:0px;height:0px;font-size:0px;}");
    }
    tabStyle += tr("QTableView::item{selection-background-color:rgb(62,128,202);}");
    tabStyle +=
        tr("QScrollBar:vertical {padding: 0px;border-bottom: 60px solid white; border-top: 60px solid white; "
           "width: 23px;} QScrollBar::handle:vertical { width:0px;min-height: "
           "20px;}QScrollBar::add-page,QScrollBar::add-line:vertical{height:60px;subcontrol-position: "
           "bottom;subcontrol-origin: margin;}QScrollBar::sub-page,QScrollBar::sub-line:vertical{height:"
           "60px;subcontrol-position: top;subcontrol-origin:margin;}");
    tabStyle +=
        tr("QScrollBar:horizontal {padding: 0px;border-left: 60px solid white; border-right: 60px solid "
           "white; height:23px} QScrollBar::handle:horizontal { height:0px;min-width: "
           "20px;}QScrollBar::add-page,QScrollBar::add-line:horizontal{width:60px;subcontrol-position: "
           "right;subcontrol-origin: margin;}QScrollBar::sub-page,QScrollBar::sub-line:horizontal{width:"
           "60px;subcontrol-position: left;subcontrol-origin:margin;}");
    ui->tabWidget1->setStyleSheet(tabStyle);
    ui->tabWidget2->setStyleSheet(tabStyle);

    // Several tests at a time exist only for acquisition with software type 1. Keys 2 and 3 were
    // hidden above and stay so here; in the other cases key 1 and the add key go too.
    if (mode == MODE_ACQUISITION && gSoftwareType == 1) {
        const QString slotStyle = tr("QPushButton{text-align:left;}QPushButton::checked,QPushButton::pressd,"
                                     "QPushButton::flat{border:none;background-color:rgb(62,128,202);}"
                                     "QPushButton::disabled{background-color:none;}");
        ui->btnExp1->setStyleSheet(slotStyle);
        ui->btnExp2->setStyleSheet(slotStyle);
        ui->btnExp3->setStyleSheet(slotStyle);
    } else {
        ui->btnExp1->hide();
        ui->btnExp2->hide();
        ui->btnExp3->hide();
        ui->btnExpAdd->hide();
    }
    ui->btnComQS->hide();
    ui->btnComSLGT->hide();

    const QString year = ZevNow().toString(QStringLiteral("yyyy"));
    // Four-digit years sort as text just as they do as numbers, so 2012 turns the clock key red
    // and 2013 does not.
    if (year == tr("2000") || year < tr("2013"))
        ui->btnTime->setStyleSheet(tr("color:red"));

    setFont(gCtrlInfo.m_font4);
    for (bool& b : m_bGraphShow)
        b = true;
    layOut();
    InitGraph();
    m_bBtnHeld = false;

    m_pSaver = new CFileSaveThread();
    // Queued also for a save that Flush runs in this thread: what follows a
    // save never runs inside the caller of the wait.
    connect(m_pSaver, &CFileSaveThread::Saved, this, &CDlgMain::OnSaved, Qt::QueuedConnection);
    m_pSaver->start();

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgMain::UpdateTime);
    m_pTimer->start(1000);
    // Called once by hand, as the timer's first tick comes only after a second.
    UpdateTime();

    for (QLabel* l : {ui->lbWarn1, ui->lbWarn2, ui->lbWarn3, ui->lbWarn4}) {
        l->setEnabled(false);
        l->setStyleSheet(tr("background:transparent;"));
    }

    ui->tabWidget1->setCurrentIndex(2);
    ui->tabWidget1->setCurrentIndex(0);
    m_iGraphTab = 2;
    m_iTableTab = 0;
    ui->tabWidget2->setCurrentIndex(m_iGraphTab);

    connect(m_pWarnThread, &WarnThread::SetWarning, this, &CDlgMain::UpdateWaring);
    connect(m_pConnectThread, &ConnectThread::SetConnect, this, &CDlgMain::UndateConnect);
    connect(m_pSenseThread, &SenseThread::SetSense, this, &CDlgMain::UndateSense);
    connect(m_pGPSWorkThread, &GPSWorkThread::SetGPRSInfo, this, &CDlgMain::UndateGPRSInfo);
    connect(m_pGPSWorkThread, &GPSWorkThread::SetWarning, m_pWarnThread, &WarnThread::OnWarning);
    connect(this, &CDlgMain::MsgGPRS, this, &CDlgMain::UpdateMsgGPRS);
    // The player outlives the window, so a later window finds it running and must not start it
    // again; only the links to the window are made anew.
    if (!m_pWarnThread->isRunning())
        m_pWarnThread->start(QThread::InheritPriority);

    // The position in this array is the state's number, so the order is fixed. Entries 11, 17 and
    // 18 carry markup that shows the failure in red.
    m_strExpState[0] = tr("加载中…");
    m_strExpState[1] = tr("维荷中…");
    m_strExpState[2] = tr("补载中…");
    m_strExpState[3] = tr("加载完成");
    m_strExpState[4] = tr("卸载中…");
    m_strExpState[5] = tr("试验完成");
    m_strExpState[6] = tr("试验暂停中…");
    m_strExpState[7] = tr("打开文件");
    m_strExpState[8] = tr("调表中…");
    m_strExpState[9] = tr("调表结束");
    m_strExpState[10] = tr("组网成功");
    m_strExpState[11] = tr("<b><font color=red>组网失败</font></b>");
    m_strExpState[12] = tr("组网中……");
    m_strExpState[13] = tr("试验已结束");
    m_strExpState[14] = tr("试验继续中…");
    m_strExpState[15] = tr("试验进行中…");
    m_strExpState[16] = tr("试验恢复中…");
    m_strExpState[17] = tr("<b><font color=red>试验恢复失败</font></b>");
    m_strExpState[18] = tr("<b><font color=red>试验开始失败</font></b>");
    m_strExpState[19] = QString();

    gCtrlInfo.SetInitBasicInfo();
    m_iSaveTicks = 0;
    m_iBakTicks = 0;

    ui->lbExpInfo->setText(tr("试验未开始"));
    ui->lbGPRSInfo->setText(tr("GPRS传输未开始"));

    SetLight(gCtrlInfo.m_iLight + 1);

    ui->lBarBattery->setRange(0, 9);
    ui->lBarBattery->setStyleSheet(
        QStringLiteral("QProgressBar::chunk {background-color: #FF0000;height:7px;margin:0.1px;}"));
    OnCurBattery(GetBattery());

    show();
    InitXTable();

    if (mode == MODE_ACQUISITION) {
        // Fewer than one recovery file means that nothing was left unfinished, and the window goes
        // straight to networking. Otherwise the user is asked; a "no" clears the recovery files
        // and then networks as usual.
        if (gCtrlInfo.OpenAllRecoverFile(true) < 1) {
            gCtrlInfo.m_bAutoRecover = false;
            on_btnConnet_clicked();
        } else {
            CDlgMsgQuestion question(gCtrlInfo.m_iCurExp, tr("检测到上次有未完成的试验，确定要恢复吗?"),
                                     false);
            question.SetStartTimer(300, true, false);
            if (question.exec() == 1) {
                gCtrlInfo.m_bAutoRecover = true;
            } else {
                gCtrlInfo.m_bAutoRecover = false;
                gCtrlInfo.ClearAllRecoverFile();
            }
            if (gCtrlInfo.m_bAutoRecover) {
                ui->lbExpInfo->setText(tr("试验自动恢复中……"));
                if (gCtrlInfo.m_vecRecover.size() == 1) {
                    // The second attempt, with the other flag, is made only when the first returns
                    // 0. When both return 0 the recovery is given up: the failure is reported and
                    // ordinary networking starts.
                    if (Connect(0, true, true) == 0 && Connect(0, false, true) == 0) {
                        ConnectFaild(0, false);
                        on_btnConnet_clicked();
                    }
                } else {
                    AutoRecoverFile(0);
                }
            } else {
                on_btnConnet_clicked();
            }
        }
    } else if (mode == MODE_METROLOGY) {
        on_btnConnet_clicked();
    }

    // Time spent in the dialogs above may have been counted as idle time, so the counters start
    // again from here.
    m_iCursorX = 0;
    m_iIdleTicks = 0;
    m_iBatteryTicks = 0;

    gbJiLiang = (mode == MODE_METROLOGY);
    if (mode == MODE_VIEWING) {
        gCtrlInfo.m_bShowLog = true;
        OnBtnFile();
        UpdateShowType(gCtrlInfo.m_iShowType);
    }

    // The first stamps were taken before the dialogs and the networking and may be long past, so
    // all are set anew.
    const QDateTime stamp = ZevNow();
    for (QDateTime& t : m_timeNext)
        t = stamp;

    connect(ui->tbTableData, &CMyTable::SetMouseClick, this, &CDlgMain::OnSetMouseClick);

    // The totals are worked out before the assistant thread is created; the thread is not started
    // here.
    m_assistantCtrl.CalcDataTotal();
    m_pAssistantThread = new QAssitantThread(&m_assistantCtrl, nullptr);
    connect(m_pAssistantThread, &QAssitantThread::SetWarning, this, &CDlgMain::HandleSetWarning);
    connect(m_pAssistantThread, &QAssitantThread::SetLinkResult, this, &CDlgMain::HandleSetLinkResult);
    connect(this, &CDlgMain::HandleNofityInfo, &m_assistantCtrl, &QAssitantLoadCtrl::NotifyInfo);
    connect(&m_assistantCtrl, &QAssitantLoadCtrl::signalIssuedTask, this, &CDlgMain::HandleIssueTask);
    connect(&m_assistantCtrl, &QAssitantLoadCtrl::SetGPRSInfo, this, &CDlgMain::UndateGPRSInfo);

    m_iDetailBlank = 0;
    m_iTotalBlank = 0;
    m_iLogBlank = 0;
    m_strLastGPRSInfo.clear();

    // The combined-curve pages go; a cyclic horizontal test has no
    // settlement-time curve either.
    if (ui->tabWidget2->count() == 6) {
        ui->tabWidget2->removeTab(3);
        ui->tabWidget2->removeTab(3);
    } else if (ui->tabWidget2->count() == 5) {
        ui->tabWidget2->removeTab(3);
    }
    CZEVExp* shown = ShownExp();
    // This has to come after the trimming above, since it looks for exactly four pages; page 2
    // then goes and its curve is marked as not shown.
    if (shown && shown->JudgeCycle() == 1 && ui->tabWidget2->count() == 4) {
        ui->tabWidget2->removeTab(2);
        m_bGraphShow[2] = false;
    }
}

CDlgMain::~CDlgMain()
{
    // Everything below counts on this call: afterwards the tests still in the slots have no
    // running thread, and those that do have been moved out.
    const bool stopped = Teardown();
    delete m_pSaver;
    m_pSaver = nullptr;

    // Only the table of pointers is freed; the widgets are children of the window and go with its
    // base class. No thread's signal may reach a slot after this, as the slots use ui.
    delete ui;
    ui = nullptr;

    ReleasePorts(stopped);
    DeleteDialogs();

    for (int s = 0; s < 3; ++s) {
        CZEVExp* exp = pZEVExp[s];
        if (!exp)
            continue;
        // The test stays in its slot a little longer, so its thread pointers are cleared and
        // nobody who finds it there follows a deleted thread.
        delete exp->m_pQueryThread;
        exp->m_pQueryThread = nullptr;
        delete exp->m_pGPRSWorkThread;
        exp->m_pGPRSWorkThread = nullptr;
        // The lock ends with this pass of the loop, before the test that owns the mutex is deleted
        // below; destroying a locked mutex is undefined.
        QMutexLocker lock(&exp->m_DataMutex);
        exp->m_Data.ClearAll();
    }

    delete m_pGPSWorkThread;
    m_pGPSWorkThread = nullptr;
    delete m_pConnectThread;
    m_pConnectThread = nullptr;
    delete m_pSenseThread;
    m_pSenseThread = nullptr;

    // Out of its slot before it goes: the program-wide warning player may
    // be looking for its sounds.
    for (int s = 0; s < 3; ++s)
        delete CZEVExp::TakeFromSlot(s);

    delete m_pAssistantThread;
    m_pAssistantThread = nullptr;
}

// Returns true when every thread waited for has ended. False means at least one had to be kept,
// and ReleasePorts then leaves the lines such a thread may be using.
bool CDlgMain::Teardown()
{
    if (m_pTimer)
        m_pTimer->stop();

    // Nothing reaches this window any more: no queued call of a thread is
    // delivered to a window that is going (and no nested event loop below
    // runs one).
    QVector<QObject*> senders;
    for (CZEVExp* exp : pZEVExp) {
        if (!exp)
            continue;
        senders << &exp->m_ThreadStates << exp->m_pQueryThread << exp->m_pGPRSWorkThread;
        if (exp->m_pQueryThread && exp->m_pQueryThread->m_pDlgMain == this)
            exp->m_pQueryThread->m_pDlgMain = nullptr;
    }
    senders << m_pWarnThread << m_pConnectThread << m_pSenseThread << m_pGPSWorkThread << m_pAssistantThread
            << &m_assistantCtrl << m_pSaver;
    // Only links that end in this window are cut. Those from the tests to the warning player
    // remain, so a warning raised while a test winds down can still be heard.
    for (QObject* s : senders)
        if (s)
            QObject::disconnect(s, nullptr, this, nullptr);
    // The saves under way and queued reach the disk before the tests go.
    if (m_pSaver)
        m_pSaver->Finish();

    // All the threads stopped here are told to finish before the first wait, so they wind down
    // side by side instead of one after another.
    for (CZEVExp* exp : pZEVExp) {
        if (!exp)
            continue;
        if (Running(exp->m_pQueryThread)) {
            // A test still under way ends as a finished test: its loop stops
            // the pump and completes its tables.
            exp->m_ExpParaTmp.m_bPause = true;
            exp->m_pQueryThread->Finish();
        }
        if (exp->m_pGPRSWorkThread)
            exp->m_pGPRSWorkThread->Finish();
    }
    if (m_pSenseThread)
        m_pSenseThread->Finish();
    if (m_pGPSWorkThread)
        m_pGPSWorkThread->Finish();
    if (m_pAssistantThread)
        m_pAssistantThread->Finish();

    QStringList kept;
    for (int s = 0; s < 3; ++s) {
        CZEVExp* exp = pZEVExp[s];
        if (!exp)
            continue;
        // Both waits are done before the result is tested, so the upload thread gets its full time
        // even if the query thread hangs. At the default 5000 ms, one test can hold up the closing
        // for about ten seconds.
        const bool queryEnded = WaitEnded(exp->m_pQueryThread);
        const bool uploadEnded = WaitEnded(exp->m_pGPRSWorkThread);
        if (queryEnded && uploadEnded)
            continue;
        // Out of its slot, the test is passed over by the destructor's loops, which would
        // otherwise delete threads that still run.
        CZEVExp::TakeFromSlot(s);
        ++gKeptTests;
        kept << exp->m_SetInit.m_strPile;
        const QString text = QStringLiteral("main window closed while the test's threads were still running");
        qWarning("%s (test %d)", qPrintable(text), exp->m_nID);
        gCtrlInfo.SaveDebugInfo(text, exp->m_SetInit.m_strPile, exp->m_bRecover);
        // The function captures the test and not the window, because the window is gone by the
        // time it runs.
        KeepUntilEnded({exp->m_pQueryThread, exp->m_pGPRSWorkThread}, [exp] {
            delete exp;
            --gKeptTests;
        });
    }

    // The program-wide workers of this window: a running one is kept until it
    // ends and its global no longer names it.
    auto keepWorker = [&kept](QThread*& global, const QString& name) {
        QThread* t = global;
        if (!t || WaitEnded(t))
            return;
        global = nullptr;
        kept << name;
        qWarning("main window closed while the %s thread was still running", qPrintable(name));
        KeepUntilEnded({t}, [t] { delete t; });
    };
    // A reference to QThread* cannot bind to a pointer of a derived class, hence the local copy
    // and the cast back. If the thread was kept the copy returns as null, and the destructor's
    // delete then does nothing.
    QThread* gps = m_pGPSWorkThread;
    keepWorker(gps, QStringLiteral("GPS"));
    m_pGPSWorkThread = static_cast<GPSWorkThread*>(gps);
    QThread* connectThread = m_pConnectThread;
    keepWorker(connectThread, QStringLiteral("networking"));
    m_pConnectThread = static_cast<ConnectThread*>(connectThread);
    QThread* sense = m_pSenseThread;
    keepWorker(sense, QStringLiteral("sensing"));
    m_pSenseThread = static_cast<SenseThread*>(sense);
    QThread* assistant = m_pAssistantThread;
    keepWorker(assistant, QStringLiteral("assistant link"));
    m_pAssistantThread = static_cast<QAssitantThread*>(assistant);

    if (kept.isEmpty())
        return true;
    CDlgMsgBox notice(tr("有线程未能及时结束（%1），将在其结束后释放。").arg(kept.join(QStringLiteral(", "))),
                      -1, 0);
    notice.exec();
    return false;
}

// Comes after Teardown, whose result it takes: closing a line under a thread that still reads it
// would pull the port from beneath it.
void CDlgMain::ReleasePorts(bool threadsStopped)
{
    // A thread that is still running keeps the data-box line it uses; with
    // every thread stopped the line goes (deleted when the link made it, the
    // next networking makes a new one).
    if (threadsStopped)
        ReleaseDataCom();
    if (myGprsCom)
        myGprsCom->ClosePort();
    if (myGpsCom)
        myGpsCom->ClosePort();
    if (myInistCom && threadsStopped) {
        // Made by the ID setting's thread, which has ended.
        myInistCom->ClosePort();
        delete myInistCom;
        myInistCom = nullptr;
    }
}

// Call this once per test, after its threads and the warning player exist. Plain connections add
// up, so a second call would deliver every signal twice. Signals sent from a worker thread are
// queued and handled in the GUI thread.
void CDlgMain::ConnectSignsalAndSlot(int slot)
{
    CZEVExp* exp = Exp(slot);
    if (!exp)
        return;
    CThreadStates* hub = &exp->m_ThreadStates;
    connect(hub, &CThreadStates::SetExpState, this, &CDlgMain::UpdateExpState);
    connect(hub, &CThreadStates::SetSensorLost, this, &CDlgMain::UpdateSensorLost);
    connect(hub, &CThreadStates::SetSensorAdjust, this, &CDlgMain::UpdateSensorAdjust);
    connect(hub, &CThreadStates::SetBattery, this, &CDlgMain::UpdateBattery);
    QueryThread* query = exp->m_pQueryThread;
    if (query) {
        connect(query, &QueryThread::UpdateDataToView, this, &CDlgMain::UpdateDataToView);
        // The slot has overloads, so the one taking two ints must be named for the connection to
        // compile.
        connect(query, &QueryThread::SetShowExpStates, this,
                qOverload<int, int>(&CDlgMain::UpdateShowExpStates));
        connect(query, &QueryThread::SetEnterXieZai, this, &CDlgMain::OnEnterXieZai);
        connect(query, &QueryThread::SetPumpStates, this, &CDlgMain::OnPumpStates);
        if (m_pWarnThread)
            connect(query, &QueryThread::SetWarning, m_pWarnThread, &WarnThread::OnWarning);
        connect(query, &QueryThread::SetYaLiMax, this, &CDlgMain::OnYaLiMax);
        connect(query, &QueryThread::SetMessageBox, this, &CDlgMain::OnMessageBox);
    }
    GPRSWorkThread* upload = exp->m_pGPRSWorkThread;
    if (upload) {
        if (m_pWarnThread)
            connect(upload, &GPRSWorkThread::SetWarning, m_pWarnThread, &WarnThread::OnWarning);
        connect(upload, &GPRSWorkThread::SetGPRSInfo, this, &CDlgMain::UndateGPRSInfo);
    }
    if (query)
        connect(query, &QueryThread::SetLog, this, &CDlgMain::OnLog);
}

// Puts the shown test back to "not started" without replacing the object, so its signal links and
// slot stay as they are. With no test on show nothing changes.
void CDlgMain::InitExp(bool initViews)
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CExpParaTmp& tmp = exp->m_ExpParaTmp;

    tmp.m_nYaLiZero = 0;
    gCtrlInfo.m_nConnState = -1;
    gCtrlInfo.m_nPairState = -1;
    gCtrlInfo.m_nLinkState = -1;
    gCtrlInfo.m_nGpsState = -1;
    gCtrlInfo.m_nCardState = -1;
    ShowExtracted(exp, initViews);
    gCtrlInfo.m_bUpDlg = false;
    tmp.m_bConnected = false;
    exp->m_SetInit.m_strPile.clear();

    exp->m_bRecover = false;
    tmp.m_nPause1 = 0;
    tmp.m_nPause2 = 0;
    tmp.m_bRun0 = false;
    tmp.m_fTarget = 0;
    tmp.m_fCurJi = 0;
    exp->m_bRecoverFirst = false;
    // The upload of the previous run is told to finish; there is no wait for it here.
    if (exp->m_pGPRSWorkThread)
        exp->m_pGPRSWorkThread->Finish();

    CThreadStates& hub = exp->m_ThreadStates;
    // The hub's fields are assigned directly, before SetBtnStates() and UpDateDlgStates() run; the
    // GPRS state also goes through SetState() below, with the same 320.
    hub.m_nExpState = 257;
    hub.m_nLinkState = 272;
    hub.m_nRunState = 288;
    hub.m_nSpareState = 304;
    hub.m_nGPSState = 336;
    hub.m_nGPRSState = 320;
    hub.m_nSenseState = 352;

    SetBtnStates();
    ui->lbExpInfo->setText(tr("试验未开始"));
    ui->lbGPRSInfo->setText(tr("传输未开始"));
    exp->m_strExpState = tr("试验未开始");
    UpDateDlgStates();

    exp->m_nUpData = -1;
    exp->m_bGprsEndDone = false;
    hub.SetState(CThreadStates::KIND_GPRS, 320, true);

    // The gauge groups (m_nYongTu) are settings the test was set up with and
    // stay; only the channels' status texts start afresh.
    for (int k = 0; k < CZEVExp::CHANNELS; ++k)
        tmp.m_strChannel[k].clear();

    // These accessors give back references into tmp, so each line changes the test itself.
    // StopAtMaximum is the one flag that starts out true.
    CDlgMainFlags::GaugeResetWarning(tmp) = false;
    CDlgMainFlags::StopAtMaximum(tmp) = true;
    CDlgMainFlags::PressureOverLimit(tmp) = false;
    // When gbAllow is set, the automatic shutdown keeps its current settings across the reset.
    if (!gbAllow) {
        gbAutoShutAllow = true;
        giShutTime = 10;
    }
    m_bSetupOffered = (m_iMode != MODE_ACQUISITION);

    exp->m_nGprsEnd = 1;
    exp->m_bUseStore = false;
    CDlgMainFlags::SettlementUneven(tmp) = false;
    CDlgMainFlags::PressureLowCompanion(tmp) = false;
    CDlgMainFlags::SettlementOverLimit(tmp) = false;
    exp->m_SetGPRS.m_nGprsWork = 0;

    if (initViews) {
        ui->tbTableData->update();
        ui->tbTableDataTotal->update();
        ui->tbTableLog->update();
    }

    tmp.m_strRun1.clear();
    tmp.m_strRun2.clear();
}

CZEVExp* CDlgMain::Exp(int slot)
{
    // An index outside 0 to 2 and an empty slot both give null, so callers must test the result.
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

CZEVExp* CDlgMain::ShownExp() const
{
    return Exp(gCtrlInfo.m_iCurExp);
}

CZEVExp* CDlgMain::SignalExp(int id) const
{
    // A queued signal can arrive after its test has left the slot, so null is a normal answer
    // here.
    return Exp(id);
}

void CDlgMain::SetThreadWaitMs(int ms)
{
    // Negative values become 0, so -200 sets no waiting time; the new limit holds for every later
    // wait.
    gThreadWaitMs = qMax(0, ms);
}

int CDlgMain::ThreadWaitMs()
{
    return gThreadWaitMs;
}

int CDlgMain::KeptTests()
{
    return gKeptTests;
}

void CDlgMain::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CDlgMain::keyPressEvent(QKeyEvent* event)
{
    // Escape is caught here and goes to the leaving path; all other keys keep the base dialog's
    // handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        on_btnFile_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}

void CDlgMain::reject()
{
    // Closing the window by any route takes its own leaving path, which saves,
    // asks and stops the tests before it closes.
    on_btnFile_clicked();
}

void CDlgMain::UpdateExpState()
{
    SetBtnStates();
}

void CDlgMain::OnReStartDlgShowStates()
{
    // Only a mark is left for later; the states window is not touched in this call.
    m_bRestartShowStates = true;
}

void CDlgMain::CloseAllFile() {}

void CDlgMain::UpdateViewToData() {}

void CDlgMain::on_tbData_clicked(QModelIndex) {}

void CDlgMain::on_tbData_doubleClicked(QModelIndex) {}

void CDlgMain::on_btnSLGT_released() {}

void CDlgMain::UpdateDoc()
{
    gCtrlInfo.InitFullGuiFan();
}
