// Makes Qt's own locks visible to ThreadSanitizer. Debian's Qt is not built
// with TSan, so the slow paths of QMutex (a futex inside libQt5Core), wait
// conditions and semaphores synchronise where TSan cannot see it and every
// piece of data they guard would be reported as a race. Linked into the test
// executables of a TSan build only (ZEV_TSAN_QT_SYNC, scripts/sanitize.sh):
// each exported lock operation is wrapped, calls the real one found with
// dlsym(RTLD_NEXT), and tells TSan of the acquire or release on the lock's
// address. The inline fast paths of QBasicMutex are std::atomic operations on
// that same address, which TSan sees by itself.
//
// A thread's end is Qt's too: QThread::wait() and isFinished() learn it under
// the thread's private lock, inside the library. Starting a thread therefore
// marks the thread's very end (see CThreadEnd), and a wait that returns true,
// isFinished() true and isRunning() false take that mark: what the thread
// did, Qt's own ending included, happens before what follows the wait, as it
// does in Qt.
#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <dlfcn.h>

extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);

namespace {
template <typename F> F Real(const char* name)
{
    static_assert(sizeof(F) == sizeof(void*), "function pointer");
    void* p = dlsym(RTLD_NEXT, name);
    F f;
    __builtin_memcpy(&f, &p, sizeof(f));
    return f;
}
} // namespace

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    static auto real = Real<void (*)(QBasicMutex*)>("_ZN11QBasicMutex12lockInternalEv");
    real(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static auto real = Real<bool (*)(QBasicMutex*, int)>("_ZN11QBasicMutex12lockInternalEi");
    const bool got = real(this, timeout);
    if (got)
        __tsan_acquire(this);
    return got;
}

void QBasicMutex::unlockInternal() noexcept
{
    static auto real = Real<void (*)(QBasicMutex*)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    real(this);
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static auto real = Real<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    real(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static auto real = Real<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    const bool got = real(this, timeout);
    if (got)
        __tsan_acquire(this);
    return got;
}

void QMutex::unlock() noexcept
{
    static auto real = Real<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    real(this);
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    static auto real =
        Real<bool (*)(QWaitCondition*, QMutex*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(lockedMutex);
    const bool woken = real(this, lockedMutex, time);
    __tsan_acquire(this);
    __tsan_acquire(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    static auto real = Real<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(lockedMutex);
    const bool woken = real(this, lockedMutex, deadline);
    __tsan_acquire(this);
    __tsan_acquire(lockedMutex);
    return woken;
}

void QWaitCondition::wakeOne()
{
    static auto real = Real<void (*)(QWaitCondition*)>("_ZN14QWaitCondition7wakeOneEv");
    __tsan_release(this);
    real(this);
}

void QWaitCondition::wakeAll()
{
    static auto real = Real<void (*)(QWaitCondition*)>("_ZN14QWaitCondition7wakeAllEv");
    __tsan_release(this);
    real(this);
}

void QSemaphore::acquire(int n)
{
    static auto real = Real<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7acquireEi");
    real(this, n);
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    static auto real = Real<bool (*)(QSemaphore*, int)>("_ZN10QSemaphore10tryAcquireEi");
    const bool got = real(this, n);
    if (got)
        __tsan_acquire(this);
    return got;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    static auto real = Real<bool (*)(QSemaphore*, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool got = real(this, n, timeout);
    if (got)
        __tsan_acquire(this);
    return got;
}

void QSemaphore::release(int n)
{
    static auto real = Real<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    real(this, n);
}

namespace {

// The end of a thread as TSan must see it: after Qt's own last touch of the
// QThread (finish() wakes the waiters on its private condition), that is when
// the thread's C++ thread-local objects go. Each start gets a flag that the
// ending thread sets from a thread-local destructor; a wait that returned
// true, isFinished() true or isRunning() false take it (an atomic release and
// acquire, which TSan sees), waiting the few instructions the thread may still
// have to run.
std::mutex gEndsMutex;
std::unordered_map<const QThread*, std::shared_ptr<std::atomic<bool>>> gEnds;

std::shared_ptr<std::atomic<bool>> EndOf(const QThread* thread)
{
    std::lock_guard<std::mutex> lock(gEndsMutex);
    auto it = gEnds.find(thread);
    return it == gEnds.end() ? nullptr : it->second;
}

struct CThreadEnd
{
    std::shared_ptr<std::atomic<bool>> flag;
    ~CThreadEnd()
    {
        if (flag)
            flag->store(true, std::memory_order_release);
    }
};
thread_local CThreadEnd tThreadEnd;

void TakeEnd(const QThread* thread)
{
    if (std::shared_ptr<std::atomic<bool>> end = EndOf(thread)) {
        // A thread that never ran (its start failed) never sets it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!end->load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    __tsan_acquire(const_cast<QThread*>(thread));
}

} // namespace

void QThread::start(Priority priority)
{
    static auto real = Real<void (*)(QThread*, Priority)>("_ZN7QThread5startENS_8PriorityE");
    static const char* const kEdge = "_zevTsanEndEdge";
    if (!property(kEdge).toBool()) {
        setProperty(kEdge, true);
        QThread* self = this;
        // Directly, so in the new thread: its thread-local end marker takes this start's flag.
        connect(this, &QThread::started, [self] { tThreadEnd.flag = EndOf(self); });
        connect(this, &QThread::finished, [self] { __tsan_release(self); });
    }
    {
        std::lock_guard<std::mutex> lock(gEndsMutex);
        gEnds[this] = std::make_shared<std::atomic<bool>>(false);
    }
    real(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static auto real = Real<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended)
        TakeEnd(this);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    static auto real = Real<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = real(this, time);
    if (ended)
        TakeEnd(this);
    return ended;
}

bool QThread::isFinished() const
{
    static auto real = Real<bool (*)(const QThread*)>("_ZNK7QThread10isFinishedEv");
    const bool ended = real(this);
    if (ended)
        TakeEnd(this);
    return ended;
}

bool QThread::isRunning() const
{
    static auto real = Real<bool (*)(const QThread*)>("_ZNK7QThread9isRunningEv");
    const bool running = real(this);
    if (!running)
        TakeEnd(this);
    return running;
}
