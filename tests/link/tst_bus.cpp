// The test's bus exchanges against the simulated boxes inside the process, on
// a manual clock: tries, which frames count as an answer, warning 3 per
// failure, the link bookkeeping, the plausibility filters, restarts, the
// control-parameter arithmetic and the battery report.
#include "CMyPack.h"
#include "tst_bus_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace {

// The spaces only make a frame readable byte by byte: "10 46 03" gives the three bytes 0x10, 0x46
// and 0x03.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Runs one exchange of the test by name.
int Exchange(CBusFixture& f, const QString& name)
{
    // The name picks the overload, so the tables can run different exchanges through one test
    // body. The results read into the locals here are dropped; a caller sees the return code, and
    // for the full reading also the values kept in the fixture.
    CZEVExp* e = f.m_pExp;
    float load = 0, pressure = 0;
    // The limits for the AD exchange are the span the default jack uses elsewhere in these tests:
    // AD 600 at zero and 3000 at 70 MPa.
    int ad = 0, upper = 3000, lower = 600;
    bool presence[16];
    // The initialiser sets channels 1 to 4; the other twelve entries become false.
    bool flags[16] = {true, true, true, true};
    if (name == "full")
        return f.Full(true);
    if (name == "full, alarm off")
        return f.Full(false);
    if (name == "quick")
        return e->myCombo(load, pressure, ad, false, false);
    if (name == "presence")
        return e->myCombo(presence);
    if (name == "AD")
        return e->myComboAD(upper, lower);
    if (name == "init")
        return e->myComboInit(500, true);
    if (name == "myCombo()")
        return e->myCombo();
    if (name == "sensorset")
        return e->myComboSensorSet(flags, 1.0f);
    if (name == "sensorset()")
        return e->myComboSensorSet();
    if (name == "stop")
        return e->fnZuhe(5, false);
    if (name == "load")
        return e->fnZuhe(3, false);
    // Neither 0 nor -1, the two results the callers compare with, so a misspelt name in a table
    // fails its row instead of passing as an exchange.
    return -99;
}

// Recognises a command by its shape: six bytes with 0x46 as the second, as in 10 46 03 04 4D 16.
// Longer frames such as the settings have their control byte at index 4 and do not match. The size
// is tested first, so a shorter request is never indexed.
bool HasFCommand(const QVector<QByteArray>& requests)
{
    for (const QByteArray& r : requests)
        if (r.size() == 6 && (unsigned char)r[1] == 0x46)
            return true;
    return false;
}

} // namespace

// Qt Test runs the private slots one after the other. A slot ending in _data runs before its
// namesake and builds the table, and the namesake then runs once per row. Bus tests build their
// own CBusFixture in the slot, so the faults set on a box in one row do not carry over to the box
// of the next.
class tst_Bus : public QObject
{
    Q_OBJECT

private slots:
    void exchange_faultyBox_failsWithWarnings_data();
    void exchange_faultyBox_failsWithWarnings();
    void exchange_healthyBox_succeedsWithoutWarning_data();
    void exchange_healthyBox_succeedsWithoutWarning();
    void fullReading_firstTrySilent_secondSucceedsAndClearsLinkLoss();
    void fullReading_linkErrorLine_onlyWhenNoFrameCame_data();
    void fullReading_linkErrorLine_onlyWhenNoFrameCame();
    void capture_goesToTheExchangingTest_notTheShownOne();
    void capture_pileRenamedMeanwhile_everyLineUnderAWholeName();
    void fullReading_twoFailuresAlarmOff_noWarningLinkLossPending();
    void fullReading_foreignAck_leavesRestartCounterAndBatteryAlone();
    void fullReading_twoBoxesOnOneLine_eachTestReadsItsOwn();
    void fullReading_twoThreads_busLockSerialises();
    void fullAndQuickReading_sameLoad_sameKn_data();
    void fullAndQuickReading_sameLoad_sameKn();
    void pressureFilter_jumpOf25_replacedThreeTimesThenKept();
    void pressureFilter_atMaximum_countsAsJump();
    void channelFilter_data();
    void channelFilter();
    void channelFilter_filterOff_acceptsEveryValue();
    void restart_fromFullReadingStatus_logsAndStoresValues();
    void restart_firstCounter_onlyStored();
    void restart_fromAcknowledgement_nextCommandResendsSettings();
    void sendInit_setPointFollowsUnloadingFlag_data();
    void sendInit_setPointFollowsUnloadingFlag();
    void command_sendInitFails_commandNotSent();
    void command_loadSkipped_sendsNothing_stopIgnoresSkip();
    void command_unknown_sendsNothing();
    void controlParameters_data();
    void controlParameters();
    void updateBattery_data();
    void updateBattery();
    void myComboFlag_noExchange();
    void longRun_eightHoursOfReadings_onManualClock();
    void nestedPaths_workerThread_neverTakesBusLockTwice();
};

// Builds 4 faults x 9 exchanges plus one extra row, 37 in all. The number in each row is how often
// warning 3 has to be raised by that one call, counting the warnings of nested exchanges.
void tst_Bus::exchange_faultyBox_failsWithWarnings_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("warnings");

    const QStringList faults = {"silent", "foreign", "garbled", "short"};
    for (const QString& fault : faults) {
        QTest::newRow(qPrintable("full/" + fault)) << "full" << fault << 1;
        QTest::newRow(qPrintable("quick/" + fault)) << "quick" << fault << 1;
        QTest::newRow(qPrintable("AD/" + fault)) << "AD" << fault << 1;
        // The presence exchange reports its failure through the return code alone, hence 0
        // warnings.
        QTest::newRow(qPrintable("presence/" + fault)) << "presence" << fault << 0;
        QTest::newRow(qPrintable("init/" + fault)) << "init" << fault << 1;
        // The combined target send raises the warning once more.
        QTest::newRow(qPrintable("myCombo()/" + fault)) << "myCombo()" << fault << 2;
        QTest::newRow(qPrintable("sensorset/" + fault)) << "sensorset" << fault << 1;
        // Three attempts, each failing with its warning.
        QTest::newRow(qPrintable("sensorset()/" + fault)) << "sensorset()" << fault << 3;
        QTest::newRow(qPrintable("stop/" + fault)) << "stop" << fault << 1;
    }
    // With the alarm argument false the same failure still returns -1 but raises nothing.
    QTest::newRow("full, alarm off/silent") << "full, alarm off"
                                            << "silent" << 0;
}

void tst_Bus::exchange_faultyBox_failsWithWarnings()
{
    QFETCH(QString, exchange);
    QFETCH(QString, fault);
    QFETCH(int, warnings);

    CBusFixture f;
    QVERIFY(f.IsValid());
    // The counts of 1000 outlast the retries: a full reading on a silent line sends 6 requests, so
    // no good answer slips in before the exchange gives up.
    f.Box([&](CSimBox& b) {
        if (fault == "silent")
            b.m_bSilent = true;
        else if (fault == "foreign")
            b.m_nForeignNext = 1000; // every answer from node 4
        else if (fault == "garbled")
            b.m_nGarbledNext = 1000; // a control byte nobody asked for
        else
            b.m_nShortNext = 1000; // never a whole frame
    });
    QCOMPARE(Exchange(f, exchange), -1);
    QCOMPARE(f.Warnings3(), warnings);
    // The player must have something pending exactly when a warning was raised; the rows with 0
    // warnings check that it stays idle.
    QCOMPARE(f.m_player.IsPending(), warnings > 0);
    // Every way out of an exchange gives both locks back.
    QVERIFY(gCtrlInfo.m_mutexCom.tryLock());
    // The probe has to give the lock back itself. The mutex is global and not recursive, so
    // keeping it would block the next exchange in this process.
    gCtrlInfo.m_mutexCom.unlock();
    QVERIFY(gCtrlInfo.m_mutexLog.tryLock());
    gCtrlInfo.m_mutexLog.unlock();
}

// The same names as in the fault table without the alarm-off variant, plus "load", which is
// fnZuhe(3, false).
void tst_Bus::exchange_healthyBox_succeedsWithoutWarning_data()
{
    QTest::addColumn<QString>("exchange");
    for (const char* name :
         {"full", "quick", "presence", "AD", "init", "myCombo()", "sensorset", "sensorset()", "stop", "load"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Bus::exchange_healthyBox_succeedsWithoutWarning()
{
    QFETCH(QString, exchange);
    CBusFixture f;
    QVERIFY(f.IsValid());
    QCOMPARE(Exchange(f, exchange), 0);
    QCOMPARE(f.Warnings3(), 0);
    QVERIFY(!f.m_player.IsPending());
    QVERIFY(gCtrlInfo.m_mutexCom.tryLock());
    gCtrlInfo.m_mutexCom.unlock();
}

void tst_Bus::fullReading_firstTrySilent_secondSucceedsAndClearsLinkLoss()
{
    CBusFixture f;
    QCOMPARE(f.Full(), 0);
    // Copied now because the next reading overwrites f.m_values, and the values from before the
    // failed try are needed for the comparison below.
    float first[16];
    for (int ch = 0; ch < 16; ++ch)
        first[ch] = f.m_values[ch];

    // The port sends each try three times: all three of the first go unanswered.
    f.Box([](CSimBox& b) { b.m_nSilentNext = 3; });
    // Taken from the manual clock, so the wait checked below is simulated time: at least 3 x 1850
    // = 5550 ms for the three lost sends.
    const qint64 start = ZevMsecs();
    QCOMPARE(f.Full(), 0);
    // Three rounds of send wait, receive time-out and retry pause were spent.
    QVERIFY(ZevMsecs() - start >= 3 * (800 + 1000 + 50));
    const CExpParaTmp& t = f.m_pExp->m_ExpParaTmp;
    for (int ch = 0; ch < 4; ++ch)
        QCOMPARE(t.m_fBaseBak[ch], first[ch]); // the snapshot of the failed try
    // The second try got through, so both link flags must be down again. The flags after them
    // belong to a restarted box, and a mere loss of answers must not set them.
    QVERIFY(!t.m_bLinkErr);
    QVERIFY(!t.m_bLinkErr2);
    QVERIFY(!t.m_bStartInit);
    QVERIFY(!t.m_bRecoverBase);
    QVERIFY(!f.m_pExp->m_bUseStore);
    QCOMPARE(f.Warnings3(), 0);
}

void tst_Bus::fullReading_linkErrorLine_onlyWhenNoFrameCame_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("lines");
    // Both tries unanswered: the line is down, once per try.
    QTest::newRow("no frame") << true << 2;
    // Acknowledged, the data frame missing: a failed exchange, no link error.
    QTest::newRow("ack without data") << false << 0;
}

void tst_Bus::fullReading_linkErrorLine_onlyWhenNoFrameCame()
{
    QFETCH(bool, silent);
    QFETCH(int, lines);
    CBusFixture f;
    f.Box([&](CSimBox& b) {
        if (silent)
            b.m_bSilent = true;
        else
            b.m_nAckOnlyNext = 1000;
    });
    int seen = 0;
    // A message handler is a plain function pointer, so its lambda cannot capture the local count
    // and reaches it through this static pointer. It is set again for each row, because "seen" is
    // a new variable each time.
    static int* counter = nullptr;
    counter = &seen;
    // The handler is replaced for the whole process. While it is in place, messages other than the
    // link error are swallowed.
    const QtMessageHandler old =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m == QLatin1String("Link Error!"))
                ++*counter;
        });
    const int r = f.Full(false);
    // Put back before the checks: a failing QCOMPARE leaves the function at once, and the handler
    // would then go on writing through a pointer to a dead local.
    qInstallMessageHandler(old);
    QCOMPARE(r, -1);
    QCOMPARE(seen, lines);
}

void tst_Bus::capture_goesToTheExchangingTest_notTheShownOne()
{
    CBusFixture f;
    // A second test is entered in the global table and made the shown one, while the reading runs
    // on the fixture's test. Captured bytes that followed the shown index would end up in this
    // object.
    CZEVExp shown(1);
    pZEVExp[1] = &shown;
    gCtrlInfo.m_nCurExp = 1;
    QCOMPARE(f.Full(), 0);
    // The table must not go on pointing at a local object after this function returns.
    pZEVExp[1] = nullptr;
    gCtrlInfo.m_nCurExp = 0;
    QVERIFY(shown.m_strCapture.isEmpty());
    // The data reply's bytes, one per line in upper case, in the reading
    // test's log: control 0B from box 03.
    const QString log = f.LogLines().join(QLatin1Char('|'));
    QVERIFY2(log.contains(QStringLiteral("|0B\r|03\r|")), qPrintable(log.left(400)));
}

void tst_Bus::capture_pileRenamedMeanwhile_everyLineUnderAWholeName()
{
    // The upload thread renames the pile (under the data lock) when a
    // platform refuses its number, while the bus thread names the capture
    // file after it.
    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    const QString folder = f.m_root.Root() + QStringLiteral("/opt/ZEV-FILE/[VKT-BREVANTO]");
    // Counts line ends over all .org files in the folder, because the readings are spread over
    // several files once the name changes between them.
    auto logLines = [&folder] {
        int lines = 0;
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.org")}, QDir::Files)) {
            QFile log(file.filePath());
            if (log.open(QIODevice::ReadOnly))
                lines += log.readAll().count('\n');
        }
        return lines;
    };
    // What one reading (after the first) writes.
    QCOMPARE(f.Full(), 0);
    // The first reading's lines are thrown away, so that the next count covers one ordinary
    // reading only.
    QFile::remove(folder + QStringLiteral("/T1.org"));
    QCOMPARE(f.Full(), 0);
    const int perReading = logLines();
    QVERIFY(perReading > 0);
    // Emptied again, so the final sum holds nothing but the lines of the 20 readings below.
    QFile::remove(folder + QStringLiteral("/T1.org"));

    const QStringList names{QStringLiteral("PILE-RENAMED-A"), QStringLiteral("PILE-RENAMED-B")};
    // Relaxed: nothing but the data lock orders the two threads.
    std::atomic<bool> stop{false};
    std::atomic<int> renamed{0};
    std::thread upload([&] {
        for (int k = 0; !stop.load(std::memory_order_relaxed); ++k) {
            {
                // The inner block ends the lock before the rename is counted, which leaves the
                // reading thread a gap to take the data lock.
                QMutexLocker lock(&e->m_DataMutex);
                // A new string, as the upload assigns the next number.
                e->m_SetInit.m_strPile = QString(names[k % 2]);
            }
            renamed.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // Real time, not the manual clock. The readings start only after the first rename, so they
    // overlap with the renaming thread; the 20 s limit keeps a thread that never gets going from
    // hanging the test.
    QElapsedTimer started;
    started.start();
    while (renamed.load(std::memory_order_relaxed) == 0 && started.elapsed() < 20000)
        std::this_thread::yield();
    const int readings = 20;
    int failed = 0;
    // Failures are counted and checked after the join. A QCOMPARE inside the loop could return
    // while the thread is still joinable, and destroying such a std::thread ends the process.
    for (int k = 0; k < readings; ++k)
        failed += f.Full() != 0;
    stop = true;
    upload.join();
    QCOMPARE(failed, 0);

    // Every line went to the file of one whole name.
    QCOMPARE(logLines(), readings * perReading);
}

void tst_Bus::fullReading_twoFailuresAlarmOff_noWarningLinkLossPending()
{
    CBusFixture f;
    f.Box([](CSimBox& b) { b.m_bSilent = true; });
    QCOMPARE(f.Full(false), -1);
    // Two tries, each sent three times by the port: 2 x 3 = 6 requests.
    QCOMPARE(f.m_field.Requests().size(), 6);
    QVERIFY(f.m_pExp->m_ExpParaTmp.m_bLinkErr2);
    QVERIFY(f.m_pExp->m_ExpParaTmp.m_bLinkErr);
    QCOMPARE(f.Warnings3(), 0);
    QVERIFY(!f.m_player.IsPending());
}

// The box holds a restart counter of 7 and battery level 0, but its answers carry a foreign
// address. Had any of them been evaluated, 7 or 0 would show up where -1, the value for "not known
// yet", is expected.
void tst_Bus::fullReading_foreignAck_leavesRestartCounterAndBatteryAlone()
{
    CBusFixture f;
    f.Box([](CSimBox& b) {
        b.m_nForeignNext = 1000;
        b.Configure().restartCounter = 7;
        b.Configure().battery = 0;
    });
    QCOMPARE(f.Full(), -1);
    const std::atomic<int>* bat = f.m_pExp->m_ExpParaTmp.m_nBattery;
    QCOMPARE(bat[CMyPack::BAT_RESTART], -1);
    QCOMPARE(bat[CMyPack::BAT_LEVEL], -1);
    QVERIFY(f.m_pExp->m_Data.m_vecLog.isEmpty());
}

// Both boxes hang on the same simulated line and differ in address and gauge start: node 3 starts
// at 5, node 4 at 30. A reading mixed up between the two tests is therefore plain from the first
// channel alone.
void tst_Bus::fullReading_twoBoxesOnOneLine_eachTestReadsItsOwn()
{
    CBusFixture f;
    CSimBox::Config other;
    other.address = 4;
    for (double& s : other.start)
        s = 30.0;
    f.m_field.AddBox(other, ZevMsecs());
    CZEVExp second(1);
    // Has to match the address given to the added box, since this is what steers the second test's
    // exchange to node 4.
    second.m_byAddr = 4;
    for (int ch = 0; ch < 4; ++ch)
        second.m_ExpPara.m_bSwitch[ch] = true;

    bool presence[16];
    float values[16], raw[16], load, pressure;
    int ad;
    QCOMPARE(second.myCombo(presence, values, raw, load, pressure, ad, true, false, true), 0);
    QCOMPARE(f.Full(), 0);
    QVERIFY(std::fabs(values[0] - 30.0f) < 0.0013);
    QVERIFY(std::fabs(f.m_values[0] - 5.0f) < 0.0013);
}

// Two threads make 200 full readings each on one line. If the exchanges were not kept apart by the
// bus lock, one thread could take the other box's answer and see 30 instead of 5, or fail
// altogether.
void tst_Bus::fullReading_twoThreads_busLockSerialises()
{
    CBusFixture f;
    CSimBox::Config other;
    other.address = 4;
    for (double& s : other.start)
        s = 30.0;
    f.m_field.AddBox(other, ZevMsecs());
    CZEVExp second(1);
    second.m_byAddr = 4;
    for (int ch = 0; ch < 4; ++ch)
        second.m_ExpPara.m_bSwitch[ch] = true;
    gbZhuaBao = false; // the log would only slow the threads down

    // Shared by both threads, hence atomic; it counts a failed exchange and a wrong value alike.
    // It is read only after both have been joined.
    std::atomic<int> wrong{0};
    auto reader = [&wrong](CZEVExp* exp, float expected) {
        bool presence[16];
        float values[16], raw[16], load, pressure;
        int ad;
        for (int k = 0; k < 200; ++k) {
            if (exp->myCombo(presence, values, raw, load, pressure, ad, false, false, true) != 0 ||
                std::fabs(values[0] - expected) > 0.0013)
                ++wrong;
        }
    };
    std::thread a(reader, f.m_pExp, 5.0f);
    std::thread b(reader, &second, 30.0f);
    a.join();
    b.join();
    QCOMPARE(wrong.load(), 0);
}

void tst_Bus::fullAndQuickReading_sameLoad_sameKn_data()
{
    QTest::addColumn<bool>("fullFirst");
    QTest::addColumn<bool>("sags");
    QTest::newRow("full, then quick; steady load") << true << false;
    QTest::newRow("quick, then full; steady load") << false << false;
    QTest::newRow("full, then quick; sagging load") << true << true;
    QTest::newRow("quick, then full; sagging load") << false << true;
}

// AD 1032 is 432 counts above zero, which is 432 / 2400 x 70 = 12.6 MPa, and 12.6 / 0.0315 = 400
// kN. Both kinds of reading have to arrive at that load through the same conversion.
void tst_Bus::fullAndQuickReading_sameLoad_sameKn()
{
    QFETCH(bool, fullFirst);
    QFETCH(bool, sags);
    CBusFixture f;
    QVERIFY(f.IsValid());
    // AD 1032 with the default jack: 600 + 400 x 0.0315 / 70 x 2400.
    f.Box([&](CSimBox& b) {
        // Without sag the box shows the same value however long the exchanges take, so the two
        // readings may be compared for equality.
        if (!sags)
            b.Configure().sagPerSecond = 0;
        b.SetValue(1032);
    });
    float quickLoad = -1, quickPressure = -1;
    int quickAd = -1;
    auto quick = [&] { return f.m_pExp->myCombo(quickLoad, quickPressure, quickAd, false, true); };
    if (fullFirst) {
        QCOMPARE(f.Full(), 0);
        QCOMPARE(quick(), 0);
    } else {
        QCOMPARE(quick(), 0);
        QCOMPARE(f.Full(), 0);
    }
    // Ordered by time and not by kind, because with a sagging load it is the order that decides
    // which reading is lower.
    const float first = fullFirst ? f.m_load : quickLoad;
    const float second = fullFirst ? quickLoad : f.m_load;
    QVERIFY2(std::fabs(first - 400.0f) < 0.001f, qPrintable(QString::number(first, 'f', 4)));
    if (!sags) {
        QCOMPARE(f.m_load, quickLoad);
        QCOMPARE(f.m_pressure, quickPressure);
        QCOMPARE(f.m_ad, quickAd);
    } else {
        // A held load creeps down while the exchanges take their time: the
        // later reading is the lower one, whichever kind it is, by less
        // than one AD count (1 / 1.08 kN).
        QVERIFY2(second < first && second > first - 1 / 1.08f, qPrintable(QString::number(second, 'f', 4)));
    }
}

// The simulated AD goes from about 943 (10 MPa) to 1800 (35 MPa). The filter gives the old
// pressure and the old load three times while m_nRun15 counts 1, 2, 3. The fourth reading in a row
// with the new value is believed.
void tst_Bus::pressureFilter_jumpOf25_replacedThreeTimesThenKept()
{
    CBusFixture f;
    // 10 MPa on the default transducer: 600 + 10 / 70 x 2400.
    f.Box([](CSimBox& b) { b.SetValue(600 + 10.0 / 70 * 2400); });
    QCOMPARE(f.Full(), 0);
    QVERIFY(std::fabs(f.m_pressure - 10) < 0.01);
    const float load10 = f.m_load;
    f.Box([](CSimBox& b) { b.SetValue(600 + 35.0 / 70 * 2400); });
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(f.Full(), 0);
        QVERIFY2(std::fabs(f.m_pressure - 10) < 0.01, qPrintable(QString::number(k)));
        QCOMPARE(f.m_load, load10);
        QCOMPARE(f.m_pExp->m_ExpParaTmp.m_nRun15, k);
    }
    QCOMPARE(f.Full(), 0);
    QVERIFY(std::fabs(f.m_pressure - 35) < 0.01);
    // The three replacements were logged, each with the reply in hex.
    const QStringList log = f.LogLines();
    // One line per replacement and none for the fourth reading. The number inside the text is the
    // running count, so the lines for 1 and 3 must each occur once.
    QCOMPARE(log.filter(QStringLiteral("油压第")).size(), 3);
    QCOMPARE(log.filter(QStringLiteral("油压第1次异常，异常值为：")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("油压第3次异常，异常值为：")).size(), 1);
}

void tst_Bus::pressureFilter_atMaximum_countsAsJump()
{
    CBusFixture f;
    f.Box([](CSimBox& b) { b.SetValue(600 + 55.0 / 70 * 2400); });
    QCOMPARE(f.Full(), 0); // first reading: nothing to compare with
    // A step of only 9 MPa, but 64 lies above the jack's maximum of 63, so the reading is replaced
    // by the 55 before it and counted.
    f.Box([](CSimBox& b) { b.SetValue(600 + 64.0 / 70 * 2400); });
    QCOMPARE(f.Full(), 0);
    QVERIFY(std::fabs(f.m_pressure - 55) < 0.01);
    QCOMPARE(f.m_pExp->m_ExpParaTmp.m_nRun15, 1);
}

void tst_Bus::channelFilter_data()
{
    QTest::addColumn<double>("jump");
    QTest::addColumn<bool>("linkLoss");
    QTest::addColumn<int>("replaced"); // readings replaced before one is kept; -1 always
    // The number of replacements depends on the size of the jump: 60 is kept at the sixth reading,
    // 30 at the third, 8 at once, and 250 at none of the readings tried.
    QTest::newRow("60 over the limit of 50") << 60.0 << false << 5;
    QTest::newRow("250: always replaced") << 250.0 << false << -1;
    QTest::newRow("30: replaced twice") << 30.0 << false << 2;
    QTest::newRow("30 after a link loss: accepted") << 30.0 << true << 0;
    QTest::newRow("8: accepted") << 8.0 << false << 0;
}

void tst_Bus::channelFilter()
{
    QFETCH(double, jump);
    QFETCH(bool, linkLoss);
    QFETCH(int, replaced);

    CBusFixture f;
    QCOMPARE(f.Full(), 0);
    // Channel 2 has index 1 here, whereas SetOverTravel below counts the channels from 1.
    const float accepted = f.m_values[1];
    f.Box([&](CSimBox& b) {
        b.SetOverTravel(2, jump);
        if (linkLoss)
            b.m_nSilentNext = 3; // the first try fails: a link loss is pending
    });
    // One round more than the expected replacements shows the value being kept. For "always" 8
    // rounds are run, beyond the 5 replacements of the longest other row.
    const int rounds = replaced < 0 ? 8 : replaced + 1;
    for (int k = 1; k <= rounds; ++k) {
        QCOMPARE(f.Full(), 0);
        const bool kept = replaced >= 0 && k > replaced;
        if (kept) {
            QVERIFY2(std::fabs(f.m_values[1] - (accepted + jump)) < 0.002, qPrintable(QString::number(k)));
        } else {
            QCOMPARE(f.m_values[1], accepted);
        }
        // The other gauges are untouched by channel 2's jump.
        QVERIFY(std::fabs(f.m_values[0] - 5.0f) < 0.0013);
    }
    // Each replaced reading leaves one line naming channel 2, and a kept one leaves none. With -1
    // that makes 8 lines.
    QCOMPARE(f.LogLines().filter(QStringLiteral("2# 第")).size(), replaced < 0 ? rounds : replaced);
}

// With the second argument false, the jump of 250 that the filter would replace every time is
// taken over at once, and m_fNoValue follows it.
void tst_Bus::channelFilter_filterOff_acceptsEveryValue()
{
    CBusFixture f;
    QCOMPARE(f.Full(true, false), 0);
    const float before = f.m_values[1];
    f.Box([](CSimBox& b) { b.SetOverTravel(2, 250); });
    QCOMPARE(f.Full(true, false), 0);
    QVERIFY(std::fabs(f.m_values[1] - (before + 250)) < 0.002);
    QCOMPARE(f.m_pExp->m_ExpParaTmp.m_fNoValue[1], f.m_values[1]);
}

void tst_Bus::restart_fromFullReadingStatus_logsAndStoresValues()
{
    CBusFixture f;
    // Only the full reading reports the counter: acknowledgements carry no status.
    f.Box([](CSimBox& b) { b.Configure().statusInAck = false; });
    QCOMPARE(f.Full(), 0);
    QCOMPARE(f.m_pExp->m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 1);
    // The restart copies the displacements of the newest stored record into m_fStoreValue, so a
    // record must exist first. Values of 0, 0.5, 1.0 and so on up to 7.5 make a swapped channel
    // visible.
    Data_Struct reading;
    for (int ch = 0; ch < 16; ++ch)
        reading.fWeiYi[ch] = 0.5f * ch;
    bool exist[16] = {};
    f.m_pExp->fnAddDataBoth(exist, reading, true);

    f.Box([](CSimBox& b) { b.Restart(); });
    QCOMPARE(f.Full(), 0);
    const CExpParaTmp& t = f.m_pExp->m_ExpParaTmp;
    QCOMPARE(t.m_nBattery[CMyPack::BAT_RESTART], 2);
    const Log_Struct& log = f.m_pExp->m_Data.m_vecLog.last();
    QCOMPARE(log.nType, 5);
    QCOMPARE(log.strText, QStringLiteral("数据盒重启"));
    QCOMPARE(log.fOld, 1.0f);
    QCOMPARE(log.fNew, 2.0f);
    // After a restart the settings are due to be sent again and the gauge base to be recovered,
    // with the stored values as the source.
    QVERIFY(t.m_bStartInit);
    QVERIFY(t.m_bRecoverBase);
    QVERIFY(f.m_pExp->m_bUseStore);
    const Data_Struct newest = f.m_pExp->m_Data.m_vecData.last();
    for (int ch = 0; ch < 16; ++ch)
        QCOMPARE(f.m_pExp->m_fStoreValue[ch], newest.fWeiYi[ch]);
    // A restarted box did answer, so the restart must not be taken for a link loss as well.
    QVERIFY(!t.m_bLinkErr);
    QVERIFY(!t.m_bLinkErr2);
}

// A counter is only compared with an earlier one. Here the first value seen is 2 with nothing
// known before it, so it is stored without a log entry and without asking for the settings.
void tst_Bus::restart_firstCounter_onlyStored()
{
    CBusFixture f;
    f.Box([](CSimBox& b) {
        b.Configure().statusInAck = false;
        b.Configure().restartCounter = 2;
    });
    QCOMPARE(f.Full(), 0);
    QCOMPARE(f.m_pExp->m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 2);
    QVERIFY(f.m_pExp->m_Data.m_vecLog.isEmpty());
    QVERIFY(!f.m_pExp->m_ExpParaTmp.m_bStartInit);
}

void tst_Bus::restart_fromAcknowledgement_nextCommandResendsSettings()
{
    CBusFixture f;
    QCOMPARE(f.Full(), 0);
    // The status in acknowledgements is left on here, so the answer to the stop command itself
    // reveals the restart. That stop has already gone out by then, which is why the settings
    // follow with the next command.
    f.Box([](CSimBox& b) { b.Restart(); });
    QCOMPARE(f.m_pExp->fnZuhe(5, false), 0);
    QVERIFY(f.m_pExp->m_ExpParaTmp.m_bStartInit);
    QCOMPARE(f.m_pExp->m_Data.m_vecLog.last().strText, QStringLiteral("数据盒重启2"));

    // The list of requests keeps growing, so its present length marks where the next command's
    // frames begin.
    const int before = f.m_field.Requests().size();
    QCOMPARE(f.m_pExp->fnZuhe(5, false), 0);
    const QVector<QByteArray> sent = f.m_field.Requests().mid(before);
    // The order matters: a restarted box gets its control parameters and channel set-up before the
    // command. In these long frames the control byte follows a four-byte header, hence index 4.
    QCOMPARE(sent.size(), 3);
    QCOMPARE((unsigned char)sent[0][4], (unsigned char)0x47); // control parameters
    QCOMPARE((unsigned char)sent[1][4], (unsigned char)0x48); // channel set-up
    QCOMPARE(sent[2], Hex("10 46 03 04 4D 16"));              // then the stop
    QVERIFY(!f.m_pExp->m_ExpParaTmp.m_bStartInit);
}

void tst_Bus::sendInit_setPointFollowsUnloadingFlag_data()
{
    QTest::addColumn<bool>("stageJustBegun");
    QTest::addColumn<bool>("unloading");
    QTest::addColumn<bool>("expectLoadTarget");
    // A box that restarts while a loading stage holds must get the stage's
    // load back, never the unloading target (0 during loading).
    QTest::newRow("loading stage just begun") << true << false << true;
    QTest::newRow("loading stage holding") << false << false << true;
    QTest::newRow("unloading") << false << true << false;
}

void tst_Bus::sendInit_setPointFollowsUnloadingFlag()
{
    QFETCH(bool, stageJustBegun);
    QFETCH(bool, unloading);
    QFETCH(bool, expectLoadTarget);
    CBusFixture f;
    QCOMPARE(f.Full(), 0);
    CExpParaTmp& t = f.m_pExp->m_ExpParaTmp;
    // The two targets differ, 1200 for loading and 400 for unloading, so the set point left in the
    // box tells which one SendInit used.
    t.m_fCurJi = 1200;
    t.m_nCurXie = 400;
    t.m_bJiaZai = stageJustBegun;
    t.m_bRun0 = unloading;
    QVERIFY(f.m_pExp->SendInit() >= 0);
    double loadPoint = 0;
    f.m_field.Read(3, [&](const CSimBox& b) { loadPoint = b.SetPoint(); });

    // The expected set point comes from a second box that is sent the target directly, rounded up
    // for loading and down for unloading. That way the test does not repeat the conversion.
    CBusFixture ref;
    QCOMPARE(ref.Full(), 0);
    QCOMPARE(ref.m_pExp->myComboInit(expectLoadTarget ? 1200.0f : 400.0f, expectLoadTarget), 0);
    double expected = -1;
    ref.m_field.Read(3, [&](const CSimBox& b) { expected = b.SetPoint(); });
    // Guards the comparison below: two boxes that never received a target could otherwise agree
    // with each other.
    QVERIFY(expected > 0);
    QCOMPARE(loadPoint, expected);
}

// With the settings still due, the command has to send them first. On a silent line that fails, so
// the command is held back, and the flag stays set so that a later command tries the settings
// again.
void tst_Bus::command_sendInitFails_commandNotSent()
{
    CBusFixture f;
    f.m_pExp->m_ExpParaTmp.m_bStartInit = true;
    f.Box([](CSimBox& b) { b.m_bSilent = true; });
    QCOMPARE(f.m_pExp->fnZuhe(5, false), -1);
    // The request list is not empty here, since the settings were tried, so the check looks for
    // command frames only.
    QVERIFY(!HasFCommand(f.m_field.Requests()));
    QVERIFY(f.m_pExp->m_ExpParaTmp.m_bStartInit);
}

void tst_Bus::command_loadSkipped_sendsNothing_stopIgnoresSkip()
{
    CBusFixture f;
    // A skipped load counts as success although nothing goes out on the bus.
    QCOMPARE(f.m_pExp->fnZuhe(3, true), 0);
    QVERIFY(f.m_field.Requests().isEmpty());
    // The skip argument must not hold back a stop, so its frame appears despite true.
    QCOMPARE(f.m_pExp->fnZuhe(5, true), 0);
    QCOMPARE(f.m_field.Requests(), QVector<QByteArray>{Hex("10 46 03 04 4D 16")});
    f.m_pExp->m_ExpPara.m_nControlMode = 2;
    QCOMPARE(f.m_pExp->fnZuhe(4, false), 0);
    QCOMPARE(f.m_field.Requests().last(), Hex("10 46 03 22 6B 16"));
}

void tst_Bus::command_unknown_sendsNothing()
{
    CBusFixture f;
    QCOMPARE(f.m_pExp->fnZuhe(99, false), -1);
    QVERIFY(f.m_field.Requests().isEmpty());
    QCOMPARE(f.Warnings3(), 0);
}

// How to read the frames: after 47 03 come the AD value above zero, high byte first, then 0A, the
// pump byte and the full AD value. For 1200 kN rounded up, 05 10 is 1296, 6D is 109 and 07 68 is
// 1896. Over the maximum the pump byte stops at B4, which is 63 x 20 / 7 = 180, and 0B B8 is 3000.
void tst_Bus::controlParameters_data()
{
    QTest::addColumn<int>("pressureType");
    QTest::addColumn<float>("target");
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<QByteArray>("frame");
    // Jack: 0.0315 MPa per kN, AD 600-3000 for 70 MPa, maximum 63 MPa, step 20.
    // 1200 kN: 37.8 MPa; AD 1896 (1296 above zero); pump 38 x 20 / 7 -> 109.
    QTest::newRow("1200 kN rounded up")
        << 0 << 1200.0f << true << Hex("68 0B 0B 68 47 03 05 10 0A 6D 07 68 32 1E 14 13 16");
    // Rounded down: P 37, pump 105, AD 1895 (1295 above zero).
    QTest::newRow("1200 kN rounded down")
        << 0 << 1200.0f << false << Hex("68 0B 0B 68 47 03 05 0F 0A 69 07 67 32 1E 14 0D 16");
    // 3000 kN: 94.5 MPa over the jack's 63: pump 180; AD held at 3000.
    QTest::newRow("over the maximum pressure")
        << 0 << 3000.0f << true << Hex("68 0B 0B 68 47 03 09 60 0A B4 0B B8 32 1E 14 02 16");
    // Force sensor, range 300, one jack: 240 kN -> 240 / 300 x 5 x 100 = 400;
    // 400 - 600 below zero is sent as 0; pump 7.56 MPa -> 8 x 20 / 7 -> 23.
    QTest::newRow("force sensor") << 1 << 240.0f << true
                                  << Hex("68 0B 0B 68 47 03 00 00 0A 17 01 90 32 1E 14 CA 16");
}

void tst_Bus::controlParameters()
{
    QFETCH(int, pressureType);
    QFETCH(float, target);
    QFETCH(bool, roundUp);
    QFETCH(QByteArray, frame);

    CBusFixture f;
    // The figures the expected frames are worked out from are set here explicitly, so these rows
    // do not hang on the default conversion.
    CSetData& d = f.m_pExp->m_SetData;
    d.m_conv.m_fA = 0.0315f;
    d.m_conv.m_fB = 0;
    d.m_nYaLiType = pressureType;
    d.m_fMaxLoad = 2000;
    QCOMPARE(f.m_pExp->myComboInit(target, roundUp), 0);
    QByteArray sent;
    f.m_field.Read(3, [&](const CSimBox& b) { sent = b.LastControl(); });
    // Compared as spaced hex text, so a failure prints the two frames in readable form.
    QCOMPARE(sent.toHex(' '), frame.toHex(' '));
}

// A signal needs both a level of 0 or 1 and a healthy count; the rows with -1 for healthy stay
// quiet even at level 0. A level of 2 gives no signal.
void tst_Bus::updateBattery_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("healthy");
    QTest::addColumn<int>("signal"); // -1 none
    QTest::newRow("low after 3") << 1 << 3 << 1;
    QTest::newRow("critical after 3") << 0 << 3 << 0;
    QTest::newRow("low, never healthy") << 1 << -1 << -1;
    QTest::newRow("critical, never healthy") << 0 << -1 << -1;
    QTest::newRow("fine") << 2 << 3 << -1;
}

void tst_Bus::updateBattery()
{
    QFETCH(int, level);
    QFETCH(int, healthy);
    QFETCH(int, signal);
    CZEVExp exp(2);
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL] = level;
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_HEALTHY] = healthy;
    QSignalSpy spy(&exp.m_ThreadStates, &CThreadStates::SetBattery);
    // The return value is 1 in every row, so it does not tell whether a signal was sent; only the
    // spy does.
    QCOMPARE(exp.UpdateBattery(), 1);
    if (signal < 0) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        // The first argument is the number the test object was built with, the second the level
        // reported.
        QCOMPARE(spy[0][0].toInt(), 2);
        QCOMPARE(spy[0][1].toInt(), signal);
    }
}

void tst_Bus::myComboFlag_noExchange()
{
    CBusFixture f;
    bool flag = true;
    // This overload only clears the flag it is given and reports success, without touching the
    // bus.
    QCOMPARE(f.m_pExp->myCombo(flag), 0);
    QVERIFY(!flag);
    QVERIFY(f.m_field.Requests().isEmpty());
}

void tst_Bus::longRun_eightHoursOfReadings_onManualClock()
{
    CBusFixture f;
    gbZhuaBao = false;
    CZEVExp* e = f.m_pExp;
    QCOMPARE(f.Full(), 0);
    // The first reading becomes both base and reference, so the settlement is measured from the
    // start of the run.
    for (int ch = 0; ch < 4; ++ch)
        e->m_ExpPara.m_fBase[ch] = e->m_ExpPara.m_fRef[ch] = f.m_values[ch];
    e->m_ExpParaTmp.m_fCurJi = 1200;
    // Makes the load command send the settings first, so the box knows the 1200 kN target before
    // it starts pumping.
    e->m_ExpParaTmp.m_bStartInit = true;
    QCOMPARE(e->fnZuhe(3, false), 0);

    QElapsedTimer real;
    real.start();
    const qint64 start = ZevMsecs();
    QVector<float> settlement;
    float spare = 0;
    while (ZevMsecs() - start < 8LL * 3600 * 1000) {
        // Moves the manual clock on, so the simulated box settles and sags for two minutes without
        // a real wait. Eight hours hold at most 240 such steps; the exchanges use up clock time
        // too, which is why 230 readings are enough below.
        ZevSleep(120000); // a reading every two minutes
        QCOMPARE(f.Full(), 0);
        e->myhandledata(f.m_presence, f.m_values, spare, true, false, false);
        settlement << f.m_values[0];
        // Holding: the pump tops the load up when it has sagged.
        if (f.m_load > 600 && f.m_load < 1180)
            QCOMPARE(e->fnZuhe(3, false), 0);
    }
    QVERIFY2(real.elapsed() < 20000, qPrintable(QString::number(real.elapsed())));
    QVERIFY(settlement.size() >= 230);
    // The load was held near 1200 kN; the gauge settled towards about 12 mm, fast
    // at first and slowly later.
    QVERIFY(std::fabs(f.m_load - 1200) < 60);
    QVERIFY(settlement[5] > 0.5f);
    QVERIFY(settlement[30] > settlement[5]);
    QVERIFY(settlement.last() > 9.0f && settlement.last() < 13.0f);
    // The last 29 intervals must add less settlement than the 25 intervals between readings 5 and
    // 30, so the curve is flattening.
    QVERIFY(settlement.last() - settlement[settlement.size() - 30] < settlement[30] - settlement[5]);
    QCOMPARE(f.Warnings3(), 0);
}

void tst_Bus::nestedPaths_workerThread_neverTakesBusLockTwice()
{
    // The paths that combine exchanges or log under the bus lock: a command
    // that first re-sends the settings, the combined target send, a restart
    // seen in an acknowledgement, a failure that raises warning 3 with
    // capture on (its log line is written under the bus lock), and the
    // post-processing's re-read of the box's sensors. The bus and log locks
    // are not recursive: taking either twice would hang the worker.
    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    // The work runs in its own thread so that the main thread can notice a lock-up. Failures are
    // only counted there and compared after the join.
    std::thread worker([&] {
        e->m_ExpParaTmp.m_bStartInit = true;
        if (e->fnZuhe(5, false) != 0)
            ++failures;
        if (e->myCombo() != 0)
            ++failures;
        f.Box([](CSimBox& b) { b.Restart(); });
        // Two stops are needed: the first learns of the restart from its acknowledgement, the
        // second sends the settings inside the command.
        if (e->fnZuhe(5, false) != 0 || e->fnZuhe(5, false) != 0)
            ++failures;
        f.Box([](CSimBox& b) { b.m_bSilent = true; });
        if (e->fnZuhe(4, false) != -1 || e->myCombo() != -1 || f.Full() != -1)
            ++failures;
        f.Box([](CSimBox& b) { b.m_bSilent = false; });
        if (f.Full() != 0)
            ++failures;
        // Marks channel 1 so that the post-processing below reads the box's sensors again, which
        // makes an exchange from within it.
        e->m_ExpParaTmp.m_nRun14[0] = 1;
        float spare = 0;
        e->myhandledata(f.m_presence, f.m_values, spare, true, false, false);
        done = true;
    });
    QElapsedTimer wait;
    wait.start();
    // Waits in real time for at most 20 s. qWait keeps this thread's events running meanwhile, so
    // anything queued for it by the worker can be delivered.
    while (!done && wait.elapsed() < 20000)
        QTest::qWait(10);
    if (!done) {
        // Returning with a joinable thread would end the process, and joining a stuck one would
        // never return.
        worker.detach(); // stuck on a lock: report it instead of hanging here
        QFAIL("an exchange waited for a lock its own thread holds");
    }
    worker.join();
    QCOMPARE(failures.load(), 0);
    QVERIFY(f.Warnings3() >= 3);
    // Tried from the main thread after the worker has ended, so a bus lock the worker had left
    // behind would show here.
    QVERIFY(gCtrlInfo.m_mutexCom.tryLock());
    gCtrlInfo.m_mutexCom.unlock();
}

// Gives the tests a QCoreApplication without a GUI, which is enough for the event loop behind
// qWait.
QTEST_GUILESS_MAIN(tst_Bus)
#include "tst_bus.moc"
