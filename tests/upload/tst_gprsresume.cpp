// The window's upload status bookkeeping and the resumption of a restored
// test's upload: the tick's once-only decision, the serial speed, the GPS
// port, the Anhui test packet, resuming from the test file's cursors, and the
// serial method over a pty against the simulated platform.

#include "UploadRig.h"

#include "CGprsResume.h"
#include "CPtyPeer.h"
#include "QCom.h"

#include <QtTest>

using namespace UploadTexts;
using Action = CSimPlatformCore::Action;

namespace {

const QString kPreparing = QStringLiteral("正在准备恢复GPRS传输，请稍候……");
const QString kResumed = QStringLiteral("<b>恢复GPRS成功！</b>");

// Gathers the texts reported during a resume and drops the other two arguments. The callback holds
// a pointer to this object, so the object must outlive every use of it.
struct Collected
{
    QStringList texts;
    CGprsResume::Info Info()
    {
        return [this](int, const QString& t, bool) { texts << t; };
    }
};

// Integer division puts two readings on each load: 0, 0, 100, 100, 200, 200 for six. The times are
// five minutes apart from 09:00, so n must stay at 12 or below for the minutes to be valid.
void Readings(UploadRig& rig, int n)
{
    for (int i = 0; i < n; ++i)
        rig.AddReading(100 * (i / 2),
                       QStringLiteral("2024-03-01 09:%1:00").arg(i * 5, 2, 10, QLatin1Char('0')));
}

} // namespace

class TestGprsResume : public QObject
{
    Q_OBJECT

private slots:
    void statusBoard_lastSuccessAndAlarm();
    void statusBoard_gpsNotice();
    void tickDue_data();
    void tickDue();
    void baud_data();
    void baud();
    void resume_fromTestFileCursors_once();
    void resume_notStartedWord_onlyPreparingText();
    void resume_anhuiRefused_noThread();
    void resume_releasesGpsPort();
    void gpsRefusedWhileUploading();
    void serialMethod_overPty();
};

void TestGprsResume::statusBoard_lastSuccessAndAlarm()
{
    UploadRig rig(0, CSimPlatformCore::RelayStyle, false);
    CZEVExp other(1);
    // The board finds a test through this global table. The entry points to a local object, so it
    // is cleared again at the end of the test.
    pZEVExp[1] = &other;
    CGprsStatusBoard board;
    auto s = board.Update(0, T2, true, 0);
    QVERIFY(s.label);
    QCOMPARE(s.text, T2);
    QVERIFY(!rig.exp->m_ExpParaTmp.m_bGprsAlarm);
    s = board.Update(0, T8, false, 0);
    QCOMPARE(s.text, T8);
    QVERIFY(rig.exp->m_ExpParaTmp.m_bGprsAlarm);
    // Cleared by hand so that the check below shows that the successful update doesn't raise the
    // alarm again.
    rig.exp->m_ExpParaTmp.m_bGprsAlarm = false;
    // An update that succeeds after the failure brings back the last success.
    s = board.Update(0, T18, true, 0);
    QCOMPARE(s.text, T2);
    QCOMPARE(rig.exp->m_strGprsInfo, T2);
    QVERIFY(!rig.exp->m_ExpParaTmp.m_bGprsAlarm);
    // A test not shown keeps its text; the label is left alone.
    s = board.Update(1, T10, false, 0);
    QVERIFY(!s.label);
    QCOMPARE(other.m_strGprsInfo, T10);
    QVERIFY(other.m_ExpParaTmp.m_bGprsAlarm);
    QCOMPARE(rig.exp->m_strGprsInfo, T2);
    pZEVExp[1] = nullptr;
}

void TestGprsResume::statusBoard_gpsNotice()
{
    UploadRig rig(0, CSimPlatformCore::RelayStyle, false);
    // Both values are exact in binary, so the four printed decimals don't depend on rounding.
    rig.exp->m_SetInit.m_fLongitude = 113.5f;
    rig.exp->m_SetInit.m_fLatitude = 22.25f;
    CGprsStatusBoard board;
    const auto s = board.Update(2, QStringLiteral("获取GPS成功!"), true, 0);
    QVERIFY(s.gpsNotice);
    QCOMPARE(s.gpsText, QStringLiteral("获取GPS成功! 经度:113.5000 纬度:22.2500"));
    QVERIFY(!board.Update(0, T2, true, 0).gpsNotice);
}

void TestGprsResume::tickDue_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("due");
    // A test is due when it is running (290) or paused (291), was restored, has marker 0 and its
    // cursor has reached 2. Each later row breaks one of these conditions.
    QTest::newRow("running, restored, cursor 2") << 290 << true << 0 << 2 << true;
    QTest::newRow("paused") << 291 << true << 0 << 2 << true;
    QTest::newRow("not running") << 289 << true << 0 << 2 << false;
    QTest::newRow("not restored") << 290 << false << 0 << 2 << false;
    QTest::newRow("already resumed") << 290 << true << 2 << 2 << false;
    QTest::newRow("cursor 1") << 290 << true << 0 << 1 << false;
}

void TestGprsResume::tickDue()
{
    QFETCH(int, run);
    QFETCH(bool, restored);
    QFETCH(int, marker);
    QFETCH(int, cursor);
    QFETCH(bool, due);
    CZEVExp exp(0);
    exp.m_ThreadStates.SetState(CThreadStates::KIND_RUN, run, false);
    exp.m_bRecover = restored;
    exp.m_nGprsResume = marker;
    exp.m_nGprsRecord = cursor;
    // The call has a side effect: saying yes moves the marker from 0 to 1, which is what makes the
    // second call say no. A test that isn't due keeps its marker, so it can still become due
    // later.
    QCOMPARE(CGprsResume::TickDue(exp), due);
    // Once decided, never again.
    QVERIFY(!CGprsResume::TickDue(exp));
    QCOMPARE(exp.m_nGprsResume.load(), due ? 1 : marker);
}

void TestGprsResume::baud_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("baud");
    // Only the terminal gets 57600, and Nanjing is the exception that stays at 9600 there.
    QTest::newRow("terminal, maker") << 2 << 0 << 57600;
    QTest::newRow("terminal, Nanjing") << 2 << 2 << 9600;
    QTest::newRow("terminal, Shanghai") << 2 << 7 << 57600;
    QTest::newRow("Bluetooth, maker") << 0 << 0 << 9600;
    QTest::newRow("Wi-Fi, maker") << 1 << 0 << 9600;
}

void TestGprsResume::baud()
{
    QFETCH(int, method);
    QFETCH(int, protocol);
    QFETCH(int, baud);
    UploadRig rig(protocol, CSimPlatformCore::RelayStyle, false);
    gGPRSType = method;
    QCOMPARE(CGprsResume::Baud(*rig.exp), baud);
    // The port is opened at that speed.
    CPtyPeer peer;
    // The link has to exist before AutoRecoverGPRS, which opens the port.
    QVERIFY(peer.LinkAs("/dev/ttyS2"));
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeSerial);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 321, false); // no thread start
    Collected c;
    // The port is opened before the thread word is looked at, so the speed can be read although
    // nothing was started.
    QCOMPARE(CGprsResume::AutoRecoverGPRS(*rig.exp, c.Info()), int(CGprsResume::NotStarted));
    QVERIFY(myGprsCom->MyQCom());
    QCOMPARE(myGprsCom->MyQCom()->m_nBaud, baud);
    QCOMPARE(myGprsCom->GetType(), 1);
    QCOMPARE(myGprsCom->MyQCom()->m_nProtocol, protocol);
    // This slot runs once per row, and the next row must open the port afresh at its own speed.
    myGprsCom->ClosePort();
}

void TestGprsResume::resume_fromTestFileCursors_once()
{
    UploadRig rig(0);
    Readings(rig, 6);
    rig.exp->m_nGprsRecord = 3;
    rig.exp->m_nGprsLog = 0;
    QCOMPARE(rig.exp->SaveFile(false), 0);
    // The restart: a fresh state read back from the test file.
    rig.exp->m_nGprsRecord = -1;
    rig.exp->m_nGprsLog = -1;
    QCOMPARE(rig.exp->OpenFile(rig.exp->GetFilePath(false, false), true), 0);
    QCOMPARE(rig.exp->m_nGprsRecord.load(), 3);
    rig.exp->m_bRecover = true;
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);

    QVERIFY(CGprsResume::TickDue(*rig.exp));
    Collected c;
    // The thread is registered with the rig's clock before AutoRecoverGPRS starts it.
    rig.clock.Register(rig.Thread());
    QCOMPARE(CGprsResume::AutoRecoverGPRS(*rig.exp, c.Info()), int(CGprsResume::Resumed));
    QCOMPARE(c.texts, QStringList({kPreparing, kResumed}));
    // The marker runs from 0 through 1, set by TickDue, to 2 once the resume has been carried out.
    // Both 1 and 2 keep the tick from starting it again.
    QCOMPARE(rig.exp->m_nGprsResume.load(), 2);
    // Six readings are numbered 0 to 5, so cursor 5 is the last of them.
    QVERIFY(rig.RunUntil([&] { return rig.exp->m_nGprsRecord.load() == 5; }, 600 * 1000));
    QVERIFY(!CGprsResume::TickDue(*rig.exp));
    rig.Stop();
    // No project information again; the records go on from the cursor.
    const auto packets = rig.sim.Packets();
    QVERIFY(packets.size() >= 2);
    QCOMPARE(packets.at(0).kind, QStringLiteral("record"));
    QCOMPARE(packets.at(1).kind, QStringLiteral("record"));
    QCOMPARE(packets.at(0).level, 2); // reading 3: the second reading of level 2
    QCOMPARE(packets.at(0).record, 2);
}

void TestGprsResume::resume_notStartedWord_onlyPreparingText()
{
    UploadRig rig(0);
    // Word 320 lets the resume start the thread; 322, like 321 in the other tests, doesn't.
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    Collected c;
    QCOMPARE(CGprsResume::AutoRecoverGPRS(*rig.exp, c.Info()), int(CGprsResume::NotStarted));
    QCOMPARE(c.texts, QStringList({kPreparing}));
    QVERIFY(!rig.Thread()->isRunning());
}

void TestGprsResume::resume_anhuiRefused_noThread()
{
    UploadRig rig(3, CSimPlatformCore::ServerStyle);
    // The platform is scripted to refuse the link test that Anhui requires before any upload.
    rig.sim.Script("test", {Action{CSimPlatformCore::Error, 3}});
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
    Collected c;
    QCOMPARE(CGprsResume::AutoRecoverGPRS(*rig.exp, c.Info()), int(CGprsResume::AnHuiRefused));
    QCOMPARE(c.texts.last(), Red(QStringLiteral("指定的流水号和桩号在服务器中不存在！")));
    QCOMPARE(rig.sim.Kinds(), QStringList({"test"}));
    // The packet itself was well formed, so the refusal comes from the scripted answer.
    QVERIFY(rig.sim.Packets().at(0).ok);
    QVERIFY(!rig.Thread()->isRunning());
    QCOMPARE(rig.Word(), 320);
    // A refusal also uses up the single attempt: with marker 2 the tick won't try again, although
    // the word is still 320.
    QCOMPARE(rig.exp->m_nGprsResume.load(), 2);
}

void TestGprsResume::resume_releasesGpsPort()
{
    UploadRig rig(0);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 321, false);
    // The resume takes over this port object and resets the global pointer, even when, as with
    // word 321, no upload starts. The test therefore doesn't delete it.
    myGpsCom = new QCom;
    Collected c;
    CGprsResume::AutoRecoverGPRS(*rig.exp, c.Info());
    QCOMPARE(myGpsCom, static_cast<QCom*>(nullptr));
}

void TestGprsResume::gpsRefusedWhileUploading()
{
    UploadRig rig(0);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    QVERIFY(!CGprsResume::TakePortForGps());
    // 325 is the word an upload ends with, as the serial test below shows, so the port may then go
    // to the GPS.
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 325, false);
    QVERIFY(CGprsResume::TakePortForGps());
}

void TestGprsResume::serialMethod_overPty()
{
    UploadRig rig(0, CSimPlatformCore::ServerStyle, false);
    gGPRSType = 2;
    gCtrlInfo.m_nSendMode = 1;
    CPtyPeer peer;
    QVERIFY(peer.LinkAs("/dev/ttyS2"));
    CSimPlatformCore& core = rig.sim;
    // The framer cuts the serial byte stream into packets and the responder answers each one. Both
    // are set before Start so that no byte arrives without them.
    peer.SetFramer([&core](const QByteArray& b) { return core.Frame(b); });
    peer.SetResponder([&core](const QByteArray& packet) { return core.Answer(packet); });
    peer.Start();
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeSerial);
    Readings(rig, 2);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, false);
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
    rig.clock.Register(rig.Thread());
    Collected c;
    QCOMPARE(CGprsResume::AutoRecoverGPRS(*rig.exp, c.Info()), int(CGprsResume::Resumed));
    QCOMPARE(myGprsCom->MyQCom()->m_nBaud, 57600);
    QVERIFY(rig.Ended(1200 * 1000));
    // The peer feeds rig.sim, so it is stopped before the recorded packets are examined.
    peer.Stop();
    myGprsCom->ClosePort();
    // Unlike the resume from cursor 3, this upload starts at the beginning, so the project
    // information goes first, followed by one record for each of the two readings and the end
    // packet.
    QCOMPARE(rig.sim.Kinds(), QStringList({"project", "record", "record", "end"}));
    for (const auto& p : rig.sim.Packets())
        QVERIFY2(p.ok, qPrintable(p.problem));
    QCOMPARE(rig.Word(), 325);
    QVERIFY(rig.exp->m_bGprsEndDone.load());
}

QTEST_GUILESS_MAIN(TestGprsResume)
#include "tst_gprsresume.moc"
