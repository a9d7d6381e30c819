/*
 * Runs the permission dialog on three shared globals: the permission itself, the auto-close switch
 * and its minutes. The constructor shows their current values, and touching an edit field opens a
 * keypad instead of a text cursor. Opening needs a matching password, closing needs none. Both
 * then leave through on_btnCancel_clicked, the one place that stores the switch and minutes.
 */
#include "CDlgAllow.h"

#include "ui_CDlgAllow.h"

#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPasswordSetting.h"

#include <QEvent>

namespace {
const int kEditWidth = 50;
}

CDlgAllow::CDlgAllow(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(new Ui::CDlgAllow)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    for (QWidget* key : {ui->btnClose, ui->btnOpen, ui->btnCancel})
        key->setFont(gCtrlInfo.m_font3);
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}").arg(kEditWidth));
    ui->edPsd->installEventFilter(this);
    ui->edTime->installEventFilter(this);
    ShowState();
    ui->checkBox->setChecked(gbAutoShutAllow);
    ui->edTime->setEnabled(gbAutoShutAllow);
    ui->edTime->setText(QString::number(giShutTime));
    adjustSize();
    setFixedSize(size());
    // Keeps the initial focus off the edit fields, whose FocusIn would open a keypad at once.
    ui->btnOpen->setFocus();
}

CDlgAllow::~CDlgAllow()
{
    delete ui;
}

void CDlgAllow::ShowState()
{
    ui->lbStates->setText(gbAllow ? QStringLiteral("<b><font color=green>%1</font></b>").arg(tr("已打开"))
                                  : QStringLiteral("<b><font color=red>%1</font></b>").arg(tr("已关闭")));
}

bool CDlgAllow::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && object == ui->edPsd) {
        // Focus leaves the field before the keypad runs; otherwise its return after the keypad
        // closes would raise FocusIn again and reopen it.
        ui->btnOpen->setFocus();
        CDlgKeyChar pad(ui->edPsd->text(), tr("权限密码"), 15);
        pad.SetPasswordMode(true);
        if (pad.exec() == QDialog::Accepted)
            ui->edPsd->setText(pad.m_strText);
        return true;
    }
    if (event->type() == QEvent::FocusIn && object == ui->edTime) {
        ui->btnOpen->setFocus();
        CDlgKeyNum pad(tr("自动关闭权限时间"), ui->edTime->text(), ui->edTime->mapToGlobal(QPoint(0, 0)), 0,
                       0);
        pad.SetLimit(false, 0);
        if (pad.exec() == QDialog::Accepted)
            ui->edTime->setText(QString::number(pad.m_fValue, 'f', 0));
        return true;
    }
    return CModalDialog::eventFilter(object, event);
}

void CDlgAllow::on_checkBox_clicked()
{
    ui->edTime->setEnabled(ui->checkBox->isChecked());
}

void CDlgAllow::on_btnOpen_clicked()
{
    const QString typed = ui->edPsd->text().trimmed();
    if (typed.isEmpty()) {
        CDlgMsgBox(tr("密码输入为空，请输入一个密码!"), 0, 0).exec();
        return;
    }
    if (CPasswordSetting(CPasswordSetting::PERMISSION).Matches(typed)) {
        // Set before ShowState, which reads the global to choose the text and colour.
        gbAllow = true;
        ShowState();
        CDlgMsgBox(tr("权限已打开!"), 0, 0).exec();
        on_btnCancel_clicked();
        return;
    }
    CDlgMsgQuestion again(gCtrlInfo.m_nCurExp, QString(), false);
    again.SetType(0, tr("消息"), tr("密码输入错误,是否重新输入密码?"), tr("是"), tr("否"), QString());
    // "Yes" keeps the dialog open for another try; any other answer leaves it, still storing the
    // switch and minutes.
    if (again.exec() == QDialog::Accepted)
        return;
    on_btnCancel_clicked();
}

void CDlgAllow::on_btnClose_clicked()
{
    gbAllow = false;
    ShowState();
    CDlgMsgBox(tr("权限已关闭!"), 0, 0).exec();
    on_btnCancel_clicked();
}

void CDlgAllow::on_btnCancel_clicked()
{
    // The text is read as a double and cut to an int; an empty or unreadable text gives 0.
    giShutTime = static_cast<int>(ui->edTime->text().toDouble());
    gbAutoShutAllow = ui->checkBox->isChecked();
    accept();
}

void CDlgAllow::reject()
{
    on_btnCancel_clicked();
}
