/*
 * Turns the program-wide scan table into list rows and detail text, and passes scan, connect and
 * save requests to the joiner. A scan refills the table and then the list, so a row number is also
 * a record number; details and joins rely on that. The slots do their work on the GUI thread with
 * the buttons disabled, and progress reaches the user through SetLbShow, which the joiner also
 * calls through a callback. Leaving by the back button saves before the dialog closes.
 */
#include "QDlgSetWifiBase.h"

#include "ui_QDlgSetWifi.h"

#include "CDlgLinkPsd.h"
#include "CScreenSize.h"
#include "iwlist.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>

namespace {

const char* const kScrollBarStyle =
    "QScrollBar:vertical {padding: 0px;border-bottom: 60px solid white; border-top: 60px solid white; width: "
    "23px;} "
    "QScrollBar::handle:vertical { width:0px;min-height: "
    "20px;}QScrollBar::add-page,QScrollBar::add-line:vertical{"
    "height:60px;subcontrol-position: bottom;subcontrol-origin: "
    "margin;}QScrollBar::sub-page,QScrollBar::sub-line:"
    "vertical{height:60px;subcontrol-position: top;subcontrol-origin:margin;}"
    "QScrollBar:horizontal {padding: 0px;border-left: 60px solid white; border-right: 60px solid white; "
    "height:23px} "
    "QScrollBar::handle:horizontal { height:0px;min-width: "
    "20px;}QScrollBar::add-page,QScrollBar::add-line:horizontal{"
    "width:60px;subcontrol-position: right;subcontrol-origin: "
    "margin;}QScrollBar::sub-page,QScrollBar::sub-line:"
    "horizontal{width:60px;subcontrol-position: left;subcontrol-origin:margin;}";

const int kPasswordMax = 50;

// The length stops at the first NUL or at size, so a field without a NUL is not read past its end.
QString RecordText(const char* bytes, int size)
{
    return QString::fromLocal8Bit(bytes, int(qstrnlen(bytes, size)));
}

} // namespace

QDlgSetWifiBase::QDlgSetWifiBase(int setUp, QWidget* parent)
    : CModalDialog(parent), ui(new Ui::QDlgSetWifi), m_joiner(setUp)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setGeometry(0, 0, CScreenSize::Width(), CScreenSize::Height());
    setFont(QFont(QStringLiteral("yaheikr"), 21, QFont::Normal));
    ui->list->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    ui->infoTextEdit->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    ui->list->setIconSize(QSize(50, 50));
    // Network names end up in this label; as plain text, a name such as "<b>x</b>" is shown
    // literally instead of being rendered as markup.
    ui->lbShow->setTextFormat(Qt::PlainText);
    // The callback captures this; the joiner is a member, so the callback is not kept there beyond
    // the dialog's life.
    m_joiner.SetStatus([this](bool ok, const QString& text) { SetLbShow(ok, text); });
    // Lists what an earlier scan left in the table, so the dialog can open with rows before any
    // new scan.
    ShowInfo();
}

QDlgSetWifiBase::~QDlgSetWifiBase()
{
    delete ui;
}

QString QDlgSetWifiBase::ModalText() const
{
    return ui->lbShow->text();
}

void QDlgSetWifiBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_BtnExit_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}

void QDlgSetWifiBase::SetBtnEnabled(bool enabled)
{
    ui->btnTest->setEnabled(enabled);
    ui->btnLink->setEnabled(enabled);
    ui->BtnExit->setEnabled(enabled);
}

void QDlgSetWifiBase::SetLbShow(bool ok, const QString& text)
{
    if (text.isEmpty()) {
        ui->lbShow->hide();
        return;
    }
    ui->lbShow->show();
    ui->lbShow->setText(text);
    ui->lbShow->setStyleSheet(ok ? QStringLiteral("color:blue;") : QStringLiteral("color:red;"));
    ui->lbShow->setFont(QFont(QStringLiteral("yaheikr"), 23, QFont::Normal));
    // This delivers waiting clicks as well as paint events, so the buttons have to be disabled
    // before a message that announces blocking work.
    QApplication::processEvents();
}

QString QDlgSetWifiBase::IconNameFromSign(int quality)
{
    // Each bound belongs to the higher level: 69 gives level 3, 70 gives level 4, and 90 or more
    // keeps the initial 5.
    int level = 5;
    if (quality < 10)
        level = 0;
    else if (quality < 30)
        level = 1;
    else if (quality < 50)
        level = 2;
    else if (quality < 70)
        level = 3;
    else if (quality < 90)
        level = 4;
    return QStringLiteral(":/images/WifiSignal_%1.png").arg(level);
}

QIcon QDlgSetWifiBase::GetIconFromSign(int quality)
{
    return QIcon(IconNameFromSign(quality));
}

void QDlgSetWifiBase::ShowInfo()
{
    ui->list->clear();
    // Rows are added in table order with none skipped, which keeps row i equal to record i.
    for (int i = 0; i < totalInfo && i < WifiInfoMax; ++i) {
        const Wifi_Info_Struct& record = myInfo[i];
        ui->list->addItem(new QListWidgetItem(GetIconFromSign(record.iQuality),
                                              RecordText(record.strEssid, sizeof record.strEssid)));
    }
}

void QDlgSetWifiBase::ShowDetail(int row)
{
    if (row < 0 || row >= totalInfo || row >= WifiInfoMax)
        return;
    const Wifi_Info_Struct& record = myInfo[row];
    // Stays "unknown" when the scan saw neither a WPA nor an RSN element, as with an open or a WEP
    // network.
    QString auth = m_joiner.Text("未知");
    if (record.bWpa && record.bWpa2)
        auth = QStringLiteral("WPA/WPA2 PSK");
    else if (record.bWpa)
        auth = QStringLiteral("WPA PSK");
    else if (record.bWpa2)
        auth = QStringLiteral("WPA2 PSK");
    QString cipher = m_joiner.Text("无");
    // The cipher flags count only when encryption is on. An encrypted network that named neither
    // cipher shows "unknown", while an unencrypted one keeps "none" whatever its flags.
    if (record.bEncode) {
        if (record.bTkip && record.bCcmp)
            cipher = QStringLiteral("TKIP/AES");
        else if (record.bTkip)
            cipher = QStringLiteral("TKIP");
        else if (record.bCcmp)
            cipher = QStringLiteral("AES");
        else
            cipher = m_joiner.Text("未知");
    }
    QString text;
    text +=
        m_joiner.Text("网络名称：") + RecordText(record.strEssid, sizeof record.strEssid) + QLatin1Char('\n');
    text += m_joiner.Text("网络地址：") + RecordText(record.strAddress, sizeof record.strAddress) +
            QLatin1Char('\n');
    text += m_joiner.Text("网络验证：") + auth + QLatin1Char('\n');
    text += m_joiner.Text("加密方式：") + cipher + QLatin1Char('\n');
    text += m_joiner.Text("信号质量：") + QStringLiteral("%1%").arg(record.iQuality) + QLatin1Char('\n');
    ui->infoTextEdit->setPlainText(text);
}

int QDlgSetWifiBase::Link(const QString& ssid, const QString& password, int index, bool quiet)
{
    // The row is stored in the joiner as well as passed to it, so a direct call leaves the same
    // selection behind as the connect button does.
    m_joiner.m_nSelRow = index;
    return m_joiner.Link(ssid, password, index, quiet);
}

void QDlgSetWifiBase::on_list_clicked(const QModelIndex&)
{
    // The row is -1 when nothing is current, for instance after the list was cleared.
    const int row = ui->list->currentRow();
    if (row >= 0)
        ShowDetail(row);
}

void QDlgSetWifiBase::on_list_doubleClicked(const QModelIndex&)
{
    on_btnLink_clicked();
}

void QDlgSetWifiBase::on_btnTest_clicked()
{
    SetBtnEnabled(false);
    // Old rows and details go before the scan, since the scan rewrites the records they describe.
    ui->list->clear();
    ui->infoTextEdit->clear();
    const int listed = m_joiner.Scan();
    if (listed < 1) {
        SetLbShow(true, QString());
        // An empty result has two causes: with the interface present no network was found, without
        // it the driver did not load.
        if (m_joiner.CheckRa0())
            SetLbShow(false, m_joiner.Text("没有搜索到网络，请重试！"));
        else
            SetLbShow(false, m_joiner.Text("网卡驱动加载失败，请检测网卡设备！"));
    } else {
        qDebug("List OK!");
        // Has to follow the scan, because it reads the table the scan has just filled.
        ShowInfo();
        SetLbShow(true, QString());
    }
    SetBtnEnabled(true);
}

void QDlgSetWifiBase::on_btnLink_clicked()
{
    SetBtnEnabled(false);
    const int row = ui->list->currentRow();
    if (row < 0 || !ui->list->currentItem()) {
        // The early return needs its own enabling, or the buttons would stay disabled.
        SetBtnEnabled(true);
        SetLbShow(false, m_joiner.Text("请先选择一个网络再进行连接！"));
        return;
    }
    m_joiner.m_nSelRow = row;
    // Name and row are taken before the keyboard opens, because exec runs its own event loop; the
    // join then uses the choice made at the click.
    const QString ssid = ui->list->currentItem()->text();
    CDlgLinkPsd keyboard(m_joiner.OfferedPassword(ssid), QString(), kPasswordMax, nullptr);
    if (keyboard.exec() == QDialog::Accepted) {
        SetLbShow(true, m_joiner.Text("正在连接网络中，请稍候……"));
        qDebug().noquote() << ssid;
        // Handed over before the join, so the password is remembered whatever the join returns.
        m_joiner.RememberPassword(ssid, keyboard.m_strValue);
        Link(ssid, keyboard.m_strValue, row, false);
    }
    // Reached after a cancelled keyboard too, in which case nothing was remembered or joined.
    SetBtnEnabled(true);
}

void QDlgSetWifiBase::on_BtnExit_clicked()
{
    // Saving comes first, while the dialog is still open; accept then ends it with the accepted
    // result.
    m_joiner.SavePsdIni();
    accept();
}
