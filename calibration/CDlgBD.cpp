/*
 * Runs a full-screen calibration dialog for grid, frequency, oil or force measurement: it links to
 * a node over a serial port, shows live readings and collects records of set value against
 * measured value, which go to and come from files. Connect starts an attempt, ConnectOK starts the
 * reading thread, and its values arrive in OnBDValue, which stores one as a record when the read
 * button has set m_bRead. m_nState decides through UpdateBtnState what the user may do next. The
 * test in slot 0 and the globals in gCtrlInfo are shared with the threads, so settings and
 * conversion tables are changed while the reading thread is stopped.
 */
#include "CDlgBD.h"

#include "ui_CDlgBD.h"

#include "BiaoDingWorkThread.h"
#include "CAtomicWrite.h"
#include "CCalibrationCalc.h"
#include "CClock.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgProcess.h"
#include "CDlgSetBD.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "ConnectThread.h"
#include "CScreenSize.h"
#include "CSetupRules.h"
#include "CZEVExp.h"
#include "GetAlgAB.h"
#include "QCom.h"
#include "SenseThread.h"
#include "WarnThread.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>
#include <memory>

using namespace CCalibrationCalc;

namespace {

// Deletes what a screen leaves behind once every thread of the list has
// ended: a running thread is never deleted, nor anything it still uses.
void KeepUntilEnded(const QList<QThread*>& threads, std::function<void()> release)
{
    // The timer and each connection hold their own copy of the lambda, so the flag is shared
    // through a pointer. With four threads, check can run five times, but release must run once.
    auto done = std::make_shared<bool>(false);
    auto check = [threads, release, done] {
        // Must come before the loop: after release the thread pointers are no longer valid.
        if (*done)
            return;
        // One running thread is enough to put the release off; its own finished signal brings
        // check back later.
        for (QThread* t : threads)
            if (t->isRunning())
                return;
        *done = true;
        release();
    };
    // The application object is the context because the dialog is already being destroyed. Queued
    // delivery runs check in that object's thread and not inside the thread that is ending.
    for (QThread* t : threads)
        QObject::connect(t, &QThread::finished, QCoreApplication::instance(), check, Qt::QueuedConnection);
    // Covers threads that ended before the connections were made, since their finished signal will
    // not come again.
    QTimer::singleShot(0, QCoreApplication::instance(), check);
}

// Fixed-point text with the given number of decimals: 2.5 with two decimals gives "2.50", with
// none it is rounded to a whole number.
QString Text(double value, int decimals)
{
    return QCoreApplication::translate("CDlgBD", "%1").arg(value, 0, 'f', decimals);
}

// A null pointer counts as not running.
bool Running(QThread* t)
{
    return t && t->isRunning();
}

// The callback lives in a function static, built on first use, so it can be set before any dialog
// exists. The same holds for Sheet and Browser.
CDlgBD::LinkChooser& Chooser()
{
    static CDlgBD::LinkChooser chooser;
    return chooser;
}

CDlgBD::SenseSheet& Sheet()
{
    static CDlgBD::SenseSheet sheet;
    return sheet;
}

CDlgBD::FileBrowser& Browser()
{
    static CDlgBD::FileBrowser browser;
    return browser;
}

} // namespace

// The test object goes into slot 0 early because Init, UpdateXiShu and UpdateDataAB reach it
// through Test(). The initialiser list saves the global thread pointers before the body replaces
// them, so that the destructor can put them back.
CDlgBD::CDlgBD(int kind, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_pDlgProcess(nullptr), m_fInit(0),
      m_fPer(2.5f), m_fImportPer(0), m_pBDThread(nullptr), m_nKind(kind), m_pModel(nullptr),
      m_nState(STATE_IDLE), m_bRead(false), m_bSave(false), m_bState(true), m_pWarn(nullptr),
      m_pConnect(nullptr), m_pSense(nullptr), ui(new Ui::CDlgBD), m_pOldWarn(m_pWarnThread),
      m_pOldConnect(m_pConnectThread), m_pOldSense(m_pSenseThread)
{
    ui->setupUi(this);

    // Out of its slot before it goes, into it with its sounds: a warning
    // player may be looking for them.
    delete CZEVExp::TakeFromSlot(0);
    CZEVExp* test = new CZEVExp(0);
    gCtrlInfo.m_nCurExp = 0;
    if (kind == KIND_FREQUENCY || kind == KIND_FORCE)
        test->OpenINIFile(-1);
    CZEVExp::PutInSlot(0, test);
    if (kind != KIND_GRID) {
        test->m_SetData.m_nYaPing = 0;
        test->m_SetData.m_fYaPing = 0;
    }

    m_fPer = StepOnEntry(kind);
    // -1 stands for no channel chosen yet. ConnectOK, or OnBDValue for the grid and frequency
    // kinds, then fills in what FirstPresent returns.
    gCtrlInfo.m_nBDChannel = -1;
    gCtrlInfo.m_nBDKind = 1;
    test->m_ExpParaTmp.m_nYaLiZero = 0;
    if (kind == KIND_FORCE) {
        test->m_SetData.m_convYaLi.m_nQianNum = 1;
        test->m_SetData.m_convYaLi.m_fXiShu = 1.0f;
    }

    m_pDlgProcess = new CDlgProcess;
    SetInistType(1);
    const QSize screen = CScreenSize::Size();
    setGeometry(0, 0, screen.width(), screen.height());
    setWindowState(windowState() | Qt::WindowFullScreen);

    ui->tbShow->verticalHeader()->hide();
    ui->tbShow->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tbShow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->tbShow->setSelectionMode(QAbstractItemView::NoSelection);
    ui->tbShow->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tbShow->setStyleSheet(
        QStringLiteral("QTableView::item{selection-background-color:rgb(62,128,202);}"));
    setFont(gCtrlInfo.m_font1);
    for (QWidget* w : findChildren<QPushButton*>())
        w->setFont(gCtrlInfo.m_font2);
    QFont labels(QStringLiteral("yaheikr"), 20);
    labels.setWeight(87);
    for (QWidget* w : {ui->lbShow, ui->lbValue, ui->lbShow2, ui->lbValue2})
        w->setFont(labels);
    QFont table(QStringLiteral("yaheikr"), 20);
    table.setWeight(50);
    ui->tbShow->setFont(table);
    ui->tbShow->horizontalHeader()->setFont(table);

    test->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, true);

    m_pModel = new QStandardItemModel(0, Columns(kind), this);
    QStringList headers;
    // Headers and captions must agree with what UpdateData and OnBDValue write. Grid and force
    // have three columns, frequency and oil four; the grid kind leaves the second live label
    // without a caption.
    switch (kind) {
    case KIND_GRID:
        headers << tr("编号") << tr("预设值") << tr("测度值");
        ui->lbShow->setText(tr("传感器实时位移值(mm):"));
        break;
    case KIND_FREQUENCY:
        headers << tr("编号") << tr("理论位移值") << tr("频率测度值") << tr("位移测度值");
        ui->lbShow->setText(tr("实时频率(Hz):"));
        ui->lbShow2->setText(tr("实时位移(mm):"));
        break;
    case KIND_OIL:
        headers << tr("编号") << tr("预设油压") << tr("实际油压") << tr("压力");
        ui->lbShow->setText(tr("油压传感器实时值(MPa):"));
        ui->lbShow2->setText(tr("电流值(mA):"));
        break;
    default:
        headers << tr("编号") << tr("预设值") << tr("测度值");
        ui->lbShow->setText(tr("压力实时值(kN):"));
        ui->lbShow2->setText(tr("电压值(mV):"));
        break;
    }
    m_pModel->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c)
        if (QStandardItem* h = m_pModel->horizontalHeaderItem(c))
            h->setFont(table);
    ui->tbShow->setModel(m_pModel);
    // Type 0 goes with oil and 1 with force; ConnectOK and ChangeSettings set the same pair again
    // before they send it to the node.
    if (kind == KIND_OIL) {
        UpdateXiShu();
        test->m_SetData.m_nYaLiType = 0;
    } else if (kind == KIND_FORCE) {
        test->m_SetData.m_nYaLiType = 1;
    }

    // The threads are created here but not started: Connect starts the link attempt and
    // on_btnSense_clicked the detection.
    m_pWarn = new WarnThread;
    m_pConnect = new ConnectThread;
    m_pConnect->m_nID = 0;
    m_pSense = new SenseThread;
    m_pSense->m_nBDKind = kind;
    // Published through the global pointers, so other code finds the threads of this screen while
    // it is open.
    m_pWarnThread = m_pWarn;
    m_pConnectThread = m_pConnect;
    m_pSenseThread = m_pSense;
    connect(m_pWarn, &WarnThread::SetWarning, this, &CDlgBD::UpdateWaring);
    connect(m_pConnect, &ConnectThread::SetConnect, this, &CDlgBD::UndateConnect);
    connect(m_pSense, &SenseThread::SetSense, this, &CDlgBD::UndateSense);
    // The detection thread and the reading thread both report to OnBDValue and OnBDErrorMsg, so
    // the live labels work the same way for either.
    connect(m_pSense, &SenseThread::SetBDValue, this, &CDlgBD::OnBDValue);
    connect(m_pSense, &SenseThread::SetBDErrorMsg, this, &CDlgBD::OnBDErrorMsg);

    ui->btnRead->setEnabled(false);
    ui->btnSave->setEnabled(false);
    ui->btnSense->setEnabled(false);
    ui->btnSet->setEnabled(false);
    // Needs the model and the test in slot 0, both set up above.
    Init();
    CAtomicWrite::MakeDir(BiaoDingFolder());
    UpdateBtnState();

    m_pBDThread = new BiaoDingWorkThread;
    connect(m_pBDThread, &BiaoDingWorkThread::SetBDValue, this, &CDlgBD::OnBDValue);
    connect(m_pBDThread, &BiaoDingWorkThread::SetBDErrorMsg, this, &CDlgBD::OnBDErrorMsg);

    CSetConversion& conv = test->m_SetData.m_conv;
    // These starting values have to be in place before UpdateDataAB, which works out m_fA and m_fB
    // from the conversion.
    conv.m_nMethod = 0;
    conv.m_fChuanQiang = 70.0f;
    conv.m_fMaxYouYa = 70.0f;
    conv.m_fQianLi = 200.0f;
    for (int i = 0; i < 6; ++i)
        conv.m_bRow[i] = false;
    UpdateDataAB();
}

// Takes the dialog apart in order: cut the signals, ask the threads to end, restore the global
// pointers, take the test out of its slot, then delete the threads and the test now or, if a
// thread still runs, once all four have ended.
CDlgBD::~CDlgBD()
{
    QList<QThread*> workers{m_pBDThread, m_pSense, m_pConnect, m_pWarn};
    // First of all, so that no thread calls a slot of a dialog that is half destroyed.
    for (QThread* t : workers)
        QObject::disconnect(t, nullptr, this, nullptr);
    // The connect thread gets no request to end; if an attempt is still under way, the release
    // below waits for it.
    m_pBDThread->Finish();
    m_pSense->Finish();
    m_pWarn->Quit();

    // The holders get back what they held before the screen.
    if (m_pWarnThread == m_pWarn)
        m_pWarnThread = m_pOldWarn;
    // Restored just while it still points to this dialog's thread; a pointer that someone else has
    // replaced since is left alone.
    if (m_pConnectThread == m_pConnect)
        m_pConnectThread = m_pOldConnect;
    if (m_pSenseThread == m_pSense)
        m_pSenseThread = m_pOldSense;

    // Out of the slot first, so nobody finds the test there any more. Threads that still run may
    // be using it, which is why it is deleted together with them.
    CZEVExp* test = CZEVExp::TakeFromSlot(0);
    bool running = false;
    for (QThread* t : workers)
        running = running || t->isRunning();
    if (!running) {
        for (QThread* t : workers)
            delete t;
        delete test;
    } else {
        qWarning("calibration screen closed while its threads were still running; released when they end");
        // Captured by value and without this, because the lambda can run long after the dialog is
        // gone.
        KeepUntilEnded(workers, [workers, test] {
            for (QThread* t : workers)
                delete t;
            delete test;
        });
    }
    delete m_pDlgProcess;
    delete ui;
}

// The chooser returns LINK_CHOICE_RADIO or LINK_CHOICE_WIRED to connect, and zero or less to
// cancel. It is static, so it serves every dialog of this class.
void CDlgBD::SetLinkChooser(LinkChooser chooser)
{
    Chooser() = std::move(chooser);
}

// The sheet receives the frequency flag, 16 presence flags, 16 values and the detection thread;
// returning QDialog::Accepted asks for another detection.
void CDlgBD::SetSenseSheet(SenseSheet sheet)
{
    Sheet() = std::move(sheet);
}

// The browser gets folder, title and extension, and fills in an action and a path. For sensor
// files action 1 shows the file, while other actions import it into the current channel.
void CDlgBD::SetFileBrowser(FileBrowser browser)
{
    Browser() = std::move(browser);
}

QString CDlgBD::ModalText() const
{
    return windowTitle();
}

// Reads the slot on each call, so the result is this dialog's test from PutInSlot in the
// constructor until the destructor takes it out.
CZEVExp* CDlgBD::Test() const
{
    return pZEVExp[0];
}

QString CDlgBD::BiaoDingFolder() const
{
    return gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strBiaoDingFolder;
}

QString CDlgBD::SensorFolder() const
{
    return gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strSensorFolder;
}

void CDlgBD::Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0, nullptr);
    box.exec();
}

// True just for the result 1; closing the question in another way counts as no.
bool CDlgBD::Ask(const QString& text)
{
    CDlgMsgQuestion ask(0, text, true, nullptr);
    return ask.exec() == 1;
}

// Drops the records, a read still waiting and the connected mark. m_nState is left to the caller,
// which sets it before UpdateBtnState, and imported channel files in m_strFile are kept.
void CDlgBD::Init()
{
    m_bRead = false;
    Test()->m_ExpParaTmp.m_bConnected = false;
    m_vecBD.clear();
    UpdateData();
}

// Rebuilds the whole table from m_vecBD, which is the one source of the data; nothing is read back
// from the model. Call it after each change to the records.
void CDlgBD::UpdateData()
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    const int columns = Columns(m_nKind);
    for (int r = 0; r < m_vecBD.size(); ++r) {
        const BiaoDing_Struct& p = m_vecBD[r];
        for (int c = 0; c < columns; ++c) {
            QString text;
            // An invalid point shows its number and set value but empty measured cells. Decimals
            // depend on the kind: a set value of 40 reads "40" for force and "40.00" for oil. The
            // frequency kind leaves column 3 empty while a file is shown.
            if (c == 0)
                text = Text(p.nNo, 0);
            else if (c == 1)
                text = Text(p.fValue1, m_nKind == KIND_FORCE ? 0 : 2);
            else if (c == 2 && p.bValid)
                text = Text(p.fValue2, (m_nKind == KIND_FREQUENCY || m_nKind == KIND_FORCE) ? 0 : 2);
            else if (c == 3 && p.bValid && m_nKind == KIND_FREQUENCY && m_nState != STATE_FILE)
                text = Text(p.fValue3, 2);
            else if (c == 3 && p.bValid && m_nKind == KIND_OIL)
                text = Text(p.fValue3, 1);
            QStandardItem* item = new QStandardItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(Qt::white);
            item->setForeground(QColor(0, 0, 255));
            // The model takes ownership of the item, and removeRows at the next refresh deletes
            // it.
            m_pModel->setItem(r, c, item);
        }
    }
    ui->tbShow->scrollToBottom();
}

// Applies the button set that Buttons gives for m_nState, so the state has to be changed before
// this call.
void CDlgBD::UpdateBtnState()
{
    const SButtons b = Buttons(m_nState);
    ui->btnSet->setEnabled(b.bSet);
    ui->btnConnet->setEnabled(b.bConnect);
    ui->btnConnet->setText(b.nConnectText == CONNECT_TEXT_CLOSE
                               ? tr("关闭文件")
                               : (b.nConnectText == CONNECT_TEXT_AGAIN ? tr("重新组网") : tr("组网")));
    ui->btnSense->setEnabled(b.bSense);
    // In states that do not touch the stroke button it keeps its text and its enabled state, which
    // on_btnState_clicked may have changed.
    if (b.bStateTouched) {
        ui->btnState->setEnabled(b.bState);
        ui->btnState->setText(tr("回程"));
    }
    ui->btnRead->setEnabled(b.bRead);
    ui->btnBack->setEnabled(b.bBack);
    ui->btnSave->setEnabled(b.bSave);
    ui->btnOpen->setEnabled(b.bOpen);
    ui->btnRet->setEnabled(b.bRet);
    // SAVED_KEPT leaves m_bSave alone, SAVED_SET makes it true and other values make it false. A
    // caller that needs its own value must set it after this call, as Saved does.
    if (b.nSaved != SAVED_KEPT)
        m_bSave = b.nSaved == SAVED_SET;
}

void CDlgBD::OnBDErrorMsg(QString msg)
{
    // The label gets rich text for the colour, so the message is escaped; otherwise a "<" in it
    // would be read as a tag. The next value from OnBDValue replaces the message.
    ui->lbValue->setText(QStringLiteral("<font color = red>%1</font>").arg(msg.toHtmlEscaped()));
}

// Connected to the warning thread but empty: a warning changes nothing on this screen.
void CDlgBD::UpdateWaring(int, int, bool) {}

// Refreshes the live labels with each value and, if a read is pending, turns that same value into
// a record. The first label shows value2 for force and value1 for the other kinds; value3 feeds
// the current or voltage display.
void CDlgBD::OnBDValue(float value1, float value2, int value3)
{
    CZEVExp* test = Test();
    // A reference, so the assignment below changes the channel in gCtrlInfo itself.
    int& channel = gCtrlInfo.m_nBDChannel;
    // Without a file for the channel there is no table to turn the frequency into a displacement,
    // so 0 is shown and stored.
    if (m_nKind == KIND_FREQUENCY && (channel < 0 || channel > 15 || m_strFile[channel].isEmpty()))
        value2 = 0;
    if (m_nKind == KIND_FORCE)
        ui->lbValue->setText(Text(value2, 0));
    else
        ui->lbValue->setText(Text(value1, m_nKind == KIND_FREQUENCY ? 0 : 2));
    // qBound keeps the count within 0 to 16: a SENSORNUM of 20 would be passed on as 16.
    if ((m_nKind == KIND_GRID || m_nKind == KIND_FREQUENCY) && channel == -1)
        channel = FirstPresent(test->m_ExpPara.m_bSwitch, qBound(0, SENSORNUM, 16));
    if (m_nKind == KIND_FREQUENCY)
        ui->lbValue2->setText(Text(value2, 2));
    else if (m_nKind == KIND_OIL)
        ui->lbValue2->setText(
            Text(Current(value3, test->m_SetData.m_conv.m_fADH, test->m_SetData.m_conv.m_fADL), 3));
    else if (m_nKind == KIND_FORCE)
        ui->lbValue2->setText(Text(Voltage(value3), 3));
    // Without a pending read the value was for display and the records stay as they are.
    if (!m_bRead)
        return;
    // Hands StoreReading the start value, step and stroke direction next to the measurement.
    // fRange is filled in for every kind, not just for force.
    SPlan plan;
    plan.nKind = m_nKind;
    plan.fStart = m_fInit;
    plan.fStep = m_fPer;
    plan.bForward = m_bState;
    plan.fRange = test->m_SetData.m_convYaLi.m_fRange;
    StoreReading(m_vecBD, plan, Measured(m_nKind, value1, value2), value2);
    UpdateData();
    // One press of the read button gives one record; the values that follow just refresh the
    // labels until the next press.
    m_bRead = false;
}

// The present coefficient goes in as the starting value and is written back if JackCoefficient
// returns true; otherwise the test keeps what it had.
void CDlgBD::UpdateXiShu()
{
    CZEVExp* test = Test();
    float coefficient = test->m_SetData.m_fYaLiXiShu;
    if (CSetupRules::JackCoefficient(test->m_SetData.m_conv, coefficient))
        test->m_SetData.m_fYaLiXiShu = coefficient;
}

// Computes on a separate SJack and copies back just fA and fB. The namespace has to be spelled
// out, because inside the class the plain name finds this method.
int CDlgBD::UpdateDataAB()
{
    CSetConversion& conv = Test()->m_SetData.m_conv;
    SJack jack = CSetupRules::JackValues(conv);
    CCalibrationCalc::UpdateDataAB(jack);
    conv.m_fA = jack.fA;
    conv.m_fB = jack.fB;
    return 1;
}

// Converts a frequency into a displacement through the two tables of the current channel; without
// a channel from 0 to 15 the result is 0.
float CDlgBD::GetWeiYi(float pinlv)
{
    const int channel = gCtrlInfo.m_nBDChannel;
    if (channel < 0 || channel > 15)
        return 0;
    const CSetSensor& s = Test()->m_SetSensor;
    return CCalibrationCalc::GetWeiYi(s.m_vecReading[channel], s.m_vecWeiYi[channel], pinlv);
}

// ---- networking ----

void CDlgBD::on_btnConnet_clicked()
{
    // The button has two jobs: while a file is shown it closes the file, otherwise it builds the
    // link.
    CZEVExp* test = Test();
    if (m_nState == STATE_FILE) {
        if (Ask(tr("确定要关闭吗？"))) {
            m_nState = STATE_IDLE;
            Init();
            UpdateBtnState();
        }
        return;
    }
    if (test->m_ExpParaTmp.m_bConnected) {
        const bool wired = test->m_ExpPara.m_nLinkType == ConnectThread::LINK_WIRED;
        if (!Ask(wired ? tr("有线已连接，确定要重新连接吗？") : tr("无线已连接，确定要重新连接吗？")))
            return;
    }
    // Without a chooser the choice is 0, which counts as cancelled and leaves the present link
    // untouched.
    const int choice = Chooser() ? Chooser()() : 0;
    if (choice <= 0)
        return;
    // The node, the line's type and times and the line itself change: the
    // reading thread ends its exchange first (a good link starts it again).
    m_pBDThread->Stop();
    // A starting address; ConnectOK replaces it with that of the first node in the list, if there
    // is one.
    test->m_byAddr = 3;
    gCtrlInfo.m_bAutoRecover = false;
    EnsureDataCom()->ClosePort();
    if (choice == LINK_CHOICE_RADIO) {
        test->m_ExpPara.m_nLinkType = ConnectThread::LINK_RADIO;
        Connect(false, false);
    } else if (choice == LINK_CHOICE_WIRED) {
        test->m_ExpPara.m_nLinkType = ConnectThread::LINK_WIRED;
        Connect(true, false);
    }
}

// Opens the port at 4800 for wire or 9600 for radio, starts the attempt and blocks in the wait
// dialog. The return value 1 says that an attempt was started, not that it succeeded; the outcome
// comes through UndateConnect.
int CDlgBD::Connect(bool wired, bool quiet)
{
    CZEVExp* test = Test();
    m_pBDThread->Stop();
    test->m_ExpPara.m_nLinkType = wired ? ConnectThread::LINK_WIRED : ConnectThread::LINK_RADIO;
    QCom* com = EnsureDataCom();
    com->SetType(0);
    com->m_time.SetTime(800, 800);
    if (!com->OpenPort("/dev/ttyS1", wired ? 4800 : 9600)) {
        m_pWarn->OnWarning(0, 3, 3);
        // quiet holds back the message for radio alone; a wired failure is always shown.
        if (wired || !quiet)
            Notice(tr("打开串口失败，当前串口不存在或者已被占用！"));
        test->m_ExpParaTmp.m_bConnected = false;
        return 0;
    }
    // 274 marks an attempt under way; ConnectOK changes it to 275 and ConnectFaild to 276.
    test->m_ThreadStates.SetState(CThreadStates::KIND_LINK, 274, true);
    // One attempt at a time: a former attempt ends by itself within its time-out.
    ZevWaitThread(m_pConnect);
    m_pConnect->m_nID = 0;
    m_pConnect->start();
    m_pDlgProcess->SetText(wired ? tr("正在有线组网中，请稍候……") : tr("正在无线组网中，请稍候……"), false);
    // exec runs its own event loop, in which UndateConnect can arrive and close the dialog. If the
    // dialog ends unaccepted and the state is still 274, no result has come and the attempt is
    // treated as failed. With 275 or 276 the outcome was already handled and must not be handled
    // twice.
    if (!m_pDlgProcess->isVisible() && m_pDlgProcess->exec() != QDialog::Accepted &&
        test->m_ThreadStates.GetState(CThreadStates::KIND_LINK) == 274)
        UndateConnect(0, false);
    return 1;
}

void CDlgBD::UndateConnect(int id, bool value)
{
    Q_UNUSED(id);
    if (value)
        ConnectOK(false);
    else
        ConnectFaild(false);
}

// Stops at the first result of zero or more: with three tries, the results -1, -1, 0 end on the
// third.
void CDlgBD::SendSensorSet(int tries)
{
    CZEVExp* test = Test();
    for (int i = 0; i < tries; ++i)
        if (test->myComboSensorSet(test->m_ExpPara.m_bSwitch, test->m_SetData.m_fYaLiXiShu) >= 0)
            return;
}

// Runs when the link is up: closes the wait dialog, marks the test as connected, sends the sensor
// setting where needed and starts the reading thread last.
int CDlgBD::ConnectOK(bool)
{
    CZEVExp* test = Test();
    // An empty node list leaves the address set before the attempt.
    if (myDataCom && !myDataCom->m_vecNodeStat.isEmpty())
        test->m_byAddr = (unsigned char)myDataCom->m_vecNodeStat.first().nAddr;
    test->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 352, true);
    m_pDlgProcess->Close();
    if (test->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 257)
        test->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 258, true);
    test->m_ThreadStates.SetState(CThreadStates::KIND_LINK, 275, true);
    test->m_ExpParaTmp.m_bConnected = true;
    gCtrlInfo.SetCurBasicInfo(0);
    // A channel the user has already chosen is kept.
    if (gCtrlInfo.m_nBDChannel == -1)
        gCtrlInfo.m_nBDChannel = FirstPresent(test->m_ExpPara.m_bSwitch, qBound(0, SENSORNUM, 16));
    if (m_nKind == KIND_OIL || m_nKind == KIND_FORCE) {
        test->m_SetData.m_nYaLiType = m_nKind == KIND_OIL ? 0 : 1;
        // Sent before the reading thread starts, so this exchange is over before regular reading
        // begins.
        SendSensorSet(3);
    }
    Notice(tr("组网成功!"));
    ui->btnConnet->setText(tr("重新组网"));
    UpdateXiShu();
    m_nState = StateAfterConnect(m_nState, true);
    UpdateBtnState();
    m_pBDThread->Start(m_nKind);
    return 1;
}

// Counterpart of ConnectOK, also called by Connect when the wait dialog ends without a result. The
// reading thread is not started again here.
int CDlgBD::ConnectFaild(bool)
{
    CZEVExp* test = Test();
    gCtrlInfo.m_bAutoRecover = false;
    test->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 352, true);
    test->m_ThreadStates.SetState(CThreadStates::KIND_LINK, 276, true);
    m_pWarn->OnWarning(0, 3, 3);
    test->m_ExpParaTmp.m_bConnected = false;
    m_pDlgProcess->Close();
    Notice(tr("组网失败!"));
    // The reading thread may be in an exchange: the line is closed, the
    // port object stays.
    if (myDataCom)
        myDataCom->ClosePort();
    ui->btnRead->setEnabled(false);
    ui->btnSave->setEnabled(false);
    ui->btnSense->setEnabled(false);
    ui->btnSet->setEnabled(false);
    m_nState = StateAfterConnect(m_nState, false);
    UpdateBtnState();
    return 1;
}

// ---- detection ----

void CDlgBD::on_btnSense_clicked()
{
    CZEVExp* test = Test();
    delete m_pDlgProcess;
    m_pDlgProcess = new CDlgProcess;
    // The reading thread rests during the detection; UndateSense starts it again unless it goes
    // straight into another detection.
    m_pBDThread->Pause();
    ui->btnSense->setEnabled(false);
    test->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 353, true);
    // Started before the dialog is shown, because exec blocks until UndateSense closes it.
    m_pSense->Start(2);
    m_pDlgProcess->SetText(tr("侦测中，请稍候……"), false);
    if (!m_pDlgProcess->isVisible())
        m_pDlgProcess->exec();
}

// Receives the end of a detection. A failure is reported and reading resumes; a success goes to
// the sheet, whose answer decides between another detection and normal reading.
void CDlgBD::UndateSense(bool value, QVector<bool> tempportstat, QVector<float> tempweiyi)
{
    CZEVExp* test = Test();
    if (m_pDlgProcess->m_bActive)
        m_pDlgProcess->Close();
    ui->btnSense->setEnabled(true);
    test->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 352, true);
    if (!value) {
        m_pSense->Finish();
        m_pBDThread->Start(m_nKind);
        Notice(tr("侦测失败，节点连接异常！"));
        return;
    }
    const bool frequency = m_nKind == KIND_FREQUENCY;
    const SenseThread::SLive live = m_pSense->GetLive();
    QVector<bool> present(16, false);
    QVector<float> values(16, 0.0f);
    // The signal's lists may be shorter than 16: with 8 entries, channels 8 to 15 count as absent.
    // The frequency kind takes the raw live values instead of the displacements sent along.
    for (int i = 0; i < 16; ++i) {
        present[i] = i < tempportstat.size() && tempportstat[i];
        values[i] = frequency ? live.fRaw[i] : (i < tempweiyi.size() ? tempweiyi[i] : 0.0f);
    }
    const int again = Sheet() ? Sheet()(frequency, present, values, m_pSense) : int(QDialog::Rejected);
    // Comes after the sheet because the sheet is given the thread to work with.
    m_pSense->Finish();
    if (again == QDialog::Accepted) {
        on_btnSense_clicked();
        return;
    }
    m_pBDThread->Start(m_nKind);
}

// ---- settings, stroke, records ----

void CDlgBD::on_btnSet_clicked()
{
    // The settings go into the test the reading thread converts with (range,
    // coefficient, zero, sensor kind): it rests at the end of its reading
    // until they are in, and reads again afterwards.
    const bool reading = m_pBDThread->Stop();
    ChangeSettings();
    // A thread that was not reading before, for instance without a link, stays stopped.
    if (reading)
        m_pBDThread->Start(m_nKind);
}

// Works on copies inside the dialog; unless it ends with 1, neither the globals nor the test
// change here. on_btnSet_clicked stops the reading thread around this call.
void CDlgBD::ChangeSettings()
{
    CZEVExp* test = Test();
    CDlgSetBD dialog(m_nKind);
    dialog.m_fInit = m_fInit;
    dialog.m_fPer = m_fPer;
    dialog.m_nDir = gCtrlInfo.m_nBDKind;
    dialog.m_nBDChannel = gCtrlInfo.m_nBDChannel;
    dialog.init();
    if (dialog.exec() != 1)
        return;
    gCtrlInfo.m_nBDChannel = dialog.m_nBDChannel;
    gCtrlInfo.m_nBDKind = dialog.m_nDir;
    m_fInit = dialog.m_fInit;
    m_fPer = dialog.m_fPer;
    // Direction 0 puts a frequency calibration on the return stroke at once, as
    // on_btnState_clicked does by hand.
    if (m_nKind == KIND_FREQUENCY && dialog.m_nDir == 0)
        m_bState = false;
    if (m_nKind == KIND_OIL || m_nKind == KIND_FORCE) {
        test->m_SetData.m_nYaLiType = m_nKind == KIND_OIL ? 0 : 1;
        if (test->myComboSensorSet(test->m_ExpPara.m_bSwitch, test->m_SetData.m_fYaLiXiShu) == -1)
            Notice(tr("通讯出错，本次油压传感器和压力传感器间的切换失败！请检测无线后再重新切换！"));
    }
}

void CDlgBD::on_btnState_clicked()
{
    // True is the forward stroke and goes to StoreReading as bForward. Switching to the return
    // stroke disables the button, so a second click is possible just after something else has
    // enabled it.
    m_bState = !m_bState;
    if (!m_bState) {
        ui->btnState->setEnabled(false);
        ui->btnState->setText(tr("进程"));
    } else {
        ui->btnState->setText(tr("回程"));
    }
}

void CDlgBD::on_btnRead_clicked()
{
    // Reads nothing itself: it sets m_bRead, and the next value that reaches OnBDValue becomes the
    // record.
    const int channel = gCtrlInfo.m_nBDChannel;
    const bool channelFile = channel >= 0 && channel <= 15 && !m_strFile[channel].isEmpty();
    // Asked before the first record, while the step can still be changed. With an imported step of
    // 2.5 and a set step of 5 the difference is 2.5, so the question appears; the tolerance of
    // 0.0001 absorbs float rounding.
    if (m_vecBD.isEmpty() && m_nState == STATE_RECORDING && channelFile &&
        qAbs(m_fImportPer - m_fPer) > 0.0001f &&
        !Ask(tr("检测到设置的位移步径与导入的步径不一致，如若继续导入参数将无法修改，确定要继续？")))
        return;
    m_nState = STATE_RECORDING;
    m_bSave = false;
    m_bRead = true;
    if (m_bState) {
        ui->btnState->setEnabled(true);
        ui->btnState->setText(tr("回程"));
    }
    UpdateBtnState();
    // This notice and the next one inform the user but do not cancel the pending read; direction
    // and range reach StoreReading with the plan.
    if (!m_bState && !m_vecBD.isEmpty() && m_vecBD.last().fValue1 <= 0.00001f)
        Notice(tr("标定预设值已达到0！"));
    if (m_nKind == KIND_FORCE && m_bState && !m_vecBD.isEmpty() &&
        m_vecBD.last().fValue1 >= Test()->m_SetData.m_convYaLi.m_fRange)
        Notice(tr("标定预设值已达到最大量程！"));
}

void CDlgBD::on_btnBack_clicked()
{
    if (m_vecBD.isEmpty()) {
        Notice(tr("无数据可进行回退！"));
        return;
    }
    if (!Ask(tr("确定要进行回退么？")))
        return;
    // Records can be taken back from the end only, one per confirmed press.
    m_vecBD.removeLast();
    UpdateData();
}

// ---- leaving ----

void CDlgBD::StopWorkers()
{
    // Asks both threads to end, then waits 0.8 s and up to 60 further seconds, also for a running
    // link attempt. The limit keeps a stuck thread from holding the screen for ever; the
    // destructor copes with threads that still run.
    m_pSense->Finish();
    m_pBDThread->Finish();
    ZevSleep(800);
    for (int i = 0; i < 60 && (m_pBDThread->m_bRun || Running(m_pSense) || Running(m_pConnect)); ++i)
        ZevSleep(1000);
}

void CDlgBD::on_btnRet_clicked()
{
    // Reading pauses while the question is open and continues if the user stays.
    m_pBDThread->Pause();
    const bool unsaved = m_nState == STATE_RECORDING && !m_bSave;
    if (!Ask(unsaved ? tr("数据还没有保存，确定要退出吗？") : tr("确定要退出吗？"))) {
        m_pBDThread->Continue();
        return;
    }
    StopWorkers();
    Test()->m_ExpParaTmp.m_nYaLiZero = 0;
    accept();
}

// QDialog calls reject for the Escape key, so that way out also passes the question and the
// orderly stop.
void CDlgBD::reject()
{
    on_btnRet_clicked();
}

// ---- point correction ----

void CDlgBD::on_tbShow_clicked(const QModelIndex& index)
{
    // Corrects one entry of the imported frequency table by hand. Allowed for the displacement
    // column of a live frequency calibration whose channel has a file and whose step equals the
    // imported one, since the set value is looked up in that table.
    if (m_nKind != KIND_FREQUENCY || m_vecBD.isEmpty() || m_nState == STATE_FILE)
        return;
    const int channel = gCtrlInfo.m_nBDChannel;
    if (channel < 0 || channel > 15 || m_strFile[channel].isEmpty())
        return;
    const int row = index.row();
    if (index.column() != 3 || row < 0 || row >= m_vecBD.size() || qAbs(m_fImportPer - m_fPer) > 0.0001f)
        return;
    BiaoDing_Struct& point = m_vecBD[row];
    CDlgKeyNum pad(tr("理论位移%1mm对应频率").arg(double(point.fValue1), 0, 'f', 0),
                   QString::number(double(point.fValue2), 'f', 0), QCursor::pos(), 0, 9999999, nullptr);
    pad.SetLimit(false, 0);
    if (pad.exec() != QDialog::Accepted)
        return;
    // The reading thread converts through this table: it is changed between two readings.
    const bool reading = m_pBDThread->Stop();
    CSetSensor& s = Test()->m_SetSensor;
    QVector<float>& disp = s.m_vecWeiYi[channel];
    QVector<float>& freq = s.m_vecReading[channel];
    // The two tables are matched by index, so the loop stops at the shorter one. For a record with
    // set value 5, the entry whose displacement is 5 within 0.0001 gets the typed frequency.
    for (int i = 0; i < disp.size() && i < freq.size(); ++i)
        if (qAbs(disp[i] - point.fValue1) <= 0.0001f)
            freq[i] = pad.m_fValue;
    if (reading)
        m_pBDThread->Start(m_nKind);
    // All records are converted anew, since one changed table entry can affect several of them;
    // the measured frequency in fValue2 stays.
    for (BiaoDing_Struct& p : m_vecBD)
        p.fValue3 = GetWeiYi(p.fValue2);
    UpdateData();
}

// ---- saving and opening ----

void CDlgBD::Saved()
{
    Notice(tr("保存数据成功!"));
    // Reading is not started again: from here on the screen shows a file, and the connect button
    // closes it.
    m_pBDThread->Stop();
    m_nState = STATE_FILE;
    UpdateBtnState();
    // Set after UpdateBtnState, which may itself write m_bSave.
    m_bSave = true;
}

// Appends pairs with equal indexes, so the caller passes empty lists.
void CDlgBD::PointLists(QVector<float>& disp, QVector<float>& freq) const
{
    for (const BiaoDing_Struct& p : m_vecBD) {
        disp.append(p.fValue1);
        freq.append(p.fValue2);
    }
}

// On failure it tells the user and returns false; records and state stay, so saving can be tried
// again.
bool CDlgBD::WriteSensorFile(const QString& name, const QString& path)
{
    QVector<float> disp, freq;
    PointLists(disp, freq);
    if (gCtrlInfo.SaveSensorFile(name, path, disp, freq, gCtrlInfo.m_nBDKind != 0) != 1) {
        Notice(tr("保存失败，文件未能写入！"));
        return false;
    }
    return true;
}

void CDlgBD::SetChannelTable(int channel, const QVector<float>& disp, const QVector<float>& freq)
{
    // The reading thread converts through these tables: the callers stop it first.
    const int n = std::min(disp.size(), freq.size());
    CSetSensor& s = Test()->m_SetSensor;
    // Cut to the common length so that each displacement has its frequency: 12 and 10 entries
    // leave 10 in both. The channel must be from 0 to 15, which the callers check.
    s.m_vecWeiYi[channel] = disp.mid(0, n);
    s.m_vecReading[channel] = freq.mid(0, n);
    // Only the slope of the fitted line is kept.
    float a = 0, b = 0;
    GetAlgAB(s.m_vecWeiYi[channel], s.m_vecReading[channel], n, a, b);
    s.m_fSlope[channel] = a;
}

void CDlgBD::on_btnSave_clicked()
{
    if (m_vecBD.size() < 3) {
        Notice(tr("数据太少，保存失败！请确保至少有三条数据！"));
        return;
    }
    const int channel = gCtrlInfo.m_nBDChannel;
    // Replacing is offered for a frequency channel that already has a file; answering no leads to
    // SaveFile and a new name.
    if (m_nKind == KIND_FREQUENCY && channel >= 0 && channel <= 15 && !m_strFile[channel].isEmpty()) {
        if (Ask(tr("要替换当前传感器参数吗?"))) {
            // The old file goes only when the new one is complete (the write is atomic).
            if (!WriteSensorFile(QString(), m_strFile[channel]))
                return;
            QVector<float> disp, freq;
            PointLists(disp, freq);
            // With the file written, the channel's table is replaced too, so later conversions use
            // the saved points.
            m_pBDThread->Stop();
            SetChannelTable(channel, disp, freq);
            Saved();
            return;
        }
    }
    SaveFile();
}

void CDlgBD::SaveFile()
{
    // An invalid or already used name brings the keyboard back; cancelling, a failed write or
    // success ends the loop. An existing file is not overwritten here.
    for (;;) {
        CDlgKeyChar pad(QString(), tr("保存文件名"), 15);
        CAtomicWrite::MakeDir(BiaoDingFolder());
        if (pad.exec() != QDialog::Accepted)
            return;
        const QString name = pad.m_strText.trimmed();
        const QString path = m_nKind == KIND_FREQUENCY ? gCtrlInfo.GetSensorFilePath(name)
                                                       : gCtrlInfo.GetBiaoDingFilePath(name, m_nKind);
        if (path.isEmpty()) {
            // A name that is not one plain file name would leave the folder.
            Notice(tr("文件名无效，请重新输入保存文件名！"));
            continue;
        }
        if (gCtrlInfo.CheckFileExist(path)) {
            Notice(tr("保存失败，文件已存在！请重新输入保存文件名!"));
            continue;
        }
        if (m_nKind == KIND_FREQUENCY) {
            if (!WriteSensorFile(name, path))
                return;
        } else if (gCtrlInfo.SaveBiaoDingFile(0, name, path, m_vecBD.size(), m_nKind == KIND_GRID ? 2 : 3,
                                              m_vecBD, m_fPer) != 1) {
            Notice(tr("保存失败，文件未能写入！"));
            return;
        }
        Saved();
        return;
    }
}

void CDlgBD::on_btnOpen_clicked()
{
    const bool sensorFile = m_nKind == KIND_FREQUENCY;
    int action = 0;
    QString path;
    if (!Browser() ||
        Browser()(sensorFile ? SensorFolder() : BiaoDingFolder(), tr("文件列表(本机上所有传感器文件)"),
                  Extension(m_nKind), action, path) != QDialog::Accepted)
        return;
    if (!sensorFile) {
        // Read into a local list first, so a file that cannot be opened leaves the present records
        // untouched.
        QVector<BiaoDing_Struct> points;
        if (!QFileInfo(path).isFile() || !gCtrlInfo.OpenBiaoDingFile(0, path, points)) {
            Notice(tr("此文件保存格式不对或者已被损坏！可以尝试升级软件!"));
            return;
        }
        m_vecBD = points;
        m_nState = STATE_FILE;
        UpdateData();
        UpdateBtnState();
        return;
    }
    QVector<float> disp, freq;
    float step = 2.5f;
    int direction = 1;
    if (gCtrlInfo.OpenSensorFile(path, disp, freq, step, direction) != 1) {
        Notice(tr("此文件保存格式不对或者已被损坏！可以尝试升级软件!"));
        return;
    }
    // Showing a file takes over its step and direction and fills the records, but leaves the
    // channel tables alone; importing does the opposite with the tables.
    if (action == 1) {
        m_fPer = step;
        gCtrlInfo.m_nBDKind = direction;
        m_vecBD = RecordsFromSensorFile(disp, freq, direction);
        m_nState = STATE_FILE;
        UpdateData();
        UpdateBtnState();
        return;
    }
    ImportSensorFile(path, disp, freq, step);
}

// Makes a sensor file the conversion table of the current channel. All checks come before the
// first change, so a refused import leaves everything as it was.
void CDlgBD::ImportSensorFile(const QString& path, const QVector<float>& disp, const QVector<float>& freq,
                              float step)
{
    const int channel = gCtrlInfo.m_nBDChannel;
    if (channel < 0 || channel > 15) {
        Notice(tr("请先在设置选择一个通道作为标定通道！"));
        return;
    }
    if (!ImportStepOk(step)) {
        Notice(tr("导入失败，该传感器文件步径不为2.5mm的倍数！"));
        return;
    }
    // The tables are replaced between two readings; a thread that was
    // reading goes on with the new ones.
    const bool reading = m_pBDThread->Stop();
    SetChannelTable(channel, disp, freq);
    // A file still on show is closed, which also empties the records, so the calibration starts
    // afresh with the new table.
    if (m_nState == STATE_FILE) {
        m_nState = STATE_IDLE;
        Init();
        UpdateBtnState();
    }
    // A path here marks the channel as having a table: OnBDValue then shows displacements, and
    // correcting points or replacing the file becomes possible. The step is kept to compare it
    // with the one set by the user.
    m_strFile[channel] = path;
    m_fImportPer = step;
    Notice(tr("导入参数到当前通道成功！"));
    if (reading)
        m_pBDThread->Start(m_nKind);
}
