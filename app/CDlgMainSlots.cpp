// The three test slots: a new test goes into the first free slot, the slot
// buttons bring a test to the front, and every handler that concerns a test
// behind the front one switches the view to it through UpdateChangeID.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "ConnectThread.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QPushButton>

namespace {

void Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0);
    box.exec();
}

// Started, running and the pump driving the load.
bool Driving(CZEVExp* exp)
{
    const int testWord = exp->m_ThreadStates.GetState(0);
    return (testWord == 260 || testWord == 261) && exp->m_ThreadStates.GetState(2) == 290 &&
           !CDlgMainFlags::PumpStopped(exp->m_ExpParaTmp);
}

} // namespace

void CDlgMain::on_btnExp1_clicked()
{
    ui->btnExp1->setChecked(true);
    ui->btnExp2->setChecked(false);
    ui->btnExp3->setChecked(false);
    UpdateChangeID(0);
}

void CDlgMain::on_btnExp2_clicked()
{
    ui->btnExp1->setChecked(false);
    ui->btnExp2->setChecked(true);
    ui->btnExp3->setChecked(false);
    UpdateChangeID(1);
}

void CDlgMain::on_btnExp3_clicked()
{
    ui->btnExp1->setChecked(false);
    ui->btnExp2->setChecked(false);
    ui->btnExp3->setChecked(true);
    UpdateChangeID(2);
}

void CDlgMain::UpdateChangeID(int id)
{
    if (!Exp(id) || id == gCtrlInfo.m_iCurExp)
        return;
    gCtrlInfo.m_iCurExp = id;
    InitGraph();
    UpdateShowType(gCtrlInfo.m_nShowType);
    gCtrlInfo.SetCurBasicInfo(id);
    SetBtnStates();
    UpDateInitText(true);
    UpDateDlgStatesAll();
}

void CDlgMain::ChangeID(int slot)
{
    UpdateChangeID(slot);
}

void CDlgMain::on_btnExpAdd_clicked()
{
    if (pZEVExp[0] && pZEVExp[1] && pZEVExp[2]) {
        Notice(tr("新建试验失败，已达试验最大个数！"));
        return;
    }
    for (int s = 0; s < 3; ++s) {
        CZEVExp* exp = pZEVExp[s];
        if (!exp)
            continue;
        if (exp->m_ExpPara.m_nLinkType == ConnectThread::LINK_WIRED) {
            Notice(tr("已连接有线，不能新建试验！"));
            return;
        }
        if (Driving(exp)) {
            Notice(tr("操作失败！有试验正在加/卸载中，暂时无法新建，请稍候再试！"));
            return;
        }
    }
    CDlgMsgQuestion ask(gCtrlInfo.m_iCurExp, tr("确定要新建试验吗？"), false);
    if (ask.exec() == 1)
        on_btnID_clicked();
}

void CDlgMain::on_btnID_clicked()
{
    int n = 0;
    while (n < 3 && pZEVExp[n])
        ++n;
    if (n == 3)
        return;
    CZEVExp* exp = new CZEVExp(n);
    gCtrlInfo.m_iCurExp = n;
    exp->m_pQueryThread->m_pDlgMain = this;
    exp->OpenINIFile(-1);
    // In its slot with its sounds: the warning player may look it up at once.
    CZEVExp::PutInSlot(n, exp);

    if (n > 0) {
        // Each data box on the field network needs its own node.
        exp->m_byAddr = (unsigned char)(pZEVExp[n - 1]->m_byAddr + 1);
        for (int guard = 0; guard < 256; ++guard) {
            bool taken = false;
            for (int s = 0; s < 3; ++s)
                if (s != n && pZEVExp[s] && pZEVExp[s]->m_byAddr == exp->m_byAddr)
                    taken = true;
            if (!taken)
                break;
            exp->m_byAddr = (unsigned char)(exp->m_byAddr + 1);
        }
    }

    ConnectSignsalAndSlot(n);
    InitExp(true);
    UpdateShowType(gCtrlInfo.m_nShowType);
    SetBtnStates();
    UpDateInitText(false);
    gCtrlInfo.SetInitBasicInfo();
    if (!gCtrlInfo.m_bAutoRecover)
        on_btnConnet_clicked();
    if (n == 1) {
        ui->btnExp2->show();
    } else if (n == 2) {
        ui->btnExp3->show();
        ui->btnExpAdd->hide();
    }
    UpDateDlgStatesAll();
}
