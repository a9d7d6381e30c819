/*
 * Builds the form and frees it again; its one slot does nothing.
 */
#include "CDlgFile.h"

#include "ui_CDlgFile.h"

CDlgFile::CDlgFile(QWidget* parent) : CModalDialog(parent), ui(new Ui::CDlgFile)
{
    ui->setupUi(this);
}

CDlgFile::~CDlgFile()
{
    delete ui;
}

void CDlgFile::on_BtnDelAll_clicked() {}
