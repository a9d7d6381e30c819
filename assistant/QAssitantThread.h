#pragma once

#include <QThread>

#include <atomic>

class QAssitantLoadCtrl;

// Stand-in of the assistant-link thread: built stopped around its controller,
// it has the finish request and the two signals the main window wires; its
// run() has no link to keep and returns at once. The assistant-link issue
// replaces it with the thread that runs the link and its heartbeat.
class QAssitantThread : public QThread
{
    Q_OBJECT

public:
    QAssitantThread(QAssitantLoadCtrl* ctrl, QObject* parent = nullptr);
    // Finishes and waits for run() to return.
    ~QAssitantThread() override;

    // Clears the pause flag and raises the finish flags (the thread's and the
    // controller's stop flag), so the loop ends and a waiting send gives up.
    void Finish();

    QAssitantLoadCtrl* m_pCtrl;
    std::atomic<bool> m_bPause{false};
    std::atomic<bool> m_bFinish{false};

signals:
    void SetWarning(int type);
    void SetLinkResult(int result);

protected:
    void run() override;
};
