/*
 * Offers the upload steps that the current states allow and closes with the chosen one in
 * m_nAction. The constructor reads the test's upload and GPS states and lets CBtUpload::MenuKeys
 * decide which buttons work. The set-up button differs from the others: it runs the set-up dialog
 * from here and, once that is accepted, AfterSetUp() prepares the test's upload position for the
 * next start.
 */
#include "CDlgDataUpBT.h"

#include "ui_CDlgDataUpBT.h"

#include "CBtUpload.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgSetGPRSBT.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPadPlacement.h"
#include "CTerminalUpload.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

CDlgDataUpBT::CDlgDataUpBT(int test, int type, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nAction(-1), m_nExp(test), ui(new Ui::CDlgDataUpBT)
{
    Q_UNUSED(type);
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFont(gCtrlInfo.m_font2);
    // A test number outside 0 to 2 gives no test; the fixed states 320 and 336 and platform 0 then
    // go into MenuKeys instead.
    const CZEVExp* exp = test >= 0 && test < 3 ? pZEVExp[test] : nullptr;
    const int upload = exp ? exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS) : 320;
    const int gps = exp ? exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS) : 336;
    const int platform = exp ? exp->m_SetGPRS.m_nProtocol : 0;
    const CBtUpload::Keys keys =
        CBtUpload::MenuKeys(upload, gps, gCtrlInfo.m_nSendMode, gCtrlInfo.m_nPairState, platform);
    ui->btnGprs->setEnabled(keys.setUp);
    ui->btnUpdateGps->setEnabled(keys.updateGps);
    ui->btnPhoto->setEnabled(keys.photo);
    ui->btnStartGprs->setEnabled(keys.start);
    ui->btnReGprs->setEnabled(keys.resume);
    ui->btnFinishGprs->setEnabled(keys.end);
    ui->btnCancel->setEnabled(true);
    ui->btnGps->hide();
}

CDlgDataUpBT::~CDlgDataUpBT()
{
    delete ui;
}

void CDlgDataUpBT::SetPoint(QPoint p)
{
    // Above the point, twice as high, and kept on a screen too small for that
    // (at 800x480 twice the form is higher than the screen).
    const int h = 2 * height();
    // Doubles the current height, so a form of 200 becomes 400 and a second call would make it
    // 800: call it once per dialog.
    setFixedSize(width(), h);
    CPadPlacement::Place(this, QRect(p.x(), p.y() - h, width(), h));
}

void CDlgDataUpBT::Choose(int action)
{
    m_nAction = action;
    accept();
}

void CDlgDataUpBT::on_btnGps_clicked() {}

void CDlgDataUpBT::on_btnGprs_clicked()
{
    // Set before the checks, so refused paths leave this action too; the dialog result tells
    // whether the set-up went through.
    m_nAction = CBtUpload::ActionSetUp;
    hide();
    if (gCtrlInfo.GetYQBH().trimmed().isEmpty()) {
        CDlgMsgBox(tr("仪器编号为空！请先在配置界面中配置本机的仪器编号！"), 0, 0).exec();
        reject();
        return;
    }
    CZEVExp* exp = m_nExp >= 0 && m_nExp < 3 ? pZEVExp[m_nExp] : nullptr;
    if (!exp) {
        reject();
        return;
    }
    exp->fnAddLog(5, tr("上传设置"), 0, 1);
    CDlgSetGPRSBT setup(m_nExp, nullptr);
    exp->m_nGprsResume = 2;
    if (setup.exec() != QDialog::Accepted) {
        reject();
        return;
    }
    AfterSetUp();
    accept();
}

// Uses pZEVExp[m_nExp] unchecked: the caller has already made sure that the test exists.
void CDlgDataUpBT::AfterSetUp()
{
    CZEVExp* exp = pZEVExp[m_nExp];
    // Without a record sent there is nothing to resume, so the flag falls first and the block
    // below then resets both positions. With record 12 and the flag set, 12 stays; with the flag
    // clear, both positions go to -1 and the upload begins anew.
    if (exp->m_nGprsRecord < 0)
        exp->m_bGprsResumeUp = false;
    if (!exp->m_bGprsResumeUp) {
        exp->m_nGprsRecord = -1;
        exp->m_nGprsLog = -1;
    }
    CTerminalUpload::XuZhouWarnPile(*exp, [](const QString& text) { CDlgMsgBox(text, 0, 0).exec(); });
    if (exp->m_SetGPRS.m_nProtocol == 9 && exp->m_nGprsRecord <= 0)
        exp->m_SetGPRS.m_nGprsWork = 2;
}

void CDlgDataUpBT::on_btnUpdateGps_clicked()
{
    Choose(CBtUpload::ActionUpdateGps);
}

void CDlgDataUpBT::on_btnPhoto_clicked()
{
    Choose(CBtUpload::ActionPhoto);
}

void CDlgDataUpBT::on_btnStartGprs_clicked()
{
    Choose(CBtUpload::ActionStart);
}

void CDlgDataUpBT::on_btnReGprs_clicked()
{
    Choose(CBtUpload::ActionResume);
}

void CDlgDataUpBT::on_btnFinishGprs_clicked()
{
    CDlgMsgQuestion question(m_nExp, tr("确定要结束GPRS吗?"), false);
    // Any answer but 1 leaves the menu open, with no action chosen.
    if (question.exec() == 1)
        Choose(CBtUpload::ActionEnd);
}

void CDlgDataUpBT::on_btnCancel_clicked()
{
    reject();
}
