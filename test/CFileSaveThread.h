#pragma once

#include "CZEVExp.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <memory>
#include <vector>

// Writes the periodic saves of the running tests away from the GUI thread:
// the window copies a test (CZEVExp::TakeFileImage, quick) and queues the
// copy; this thread builds the bytes, replaces the file and then rewrites
// the test's recover file when one is asked for. Jobs run one at a time in
// the order queued, and each write carries the order of its copy, so a save
// is never overtaken by an older one of the same file (see CAtomicWrite).
// No event loop: the thread sleeps on its queue.
class CFileSaveThread : public QThread
{
    Q_OBJECT

public:
    struct SJob
    {
        int slot = -1;
        bool bak = false;
        QString path; // its folders are made when missing
        CTestFileImage image;
        // Written after the test file when not empty.
        QString recoverPath;
        QByteArray recoverBytes;
        std::shared_ptr<CSaveOutcome> outcome;
    };

    explicit CFileSaveThread(QObject* parent = nullptr);
    // Finish() first: the thread has ended when its object goes.
    ~CFileSaveThread() override;

    // Runs the job in the worker, or in the caller when the worker does not
    // run (not started, or finished).
    void Queue(SJob job);
    // Every queued job runs now, in the calling thread, and a job under way
    // in the worker is waited for: afterwards every save queued before is
    // on disk (or has failed).
    void Flush();
    // Flush, then end the thread and wait for it. Jobs queued later run in
    // the caller at once.
    void Finish();

signals:
    // A job has ended; outcomeId is CSaveOutcome::id of its test. Emitted in
    // the thread that ran it.
    void Saved(int slot, bool bak, bool ok, qulonglong outcomeId);

protected:
    void run() override;

private:
    void Do(const SJob& job);

    QMutex m_mutex; // m_jobs, m_dropped, m_bStop
    QWaitCondition m_wake;
    // Held by pointer, so that the lock is held only to move one.
    std::deque<std::unique_ptr<SJob>> m_jobs;
    // Jobs replaced by a newer save of their file, let go by the worker.
    std::vector<std::unique_ptr<SJob>> m_dropped;
    bool m_bStop = false;
    // Held by the worker for the whole of a job, taken under m_mutex with
    // the job, so Flush sees either the job queued or this lock held.
    QMutex m_jobLock;
};
