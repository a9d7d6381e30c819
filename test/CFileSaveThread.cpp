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
    QMutexLocker lock(&m_mutex);
    if (m_bStop || !isRunning()) {
        // No worker (not started, or finished): the caller writes.
        lock.unlock();
        Do(job);
        return;
    }
    // A save of the same file still waiting is replaced by this newer one:
    // the queue holds at most one save per file.
    for (SJob& waiting : m_jobs) {
        if (waiting.path == job.path && waiting.bak == job.bak) {
            waiting = std::move(job);
            return;
        }
    }
    m_jobs.enqueue(std::move(job));
    m_wake.wakeOne();
}

void CFileSaveThread::Flush()
{
    for (;;) {
        QMutexLocker lock(&m_mutex);
        if (m_jobs.isEmpty())
            break;
        const SJob job = m_jobs.dequeue();
        lock.unlock();
        Do(job);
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
        while (m_jobs.isEmpty() && !m_bStop)
            m_wake.wait(&m_mutex);
        if (m_jobs.isEmpty())
            return;
        m_jobLock.lock();
        const SJob job = m_jobs.dequeue();
        lock.unlock();
        Do(job);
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
