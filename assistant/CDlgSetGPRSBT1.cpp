/*
 * Fills the upload settings from the test in one of three slots and, on OK, writes the instrument
 * number back to that test. Focus entering a field does not start typing in it: the event filter
 * opens a pad for it instead. The serial number, the extra text and the position are read from the
 * test, but OK leaves them unstored. An instrument number is required, so an empty one is reported
 * both while filling and on OK.
 */
#include "CDlgSetGPRSBT1.h"

#include "ui_CDlgSetGPRSBT1.h"

#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CFieldPads.h"
#include "CGlobals.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "QAssitantLoadCtrl.h"

#include <QEvent>

namespace {

// Gives null for a slot outside 0 to 2 and passes on a null held by a slot, so callers must test
// the result.
CZEVExp* ExpOf(int slot)
{
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

} // namespace

CDlgSetGPRSBT1::CDlgSetGPRSBT1(int nExp, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nExp(nExp), ui(new Ui::CDlgSetGPRSBT1)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(
        QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}").arg(2 * gCtrlInfo.m_nLayout1));
    ui->btnOK->setFont(gCtrlInfo.m_font3);
    ui->btnCancel->setFont(gCtrlInfo.m_font3);
    // The size is fixed only after the fonts and field widths are set, since both change the room
    // the layout needs.
    adjustSize();
    setFixedSize(size());

    Init();

    for (QWidget* w : {static_cast<QWidget*>(ui->edInstID), static_cast<QWidget*>(ui->edLiuID),
                       static_cast<QWidget*>(ui->edX), static_cast<QWidget*>(ui->edY),
                       static_cast<QWidget*>(ui->btnOK), static_cast<QWidget*>(ui->btnCancel)})
        w->setEnabled(true);
    for (QLineEdit* e : {ui->edInstID, ui->edLiuID, ui->edSGZH, ui->edX, ui->edY})
        e->installEventFilter(this);
    // The window's first focus must not land on a field: that would open its
    // keypad before anybody touched it.
    ui->btnCancel->setFocus();
}

CDlgSetGPRSBT1::~CDlgSetGPRSBT1()
{
    delete ui;
}

void CDlgSetGPRSBT1::NoNumber()
{
    CDlgMsgBox(tr("仪器编号为空！请先在配置界面中配置本机的仪器编号！"), 0, 0).exec();
}

void CDlgSetGPRSBT1::Init()
{
    CZEVExp* exp = ExpOf(m_nExp);
    if (!exp)
        return;
    // Six decimals are shown, so 116.4 reads 116.400000.
    ui->edX->setText(QString::number(exp->m_SetInit.m_fLongitude, 'f', 6));
    ui->edY->setText(QString::number(exp->m_SetInit.m_fLatitude, 'f', 6));
    if (exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == QAssitantLoadCtrl::EXP_CLOSED) {
        // A closed test keeps the number it was uploaded with.
        ui->edInstID->setText(exp->m_SetGPRS.m_strDeviceNo);
    } else {
        // In any state but closed the number comes from this instrument's configuration; it is
        // trimmed, so one made of spaces counts as empty.
        const QString own = gCtrlInfo.GetYQBH().trimmed();
        if (own.isEmpty()) {
            ui->edInstID->clear();
            NoNumber();
        } else {
            ui->edInstID->setText(own);
        }
    }
    ui->edLiuID->setText(exp->m_SetGPRS.m_strSerialNo);
    ui->edSGZH->setText(exp->m_SetGPRS.m_strGprsExtra);
}

bool CDlgSetGPRSBT1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn)
        return CModalDialog::eventFilter(watched, event);
    if (watched == ui->edInstID) {
        CFieldPads::EditText(this, ui->edInstID, tr("设备编号"), TEXT_MAX);
        // Returning true swallows the focus event, so the line edit does not handle it and the pad
        // does the editing.
        return true;
    }
    if (watched == ui->edLiuID) {
        CFieldPads::EditText(this, ui->edLiuID, tr("流水号"), SERIAL_MAX);
        return true;
    }
    if (watched == ui->edSGZH) {
        CFieldPads::EditText(this, ui->edSGZH, QString(), TEXT_MAX);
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
    return CModalDialog::eventFilter(watched, event);
}

void CDlgSetGPRSBT1::on_btnOK_clicked()
{
    if (ui->edInstID->text().trimmed().isEmpty()) {
        NoNumber();
        return;
    }
    if (CZEVExp* exp = ExpOf(m_nExp))
        exp->m_SetGPRS.m_strDeviceNo = ui->edInstID->text();
    accept();
}

void CDlgSetGPRSBT1::on_btnCancel_clicked()
{
    reject();
}
