// The main window's side of the assistant link (upload to the phone
// application over its hotspot): the upload menu of that edition and the three
// slots the link's signals reach.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CAssistantOwner.h"
#include "CDlgDataUpBT1.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "QAssitantThread.h"

void CDlgMain::on_btnDataUp_clicked()
{
    if (gSoftwareType == 3) {
        onDataUpBT(0);
        return;
    }
    // The press is logged; log kind 5 is never uploaded.
    if (CZEVExp* exp = ShownExp())
        exp->fnAddLog(5, tr("上传"), 0.0f, 1.0f);
    // Upload methods 0 and 1 (Bluetooth and Wi-Fi) have a menu of their own.
    if (gGPRSType == 0 || gGPRSType == 1)
        onDataUpBT(0);
    else
        onDataUpRQ(0);
}

void CDlgMain::onDataUpAssistant(int type)
{
    CDlgDataUpBT1 menu(gCtrlInfo.m_nCurExp, type);
    menu.SetPoint(ui->btnDataUp->mapToGlobal(QPoint(0, 0)));
    if (menu.exec() != QDialog::Accepted)
        return;
    const int result = menu.m_nResult;
    switch (result) {
    case CDlgDataUpBT1::RESULT_CONNECT:
        m_pAssistantThread =
            CAssistantOwner::Reconnect(m_assistantCtrl, m_pAssistantThread, [this](QAssitantThread* thread) {
                connect(thread, &QAssitantThread::SetWarning, this, &CDlgMain::HandleSetWarning);
                connect(thread, &QAssitantThread::SetLinkResult, this, &CDlgMain::HandleSetLinkResult);
            });
        return;
    case CDlgDataUpBT1::RESULT_PAUSE:
        emit HandleNofityInfo(1);
        break;
    case CDlgDataUpBT1::RESULT_RESUME:
        emit HandleNofityInfo(2);
        break;
    case CDlgDataUpBT1::RESULT_END:
        if (!m_pAssistantThread)
            return;
        emit HandleNofityInfo(3);
        CAssistantOwner::EndThread(m_pAssistantThread);
        break;
    default:
        break;
    }
    const QString text = CAssistantOwner::MenuText(result);
    if (!text.isEmpty())
        ui->lbGPRSInfo->setText(text);
}

void CDlgMain::HandleIssueTask(QString strBoltNum, int iTaskNum)
{
    ui->lbGPRSInfo->setText(CAssistantOwner::IssueTask(strBoltNum, iTaskNum));
}

void CDlgMain::HandleSetWarning(int) {}

void CDlgMain::HandleSetLinkResult(int result)
{
    ui->lbGPRSInfo->setText(CAssistantOwner::LinkResult(result, m_pAssistantThread));
}
