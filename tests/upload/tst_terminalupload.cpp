// The terminal upload below its menu: the menu's keys by the two words, the
// Xuzhou pile-number rule in both forms, the upload start over a pty against
// the simulated platform (speed, platform, Anhui's link test, the platform-9
// flag) and the GPS fix that takes the shared port only when nobody uploads.

#include "UploadRig.h"

#include "CPtyPeer.h"
#include "CTerminalUpload.h"
#include "QCom.h"

#include <QtTest>

using namespace UploadTexts;
using Action = CSimPlatformCore::Action;

namespace {

// The notice for a pile longer than four characters, and also the start's one refusal text. It
// differs from kChange by a single character (更新 against 更改), so the exact comparisons in xuzhou()
// tell the two rules apart.
const QString kUpdate =
    QStringLiteral("您已选择徐州数据传输协议，请将桩号更新为长度小于或等于4的全数字字符！");
// The menu's notice for a character that is not a digit. It is given once per offending character,
// so a pile can collect it several times.
const QString kChange =
    QStringLiteral("您已选择徐州数据传输协议，请将桩号更改为长度小于或等于4的全数字字符！");
const QString kPreparing = QStringLiteral("正在准备GPRS传输，请稍候……");

// Gathers what the code under test reports, so a test can compare the whole sequence and not just
// the last message. Both callbacks hold this object's address: it must stay in place and alive for
// as long as a callback may still be called.
struct Collected
{
    QStringList texts;
    QStringList notices;
    CGprsResume::Info Info()
    {
        // The number and the flag that come with a text are dropped; the tests compare wording and
        // order alone.
        return [this](int, const QString& t, bool) { texts << t; };
    }
    std::function<void(const QString&)> Notice()
    {
        return [this](const QString& t) { notices << t; };
    }
};

// The terminal on "/dev/ttyS2", answered by the simulated platform.
struct Terminal
{
    // Links the pty under the serial port's name before the peer starts, so the code under test
    // opens it like the real device. The two lambdas refer to rig.sim, so the rig has to outlive
    // this object: declare the rig first in each test.
    explicit Terminal(UploadRig& rig)
    {
        gGPRSType = 2;
        gCtrlInfo.m_nSendMode = 1;
        // Kept in a field because QVERIFY would merely return from the constructor. The test
        // checks it right after construction and stops there if the link failed.
        ok = peer.LinkAs("/dev/ttyS2");
        CSimPlatformCore& core = rig.sim;
        peer.SetFramer([&core](const QByteArray& b) { return core.Frame(b); });
        peer.SetResponder([&core](const QByteArray& packet) { return core.Answer(packet); });
        peer.Start();
        myGprsCom->SetMyGPRSType(CMyGPRS::TypeSerial);
    }
    // Runs on an early return from a failed check too, so the next data row does not inherit a
    // running peer or an open port. The port object may be gone by then, hence the test for null.
    ~Terminal()
    {
        peer.Stop();
        if (myGprsCom)
            myGprsCom->ClosePort();
    }
    CPtyPeer peer;
    bool ok = false;
};

} // namespace

// Each slot builds its own UploadRig on the stack, but the port objects, the thread pointer and
// the pZEVExp table are globals. A test that changes one of those has to put it back or leave it
// as the next test expects.
class TestTerminalUpload : public QObject
{
    Q_OBJECT

private slots:
    void menuKeys_data();
    void menuKeys();
    void xuzhou_data();
    void xuzhou();
    void start_speedAndPlatform_data();
    void start_speedAndPlatform();
    void start_xuzhouRefused_portUntouched();
    void start_anhuiLinkTest_overPty_data();
    void start_anhuiLinkTest_overPty();
    void gps_refusedWhileAnotherTestUploads();
    void gps_takesThePortAt9600();
};

// Each row pairs an upload word with a GPS word and spells the expected keys by position, a dot
// for a disabled one. "G...E" therefore means that just the GPS key is live and that pressing it
// ends the fetch: the fifth letter is appended, it is not a fifth position.
void TestTerminalUpload::menuKeys_data()
{
    QTest::addColumn<int>("upload");
    QTest::addColumn<int>("gps");
    QTest::addColumn<QString>("keys"); // GPS upload resume end, then E when GPS ends a fetch
    QTest::newRow("not started") << 320 << 336 << "GU..";
    QTest::newRow("started") << 321 << 336 << ".U..";
    QTest::newRow("uploading") << 322 << 336 << ".U.E";
    QTest::newRow("paused itself") << 323 << 336 << ".UR.";
    QTest::newRow("end asked") << 324 << 336 << ".U..";
    // After an ended upload a new one may be started, while the GPS key stays off with this pair
    // of words.
    QTest::newRow("ended") << 325 << 340 << ".U..";
    // A running fetch blocks the upload key whatever the upload word is; the row below repeats it
    // with 322, where the upload's own end key goes off as well.
    QTest::newRow("fetching, not started") << 320 << 338 << "G...E";
    QTest::newRow("fetching, uploading") << 322 << 338 << "G...E";
    QTest::newRow("GPS given up") << 320 << 341 << "GU..";
}

// Builds the same string from the returned flags, so a failure prints both patterns side by side
// instead of one unnamed boolean.
void TestTerminalUpload::menuKeys()
{
    QFETCH(int, upload);
    QFETCH(int, gps);
    QFETCH(QString, keys);
    const CTerminalUpload::Keys k = CTerminalUpload::MenuKeys(upload, gps);
    QString got;
    got += k.gps ? 'G' : '.';
    got += k.upload ? 'U' : '.';
    got += k.resume ? 'R' : '.';
    got += k.end ? 'E' : '.';
    if (k.gpsEnds)
        got += 'E';
    QCOMPARE(got, keys);
}

// The warned column is the pile after trimming and padding with zeros on the left to four
// characters; notices lists what the menu says on the way. The last two columns belong to the
// start, which receives the warned pile and not the typed one.
void TestTerminalUpload::xuzhou_data()
{
    QTest::addColumn<QString>("pile");
    QTest::addColumn<QString>("warned");      // the menu's stored pile
    QTest::addColumn<QStringList>("notices"); // the menu's notices
    QTest::addColumn<bool>("passes");         // the start's verdict
    QTest::addColumn<QString>("started");     // the start's pile when it passes
    QTest::newRow("7") << "7"
                       << "0007" << QStringList() << true << "0007";
    // The blanks go before the padding: " 12 " becomes "12" and then "0012". Padding first would
    // have counted the blanks as part of the four.
    QTest::newRow("12, padded") << " 12 "
                                << "0012" << QStringList() << true << "0012";
    QTest::newRow("123") << "123"
                         << "0123" << QStringList() << true << "0123";
    QTest::newRow("1234") << "1234"
                          << "1234" << QStringList() << true << "1234";
    QTest::newRow("12a") << "12a"
                         << "012a" << QStringList({kChange}) << false << "";
    // Three characters are padded to "0a-b", and a, - and b each bring one notice, so kChange is
    // expected three times.
    QTest::newRow("a-b") << "a-b"
                         << "0a-b" << QStringList({kChange, kChange, kChange}) << false << "";
    QTest::newRow("12345") << "12345"
                           << "12345" << QStringList({kUpdate}) << false << "";
    // Six characters break the length rule, which is reported first, and then K and - give one
    // notice each. A pile that is too long is not shortened.
    QTest::newRow("K12-34") << "K12-34"
                            << "K12-34" << QStringList({kUpdate, kChange, kChange}) << false << "";
    // An empty pile passes both forms and stays empty; it is not padded to "0000".
    QTest::newRow("empty") << ""
                           << "" << QStringList() << true << "";
}

// Runs the two forms in the order the program meets them, on the same string, because XuZhouWarn
// rewrites its argument and XuZhouRefuse has to judge that rewritten value.
void TestTerminalUpload::xuzhou()
{
    QFETCH(QString, pile);
    QFETCH(QString, warned);
    QFETCH(QStringList, notices);
    QFETCH(bool, passes);
    QFETCH(QString, started);
    QString p = pile;
    QCOMPARE(CTerminalUpload::XuZhouWarn(p), notices);
    QCOMPARE(p, warned);
    // The start sees what the menu stored.
    QString notice;
    // The result is true when the pile may be used, in spite of the method's name; the notice is
    // filled when it is false.
    QCOMPARE(CTerminalUpload::XuZhouRefuse(p, &notice), passes);
    if (passes) {
        QCOMPARE(p, started);
        QVERIFY(notice.isEmpty());
    } else {
        QCOMPARE(p, warned); // unchanged
        // The start has one text for both faults: "012a" is refused with kUpdate although the menu
        // had warned with kChange.
        QCOMPARE(notice, kUpdate);
    }
}

// The record column is the upload cursor before the start. For platform 9 the expected flag
// depends on it: -1 and 0 give 2, 3 gives 0. The other platforms expect 0. Nanjing is the one row
// that expects 9600 baud.
void TestTerminalUpload::start_speedAndPlatform_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("flag");
    QTest::newRow("maker") << 0 << -1 << 57600 << 0;
    QTest::newRow("Guangxi") << 1 << -1 << 57600 << 0;
    QTest::newRow("Nanjing") << 2 << -1 << 9600 << 0;
    QTest::newRow("Shanghai") << 7 << -1 << 57600 << 0;
    QTest::newRow("Zibo, nothing sent") << 9 << -1 << 57600 << 2;
    QTest::newRow("Zibo, project sent") << 9 << 0 << 57600 << 2;
    QTest::newRow("Zibo, records sent") << 9 << 3 << 57600 << 0;
    QTest::newRow("Guangdong") << 10 << -1 << 57600 << 0;
}

// Checks how the port is set up without letting the upload run: speed, type, protocol and flag are
// read back from the objects after StartUpload has returned NotStarted.
void TestTerminalUpload::start_speedAndPlatform()
{
    QFETCH(int, platform);
    QFETCH(int, record);
    QFETCH(int, baud);
    QFETCH(int, flag);
    UploadRig rig(platform, CSimPlatformCore::ServerStyle, false);
    Terminal terminal(rig);
    QVERIFY(terminal.ok);
    rig.exp->m_nGprsRecord = record;
    // Another word than 320: the port is opened, no thread starts.
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    // Stands for a GPS fetch that still holds the shared port. StartUpload has to release it,
    // which the null pointer below shows; this test does not delete it itself.
    myGpsCom = new QCom;
    Collected c;
    QCOMPARE(CTerminalUpload::StartUpload(*rig.exp, c.Info(), c.Notice()), int(CTerminalUpload::NotStarted));
    QCOMPARE(c.texts, QStringList({kPreparing}));
    QCOMPARE(myGpsCom, static_cast<QCom*>(nullptr));
    QVERIFY(myGprsCom->IsOpen());
    QCOMPARE(myGprsCom->MyQCom()->m_nBaud, baud);
    QCOMPARE(myGprsCom->GetType(), 1);
    QCOMPARE(myGprsCom->MyQCom()->m_nProtocol, platform);
    QCOMPARE(rig.exp->m_SetGPRS.m_nGprsWork, flag);
    QCOMPARE(rig.exp->m_nGprsResume.load(), 2);
    QVERIFY(!rig.Thread()->isRunning());
}

// The pile is judged before anything else happens. No Terminal is needed: the refusal must come
// before the preparing text, before the port is opened and before the upload word moves away from
// 320.
void TestTerminalUpload::start_xuzhouRefused_portUntouched()
{
    UploadRig rig(8, CSimPlatformCore::ServerStyle, false);
    rig.exp->m_SetInit.m_strPile = QStringLiteral("012a");
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
    Collected c;
    QCOMPARE(CTerminalUpload::StartUpload(*rig.exp, c.Info(), c.Notice()), int(CTerminalUpload::PileRefused));
    QCOMPARE(c.notices, QStringList({kUpdate}));
    QVERIFY(c.texts.isEmpty());
    QVERIFY(!myGprsCom->IsOpen());
    QCOMPARE(rig.Word(), 320);
    QCOMPARE(rig.exp->m_SetInit.m_strPile, QStringLiteral("012a"));
}

// An action of -1 leaves the simulator unscripted, so it answers normally. The other rows name the
// scripted answer, its code and the red text expected after the preparing text; an empty refusal
// marks the row that must start.
void TestTerminalUpload::start_anhuiLinkTest_overPty_data()
{
    QTest::addColumn<int>("action"); // -1 the platform takes it
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("taken") << -1 << 0 << "";
    QTest::newRow("no reply") << int(CSimPlatformCore::Silent) << 0
                              << Red(QStringLiteral("通信出错，请检测GPRS模块和服务器！"));
    QTest::newRow("faulty data") << int(CSimPlatformCore::Error) << 2
                                 << Red(QStringLiteral("服务器接收数据异常，稍候重新发送！"));
    QTest::newRow("unknown pile") << int(CSimPlatformCore::Error) << 3
                                  << Red(QStringLiteral("指定的流水号和桩号在服务器中不存在！"));
}

void TestTerminalUpload::start_anhuiLinkTest_overPty()
{
    QFETCH(int, action);
    QFETCH(int, code);
    QFETCH(QString, refusal);
    UploadRig rig(3, CSimPlatformCore::ServerStyle, false);
    // The port tries a silent exchange again: every try goes unanswered.
    if (action >= 0)
        rig.sim.Script("test", QVector<Action>(6, Action{CSimPlatformCore::ActionType(action), code}));
    Terminal terminal(rig);
    QVERIFY(terminal.ok);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
    // The thread is not served by the clock before it starts: the link test
    // sleeps on the clock first. Its own sleeps are served one at a time.
    Collected c;
    const int result = CTerminalUpload::StartUpload(*rig.exp, c.Info(), c.Notice());
    QVERIFY(!rig.sim.Packets().isEmpty());
    QCOMPARE(rig.sim.Packets().at(0).kind, QStringLiteral("test"));
    // Shows the simulator's own description of the problem if the first packet was malformed,
    // which a bare check would hide.
    QVERIFY2(rig.sim.Packets().at(0).ok, qPrintable(rig.sim.Packets().at(0).problem));
    if (refusal.isEmpty()) {
        QCOMPARE(result, int(CTerminalUpload::Started));
        QCOMPARE(c.texts, QStringList({kPreparing}));
        QCOMPARE(rig.Word(), 321);
        QVERIFY(rig.Thread()->isRunning());
        // The thread uses the rig, the port and the pty, all of which end with this function. It
        // is told to finish and then waited for before any of them is destroyed.
        rig.Thread()->Finish();
        ZevWaitThread(rig.Thread());
    } else {
        QCOMPARE(result, int(CTerminalUpload::AnHuiRefused));
        QCOMPARE(c.texts, QStringList({kPreparing, refusal}));
        QCOMPARE(rig.Word(), 320);
        QVERIFY(!rig.Thread()->isRunning());
        QVERIFY(myGprsCom->IsOpen()); // stays open for the next try
    }
}

// Two tests share one port: the rig's test uploads with word 322 and an open port, while a second
// one asks for GPS. The refusal must leave the port, the GPS pointer and the second test's own
// word as they were.
void TestTerminalUpload::gps_refusedWhileAnotherTestUploads()
{
    UploadRig rig(0, CSimPlatformCore::ServerStyle, false);
    Terminal terminal(rig);
    QVERIFY(terminal.ok);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    QVERIFY(CGprsResume::OpenTransport(*rig.exp));
    CZEVExp other(1);
    // Entered in the global table because the two tests have to know of each other there. The
    // object lives on this stack frame, so the entry is cleared again before the function ends.
    pZEVExp[1] = &other;
    other.m_ThreadStates.SetState(CThreadStates::KIND_GPS, 336, false);
    Collected c;
    QCOMPARE(CTerminalUpload::StartGps(other, c.Info()), int(CTerminalUpload::GpsRefused));
    pZEVExp[1] = nullptr;
    QCOMPARE(c.texts, QStringList({Red(CTerminalUpload::GpsRefusedText())}));
    QVERIFY(myGprsCom->IsOpen()); // the upload keeps its port
    QCOMPARE(myGpsCom, static_cast<QCom*>(nullptr));
    QCOMPARE(other.m_ThreadStates.GetState(CThreadStates::KIND_GPS), 336);
}

// Follows the port in both directions: open for the upload, handed to GPS at 9600 baud, and taken
// back by the next upload start. With the words 341 and 322 neither start launches a thread, so
// only the handover is tested.
void TestTerminalUpload::gps_takesThePortAt9600()
{
    UploadRig rig(0, CSimPlatformCore::ServerStyle, false);
    Terminal terminal(rig);
    QVERIFY(terminal.ok);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
    QVERIFY(CGprsResume::OpenTransport(*rig.exp));
    // A fetch that gave up: the port is reopened, no thread starts.
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, 341, false);
    GPSWorkThread* savedGps = m_pGPSWorkThread;
    // With no GPS thread object set, StartGps has nothing to run. The saved pointer is restored
    // before the remaining checks, so a failure there cannot leave the global at null.
    m_pGPSWorkThread = nullptr;
    Collected c;
    QCOMPARE(CTerminalUpload::StartGps(*rig.exp, c.Info()), int(CTerminalUpload::NotStarted));
    m_pGPSWorkThread = savedGps;
    QVERIFY(c.texts.isEmpty());
    QVERIFY(!myGprsCom->IsOpen());
    QVERIFY(myGpsCom);
    QCOMPARE(myGpsCom->m_nBaud, 9600);
    QCOMPARE(rig.exp->m_ThreadStates.GetState(CThreadStates::KIND_GPS), 341);
    // A later upload start takes the port back.
    Collected d;
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    QCOMPARE(CTerminalUpload::StartUpload(*rig.exp, d.Info(), d.Notice()), int(CTerminalUpload::NotStarted));
    QCOMPARE(myGpsCom, static_cast<QCom*>(nullptr));
    QVERIFY(myGprsCom->IsOpen());
}

// Runs under a QCoreApplication, so no display is needed, but a widget must not be created in this
// program.
QTEST_GUILESS_MAIN(TestTerminalUpload)
#include "tst_terminalupload.moc"
