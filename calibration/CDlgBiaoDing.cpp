/*
 * Runs the full-screen calibration menu: each kind key passes its number to RunKind, which runs
 * one calibration screen and returns to the menu when it closes. The global calibration flag is
 * raised by the constructor and lowered by the exit key, by Escape and by the destructor.
 */
#include "CDlgBiaoDing.h"

#include "ui_CDlgBiaoDing.h"

#include "CDlgBD.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CScreenSize.h"

#include <QFont>

CDlgBiaoDing::CDlgBiaoDing(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_nBDType(-1), ui(new Ui::CDlgBiaoDing)
{
    ui->setupUi(this);
    const QSize screen = CScreenSize::Size();
    setGeometry(0, 0, screen.width(), screen.height());
    setWindowState(windowState() | Qt::WindowFullScreen);
    QFont font(QStringLiteral("yaheikr"), 26);
    font.setWeight(QFont::Normal);
    setFont(font);
    const QFont large(QStringLiteral("yaheikr"), 36);
    for (QWidget* key : {ui->btnBiao1, ui->btnBiao2, ui->btnBiao3, ui->btnBiao4, ui->btnExit})
        key->setFont(large);
    if (screen.height() > 749)
        ui->spacerTop->changeSize(20, 60);
    ui->lbVar->setText(tr("软件版本: %1").arg(gCtrlInfo.GetSoftVer()));
    gCtrlInfo.m_bBiaoDing = true;
}

CDlgBiaoDing::~CDlgBiaoDing()
{
    // However the menu ends, the instrument leaves calibration mode with it.
    gCtrlInfo.m_bBiaoDing = false;
    delete ui;
}

QString CDlgBiaoDing::ModalText() const
{
    return windowTitle();
}

void CDlgBiaoDing::RunKind(int kind)
{
    m_nBDType = kind;
    // Destroyed on return, before the menu takes another key.
    CDlgBD screen(kind);
    screen.exec();
}

void CDlgBiaoDing::on_btnBiao1_clicked()
{
    RunKind(0);
}

void CDlgBiaoDing::on_btnBiao2_clicked()
{
    RunKind(1);
}

void CDlgBiaoDing::on_btnBiao3_clicked()
{
    RunKind(2);
}

void CDlgBiaoDing::on_btnBiao4_clicked()
{
    RunKind(3);
}

void CDlgBiaoDing::on_btnExit_clicked()
{
    gCtrlInfo.m_bBiaoDing = false;
    // Names the base class, since a plain reject() would reach the override below, which calls
    // this slot again without end.
    CModalDialog::reject();
}

void CDlgBiaoDing::reject()
{
    on_btnExit_clicked();
}
