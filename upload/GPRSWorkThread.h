#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class CZEVExp;

// The upload thread of one test. The test object creates it (not started) and
// deletes it; the upload entry points start it.
class GPRSWorkThread : public QThread
{
    Q_OBJECT

public:
    explicit GPRSWorkThread(QObject* parent = nullptr);
    ~GPRSWorkThread() override;

    void Start();
    void Pause();
    void Continue();
    void Finish();
    // 1 while not paused, 0 while paused.
    int GetState() const;

    std::atomic<bool> m_bRunning;
    CZEVExp* m_pExp;
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;

signals:
    void SetGPRSInfo(int id, QString str, bool isOK);
    void SetWarning(int id, int type, int num);

protected:
    void run() override;
};
