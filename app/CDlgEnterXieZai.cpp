/*
 * Lets the user pick manual or automatic unloading, starting from manual. OK copies the choice
 * into m_nMode and accepts; the cancel key and reject() both run on_btnCancel_clicked, which
 * closes only after a confirmation.
 */
#include "CDlgEnterXieZai.h"

#include "ui_CDlgEnterXieZai.h"

#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"

CDlgEnterXieZai::CDlgEnterXieZai(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nMode(0), ui(new Ui::CDlgEnterXieZai)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}").arg(gCtrlInfo.m_nLayout1));
    ui->btnOK->setFont(gCtrlInfo.m_font3);
    ui->btnCancel->setFont(gCtrlInfo.m_font3);
    m_nMode = 0;
    ui->rBtnHandle->setChecked(true);
    ui->rBtnAuto->setChecked(false);
    adjustSize();
    setFixedSize(size());
}

CDlgEnterXieZai::~CDlgEnterXieZai()
{
    delete ui;
}

QString CDlgEnterXieZai::ModalText() const
{
    return ui->label->text();
}

void CDlgEnterXieZai::on_rBtnHandle_clicked()
{
    // Both keys are set by hand, so one stays checked even if they share no button group.
    ui->rBtnHandle->setChecked(true);
    ui->rBtnAuto->setChecked(false);
}

void CDlgEnterXieZai::on_rBtnAuto_clicked()
{
    ui->rBtnHandle->setChecked(false);
    ui->rBtnAuto->setChecked(true);
}

void CDlgEnterXieZai::on_btnOK_clicked()
{
    m_nMode = ui->rBtnHandle->isChecked() ? 0 : 1;
    accept();
}

void CDlgEnterXieZai::on_btnCancel_clicked()
{
    CDlgMsgQuestion question(gCtrlInfo.m_iCurExp, tr("确定要不进入卸载吗？"), false);
    // The base class's reject() is called by name: the override here leads back to this method and
    // would ask again without end.
    if (question.exec() == 1)
        CModalDialog::reject();
}

void CDlgEnterXieZai::reject()
{
    on_btnCancel_clicked();
}
