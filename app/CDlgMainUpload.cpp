// The main window's upload status slot and the resumption of a restored
// test's upload. The bookkeeping lives in the upload layer (CGprsResume);
// this file shows what it hands back.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsResume.h"
#include "CZEVExp.h"

void CDlgMain::UndateGPRSInfo(int id, QString text, bool isOK)
{
    CGprsStatusBoard board;
    board.m_strLastSuccess = m_strLastGPRSInfo;
    const CGprsStatusBoard::Shown shown = board.Update(id, text, isOK, gCtrlInfo.m_nCurExp);
    m_strLastGPRSInfo = board.m_strLastSuccess;
    if (shown.label)
        ui->lbGPRSInfo->setText(shown.text);
    UpDateDlgStates();
    if (shown.gpsNotice) {
        CDlgMsgBox box(shown.gpsText, 0, 0, nullptr);
        box.exec();
    }
}

void CDlgMain::AutoRecoverGPRS()
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CGprsResume::AutoRecoverGPRS(
        *exp, [this](int id, const QString& text, bool ok) { UndateGPRSInfo(id, text, ok); });
}
