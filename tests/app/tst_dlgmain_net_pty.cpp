// The main window's networking against the simulated field on a pty: the
// window's own port opens "/dev/ttyS1" under the path root, where the field
// network (radio module and boxes) answers in real time on a faster clock.
// Radio and wired, the missing port, the warm-up question, and two tests on
// one line, one networked again while the other keeps taking readings.
#include "CDlgMain.h"
#include "SlotTests.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "ConnectThread.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "CScreenSize.h"
#include "CSimDevice.h"
#include "CSimRadioNet.h"
#include "CZEVExp.h"
#include "DlgMainBench.h"
#include "QCom.h"
#include "QueryThread.h"
#include "TestClocks.h"
#include "TestRoot.h"

#include <QAbstractButton>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const QString kFailedText = QStringLiteral("<b><font color=red>组网失败</font></b>");

bool Click(QDialog* dialog, const char* name)
{
    auto* key = dialog->findChild<QAbstractButton*>(QLatin1String(name));
    if (!key || key->isHidden() || !key->isEnabled())
        return false;
    key->click();
    return true;
}

QStringList Texts(const CModalAnswerer& answers)
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen())
        out << r.strClass + QLatin1Char(':') + r.strText;
    return out;
}

QVector<int> ConnectTypeWrites(const CRecordingFpga& fpga)
{
    QVector<int> out;
    for (const auto& w : fpga.Writes())
        if (w.first == CFpgaDevice::ReqConnectType)
            out.append(w.second);
    return out;
}

} // namespace

class TestDlgMainNetPty : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void networking_onPty_data();
    void networking_onPty();
    void networking_missingPort_failsWithNoticeAndAlarm();
    void networking_warmUpQuestion_onlyWithFrequencyGauges_data();
    void networking_warmUpQuestion_onlyWithFrequencyGauges();
    void twoTests_oneRenetworkedWhileTheOtherKeepsItsReadings();

private:
    // The window, its start-up networking cancelled; later networkings end
    // with the "组网成功!" notice instead of the self-check.
    void Build();
    // The networking key of the shown test, choosing key in CDlgConnect; the
    // rest of the dialogs are accepted.
    void NetworkShown(CModalAnswerer& answers, const char* key);
    void Serve();

    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CFastClock> m_clock;
    std::unique_ptr<CRecordingFpga> m_fpga;
    std::unique_ptr<CSimDevice> m_field;
    std::unique_ptr<CSimRadioNet> m_net;
    std::unique_ptr<CPtyPeer> m_peer;
    std::unique_ptr<CDlgMain> m_window;
    CSilentPlayer m_player;
    WarnThread* m_oldPlayer = nullptr;
};

void TestDlgMainNetPty::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    m_clock = std::make_unique<CFastClock>(25);
    CClock::Set(m_clock.get());
    m_fpga = std::make_unique<CRecordingFpga>();
    fdgpmc = 3;
    SENSORNUM = 8;
    gSoftwareType = 1;
    gbJiLiang = false;
    gbDebug = false;
    gbLock = false;
    gbZhuaBao = false;
    gCtrlInfo.m_iCurExp = 0;
    gCtrlInfo.m_bAutoRecover = false;
    gCtrlInfo.m_bFirstLink = true;
    CScreenSize::Set(QSize(800, 480));
    m_player.m_bPending = false;
    m_oldPlayer = m_pWarnThread;
    m_pWarnThread = &m_player;

    m_field = std::make_unique<CSimDevice>();
    // The first box added is the one on the wire.
    for (int address : {3, 4, 2}) {
        CSimBox::Config box;
        box.address = address;
        box.boxId = 0x00000300u + address;
        m_field->AddBox(box);
    }
    CSimDevice* field = m_field.get();
    m_net = std::make_unique<CSimRadioNet>(
        [field](const QByteArray& r, qint64 t) { return field->Handle(r, t); });
    m_peer = std::make_unique<CPtyPeer>();
    QVERIFY(m_peer->IsValid());
}

void TestDlgMainNetPty::cleanup()
{
    for (CZEVExp* t : pZEVExp)
        if (t && t->m_pQueryThread->isRunning()) {
            t->m_pQueryThread->Finish();
            QVERIFY(QTest::qWaitFor([t] { return !t->m_pQueryThread->isRunning(); }, 30000));
        }
    {
        CModalAnswerer answers;
        m_window.reset();
    }
    m_player.wait();
    m_pWarnThread = m_oldPlayer;
    DeleteSlotTests();
    if (myDataCom) {
        myDataCom->ClosePort();
        delete myDataCom;
        myDataCom = nullptr;
    }
    m_peer.reset();
    m_net.reset();
    m_field.reset();
    fdgpmc = -1;
    m_fpga.reset();
    CClock::Set(nullptr);
    m_clock.reset();
    CScreenSize::Set(QSize());
    gbAllow = false;
    gSoftwareType = 0;
    m_root.reset();
}

void TestDlgMainNetPty::Serve()
{
    QVERIFY(m_peer->LinkAs(QStringLiteral("/dev/ttyS1")));
    // The boxes' physics on the program's clock: a started test's pump
    // brings its first stage up.
    m_net->Serve(*m_peer, [] { return ZevMsecs(); });
    m_peer->Start();
}

void TestDlgMainNetPty::Build()
{
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->reject(); });
    m_window = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
    m_window->m_pTimer->stop();
    m_window->m_bSetupOffered = true;
    QVERIFY(pZEVExp[0]);
    QVERIFY(!pZEVExp[0]->m_ExpParaTmp.m_bConnected);
}

void TestDlgMainNetPty::NetworkShown(CModalAnswerer& answers, const char* key)
{
    answers.SetDefault([](QDialog* d) { d->accept(); });
    answers.Push([key](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("CDlgConnect"));
        QVERIFY2(Click(d, key), key);
    });
    m_window->ui->btnConnet->click();
}

void TestDlgMainNetPty::networking_onPty_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("baud");
    QTest::newRow("radio, three-test edition") << 1 << "BtnNoLine" << int(ConnectThread::LINK_RADIO) << 9600;
    QTest::newRow("wired, one-test edition") << 0 << "BtnLine" << int(ConnectThread::LINK_WIRED) << 4800;
}

void TestDlgMainNetPty::networking_onPty()
{
    QFETCH(int, edition);
    QFETCH(QString, key);
    QFETCH(int, link);
    QFETCH(int, baud);
    gSoftwareType = edition;
    Serve();
    Build();
    CZEVExp* exp = pZEVExp[0];
    exp->m_byAddr = 3;
    m_fpga->Clear();
    CModalAnswerer answers;
    const QByteArray name = key.toLatin1();
    NetworkShown(answers, name.constData());
    QVERIFY2(Texts(answers).size() == 2 && Texts(answers)[1] == QStringLiteral("CDlgMsgBox:组网成功!"),
             qPrintable(Texts(answers).join(" | ")));
    QVERIFY(exp->m_ExpParaTmp.m_bConnected);
    QCOMPARE(exp->m_ExpPara.m_nLinkType, link);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 275);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 258);
    QCOMPARE(int(exp->m_byAddr), 3);
    QCOMPARE(CDlgMain::LineBaud(), baud);
    QVERIFY(myDataCom->IsOpen());
    QVERIFY(ConnectTypeWrites(*m_fpga).contains(link));
    QCOMPARE(exp->m_strExpState, QStringLiteral("组网成功"));
    // The box's first reading set the gauges it reports as fitted.
    QVERIFY(exp->m_SetSensor.m_bUsed[0] && exp->m_SetSensor.m_bUsed[3]);
    QVERIFY(!m_player.IsPending());
    QVERIFY(!m_peer->Received().isEmpty());
}

void TestDlgMainNetPty::networking_missingPort_failsWithNoticeAndAlarm()
{
    // Nothing is linked at "/dev/ttyS1" under the root.
    Build();
    CZEVExp* exp = pZEVExp[0];
    CModalAnswerer answers;
    NetworkShown(answers, "BtnNoLine");
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen()[1].strText, QStringLiteral("打开串口失败，当前串口不存在或者已被占用！"));
    QVERIFY(!exp->m_ExpParaTmp.m_bConnected);
    QVERIFY(exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK) != 274);
    QCOMPARE(m_window->ui->lbExpInfo->text(), kFailedText);
    QVERIFY(m_player.IsPending());
    QCOMPARE(m_player.m_nKind, 3);
    QCOMPARE(m_player.m_nCount, 3);
    QVERIFY(!myDataCom->IsOpen());
    QCOMPARE(CDlgMain::LineBaud(), 0);
}

void TestDlgMainNetPty::networking_warmUpQuestion_onlyWithFrequencyGauges_data()
{
    QTest::addColumn<int>("gaugeType");
    QTest::addColumn<bool>("asked");
    QTest::newRow("counting gauges: no question") << 0 << false;
    QTest::newRow("a frequency gauge: warm-up question") << 1 << true;
}

void TestDlgMainNetPty::networking_warmUpQuestion_onlyWithFrequencyGauges()
{
    QFETCH(int, gaugeType);
    QFETCH(bool, asked);
    m_field->Edit(3, [gaugeType](CSimBox& box) { box.Configure().type[1] = gaugeType; });
    Serve();
    Build();
    CZEVExp* exp = pZEVExp[0];
    exp->m_byAddr = 3;
    CModalAnswerer answers;
    NetworkShown(answers, "BtnNoLine");
    const QStringList seen = Texts(answers);
    QVERIFY(exp->m_ExpParaTmp.m_bConnected);
    QCOMPARE(exp->m_ExpParaTmp.m_nFanXiang[1], gaugeType);
    QCOMPARE(seen.last(), QStringLiteral("CDlgMsgBox:组网成功!"));
    const bool question = seen.size() > 2 &&
                          seen[1].startsWith(QStringLiteral("CDlgMsgQuestion:组网成功! ")) &&
                          seen[1].contains(QStringLiteral("必需先预热５分钟"));
    QVERIFY2(question == asked, qPrintable(seen.join(" | ")));
}

void TestDlgMainNetPty::twoTests_oneRenetworkedWhileTheOtherKeepsItsReadings()
{
    gSoftwareType = 1;
    Serve();
    Build();
    // The detection that follows the second test's first networking reports
    // with a result sheet while the test waits for readings.
    CModalAnswerer background;
    background.SetDefault([](QDialog* d) { d->accept(); });
    CZEVExp* first = pZEVExp[0];
    first->m_byAddr = 3;
    {
        CModalAnswerer answers;
        NetworkShown(answers, "BtnNoLine");
        QVERIFY(first->m_ExpParaTmp.m_bConnected);
    }

    // The second test: added, and networked by the add at node 4.
    {
        CModalAnswerer answers;
        answers.SetDefault([](QDialog* d) { d->accept(); });
        answers.PushAccept(); // "确定要新建试验吗？"
        answers.Push([](QDialog* d) {
            // The wired link is not offered beside another test.
            QVERIFY(d->findChild<QAbstractButton*>(QStringLiteral("BtnLine"))->isHidden());
            QVERIFY(Click(d, "BtnNoLine"));
        });
        m_window->ui->btnExpAdd->click();
        // A new test's first networking leads on to its self-check.
        QVERIFY2(answers.Seen().size() >= 3 && answers.Seen()[1].strClass == QLatin1String("CDlgConnect") &&
                     answers.Seen()[2].strClass == QLatin1String("CDlgAutoCheck"),
                 qPrintable(Texts(answers).join(" | ")));
    }
    m_window->m_bSetupOffered = true;
    CZEVExp* second = pZEVExp[1];
    QVERIFY(second && second->m_ExpParaTmp.m_bConnected);
    QCOMPARE(int(second->m_byAddr), 4);
    QCOMPARE(int(first->m_byAddr), 3);

    // The first test runs: readings come through the line.
    m_window->on_btnExp1_clicked();
    first->m_SetInit.m_strPile = QStringLiteral("A1");
    for (int k = 0; k < 4; ++k)
        first->m_ExpPara.m_bSwitch[k] = true;
    std::atomic<int> readings{0};
    std::atomic<int> shownState{-1};
    // Counted while this function runs only: the test's thread outlives it.
    QObject counting;
    connect(first->m_pQueryThread, &QueryThread::UpdateDataToView, &counting, [&readings] { ++readings; });
    connect(
        first->m_pQueryThread, &QueryThread::SetShowExpStates, &counting,
        [&shownState](int, int code) { shownState = code; }, Qt::DirectConnection);
    {
        CModalAnswerer answers;
        answers.PushReject(); // no pre-loading
        answers.Push([](QDialog* d) { QVERIFY(Click(d, "btnOK")); });
        m_window->ui->btnStart->click();
    }
    QVERIFY(first->m_pQueryThread->isRunning());
    QVERIFY(QTest::qWaitFor([&readings] { return readings >= 3; }, 30000));
    // Its first stage reached and held: a working pump would call the window
    // back to it.
    QVERIFY(QTest::qWaitFor([&shownState] { return shownState == QueryThread::STATE_HOLDING; }, 30000));

    // The second test is networked again while the first one reads.
    m_window->on_btnExp2_clicked();
    QCOMPARE(gCtrlInfo.m_iCurExp, 1);
    const int before = readings;
    {
        CModalAnswerer answers;
        answers.SetDefault([](QDialog* d) { d->accept(); });
        answers.PushAccept(); // "无线已连接，确定要重新连接吗？"
        answers.Push([](QDialog* d) { QVERIFY(Click(d, "BtnNoLine")); });
        m_window->ui->btnConnet->click();
        QVERIFY2(Texts(answers).first().contains(QStringLiteral("无线已连接")) &&
                     Texts(answers).last() == QStringLiteral("CDlgMsgBox:组网成功!"),
                 qPrintable(Texts(answers).join(" | ")));
    }
    QVERIFY(second->m_ExpParaTmp.m_bConnected);
    QCOMPARE(int(second->m_byAddr), 4);
    // The line stayed open at its speed for the first test, which goes on.
    QVERIFY(myDataCom->IsOpen());
    QCOMPARE(CDlgMain::LineBaud(), 9600);
    QVERIFY(first->m_ExpParaTmp.m_bConnected);
    QCOMPARE(int(first->m_byAddr), 3);
    QVERIFY(QTest::qWaitFor([&readings, before] { return readings >= before + 3; }, 30000));
    QCOMPARE(first->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);

    // A node answer that carries the first test's address is no networking of
    // the second one: it fails, and the first test keeps its box. (The box
    // at node 2 is set to give its address as 3.)
    second->m_byAddr = 2;
    m_field->Edit(2, [](CSimBox& box) { box.Configure().address = 3; });
    {
        CModalAnswerer answers;
        answers.SetDefault([](QDialog* d) { d->accept(); });
        answers.PushAccept();
        answers.Push([](QDialog* d) { QVERIFY(Click(d, "BtnNoLine")); });
        m_window->ui->btnConnet->click();
        QVERIFY2(Texts(answers).last() == QStringLiteral("CDlgMsgBox:组网失败!"),
                 qPrintable(Texts(answers).join(" | ")));
    }
    QVERIFY(!second->m_ExpParaTmp.m_bConnected);
    QCOMPARE(second->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 276);
    QCOMPARE(int(first->m_byAddr), 3);
    QVERIFY(first->m_ExpParaTmp.m_bConnected);
    QVERIFY(myDataCom->IsOpen());
    const int after = readings;
    QVERIFY(QTest::qWaitFor([&readings, after] { return readings >= after + 3; }, 30000));
}

QTEST_MAIN(TestDlgMainNetPty)
#include "tst_dlgmain_net_pty.moc"
