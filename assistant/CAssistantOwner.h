#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QAssitantLoadCtrl;
class QAssitantThread;

// What the owner of the assistant link (the main window) does with it: the
// bodies of its three link slots and of the menu's connect and end steps. The
// window keeps the controller and the current sending thread and shows the
// returned texts on its status line.
class CAssistantOwner
{
    Q_DECLARE_TR_FUNCTIONS(CAssistantOwner)

public:
    // Connects a new sending thread's two signals to the owner.
    using Wire = std::function<void(QAssitantThread*)>;

    // A task arrived: kept in the document's assistant-link record; the status text.
    static QString IssueTask(const QString& pile, int task);
    // The link's result: 1 gives the thread the go-ahead; the status text.
    static QString LinkResult(int result, QAssitantThread* thread);
    // Finishes a sending thread and waits until it has ended; its wait for a
    // connection or a reply ends at the next poll, so this is short. Returns
    // false only for no thread.
    static bool EndThread(QAssitantThread* thread);
    // Connect: ends and deletes the current thread, counts the shown test's
    // totals, builds a new thread, wires it, asks it to link and starts it.
    static QAssitantThread* Reconnect(QAssitantLoadCtrl& ctrl, QAssitantThread* current, const Wire& wire);
    // The status text of an accepted upload menu's result (empty: none).
    static QString MenuText(int result);
};
