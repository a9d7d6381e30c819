/*
 * Shows a modal prompt whose hint is chosen by m_bLoad, and hands the operator's answer back
 * through accept() or reject().
 */
#include "CDlgPumpStates.h"

#include "ui_CDlgPumpStates.h"

CDlgPumpStates::CDlgPumpStates(bool isLoad, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_bLoad(isLoad), ui(new Ui::CDlgPumpStates)
{
    ui->setupUi(this);
    // Must follow setupUi(), which creates the lbHint label written here.
    init();
}

CDlgPumpStates::~CDlgPumpStates()
{
    delete ui;
}

void CDlgPumpStates::init()
{
    ui->lbHint->setText(QString());
    ui->lbHint->setText(m_bLoad ? tr("请确认油泵处于加载档位(出油)!") : tr("请确认油泵处于卸载档位(回油)!"));
}

// Reads the label back, so it matches what init() last wrote.
QString CDlgPumpStates::ModalText() const
{
    return ui->lbHint->text();
}

void CDlgPumpStates::on_btnOK_clicked()
{
    accept();
}

void CDlgPumpStates::on_btnCancel_clicked()
{
    reject();
}
