// The warning player: one warning at a time, repetitions with their on and off
// signals around the alarm sound, the silent stand-ins and the kinds that only
// sound. Plays run on the test's own thread and a manual clock; beeps are seen
// through a recording FPGA device.
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CRecordingFpga.h"
#include "CZEVExp.h"
#include "TestClocks.h"
#include "TestRoot.h"
#include "WarnThread.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtTest>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Every on/off signal and beeper write, with the clock time it happened at.
class CEventLog
{
public:
    void Add(const QString& text)
    {
        QMutexLocker lock(&m_mutex);
        m_events << QStringLiteral("%1@%2").arg(text).arg(ZevMsecs() - m_start);
    }
    // A copy of its own: a shared one would be let go outside the lock while
    // the player appends in place.
    QStringList Events()
    {
        QMutexLocker lock(&m_mutex);
        return QStringList(m_events.cbegin(), m_events.cend());
    }
    void Reset()
    {
        QMutexLocker lock(&m_mutex);
        m_events.clear();
        m_start = ZevMsecs();
    }

private:
    QMutex m_mutex;
    QStringList m_events;
    qint64 m_start = 0;
};

// Beeper writes go into the event log as "beep <tone>" and "quiet"; each
// beep's start, numbered from 1, is also told to OnBeep when it is set.
class CBeepFpga : public CRecordingFpga
{
public:
    explicit CBeepFpga(CEventLog& log) : m_log(log) {}
    int Write(int fd, int number, int value) override
    {
        if (number == CFpgaDevice::ReqBeep1)
            m_log.Add(value ? QStringLiteral("beep %1").arg(value) : QStringLiteral("quiet"));
        const int result = CRecordingFpga::Write(fd, number, value);
        if (number == CFpgaDevice::ReqBeep1 && value && OnBeep)
            OnBeep(++m_nBeeps);
        return result;
    }
    std::function<void(int beep)> OnBeep;

private:
    CEventLog& m_log;
    std::atomic<int> m_nBeeps{0};
};

// The player's thread and a "GUI thread" taking turns: the player's beep n
// asks for the GUI side's step n and goes on once it is done. The turns are
// relaxed atomics on purpose: they order the two sides in time without
// synchronising them, so a sanitizer still sees every access of the player to
// a test that the slot lock does not order. A side that waits gives up after
// a real-time limit far above need (the verdict then fails on what was played).
class CTurns
{
public:
    // Player side.
    void Ask(int step)
    {
        m_asked.store(step, std::memory_order_relaxed);
        QElapsedTimer waited;
        waited.start();
        while (m_done.load(std::memory_order_relaxed) < step && waited.elapsed() < kLimitMs)
            std::this_thread::yield();
    }
    // GUI side, until the player's side says it has ended.
    void Serve(const std::atomic<bool>& ended, const std::function<void(int step)>& step)
    {
        int done = 0;
        while (!ended.load(std::memory_order_relaxed)) {
            const int asked = m_asked.load(std::memory_order_relaxed);
            if (asked > done) {
                step(asked);
                done = asked;
                m_done.store(done, std::memory_order_relaxed);
            }
            std::this_thread::yield();
        }
    }

private:
    static const int kLimitMs = 20000;
    std::atomic<int> m_asked{0};
    std::atomic<int> m_done{0};
};

// Sounds with the common entry (the one a level change plays) at that tone.
CSetBeep CommonTone(int tone)
{
    CSetBeep sounds;
    sounds.m_Entry[0].m_bOn = true;
    sounds.m_Entry[0].m_nFreq = tone;
    sounds.m_Entry[0].m_nTime = 300;
    return sounds;
}

} // namespace

class tst_Warn : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void play_signalsAndSoundsInOrder_data();
    void play_signalsAndSoundsInOrder();
    void play_countZero_noSignalAndMarkCleared();
    void play_warningRaisedWhilePlaying_isDropped();
    void play_afterPlay_acceptsNextWarning();
    void onWarning_captureOnKind3_writesComLinkErrorEvenWhenBusy();
    void onWarning_captureOff_writesNothing();
    void thread_twoWarnings10msApart_onlyFirstPlays();
    void thread_testReplacedAndEditedWhileSounding_eachRepetitionPlaysOneCopy();

private:
    void Watch(WarnThread& player);
    QStringList Play(WarnThread& player);

    TestRoot* m_root = nullptr;
    CManualClock* m_clock = nullptr;
    CEventLog m_log;
    CBeepFpga* m_fpga = nullptr;
    int m_oldFd = -1;
};

void tst_Warn::init()
{
    m_root = new TestRoot;
    m_clock = new CManualClock;
    CClock::Set(m_clock);
    m_fpga = new CBeepFpga(m_log);
    m_oldFd = fdgpmc;
    fdgpmc = 3;
    pZEVExp[0] = new CZEVExp(0);
    pZEVExp[1] = nullptr;
    pZEVExp[2] = nullptr;
    gbZhuaBao = false;
    m_log.Reset();
}

void tst_Warn::cleanup()
{
    delete pZEVExp[0];
    pZEVExp[0] = nullptr;
    fdgpmc = m_oldFd;
    delete m_fpga;
    CClock::Set(nullptr);
    delete m_clock;
    delete m_root;
    gbZhuaBao = false;
}

void tst_Warn::Watch(WarnThread& player)
{
    m_log.Reset();
    connect(
        &player, &WarnThread::SetWarning, &player,
        [this](int id, int type, bool on) {
            m_log.Add(QStringLiteral("%1 %2 %3").arg(on ? "on" : "off").arg(id).arg(type));
        },
        Qt::DirectConnection);
}

QStringList tst_Warn::Play(WarnThread& player)
{
    Watch(player);
    player.PlayPending();
    return m_log.Events();
}

void tst_Warn::play_signalsAndSoundsInOrder_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("entryOn"); // switch of the entry the kind uses
    QTest::addColumn<QStringList>("expected");

    // Test 0's sounds after its reset: value 3000, 300/500/600/800/1000 ms.
    QTest::newRow("kind 0 plays entry 1 three times")
        << 0 << 0 << 3 << true << QStringList{"on 0 0@0",    "beep 3000@0",    "quiet@500",  "off 0 0@500",
                                              "on 0 0@800",  "beep 3000@800",  "quiet@1300", "off 0 0@1300",
                                              "on 0 0@1600", "beep 3000@1600", "quiet@2100", "off 0 0@2100"};
    QTest::newRow("kind 3 plays entry 4")
        << 0 << 3 << 1 << true << QStringList{"on 0 3@0", "beep 3000@0", "quiet@1000", "off 0 3@1000"};
    QTest::newRow("kind 2 switched off: silent second, signals kept")
        << 0 << 2 << 2 << false << QStringList{"on 0 2@0", "off 0 2@1000", "on 0 2@1300", "off 0 2@2300"};
    QTest::newRow("kind 3 for an empty slot: silent second per repetition")
        << 2 << 3 << 3 << true << QStringList{"on 2 3@0",     "off 2 3@1000", "on 2 3@1300",
                                              "off 2 3@2300", "on 2 3@2600",  "off 2 3@3600"};
    QTest::newRow("kind 103: entry 0 three times, 200 ms apart")
        << 0 << 103 << 1 << true
        << QStringList{"on 0 103@0", "beep 3000@0",    "quiet@300",  "beep 3000@500",
                       "quiet@800",  "beep 3000@1000", "quiet@1300", "off 0 103@1300"};
    QTest::newRow("kind 103 switched off: silent second")
        << 0 << 103 << 1 << false << QStringList{"on 0 103@0", "off 0 103@1000"};
    QTest::newRow("kind 101 switched off: off at once, no sound")
        << 0 << 101 << 1 << false << QStringList{"on 0 101@0", "off 0 101@0"};
    QTest::newRow("kind 104 sounds entry 0 once")
        << 0 << 104 << 1 << true << QStringList{"on 0 104@0", "beep 3000@0", "quiet@300", "off 0 104@300"};
    QTest::newRow("kind 6 (upload) uses entry 0")
        << 0 << 6 << 1 << true << QStringList{"on 0 6@0", "beep 3000@0", "quiet@300", "off 0 6@300"};
    QTest::newRow("kind 105 for an empty slot: nothing, no wait")
        << 1 << 105 << 2 << true << QStringList{"on 1 105@0", "off 1 105@0", "on 1 105@300", "off 1 105@300"};
}

void tst_Warn::play_signalsAndSoundsInOrder()
{
    QFETCH(int, slot);
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(bool, entryOn);
    QFETCH(QStringList, expected);

    int entry = (kind >= 0 && kind <= 3) ? kind + 1 : 0;
    pZEVExp[0]->m_SetBeep.m_Entry[entry].m_bOn = entryOn;
    if (kind == 103)
        pZEVExp[0]->m_SetBeep.m_Entry[0].m_nTime = 300;

    WarnThread player;
    player.OnWarning(slot, kind, count);
    QVERIFY(player.IsPending());
    const qint64 start = ZevMsecs();
    QCOMPARE(Play(player), expected);
    QVERIFY(!player.IsPending());
    // Every repetition ends with its 300 ms pause.
    const QString last = expected.last();
    QCOMPARE(ZevMsecs() - start, last.mid(last.indexOf('@') + 1).toLongLong() + 300);
}

void tst_Warn::play_countZero_noSignalAndMarkCleared()
{
    WarnThread player;
    player.OnWarning(0, 1, 0);
    const qint64 start = ZevMsecs();
    QVERIFY(player.PlayPending());
    QCOMPARE(m_log.Events(), QStringList());
    QVERIFY(!player.IsPending());
    QCOMPARE(ZevMsecs(), start);
}

void tst_Warn::play_warningRaisedWhilePlaying_isDropped()
{
    WarnThread player;
    player.OnWarning(0, 1, 2);
    // A second raiser comes in while the first warning is on.
    connect(
        &player, &WarnThread::SetWarning, &player,
        [&player](int, int, bool on) {
            if (on)
                player.OnWarning(0, 4, 3);
        },
        Qt::DirectConnection);
    const QStringList events = Play(player);
    QCOMPARE(events.filter(QStringLiteral("on ")).size(), 2);
    QVERIFY(events.filter(QStringLiteral(" 0 4")).isEmpty());
    QVERIFY(!player.IsPending());
    QCOMPARE(player.m_nKind, 1);
    QVERIFY(!player.PlayPending());
}

void tst_Warn::play_afterPlay_acceptsNextWarning()
{
    WarnThread player;
    player.OnWarning(0, 0, 1);
    player.OnWarning(0, 2, 1); // dropped: the first is still pending
    QCOMPARE(player.m_nKind, 0);
    player.PlayPending();
    player.OnWarning(1, 5, 1);
    QVERIFY(player.IsPending());
    QCOMPARE(player.m_nKind, 5);
    QCOMPARE(player.m_nTest, 1);
    QCOMPARE(Play(player).first(), QStringLiteral("on 1 5@0"));
}

void tst_Warn::onWarning_captureOnKind3_writesComLinkErrorEvenWhenBusy()
{
    gbZhuaBao = true;
    pZEVExp[0]->m_SetInit.m_strPile = QStringLiteral("P7");
    // The data directory of an installation exists; the log folder is made below it.
    QVERIFY(QDir().mkpath(m_root->Root() + QStringLiteral("/opt/ZEV-FILE")));
    WarnThread player;
    player.OnWarning(0, 1, 1); // the player is busy with another warning
    player.OnWarning(0, 3, 3);
    player.OnWarning(2, 3, 3); // empty slot: no log to write to
    QCOMPARE(player.m_nKind, 1);

    QFile log(m_root->Root() + QStringLiteral("/opt/ZEV-FILE/[VKT-BREVANTO]/P7.org"));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 2); // one line and the final line feed
    QVERIFY(lines[0].endsWith("] Com Link Error!"));
}

void tst_Warn::onWarning_captureOff_writesNothing()
{
    pZEVExp[0]->m_SetInit.m_strPile = QStringLiteral("P8");
    WarnThread player;
    player.OnWarning(0, 3, 3);
    QVERIFY(!QFile::exists(m_root->Root() + QStringLiteral("/opt/ZEV-FILE/[VKT-BREVANTO]/P8.org")));
    QVERIFY(player.IsPending());
}

void tst_Warn::thread_twoWarnings10msApart_onlyFirstPlays()
{
    CYieldClock clock;
    CClock::Set(&clock);
    m_log.Reset();
    {
        WarnThread player;
        connect(
            &player, &WarnThread::SetWarning, &player,
            [this](int id, int type, bool on) {
                m_log.Add(QStringLiteral("%1 %2 %3").arg(on ? "on" : "off").arg(id).arg(type));
            },
            Qt::DirectConnection);
        player.start();
        player.OnWarning(0, 0, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        player.OnWarning(0, 1, 3);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.Events().size() >= 6 && !player.IsPending(), 10000);
        // Give the loop time to pick up anything else it might have accepted.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        player.Quit();
        player.wait();
    }
    CClock::Set(m_clock);
    const QStringList events = m_log.Events();
    QCOMPARE(events.filter(QStringLiteral("on 0 0")).size(), 3);
    QCOMPARE(events.filter(QStringLiteral("off 0 0")).size(), 3);
    QVERIFY(events.filter(QStringLiteral(" 0 1@")).isEmpty());
}

void tst_Warn::thread_testReplacedAndEditedWhileSounding_eachRepetitionPlaysOneCopy()
{
    // A level change, three repetitions of three beeps, for the test in slot
    // 0, played on the player's own thread. While the first beep of the first
    // repetition sounds, the GUI side puts a new test with other sounds in the
    // slot and deletes the old one; during the second repetition's first
    // beep it edits the new test's sounds, as the settings do.
    pZEVExp[0]->SetSounds(CommonTone(1100));
    WarnThread player;
    player.OnWarning(0, 103, 3);
    Watch(player);

    CTurns turns;
    m_fpga->OnBeep = [&turns](int beep) { turns.Ask(beep); };
    std::atomic<bool> ended{false};
    std::thread sounding([&] {
        player.PlayPending();
        ended.store(true, std::memory_order_relaxed);
    });
    turns.Serve(ended, [](int beep) {
        if (beep == 1) {
            CZEVExp* fresh = new CZEVExp(0);
            fresh->SetSounds(CommonTone(2200));
            delete CZEVExp::PutInSlot(0, fresh);
        } else if (beep == 4) {
            pZEVExp[0]->SetSounds(CommonTone(3300));
        }
    });
    sounding.join();
    m_fpga->OnBeep = nullptr;

    // Each repetition plays the sounds its start found, whole.
    QStringList tones;
    for (const QString& e : m_log.Events().filter(QStringLiteral("beep ")))
        tones << e.left(e.indexOf('@'));
    QCOMPARE(tones, QStringList({"beep 1100", "beep 1100", "beep 1100", "beep 2200", "beep 2200", "beep 2200",
                                 "beep 3300", "beep 3300", "beep 3300"}));
    QVERIFY(!player.IsPending());
}

QTEST_GUILESS_MAIN(tst_Warn)
#include "tst_warn.moc"
