/*
 * A small modal chooser whose four keys each store a number in m_nResult and then accept. The
 * caller fills the text fields and calls init before exec.
 */
#include "CDlgFileOpt.h"
#include "ui_CDlgFileOpt.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CScreenSize.h"

#include <QKeyEvent>

CDlgFileOpt::CDlgFileOpt(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nResult(-1), ui(new Ui::CDlgFileOpt)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    const int w = CScreenSize::Width();
    const int h = CScreenSize::Height();
    // On an 800 x 480 screen this gives 533 x 240, with keys 53 high.
    setFixedHeight(h / 2);
    setFixedWidth(2 * w / 3);
    for (QPushButton* button : {ui->BtnOpen, ui->BtnExport, ui->BtnDel, ui->BtnReturn}) {
        button->setFont(gCtrlInfo.m_font2);
        button->setFixedHeight(h / 9);
    }
    adjustSize();
    // Freezes the size that adjustSize settled on, so hiding a line in init cannot resize the
    // window.
    setFixedSize(size());
}

CDlgFileOpt::~CDlgFileOpt()
{
    delete ui;
}

void CDlgFileOpt::init()
{
    const QString texts[3] = {m_strFileName, m_strFileSize, m_strFileTime};
    QLabel* labels[3] = {ui->lbFileName, ui->lbFileSize, ui->lbFileTime};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(texts[i]);
        labels[i]->setHidden(texts[i].isEmpty());
    }
}

QString CDlgFileOpt::ModalText() const
{
    return m_strFileName;
}

void CDlgFileOpt::on_BtnReturn_clicked()
{
    // Set anew although the constructor did so, so a dialog shown twice cannot return an earlier
    // choice.
    m_nResult = -1;
    accept();
}

void CDlgFileOpt::on_BtnDel_clicked()
{
    m_nResult = 2;
    accept();
}

void CDlgFileOpt::on_BtnExport_clicked()
{
    m_nResult = 1;
    accept();
}

void CDlgFileOpt::on_BtnOpen_clicked()
{
    m_nResult = 0;
    accept();
}

void CDlgFileOpt::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Return key: nothing chosen.
    if (event->key() == Qt::Key_Escape) {
        on_BtnReturn_clicked();
        // Without this return the base class would see Escape too, and a plain QDialog would
        // reject instead of accept.
        return;
    }
    CModalDialog::keyPressEvent(event);
}
