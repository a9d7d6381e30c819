// The pieces of the Bluetooth and Wi-Fi upload that need no peer: the status
// reply is taken only when its head and length hold up, and an order's issue
// time sets the clock only when it is a real date-time of 2013 or later.
#include "CBtUpload.h"
#include "CCommandRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"

#include <QtTest>

namespace {

// link 1, network 1, GPS fix at 114.5 / 22.25, card usable
const QByteArray kStatus = QByteArray::fromHex("564B54680E0E68040001010100 00E542 0000B241 01A616");

} // namespace

// Each test is a data table and a body that runs once per row; neither opens a connection.
class TestBtUpload : public QObject
{
    Q_OBJECT

private slots:
    void statusReply_data();
    void statusReply();
    void clockFromOrder_data();
    void clockFromOrder();
};

// Starts from one good reply and spoils a single property per row, so a refusal points to that
// check alone. The two length bytes are changed together where the row is about their value, as
// unequal ones would already be refused for differing.
void TestBtUpload::statusReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("taken");
    QTest::newRow("whole") << kStatus << true;
    QByteArray prefix = kStatus;
    prefix[0] = 'X';
    QTest::newRow("other prefix") << prefix << false;
    QByteArray head = kStatus;
    head[6] = 0x10;
    QTest::newRow("no long head") << head << false;
    QByteArray lengths = kStatus;
    lengths[5] = 0x0F;
    QTest::newRow("two lengths differ") << lengths << false;
    QByteArray shortDeclared = kStatus;
    shortDeclared[4] = shortDeclared[5] = 0x08;
    QTest::newRow("declares less than the states") << shortDeclared << false;
    QByteArray longDeclared = kStatus;
    longDeclared[4] = longDeclared[5] = 0x40;
    QTest::newRow("declares more than arrived") << longDeclared << false;
}

void TestBtUpload::statusReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, taken);
    QCOMPARE(kStatus.size(), 23);
    // Values the good reply does not contain. A refused reply must leave all four as they are, so
    // a parser that stores fields before it has checked the head would be caught here.
    gCtrlInfo.m_nPairState = -1;
    gCtrlInfo.m_nCardState = -1;
    gCtrlInfo.m_fLongitude = 1.5f;
    gCtrlInfo.m_fLatitude = 2.5f;
    const int r = m_myPack.UnPackBT(reinterpret_cast<const unsigned char*>(reply.constData()), reply.size(),
                                    &gCtrlInfo);
    QCOMPARE(r, taken ? 1 : 0);
    QCOMPARE(gCtrlInfo.m_nPairState.load(), taken ? 1 : -1);
    QCOMPARE(gCtrlInfo.m_nCardState.load(), taken ? 1 : -1);
    QCOMPARE(gCtrlInfo.m_fLongitude, taken ? 114.5f : 1.5f);
    QCOMPARE(gCtrlInfo.m_fLatitude, taken ? 22.25f : 2.5f);
}

// The commands column lists what should be run, in order; an empty list also means that the call
// returns false.
void TestBtUpload::clockFromOrder_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("off");
    QTest::addColumn<QStringList>("commands");
    // The first command sets month, day, hour, minute and year, so 2026-12-26 10:00 becomes
    // 122610002026. It has no seconds, which is why a second command sets the time of day, here
    // without leading zeros.
    QTest::newRow("set") << "2026-12-26 10:00:05" << true
                         << QStringList({"date -s 122610002026", "date -s 10:0:5", "hwclock --systohc"});
    QTest::newRow("first year") << "2013-01-01 00:00:00" << true
                                << QStringList(
                                       {"date -s 010100002013", "date -s 0:0:0", "hwclock --systohc"});
    // A valid time, but the clock is not reported as off, so nothing is run.
    QTest::newRow("clock right") << "2026-12-26 10:00:05" << false << QStringList();
    QTest::newRow("before 2013") << "2012-12-31 23:59:59" << true << QStringList();
    // Well formed but not in the calendar, so matching the digits alone would not be enough to
    // refuse it.
    QTest::newRow("no such day") << "2026-02-30 10:00:00" << true << QStringList();
    QTest::newRow("no seconds") << "2026-12-26 10:00" << true << QStringList();
    QTest::newRow("trailing text") << "2026-12-26 10:00:05;reboot" << true << QStringList();
    QTest::newRow("empty") << "" << true << QStringList();
}

void TestBtUpload::clockFromOrder()
{
    QFETCH(QString, time);
    QFETCH(bool, off);
    QFETCH(QStringList, commands);
    // Records the commands instead of running them, so the test does not touch the machine's
    // clock.
    CRecordingRunner runner;
    CCommandRunner::Set(&runner);
    QCOMPARE(CBtUpload::SetClockFromOrder(time, off), !commands.isEmpty());
    // The runner is a local object, so the global pointer is taken back before it goes out of
    // scope.
    CCommandRunner::Set(nullptr);
    QCOMPARE(runner.CallLines(), commands);
    // Each argument is one list entry: the time is never split or parsed by a shell.
    for (const CRecordingRunner::Call& call : runner.Calls())
        QCOMPARE(call.args.size(), call.program == QLatin1String("date") ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestBtUpload)
#include "tst_btupload.moc"
