#pragma once

#include <QDateTime>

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

    void Advance(qint64 ms);
    void SetNow(const QDateTime& now);
    // Total milliseconds all Sleep calls asked for.
    qint64 Slept() const;

private:
    mutable QAtomicInteger<qint64> m_elapsed;
    QAtomicInteger<qint64> m_slept;
    QDateTime m_start;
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
