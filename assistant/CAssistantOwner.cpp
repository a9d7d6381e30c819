/*
 * Carries the assistant link's steps for its owner: storing an arrived task, answering the link
 * result, and ending or replacing the sending thread. Threads are replaced strictly one after the
 * other, because old and new work on the same controller.
 */
#include "CAssistantOwner.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "QAssitantLoadCtrl.h"
#include "QAssitantThread.h"

namespace {

const int kFirstWaitMs = 5000;

} // namespace

QString CAssistantOwner::IssueTask(const QString& pile, int task)
{
    gCtrlInfo.m_upLoadPara.m_strTaskPile = pile;
    gCtrlInfo.m_upLoadPara.m_nTaskNo = task;
    // The pile comes from the phone: shown as text, never as markup.
    return tr("任务号%1 桩号%2").arg(task).arg(pile.toHtmlEscaped());
}

QString CAssistantOwner::LinkResult(int result, QAssitantThread* thread)
{
    // Only 1 is success; any other result leaves the thread without its go-ahead.
    if (result != 1)
        return tr("连接服务器失败");
    if (thread)
        thread->StartThranslate();
    return tr("连接服务器成功");
}

bool CAssistantOwner::EndThread(QAssitantThread* thread)
{
    if (!thread)
        return false;
    // Finish() only asks; the wait below makes sure the thread has really ended. The caller still
    // owns the object and deletes it.
    thread->Finish();
    if (!thread->wait(kFirstWaitMs)) {
        // The controller it works on is shared with the next thread: never
        // go on while this one still runs.
        qWarning("assistant link: the sending thread is slow to end; waiting for it");
        ZevWaitThread(thread);
    }
    return true;
}

QAssitantThread* CAssistantOwner::Reconnect(QAssitantLoadCtrl& ctrl, QAssitantThread* current,
                                            const Wire& wire)
{
    if (current) {
        EndThread(current);
        delete current;
    }
    // Counted while no sending thread runs, so nothing else uses the controller meanwhile.
    ctrl.CalcDataTotal();
    QAssitantThread* thread = new QAssitantThread(&ctrl, nullptr);
    // Wired before Start(), or signals sent early by the thread would reach nobody.
    if (wire)
        wire(thread);
    thread->StartLink();
    thread->Start();
    return thread;
}

QString CAssistantOwner::MenuText(int result)
{
    // Codes not listed give an empty text, which means there is nothing to show.
    switch (result) {
    case 1:
        return tr("WIFI连接成功");
    case -2:
        return tr("WIFI连接失败");
    case 3:
        return tr("暂停上传");
    case 4:
        return tr("恢复上传");
    case 5:
        return tr("结束上传");
    default:
        return QString();
    }
}
