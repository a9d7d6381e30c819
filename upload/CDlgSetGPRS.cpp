/*
 * Lets the user enter and confirm the upload settings of the current test. Init fills the fields
 * from the test, and the event filter replaces typing and the combo's list with touch pads. OK
 * stores the platform, has CheckPara judge the entries, stores the rest and asks for confirmation
 * with Summary. Whether the device and serial fields are enabled is shared state: SetNanjingFields
 * sets it, and CheckPara and Summary skip disabled fields.
 */
#include "CDlgSetGPRS.h"

#include "ui_CDlgSetGPRS.h"

#include "CDlgKeySel.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CFieldPads.h"
#include "CGlobals.h"
#include "CGprsPlatforms.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

#include <QEvent>

namespace {

const int kNanjing = 2;
const int kXuzhou = 8;
const int kTextMax = 15;

} // namespace

CDlgSetGPRS::CDlgSetGPRS(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::CDlgSetGPRS)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(
        QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}").arg(2 * gCtrlInfo.m_nLayout1));
    ui->btnOK->setFont(gCtrlInfo.m_font3);
    ui->btnCancel->setFont(gCtrlInfo.m_font3);
    ui->groupBoxBT->hide();
    // Takes effect as soon as the dialog opens, even if it is cancelled later; it agrees with
    // rBtnRQ being checked below.
    gCtrlInfo.m_nSendMode = 1;
    Init();
    for (QWidget* w : {static_cast<QWidget*>(ui->edInstID), static_cast<QWidget*>(ui->edLiuID),
                       static_cast<QWidget*>(ui->edX), static_cast<QWidget*>(ui->edY),
                       static_cast<QWidget*>(ui->cbPort), static_cast<QWidget*>(ui->cbGPRSGuiFan)})
        w->installEventFilter(this);
    ui->lbPort->hide();
    ui->cbPort->hide();
    const CZEVExp* exp = Shown();
    // Only upload word 320 allows a start, the same condition under which the thread may be set
    // going.
    ui->btnOK->setEnabled(exp && exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS) == 320);
    const bool restored = exp && exp->m_bRecover;
    ui->rBtnRecover->setChecked(restored);
    ui->rBtnBegin->setChecked(!restored);
    // Done after the unused widgets are hidden, so that the fixed size leaves no room for them.
    adjustSize();
    setFixedSize(size());
    ui->rBtnRQ->setChecked(true);
    ui->rBtnBT->setChecked(false);
    // The first focus must not land on a field: that would open its keypad.
    ui->btnCancel->setFocus();
}

CDlgSetGPRS::~CDlgSetGPRS()
{
    delete ui;
}

// Null when the current slot is outside 0 to 2 or holds no test, so each caller has to check. The
// slot is looked up afresh on every call.
CZEVExp* CDlgSetGPRS::Shown()
{
    const int slot = gCtrlInfo.m_nCurExp;
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

void CDlgSetGPRS::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

void CDlgSetGPRS::SetNanjingFields(bool nanjing)
{
    for (QLineEdit* e : {ui->edInstID, ui->edLiuID, ui->edX, ui->edY})
        e->setEnabled(!nanjing);
}

void CDlgSetGPRS::Init()
{
    // Guangdong (10) is listed too, so every platform the address book can
    // give a test is shown and stored as itself.
    ui->cbGPRSGuiFan->clear();
    ui->cbGPRSGuiFan->addItems(CGprsPlatforms::Labels());
    ui->cbPort->clear();
    ui->cbPort->addItem(QStringLiteral("4"));
    ui->cbPort->setCurrentIndex(0);
    const CZEVExp* exp = Shown();
    if (!exp)
        return;
    const int platform = exp->m_SetGPRS.m_nProtocol;
    // The list position is the platform number, so the order of the labels must not change. An
    // unknown number selects nothing (-1), which OK then declines to store.
    ui->cbGPRSGuiFan->setCurrentIndex(platform >= 0 && platform < CGprsPlatforms::Count ? platform : -1);
    ui->edX->setText(QString::number(exp->m_SetInit.m_fLongitude, 'f', 4));
    ui->edY->setText(QString::number(exp->m_SetInit.m_fLatitude, 'f', 4));
    QString device = exp->m_SetGPRS.m_strDeviceNo;
    // In state 263 the test keeps the device number it was given. Otherwise the instrument's own
    // number is proposed, unless that is blank.
    if (exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) != 263) {
        const QString own = gCtrlInfo.GetYQBH().trimmed();
        if (!own.isEmpty())
            device = own;
    }
    ui->edInstID->setText(device);
    ui->edLiuID->setText(exp->m_SetGPRS.m_strSerialNo);
    if (ui->cbGPRSGuiFan->currentText() == CGprsPlatforms::Label(kNanjing))
        SetNanjingFields(true);
    ui->groupBox->setVisible(exp->m_nGprsRecord >= 0);
}

bool CDlgSetGPRS::eventFilter(QObject* watched, QEvent* event)
{
    // Gaining focus opens the pad in place of the keyboard. Returning true keeps the event from
    // the field, which therefore never starts its own editing.
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->edInstID) {
            CFieldPads::EditText(this, ui->edInstID, tr("设备编号"), kTextMax);
            return true;
        }
        if (watched == ui->edLiuID) {
            CFieldPads::EditText(this, ui->edLiuID, tr("流水号"), kTextMax);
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
    // Mouse presses are swallowed even when the combo is disabled, so its built-in list does not
    // open; only an enabled one brings up the pad.
    if (watched == ui->cbGPRSGuiFan &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        if (ui->cbGPRSGuiFan->isEnabled())
            PickPlatform();
        return true;
    }
    return CModalDialog::eventFilter(watched, event);
}

void CDlgSetGPRS::PickPlatform()
{
    // Moves focus to the dialog itself; otherwise a field could regain it when the pad closes and
    // open its own keypad.
    setFocus();
    CDlgKeySel pad(ui->cbGPRSGuiFan->mapToGlobal(QPoint(0, 0)), 1, false);
    pad.m_strTitle = tr("传输规范");
    // The pad's items count from 1, so list entry 0 goes to slot 1, and the limit of 15 keeps the
    // highest slot written at 15.
    for (int i = 0; i < ui->cbGPRSGuiFan->count() && i < 15; ++i)
        pad.m_strItem[i + 1] = ui->cbGPRSGuiFan->itemText(i);
    pad.init();
    if (pad.exec() != QDialog::Accepted)
        return;
    // The pad hands back a text, not an index, so it is looked up again. Without an exact match
    // the previous platform stays.
    const int index = ui->cbGPRSGuiFan->findText(pad.m_strSel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    ui->cbGPRSGuiFan->setCurrentIndex(index);
    const CZEVExp* exp = Shown();
    if (ui->cbGPRSGuiFan->currentText() == CGprsPlatforms::Label(kNanjing)) {
        SetNanjingFields(true);
        ui->groupBox->setVisible(exp && exp->m_nGprsRecord > 0);
    } else {
        SetNanjingFields(false);
        ui->groupBox->hide();
    }
}

// Returns 1 when the entries may be used, and 0 after a notice or when there is no test. The
// platform is read from the test and not from the combo, so the caller must store the new choice
// first.
int CDlgSetGPRS::CheckPara()
{
    const CZEVExp* exp = Shown();
    if (!exp)
        return 0;
    const QString serial = ui->edLiuID->text().trimmed();
    const QString device = ui->edInstID->text().trimmed();
    // For Nanjing the fields are disabled and their contents do not matter, so neither number is
    // tested.
    if (ui->edLiuID->isEnabled()) {
        if (serial.isEmpty() || serial == QLatin1String("0")) {
            Notice(tr("流水号无效，请输入流水号！"));
            return 0;
        }
        if (device.isEmpty() || device == QLatin1String("0")) {
            Notice(tr("仪器编号无效，请输入仪器编号！"));
            return 0;
        }
    }
    if (exp->m_SetInit.m_strProject.trimmed().isEmpty()) {
        Notice(tr("工程名称为空，请输入工程名称！"));
        return 0;
    }
    // Here the lengths are exact: a serial number of "12345" is refused, while "012345" passes.
    // The leading zero counts because the text is tested, not its value.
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

// Reads the fields on screen, except for the pile number, which comes from the test because this
// dialog has no field for it.
QString CDlgSetGPRS::Summary() const
{
    const CZEVExp* exp = Shown();
    QString text = tr("请确保以下参数无误:") + QLatin1Char('\n');
    text += tr("     试验编号：") + (exp ? exp->m_SetInit.m_strPile : QString()) + QLatin1Char('\n');
    text += tr("     传输规范：") + ui->cbGPRSGuiFan->currentText().trimmed() + QLatin1Char('\n');
    if (ui->edInstID->isEnabled())
        text += tr("     设备编号：") + ui->edInstID->text().trimmed() + QLatin1Char('\n');
    if (ui->edLiuID->isEnabled())
        text += tr("       流水号 ：") + ui->edLiuID->text().trimmed() + QLatin1Char('\n');
    text += tr("现在确定要开始上传吗？(确定＝开始上传，取消＝重新输入)      ");
    return text;
}

void CDlgSetGPRS::on_btnOK_clicked()
{
    CZEVExp* exp = Shown();
    if (!exp)
        return;
    // A test whose number the list does not hold keeps its number: never
    // store "no platform" (-1).
    const int index = ui->cbGPRSGuiFan->currentIndex();
    // Stored ahead of CheckPara, which reads it from the test. It therefore stays changed even
    // when the check fails.
    if (index >= 0)
        exp->m_SetGPRS.m_nProtocol = index;
    gCtrlInfo.m_nSendMode = ui->rBtnRQ->isChecked() ? 1 : 0;
    if (!CheckPara())
        return;
    // A text that is no number gives 0. Position and numbers are stored before the question, so
    // they remain in the test if the user declines.
    const float x = ui->edX->text().toFloat();
    const float y = ui->edY->text().toFloat();
    gCtrlInfo.m_fLongitude = x;
    gCtrlInfo.m_fLatitude = y;
    exp->m_SetInit.m_fLongitude = x;
    exp->m_SetInit.m_fLatitude = y;
    exp->m_SetGPRS.m_strDeviceNo = ui->edInstID->text().trimmed();
    exp->m_SetGPRS.m_strSerialNo = ui->edLiuID->text().trimmed();
    exp->m_bGprsResumeUp = ui->rBtnRecover->isChecked();
    // The pile number cannot be entered here, so the dialog closes instead of waiting for a
    // correction.
    if (exp->m_SetInit.m_strPile.trimmed().isEmpty()) {
        Notice(tr("桩号为空，请输入桩号！"));
        reject();
        return;
    }
    CDlgMsgQuestion question(gCtrlInfo.m_nCurExp, Summary(), false);
    question.SetAlign(Qt::AlignLeft);
    // Any other answer leaves the dialog open with its entries for another try.
    if (question.exec() == 1)
        accept();
}

void CDlgSetGPRS::on_btnCancel_clicked()
{
    reject();
}
