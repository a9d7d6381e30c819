/*
 * Lets the instrument model and the service switches be chosen and writes them to globals on OK.
 * The mode decides in the constructor which groups are hidden, and OK later reads that hidden
 * state to know which globals it may set. Nothing is written before OK.
 */
#include "CDlgInstType.h"

#include "ui_CDlgInstType.h"

#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CGlobals.h"

#include <QRadioButton>

CDlgInstType::CDlgInstType(int mode, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::CDlgInstType), m_nMode(mode)
{
    ui->setupUi(this);
    ui->cBoxQuanXian->setChecked(gbAllowSet);
    ui->cBoxPrint->setChecked(gbDebug);
    ui->cBoxDebugFile->setChecked(gbZhuaBao);
    ui->gBoxDW3->hide();
    ui->gBoxDW5->show();
    // The software type is tested before the sensor count, because two of the models have 8
    // sensors and only the type tells them apart.
    if (gSoftwareType == 1)
        ui->rBtnZO5Z->setChecked(true);
    else if (SENSORNUM == 4)
        ui->rBtnVO5V->setChecked(true);
    else
        ui->rBtnZU5V->setChecked(true);
    if (mode == 0) {
        ui->gBoxDebug->hide();
        ui->btnCancel->hide();
    } else if (mode == 2) {
        ui->lbShow->hide();
        ui->gBoxDW3->hide();
        ui->gBoxDW5->hide();
    }
    // Follows the hiding above, so the fixed size fits only what remains.
    adjustSize();
    setFixedSize(size());
}

CDlgInstType::~CDlgInstType()
{
    delete ui;
}

void CDlgInstType::reject()
{
    // isHidden tells whether the key itself was hidden; isVisible would also be false while the
    // whole dialog is not shown.
    if (ui->btnCancel->isHidden())
        return;
    QDialog::reject();
}

void CDlgInstType::on_btnCancel_clicked()
{
    QDialog::reject();
}

void CDlgInstType::on_btnOK_clicked()
{
    if (!ui->gBoxDW5->isHidden()) {
        struct Model
        {
            QRadioButton* button;
            int sensors;
            int software;
        };
        // Each row pairs a button with its SENSORNUM and gSoftwareType values; the constructor's
        // preselection must agree with this table.
        const Model models[3] = {{ui->rBtnVO5V, 4, 0}, {ui->rBtnZU5V, 8, 0}, {ui->rBtnZO5Z, 8, 1}};
        const Model* chosen = nullptr;
        for (const Model& model : models) {
            if (model.button->isChecked())
                chosen = &model;
        }
        if (!chosen) {
            CDlgMsgBox(tr("请选择当前DW5仪器类型!"), -1, 0).exec();
            return;
        }
        CDlgMsgQuestion confirm(
            -1, tr("当前选择仪器类型为") + chosen->button->text().trimmed() + tr("，请确认！"), false);
        // Declining leaves the dialog open with no global changed, the switches included, since
        // they are stored further down.
        if (confirm.exec() != QDialog::Accepted)
            return;
        SENSORNUM = chosen->sensors;
        gSoftwareType = chosen->software;
    }
    if (!ui->gBoxDebug->isHidden()) {
        gbAllowSet = ui->cBoxQuanXian->isChecked();
        gbDebug = ui->cBoxPrint->isChecked();
        gbZhuaBao = ui->cBoxDebugFile->isChecked();
    }
    accept();
}
