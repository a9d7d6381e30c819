#pragma once

// The test clocks besides the virtual clock (document/CVirtualClock.h) and the
// manual clock (CClock.h): real time running faster for tests that talk to a
// peer in real time (a TCP server, a pty), with or without the program's own
// pauses. Every wait on a descriptor goes through WaitFd and is scaled the
// same way, so a silent peer costs 1/scale of its window and an answering one
// is seen the moment its bytes arrive.

#include "CClock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <linux/sockios.h>
#include <sys/ioctl.h>

// Counts the calls in progress on a test clock. A worker thread can still be
// inside one of its sleeps when a test lets the clock go: the clock's
// destructor first uninstalls it, then waits for those calls to return.
class CClockCalls
{
public:
    class Guard
    {
    public:
        explicit Guard(const CClockCalls& calls) : m_calls(calls) { ++m_calls.m_n; }
        ~Guard() { --m_calls.m_n; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        const CClockCalls& m_calls;
    };
    void Retire(CClock* clock) const
    {
        if (CClock::Get() == clock)
            CClock::Set(nullptr);
        while (m_n.load() > 0)
            std::this_thread::yield();
    }

private:
    mutable std::atomic<int> m_n{0};
};

// Real time times scale; waits on descriptors take 1/scale of their length.
class CScaledClock : public CClock
{
public:
    explicit CScaledClock(int scale, const QDateTime& start) : m_scale(scale > 0 ? scale : 1), m_start(start)
    {
        m_timer.start();
    }
    ~CScaledClock() override { m_calls.Retire(this); }

    QDateTime Now() override
    {
        CClockCalls::Guard in(m_calls);
        return m_start.addMSecs(Msecs());
    }
    qint64 Msecs() override
    {
        CClockCalls::Guard in(m_calls);
        return m_timer.nsecsElapsed() * m_scale / 1000000 + m_skipped.load();
    }
    int WaitFd(int fd, short events, int ms, short* revents) override
    {
        CClockCalls::Guard in(m_calls);
        const int real = ms <= 0 ? ms : std::max(1, ms / m_scale);
        return CClock::WaitFd(fd, events, real, revents);
    }
    qint64 Slept() const { return m_slept.load(); }
    int Scale() const { return m_scale; }

protected:
    const int m_scale;
    const QDateTime m_start;
    QElapsedTimer m_timer;
    std::atomic<qint64> m_skipped{0};
    std::atomic<qint64> m_slept{0};
    CClockCalls m_calls;
};

// The program's pauses are skipped: Sleep returns at once and counts as time
// that has passed. Keeps the one-second pauses of the TCP client and the GPS
// loop, and the 15-second reply window (with a scale), out of the test time.
class CSkipSleepClock : public CScaledClock
{
public:
    explicit CSkipSleepClock(int scale = 1) : CScaledClock(scale, QDateTime::currentDateTime()) {}
    ~CSkipSleepClock() override { m_calls.Retire(this); }
    void Sleep(int ms) override
    {
        CClockCalls::Guard in(m_calls);
        if (ms > 0) {
            m_skipped += ms;
            m_slept += ms;
        }
    }
};

// Every pause of the program takes 1/scale of its length in real time, while a
// peer thread on a pty still answers in real time (the port's wait after
// sending, its receive window, its retry pause, the workers' 200 ms polls).
// Shared by the field-network tests (node search, connect, ID setting).
class CFastClock : public CScaledClock
{
public:
    explicit CFastClock(int scale) : CScaledClock(scale, QDateTime(QDate(2024, 5, 6), QTime(9, 0, 0))) {}
    ~CFastClock() override { m_calls.Retire(this); }
    void Sleep(int ms) override
    {
        CClockCalls::Guard in(m_calls);
        if (ms <= 0)
            return;
        m_slept += ms;
        std::this_thread::sleep_for(std::chrono::microseconds(qint64(ms) * 1000 / m_scale));
    }
};

// Virtual time for a player's own thread: each sleep moves the clock and takes
// a fiftieth of its length in real time, so an idle loop does not spin.
class CYieldClock : public CManualClock
{
public:
    ~CYieldClock() override { m_calls.Retire(this); }
    void Sleep(int ms) override
    {
        CClockCalls::Guard in(m_calls);
        CManualClock::Sleep(ms);
        std::this_thread::sleep_for(std::chrono::microseconds(20 * ms));
    }

private:
    CClockCalls m_calls;
};

// Virtual time for a test that talks to a peer in real time, where the
// verdict must not hang on how fast either side runs. A wait on a descriptor
// ends when it is ready, however long that takes in real time; it passes as a
// timeout (and moves the clock by its length) only once the test's predicate
// says nothing more can arrive (the peer is idle and nothing is in flight), or
// after a real-time limit far beyond any load. Pauses move the clock at once;
// a peer that paces its output on this clock moves it with Advance().
class CPeerClock : public CManualClock
{
public:
    using Quiet = std::function<bool(int fd)>;
    explicit CPeerClock(Quiet quiet, const QDateTime& start = QDateTime::currentDateTime(),
                        int limitMs = 30000)
        : CManualClock(start), m_quiet(std::move(quiet)), m_limitMs(limitMs)
    {
    }
    ~CPeerClock() override { m_calls.Retire(this); }

    // Bytes the program wrote on the socket fd that the peer's side has not
    // yet taken (sent but not acknowledged).
    static bool Sending(int fd)
    {
        int n = 0;
        return ::ioctl(fd, SIOCOUTQ, &n) == 0 && n > 0;
    }

    int WaitFd(int fd, short events, int ms, short* revents) override
    {
        CClockCalls::Guard in(m_calls);
        int ready = CClock::WaitFd(fd, events, 0, revents);
        if (ready != 0 || ms <= 0)
            return ready;
        QElapsedTimer real;
        real.start();
        for (;;) {
            ready = CClock::WaitFd(fd, events, 2, revents);
            if (ready != 0)
                return ready;
            if (real.elapsed() > m_limitMs || (m_quiet && m_quiet(fd)))
                break;
        }
        // What arrived while the peer was asked is still taken.
        ready = CClock::WaitFd(fd, events, 0, revents);
        if (ready != 0)
            return ready;
        Advance(ms);
        return 0;
    }

private:
    Quiet m_quiet;
    const int m_limitMs;
    CClockCalls m_calls;
};

// Installs a clock for the life of the object.
class CClockScope
{
public:
    explicit CClockScope(CClock* clock) { CClock::Set(clock); }
    ~CClockScope() { CClock::Set(nullptr); }
};
using ClockInstall = CClockScope;
