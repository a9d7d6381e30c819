#include "CClock.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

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

CClock* CClock::Get()
{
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
    m_start = now.addMSecs(-m_elapsed.loadAcquire());
}

qint64 CManualClock::Slept() const
{
    return m_slept.loadAcquire();
}
