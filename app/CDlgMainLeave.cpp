// Leaving the main window: the exit button and, in file viewing, the file
// manager that stands in front of the window.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDlgExportFile.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgSYNC.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CInputServices.h"
#include "CLinkGlobals.h"
#include "CMainFileViewer.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "QAssitantThread.h"
#include "QueryThread.h"
#include "SenseThread.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const int kAssistantWaitMs = 5000;

QString& StartProgram()
{
    static QString path = QStringLiteral("/opt/DW");
    return path;
}

bool InProgress(const CZEVExp* exp)
{
    const int run = exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN);
    return run == 290 || run == 291;
}

} // namespace

void CDlgMain::SetStartProgram(const QString& path)
{
    StartProgram() = path.isEmpty() ? QStringLiteral("/opt/DW") : path;
}

void CDlgMain::on_btnFile_clicked()
{
    // In file viewing the shown test is a file being looked at: its set-up
    // must not replace the slot's settings that the next acquisition reads.
    CZEVExp* shown = ShownExp();
    if (shown && m_iMode != MODE_VIEWING)
        shown->SaveINIFile();

    CDlgMsgQuestion question(gCtrlInfo.m_iCurExp, tr("确定要返回到主界面吗？"), false);
    if (question.exec() != 1)
        return;
    if (ShownExp())
        ShownExp()->fnAddLog(5, QStringLiteral("退出试验"), 0, 1);

    // Asked before anything is stopped: a refused exit leaves every link
    // and thread as it was, the assistant link included.
    for (CZEVExp* exp : pZEVExp) {
        if (exp && InProgress(exp)) {
            CDlgMsgBox notice(tr("有实验在进行，请先结束实验!"), 0, 0);
            notice.exec();
            return;
        }
    }
    // Readings only in memory go with the window: the user decides, and
    // the backup and recover file stay for them.
    if (!ConfirmDropUnsaved())
        return;

    if (m_pAssistantThread) {
        m_pAssistantThread->Finish();
        // One that will not end stays with the window, whose teardown keeps
        // it until it does.
        if (m_pAssistantThread->wait(kAssistantWaitMs)) {
            delete m_pAssistantThread;
            m_pAssistantThread = nullptr;
        }
    }

    if (m_pSenseThread)
        m_pSenseThread->Finish();
    for (CZEVExp* exp : pZEVExp) {
        if (!exp)
            continue;
        if (exp->m_pQueryThread)
            exp->m_pQueryThread->Finish();
        if (exp->m_pGPRSWorkThread)
            exp->m_pGPRSWorkThread->Finish();
    }
    {
        CDlgSYNC wait(tr("正在关闭端口，请稍等"), 1);
        wait.exec();
    }
    // The wait gives up after a minute; the window is not left behind a
    // thread that still runs (its objects would be deleted under it).
    if (!CInputServices::ThreadsEnded()) {
        CDlgMsgBox notice(tr("有线程未能结束，暂时不能退出，请稍候再试！"), 0, 0);
        notice.exec();
        return;
    }

    // A save under way or queued reaches the disk before the window goes.
    WaitForSaves();
    if (gCtrlInfo.m_bReturnToStart) {
        accept();
        return;
    }
    const QString program = StartProgram();
    if (!QFileInfo(program).isFile()) {
        CDlgMsgBox notice(tr("操作失败，找不到引导主界面文件，不能退出！"), 0, 0);
        notice.exec();
        return;
    }
    if (!QProcess::startDetached(program, {QStringLiteral("-qws")})) {
        CDlgMsgBox notice(tr("操作失败，引导主界面不能启动，不能退出！"), 0, 0);
        notice.exec();
        return;
    }
    m_bQuit = true;
    accept();
}

int CDlgMain::OnBtnFile()
{
    CZEVExp* shown = ShownExp();
    if (shown)
        shown->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 355, true);
    m_dlgProcess.SetText(tr("正在打开文件中，请稍候……"), true);
    if (!m_dlgProcess.m_bActive)
        m_dlgProcess.show();

    CMainFileViewer viewer(this);
    CDlgExportFile manager(0);
    manager.m_pDlgMain = &viewer;
    const int result = manager.exec();
    // A file opened from the manager may have replaced the shown test.
    shown = ShownExp();
    if (result != QDialog::Accepted) {
        // The next tick closes the window, after any nested dialog has
        // unwound.
        m_bQuit = true;
        hide();
        // The wait goes down with the window: a wait left up (even
        // minimised) would stay in front of the start screen.
        m_dlgProcess.Close();
        setWindowState(windowState() | Qt::WindowMinimized);
        if (shown)
            shown->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 352, true);
        return 0;
    }
    if (shown)
        shown->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 352, true);
    return 1;
}
