#pragma once

#include <QMutex>
#include <QThread>

#include <atomic>

class CDlgMain;
class CZEVExp;

// The acquisition and control thread of one test. The test object creates it
// (not started) and deletes it; the main window starts it with Start() and
// steers it only through the pause and finish flags.
class QueryThread : public QThread
{
    Q_OBJECT

public:
    explicit QueryThread(QObject* parent = nullptr);
    ~QueryThread() override;

    void Start();
    void Pause();
    void Continue();
    void Finish();
    // 1 while not paused, 0 while paused.
    int GetState() const;
    bool getThreadStart() const;

    CDlgMain* m_pDlgMain;
    CZEVExp* m_pExp;
    std::atomic<bool> m_bRunning;
    QMutex m_mutex;
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;
    std::atomic<bool> m_bStart;

signals:
    void SetWarning(int id, int type, int num);

protected:
    void run() override;
};
