// The main window's terminal upload entry (the RQ terminal on the serial
// line): the menu above the upload button, the GPS fix and the upload start,
// resume and end it chooses. The steps below the widgets live in the upload
// layer (CTerminalUpload).

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDlgDataUp.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CTerminalUpload.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "GPSWorkThread.h"

void CDlgMain::onDataUpTC()
{
    onDataUpRQ(0);
}

void CDlgMain::onDataUpTC(int type)
{
    onDataUpRQ(type);
}

void CDlgMain::onDataUpRQ(int type)
{
    const int slot = gCtrlInfo.m_nCurExp;
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CDlgDataUp menu(slot, type, nullptr);
    menu.SetPoint(ui->btnDataUp->pos());
    if (menu.exec() != QDialog::Accepted)
        return;
    const auto info = [this](int id, const QString& text, bool ok) { UndateGPRSInfo(id, text, ok); };
    CThreadStates& states = exp->m_ThreadStates;
    switch (menu.m_nAction) {
    case CTerminalUpload::ActionGps:
        if (states.GetState(CThreadStates::KIND_GPS) == 338) {
            CDlgMsgQuestion question(slot, tr("确定要结束GPS的获取吗？"), false);
            if (question.exec() == 1) {
                if (m_pGPSWorkThread)
                    m_pGPSWorkThread->Finish();
                states.SetState(CThreadStates::KIND_GPS, 339, true);
            }
            return;
        }
        if (CTerminalUpload::StartGps(*exp, info) == CTerminalUpload::GpsRefused)
            CDlgMsgBox(CTerminalUpload::GpsRefusedText(), 0, 0).exec();
        return;
    case CTerminalUpload::ActionUpload:
        CTerminalUpload::StartUpload(*exp, info,
                                     [](const QString& notice) { CDlgMsgBox(notice, 0, 0).exec(); });
        return;
    case CTerminalUpload::ActionResume:
        if (exp->m_pGPRSWorkThread)
            exp->m_pGPRSWorkThread->Continue();
        return;
    case CTerminalUpload::ActionEnd: {
        CDlgMsgQuestion question(slot, tr("请确保试验完成,后续不会再上传此编号试验的数据!"), false);
        if (question.exec() == 1)
            states.SetState(CThreadStates::KIND_GPRS, 324, true);
        return;
    }
    default:
        return;
    }
}
