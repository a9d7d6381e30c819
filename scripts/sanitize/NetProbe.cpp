// A check of the sanitizer runs themselves, run by scripts/sanitize.sh before
// the suite with the same options and suppression files: a suppression or an
// option that blinds the run to our own code fails here, before a clean
// figure can be believed.
//   net-probe race    a thread of ours races the main thread: TSan must report
//   net-probe race-direct  the same race inside a functor the thread runs
//                     through QMetaObject::invokeMethod directly: TSan must
//                     report it
//   net-probe synced  the same data handed over through Qt's locks, a thread's
//                     end and a queued call: TSan must stay silent
//   net-probe leak    memory lost in a lambda the event loop runs and in a
//                     thread's run(), and a QObject subclass of ours with the
//                     buffer it owns lost in the event loop: LeakSanitizer must
//                     report each (the object and its buffer too, though Qt's
//                     private part of the object points back at it), and
//                     memory lost by a window of ours when it is first shown.
//                     The loop is a QGuiApplication's on the offscreen
//                     platform, as the suite's windows run in: the window
//                     system's events (a window shown, so drawn) come through
//                     the platform plugin's code, so a stack unwound fully
//                     passes through the plugin and Qt's loop below our
//                     frames, and a line that names either hides the leak
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

class CWorker : public QThread
{
public:
    explicit CWorker(std::function<void()> work) : m_work(std::move(work)) {}

protected:
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};

int volatile gShared = 0;
void* volatile gSink = nullptr;
QObject* volatile gSinkObject = nullptr;

// An object of ours as the program's are: a QObject that owns a buffer.
class COwner : public QObject
{
public:
    __attribute__((noinline)) COwner() : m_buffer(new char[4096]) { std::memset(m_buffer, 1, 4096); }
    ~COwner() override { delete[] m_buffer; }
    COwner(const COwner&) = delete;
    COwner& operator=(const COwner&) = delete;

private:
    char* m_buffer;
};

// Distinct functions, so the report shows where each leak was made.
__attribute__((noinline)) void LeakInEventLoop()
{
    gSink = std::malloc(256);
    gSink = nullptr;
}

__attribute__((noinline)) void LeakObjectInEventLoop()
{
    gSinkObject = new COwner;
    gSinkObject = nullptr;
}

__attribute__((noinline)) void LeakInThread()
{
    gSink = std::malloc(512);
    gSink = nullptr;
}

__attribute__((noinline)) void LeakInExpose()
{
    gSink = std::malloc(128);
    gSink = nullptr;
}

// A window of ours, as the program's screens are: what it does when the
// window system shows it runs under the platform's code.
class CShown : public QWindow
{
protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed() || m_done)
            return;
        m_done = true;
        LeakInExpose();
        QCoreApplication::quit();
    }

private:
    bool m_done = false;
};

int Race()
{
    CWorker worker([] { gShared = 1; });
    worker.start();
    const int seen = gShared; // no lock, no wait: a race
    worker.wait();
    std::printf("race: read %d\n", seen);
    return 0;
}

int RaceInDirectCall()
{
    CWorker worker([] {
        QObject context;
        QMetaObject::invokeMethod(
            &context, [] { gShared = 2; }, Qt::DirectConnection);
    });
    worker.start();
    const int seen = gShared; // the functor runs at once in the worker: a race
    worker.wait();
    std::printf("race-direct: read %d\n", seen);
    return 0;
}

int Synced(QCoreApplication& app)
{
    // A lock.
    QMutex mutex;
    int guarded = 0;
    CWorker locker([&] {
        QMutexLocker lock(&mutex);
        guarded += 1;
    });
    locker.start();
    {
        QMutexLocker lock(&mutex);
        guarded += 1;
    }
    locker.wait();

    // A wait condition.
    QWaitCondition ready;
    bool done = false;
    int handed = 0;
    CWorker signaller([&] {
        handed = 42;
        QMutexLocker lock(&mutex);
        done = true;
        ready.wakeAll();
    });
    signaller.start();
    {
        QMutexLocker lock(&mutex);
        while (!done)
            ready.wait(&mutex);
    }
    handed += 1;
    signaller.wait();

    // A semaphore.
    QSemaphore given;
    int produced = 0;
    CWorker producer([&] {
        produced = 7;
        given.release();
    });
    producer.start();
    given.acquire();
    produced += 1;
    producer.wait();

    // A thread's own data freed after its end.
    auto* owned = new int(0);
    auto* ender = new CWorker([owned] { *owned = 5; });
    ender->start();
    ender->wait();
    delete owned;
    delete ender;

    // A queued call carrying a string from a thread to the main thread.
    QString received;
    CWorker poster([&] {
        const QString text = QStringLiteral("reading %1").arg(12);
        QMetaObject::invokeMethod(
            &app,
            [&received, text] {
                received = text;
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    });
    poster.start();
    app.exec();
    poster.wait();

    const bool ok = guarded == 2 && handed == 43 && produced == 8 && received == QLatin1String("reading 12");
    std::printf("synced: %d %d %d \"%s\"\n", guarded, handed, produced, qPrintable(received));
    return ok ? 0 : 1;
}

int Leak(QCoreApplication& app)
{
    CShown window;
    window.resize(64, 64);
    QTimer::singleShot(0, &app, [&window] {
        LeakInEventLoop();
        LeakObjectInEventLoop();
        window.show(); // its exposure ends the loop
    });
    // A platform that never shows it ends the loop here; the script then
    // finds that leak missing.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    app.exec();
    CWorker worker([] { LeakInThread(); });
    worker.start();
    worker.wait();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    const std::unique_ptr<QCoreApplication> made = std::strcmp(mode, "leak") == 0
                                                       ? std::make_unique<QGuiApplication>(argc, argv)
                                                       : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *made;
    if (std::strcmp(mode, "race") == 0)
        return Race();
    if (std::strcmp(mode, "race-direct") == 0)
        return RaceInDirectCall();
    if (std::strcmp(mode, "synced") == 0)
        return Synced(app);
    if (std::strcmp(mode, "leak") == 0)
        return Leak(app);
    std::fprintf(stderr, "usage: net-probe race|race-direct|synced|leak\n");
    return 2;
}
