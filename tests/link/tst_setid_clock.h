#pragma once

#include "CClock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

// Real time running a fixed number of times faster: every wait of the program
// (the port's wait after sending, its receive window, its retry pause, the
// workers' 200 ms polls) takes 1/scale of its length in real time, while a
// peer thread on a pty still answers in real time. Shared by the field-network
// tests (node search, connect, ID setting).
class CFastClock : public CClock
{
public:
    explicit CFastClock(int scale)
        : m_scale(scale > 0 ? scale : 1), m_start(QDate(2024, 5, 6), QTime(9, 0, 0))
    {
        m_timer.start();
    }

    QDateTime Now() override { return m_start.addMSecs(Msecs()); }
    qint64 Msecs() override { return m_timer.nsecsElapsed() * m_scale / 1000000; }
    void Sleep(int ms) override
    {
        if (ms <= 0)
            return;
        m_slept += ms;
        std::this_thread::sleep_for(std::chrono::microseconds(qint64(ms) * 1000 / m_scale));
    }
    qint64 Slept() const { return m_slept.load(); }
    int Scale() const { return m_scale; }

private:
    const int m_scale;
    const QDateTime m_start;
    QElapsedTimer m_timer;
    std::atomic<qint64> m_slept{0};
};

// Installs a clock for the life of the object.
class CClockScope
{
public:
    explicit CClockScope(CClock* clock) { CClock::Set(clock); }
    ~CClockScope() { CClock::Set(nullptr); }
};
