#include "CFileSaveThread.h"

#include "CAtomicWrite.h"
#include "CClock.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int kSaverNice = 10;

} // namespace

CFileSaveThread::CFileSaveThread(QObject* parent) : QThread(parent) {}

CFileSaveThread::~CFileSaveThread()
{
    Finish();
}

void CFileSaveThread::Queue(SJob job)
{
    // The copy is made before the lock is taken: the worker takes the same
    // lock for its next job, and every moment it is held here or there can
    // keep the other waiting, the caller being the screen's thread.
    auto next = std::make_unique<SJob>(std::move(job));
    QMutexLocker lock(&m_mutex);
    if (m_bStop || !isRunning()) {
        // No worker (not started, or finished): the caller writes.
        lock.unlock();
        Do(*next);
        return;
    }
    // A save of the same file still waiting is replaced by this newer one:
    // the queue holds at most one save per file. The older copy is let go by
    // the worker: it may be the last holder of a long test's readings, and
    // freeing those here would cost the caller dearly.
    for (std::unique_ptr<SJob>& waiting : m_jobs) {
        if (waiting->path == next->path && waiting->bak == next->bak) {
            waiting.swap(next);
            m_dropped.push_back(std::move(next));
            return;
        }
    }
    m_jobs.push_back(std::move(next));
    lock.unlock();
    // Woken after the lock is let go, the worker does not wait for it at
    // once (nor the caller's next save for the worker).
    m_wake.wakeOne();
}

void CFileSaveThread::Flush()
{
    for (;;) {
        QMutexLocker lock(&m_mutex);
        if (m_jobs.empty()) {
            // The caller waits for the saves anyway; what the worker would
            // have let go with the jobs taken here goes now.
            std::vector<std::unique_ptr<SJob>> dropped;
            dropped.swap(m_dropped);
            lock.unlock();
            break;
        }
        const std::unique_ptr<SJob> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        Do(*job);
    }
    CZevMutexLocker underWay(&m_jobLock);
}

void CFileSaveThread::Finish()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bStop = true;
        m_wake.wakeAll();
    }
    Flush();
    if (isRunning())
        ZevWaitThread(this);
}

void CFileSaveThread::run()
{
    // Building and writing a long test's file takes the core for a while;
    // the screen's thread comes first when both want it (a Linux thread has
    // a niceness of its own). The saver still runs whenever the screen waits.
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), kSaverNice);
    for (;;) {
        QMutexLocker lock(&m_mutex);
        while (m_jobs.empty() && !m_bStop)
            m_wake.wait(&m_mutex);
        if (m_jobs.empty())
            return;
        m_jobLock.lock();
        std::unique_ptr<SJob> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        std::vector<std::unique_ptr<SJob>> dropped;
        dropped.swap(m_dropped);
        lock.unlock();
        dropped.clear();
        Do(*job);
        job.reset();
        m_jobLock.unlock();
        CClock::Get()->Unlocked(&m_jobLock);
    }
}

void CFileSaveThread::Do(const SJob& job)
{
    // The data folder and the project folder, made here rather than by
    // the queuing thread (a folder not made durable fails the write).
    if (!job.path.isEmpty()) {
        const QString folder = QFileInfo(job.path).absolutePath();
        CAtomicWrite::MakeDir(QFileInfo(folder).absolutePath());
        CAtomicWrite::MakeDir(folder);
    }
    const bool ok =
        !job.path.isEmpty() && CAtomicWrite::Write(job.path, CZEVExp::FileBytes(job.image),
                                                   QByteArrayLiteral("VKT"), false, job.image.order);
    if (job.outcome)
        CZEVExp::NoteSave(*job.outcome, job.bak, ok);
    // The recover file names the test file whatever became of this save: an
    // earlier save (or the backup) is still there to recover from.
    if (!job.recoverPath.isEmpty())
        CAtomicWrite::Write(job.recoverPath, job.recoverBytes, QByteArray(), false, job.image.order);
    emit Saved(job.slot, job.bak, ok, job.outcome ? job.outcome->id : 0);
}
