#include "CVirtualClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Tells the clock that the main thread has been handed an event while it was
// waiting in its event loop.
class CLoopFilter : public QObject
{
public:
    explicit CLoopFilter(CVirtualClock* clock) : m_clock(clock) {}
    bool eventFilter(QObject*, QEvent*) override
    {
        m_clock->LoopWakes();
        return false;
    }

private:
    CVirtualClock* m_clock;
};

} // namespace

CVirtualClock::CVirtualClock(const QDateTime& start)
    : m_now(0), m_seq(0), m_events(0), m_graceUs(500), m_watchUs(0), m_stop(false), m_start(start)
{
    m_watcher = std::thread([this] { Watch(); });
}

CVirtualClock::~CVirtualClock()
{
    {
        std::unique_lock<std::mutex> g(m_lock);
        m_stop = true;
        // A thread still asleep here (an unserved player that took one more
        // pause after the clock was uninstalled) is let go at once, and the
        // clock stays until it has left Sleep.
        for (auto& r : m_recs) {
            if (r.second->state == Asleep) {
                r.second->state = Woken;
                r.second->cond.notify_one();
            }
        }
        m_leftCond.wait(g, [this] { return m_inSleep == 0; });
        for (auto& r : m_recs) {
            QObject::disconnect(r.second->started);
            QObject::disconnect(r.second->finished);
            QObject::disconnect(r.second->loopBlocks);
            QObject::disconnect(r.second->loopWakes);
        }
    }
    m_watchCond.notify_all();
    m_watcher.join();
    if (m_loopFilter) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(m_loopFilter);
        delete m_loopFilter;
    }
}

void CVirtualClock::Watch()
{
    // Looks after the threads at work while others sleep: a thread that has
    // blocked outside the clock is noticed here (rule 3). It polls only while
    // the clock serves threads at all, so sleepers never need to.
    std::unique_lock<std::mutex> g(m_lock);
    while (!m_stop) {
        if (m_recs.empty() || m_watchUs == 0) {
            m_watchCond.wait(g);
            continue;
        }
        m_watchCond.wait_for(g, std::chrono::microseconds(m_watchUs));
        if (!m_stop)
            TryAdvance();
    }
}

QDateTime CVirtualClock::Now()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_start.addMSecs(m_now);
}

qint64 CVirtualClock::Msecs()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_now;
}

qint64 CVirtualClock::Elapsed() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_now;
}

quint64 CVirtualClock::Events() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
}

int CVirtualClock::Served() const
{
    std::lock_guard<std::mutex> g(m_lock);
    int n = 0;
    for (const auto& r : m_recs)
        if (!r.second->temporary)
            ++n;
    return n;
}

int CVirtualClock::Sleepers() const
{
    std::lock_guard<std::mutex> g(m_lock);
    int n = 0;
    for (const auto& r : m_recs)
        if (r.second->state == Asleep)
            ++n;
    return n;
}

void CVirtualClock::SetGraceUs(int us)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_graceUs = us < 0 ? 0 : us;
}

void CVirtualClock::SetWatchUs(int us)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_watchUs = us < 0 ? 0 : us;
    }
    m_watchCond.notify_all();
}

void CVirtualClock::Lock(QMutex* mutex)
{
    std::unique_lock<std::mutex> g(m_lock);
    Rec* r = Find(QThread::currentThread());
    if (!r || r->state != Busy) {
        // Not served: the clock does not wait for this thread anyway.
        g.unlock();
        mutex->lock();
        return;
    }
    // tryLock under the clock's lock: a holder letting go in between calls
    // Unlocked after its unlock, which needs the clock's lock, so it finds
    // this thread waiting.
    while (!mutex->tryLock()) {
        r->state = Blocked;
        r->waitingFor = mutex;
        TryAdvance();
        while (r->state == Blocked)
            r->cond.wait(g);
    }
    if (r->temporary)
        Remove(QThread::currentThread());
}

void CVirtualClock::Unlocked(QMutex* mutex)
{
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& x : m_recs) {
        Rec* r = x.second.get();
        if (r->state == Blocked && r->waitingFor == mutex) {
            r->state = Busy;
            r->waitingFor = nullptr;
            r->blockedSince = -1;
            r->cond.notify_one();
        }
    }
}

bool CVirtualClock::WaitThread(QThread* thread, unsigned long ms)
{
    if (!thread || thread == QThread::currentThread())
        return CClock::WaitThread(thread, ms);
    QThread* self = QThread::currentThread();
    {
        std::lock_guard<std::mutex> g(m_lock);
        Rec* r = Find(self);
        if (!r || r->state != Busy) {
            // Not served: the clock does not wait for this thread anyway.
            return CClock::WaitThread(thread, ms);
        }
        // No lock is named, so Unlocked never calls it back: it stays
        // blocked until the wait below has returned.
        r->state = Blocked;
        r->waitingFor = nullptr;
        TryAdvance();
    }
    const bool ended = thread->wait(ms);
    std::lock_guard<std::mutex> g(m_lock);
    if (Rec* r = Find(self)) {
        r->state = Busy;
        r->blockedSince = -1;
        if (r->temporary)
            Remove(self);
    }
    return ended;
}

int CVirtualClock::WaitFd(int fd, short events, int ms, short* revents)
{
    // The peer behind a descriptor (a server thread of a test) answers in real
    // time: the wait looks at the descriptor for a real millisecond, then
    // sleeps a step on the clock (the others go on meanwhile), until the wait
    // is over. Virtual time thus runs at most twenty times faster than real
    // time for a thread waiting on a peer, which a real peer keeps up with.
    const qint64 end = Msecs() + ms;
    for (;;) {
        const int got = CClock::WaitFd(fd, events, 1, revents);
        if (got != 0)
            return got;
        const qint64 left = end - Msecs();
        if (left <= 0)
            return 0;
        Sleep(int(std::min<qint64>(left, 20)));
    }
}

CVirtualClock::Rec* CVirtualClock::Find(QThread* thread) const
{
    auto it = m_recs.find(thread);
    return it == m_recs.end() ? nullptr : it->second.get();
}

bool CVirtualClock::IsServed(QThread* thread) const
{
    std::lock_guard<std::mutex> g(m_lock);
    const Rec* r = Find(thread);
    return r && !r->temporary;
}

void CVirtualClock::Wake(QThread* thread)
{
    std::lock_guard<std::mutex> g(m_lock);
    Rec* r = Find(thread);
    if (!r || r->state != Asleep || r->deadline <= m_now)
        return;
    r->deadline = m_now;
    r->seq = ++m_seq;
    TryAdvance();
}

void CVirtualClock::Register(QThread* thread)
{
    if (!thread)
        return;
    std::lock_guard<std::mutex> g(m_lock);
    Rec* r = Find(thread);
    if (!r) {
        auto rec = std::make_unique<Rec>();
        r = rec.get();
        r->thread = thread;
        m_recs[thread] = std::move(rec);
    }
    r->temporary = false;
    m_watchCond.notify_all();
    if (!r->started) {
        // Both run in the thread itself: the kernel id becomes known before
        // the thread's own code can block, and the clock stops waiting for
        // the thread the moment its run() has returned.
        r->started = QObject::connect(
            thread, &QThread::started, thread,
            [this, thread] {
                std::lock_guard<std::mutex> g2(m_lock);
                if (Rec* x = Find(thread))
                    x->tid = CurrentTid();
            },
            Qt::DirectConnection);
        r->finished = QObject::connect(
            thread, &QThread::finished, thread, [this, thread] { Unregister(thread); }, Qt::DirectConnection);
    }
}

void CVirtualClock::RegisterCurrent()
{
    QThread* t = QThread::currentThread();
    std::lock_guard<std::mutex> g(m_lock);
    Rec* r = Find(t);
    if (!r) {
        auto rec = std::make_unique<Rec>();
        r = rec.get();
        r->thread = t;
        m_recs[t] = std::move(rec);
    }
    r->temporary = false;
    r->state = Busy;
    r->tid = CurrentTid();
    m_watchCond.notify_all();
    if (r->loopBlocks)
        return;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
        r->loopBlocks =
            QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] { LoopBlocks(); });
        r->loopWakes = QObject::connect(d, &QAbstractEventDispatcher::awake, [this] { LoopWakes(); });
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == t && !m_loopFilter) {
        m_loopFilter = new CLoopFilter(this);
        app->installEventFilter(m_loopFilter);
    }
}

void CVirtualClock::LoopBlocks()
{
    std::lock_guard<std::mutex> g(m_lock);
    Rec* r = Find(QThread::currentThread());
    if (!r || r->state != Busy || r->loopHolds > 0)
        return;
    r->state = Blocked;
    r->waitingFor = nullptr;
    r->inLoop = true;
    ++m_inLoop;
    TryAdvance();
}

void CVirtualClock::HoldLoop()
{
    std::lock_guard<std::mutex> g(m_lock);
    // The caller is running, so it is at work already; only its loop's
    // next waits change.
    if (Rec* r = Find(QThread::currentThread()))
        ++r->loopHolds;
}

void CVirtualClock::ReleaseLoop()
{
    std::lock_guard<std::mutex> g(m_lock);
    Rec* r = Find(QThread::currentThread());
    if (r && r->loopHolds > 0)
        --r->loopHolds;
}

void CVirtualClock::LoopWakes()
{
    // Called for every event of the main thread: nothing to do unless some
    // thread is waiting in its loop.
    if (m_inLoop.load() == 0)
        return;
    QThread* self = QThread::currentThread();
    std::lock_guard<std::mutex> g(m_lock);
    Rec* r = Find(self);
    if (!r || !r->inLoop)
        return;
    r->inLoop = false;
    --m_inLoop;
    r->state = Busy;
    r->blockedSince = -1;
    if (r->temporary)
        Remove(self);
}

void CVirtualClock::Remove(QThread* thread)
{
    auto it = m_recs.find(thread);
    if (it == m_recs.end())
        return;
    QObject::disconnect(it->second->started);
    QObject::disconnect(it->second->finished);
    QObject::disconnect(it->second->loopBlocks);
    QObject::disconnect(it->second->loopWakes);
    if (it->second->inLoop)
        --m_inLoop;
    m_recs.erase(it);
}

void CVirtualClock::Unregister(QThread* thread)
{
    std::lock_guard<std::mutex> g(m_lock);
    Rec* r = Find(thread);
    if (!r)
        return;
    if (r->state == Asleep || r->state == Woken || r->state == Blocked) {
        // It is in Sleep or Lock: it stays served until that wait ends.
        r->temporary = true;
    } else {
        Remove(thread);
    }
    TryAdvance();
}

void CVirtualClock::UnregisterCurrent()
{
    Unregister(QThread::currentThread());
}

void CVirtualClock::Sleep(int ms)
{
    if (ms <= 0)
        return;
    QThread* self = QThread::currentThread();
    std::unique_lock<std::mutex> g(m_lock);
    if (m_stop)
        return;
    ++m_inSleep;
    Rec* r = Find(self);
    if (!r) {
        auto rec = std::make_unique<Rec>();
        r = rec.get();
        r->thread = self;
        r->temporary = true;
        m_recs[self] = std::move(rec);
        m_watchCond.notify_all();
    }
    r->tid = CurrentTid();
    r->state = Asleep;
    r->deadline = m_now + ms;
    r->seq = ++m_seq;
    r->blockedSince = -1;
    TryAdvance();
    while (r->state != Woken)
        r->cond.wait(g);
    r->state = Busy;
    r->blockedSince = -1;
    // A thread that has just run may have released what another one was
    // blocked on: the grace period starts again for everyone.
    for (auto& x : m_recs)
        x.second->blockedSince = -1;
    if (r->temporary)
        Remove(self);
    // An unserved thread leaving, or a served one that now works: either way
    // the next event may be due (only when nothing holds the clock).
    TryAdvance();
    if (--m_inSleep == 0 && m_stop)
        m_leftCond.notify_all();
}

bool CVirtualClock::AnyBusy() const
{
    for (const auto& x : m_recs)
        if (x.second->state == Busy)
            return true;
    return false;
}

void CVirtualClock::TryAdvance()
{
    if (m_stop)
        return;
    Rec* next = nullptr;
    bool busy = false;
    for (auto& x : m_recs) {
        Rec* r = x.second.get();
        if (r->state == Woken)
            return; // the last event has not been taken up yet
        if (r->state == Busy)
            busy = true;
        else if (r->state == Blocked)
            continue;
        else if (!next || r->deadline < next->deadline ||
                 (r->deadline == next->deadline && r->seq < next->seq))
            next = r;
    }
    if (!next)
        return;
    if (busy) {
        // Only the kernel look-out may call a busy thread blocked.
        if (m_watchUs == 0)
            return;
        const int64_t now = RealUs();
        for (auto& x : m_recs) {
            Rec* r = x.second.get();
            if (r->state != Busy)
                continue;
            if (r->tid == 0 || !BlockedInKernel(r->tid)) {
                r->blockedSince = -1;
                return;
            }
            if (r->blockedSince < 0) {
                r->blockedSince = now;
                return;
            }
            if (now - r->blockedSince < m_graceUs)
                return;
        }
    }
    if (next->deadline > m_now)
        m_now = next->deadline;
    next->state = Woken;
    ++m_events;
    next->cond.notify_one();
}

bool CVirtualClock::BlockedInKernel(long tid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%ld/stat", tid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // gone or unknown: treat as at work, never guess
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buf[n] = 0;
    // "tid (name) S ...": the name may hold blanks and parentheses.
    const char* close = strrchr(buf, ')');
    if (!close || close[1] != ' ')
        return false;
    return close[2] == 'S';
}

long CVirtualClock::CurrentTid()
{
    return long(syscall(SYS_gettid));
}

int64_t CVirtualClock::RealUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
