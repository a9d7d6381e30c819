/*
 * Collects and checks the upload settings of one test and announces them before it accepts. The
 * constructor fills the fields through Init(), which may leave one pending step, the Wi-Fi join or
 * the link check, for exec() to run. A link check starts from cleared states in gCtrlInfo, and
 * UpdateText() turns those states and the test's upload word into label texts and enabled buttons.
 * OK validates the fields, stores them in the test, calls CBtUpload::SendInfo and repeats the
 * check before it accepts. Keypads and the server book open from eventFilter().
 */
#include "CDlgSetGPRSBT.h"

#include "ui_CDlgSetGPRSBT.h"

#include "CBtUpload.h"
#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CFieldPads.h"
#include "CGlobals.h"
#include "CGprsPlatforms.h"
#include "CGprsResume.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CThreadStates.h"
#include "CWifiLinkState.h"
#include "CZEVExp.h"
#include "InspectionDlg.h"
#include "QDlgSetWifi.h"
#include "TSAdressSelDlg.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

namespace {

const int kTextMax = 15;
const int kSerialMax = 24;
// The protocol number for which CheckPara() asks for a 10-digit device number and a 6-digit serial
// number.
const int kXuzhou = 8;

QString Red(const QString& text)
{
    return QStringLiteral("<b><font color=red>") + text + QStringLiteral("</font></b>");
}

// The TCP client connects for each exchange by itself: it counts as open
// once it exists. The serial port must really be open.
bool TransportOpen()
{
    if (!myGprsCom)
        return false;
    if (myGprsCom->m_nType == CMyGPRS::TypeTcp)
        return myGprsCom->MySock() != nullptr;
    return myGprsCom->IsOpen();
}

} // namespace

CDlgSetGPRSBT::CDlgSetGPRSBT(int test, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nExp(test), m_bSending(false), m_bCheckOk(true), ui(new Ui::CDlgSetGPRSBT),
      m_pWifi(new QDlgSetWifi(nullptr)), m_pending(PendingNone)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(
        QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}").arg(2 * gCtrlInfo.m_nLayout1));
    for (QPushButton* b : {ui->btnOK, ui->btnCancel, ui->btnBJD})
        b->setFont(gCtrlInfo.m_font3);
    if (Tcp()) {
        ui->btnWifi->show();
        ui->lbShow1->setText(tr("Wifi 状态："));
        ui->btnBJD->setVisible(gSoftwareType == 2);
    } else {
        ui->btnWifi->hide();
        ui->btnBJD->hide();
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->edInstID), static_cast<QWidget*>(ui->edLiuID),
                       static_cast<QWidget*>(ui->edX), static_cast<QWidget*>(ui->edY),
                       static_cast<QWidget*>(ui->cbGPRSGuiFan)})
        w->installEventFilter(this);
    // An upload word other than 320 locks the settings; UpdateText() applies the same rule again
    // after each refresh.
    if (UploadWord() != 320) {
        for (QWidget* w : {static_cast<QWidget*>(ui->btnOK), static_cast<QWidget*>(ui->cbGPRSGuiFan),
                           static_cast<QWidget*>(ui->edInstID), static_cast<QWidget*>(ui->edLiuID),
                           static_cast<QWidget*>(ui->edX), static_cast<QWidget*>(ui->edY)})
            w->setEnabled(false);
    }
    ui->lbSGZH->setVisible(gGPRSHead == 2);
    ui->edSGZH->setVisible(gGPRSHead == 2);
    adjustSize();
    setFixedSize(size());
    ui->edSGZH->installEventFilter(this);
    // The first focus must not land on a field: that would open its keypad.
    ui->btnCancel->setFocus();
    Init();
    // Stays disabled for the life of the dialog, as UpdateText() does not enable it either: the
    // number is filled in by Init(), not typed.
    ui->edInstID->setEnabled(false);
}

CDlgSetGPRSBT::~CDlgSetGPRSBT()
{
    // Created without a parent, so Qt does not delete it along with this dialog.
    delete m_pWifi;
    delete ui;
}

CZEVExp* CDlgSetGPRSBT::Exp() const
{
    return m_nExp >= 0 && m_nExp < 3 ? pZEVExp[m_nExp] : nullptr;
}

// Without a test the answer is 320, the one value that leaves the settings editable.
int CDlgSetGPRSBT::UploadWord() const
{
    const CZEVExp* exp = Exp();
    return exp ? exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS) : 320;
}

bool CDlgSetGPRSBT::Tcp() const
{
    return myGprsCom && myGprsCom->m_nType == CMyGPRS::TypeTcp;
}

void CDlgSetGPRSBT::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

// Lets Qt paint changed labels and buttons before a check goes on in the same thread. Waiting
// clicks are delivered here as well, so a button that must not fire again has to be disabled
// first.
void CDlgSetGPRSBT::ProcessEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void CDlgSetGPRSBT::FillServers()
{
    CZEVExp* exp = Exp();
    ui->cbGPRSGuiFan->clear();
    if (!exp)
        return;
    for (const sTSAddress& entry : exp->m_vecTSAddress)
        ui->cbGPRSGuiFan->addItem(entry.strName);
    // Brings a stale index back into the list: with 3 entries an index of 5 becomes 2. With an
    // empty list it becomes -1, then 0, and since 0 is not below the count of 0 the box ends with
    // no selection.
    if (exp->m_nTSAddress >= exp->m_vecTSAddress.size())
        exp->m_nTSAddress = exp->m_vecTSAddress.size() - 1;
    if (exp->m_nTSAddress < 0)
        exp->m_nTSAddress = 0;
    ui->cbGPRSGuiFan->setCurrentIndex(exp->m_nTSAddress < ui->cbGPRSGuiFan->count() ? exp->m_nTSAddress : -1);
}

void CDlgSetGPRSBT::Init()
{
    CZEVExp* exp = Exp();
    if (!exp)
        return;
    FillServers();
    ui->edX->setText(QString::number(exp->m_SetInit.m_fLongitude, 'f', 6));
    ui->edY->setText(QString::number(exp->m_SetInit.m_fLatitude, 'f', 6));
    // Resuming is offered only for a recovered test that has a record position of 0 or more;
    // otherwise the upload can only begin from the start.
    if (!exp->m_bRecover || exp->m_nGprsRecord < 0) {
        ui->rBtnBegin->setEnabled(true);
        ui->rBtnBegin->setChecked(true);
        ui->rBtnRecover->setEnabled(false);
        ui->rBtnRecover->setChecked(false);
    } else {
        ui->rBtnBegin->setEnabled(true);
        ui->rBtnRecover->setEnabled(true);
        ui->rBtnRecover->setChecked(exp->m_bGprsResumeUp);
        ui->rBtnBegin->setChecked(!exp->m_bGprsResumeUp);
    }
    // In state 263 the test keeps the device number already stored with it; in other states the
    // instrument's configured number is shown, with a notice when it is empty.
    if (exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 263) {
        ui->edInstID->setText(exp->m_SetGPRS.m_strDeviceNo);
    } else {
        const QString own = gCtrlInfo.GetYQBH().trimmed();
        ui->edInstID->setText(own);
        if (own.isEmpty())
            Notice(tr("仪器编号为空！请先在配置界面中配置本机的仪器编号！"));
    }
    ui->edLiuID->setText(exp->m_SetGPRS.m_strSerialNo);
    if (gGPRSHead == 2)
        ui->edSGZH->setText(exp->m_SetGPRS.m_strGprsExtra);

    // Opens the transport only when it is not open yet, and does nothing without myGprsCom. A
    // result of 0 from OpenPort and a transport still closed afterwards both count as failure; the
    // dialog goes on either way.
    if (!TransportOpen() && myGprsCom) {
        CGprsResume::ReleaseGpsPort();
        myGprsCom->InitMyGPRS();
        myGprsCom->SetTime(500, 500, 500);
        if (myGprsCom->OpenPort("/dev/ttyS2", 9600) == 0 || !TransportOpen())
            Notice(tr("打开串口失败，当前串口不存在或者已被占用！"));
    }
    if (gCtrlInfo.m_nSendMode == 0)
        UpdateText(1);
    // A pair state of -1 means that no check result stands. The step that gets one is only noted
    // here, because Init() runs inside the constructor; exec() carries it out. The Wi-Fi join
    // comes first only when gGPRSType is 1 and no network is joined.
    if (gCtrlInfo.m_nPairState == -1) {
        const bool noNetwork = CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp).isEmpty();
        m_pending = gGPRSType == 1 && noNetwork ? PendingWifi : PendingCheck;
    } else {
        UpdateText(1);
        if (UploadWord() != 320)
            ui->btnCheck->setEnabled(false);
    }
}

int CDlgSetGPRSBT::exec()
{
    // Taken and cleared before it runs, so another exec() does not repeat the step.
    const Pending pending = m_pending;
    m_pending = PendingNone;
    if (pending == PendingWifi) {
        on_btnWifi_clicked();
        const bool joined = !CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp).isEmpty();
        // Without a joined network neither the check nor OK makes sense; the Wi-Fi button stays
        // available for another try.
        ui->btnCheck->setEnabled(joined);
        ui->btnOK->setEnabled(joined);
    } else if (pending == PendingCheck) {
        // Shown early because the modal loop starts only after the check, whose progress text
        // would otherwise not be seen.
        show();
        on_btnCheck_clicked();
    }
    return CModalDialog::exec();
}

// Mode 0 shows the busy text and locks the input, any other mode shows the results. The order
// matters, since later steps override earlier ones: first everything is enabled, then the mode
// applies, then the pair state, then the upload word. In mode 1 with word 320, pair state 1 leaves
// OK enabled and pair state 2 disables it. With another word the settings are locked whatever the
// pair state, while the check and cancel buttons stay usable.
void CDlgSetGPRSBT::UpdateText(int mode)
{
    const int word = UploadWord();
    ui->btnCheck->setEnabled(true);
    ui->btnCancel->setEnabled(true);
    if (word == 320)
        ui->btnOK->setEnabled(true);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->edSGZH), static_cast<QWidget*>(ui->edX), static_cast<QWidget*>(ui->edY)})
        w->setEnabled(true);
    // Moves the focus to the dialog itself. Disabling a field that holds the focus would hand it
    // to the next one, and its FocusIn would open a keypad.
    setFocus();
    if (mode == 0) {
        const QString text = m_bSending ? tr("正在传送参数，请稍等…") : tr("检测中……");
        ui->lbBT->setText(text);
        ui->lbSock->setText(text);
        for (QWidget* w : {static_cast<QWidget*>(ui->btnCheck), static_cast<QWidget*>(ui->btnCancel),
                           static_cast<QWidget*>(ui->btnOK), static_cast<QWidget*>(ui->edX),
                           static_cast<QWidget*>(ui->edY), static_cast<QWidget*>(ui->cbGPRSGuiFan),
                           static_cast<QWidget*>(ui->edInstID), static_cast<QWidget*>(ui->edLiuID),
                           static_cast<QWidget*>(ui->edSGZH), static_cast<QWidget*>(ui->btnBJD)})
            w->setEnabled(false);
    } else {
        const auto pair = [](int v) {
            switch (v) {
            case 0:
                return Red(tr("未配对"));
            case 1:
                return tr("已成功配对");
            case 2:
                return Red(tr("配对中断"));
            case -1:
                return Red(tr("检测失败"));
            default:
                return QString();
            }
        };
        const auto net = [](int v) {
            switch (v) {
            case 0:
                return Red(tr("未连接"));
            case 1:
                return tr("已成功连接");
            case 2:
                return Red(tr("连接中断"));
            case -1:
                return Red(tr("检测失败"));
            default:
                return QString();
            }
        };
        ui->lbBT->setText(pair(gCtrlInfo.m_nPairState));
        ui->lbSock->setText(net(gCtrlInfo.m_nLinkState));
        // Only GPS state 1 replaces the coordinates with the test's stored position; in other
        // states what the user typed stays.
        if (gCtrlInfo.m_nGpsState == 1) {
            if (const CZEVExp* exp = Exp()) {
                ui->edX->setText(QString::number(exp->m_SetInit.m_fLongitude, 'f', 6));
                ui->edY->setText(QString::number(exp->m_SetInit.m_fLatitude, 'f', 6));
            }
        }
        for (QWidget* w : {static_cast<QWidget*>(ui->cbGPRSGuiFan), static_cast<QWidget*>(ui->edLiuID),
                           static_cast<QWidget*>(ui->btnBJD)})
            w->setEnabled(true);
    }
    if (gCtrlInfo.m_nPairState != 1)
        ui->btnOK->setEnabled(false);
    if (word != 320) {
        for (QWidget* w : {static_cast<QWidget*>(ui->btnOK), static_cast<QWidget*>(ui->cbGPRSGuiFan),
                           static_cast<QWidget*>(ui->edInstID), static_cast<QWidget*>(ui->edLiuID),
                           static_cast<QWidget*>(ui->edX), static_cast<QWidget*>(ui->edY),
                           static_cast<QWidget*>(ui->edSGZH)})
            w->setEnabled(false);
    }
}

void CDlgSetGPRSBT::on_btnCheck_clicked()
{
    CZEVExp* exp = Exp();
    // Disabled before events are processed, or a second click waiting in the queue would start a
    // check inside this one.
    ui->btnCheck->setEnabled(false);
    ProcessEvents();
    if (!exp)
        return;
    // With upload word 322 and a standing pair no new check is made, so the known states are not
    // cleared.
    if (UploadWord() == 322 && gCtrlInfo.m_nPairState == 1)
        return;
    // Cleared before the check, so a pair or link state that gets no new value is shown as a
    // failed detection, not as the earlier result.
    gCtrlInfo.m_nPairState = -1;
    gCtrlInfo.m_nLinkState = -1;
    gCtrlInfo.m_nCardState = -1;
    UpdateText(0);
    ProcessEvents();
    const bool tcp = Tcp();
    const int check = CBtUpload::LinkCheck(*exp, tcp);
    UpdateText(1);
    if (check != CBtUpload::CheckDone) {
        // This handler only ever clears the flag; on_btnOK_clicked() sets it before the call and
        // reads it afterwards.
        m_bCheckOk = false;
        const QString message = CBtUpload::CheckMessage(check, tcp);
        if (!message.isEmpty())
            Notice(message);
    }
    ui->btnCheck->setEnabled(true);
}

void CDlgSetGPRSBT::on_btnWifi_clicked()
{
    if (m_pWifi->exec() != QDialog::Accepted)
        return;
    // Without a gateway address the upload peer stays as it was.
    const QString peer = m_pWifi->GateWay();
    if (peer.isEmpty() || !myGprsCom)
        return;
    const int port = m_pWifi->Port();
    // The only place the upload peer is chosen: the joined network's gateway.
    qInfo() << "upload peer set to the Wi-Fi gateway" << peer << "port" << port;
    myGprsCom->SetIPAndPort(peer, port);
    myGprsCom->SetSockNULL();
    myGprsCom->InitSock();
    if (!myGprsCom->IsSockConnected()) {
        // A second connection attempt makes up the ten seconds the peer gets.
        myGprsCom->InitSock();
        // A failed connection is only logged. When exec() started this step, it sets the buttons
        // by the joined network, not by this socket.
        if (!myGprsCom->IsSockConnected())
            qWarning("Connecting Faild!");
    }
}

// Takes over an order chosen in InspectionDlg: clock, serial number, inspection type and record.
// Cancelling the order dialog changes nothing here.
void CDlgSetGPRSBT::on_btnBJD_clicked()
{
    CZEVExp* exp = Exp();
    if (!exp)
        return;
    InspectionDlg order(false, nullptr);
    if (order.exec() != QDialog::Accepted)
        return;
    CBtUpload::SetClockFromOrder(order.GetStrDateTime(), order.IsValidOfDateTime());
    ui->edLiuID->setText(order.GetBJDNum());
    exp->m_nInspectionType = order.m_inspection.m_bRoad ? 1 : 0;
    // Only type 0 takes its pile from the order; for a road inspection the test keeps the pile it
    // has.
    if (exp->m_nInspectionType == 0) {
        // The designation comes from the order server: it goes into the
        // packets as it is, and a file name made of it is checked where the
        // test's files are named.
        const QString pile = order.GetPierPileNo();
        // The name is fetched before the lock is taken, so m_DataMutex is held just for the
        // assignment.
        QMutexLocker lock(&exp->m_DataMutex);
        exp->m_SetInit.m_strPile = pile;
    }
    exp->m_Inspection = order.m_inspection;
    // Fills an empty field so that the emptiness check of on_btnOK_clicked() passes; a number
    // already entered is kept.
    if (ui->edSGZH->text().trimmed().isEmpty())
        ui->edSGZH->setText(QStringLiteral("No"));
}

// Returns 1 when the input is usable; the first rule broken shows its notice and returns 0, so the
// user sees one message at a time.
int CDlgSetGPRSBT::CheckPara()
{
    const CZEVExp* exp = Exp();
    if (!exp)
        return 0;
    const int index = ui->cbGPRSGuiFan->currentIndex();
    if (index < 0 || index >= exp->m_vecTSAddress.size()) {
        Notice(tr("请选择一个传输协议！"));
        return 0;
    }
    const QString serial = ui->edLiuID->text().trimmed();
    const QString device = ui->edInstID->text().trimmed();
    // A lone 0 counts as not filled in. The text is trimmed first, so blanks around the 0 make no
    // difference.
    if (serial.isEmpty() || serial == QLatin1String("0")) {
        Notice(tr("流水号无效，请输入流水号！"));
        return 0;
    }
    if (device.isEmpty() || device == QLatin1String("0")) {
        Notice(tr("仪器编号无效，请输入仪器编号！"));
        return 0;
    }
    if (exp->m_SetInit.m_strProject.trimmed().isEmpty()) {
        Notice(tr("工程名称为空，请输入工程名称！"));
        return 0;
    }
    if (exp->m_SetGPRS.m_nProtocol == kXuzhou) {
        if (!CGprsPlatforms::FixedDigits(device, 10)) {
            Notice(tr("输入有误，仪器编号长度为10且全为数字！"));
            return 0;
        }
        if (!CGprsPlatforms::FixedDigits(serial, 6)) {
            Notice(tr("输入有误，流水号长度为6且全为数字！"));
            return 0;
        }
    }
    return 1;
}

void CDlgSetGPRSBT::on_btnOK_clicked()
{
    CZEVExp* exp = Exp();
    if (!exp)
        return;
    if (ui->edInstID->text().trimmed().isEmpty()) {
        Notice(tr("仪器编号为空！请先在配置界面中配置本机的仪器编号！"));
        return;
    }
    if (gGPRSHead == 2 && ui->edSGZH->text().trimmed().isEmpty()) {
        Notice(tr("上岗证号为空！请输入上岗证号！"));
        return;
    }
    // Uploads running at the same time must share one address and port, so a differing one is
    // refused before anything is stored.
    if (gCtrlInfo.JudgeGPRSIPAndPort(m_nExp) == 0) {
        Notice(tr("多个试验同时上传时，请保持IP和端口一致！"));
        return;
    }
    if (!CheckPara())
        return;
    // From here on the fields are in the test's settings, even when a later step refuses; the
    // dialog then stays open and the next OK writes them again.
    exp->m_SetInit.m_fLongitude = ui->edX->text().toFloat();
    exp->m_SetInit.m_fLatitude = ui->edY->text().toFloat();
    exp->m_SetGPRS.m_strDeviceNo = ui->edInstID->text().trimmed();
    exp->m_SetGPRS.m_strSerialNo = ui->edLiuID->text().trimmed();
    if (gGPRSHead == 2)
        exp->m_SetGPRS.m_strGprsExtra = ui->edSGZH->text().trimmed();
    exp->m_SetGPRS.m_nProtocol = exp->m_vecTSAddress.at(ui->cbGPRSGuiFan->currentIndex()).nProtocol;
    if (gCtrlInfo.m_nPairState != 1) {
        Notice(tr("蓝牙未配对成功，无法使用此传输方式！"));
        return;
    }
    gCtrlInfo.m_nSendMode = 0;
    exp->m_bGprsResumeUp = ui->rBtnRecover->isChecked();
    // Refuses only when neither state is 1: link 1 with card 0 passes, link 0 with card 0 does
    // not.
    if (gCtrlInfo.m_nLinkState != 1 && gCtrlInfo.m_nCardState != 1) {
        Notice(tr("请确保已插入SD卡且容量充足！"));
        return;
    }
    ui->btnOK->setEnabled(false);
    const int verdict = CBtUpload::SendInfo(*exp, 0);
    ui->btnOK->setEnabled(true);
    // An empty message stands for an accepted announcement; any text is shown and keeps the dialog
    // open.
    const QString refusal = CBtUpload::AnnounceMessage(verdict);
    if (!refusal.isEmpty()) {
        Notice(refusal);
        return;
    }
    ui->btnOK->setEnabled(false);
    // While set, UpdateText(0) says that parameters are being sent instead of that a check is
    // running. It is cleared right after the check, so a later manual check shows its own text.
    m_bSending = true;
    // Must be true beforehand, because the check only reports failure. A check that returns early,
    // as with upload word 322 and a standing pair, therefore counts as passed.
    m_bCheckOk = true;
    on_btnCheck_clicked();
    m_bSending = false;
    if (!m_bCheckOk) {
        ui->btnOK->setEnabled(true);
        return;
    }
    ui->btnOK->setEnabled(true);
    accept();
}

void CDlgSetGPRSBT::on_btnCancel_clicked()
{
    reject();
}

// Replaces typing by keypads: a field that gains the focus opens its pad, and the event is
// consumed. Every other event goes on to the base class.
bool CDlgSetGPRSBT::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->edInstID) {
            CFieldPads::EditText(this, ui->edInstID, tr("设备编号"), kTextMax);
            return true;
        }
        if (watched == ui->edLiuID) {
            CFieldPads::EditText(this, ui->edLiuID, tr("流水号"), kSerialMax);
            return true;
        }
        if (watched == ui->edSGZH) {
            CFieldPads::EditText(this, ui->edSGZH, tr("上岗证号"), kTextMax);
            return true;
        }
        if (watched == ui->edX) {
            CFieldPads::EditNumber(this, ui->edX, tr("经度坐标"));
            return true;
        }
        if (watched == ui->edY) {
            CFieldPads::EditNumber(this, ui->edY, tr("纬度坐标"));
            return true;
        }
    }
    // Presses on the server box are consumed even when it is disabled, so its own drop-down list
    // does not open; an enabled box opens the address book instead.
    if (watched == ui->cbGPRSGuiFan &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        if (ui->cbGPRSGuiFan->isEnabled())
            PickServer();
        return true;
    }
    return CModalDialog::eventFilter(watched, event);
}

void CDlgSetGPRSBT::PickServer()
{
    // When the book closes and this window becomes active again, its focus widget gets a FocusIn;
    // with the focus on the dialog no keypad opens.
    setFocus();
    TSAdressSelDlg book(nullptr);
    book.exec();
    // The book keeps its adds and deletes also when the selection is
    // cancelled: the list never shows an entry that is gone.
    FillServers();
}
