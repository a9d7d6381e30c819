#pragma once

#include <QDateTime>
#include <QMutex>

#include <climits>

class QThread;

// The instrument's one source of time. Every time stamp, elapsed time and pause
// of the program goes through the clock in use, so that tests can run hours of
// a pile test on a clock they drive themselves.
class CClock
{
public:
    virtual ~CClock() = default;

    // Local date and time (readings, log entries, file names).
    virtual QDateTime Now() = 0;
    // Milliseconds on a steady counter (time-outs, pacing); never goes back.
    virtual qint64 Msecs() = 0;
    // Blocks the calling thread for ms milliseconds of this clock's time.
    virtual void Sleep(int ms) = 0;
    // Waits up to ms milliseconds of this clock's time for events on a
    // descriptor (poll(2)): > 0 ready (revents set), 0 time-out, < 0 error.
    // The default waits in real time.
    virtual int WaitFd(int fd, short events, int ms, short* revents);
    // Takes a lock that another thread holds (tryLock has failed), and is told
    // whenever such a lock is let go. A clock that moves only while its threads
    // sleep counts the waiting thread as asleep until the lock comes free; the
    // others simply wait.
    virtual void Lock(QMutex* mutex) { mutex->lock(); }
    virtual void Unlocked(QMutex*) {}
    // Waits for a thread to end (QThread::wait, ms in real time as there);
    // true when it has. A clock that moves only while its threads sleep counts
    // the waiting thread as asleep meanwhile, so the thread waited for can go
    // on sleeping on it until it returns.
    virtual bool WaitThread(QThread* thread, unsigned long ms = ULONG_MAX);
    // The calling thread's event loop is about to wait for work of its own
    // that comes in real time (a zero timer, a window the window system has
    // yet to expose), not for another thread. A clock that moves only while
    // its threads sleep counts the thread as at work until the matching
    // ReleaseLoop, the waits of its loop included. Holds nest.
    virtual void HoldLoop() {}
    virtual void ReleaseLoop() {}

    // The clock in use (the wall clock unless a test installed another one).
    static CClock* Get();
    // Installs a clock; nullptr restores the wall clock. The caller keeps ownership.
    static void Set(CClock* clock);
};

// Wall clock and thread sleeps.
class CWallClock : public CClock
{
public:
    QDateTime Now() override;
    qint64 Msecs() override;
    void Sleep(int ms) override;
};

// A clock that moves only when told: Sleep advances it at once, without waiting.
// For single-threaded tests of code that waits or time-stamps.
class CManualClock : public CClock
{
public:
    explicit CManualClock(const QDateTime& start = QDateTime(QDate(2020, 1, 1), QTime(8, 0, 0)));

    QDateTime Now() override;
    qint64 Msecs() override;
    void Sleep(int ms) override;

    // What is ready now is taken at once; else the wait passes as a Sleep.
    int WaitFd(int fd, short events, int ms, short* revents) override;

    void Advance(qint64 ms);
    void SetNow(const QDateTime& now);
    // Total milliseconds all Sleep calls asked for.
    qint64 Slept() const;

private:
    mutable QAtomicInteger<qint64> m_elapsed;
    QAtomicInteger<qint64> m_slept;
    QDateTime m_start;
};

// A QMutexLocker that tells the clock when the caller has to wait for the lock:
// for the locks held across waits on the clock (the bus lock over an
// exchange), so that a test clock does not stand still while one thread waits
// for another that sleeps.
class CZevMutexLocker
{
public:
    explicit CZevMutexLocker(QMutex* mutex) : m_mutex(mutex) { relock(); }
    ~CZevMutexLocker() { unlock(); }
    void unlock()
    {
        if (m_locked) {
            m_mutex->unlock();
            m_locked = false;
            CClock::Get()->Unlocked(m_mutex);
        }
    }
    void relock()
    {
        if (m_locked || !m_mutex)
            return;
        if (!m_mutex->tryLock())
            CClock::Get()->Lock(m_mutex);
        m_locked = true;
    }
    CZevMutexLocker(const CZevMutexLocker&) = delete;
    CZevMutexLocker& operator=(const CZevMutexLocker&) = delete;

private:
    QMutex* m_mutex;
    bool m_locked = false;
};

// Short forms used throughout the program.
inline QDateTime ZevNow()
{
    return CClock::Get()->Now();
}
inline qint64 ZevMsecs()
{
    return CClock::Get()->Msecs();
}
inline void ZevSleep(int ms)
{
    CClock::Get()->Sleep(ms);
}
inline int ZevWaitFd(int fd, short events, int ms, short* revents)
{
    return CClock::Get()->WaitFd(fd, events, ms, revents);
}
// Waits for another thread to end, through the clock in use.
inline bool ZevWaitThread(QThread* thread, unsigned long ms = ULONG_MAX)
{
    return CClock::Get()->WaitThread(thread, ms);
}
