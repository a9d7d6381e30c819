/*
 * Shows the upload menu for one test and closes with the chosen action in m_nAction for the caller
 * to carry out. The constructor enables the keys from the test's upload and GPS states. Most keys
 * store their action and accept at once; the upload key first runs the set-up dialog and accepts
 * only if that was accepted.
 */
#include "CDlgDataUp.h"

#include "ui_CDlgDataUp.h"

#include "CDlgMsgBox.h"
#include "CDlgSetGPRS.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPadPlacement.h"
#include "CTerminalUpload.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

CDlgDataUp::CDlgDataUp(int test, int type, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nAction(-1), m_nExp(test), ui(new Ui::CDlgDataUp)
{
    Q_UNUSED(type);
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFont(gCtrlInfo.m_font2);
    // With no such test, the words 320 and 336 stand in, so the keys can still be worked out.
    CZEVExp* exp = test >= 0 && test < 3 ? pZEVExp[test] : nullptr;
    const int upload = exp ? exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS) : 320;
    const int gps = exp ? exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS) : 336;
    const CTerminalUpload::Keys keys = CTerminalUpload::MenuKeys(upload, gps);
    ui->btnGps->setEnabled(keys.gps);
    ui->btnGprs->setEnabled(keys.upload);
    ui->btnReGprs->setEnabled(keys.resume);
    ui->btnFinishGprs->setEnabled(keys.end);
    if (keys.gpsEnds)
        ui->btnGps->setText(tr("结束GPS"));
    ui->btnCancel->setEnabled(true);
}

CDlgDataUp::~CDlgDataUp()
{
    delete ui;
}

void CDlgDataUp::SetPoint(QPoint p)
{
    // Above the point, twice as high, and kept on a screen too small for that.
    const int h = 2 * height();
    // For a dialog 150 high and a point at y 500, h is 300 and the area runs from 200 to 499.
    CPadPlacement::Place(this, QRect(p.x(), p.y() - h, width(), h));
}

void CDlgDataUp::Choose(int action)
{
    m_nAction = action;
    accept();
}

void CDlgDataUp::on_btnGps_clicked()
{
    Choose(CTerminalUpload::ActionGps);
}

void CDlgDataUp::on_btnGprs_clicked()
{
    if (gCtrlInfo.GetYQBH().trimmed().isEmpty()) {
        CDlgMsgBox(tr("仪器编号为空！请先在配置界面中配置本机的仪器编号！"), 0, 0).exec();
        reject();
        return;
    }
    // Set before the set-up runs, so after a cancelled set-up it still holds the upload action:
    // callers must go by the dialog result.
    m_nAction = CTerminalUpload::ActionUpload;
    hide();
    CDlgSetGPRS setup(nullptr);
    if (setup.exec() != QDialog::Accepted) {
        reject();
        return;
    }
    CZEVExp* exp = m_nExp >= 0 && m_nExp < 3 ? pZEVExp[m_nExp] : nullptr;
    if (exp) {
        // A fresh upload forgets the record position, while a resumed one keeps it. The flag was
        // stored by the set-up dialog just accepted.
        if (!exp->m_bGprsResumeUp)
            exp->m_nGprsRecord = -1;
        CTerminalUpload::XuZhouWarnPile(*exp, [](const QString& text) { CDlgMsgBox(text, 0, 0).exec(); });
    }
    accept();
}

void CDlgDataUp::on_btnReGprs_clicked()
{
    Choose(CTerminalUpload::ActionResume);
}

void CDlgDataUp::on_btnFinishGprs_clicked()
{
    Choose(CTerminalUpload::ActionEnd);
}

void CDlgDataUp::on_btnCancel_clicked()
{
    reject();
}
