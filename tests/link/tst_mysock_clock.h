#pragma once

#include "CClock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <atomic>

// Real time, optionally running faster, with the program's pauses skipped:
// ZevSleep returns at once and counts as time that has passed, and with a
// scale above 1 every wait measured on the clock (reply windows, silences)
// passes that many times faster. Keeps the one-second pauses of the TCP client
// and the GPS loop, and the 15-second reply window, out of the test time.
class CSkipSleepClock : public CClock
{
public:
    explicit CSkipSleepClock(int scale = 1) : m_scale(scale), m_start(QDateTime::currentDateTime())
    {
        m_timer.start();
    }

    QDateTime Now() override { return m_start.addMSecs(Msecs()); }
    qint64 Msecs() override { return m_timer.elapsed() * m_scale + m_skipped.load(); }
    void Sleep(int ms) override
    {
        if (ms > 0) {
            m_skipped += ms;
            m_slept += ms;
        }
    }
    qint64 Slept() const { return m_slept.load(); }

private:
    const int m_scale;
    const QDateTime m_start;
    QElapsedTimer m_timer;
    std::atomic<qint64> m_skipped{0};
    std::atomic<qint64> m_slept{0};
};

// Installs a clock for the life of the object.
class ClockInstall
{
public:
    explicit ClockInstall(CClock* clock) { CClock::Set(clock); }
    ~ClockInstall() { CClock::Set(nullptr); }
};
