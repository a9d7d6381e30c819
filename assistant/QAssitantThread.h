#pragma once

#include <QPointer>
#include <QThread>

#include <atomic>

class QAssitantLoadCtrl;
#include <QTimer>

// The assistant link's sending thread: links once when asked, waits for the
// main window's go-ahead, then calls the controller's send sequence again and
// again, 10 ms apart, until the transfer is complete or it is finished. It owns
// the 2-second heartbeat timer, which lives in the GUI thread.
//
// A thread that has ended is not started again: the owner builds a new one.
class QAssitantThread : public QThread
{
    Q_OBJECT

public:
    enum
    {
        STATE_SENDING = 0,
        STATE_STOPPED = 1,
        STATE_PAUSED = 2,
        STATE_WAIT_LINK = 3,
        STATE_WAIT_GO = 4,
        IDLE_MS = 500,
        SEND_GAP_MS = 10
    };

    QAssitantThread(QAssitantLoadCtrl* ctrl, QObject* parent = nullptr);
    // Finishes a running thread and waits for it before it goes.
    ~QAssitantThread() override;

    // A stopped thread: resets the controller and starts; a paused one: resumes.
    void Start();
    // Makes the link (once more).
    void StartLink();
    // The go-ahead to send.
    void StartThranslate();
    void Pause();
    void Continue();
    // Ends the loop and every wait of the controller.
    void Finish();

    int State() const { return m_nState; }
    // The heartbeat timer; null once the loop has ended.
    QTimer* HeartTimer() const { return m_pTimer; }

    QAssitantLoadCtrl* m_pCtrl;
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;
    std::atomic<bool> m_bLink;
    std::atomic<bool> m_bLinkTried;
    std::atomic<bool> m_bTransfer;
    std::atomic<int> m_nState;

signals:
    void SetWarning(int type);
    void SetLinkResult(int result);
    void StopTimer();
    void signalDisconnetcTcpSocket();

public slots:
    void sltStopTimer();

protected:
    void run() override;

private:
    // Sleeps in idle steps while the flag holds; false when finished meanwhile.
    bool IdleWhile(const std::atomic<bool>& flag, bool value, int state);

    QPointer<QTimer> m_pTimer;
};
