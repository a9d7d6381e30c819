#pragma once

#include "CClock.h"

#include <QDateTime>
#include <QMetaObject>
#include <QThread>

#include <atomic>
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
//  3. Blocked is as good as asleep, when the clock is told. A served thread
//     that blocks on anything but the clock would otherwise stop the clock for
//     ever, so the waits that can block across virtual time go through it:
//     the locks held across an exchange whose device spends virtual time (the
//     bus lock) are taken with CZevMutexLocker, which waits in Lock() and is
//     released by Unlocked(); waits on a descriptor go through WaitFd(), which
//     is a virtual sleep; waits for a thread to end go through WaitThread().
//     A thread waiting in Lock counts as asleep until its lock is let go,
//     then it is at work again and tries once more; one in WaitThread counts
//     as asleep until the thread it waits for has ended.
//     A thread served through RegisterCurrent() waits in its event loop (a
//     dialog's exec, say) as asleep: its event dispatcher announces each
//     wait (aboutToBlock), and the first event it is handed afterwards, or
//     its awake(), makes it at work again (the main thread's events are
//     seen by an event filter on the application). Between HoldLoop and
//     ReleaseLoop its loop's waits do not count: what it waits for then is
//     its own (an operator's answer on a real-time timer), and time running
//     meanwhile would hand the other threads as much virtual time as the
//     machine's load makes the wait last.
//     Blocking the clock is not told of (a plain QMutex, a wait condition, a
//     real sleep) holds the clock, unless the kernel look-out is switched on
//     (SetWatchUs): the watcher thread then reads the kernel state of every
//     thread at work (Linux, /proc/self/task/<tid>/stat) that often, and a
//     thread in interruptible sleep ('S') for longer than the grace period
//     counts as asleep. It is off by default, so a clock costs no kernel time;
//     a test of a wait nobody announces switches it on.
//  4. Nothing spins on the clock: a served thread that waits for another one
//     must sleep (any ms) or block; a busy-wait without Sleep holds time still
//     and hangs the test.
//  5. Install it with CClock::Set(&clock); uninstall it before destroying it.
//     A thread still asleep on it then (a player's idle pause) is woken by the
//     destructor, which waits until it has left Sleep.
class CVirtualClock : public CClock
{
public:
    explicit CVirtualClock(const QDateTime& start = QDateTime(QDate(2020, 1, 1), QTime(8, 0, 0)));
    ~CVirtualClock() override;

    QDateTime Now() override;
    qint64 Msecs() override;
    void Sleep(int ms) override;
    // A wait on a descriptor alternates a real millisecond on the descriptor
    // (its peer answers in real time) with a 20 ms step of Sleep. A served thread waiting for a lock through
    // Lock counts as asleep until Unlocked names that lock; then it is at work again and tries once more
    // (rule 3).
    int WaitFd(int fd, short events, int ms, short* revents) override;
    void Lock(QMutex* mutex) override;
    void Unlocked(QMutex* mutex) override;
    // Rule 3: a served caller counts as asleep until the wait returns.
    bool WaitThread(QThread* thread, unsigned long ms = ULONG_MAX) override;
    // Rule 3, the calling thread's event loop waiting for its own work.
    void HoldLoop() override;
    void ReleaseLoop() override;

    // Rule 1.
    void Register(QThread* thread);
    void Unregister(QThread* thread);
    void RegisterCurrent();
    void UnregisterCurrent();
    bool IsServed(QThread* thread) const;
    // Rule 3, the calling thread's event loop: about to wait for events, and
    // handed one (or awake). RegisterCurrent connects them.
    void LoopBlocks();
    void LoopWakes();
    // Brings a sleeping thread's deadline forward to now: it wakes as the
    // next event after those already due now (nothing when it is awake or
    // its deadline has come anyway). For a test's main thread that sleeps
    // long steps but should see a signal as soon as it is posted.
    void Wake(QThread* thread);

    // Rule 3: real microseconds a thread must stay blocked before it counts as
    // asleep.
    void SetGraceUs(int us);
    // Rule 3, the kernel look-out for blocking nobody announced: how often (real
    // microseconds) the watcher looks; 0 never (then only waits and locks that
    // announce themselves count as blocked).
    void SetWatchUs(int us);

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
        Woken,
        Blocked // waiting in Lock for a lock to come free, or in WaitThread
    };

    struct Rec
    {
        QThread* thread = nullptr;
        long tid = 0; // kernel thread id once known
        State state = Busy;
        qint64 deadline = 0;
        quint64 seq = 0;
        bool temporary = false;
        int64_t blockedSince = -1;    // real us when first seen blocked
        QMutex* waitingFor = nullptr; // while Blocked
        std::condition_variable cond;
        QMetaObject::Connection started;
        QMetaObject::Connection finished;
        bool inLoop = false; // Blocked waiting in its event loop
        int loopHolds = 0;   // HoldLoop calls not yet released
        QMetaObject::Connection loopBlocks;
        QMetaObject::Connection loopWakes;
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
    int m_watchUs;
    bool m_stop;
    std::condition_variable m_watchCond;
    std::thread m_watcher;
    std::atomic<int> m_inLoop{0}; // threads Blocked in their event loop
    int m_inSleep = 0;            // threads inside Sleep
    std::condition_variable m_leftCond;
    QObject* m_loopFilter = nullptr;
    QDateTime m_start;
};
