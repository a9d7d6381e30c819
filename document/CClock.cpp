/*
 * Supplies time either from the system or from a counter that moves only when told. Callers reach
 * the installed clock through Get(), which falls back to a shared wall clock. The manual clock
 * derives both its date and its millisecond count from one elapsed counter, so a Sleep or Advance
 * moves them together.
 */
#include "CClock.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <poll.h>

namespace {

CWallClock& wallClock()
{
    static CWallClock c;
    return c;
}

std::atomic<CClock*>& currentClock()
{
    static std::atomic<CClock*> c{nullptr};
    return c;
}

} // namespace

int CClock::WaitFd(int fd, short events, int ms, short* revents)
{
    pollfd p;
    p.fd = fd;
    p.events = events;
    p.revents = 0;
    // poll waits in real time, so its own budget is measured in real time too.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // After a signal the poll resumes with what is left: 100 ms interrupted at 30 waits 70
        // more. A negative ms waits without limit.
        const int left = ms < 0 ? -1 : int(std::max<qint64>(0, ms - timer.elapsed()));
        const int r = ::poll(&p, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (revents)
            *revents = r > 0 ? p.revents : 0;
        return r;
    }
}

bool CClock::WaitThread(QThread* thread, unsigned long ms)
{
    return !thread || thread->wait(ms);
}

CClock* CClock::Get()
{
    // Loaded once, so a Set(nullptr) from another thread cannot slip in between the test and the
    // return.
    CClock* c = currentClock().load();
    return c ? c : &wallClock();
}

void CClock::Set(CClock* clock)
{
    currentClock().store(clock);
}

QDateTime CWallClock::Now()
{
    return QDateTime::currentDateTime();
}

qint64 CWallClock::Msecs()
{
    // Starts at the first call, so only differences between readings mean anything.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void CWallClock::Sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

int CManualClock::WaitFd(int fd, short events, int ms, short* revents)
{
    const int ready = CClock::WaitFd(fd, events, 0, revents);
    // Ready or failed descriptors return without moving time; a negative ms does not block here
    // either.
    if (ready != 0 || ms <= 0)
        return ready;
    Sleep(ms);
    return CClock::WaitFd(fd, events, 0, revents);
}

CManualClock::CManualClock(const QDateTime& start) : m_elapsed(0), m_slept(0), m_start(start) {}

QDateTime CManualClock::Now()
{
    return m_start.addMSecs(m_elapsed.loadAcquire());
}

qint64 CManualClock::Msecs()
{
    return m_elapsed.loadAcquire();
}

void CManualClock::Sleep(int ms)
{
    if (ms <= 0)
        return;
    m_slept.fetchAndAddOrdered(ms);
    m_elapsed.fetchAndAddOrdered(ms);
}

void CManualClock::Advance(qint64 ms)
{
    if (ms > 0)
        m_elapsed.fetchAndAddOrdered(ms);
}

void CManualClock::SetNow(const QDateTime& now)
{
    // Shifts the start, not the counter, so running time-outs are undisturbed: with 5000 ms
    // elapsed, setting 10:00:00 stores 09:59:55.
    m_start = now.addMSecs(-m_elapsed.loadAcquire());
}

qint64 CManualClock::Slept() const
{
    return m_slept.loadAcquire();
}
