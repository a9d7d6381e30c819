/*
 * Offers the actions for a single file and reports the pressed button as a number in m_nResult. It
 * does no file work itself: the constructor words the buttons for the mode, and the opener decides
 * what each number means. Return leaves m_nResult at -1.
 */
#include "CDlgSensorOpt.h"
#include "ui_CDlgSensorOpt.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CScreenSize.h"

#include <QPushButton>

CDlgSensorOpt::CDlgSensorOpt(int mode, QString title, QString name, QString size, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nResult(-1), m_nMode(mode), ui(new Ui::CDlgSensorOpt)
{
    ui->setupUi(this);
    setWindowTitle(title);
    ui->lbFileName->setText(name);
    ui->lbFileSize->setText(size);
    ui->lbFileName->hide();
    ui->lbFileTime->hide();
    setFont(gCtrlInfo.m_font1);
    const QSize screen = CScreenSize::Size();
    // Two thirds of the screen, halved for the big layout: 1200 pixels give 800, or 400.
    int width = screen.width() * 2 / 3;
    if (gCtrlInfo.m_bBigLayout)
        width /= 2;
    setFixedWidth(width);
    for (QPushButton* button : {ui->BtnOpen, ui->BtnExport, ui->BtnDel, ui->BtnReturn}) {
        button->setFont(gCtrlInfo.m_font2);
        button->setFixedHeight(screen.height() / 9);
    }
    if (mode == 1)
        ui->BtnExport->setText(tr("导入到本地"));
    if (mode < 3) {
        ui->groupBox_3->hide();
        ui->lbFileSize->hide();
    }
    // In mode 2 the second button leads to a channel, while mode 1 words it as a copy to the
    // instrument.
    if (mode == 2) {
        ui->BtnOpen->setText(tr("打开"));
        ui->BtnExport->setText(tr("导入到通道"));
    }
    // Comes after the hiding and the texts, so the height fits what is left.
    adjustSize();
    setFixedSize(this->size());
}

CDlgSensorOpt::~CDlgSensorOpt()
{
    delete ui;
}

void CDlgSensorOpt::on_BtnOpen_clicked()
{
    m_nResult = 1;
    accept();
}

void CDlgSensorOpt::on_BtnExport_clicked()
{
    m_nResult = 2;
    accept();
}

void CDlgSensorOpt::on_BtnDel_clicked()
{
    m_nResult = 3;
    accept();
}

void CDlgSensorOpt::on_BtnReturn_clicked()
{
    reject();
}
