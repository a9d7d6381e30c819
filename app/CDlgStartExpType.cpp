/*
 * Preselects the radio buttons from the test in the slot and, on OK, turns the selection back into
 * numbers in that test. The mode decides in the constructor which buttons are visible. An empty or
 * invalid slot still gives a working dialog, but then nothing is read or written.
 */
#include "CDlgStartExpType.h"
#include "ui_CDlgStartExpType.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

CDlgStartExpType::CDlgStartExpType(int test, int mode, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nTest(test), m_nMode(mode), ui(new Ui::CDlgStartExpType)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);

    CZEVExp* exp = (test >= 0 && test < 3) ? pZEVExp[test] : nullptr;
    if (mode == MODE_PLAIN) {
        ui->groupBox_3->hide();
        ui->rBtnHandle->hide();
        ui->rBtnAuto_2->hide();
        ui->rBtnAuto->show();
    } else if (mode == MODE_CYCLIC) {
        ui->groupBox_3->show();
        ui->rBtnHandle->show();
        ui->rBtnAuto_2->show();
        ui->rBtnAuto->hide();
        if (exp) {
            const int unloading = exp->m_ExpParaTmp.m_nXieChoice;
            // Any other stored value leaves the selection that the form itself starts with.
            if (unloading == 0 || unloading == 1) {
                ui->rBtnHandle->setChecked(unloading == 0);
                ui->rBtnAuto_2->setChecked(unloading == 1);
            }
        }
    }

    if (exp) {
        // 0 and 1 have their own buttons; every other value counts as half automatic, which OK
        // stores as 2.
        const int loading = exp->m_ExpPara.m_nLoadMode;
        if (loading == 0)
            ui->rBtnNoAuto->setChecked(true);
        else if (loading == 1)
            ui->rBtnAuto->setChecked(true);
        else
            ui->rBtnHalfAuto->setChecked(true);
        if (exp->m_ExpPara.m_bProtect)
            ui->rBtnYes->setChecked(true);
        else
            ui->rBtnNo->setChecked(true);
    }

    ui->btnOK->setFont(gCtrlInfo.m_font3);
    ui->btnCancel->setFont(gCtrlInfo.m_font3);
    // The size is fixed only after the groups were shown or hidden, so it fits what is visible.
    adjustSize();
    setFixedSize(size());
}

CDlgStartExpType::~CDlgStartExpType()
{
    delete ui;
}

QString CDlgStartExpType::ModalText() const
{
    return windowTitle();
}

void CDlgStartExpType::on_btnOK_clicked()
{
    CZEVExp* exp = (m_nTest >= 0 && m_nTest < 3) ? pZEVExp[m_nTest] : nullptr;
    if (exp) {
        // The slot is looked up afresh here, not kept from the constructor. With neither automatic
        // button checked the mode becomes 0.
        exp->m_ExpPara.m_nLoadMode = ui->rBtnAuto->isChecked() ? 1 : ui->rBtnHalfAuto->isChecked() ? 2 : 0;
        exp->m_ExpPara.m_bProtect = ui->rBtnYes->isChecked();
        exp->m_ExpParaTmp.m_nXieChoice = ui->rBtnHandle->isChecked() ? 0 : 1;
    }
    accept();
}

void CDlgStartExpType::on_btnCancel_clicked()
{
    // Calls the base class directly: the dialog's own reject leads back to this slot and would
    // recurse without end.
    CModalDialog::reject();
}

void CDlgStartExpType::reject()
{
    on_btnCancel_clicked();
}
