/*
 * Collects one upload server entry (octets, port, name and platform) in m_Address and hands it to
 * the shown test's address book. The widgets mirror m_Address: the event filter installed on them
 * turns presses into keypads, an accepted pad writes its value into m_Address, and SetInfo draws
 * the edits again. OK checks address, port, test and name in that order and then leaves the
 * decision to AddTSAdress. A result of 1 accepts the dialog; otherwise it stays open.
 */
#include "TSAdressDlg.h"

#include "ui_TSAdressDlg.h"

#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgKeySel.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsPlatforms.h"
#include "CScreenSize.h"
#include "CZEVExp.h"

#include <QMouseEvent>

namespace {

// Scales the screen centre by 1.2 across and by yFactor down. On an 800 by 480 screen a factor of
// 1.2 gives (481, 289) and 0.8 gives (481, 193).
QPoint PadPoint(double yFactor)
{
    return QPoint(static_cast<int>((CScreenSize::Width() / 2) * 1.2 + 1),
                  static_cast<int>((CScreenSize::Height() / 2) * yFactor + 1));
}

} // namespace

TSAdressDlg::TSAdressDlg(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TSAdressDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("新建"));
    // The combo takes the full label list, offered or not, so that its index is also the protocol
    // number; PickPlatform stores that index.
    ui->cbGPRSGuiFan->addItems(CGprsPlatforms::Labels());
    ui->cbGPRSGuiFan->setCurrentIndex(0);
    m_Address.strName.clear();
    const int local[4] = {127, 0, 0, 1};
    for (int k = 0; k < 4; ++k)
        m_Address.nIP[k] = local[k];
    m_Address.nPort = 5005;
    m_Address.nProtocol = 0;
    SetInfo();
    for (QWidget* w : {static_cast<QWidget*>(ui->IPEdit_1), static_cast<QWidget*>(ui->IPEdit_2),
                       static_cast<QWidget*>(ui->IPEdit_3), static_cast<QWidget*>(ui->IPEdit_4),
                       static_cast<QWidget*>(ui->PortEdit), static_cast<QWidget*>(ui->AdressName_Edit),
                       static_cast<QWidget*>(ui->cbGPRSGuiFan)})
        w->installEventFilter(this);
    adjustSize();
    setFixedSize(size());
}

TSAdressDlg::~TSAdressDlg()
{
    delete ui;
}

QPoint TSAdressDlg::KeypadPoint()
{
    return PadPoint(1.2);
}

void TSAdressDlg::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

// These are combo indices, not row numbers: 2 and 9 are left out, so a plain count can't replace
// the list.
QList<int> TSAdressDlg::OfferedPlatforms()
{
    return {0, 1, 3, 4, 5, 6, 7, 8, 10};
}

// Redraws the edits from m_Address. The platform combo is not touched here; PickPlatform keeps it
// and nProtocol in step.
void TSAdressDlg::SetInfo()
{
    QLineEdit* octets[] = {ui->IPEdit_1, ui->IPEdit_2, ui->IPEdit_3, ui->IPEdit_4};
    for (int k = 0; k < 4; ++k)
        octets[k]->setText(QString::number(m_Address.nIP[k]));
    ui->PortEdit->setText(QString::number(m_Address.nPort));
    ui->AdressName_Edit->setText(m_Address.strName);
}

bool TSAdressDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The combo's own list would also show platforms that are not offered, so presses and double
    // clicks end here and PickPlatform opens instead. A disabled combo swallows them too.
    if (watched == ui->cbGPRSGuiFan) {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return CModalDialog::eventFilter(watched, event);
        if (ui->cbGPRSGuiFan->isEnabled())
            PickPlatform();
        return true;
    }
    // The pad runs modally inside this filter; the press goes on to the base class once the pad
    // has closed.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->IPEdit_1)
            IPEdit_clicked(1);
        else if (watched == ui->IPEdit_2)
            IPEdit_clicked(2);
        else if (watched == ui->IPEdit_3)
            IPEdit_clicked(3);
        else if (watched == ui->IPEdit_4)
            IPEdit_clicked(4);
        else if (watched == ui->PortEdit)
            PortEdit_clicked();
        else if (watched == ui->AdressName_Edit)
            AdressName_Edit_clicked();
    }
    return CModalDialog::eventFilter(watched, event);
}

void TSAdressDlg::IPEdit_clicked(int k)
{
    if (k < 1 || k > 4)
        return;
    // k counts from 1, so the third edit writes nIP[2]. The pad refuses values outside 0 to 255,
    // and a cancelled pad leaves the octet as it was.
    CDlgKeyNum pad(QStringLiteral("IP"), QString::number(m_Address.nIP[k - 1]), KeypadPoint(), 0, 255);
    if (pad.exec() == QDialog::Accepted)
        m_Address.nIP[k - 1] = static_cast<int>(pad.m_fValue);
    SetInfo();
}

void TSAdressDlg::PortEdit_clicked()
{
    // The keypad takes what the form always took; the book refuses a port
    // above 65535 when the entry is saved.
    CDlgKeyNum pad(tr("端口"), QString::number(m_Address.nPort), KeypadPoint(), 1, 99999);
    if (pad.exec() == QDialog::Accepted)
        m_Address.nPort = static_cast<int>(pad.m_fValue);
    SetInfo();
}

void TSAdressDlg::AdressName_Edit_clicked()
{
    // The pad accepts one to eight characters after trimming, so the name stays empty until a pad
    // has been accepted.
    CDlgKeyChar pad(m_Address.strName, tr("自定义名称"), 8);
    if (pad.exec() == QDialog::Accepted)
        m_Address.strName = pad.m_strText;
    SetInfo();
}

void TSAdressDlg::PickPlatform()
{
    setFocus();
    CDlgKeySel pad(PadPoint(0.8), 1, false);
    pad.m_strTitle = tr("传输规范");
    const QList<int> offered = OfferedPlatforms();
    // Pad items count from 1. All rows start disabled, then the offered platforms fill them
    // without gaps: row 3 shows combo entry 3, because entry 2 is left out.
    for (int i = 1; i <= 15; ++i)
        pad.m_bEnable[i] = false;
    for (int i = 0; i < offered.size(); ++i) {
        pad.m_strItem[i + 1] = ui->cbGPRSGuiFan->itemText(offered.at(i));
        pad.m_bEnable[i + 1] = true;
    }
    pad.init();
    if (pad.exec() != QDialog::Accepted)
        return;
    // Row and protocol numbers differ, so the choice is found again by its text: the first row
    // gives index 0.
    const int index = ui->cbGPRSGuiFan->findText(pad.m_strSel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    ui->cbGPRSGuiFan->setCurrentIndex(index);
    m_Address.nProtocol = index;
}

void TSAdressDlg::on_OK_BTN_clicked()
{
    if (m_Address.nIP[0] == 0 && m_Address.nIP[1] == 0 && m_Address.nIP[2] == 0 && m_Address.nIP[3] == 0) {
        Notice(tr("IP地址中不能全为0！"));
        return;
    }
    // The keypad starts at 1 and the default is 5005, so a zero here comes from code that filled
    // the public m_Address itself.
    if (m_Address.nPort == 0) {
        Notice(tr("端口号不能为0！"));
        return;
    }
    const int slot = gCtrlInfo.m_nCurExp;
    CZEVExp* exp = slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
    if (!exp)
        return;
    if (m_Address.strName.isEmpty()) {
        Notice(tr("自定义名称不能为空？"));
        return;
    }
    // The overwrite question goes along as a callback, so this dialog doesn't search the book
    // itself. It yields true on an answer of 1.
    const int added = exp->AddTSAdress(m_Address, [slot] {
        CDlgMsgQuestion question(slot, tr("此名称已经存在,是否覆盖?"), false);
        return question.exec() == 1;
    });
    // Any result but 1 keeps the dialog open with the entry as typed. A port of 70000 passes the
    // keypad's limit of 99999 and gets its message here.
    if (added == 1)
        accept();
    else if (m_Address.nPort > 65535)
        Notice(tr("端口号不能大于65535！"));
}

void TSAdressDlg::on_CANCEL_BTN_clicked()
{
    reject();
}
