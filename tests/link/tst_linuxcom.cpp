// The serial port on a pseudo-terminal: line settings, speeds, the three tries
// of an exchange, time-outs per link type, and a peer that goes away.
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPtyPeer.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "TestRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Two hex digits make one byte, so "104301" becomes the three bytes 10 43 01. fromHex skips
// characters that are not hex digits, so a typing slip shortens or shifts a frame instead of
// failing here.
QByteArray H(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// In both short frames the fifth byte is the sum of the three before it: 4B + 01 + 00 = 4C here,
// and 43 + 01 + 00 = 44 in the reply. Keep that when changing a byte.
const QByteArray kRequest = H("104B01004C16"); // a short data-box request
const QByteArray kReply = H("104301004416");

// The count may include the descriptor that reads the directory itself. It is therefore only good
// for comparing with another count taken the same way, not as an absolute number.
int OpenDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}

// Puts the slave into a cooked, echoing, 9600 baud state, as a terminal left
// behind by another program would be.
void MakeCooked(const QString& slave, speed_t speed = B9600)
{
    // The settings belong to the terminal and not to this descriptor, so the port the test opens
    // afterwards finds them. The checks in this helper return only from the helper: after a
    // failure the calling test still runs on.
    const int fd = ::open(QFile::encodeName(slave).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    struct termios t;
    QCOMPARE(tcgetattr(fd, &t), 0);
    t.c_lflag |= ICANON | ECHO | ECHOE | ISIG;
    t.c_oflag |= OPOST | ONLCR;
    t.c_iflag |= ICRNL | IXON | IXOFF | INLCR;
    t.c_cflag |= PARENB | CSTOPB;
    t.c_cflag = (t.c_cflag & ~CSIZE) | CS7;
    // With VMIN at 1 a read would block until a byte comes, so a port that kept these two values
    // is told apart from one that set them to 0.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 5;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    QCOMPARE(tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);
}

// The start values mark what a call did not write: 99 is no result that a test expects, and a
// length of -1 after the call means that no length was reported.
struct Exchange
{
    int result = 99;
    int rxLen = -1;
    QByteArray rx;
};

// Runs one full exchange. The request is copied first because SendData takes a pointer to writable
// bytes, while the callers pass a shared constant.
Exchange Ask(QCom& com, const QByteArray& request, int ms = 5000)
{
    Exchange ex;
    unsigned char rx[300];
    // A reported length longer than what was really written brings EE bytes into the result, so
    // the comparison with the expected frame fails instead of passing on leftover memory.
    memset(rx, 0xEE, sizeof rx);
    QByteArray tx = request;
    ex.result = com.SendData((unsigned char*)tx.data(), tx.size(), rx, &ex.rxLen, ms);
    // Only a length from 1 to 255 is copied, which stays inside the 300-byte buffer. With any
    // other length rx stays empty, but rxLen still shows the number for the test to check.
    if (ex.rxLen > 0 && ex.rxLen <= 255)
        ex.rx = QByteArray((const char*)rx, ex.rxLen);
    return ex;
}

// Receives without sending, so a test can first put bytes on the line itself and then look at the
// receiving side alone.
Exchange Receive(QCom& com)
{
    Exchange ex;
    unsigned char rx[300];
    ex.result = com.RecvData(rx, &ex.rxLen);
    if (ex.rxLen > 0 && ex.rxLen <= 255)
        ex.rx = QByteArray((const char*)rx, ex.rxLen);
    return ex;
}

} // namespace

// Each test function, and each row of a data-driven one, gets a fresh root directory and a fresh
// pseudo-terminal linked as /dev/ttyS1. Tests with short waits run in real time; those that would
// wait for seconds or minutes switch to the manual clock first and measure the time on it.
class TestLinuxCom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openPort_appliesRaw8N1NonBlocking();
    void openPort_speeds_data();
    void openPort_speeds();
    void openPort_unknownSpeed_keepsPreviousSpeed();
    void openPort_reopenAtOtherSpeed_closesOldDescriptor();
    void openPort_missingDevice_failsAndExchangesRefuse();
    void notOpen_everyExchangeReturnsMinusOneWithoutWaiting();
    void closePort_marksClosedAndKeepsObjectReusable();
    void setParity_data();
    void setParity();
    void setParity_onDevice_refusesBadArgumentsUntouched();

    void sendData_replyOnSecondTry_returnsOnlyThatReply();
    void sendData_noReply_threeTriesWhateverMsSays();
    void sendData_frameCutByDeadline_nextTryStartsEmpty();
    void receiveAttempt_acrossMidnight_endsAfterItsTimeout();
    void receiveTimeout_perLinkType_data();
    void receiveTimeout_perLinkType();
    void recvData_replySplitAcrossReads();
    void recvData_twoFramesInOneRead_deliveredOneByOne();
    void recvData_garbageBeforeFrame_skipped();
    void recvData_peerHungUp_failsWithoutData();
    void comClearBuf_discardsPendingInput();
    void gpsLink_stopRequested_returnsMinusTwoAtOnce();
    void capture_onlyIntoTheExchangingThreadsBuffer();

private:
    TestRoot* m_root = nullptr;
    CPtyPeer* m_peer = nullptr;
    // Null unless the test called UseManualClock. CClock only uses the object; it is owned and
    // deleted here.
    CManualClock* m_clock = nullptr;

    // Call it at most once per test, as a second call would lose the first clock. Bytes on the
    // pseudo-terminal still need real time, which the tests give them with QTest::qWait.
    void UseManualClock()
    {
        m_clock = new CManualClock;
        CClock::Set(m_clock);
    }
};

// The root must exist before the peer puts its link /dev/ttyS1 into it. The two globals are set
// here so that no test depends on what ran before it.
void TestLinuxCom::init()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    m_peer = new CPtyPeer;
    QVERIFY(m_peer->IsValid());
    QVERIFY(m_peer->LinkAs(QStringLiteral("/dev/ttyS1")));
    gGPRSType = 0;
    gbZhuaBao = false;
}

// QtTest calls this after a failed check too, which is why the peer, the root and the clock are
// released here and not at the end of each test. The order is the reverse of init: the peer goes
// while the root still exists.
void TestLinuxCom::cleanup()
{
    delete m_peer;
    m_peer = nullptr;
    delete m_root;
    m_root = nullptr;
    // CClock has to let go of the manual clock before it is deleted, or it would keep a pointer to
    // freed memory.
    CClock::Set(nullptr);
    delete m_clock;
    m_clock = nullptr;
    gbZhuaBao = false;
}

// Starts from the cooked state, so a flag that OpenPort forgot to change is still set and shows up
// below.
void TestLinuxCom::openPort_appliesRaw8N1NonBlocking()
{
    MakeCooked(m_peer->SlaveName());
    QCom com;
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    QVERIFY(com.IsOpen());
    QVERIFY(com.m_fd >= 0);
    QCOMPARE(com.m_nBaud, 4800);

    const int fl = fcntl(com.m_fd, F_GETFL);
    QCOMPARE(fl & O_ACCMODE, O_RDWR);
    QVERIFY2(!(fl & O_NONBLOCK), "reads return at once through VMIN/VTIME, not O_NONBLOCK");
    // tcgetsid answers only for the caller's own controlling terminal and returns -1 for any
    // other.
    QVERIFY2(tcgetsid(com.m_fd) == -1, "the port is not our controlling terminal");

    struct termios t;
    QCOMPARE(tcgetattr(com.m_fd, &t), 0);
    // A pseudo-terminal keeps neither data size nor parity, so the test setParity checks those on
    // a bare record. The stop bit, the input, output and local flags and the speed really change
    // here.
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    QCOMPARE(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ECHOE | ISIG), tcflag_t(0));
    QCOMPARE(t.c_oflag & (OPOST | ONLCR | OCRNL), tcflag_t(0));
    QCOMPARE(t.c_iflag & (INLCR | ICRNL | IXON | IXOFF | IXANY | INPCK), tcflag_t(0));
    // With both at 0 a read returns at once with whatever has arrived, or with nothing, while the
    // descriptor itself stays in blocking mode.
    QCOMPARE(int(t.c_cc[VMIN]), 0);
    QCOMPARE(int(t.c_cc[VTIME]), 0);
    QCOMPARE(cfgetispeed(&t), speed_t(B4800));
    QCOMPARE(cfgetospeed(&t), speed_t(B4800));
}

// The table needs both columns because the B constants are codes on Linux and not the speeds
// themselves: B9600 is not the number 9600.
void TestLinuxCom::openPort_speeds_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<uint>("constant");
    QTest::newRow("300") << 300 << uint(B300);
    QTest::newRow("1200") << 1200 << uint(B1200);
    QTest::newRow("2400") << 2400 << uint(B2400);
    QTest::newRow("4800") << 4800 << uint(B4800);
    QTest::newRow("9600") << 9600 << uint(B9600);
    QTest::newRow("19200") << 19200 << uint(B19200);
    QTest::newRow("38400") << 38400 << uint(B38400);
    QTest::newRow("57600") << 57600 << uint(B57600);
    QTest::newRow("115200") << 115200 << uint(B115200);
}

void TestLinuxCom::openPort_speeds()
{
    QFETCH(int, baud);
    QFETCH(uint, constant);
    QCom com;
    QCOMPARE(com.OpenPort("/dev/ttyS1", baud), 1);
    struct termios t;
    QCOMPARE(tcgetattr(com.m_fd, &t), 0);
    QCOMPARE(uint(cfgetospeed(&t)), constant);
    QCOMPARE(uint(cfgetispeed(&t)), constant);
}

// 14400 is none of the speeds in the table above. The port still opens with result 1 and the line
// stays at the 19200 set beforehand, a value picked apart from MakeCooked's default of 9600.
void TestLinuxCom::openPort_unknownSpeed_keepsPreviousSpeed()
{
    MakeCooked(m_peer->SlaveName(), B19200);
    QCom com;
    QCOMPARE(com.OpenPort("/dev/ttyS1", 14400), 1);
    struct termios t;
    QCOMPARE(tcgetattr(com.m_fd, &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B19200));
    // The line settings are applied all the same.
    QCOMPARE(t.c_lflag & ICANON, tcflag_t(0));
}

void TestLinuxCom::openPort_reopenAtOtherSpeed_closesOldDescriptor()
{
    QCom com;
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    const int before = OpenDescriptors();
    // The rounds open at 9600, 4800, 9600, 4800 and 9600, which is why 9600 is expected
    // afterwards. If each round left one descriptor open, the count would be five too high.
    for (int i = 0; i < 5; ++i) {
        com.ClosePort();
        QCOMPARE(com.OpenPort("/dev/ttyS1", i % 2 ? 4800 : 9600), 1);
    }
    QCOMPARE(OpenDescriptors(), before);
    struct termios t;
    QCOMPARE(tcgetattr(com.m_fd, &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    // Reopening without closing first does not leak either.
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    QCOMPARE(OpenDescriptors(), before);
}

void TestLinuxCom::openPort_missingDevice_failsAndExchangesRefuse()
{
    QCom com;
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    const int before = OpenDescriptors();
    // The failed open also gives up the port that was open before: the object ends closed, and one
    // descriptor fewer is in use.
    QCOMPARE(com.OpenPort("/dev/ttyS7", 4800), 0);
    QVERIFY(!com.IsOpen());
    QCOMPARE(OpenDescriptors(), before - 1);
    UseManualClock();
    QCOMPARE(Ask(com, kRequest).result, -1);
    QCOMPARE(m_clock->Slept(), qint64(0));
}

// Covers each way into an exchange on a port that was never opened. The untouched sleep counter
// shows that the refusal comes before any waiting, and rxLen keeps its start value of -1.
void TestLinuxCom::notOpen_everyExchangeReturnsMinusOneWithoutWaiting()
{
    UseManualClock();
    QCom com;
    QVERIFY(!com.IsOpen());
    QCOMPARE(com.m_fd, -1);
    const Exchange ex = Ask(com, kRequest);
    QCOMPARE(ex.result, -1);
    QCOMPARE(ex.rxLen, -1);
    QCOMPARE(Receive(com).result, -1);
    QByteArray tx = kRequest;
    QCOMPARE(com.SendData((unsigned char*)tx.data(), tx.size()), -1);
    QCOMPARE(com.ComClearBuf(), -1);
    unsigned char rx[300];
    int len = 0;
    QCOMPARE(com.ComRec(rx, &len), -1);
    QCOMPARE(m_clock->Slept(), qint64(0));
}

void TestLinuxCom::closePort_marksClosedAndKeepsObjectReusable()
{
    QCom com;
    com.SetType(0);
    // The first number is the wait after sending and the second the pause between tries, both in
    // milliseconds. They are kept short because this test runs in real time.
    com.m_time.SetTime(5, 5, 0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    QCOMPARE(com.ClosePort(), 1);
    QVERIFY(!com.IsOpen());
    QCOMPARE(com.OpenPort("/dev/ttyS1", 9600), 1);
    QVERIFY(com.IsOpen());
    m_peer->AddReply(kReply);
    m_peer->Start();
    const Exchange ex = Ask(com, kRequest);
    QCOMPARE(ex.result, 1);
    QCOMPARE(ex.rx, kReply);
}

// The parity travels as a character code. For rows with result 0 the last four columns are only
// fillers, since the test returns before it reads them.
void TestLinuxCom::setParity_data()
{
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("size");
    QTest::addColumn<bool>("parenb");
    QTest::addColumn<bool>("parodd");
    QTest::addColumn<bool>("cstopb");
    QTest::newRow("8N1") << 8 << 1 << int('N') << 1 << uint(CS8) << false << false << false;
    QTest::newRow("7E2") << 7 << 2 << int('E') << 1 << uint(CS7) << true << false << true;
    QTest::newRow("lower-case e as E") << 8 << 1 << int('e') << 1 << uint(CS8) << true << false << false;
    QTest::newRow("8O1") << 8 << 1 << int('O') << 1 << uint(CS8) << true << true << false;
    QTest::newRow("space parity") << 8 << 1 << int('S') << 1 << uint(CS8) << false << false << false;
    QTest::newRow("parity x refused") << 8 << 1 << int('x') << 0 << 0u << false << false << false;
    QTest::newRow("6 data bits refused") << 6 << 1 << int('N') << 0 << 0u << false << false << false;
    QTest::newRow("3 stop bits refused") << 8 << 3 << int('N') << 0 << 0u << false << false << false;
}

void TestLinuxCom::setParity()
{
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QFETCH(int, parity);
    QFETCH(int, result);
    QFETCH(uint, size);
    QFETCH(bool, parenb);
    QFETCH(bool, parodd);
    QFETCH(bool, cstopb);

    // A pseudo-terminal keeps no data-size or parity bits: the record shows
    // what set_Parity asks of a real port.
    struct termios t;
    memset(&t, 0, sizeof t);
    // The record starts with the opposite of what is wanted, so every bit checked below has to be
    // set or cleared by the call. CS5 is a size that no row asks for, and CRTSCTS is there to be
    // left alone.
    t.c_cflag = CS5 | PARODD | CSTOPB | CRTSCTS;
    t.c_lflag = ICANON | ECHO | ECHOE | ISIG;
    t.c_oflag = OPOST | ONLCR | OCRNL;
    t.c_iflag = INLCR | ICRNL | IXON | IXOFF | IXANY;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 5;
    QCOMPARE(SerialLineOptions(&t, dataBits, stopBits, parity), result);
    if (result == 0)
        return;
    QCOMPARE(uint(t.c_cflag & CSIZE), size);
    QCOMPARE(bool(t.c_cflag & PARENB), parenb);
    QCOMPARE(bool(t.c_cflag & CSTOPB), cstopb);
    // Input checking goes with the parity bit, except for 'S': there it is expected although
    // PARENB stays off.
    QCOMPARE(bool(t.c_iflag & INPCK), parenb || parity == 'S');
    // PARODD means nothing while parity is off, and the value from the start record may still be
    // there, so it is compared only for rows with parity.
    if (parenb)
        QCOMPARE(bool(t.c_cflag & PARODD), parodd);
    QCOMPARE(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    QVERIFY2(t.c_cflag & CRTSCTS, "hardware flow control is left as it was");
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ECHOE | ISIG), tcflag_t(0));
    QCOMPARE(t.c_oflag & (OPOST | ONLCR | OCRNL), tcflag_t(0));
    QCOMPARE(t.c_iflag & (INLCR | ICRNL | IXON | IXOFF | IXANY), tcflag_t(0));
    QCOMPARE(int(t.c_cc[VMIN]), 0);
    QCOMPARE(int(t.c_cc[VTIME]), 0);
}

void TestLinuxCom::setParity_onDevice_refusesBadArgumentsUntouched()
{
    MakeCooked(m_peer->SlaveName());
    const int fd = ::open(QFile::encodeName(m_peer->SlaveName()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    struct termios before;
    QCOMPARE(tcgetattr(fd, &before), 0);
    // The refused call has to come first, while ICANON and ECHO are still set. After the accepted
    // one they are off, and an untouched terminal could no longer be told from a changed one.
    QCOMPARE(set_Parity(fd, 8, 1, 'x'), 0);
    struct termios after;
    QCOMPARE(tcgetattr(fd, &after), 0);
    QCOMPARE(after.c_lflag, before.c_lflag);
    QCOMPARE(set_Parity(fd, 8, 1, 'n'), 1);
    QCOMPARE(tcgetattr(fd, &after), 0);
    QCOMPARE(after.c_lflag & (ICANON | ECHO), tcflag_t(0));
    ::close(fd);
    QCOMPARE(set_Parity(-1, 8, 1, 'N'), 0);
}

// The peer swallows the first request and answers the second, so the exchange has to send the same
// bytes twice and return one reply. It runs in real time: about 20 ms, 1000 ms and 5 ms go by
// before the second request.
void TestLinuxCom::sendData_replyOnSecondTry_returnsOnlyThatReply()
{
    m_peer->AddReply(QByteArray()); // the first request gets no answer
    m_peer->AddReply(kReply);
    m_peer->Start();
    QCom com;
    com.SetType(0);
    com.m_time.SetTime(20, 5, 0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);

    QElapsedTimer wall;
    wall.start();
    const Exchange ex = Ask(com, kRequest);
    QCOMPARE(ex.result, 1);
    QCOMPARE(ex.rxLen, kReply.size());
    QCOMPARE(ex.rx, kReply);
    // The first try waited out its full receive time-out of 1000 ms.
    QVERIFY2(wall.elapsed() >= 1000, qPrintable(QString::number(wall.elapsed())));
    QCOMPARE(m_peer->Requests(), (QVector<QByteArray>{kRequest, kRequest}));
}

void TestLinuxCom::sendData_noReply_threeTriesWhateverMsSays()
{
    QCom com;
    com.SetType(0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    // On the manual clock the three requests reach the peer almost back to back, so it needs a
    // framer to count them one by one instead of as one run of bytes.
    m_peer->SetFramer(CPtyPeer::DataBoxFramer());
    m_peer->Start();
    UseManualClock();
    const qint64 t0 = ZevMsecs();
    // The 100 passed here does not shorten anything: the expected time is 5550 to 5556 ms, which
    // is three full tries with the default waits.
    const Exchange ex = Ask(com, kRequest, 100);
    QCOMPARE(ex.result, 0);
    QCOMPARE(ex.rxLen, -1);
    // 3 x (800 wait + 1000 receive + 50 pause); the deadline passes within a
    // millisecond of polling.
    const qint64 took = ZevMsecs() - t0;
    QVERIFY2(took >= 3 * 1850 && took <= 3 * 1850 + 6, qPrintable(QString::number(took)));
    QVERIFY(m_peer->WaitForRequests(3, 2000));
    QCOMPARE(m_peer->Requests(), (QVector<QByteArray>{kRequest, kRequest, kRequest}));
}

// The attempt starts half a second before midnight and has to end about half a second after it, at
// 00:00:00.5 on 2 January. ComRec makes a single attempt without sending, so no other wait is in
// the measured time.
void TestLinuxCom::receiveAttempt_acrossMidnight_endsAfterItsTimeout()
{
    QCom com;
    com.SetType(0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    m_peer->Start();
    UseManualClock();
    m_clock->SetNow(QDateTime(QDate(2020, 1, 1), QTime(23, 59, 59, 500)));
    const qint64 t0 = ZevMsecs();
    unsigned char rx[300] = {0};
    int rxLen = -1;
    QCOMPARE(com.ComRec(rx, &rxLen), 0);
    QCOMPARE(rxLen, -1);
    // One second of the line's time-out, neither cut short by the date
    // change nor stretched to the next day.
    const qint64 took = ZevMsecs() - t0;
    QVERIFY2(took >= 1000 && took <= 1003, qPrintable(QString::number(took)));
    QCOMPARE(ZevNow().date(), QDate(2020, 1, 2));
}

void TestLinuxCom::sendData_frameCutByDeadline_nextTryStartsEmpty()
{
    // If these three bytes survived into the second try, the receiver would see 10 43 01 10 43 01
    // and so on, and the good reply would no longer start at the front.
    m_peer->AddReply(H("104301")); // half a frame, then silence
    m_peer->AddReply(kReply);
    m_peer->Start();
    QCom com;
    com.SetType(0);
    com.m_time.SetTime(10, 5, 0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    const Exchange ex = Ask(com, kRequest);
    QCOMPARE(ex.result, 1);
    QCOMPARE(ex.rx, kReply);
    QCOMPARE(m_peer->Requests().size(), 2);
}

// On link type 1 protocol 2 wins over the send type: send types 0 and 1 give 3000 and 25000 ms
// without it, but both give 240000 ms with it. An unknown link type, 9 here, falls back to the
// 1000 ms of type 0.
void TestLinuxCom::receiveTimeout_perLinkType_data()
{
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("sendType");
    QTest::addColumn<int>("timeout");
    QTest::newRow("0 data box") << 0 << 0 << 0 << 1000;
    QTest::newRow("1 Bluetooth module") << 1 << 0 << 0 << 3000;
    QTest::newRow("1 transmission terminal") << 1 << 0 << 1 << 25000;
    QTest::newRow("1 other send type") << 1 << 0 << 4 << 1000;
    QTest::newRow("1 protocol 2 over the module") << 1 << 2 << 0 << 240000;
    QTest::newRow("1 protocol 2 over the terminal") << 1 << 2 << 1 << 240000;
    QTest::newRow("2 GPS") << 2 << 0 << 0 << 420000;
    QTest::newRow("3 radio module text") << 3 << 0 << 0 << 1000;
    QTest::newRow("4 prefixed frames") << 4 << 0 << 0 << 3000;
    QTest::newRow("other as 0") << 9 << 0 << 0 << 1000;
}

// Checks the number that ReceiveTimeout reports and then that an attempt really lasts that long.
// The longest row is seven minutes, so this works only on the manual clock; the 2 ms of slack are
// for the polling steps.
void TestLinuxCom::receiveTimeout_perLinkType()
{
    QFETCH(int, linkType);
    QFETCH(int, protocol);
    QFETCH(int, sendType);
    QFETCH(int, timeout);
    QCom com;
    com.SetType(linkType);
    com.SetGPRSType(protocol);
    com.SetSendType(sendType);
    QCOMPARE(com.ReceiveTimeout(), timeout);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 9600), 1);
    // One attempt on a silent line lasts the time-out, on the manual clock.
    UseManualClock();
    const qint64 t0 = ZevMsecs();
    unsigned char rx[300];
    int len = -1;
    QCOMPARE(com.ComRec(rx, &len), 0);
    const qint64 took = ZevMsecs() - t0;
    QVERIFY2(took >= timeout && took <= timeout + 2, qPrintable(QString::number(took)));
    QCOMPARE(len, -1);
}

// The 12 bytes come as four pieces of 3 with 15 ms between them, about 45 ms in all and far below
// the 1000 ms time-out. The single request shows that a partial read is not taken for a failed
// try.
void TestLinuxCom::recvData_replySplitAcrossReads()
{
    CPtyPeer::Reply reply;
    reply.bytes = H("68050568430111223344AB16");
    reply.chunk = 3;
    reply.chunkGapMs = 15;
    m_peer->AddReply(reply);
    m_peer->Start();
    QCom com;
    com.SetType(0);
    com.m_time.SetTime(0, 5, 0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    const Exchange ex = Ask(com, kRequest);
    QCOMPARE(ex.result, 1);
    QCOMPARE(ex.rx, reply.bytes);
    QCOMPARE(m_peer->Requests().size(), 1);
}

void TestLinuxCom::recvData_twoFramesInOneRead_deliveredOneByOne()
{
    QCom com;
    com.SetType(0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    const QByteArray second = H("680303684301AAEE16");
    // 6 and 9 bytes lie on the line together, so the first receive has to stop at the end of its
    // own frame and leave the other nine for the second.
    QVERIFY(m_peer->Send(kReply + second));
    QTest::qWait(20);
    const Exchange a = Receive(com);
    QCOMPARE(a.result, 1);
    QCOMPARE(a.rx, kReply);
    const Exchange b = Receive(com);
    QCOMPARE(b.result, 1);
    QCOMPARE(b.rx, second);
}

void TestLinuxCom::recvData_garbageBeforeFrame_skipped()
{
    QCom com;
    com.SetType(0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    // None of the five leading bytes is 10 or 68, the bytes with which the frames in these tests
    // begin, so they have to be dropped until the 10 of the reply.
    QVERIFY(m_peer->Send(H("00FF5A0D0A") + kReply));
    QTest::qWait(20);
    const Exchange ex = Receive(com);
    QCOMPARE(ex.result, 1);
    QCOMPARE(ex.rx, kReply);
}

void TestLinuxCom::recvData_peerHungUp_failsWithoutData()
{
    QCom com;
    com.SetType(0);
    com.m_time.SetTime(5, 5, 0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    m_peer->Hangup();
    QElapsedTimer wall;
    wall.start();
    const Exchange ex = Receive(com);
    // The result is 0, as for a silent line, and not -1, which stands for a port that is not open.
    // The limit of 900 ms below lies under the 1000 ms time-out, so a receive that waited it out
    // would fail the test.
    QCOMPARE(ex.result, 0);
    QCOMPARE(ex.rxLen, -1);
    // A dead line is a failed receive at once, not bytes and not a wait.
    QVERIFY2(wall.elapsed() < 900, qPrintable(QString::number(wall.elapsed())));
    QCOMPARE(Ask(com, kRequest).result, 0);
}

void TestLinuxCom::comClearBuf_discardsPendingInput()
{
    QCom com;
    com.SetType(0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    QVERIFY(m_peer->Send(kReply + kReply));
    QTest::qWait(20);
    QCOMPARE(com.ComClearBuf(), 1);
    // The receive that follows has to run into its time-out to prove that both replies are gone;
    // on the manual clock this costs no real second.
    UseManualClock();
    QCOMPARE(Receive(com).result, 0);
}

void TestLinuxCom::gpsLink_stopRequested_returnsMinusTwoAtOnce()
{
    QCom com;
    com.SetType(2);
    com.m_time.SetTime(900, 800, 0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 9600), 1);
    // The GPS state is reached through globals, so the test puts its own object into slot 0 and
    // makes that slot current. The old index is kept because init does not reset it.
    const int oldCur = gCtrlInfo.m_nCurExp;
    gCtrlInfo.m_nCurExp = 0;
    CZEVExp* exp = new CZEVExp(0);
    pZEVExp[0] = exp;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, 339, false);
    UseManualClock();
    // State 339 ends the exchange with -2. Neither the 800 ms pause between tries nor any receive
    // time is added to the 900 ms, and the plain receive below adds nothing at all.
    QCOMPARE(Ask(com, kRequest).result, -2);
    // Only the wait after sending the one request.
    QCOMPARE(m_clock->Slept(), qint64(900));
    QCOMPARE(Receive(com).result, -2);
    QCOMPARE(m_clock->Slept(), qint64(900));
    // Any other GPS state waits for the receiver.
    exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, 338, false);
    QVERIFY(m_peer->Send(QByteArray("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4")));
    QTest::qWait(20);
    QCOMPARE(Receive(com).result, 1);
    // The slot is emptied before the object is deleted, so that no global points to freed memory
    // in later tests.
    pZEVExp[0] = nullptr;
    delete exp;
    gCtrlInfo.m_nCurExp = oldCur;
}

void TestLinuxCom::capture_onlyIntoTheExchangingThreadsBuffer()
{
    QCom com;
    com.SetType(0);
    QCOMPARE(com.OpenPort("/dev/ttyS1", 4800), 1);
    // No buffer set: the bytes are read and captured nowhere.
    QVERIFY(m_peer->Send(kReply));
    QTest::qWait(20);
    QCOMPARE(Receive(com).result, 1);

    // Declared outside the block because it must outlive the scope object that points to it and is
    // checked again after the scope has ended.
    QString mine;
    {
        CCaptureScope scope(&com, &mine);
        // The leading 0A is no part of the frame but is captured all the same: the buffer gets the
        // bytes as read, each as two lower-case hex digits and a line end, seven lines for seven
        // bytes.
        QVERIFY(m_peer->Send(H("0A") + kReply));
        QTest::qWait(20);
        QCOMPARE(Receive(com).result, 1);
        QCOMPARE(mine, QStringLiteral("0a\r\n10\r\n43\r\n01\r\n00\r\n44\r\n16\r\n"));

        // Another thread reading the same port while the buffer is set (a
        // read without the bus lock) writes nothing into it.
        mine.clear();
        QVERIFY(m_peer->Send(kReply));
        QTest::qWait(20);
        int other = 0;
        // The thread writes to a local variable by reference. That needs no lock, because the
        // variable is read only after wait() has reported the thread's end.
        std::unique_ptr<QThread> t(QThread::create([&] { other = Receive(com).result; }));
        t->start();
        QVERIFY(t->wait(5000));
        QCOMPARE(other, 1);
        QVERIFY(mine.isEmpty());
    }
    // The scope has ended: nothing more is captured.
    QVERIFY(m_peer->Send(kReply));
    QTest::qWait(20);
    QCOMPARE(Receive(com).result, 1);
    QVERIFY(mine.isEmpty());
}

// Gives the tests a QCoreApplication without any display, which is enough for the event loop that
// qWait runs.
QTEST_GUILESS_MAIN(TestLinuxCom)
#include "tst_linuxcom.moc"
