#include "CVirtualClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Installs the clock for one test and removes it again.
struct ClockScope
{
    explicit ClockScope(CVirtualClock* c) { CClock::Set(c); }
    ~ClockScope() { CClock::Set(nullptr); }
};

struct Wake
{
    int who;
    qint64 at;
};

// Real-time busy work that never touches the clock.
void SpinRealMs(int ms)
{
    QElapsedTimer t;
    t.start();
    volatile unsigned x = 0;
    while (t.elapsed() < ms)
        x = x + 1;
}

} // namespace

class TestVirtualClock : public QObject
{
    Q_OBJECT

private slots:
    void sleepers_wakeInDeadlineOrder();
    void equalDeadlines_wakeInOrderOfSleep();
    void busyServedThread_holdsTime();
    void registeredBeforeStart_isWaitedFor();
    void blockedOnMutexOfSleeper_clockMovesOn();
    void blockedInWait_clockMovesOn();
    void toldWaits_clockMovesOnWithoutLookOut();
    void heldLoop_waitsForItsOwnWorkWithTimeStill();
    void finishedThread_isNoLongerServed();
    void hourOfVirtualTime_takesSecondsOfRealTime();
    void now_followsVirtualTime();
    void wake_bringsASleeperForward();
    void destroyed_releasesItsSleepers();
};

void TestVirtualClock::sleepers_wakeInDeadlineOrder()
{
    CVirtualClock clock;
    ClockScope scope(&clock);
    QMutex m;
    QVector<Wake> wakes;
    const int delays[3] = {300, 100, 200};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            ZevSleep(delays[i]);
            QMutexLocker l(&m);
            wakes.append({i, ZevMsecs()});
        }));
        clock.Register(threads.back().get());
    }
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        QVERIFY(t->wait(10000));
    QCOMPARE(wakes.size(), 3);
    QCOMPARE(wakes[0].who, 1);
    QCOMPARE(wakes[0].at, qint64(100));
    QCOMPARE(wakes[1].who, 2);
    QCOMPARE(wakes[1].at, qint64(200));
    QCOMPARE(wakes[2].who, 0);
    QCOMPARE(wakes[2].at, qint64(300));
}

void TestVirtualClock::equalDeadlines_wakeInOrderOfSleep()
{
    CVirtualClock clock;
    ClockScope scope(&clock);
    QMutex m;
    QVector<int> order;
    // Each thread sleeps once to line up, then all sleep to the same deadline
    // in the order of their first wake.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            ZevSleep(10 * (i + 1));
            ZevSleep(100 - 10 * (i + 1));
            QMutexLocker l(&m);
            order.append(i);
        }));
        clock.Register(threads.back().get());
    }
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        QVERIFY(t->wait(10000));
    QCOMPARE(order, (QVector<int>{0, 1, 2, 3}));
    QCOMPARE(clock.Elapsed(), qint64(100));
}

void TestVirtualClock::busyServedThread_holdsTime()
{
    CVirtualClock clock;
    ClockScope scope(&clock);
    std::atomic<qint64> seenWhileBusy(-1);
    std::atomic<qint64> sleeperWokeAt(-1);
    std::atomic<bool> busyDone(false);
    std::atomic<bool> sleeperSawBusyDone(false);
    std::unique_ptr<QThread> busy(QThread::create([&] {
        SpinRealMs(60); // computing, far longer than the grace period
        seenWhileBusy = ZevMsecs();
        busyDone = true;
        ZevSleep(1000);
    }));
    std::unique_ptr<QThread> sleeper(QThread::create([&] {
        ZevSleep(10);
        sleeperWokeAt = ZevMsecs();
        sleeperSawBusyDone = busyDone.load();
    }));
    clock.Register(busy.get());
    clock.Register(sleeper.get());
    busy->start();
    sleeper->start();
    QVERIFY(busy->wait(10000));
    QVERIFY(sleeper->wait(10000));
    QCOMPARE(seenWhileBusy.load(), qint64(0));
    QCOMPARE(sleeperWokeAt.load(), qint64(10));
    QVERIFY(sleeperSawBusyDone.load());
}

void TestVirtualClock::registeredBeforeStart_isWaitedFor()
{
    CVirtualClock clock;
    ClockScope scope(&clock);
    QMutex m;
    QVector<int> order;
    std::unique_ptr<QThread> late(QThread::create([&] {
        SpinRealMs(30); // slow to reach its first sleep
        ZevSleep(10);
        QMutexLocker l(&m);
        order.append(1);
    }));
    clock.Register(late.get());
    late->start();
    // The main thread sleeps unserved: it must not wake at 50 before the late
    // thread, registered before its start, has had its sleep to 10.
    ZevSleep(50);
    {
        QMutexLocker l(&m);
        order.append(0);
    }
    QVERIFY(late->wait(10000));
    QCOMPARE(order, (QVector<int>{1, 0}));
}

void TestVirtualClock::blockedOnMutexOfSleeper_clockMovesOn()
{
    // The bus case: one thread holds the lock across an exchange whose device
    // spends virtual time; the other blocks on the lock.
    CVirtualClock clock;
    ClockScope scope(&clock);
    QMutex bus;
    std::atomic<bool> held(false);
    std::atomic<qint64> gotLockAt(-1);
    std::unique_ptr<QThread> holder(QThread::create([&] {
        CZevMutexLocker l(&bus);
        held = true;
        ZevSleep(500);
    }));
    std::unique_ptr<QThread> waiter(QThread::create([&] {
        ZevSleep(100);
        CZevMutexLocker l(&bus); // the holder sleeps until 500 with it
        gotLockAt = ZevMsecs();
        ZevSleep(10);
    }));
    clock.Register(holder.get());
    clock.Register(waiter.get());
    holder->start();
    waiter->start();
    QVERIFY(holder->wait(10000));
    QVERIFY(waiter->wait(10000));
    QVERIFY(held.load());
    QCOMPARE(gotLockAt.load(), qint64(500));
    QCOMPARE(clock.Elapsed(), qint64(510));
}

void TestVirtualClock::blockedInWait_clockMovesOn()
{
    // A served main thread that waits for a worker in real terms (QThread::wait,
    // which does not tell the clock) does not hold the worker's virtual time
    // once the kernel look-out is on.
    CVirtualClock clock;
    clock.SetWatchUs(500);
    ClockScope scope(&clock);
    clock.RegisterCurrent();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int i = 0; i < 100; ++i)
            ZevSleep(1000);
    }));
    clock.Register(worker.get());
    worker->start();
    QVERIFY(worker->wait(20000));
    QCOMPARE(clock.Elapsed(), qint64(100000));
    clock.UnregisterCurrent();
    QCOMPARE(clock.Served(), 0);
}

void TestVirtualClock::toldWaits_clockMovesOnWithoutLookOut()
{
    // With the look-out off (the default), a served main thread that waits
    // for a worker through the clock, or in its event loop until a queued
    // signal of that worker comes, counts as asleep meanwhile; back at work
    // it holds time again.
    CVirtualClock clock;
    ClockScope scope(&clock);
    clock.RegisterCurrent();
    std::unique_ptr<QThread> first(QThread::create([] {
        for (int i = 0; i < 100; ++i)
            ZevSleep(1000);
    }));
    clock.Register(first.get());
    first->start();
    QVERIFY(ZevWaitThread(first.get()));
    QCOMPARE(clock.Elapsed(), qint64(100000));

    QEventLoop loop;
    std::atomic<bool> more(true);
    std::atomic<qint64> lastWake(-1);
    std::unique_ptr<QThread> second(QThread::create([&] {
        ZevSleep(5000);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        while (more) {
            ZevSleep(1000);
            lastWake = ZevMsecs();
        }
    }));
    clock.Register(second.get());
    second->start();
    QTimer guard; // real time, only against a hang
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    guard.start(20000);
    const int result = loop.exec();
    // The clock goes on until the main thread is handed the posted quit (the
    // loop wakes in real time); from then on it is at work and time stands.
    const qint64 seen = clock.Elapsed();
    SpinRealMs(20);
    const qint64 later = clock.Elapsed();
    more = false;
    QVERIFY(ZevWaitThread(second.get()));
    QCOMPARE(result, 0);
    QVERIFY(seen >= 105000);
    QCOMPARE(later, seen);
    QVERIFY(lastWake.load() >= seen);
    clock.UnregisterCurrent();
    QCOMPARE(clock.Served(), 0);
}

void TestVirtualClock::heldLoop_waitsForItsOwnWorkWithTimeStill()
{
    // A served main thread whose loop waits for its own real-time timer
    // under a hold (an operator's answer about to be pressed) is at work:
    // a worker sleeping meanwhile gets no virtual time, however long the
    // real wait. Holds nest; after the last release the loop's waits count
    // as asleep again.
    CVirtualClock clock;
    ClockScope scope(&clock);
    clock.RegisterCurrent();
    std::atomic<bool> more(true);
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        ZevSleep(5000);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        while (more)
            ZevSleep(1000);
    }));
    clock.Register(worker.get());
    worker->start();
    auto waitOwnTimer = [] {
        QEventLoop own;
        QTimer::singleShot(50, &own, &QEventLoop::quit);
        own.exec();
    };
    clock.HoldLoop();
    clock.HoldLoop();
    waitOwnTimer();
    QCOMPARE(clock.Elapsed(), qint64(0));
    clock.ReleaseLoop();
    waitOwnTimer();
    QCOMPARE(clock.Elapsed(), qint64(0));
    clock.ReleaseLoop();

    QTimer guard; // real time, only against a hang
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    guard.start(20000);
    QCOMPARE(loop.exec(), 0);
    QVERIFY(clock.Elapsed() >= 5000);
    more = false;
    QVERIFY(ZevWaitThread(worker.get()));
    clock.UnregisterCurrent();
}

void TestVirtualClock::finishedThread_isNoLongerServed()
{
    CVirtualClock clock;
    ClockScope scope(&clock);
    std::unique_ptr<QThread> t(QThread::create([] { ZevSleep(20); }));
    clock.Register(t.get());
    QVERIFY(clock.IsServed(t.get()));
    t->start();
    QVERIFY(t->wait(10000));
    QVERIFY(!clock.IsServed(t.get()));
    QCOMPARE(clock.Served(), 0);
    // Nothing is left to wait for: an unserved sleep runs on its own.
    ZevSleep(1000);
    QCOMPARE(clock.Elapsed(), qint64(1020));
}

void TestVirtualClock::hourOfVirtualTime_takesSecondsOfRealTime()
{
    CVirtualClock clock;
    ClockScope scope(&clock);
    QElapsedTimer real;
    real.start();
    std::atomic<int> cyclesA(0), cyclesB(0);
    std::unique_ptr<QThread> a(QThread::create([&] {
        while (ZevMsecs() < 3600 * 1000) {
            ZevSleep(200);
            ZevSleep(500);
            ++cyclesA;
        }
    }));
    std::unique_ptr<QThread> b(QThread::create([&] {
        while (ZevMsecs() < 3600 * 1000) {
            ZevSleep(400);
            ZevSleep(1000);
            ++cyclesB;
        }
    }));
    clock.Register(a.get());
    clock.Register(b.get());
    a->start();
    b->start();
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    QVERIFY(clock.Elapsed() >= 3600 * 1000);
    QCOMPARE(cyclesA.load(), 3600 * 1000 / 700 + 1);
    QCOMPARE(cyclesB.load(), 3600 * 1000 / 1400 + 1);
    QVERIFY2(real.elapsed() < 10000, qPrintable(QString::number(real.elapsed())));
}

void TestVirtualClock::now_followsVirtualTime()
{
    const QDateTime start(QDate(2024, 5, 6), QTime(23, 59, 0));
    CVirtualClock clock(start);
    ClockScope scope(&clock);
    ZevSleep(90 * 1000);
    QCOMPARE(ZevNow(), start.addSecs(90));
    QCOMPARE(ZevMsecs(), qint64(90000));
}

void TestVirtualClock::wake_bringsASleeperForward()
{
    CVirtualClock clock;
    ClockScope scope(&clock);
    clock.RegisterCurrent();
    QThread* main = QThread::currentThread();
    std::atomic<qint64> wokeWorkerAt(-1);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        ZevSleep(100);
        clock.Wake(main); // the main thread sleeps until 10000
        ZevSleep(50);
        wokeWorkerAt = ZevMsecs();
    }));
    clock.Register(worker.get());
    worker->start();
    ZevSleep(10000);
    // Woken at the time of the call, before the worker's next wake.
    QCOMPARE(ZevMsecs(), qint64(100));
    QCOMPARE(wokeWorkerAt.load(), qint64(-1));
    ZevSleep(1000);
    QCOMPARE(wokeWorkerAt.load(), qint64(150));
    QVERIFY(worker->wait(10000));
    // An awake thread or one whose time has come is left alone.
    clock.Wake(main);
    QCOMPARE(clock.Elapsed(), qint64(1100));
    clock.UnregisterCurrent();
}

QTEST_GUILESS_MAIN(TestVirtualClock)
void TestVirtualClock::destroyed_releasesItsSleepers()
{
    // A thread nobody served (a warning player, say) sleeps on the clock while
    // the test's main thread keeps time still; the test ends and drops the
    // clock. The sleeper must leave the dead clock, not wait on it forever or
    // free its record a second time.
    auto clock = std::make_unique<CVirtualClock>();
    clock->RegisterCurrent();
    CVirtualClock* c = clock.get();
    std::atomic<bool> asleep(false);
    std::unique_ptr<QThread> sleeper(QThread::create([&] {
        asleep = true;
        c->Sleep(60000);
    }));
    sleeper->start();
    // Spinning, not waiting: a main thread blocked in the kernel would let
    // time move on and wake the sleeper.
    QElapsedTimer t;
    t.start();
    while (!asleep.load() && t.elapsed() < 5000)
        ;
    SpinRealMs(20); // into the clock's wait
    QVERIFY(!sleeper->isFinished());
    clock.reset();
    QVERIFY(sleeper->wait(5000));
}

#include "tst_virtualclock.moc"
