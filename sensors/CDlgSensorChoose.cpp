/*
 * Offers up to sixteen channels as radio buttons and, in save mode, a name field filled through an
 * on-screen pad. A click on a radio goes through Choose into m_nChannel, which stays 0 until then.
 * OK accepts only when a channel is chosen and, for saving, a name is given; otherwise it shows a
 * notice and stays open.
 */
#include "CDlgSensorChoose.h"
#include "ui_CDlgSensorChoose.h"

#include "CDlgKeyChar.h"
#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CGlobals.h"

#include <QEvent>
#include <QRadioButton>

#include <algorithm>

CDlgSensorChoose::CDlgSensorChoose(int mode, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nChannel(0), m_nMode(mode), ui(new Ui::CDlgSensorChoose)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font2);
    const bool save = mode == MODE_SAVE;
    setWindowTitle(save ? tr("保存") : tr("导入"));
    ui->gBoxChoose->setTitle(save ? tr("请选择需要保存的表") : tr("请选择需要导入的表"));
    ui->gBoxSave->setVisible(save);
    ui->lbSave->setVisible(save);
    ui->edSave->setVisible(save);
    ui->edSave->installEventFilter(this);
    // The form has sixteen radios, so the sensor count is held to 0-16: a count of 20 shows 16.
    const int shown = std::min(16, std::max(0, SENSORNUM));
    for (int i = 1; i <= 16; ++i) {
        auto* radio = findChild<QRadioButton*>(QString("rBtn%1").arg(i));
        radio->setVisible(i <= shown);
        connect(radio, &QRadioButton::clicked, this, [this, i] { Choose(i); });
    }
    // Sized after the hiding above, so the fixed size fits the visible controls.
    adjustSize();
    setFixedSize(size());
}

CDlgSensorChoose::~CDlgSensorChoose()
{
    delete ui;
}

void CDlgSensorChoose::Choose(int channel)
{
    m_nChannel = channel;
}

bool CDlgSensorChoose::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edSave && event->type() == QEvent::FocusIn) {
        // Focus leaves the field before the pad opens; otherwise its return when the pad closes
        // would be another FocusIn and open the pad again.
        setFocus();
        CDlgKeyChar pad(ui->edSave->text(), tr("传感器型号"), 15);
        if (pad.exec() == QDialog::Accepted)
            ui->edSave->setText(pad.m_strText);
        return true;
    }
    return CModalDialog::eventFilter(watched, event);
}

void CDlgSensorChoose::on_btnOK_clicked()
{
    if (m_nChannel < 1) {
        CDlgMsgBox(tr("请选择一个表!"), 0, 0).exec();
        return;
    }
    m_strName = ui->edSave->text().trimmed();
    if (m_nMode == MODE_SAVE && m_strName.isEmpty()) {
        CDlgMsgBox(tr("请输入传感器型号!"), 0, 0).exec();
        return;
    }
    accept();
}

void CDlgSensorChoose::on_btnCancel_clicked()
{
    reject();
}
