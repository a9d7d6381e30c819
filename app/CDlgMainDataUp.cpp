// The main window's upload entries: the terminal (the RQ terminal on the
// serial line) and the Bluetooth and Wi-Fi methods (a hand-held peer that
// relays the packets). Each shows its menu above the upload button and carries
// out what it chooses; the steps below the widgets live in the upload layer
// (CTerminalUpload, CBtUpload).

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CBtUpload.h"
#include "CDlgDataUp.h"
#include "CDlgDataUpBT.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsSchedule.h"
#include "CInspectionMarkers.h"
#include "CLinkGlobals.h"
#include "CTerminalUpload.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "GPSWorkThread.h"

// Four of the five upload slots here lead to two bodies: both TC slots forward to onDataUpRQ, and
// the BT slot without a parameter forwards to the one with a type. Each body takes the shown test,
// runs its menu modally and switches on the chosen action. Status texts come back through a small
// callback into UndateGPRSInfo.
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
    // Captures this, so it may be called only while the window exists.
    const auto info = [this](int id, const QString& text, bool ok) { UndateGPRSInfo(id, text, ok); };
    CThreadStates& states = exp->m_ThreadStates;
    switch (menu.m_nAction) {
    case CTerminalUpload::ActionGps:
        // One menu entry both starts and stops: in state 338 it asks whether to end the GPS run,
        // in any other state it starts one.
        if (states.GetState(CThreadStates::KIND_GPS) == 338) {
            CDlgMsgQuestion question(slot, tr("确定要结束GPS的获取吗？"), false);
            if (question.exec() == 1) {
                if (m_pGPSWorkThread)
                    m_pGPSWorkThread->Finish();
                // Set even when there is no thread to finish; otherwise the state would stay 338
                // and the entry would keep asking to stop instead of starting.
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
        // Without an upload thread, resuming does nothing and shows no notice.
        if (exp->m_pGPRSWorkThread)
            exp->m_pGPRSWorkThread->Continue();
        return;
    case CTerminalUpload::ActionEnd: {
        CDlgMsgQuestion question(slot, tr("请确保试验完成,后续不会再上传此编号试验的数据!"), false);
        // Only the state word changes here; the upload thread is neither finished nor deleted. Any
        // other answer leaves the state as it was.
        if (question.exec() == 1)
            states.SetState(CThreadStates::KIND_GPRS, 324, true);
        return;
    }
    default:
        return;
    }
}

void CDlgMain::onDataUpBT()
{
    onDataUpBT(0);
}

void CDlgMain::onDataUpBT(int type)
{
    // Decided before the test is looked up, so in this edition the assistant menu opens even when
    // the shown slot is empty.
    if (gSoftwareType == 3) {
        onDataUpAssistant(type);
        return;
    }
    const int slot = gCtrlInfo.m_nCurExp;
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    // The inner block destroys the menu before the action runs, so only the number outlives it. An
    // accepted menu with a negative action counts as no choice.
    int action = -1;
    {
        CDlgDataUpBT menu(slot, type, nullptr);
        menu.SetPoint(ui->btnDataUp->pos());
        if (menu.exec() != QDialog::Accepted || menu.m_nAction < 0)
            return;
        action = menu.m_nAction;
    }
    // Runs for every chosen action, including a start that is declined further down.
    exp->SaveINIFile();
    const auto info = [this](int id, const QString& text, bool ok) { UndateGPRSInfo(id, text, ok); };
    switch (action) {
    case CBtUpload::ActionStart: {
        exp->m_nGprsResume = 2;
        QString notice;
        // Checked before the confirmation, so the operator is not asked to confirm an upload that
        // cannot start.
        if (!CBtUpload::PileReady(*exp, &notice)) {
            CDlgMsgBox(notice, 0, 0).exec();
            return;
        }
        CDlgMsgQuestion question(slot, CBtUpload::Confirmation(*exp), false);
        question.SetAlign(Qt::AlignLeft);
        if (question.exec() != 1)
            return;
        CBtUpload::StartConfirmed(*exp, info);
        return;
    }
    case CBtUpload::ActionResume:
        exp->fnAddLog(5, tr("恢复GPRS上传"), 0, 1);
        if (exp->m_pGPRSWorkThread)
            exp->m_pGPRSWorkThread->Continue();
        return;
    case CBtUpload::ActionEnd:
        exp->fnAddLog(5, tr("结束GPRS上传"), 0, 1);
        // Unlike the terminal's end action, this sets 324 without asking first.
        exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 324, true);
        // Railway edition: the pile of the bound bridge-pier order is marked
        // as uploaded (nothing is marked without a bound order).
        if (gSoftwareType == 2 && exp->m_nInspectionType == 0)
            CInspectionMarkers::SetUploaded(exp->m_Inspection.GetPileNo(), exp->m_Inspection.GetId());
        return;
    case CBtUpload::ActionUpdateGps:
    case CBtUpload::ActionPhoto: {
        const bool photo = action == CBtUpload::ActionPhoto;
        exp->fnAddLog(5, photo ? tr("拍照上传") : tr("更新GPS"), 0, 1);
        QString missing;
        // Incomplete parameters stop here, before SendInfo; the log entry above has already been
        // made.
        if (!CGprsSchedule::CheckParaForGprs(*exp, &missing)) {
            CDlgMsgBox(missing, 0, 0).exec();
            return;
        }
        // A photo passes 2 and a GPS update passes 1; an empty text means there is nothing to tell
        // the operator.
        const QString refusal = CBtUpload::InfoMessage(CBtUpload::SendInfo(*exp, photo ? 2 : 1), photo);
        if (!refusal.isEmpty())
            CDlgMsgBox(refusal, 0, 0).exec();
        return;
    }
    default:
        return;
    }
}
