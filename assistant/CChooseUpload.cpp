/*
 * Asks for one of two ways to upload: either upload button stores the choice in m_bWifi and
 * accepts, while the third rejects and leaves m_bWifi as it was, so the flag counts only after an
 * accepted exec().
 */
#include "CChooseUpload.h"

#include "ui_CChooseUpload.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CPadPlacement.h"

CChooseUpload::CChooseUpload(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint |
                               Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_bWifi(false), ui(new Ui::CChooseUpload)
{
    ui->setupUi(this);
    for (QPushButton* b : {ui->WifiUpload, ui->NormalUpload, ui->pushButton})
        b->setFont(gCtrlInfo.m_font3);
    adjustSize();
    setFixedSize(size());
}

CChooseUpload::~CChooseUpload()
{
    delete ui;
}

void CChooseUpload::SetPoint(QPoint point)
{
    // With the point at y 400 and a height of 100, the wished rectangle covers rows 300 to 399.
    CPadPlacement::Place(this, QRect(point.x(), point.y() - height(), width(), height()));
}

void CChooseUpload::on_WifiUpload_clicked()
{
    m_bWifi = true;
    accept();
}

void CChooseUpload::on_NormalUpload_clicked()
{
    m_bWifi = false;
    accept();
}

void CChooseUpload::on_pushButton_clicked()
{
    reject();
}
