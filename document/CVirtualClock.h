#pragma once

#include "CClock.h"

#include <QDateTime>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A discrete-event clock for tests with several threads: hours of a pile test
// pass in seconds, and the threads see the same order of events on every run.
//
// Time stands still while any thread the clock serves is at work. When every
// served thread is asleep in Sleep() (or blocked, see below), the clock jumps
// to the earliest deadline and wakes that one sleeper alone; equal deadlines
// wake in the order their Sleep calls came. The woken thread runs until it
// sleeps again, then the next event is taken. So exactly one served thread
// runs at a time, between two of its sleeps.
//
// Rules (and why):
//  1. Served threads. Register(thread) before thread->start(): from then on
//     the clock counts it as at work until it sleeps, so it cannot be skipped
//     while it starts. It is dropped by itself when the thread finishes
//     (QThread::finished, in the thread). RegisterCurrent() serves the calling
//     thread (the test's main thread); UnregisterCurrent() stops that.
//  2. Unserved threads may sleep too: they are served for the length of that
//     one sleep (woken in deadline order like the others), then the clock no
//     longer waits for them.
//  3. Blocked is as good as asleep. A served thread that blocks on anything
//     but the clock (a mutex held by a sleeping thread, such as the bus lock
//     held across an exchange whose simulated device spends virtual time, a
//     wait condition, QThread::wait, a blocking read) would otherwise stop the
//     clock for ever. The clock looks at the kernel state of every thread at
//     work (Linux, /proc/self/task/<tid>/stat): a thread in interruptible
//     sleep ('S') for longer than the grace period (500 us of real time by
//     default; re-observed after every event) counts as asleep. A thread that
//     computes ('R') or waits on the disk ('D') holds the clock. The price of
//     the grace period is paid only while a thread is blocked. The clock's
//     own watcher thread (never served) does this looking, every grace
//     period while the clock serves any thread.
//  4. Nothing spins on the clock: a served thread that waits for another one
//     must sleep (any ms) or block; a busy-wait without Sleep holds time still
//     and hangs the test.
//  5. Install it with CClock::Set(&clock); uninstall and destroy it only when
//     no thread sleeps on it any more.
class CVirtualClock : public CClock
{
public:
    explicit CVirtualClock(const QDateTime& start = QDateTime(QDate(2020, 1, 1), QTime(8, 0, 0)));
    ~CVirtualClock() override;

    QDateTime Now() override;
    qint64 Msecs() override;
    void Sleep(int ms) override;

    // Rule 1.
    void Register(QThread* thread);
    void Unregister(QThread* thread);
    void RegisterCurrent();
    void UnregisterCurrent();
    bool IsServed(QThread* thread) const;
    // Brings a sleeping thread's deadline forward to now: it wakes as the
    // next event after those already due now (nothing when it is awake or
    // its deadline has come anyway). For a test's main thread that sleeps
    // long steps but should see a signal as soon as it is posted.
    void Wake(QThread* thread);

    // Rule 3: real microseconds a thread must stay blocked before it counts as
    // asleep.
    void SetGraceUs(int us);

    // Threads served now (sleeping ones included) and those asleep.
    int Served() const;
    int Sleepers() const;
    // Wake-ups handed out so far (one per event).
    quint64 Events() const;
    // Virtual milliseconds since the start.
    qint64 Elapsed() const;

private:
    enum State
    {
        Busy,
        Asleep,
        Woken
    };

    struct Rec
    {
        QThread* thread = nullptr;
        long tid = 0; // kernel thread id once known
        State state = Busy;
        qint64 deadline = 0;
        quint64 seq = 0;
        bool temporary = false;
        int64_t blockedSince = -1; // real us when first seen blocked
        std::condition_variable cond;
        QMetaObject::Connection started;
        QMetaObject::Connection finished;
    };

    Rec* Find(QThread* thread) const;
    void Remove(QThread* thread);
    // Takes the next event when nothing holds the clock. m_lock held.
    void TryAdvance();
    bool AnyBusy() const;
    // The watcher thread's loop.
    void Watch();
    static bool BlockedInKernel(long tid);
    static long CurrentTid();
    static int64_t RealUs();

    mutable std::mutex m_lock;
    std::map<QThread*, std::unique_ptr<Rec>> m_recs;
    qint64 m_now;
    quint64 m_seq;
    quint64 m_events;
    int m_graceUs;
    bool m_stop;
    std::condition_variable m_watchCond;
    std::thread m_watcher;
    QDateTime m_start;
};
