// Hardware services of the FPGA device: without a device and through the
// recording device (request codes, values, conversions).
#include "CClock.h"
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CRecordingFpga.h"

#include <QtTest>

#include <functional>

namespace {

using Writes = QVector<QPair<int, int>>;

// Records the clock at every request, to see where a service waited.
class CTimedFpga : public CRecordingFpga
{
public:
    // Notes the time before passing the request on, so entry i of m_times belongs to entry i of
    // Writes(). Under the manual clock these times are exact.
    int Write(int fd, int number, int value) override
    {
        m_times.append(ZevMsecs());
        return CRecordingFpga::Write(fd, number, value);
    }
    QVector<qint64> m_times;
};

// _IOW/_IOR('P', n, int) typed from the Linux encoding: direction in bits
// 31-30 (1 write, 2 read), size 4 in bits 29-16, group 'P' (0x50) in 15-8.
unsigned long W(int n)
{
    // Number 24 is 0x18, so W(24) is 0x40045018. The constants are written out here rather than
    // taken from CFpgaDevice, so that a mistake there cannot hide in the expected value.
    return 0x40045000ul + (unsigned long)n;
}
unsigned long R(int n)
{
    return 0x80045000ul + (unsigned long)n;
}

} // namespace

// Drives the hardware service functions through their globals. init puts in a manual clock and
// marks the device as closed; a test that wants a device sets fdgpmc to some non-negative number
// and creates a CRecordingFpga, which takes the place of the real device while it exists. The
// checks then look at the recorded requests, their order and values, the returned codes and the
// time slept. Nothing reaches a driver and no real time passes, so the numbers used as descriptors
// need not be open files.
class TestHardware : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noDevice_data();
    void noDevice();
    void noDevice_setLightStillRemembersLevel();

    void requestCodes_data();
    void requestCodes();

    void setLight_data();
    void setLight();
    void setLock_darkensAndKeepsLevel_unlockRestores();
    void setBeep_writesBothRegistersSleepsThenSilences();
    void battery2018_data();
    void battery2018();
    void batteryOld_data();
    void batteryOld();
    void getBattery_readsFirmwareOnceAndPicksScale();
    void firmwareDate_data();
    void firmwareDate();
    void routingAndBluetooth_sendTheirValues();
    void compareTime_data();
    void compareTime();
    void mySleep_usesClockSeam();

private:
    // Owned by the fixture: made in init and deleted in cleanup, so its count of slept time starts
    // at zero for each test or data row.
    CManualClock* m_clock = nullptr;
    QString m_oldHardVer;
};

// Qt Test runs this before each test function and again before each data row. An empty
// m_strHardVar makes GetBattery read the firmware date anew, and the level 9 differs from the
// levels the tests set, so a stored level can be seen.
void TestHardware::init()
{
    m_clock = new CManualClock;
    CClock::Set(m_clock);
    fdgpmc = -1;
    m_strHardVar.clear();
    giCurLight = 9;
    m_oldHardVer = gCtrlInfo.m_strHardVer;
}

void TestHardware::cleanup()
{
    // The clock is taken out before it is deleted; otherwise CClock would keep a pointer to freed
    // memory.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
    fdgpmc = -1;
    m_strHardVar.clear();
    gCtrlInfo.m_strHardVer = m_oldHardVer;
}

void TestHardware::noDevice_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("expected");

    QTest::newRow("SetLight") << "SetLight" << 0;
    QTest::newRow("SetLock true") << "SetLock1" << 0;
    // Unlocking returns 1 even without a device, unlike the other setters, which return 0.
    QTest::newRow("SetLock false") << "SetLock0" << 1;
    QTest::newRow("SetBeep") << "SetBeep" << 0;
    QTest::newRow("StartBattery") << "StartBattery" << 0;
    QTest::newRow("GetBattery") << "GetBattery" << 9;
    QTest::newRow("GetBattery2018") << "GetBattery2018" << 9;
    QTest::newRow("GetBatteryOld") << "GetBatteryOld" << 9;
    QTest::newRow("SetInistType") << "SetInistType" << 0;
    QTest::newRow("SetConnectType") << "SetConnectType" << 0;
    // SetBluetooth passes on the closed descriptor, the -1 set in init, instead of a 0.
    QTest::newRow("SetBluetooth returns the descriptor") << "SetBluetooth" << -1;
}

void TestHardware::noDevice()
{
    QFETCH(QString, service);
    QFETCH(int, expected);

    CRecordingFpga fpga;
    // Maps the row's text to a call. A name missing from this map would yield an empty
    // std::function, and calling that throws, so rows and entries have to be kept in step.
    const QMap<QString, std::function<int()>> calls = {
        {"SetLight", [] { return SetLight(5); }},
        {"SetLock1", [] { return SetLock(true); }},
        {"SetLock0", [] { return SetLock(false); }},
        {"SetBeep", [] { return SetBeep(1000, 500); }},
        {"StartBattery", [] { return StartBattery(); }},
        {"GetBattery", [] { return GetBattery(); }},
        {"GetBattery2018", [] { return GetBattery2018(); }},
        {"GetBatteryOld", [] { return GetBatteryOld(); }},
        {"SetInistType", [] { return SetInistType(1); }},
        {"SetConnectType", [] { return SetConnectType(1); }},
        {"SetBluetooth", [] { return SetBluetooth(1); }},
    };
    QCOMPARE(calls.value(service)(), expected);
    QVERIFY2(fpga.Calls().isEmpty(), "no request reaches a device that is not open");
    // With no device SetBeep skips its wait as well, although it was asked for 500.
    QCOMPARE(m_clock->Slept(), qint64(0));
}

void TestHardware::noDevice_setLightStillRemembersLevel()
{
    CRecordingFpga fpga;
    // The return value 0 says that nothing was sent, yet the level is kept, and the unlock below
    // leaves it alone.
    QCOMPARE(SetLight(5), 0);
    QCOMPARE(giCurLight, 5);
    QCOMPARE(SetLock(false), 1);
    QCOMPARE(giCurLight, 5);
    QCOMPARE(GetFirwareVersion(), QStringLiteral("XXXXX"));
    QCOMPARE(GetBattery(), 9);
    // The placeholder text is cached like a real version.
    QCOMPARE(m_strHardVar, QStringLiteral("XXXXX"));
    QVERIFY(fpga.Calls().isEmpty());
}

void TestHardware::requestCodes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("read");
    // The code is a fixed base plus the request number: 17 is 0x11, giving 0x80045011 for a read,
    // and 20 is 0x14, giving 0x40045014 for a write.
    QTest::addColumn<qulonglong>("code");
    QTest::newRow("battery read 3") << 3 << true << qulonglong(0x80045003);
    QTest::newRow("battery start 7") << 7 << false << qulonglong(0x40045007);
    QTest::newRow("routing 9") << 9 << false << qulonglong(0x40045009);
    QTest::newRow("firmware date 17") << 17 << true << qulonglong(0x80045011);
    QTest::newRow("bluetooth 20") << 20 << false << qulonglong(0x40045014);
    QTest::newRow("light period 24") << 24 << false << qulonglong(0x40045018);
    QTest::newRow("link 28") << 28 << false << qulonglong(0x4004501C);
    QTest::newRow("beep 29") << 29 << false << qulonglong(0x4004501D);
    QTest::newRow("beep 30") << 30 << false << qulonglong(0x4004501E);
    QTest::newRow("light duty 31") << 31 << false << qulonglong(0x4004501F);
}

void TestHardware::requestCodes()
{
    QFETCH(int, number);
    QFETCH(bool, read);
    QFETCH(qulonglong, code);
    const unsigned long got = read ? CFpgaDevice::ReadRequest(number) : CFpgaDevice::WriteRequest(number);
    QCOMPARE(qulonglong(got), code);
}

void TestHardware::setLight_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("duty");

    // These two rows sit on either side of the change of scale. Up to 31 August 2016 the period is
    // 1100 and the duty is level * 100; from 1 September 2016 they are 10000 and level * 1000.
    QTest::newRow("31 Aug 2016 board, level 10") << "20160831" << 10 << 1100 << 1000;
    QTest::newRow("1 Sep 2016 board, level 10") << "20160901" << 10 << 10000 << 10000;
    // The duty has a floor, so the light does not go out at level 0: 100 on the old scale, which
    // equals level 1, and 2000 on the new one, which equals level 2.
    QTest::newRow("old board level 0") << "20150101" << 0 << 1100 << 100;
    QTest::newRow("old board level 1") << "20150101" << 1 << 1100 << 100;
    QTest::newRow("old board level 2") << "20150101" << 2 << 1100 << 200;
    QTest::newRow("new board level 0") << "20180315" << 0 << 10000 << 2000;
    QTest::newRow("new board level 1") << "20180315" << 1 << 10000 << 2000;
    QTest::newRow("new board level 2") << "20180315" << 2 << 10000 << 2000;
    QTest::newRow("new board level 3") << "20180315" << 3 << 10000 << 3000;
    // The date in front decides the scale; the suffix does not disturb it. Level 5 gives 5 * 1000.
    QTest::newRow("date text with version suffix") << "20160901-1.2" << 5 << 10000 << 5000;
}

void TestHardware::setLight()
{
    QFETCH(QString, firmware);
    QFETCH(int, level);
    QFETCH(int, period);
    QFETCH(int, duty);

    CRecordingFpga fpga;
    fdgpmc = 7;
    gCtrlInfo.m_strHardVer = firmware;
    QCOMPARE(SetLight(level), 1);
    QCOMPARE(giCurLight, level);
    // The period is written before the duty, and the comparison checks that order too.
    QCOMPARE(fpga.Writes(), (Writes{{24, period}, {31, duty}}));
    const auto calls = fpga.Calls();
    QCOMPARE(qulonglong(calls.at(0).request), qulonglong(W(24)));
    QCOMPARE(qulonglong(calls.at(1).request), qulonglong(W(31)));
    // The number put into fdgpmc has to arrive unchanged as the descriptor of the request.
    QCOMPARE(calls.at(0).fd, 7);
}

void TestHardware::setLock_darkensAndKeepsLevel_unlockRestores()
{
    CRecordingFpga fpga;
    fdgpmc = 3;
    gCtrlInfo.m_strHardVer = QStringLiteral("20180315");
    SetLight(6);
    // Drops the two writes made by SetLight, so that the next comparison sees those of SetLock
    // alone.
    fpga.Clear();
    QCOMPARE(SetLock(true), 1);
    // Locking writes duty 0, below the floor that SetLight keeps, and leaves giCurLight at 6.
    // Unlocking computes the duty from that kept level: 6 * 1000 = 6000.
    QCOMPARE(fpga.Writes(), (Writes{{24, 10000}, {31, 0}}));
    QCOMPARE(giCurLight, 6);
    fpga.Clear();
    QCOMPARE(SetLock(false), 1);
    QCOMPARE(fpga.Writes(), (Writes{{24, 10000}, {31, 6000}}));
}

void TestHardware::setBeep_writesBothRegistersSleepsThenSilences()
{
    CTimedFpga fpga;
    fdgpmc = 3;
    // Taken from the same manual clock that stamps the writes, so the differences below are exact.
    const qint64 t0 = ZevMsecs();
    QCOMPARE(SetBeep(1000, 300), 1);
    QCOMPARE(fpga.Writes(), (Writes{{29, 1000}, {30, 2000}, {29, 0}, {30, 0}}));
    QCOMPARE(qulonglong(fpga.Calls().at(0).request), qulonglong(W(29)));
    QCOMPARE(qulonglong(fpga.Calls().at(1).request), qulonglong(W(30)));
    // The sound lasts the duration: silenced 300 ms after it started.
    QCOMPARE(fpga.m_times.at(1) - t0, qint64(0));
    // Entries 0 and 1 start the sound, entries 2 and 3 stop it. Entry 2 is therefore the first
    // write after the wait.
    QCOMPARE(fpga.m_times.at(2) - t0, qint64(300));
    QCOMPARE(m_clock->Slept(), qint64(300));
}

void TestHardware::battery2018_data()
{
    QTest::addColumn<QVector<int>>("readings");
    QTest::addColumn<int>("level");
    // (135 + 135 + 134) / 3 is 134.67, cut to 134 by integer division. Level 10 needs a mean above
    // 134, so this is 9, while three times 135 reaches 10.
    QTest::newRow("135 135 134: mean 134 is not above 134") << QVector<int>{135, 135, 134} << 9;
    QTest::newRow("135 135 135") << QVector<int>{135, 135, 135} << 10;
    // 105 and 106 mark the lower edge of the scale, where level 0 turns into level 1.
    QTest::newRow("mean 105") << QVector<int>{105, 105, 105} << 0;
    QTest::newRow("mean 106") << QVector<int>{106, 106, 106} << 1;
    QTest::newRow("mean truncated: 122 121 121 -> 121") << QVector<int>{122, 121, 121} << 5;
    QTest::newRow("readings below zero are empty") << QVector<int>{-5, -5, -5} << 0;
}

void TestHardware::battery2018()
{
    QFETCH(QVector<int>, readings);
    QFETCH(int, level);
    CRecordingFpga fpga;
    fdgpmc = 3;
    fpga.SetAnswers(CFpgaDevice::ReqBatteryRead, readings);
    QCOMPARE(GetBattery2018(), level);
    const auto calls = fpga.Calls();
    // Three rounds of two requests: a start with value 1, then a read. The order matters because
    // the reading belongs to the start before it.
    QCOMPARE(calls.size(), 6);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(qulonglong(calls.at(2 * i).request), qulonglong(W(7)));
        QCOMPARE(calls.at(2 * i).value, 1);
        QCOMPARE(qulonglong(calls.at(2 * i + 1).request), qulonglong(R(3)));
    }
    // Three rounds with a wait of 10 ms each; the single-reading variant below sleeps 10 ms in
    // all.
    QCOMPARE(m_clock->Slept(), qint64(30));
}

void TestHardware::batteryOld_data()
{
    QTest::addColumn<int>("reading");
    QTest::addColumn<int>("level");
    // The rows pin both ends of the scale: 200 gives 10 and 199 gives 9, while 160 still gives 1
    // and 159 gives 0.
    QTest::newRow("200") << 200 << 10;
    QTest::newRow("199") << 199 << 9;
    QTest::newRow("185") << 185 << 6;
    QTest::newRow("160") << 160 << 1;
    QTest::newRow("159") << 159 << 0;
}

void TestHardware::batteryOld()
{
    QFETCH(int, reading);
    QFETCH(int, level);
    CRecordingFpga fpga;
    fdgpmc = 3;
    fpga.SetAnswers(CFpgaDevice::ReqBatteryRead, {reading});
    QCOMPARE(GetBatteryOld(), level);
    const auto calls = fpga.Calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(qulonglong(calls.at(0).request), qulonglong(W(7)));
    QCOMPARE(qulonglong(calls.at(1).request), qulonglong(R(3)));
    QCOMPARE(m_clock->Slept(), qint64(10));
}

void TestHardware::getBattery_readsFirmwareOnceAndPicksScale()
{
    CRecordingFpga fpga;
    fdgpmc = 3;
    fpga.SetAnswers(CFpgaDevice::ReqFirmwareDate, {0x066F}); // 15 March 2018
    // A single answer is enough for all the averaged reads of the two GetBattery calls: the
    // recorder goes on returning 135.
    fpga.SetAnswers(CFpgaDevice::ReqBatteryRead, {135});
    // 135 on the averaged scale is 10, on the single-reading scale 0.
    QCOMPARE(GetBattery(), 10);
    QCOMPARE(m_strHardVar, QStringLiteral("20180315"));
    QCOMPARE(GetBattery(), 10);
    int dateReads = 0;
    for (const auto& call : fpga.Calls())
        dateReads += call.read && call.number == CFpgaDevice::ReqFirmwareDate;
    // The first GetBattery stores the date text in m_strHardVar, and the second finds it there and
    // does not ask again.
    QCOMPARE(dateReads, 1);

    // Another board generation: the single-reading scale.
    m_strHardVar.clear();
    fpga.SetAnswers(CFpgaDevice::ReqFirmwareDate, {0x0B7E}); // 30 November 2020
    fpga.SetAnswers(CFpgaDevice::ReqBatteryRead, {135});
    QCOMPARE(GetBattery(), 0);
}

void TestHardware::firmwareDate_data()
{
    QTest::addColumn<int>("packed");
    QTest::addColumn<QString>("text");
    // The day is in the low 5 bits, the month in the next 4, and the years since 2015 above them.
    // 0x066F is 1647: 1647 & 31 = 15, (1647 >> 5) & 15 = 3, 1647 >> 9 = 3, so 15 March 2018. Zero
    // therefore gives year 2015 with month and day 00.
    QTest::newRow("0x066F 15 March 2018") << 0x066F << "20180315";
    QTest::newRow("0x0B7E 30 November 2020") << 0x0B7E << "20201130";
    QTest::newRow("zero") << 0 << "20150000";
    // The driver writes a whole int; only its low 16 bits hold the date.
    QTest::newRow("upper half of the int ignored") << 0x7FFF066F << "20180315";
}

void TestHardware::firmwareDate()
{
    QFETCH(int, packed);
    QFETCH(QString, text);
    CRecordingFpga fpga;
    fdgpmc = 3;
    fpga.SetAnswers(CFpgaDevice::ReqFirmwareDate, {packed});
    QCOMPARE(GetFirwareVersion(), text);
    QCOMPARE(qulonglong(fpga.Calls().at(0).request), qulonglong(R(17)));
}

void TestHardware::routingAndBluetooth_sendTheirValues()
{
    CRecordingFpga fpga;
    fdgpmc = 3;
    QCOMPARE(SetInistType(0), 1);
    QCOMPARE(SetInistType(1), 1);
    QCOMPARE(SetConnectType(0), 1);
    QCOMPARE(SetConnectType(1), 1);
    // SetBluetooth hands back the driver's result as it is, so 0 is its good case, whereas the two
    // routing calls above return 1. The value is recorded in spite of the error result.
    fpga.SetResult(-22);
    QCOMPARE(SetBluetooth(1), -22);
    fpga.SetResult(0);
    QCOMPARE(SetBluetooth(0), 0);
    QCOMPARE(fpga.Writes(), (Writes{{9, 0}, {9, 1}, {28, 0}, {28, 1}, {20, 1}, {20, 0}}));
    const auto calls = fpga.Calls();
    QCOMPARE(qulonglong(calls.at(0).request), qulonglong(W(9)));
    QCOMPARE(qulonglong(calls.at(2).request), qulonglong(W(28)));
    QCOMPARE(qulonglong(calls.at(4).request), qulonglong(W(20)));
}

void TestHardware::compareTime_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("seconds");
    const QDate d(2020, 5, 1);
    // Ten minutes on either side of midnight, 20 * 60 = 1200.
    QTest::newRow("23:50 to 00:10 next day")
        << QDateTime(d, QTime(23, 50, 0)) << QDateTime(d.addDays(1), QTime(0, 10, 0)) << 1200;
    // An end before the start gives 0, not a negative count.
    QTest::newRow("end before start") << QDateTime(d, QTime(10, 0, 0)) << QDateTime(d, QTime(9, 0, 0)) << 0;
    QTest::newRow("same day 65 s") << QDateTime(d, QTime(10, 0, 0)) << QDateTime(d, QTime(10, 1, 5)) << 65;
    // The full difference is 87000 s; less one day of 86400 s it is 600.
    QTest::newRow("a day and ten minutes shortened by the day")
        << QDateTime(d, QTime(10, 0, 0)) << QDateTime(d.addDays(1), QTime(10, 10, 0)) << 600;
    QTest::newRow("later day, earlier minute of the same hour")
        << QDateTime(d, QTime(10, 30, 0)) << QDateTime(d.addDays(1), QTime(10, 10, 0)) << 0;
}

void TestHardware::compareTime()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(int, seconds);
    // A value that no row expects, so an output left unwritten shows up as a failure.
    int got = -99;
    QCOMPARE(CompareTime(start, end, got), 1);
    QCOMPARE(got, seconds);
}

void TestHardware::mySleep_usesClockSeam()
{
    // The manual clock adds up the 250 ms without waiting for them.
    QCOMPARE(MySleep(250), 1);
    QCOMPARE(m_clock->Slept(), qint64(250));
}

QTEST_GUILESS_MAIN(TestHardware)
#include "tst_hardware.moc"
