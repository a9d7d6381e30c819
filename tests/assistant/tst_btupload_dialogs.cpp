// The upload menu and set-up of the Bluetooth and Wi-Fi methods against the
// simulated transfer program on 127.0.0.1: the menu's keys by the test's
// words, what an accepted set-up leaves, the link check (with the test's
// upload thread paused for it), every step of OK, and the inspection order
// with the clock it sets.
#include "CBtUpload.h"
#include "CClock.h"
#include "CCommandRunner.h"
#include "CDlgDataUpBT.h"
#include "CDlgSetGPRSBT.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CMyGPRS.h"
#include "CMySock.h"
#include "CScreenSize.h"
#include "CSimPlatform.h"
#include "CThreadStates.h"
#include "CWifiLinkState.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "InspectionDlg.h"
#include "TestClocks.h"
#include "TestRoot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <memory>

using Action = CSimPlatformCore::Action;

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds an answer that presses a named button once the dialog is up. Only the pointer is
// captured, so the name must outlive the answer, as the string literals used here do, and the
// dialog must hold a QPushButton of that object name. QPushButton::click() does nothing on a
// disabled button.
CModalAnswerer::AnswerFn Click(const char* button)
{
    return [button](QDialog* d) { d->findChild<QPushButton*>(QLatin1String(button))->click(); };
}

// Looks up a child widget by object name and never returns null. A missing widget ends the whole
// test program through qFatal, because QVERIFY leaves with a plain return and cannot be used in a
// function that returns a value.
template <typename T> T* Find(QObject* d, const char* name)
{
    T* w = d->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// An inspection order as JSON with its issue time and pile number filled in. Both values go into
// one arg() call, which replaces %1 and %2 in a single pass, so nothing inside time can be
// mistaken for a placeholder. The pier is fixed at 12#, and with the default pile 3 the test ends
// up as 12-3.
QString Order(const QString& time, const QString& pile = "3")
{
    return S(R"({"time":"%1","id":17,"number":"A01","structName":"大桥","pierNum":"12#",)"
             R"("applyMethod":"4","pileList":[{"pileId":"p1","pileNo":"%2"}]})")
        .arg(time, pile);
}

} // namespace

// The fixture puts a fresh simulated peer, test and transport behind the program's globals before
// each row and takes them out again afterwards. Modal dialogs are driven by queueing answers
// before exec() or before the slot call that opens them. The tests then compare the dialogs seen,
// the packets that reached the peer and the globals left behind.
class TestBtUploadDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuKeys_data();
    void menuKeys();
    void menu_placementAndEndCancelled();
    void menu_acceptedSetUp_data();
    void menu_acceptedSetUp();
    void setUp_opensWithCheck_bluetoothStates();
    void setUp_wifiWithoutNetwork_asksForWifiFirst();
    void ok_data();
    void ok();
    void check_pausesUploadThreadAndGivesItBack();
    void check_unreadableStatus_movesNothing();
    void inspection_data();
    void inspection();
    void screenshots();

private:
    void UseTcp();
    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CSimPlatform> m_sim;
    // Built on the port of m_sim, so it is created after the peer has started and released before
    // it.
    std::unique_ptr<CSimPlatformWifi> m_wifi;
    // Takes the place of the real command runner, so inspection() can compare the clock-setting
    // commands as text. It is a plain member that outlives a single test, which is why cleanup()
    // clears it.
    CRecordingRunner m_runner;
    std::unique_ptr<CSkipSleepClock> m_clock;
    // The transport object that myGprsCom pointed to before init(); cleanup() deletes the test's
    // own object and puts this one back.
    CMyGPRS* m_savedGprs = nullptr;
    // The same object as pZEVExp[0]. It is deleted through that slot in cleanup() and must not be
    // deleted a second time through this pointer.
    CZEVExp* m_exp = nullptr;
};

void TestBtUploadDialogs::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    CScreenSize::Set(QSize(800, 480));
    // Faster time for the client's silence and reply windows, still slow
    // enough for the simulated peer to answer on a loaded machine.
    m_clock = std::make_unique<CSkipSleepClock>(5);
    CClock::Set(m_clock.get());
    CCommandRunner::Set(&m_runner);
    gCtrlInfo.SetFont();
    gCtrlInfo.SaveYQBH(QStringLiteral("YQ2021"));
    gCtrlInfo.m_nCurExp = 0;
    gCtrlInfo.m_nSendMode = 0;
    gCtrlInfo.m_nPairState = 1;
    gCtrlInfo.m_nLinkState = 1;
    gCtrlInfo.m_nCardState = 1;
    gSoftwareType = 0;
    gGPRSType = 1;
    gGPRSHead = 0;
    m_exp = new CZEVExp(0);
    pZEVExp[0] = m_exp;
    m_exp->m_SetInit.m_strProject = QStringLiteral("Prj");
    m_exp->m_SetInit.m_strPile = QStringLiteral("P7");
    m_exp->m_SetGPRS.m_strSerialNo = QStringLiteral("SN0001");
    sTSAddress server;
    server.strName = QStringLiteral("own");
    server.nIP[0] = 10, server.nIP[1] = 1, server.nIP[2] = 2, server.nIP[3] = 3;
    server.nPort = 9000;
    m_exp->m_vecTSAddress = {server};
    m_exp->m_nTSAddress = 0;
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
    // The peer has to be started before its port is read, since both the Wi-Fi helper and UseTcp()
    // take the number from Port().
    m_sim = std::make_unique<CSimPlatform>(0);
    QVERIFY(m_sim->Start());
    m_wifi = std::make_unique<CSimPlatformWifi>(m_sim->Port());
    m_savedGprs = myGprsCom;
    myGprsCom = new CMyGPRS;
    UseTcp();
    // A joined network is recorded for the upload set-up, so that it opens without asking for
    // Wi-Fi. The test without a network undoes this with Reset().
    CWifiLinkState::SetLinkSuc(CWifiLinkState::UploadSetUp, QStringLiteral("\"site\""));
}

// Points the transport at the simulated peer over TCP. Besides init(), a test that has switched to
// the serial type calls it to return to the peer.
void TestBtUploadDialogs::UseTcp()
{
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeTcp);
    myGprsCom->SetIPAndPort(QStringLiteral("127.0.0.1"), m_sim->Port());
    myGprsCom->SetType(1);
}

void TestBtUploadDialogs::cleanup()
{
    // The upload thread belongs to the test object, so it must be told to finish and then be
    // waited for before the loop below deletes that object; otherwise it could run on freed
    // memory.
    if (m_exp->m_pGPRSWorkThread->isRunning()) {
        m_exp->m_pGPRSWorkThread->Finish();
        m_exp->m_pGPRSWorkThread->wait();
    }
    // Empties every slot and not just the first, so that a test object created in another slot by
    // the code under test does not reach the next test.
    for (CZEVExp*& slot : pZEVExp) {
        delete slot;
        slot = nullptr;
    }
    delete gCtrlInfo.m_pSock;
    gCtrlInfo.m_pSock = nullptr;
    delete myGprsCom;
    myGprsCom = m_savedGprs;
    m_wifi.reset();
    m_sim.reset();
    CWifiLinkState::Reset();
    CCommandRunner::Set(nullptr);
    m_runner.Clear();
    CScreenSize::Set(QSize());
    // The global clock is detached before its object is released, so nothing can read time through
    // a dangling pointer.
    CClock::Set(nullptr);
    m_clock.reset();
    m_root.reset();
}

void TestBtUploadDialogs::menuKeys_data()
{
    QTest::addColumn<int>("upload");
    QTest::addColumn<int>("gps");
    QTest::addColumn<int>("sendMode");
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("platform");
    // settings, update GPS, photo, start, resume, end
    QTest::addColumn<QString>("keys");
    // Each digit stands for one key in the order given above, 1 for enabled. 100100 means settings
    // and start are on; without a link the start key goes off as well, giving 100000.
    QTest::newRow("320 linked") << 320 << 336 << 0 << 1 << 0 << "100100";
    QTest::newRow("320 not linked") << 320 << 336 << 0 << -1 << 0 << "100000";
    QTest::newRow("322") << 322 << 336 << 0 << 1 << 0 << "111001";
    QTest::newRow("323") << 323 << 336 << 0 << 1 << 0 << "111010";
    // Platform 7 and send mode 1 each take the update GPS and photo keys away from the plain 322
    // row, so 111001 becomes 100001.
    QTest::newRow("322 Shanghai") << 322 << 336 << 0 << 1 << 7 << "100001";
    QTest::newRow("322 send mode 1") << 322 << 336 << 1 << 1 << 0 << "100001";
    // A GPS fetch takes the settings, resume and end keys, never the others.
    QTest::newRow("323 GPS fetching") << 323 << 338 << 0 << 1 << 0 << "011100";
    QTest::newRow("320 GPS fetching") << 320 << 338 << 0 << 1 << 0 << "000100";
}

// All states are set before the menu is built, because the keys are read straight after
// construction without showing it. The digits are collected in the column's key order, so the list
// of button names and the keys strings must be changed together.
void TestBtUploadDialogs::menuKeys()
{
    QFETCH(int, upload);
    QFETCH(int, gps);
    QFETCH(int, sendMode);
    QFETCH(int, link);
    QFETCH(int, platform);
    QFETCH(QString, keys);
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, upload, false);
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, gps, false);
    m_exp->m_SetGPRS.m_nProtocol = platform;
    gCtrlInfo.m_nSendMode = sendMode;
    gCtrlInfo.m_nPairState = link;
    CDlgDataUpBT menu(0, 0);
    QString got;
    for (const char* b :
         {"btnGprs", "btnUpdateGps", "btnPhoto", "btnStartGprs", "btnReGprs", "btnFinishGprs"})
        got += Find<QPushButton>(&menu, b)->isEnabled() ? '1' : '0';
    QCOMPARE(got, keys);
    QVERIFY(Find<QPushButton>(&menu, "btnCancel")->isEnabled());
    QVERIFY(Find<QPushButton>(&menu, "btnGps")->isHidden());
}

void TestBtUploadDialogs::menu_placementAndEndCancelled()
{
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    CDlgDataUpBT menu(0, 0);
    QCOMPARE(menu.size(), QSize(170, 260));
    // Twice as high above the point where the screen has room for it; on the
    // 480-pixel screen the menu is kept on it, its top key first.
    {
        // The screen is enlarged only after this menu is built, so the height has to come from
        // SetPoint(). Twice 260 is 520, and 520 above y 600 puts the top at 80, which fits on the
        // screen.
        CDlgDataUpBT high(0, 0);
        CScreenSize::Set(QSize(800, 600));
        high.SetPoint(QPoint(10, 600));
        CScreenSize::Set(QSize(800, 480));
        QCOMPARE(high.geometry(), QRect(10, 80, 170, 520));
    }
    // Here 405 less 520 would put the top at -115, so the menu starts at 0 and takes the full 480
    // pixels of the screen.
    menu.SetPoint(QPoint(584, 405));
    QCOMPARE(menu.geometry(), QRect(584, 0, 170, 480));

    const int logs = m_exp->m_Data.m_vecLog.size();
    CModalAnswerer answers;
    // The click opens the question while the menu is still running, so the second answer belongs
    // to the question, and Seen() lists the menu at 0 and the question at 1.
    answers.Push(Click("btnFinishGprs"));
    answers.PushReject();
    QCOMPARE(menu.exec(), int(QDialog::Rejected));
    QCOMPARE(answers.Seen().at(1).strText, S("确定要结束GPRS吗?"));
    // The question's Cancel left the menu open (the answerer closed it after).
    QVERIFY(!answers.Seen().at(0).bClosed);
    QCOMPARE(menu.m_nAction, -1);
    QCOMPARE(m_exp->m_Data.m_vecLog.size(), logs);

    // The same menu object is run again, which also shows that the cancelled question left nothing
    // behind that blocks a later end.
    answers.Push(Click("btnFinishGprs"));
    answers.PushAccept();
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    QCOMPARE(menu.m_nAction, int(CBtUpload::ActionEnd));
}

void TestBtUploadDialogs::menu_acceptedSetUp_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("pile");
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("resume");
    QTest::addColumn<QString>("storedPile");
    QTest::addColumn<int>("notices");
    QTest::addColumn<int>("recordAfter");
    QTest::addColumn<int>("flag");
    // A record of -1 stands for nothing sent. The cursors survive only when something was sent and
    // resume is chosen: 12 with resume stays 12, while 12 without it goes back to -1.
    QTest::newRow("restart resets the cursors") << 0 << "P7" << 12 << false << "P7" << 0 << -1 << 0;
    QTest::newRow("resume keeps them") << 0 << "P7" << 12 << true << "P7" << 0 << 12 << 0;
    QTest::newRow("nothing sent: no resume") << 0 << "P7" << -1 << true << "P7" << 0 << -1 << 0;
    // Platform 8 stores the pile padded with zeros to four characters: 7 becomes 0007 and 12a
    // becomes 012a. A pile that has a letter or is longer than four still gets stored, but brings
    // up one notice.
    QTest::newRow("Xuzhou 7") << 8 << "7" << -1 << false << "0007" << 0 << -1 << 0;
    QTest::newRow("Xuzhou 12a") << 8 << "12a" << -1 << false << "012a" << 1 << -1 << 0;
    QTest::newRow("Xuzhou 12345") << 8 << "12345" << -1 << false << "12345" << 1 << -1 << 0;
    QTest::newRow("Zibo flag") << 9 << "P7" << -1 << false << "P7" << 0 << -1 << 2;
}

void TestBtUploadDialogs::menu_acceptedSetUp()
{
    QFETCH(int, platform);
    QFETCH(QString, pile);
    QFETCH(int, record);
    QFETCH(bool, resume);
    m_exp->m_SetGPRS.m_nProtocol = platform;
    m_exp->m_SetGPRS.m_nGprsWork = 0;
    m_exp->m_SetInit.m_strPile = pile;
    m_exp->m_nGprsRecord = record;
    m_exp->m_nGprsLog = record;
    m_exp->m_bGprsResumeUp = resume;
    CModalAnswerer answers;
    // Answers whatever opens beyond the two queued dialogs, which are the notices counted further
    // down.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    answers.Push(Click("btnGprs"));
    // The set-up itself is accepted as it stands; what it checks is below.
    answers.Push([](QDialog* d) { d->accept(); });
    CDlgDataUpBT menu(0, 0);
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    // An accepted set-up closes the menu as accepted too, but leaves no action; a caller has to
    // tell it apart from the end key by m_nAction.
    QCOMPARE(menu.m_nAction, -1);
    QCOMPARE(answers.Seen().at(1).strClass, QStringLiteral("CDlgSetGPRSBT"));
    QCOMPARE(m_exp->m_nGprsResume.load(), 2);
    QCOMPARE(m_exp->m_Data.m_vecLog.last().strText, S("上传设置"));
    QTEST(m_exp->m_SetInit.m_strPile, "storedPile");
    // The menu and the set-up are the first two dialogs seen, so anything above two is a notice:
    // the 12a row sees three and expects one.
    QTEST(int(answers.Seen().size()) - 2, "notices");
    QTEST(m_exp->m_nGprsRecord.load(), "recordAfter");
    QTEST(m_exp->m_nGprsLog.load(), "recordAfter");
    QTEST(m_exp->m_SetGPRS.m_nGprsWork, "flag");

    // No instrument number: a notice, and no set-up.
    gCtrlInfo.SaveYQBH(QStringLiteral(" "));
    CModalAnswerer refused;
    refused.Push(Click("btnGprs"));
    refused.PushAccept();
    CDlgDataUpBT again(0, 0);
    QCOMPARE(again.exec(), int(QDialog::Rejected));
    QCOMPARE(refused.Seen().size(), 2);
    QCOMPARE(refused.Seen().at(1).strText, S("仪器编号为空！请先在配置界面中配置本机的仪器编号！"));
}

void TestBtUploadDialogs::setUp_opensWithCheck_bluetoothStates()
{
    // The Bluetooth method over the serial transport: the port cannot be
    // opened here, so the check reports it and OK stays off.
    gGPRSType = 0;
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeSerial);
    gCtrlInfo.m_nPairState = -1;
    CModalAnswerer answers;
    // Both notices come up before the set-up itself is seen, so their answers are queued ahead of
    // its own. Changing the order of the pushes would hand the checks below to a notice.
    answers.PushAccept(); // opening the port failed
    answers.PushAccept(); // and the check's own attempt
    answers.Push([](QDialog* d) {
        // A failing QVERIFY inside this lambda records the failure but returns only from the
        // lambda, so the rest of the test function still runs.
        QVERIFY(Find<QPushButton>(d, "btnWifi")->isHidden());
        QVERIFY(Find<QPushButton>(d, "btnBJD")->isHidden());
        QCOMPARE(Find<QLabel>(d, "lbBT")->text(), S("<b><font color=red>检测失败</font></b>"));
        QVERIFY(!Find<QPushButton>(d, "btnOK")->isEnabled());
        QVERIFY(Find<QPushButton>(d, "btnCheck")->isEnabled());
        d->reject();
    });
    {
        CDlgSetGPRSBT setup(0);
        QCOMPARE(setup.exec(), int(QDialog::Rejected));
        QVERIFY(!setup.m_bCheckOk);
    }
    const QString portFailed = S("打开串口失败，当前串口不存在或者已被占用！");
    QCOMPARE(answers.Seen().first().strText, portFailed);
    QCOMPARE(answers.Seen().at(1).strText, portFailed);
    QCOMPARE(answers.Seen().at(2).strClass, QStringLiteral("CDlgSetGPRSBT"));
    QVERIFY(m_sim->Kinds().isEmpty());

    // Over TCP the check runs at once and leaves the peer's states on screen.
    UseTcp();
    // Set back to unpaired so that the paired text and the enabled OK key below can only come from
    // the check made on opening.
    gCtrlInfo.m_nPairState = -1;
    CModalAnswerer tcp;
    tcp.Push([](QDialog* d) {
        QCOMPARE(Find<QLabel>(d, "lbShow1")->text(), S("Wifi 状态："));
        QCOMPARE(Find<QLabel>(d, "lbBT")->text(), S("已成功配对"));
        QCOMPARE(Find<QLabel>(d, "lbSock")->text(), S("已成功连接"));
        QVERIFY(Find<QPushButton>(d, "btnOK")->isEnabled());
        d->reject();
    });
    CDlgSetGPRSBT setup(0);
    setup.exec();
    QCOMPARE(tcp.Unanswered(), 0);
    QCOMPARE(m_sim->Kinds(), QStringList({"server", "status"}));
    // The announced server is the one init() entered, with the four address numbers joined by
    // dots.
    QCOMPARE(m_sim->Packets().first().fields, QStringList({"10.1.2.3", "9000"}));
    QCOMPARE(gCtrlInfo.m_strServerIP, QStringLiteral("10.1.2.3"));
    QCOMPARE(gCtrlInfo.m_strServerPort, QStringLiteral("9000"));

    // Uploading and linked: the check is not needed and does nothing.
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    m_sim->Clear();
    // The slot is called by name, since a click on a key that is already disabled would never
    // reach it.
    QVERIFY(QMetaObject::invokeMethod(&setup, "on_btnCheck_clicked"));
    QVERIFY(!Find<QPushButton>(&setup, "btnCheck")->isEnabled());
    QVERIFY(m_sim->Kinds().isEmpty());
}

void TestBtUploadDialogs::setUp_wifiWithoutNetwork_asksForWifiFirst()
{
    CWifiLinkState::Reset();
    gCtrlInfo.m_nPairState = -1;
    CModalAnswerer answers;
    // Refusing the Wi-Fi set-up still opens the upload set-up, but with both check and OK off and
    // nothing sent to the peer.
    answers.PushReject(); // the Wi-Fi set-up
    answers.Push([](QDialog* d) {
        QVERIFY(!Find<QPushButton>(d, "btnCheck")->isEnabled());
        QVERIFY(!Find<QPushButton>(d, "btnOK")->isEnabled());
        d->reject();
    });
    CDlgSetGPRSBT setup(0);
    setup.exec();
    QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("QDlgSetWifi"));
    QCOMPARE(answers.Unanswered(), 0);
    QVERIFY(m_sim->Kinds().isEmpty());
}

// The rows follow the steps of OK in order: pairing, network or card, announcement, then the
// repeated check. The kinds column shows how far each one got, and a row without a notice must be
// accepted.
void TestBtUploadDialogs::ok_data()
{
    QTest::addColumn<QString>("kind"); // scripted packet kind
    QTest::addColumn<int>("action");   // -1 none, else the ActionType
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("link"); // the peer's states in its status reply
    QTest::addColumn<int>("network");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("notice");    // empty: accepted
    QTest::addColumn<QStringList>("kinds"); // what reached the peer after the first check
    const QStringList none;
    QTest::newRow("accepted") << "" << -1 << 0 << 1 << 1 << 1 << ""
                              << QStringList({"info", "server", "status"});
    QTest::newRow("not paired") << "" << -1 << 0 << 0 << 1 << 1 << S("蓝牙未配对成功，无法使用此传输方式！")
                                << none;
    QTest::newRow("no network, card full")
        << "" << -1 << 0 << 1 << 0 << 2 << S("请确保已插入SD卡且容量充足！") << none;
    // A missing network alone does not stop OK. With network 0, card state 1 is accepted and card
    // state 2 is refused.
    QTest::newRow("no network, card usable")
        << "" << -1 << 0 << 1 << 0 << 1 << "" << QStringList({"info", "server", "status"});
    // A dropped packet is not listed among the peer's kinds, while one answered with an error is.
    // That is why this row expects none and the faulty rows below expect info.
    QTest::newRow("announce unanswered") << "info" << int(CSimPlatformCore::Drop) << 0 << 1 << 1 << 1
                                         << S("通信出错，请检查VKT-RQ模块！") << none;
    QTest::newRow("announce faulty") << "info" << int(CSimPlatformCore::Error) << 0 << 1 << 1 << 1
                                     << S("接收数据异常！") << QStringList({"info"});
    QTest::newRow("announce empty field") << "info" << int(CSimPlatformCore::Error) << 5 << 1 << 1 << 1
                                          << S("有字段为空，请检测输入！") << QStringList({"info"});
    QTest::newRow("announce already open")
        << "info" << int(CSimPlatformCore::Error) << 7 << 1 << 1 << 1
        << S("该功能已打开,请在VKT-RQ上进行查看！") << QStringList({"info"});
    QTest::newRow("announce card fault") << "info" << int(CSimPlatformCore::Error) << 8 << 1 << 1 << 1
                                         << S("SD卡异常,请检测VKT-RQ！") << QStringList({"info"});
    QTest::newRow("re-check unanswered")
        << "status" << int(CSimPlatformCore::Drop) << 0 << 1 << 1 << 1
        << S("通信出错，请检查手持端传输程序是否正常开启！") << QStringList({"info", "server"});
}

void TestBtUploadDialogs::ok()
{
    QFETCH(QString, kind);
    QFETCH(int, action);
    QFETCH(int, code);
    QFETCH(QString, notice);
    CSimPlatformCore::PeerState peer;
    QFETCH(int, link);
    QFETCH(int, network);
    QFETCH(int, card);
    peer.link = link;
    peer.network = network;
    peer.card = card;
    // The peer's states must be in place before the set-up opens, because its first check is what
    // reads them.
    m_sim->SetPeerState(peer);
    gCtrlInfo.m_nSendMode = 1;
    gCtrlInfo.m_nPairState = -1;
    CModalAnswerer answers;
    answers.Push([](QDialog*) {}); // the set-up as it opened: checked
    CDlgSetGPRSBT setup(0);
    QCOMPARE(setup.exec(), int(QDialog::Rejected));
    QCOMPARE(m_sim->Kinds(), QStringList({"server", "status"}));
    // Forgets the server and status packets of the opening check, so that the kinds column covers
    // only what OK itself sends.
    m_sim->Clear();
    // Two equal actions are scripted, so a second packet of the same kind would meet the same
    // outcome. Rows with -1 leave the peer's normal answers in place.
    if (action >= 0)
        m_sim->Script(kind, QVector<Action>(2, Action{CSimPlatformCore::ActionType(action), code}));

    CModalAnswerer boxes;
    boxes.SetDefault([](QDialog* d) { d->accept(); });
    // A refused OK key is disabled on screen; its slot still refuses.
    QVERIFY(QMetaObject::invokeMethod(&setup, "on_btnOK_clicked"));
    QCOMPARE(setup.result() == QDialog::Accepted, notice.isEmpty());
    QCOMPARE(boxes.Seen().size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(boxes.Seen().first().strText, notice);
    QTEST(m_sim->Kinds(), "kinds");
    // Stored before the step that stopped it.
    QCOMPARE(m_exp->m_SetGPRS.m_strDeviceNo, QStringLiteral("YQ2021"));
    // Send mode was set to 1 above. It goes to 0 as soon as pairing is accepted, even in rows
    // where a later step refuses, and stays 1 when not paired.
    QCOMPARE(gCtrlInfo.m_nSendMode, link == 1 ? 0 : 1);
    if (notice.isEmpty())
        QCOMPARE(m_sim->Packets().first().fields, QStringList({"YQ2021", "SN0001", "Prj", "P7"}));
}

void TestBtUploadDialogs::check_pausesUploadThreadAndGivesItBack()
{
    GPRSWorkThread* thread = m_exp->m_pGPRSWorkThread;
    // Written by the peer's observer and read here, hence atomic. -1 means no server packet has
    // been seen, which keeps a check that sent nothing apart from one that sent it without
    // pausing.
    std::atomic<int> pausedAtServer{-1};
    m_sim->SetObserver([&](const CSimPlatformCore::Packet& p) {
        if (p.kind == QLatin1String("server"))
            pausedAtServer = thread->m_bPause.load() ? 1 : 0;
    });
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    thread->Start();
    QCOMPARE(CBtUpload::LinkCheck(*m_exp, true), int(CBtUpload::CheckDone));
    QCOMPARE(pausedAtServer.load(), 1);
    QVERIFY(!thread->m_bPause.load());

    // A thread that had paused itself stays paused.
    thread->Pause();
    // Reset so that the value read after the second check cannot be left over from the first.
    pausedAtServer = -1;
    QCOMPARE(CBtUpload::LinkCheck(*m_exp, true), int(CBtUpload::CheckDone));
    QCOMPARE(pausedAtServer.load(), 1);
    QVERIFY(thread->m_bPause.load());

    // The port turns out to be closed: the thread runs on.
    thread->Continue();
    // The serial port cannot be opened in the test, so the check stops early. The thread was
    // running before and must be running again on this path too.
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeSerial);
    QCOMPARE(CBtUpload::LinkCheck(*m_exp, false), int(CBtUpload::PortClosed));
    QVERIFY(!thread->m_bPause.load());
    // The observer refers to locals of this function, so it is removed before they go out of
    // scope.
    m_sim->SetObserver(nullptr);
}

void TestBtUploadDialogs::check_unreadableStatus_movesNothing()
{
    CSimPlatformCore::PeerState peer;
    // The peer offers a position that differs from both stored ones, so any value taken from the
    // unreadable reply would show up in the comparisons below.
    peer.gps = 1;
    peer.longitude = 100.5f;
    peer.latitude = 30.25f;
    m_sim->SetPeerState(peer);
    // Only one reply is spoiled; the second check below gets a readable one.
    m_sim->Script("status", {Action{CSimPlatformCore::Garbage, 0}});
    m_exp->m_SetInit.m_fLongitude = 1.5f;
    gCtrlInfo.m_fLongitude = 7.5f;
    QCOMPARE(CBtUpload::LinkCheck(*m_exp, true), int(CBtUpload::StatusUnreadable));
    QCOMPARE(m_exp->m_SetInit.m_fLongitude, 1.5f);
    QCOMPARE(gCtrlInfo.m_fLongitude, 7.5f);
    // The pairing state drops from the 1 set in init() to -1, although both positions stay as they
    // were.
    QCOMPARE(gCtrlInfo.m_nPairState.load(), -1);

    // A status reply without a fix: the document keeps its position, the
    // test takes it.
    peer.gps = 0;
    m_sim->SetPeerState(peer);
    QCOMPARE(CBtUpload::LinkCheck(*m_exp, true), int(CBtUpload::CheckDone));
    // With no fix from the peer, the test's 1.5 is replaced by the 7.5 held in gCtrlInfo.
    QCOMPARE(m_exp->m_SetInit.m_fLongitude, 7.5f);
    QCOMPARE(gCtrlInfo.m_nPairState.load(), 1);
}

void TestBtUploadDialogs::inspection_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("pile");
    const QStringList none;
    // The date command takes month, day, hour, minute and year, so 5 March 2024 07:08 gives
    // 030507082024. Seconds are missing there, so a second command sets 7:8:9, and the last one
    // copies the system time to the hardware clock.
    QTest::newRow("issued before now")
        << Order("2024-03-05 07:08:09")
        << QStringList({"date -s 030507082024", "date -s 7:8:9", "hwclock --systohc"}) << "12-3";
    QTest::newRow("year before 2013 refused") << Order("2012-03-05 07:08:09") << none << "12-3";
    QTest::newRow("no date refused") << Order("2024-02-30 07:08:09") << none << "12-3";
    // An order only 200 seconds away from the current time leaves the clock alone. Qt Test runs
    // this data function before init(), so ZevNow() is read here before the test's clock is
    // installed.
    QTest::newRow("issued just now") << Order(ZevNow().addSecs(200).toString("yyyy-MM-dd HH:mm:ss")) << none
                                     << "12-3";
    // The peer's pile number goes into the packets as it came.
    QTest::newRow("pile with a path")
        << Order("2024-03-05 07:08:09", "a/../../b")
        << QStringList({"date -s 030507082024", "date -s 7:8:9", "hwclock --systohc"}) << "12-a/../../b";
}

void TestBtUploadDialogs::inspection()
{
    QFETCH(QString, order);
    QFETCH(QString, pile);
    // Both are set before the set-up is built, as the inspection key must be there; the Bluetooth
    // test, with both at 0, finds it hidden.
    gSoftwareType = 2;
    gGPRSHead = 2;
    m_sim->SetInspection(order);
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    CDlgSetGPRSBT setup(0);
    // A button cannot be visible while its dialog is not on screen, so in that case the second
    // condition decides.
    QVERIFY(Find<QPushButton>(&setup, "btnBJD")->isVisible() ||
            !Find<QPushButton>(&setup, "btnBJD")->isHidden());
    answers.Push([](QDialog* d) {
        // The cast is unchecked and relies on this being the next dialog to open; its class name
        // is compared only afterwards.
        auto* dlg = static_cast<InspectionDlg*>(d);
        dlg->on_GetInspectionButton_clicked();
        Find<QPushButton>(d, "OKButton")->click();
    });
    QVERIFY(QMetaObject::invokeMethod(&setup, "on_btnBJD_clicked"));
    QCOMPARE(answers.Seen().first().strClass, QStringLiteral("InspectionDlg"));
    QTEST(m_runner.CallLines(), "commands");
    QCOMPARE(Find<QLineEdit>(&setup, "edLiuID")->text(), QStringLiteral("A01"));
    QCOMPARE(Find<QLineEdit>(&setup, "edSGZH")->text(), QStringLiteral("No"));
    QCOMPARE(m_exp->m_nInspectionType, 0);
    // The pile is put together from the order's pier and pile number: 12# and 3 give 12-3.
    QCOMPARE(m_exp->m_SetInit.m_strPile, pile);
    QCOMPARE(m_exp->m_Inspection.GetId(), QStringLiteral("A01"));
    // A name that would leave the data folder is never a file name...
    QCOMPARE(m_exp->GetFilePath(false, false).isEmpty(), pile.contains('/'));
    // ...but the peer is told the pile as it is. (The simulated peer serves
    // one connection at a time: the order's own goes first.)
    delete gCtrlInfo.m_pSock;
    gCtrlInfo.m_pSock = nullptr;
    m_sim->Clear();
    QCOMPARE(CBtUpload::SendInfo(*m_exp, 1), 0);
    QCOMPARE(m_sim->Kinds(), QStringList({"info"}));
    QCOMPARE(m_sim->Packets().last().fields.at(3), pile);
    QCOMPARE(m_sim->Packets().last().mode, 1);
}

// Draws both dialogs into image files without running them. The size limit of 1000 bytes only
// catches a file that is missing or nearly empty; what the pictures show is not compared.
void TestBtUploadDialogs::screenshots()
{
    gSoftwareType = 2;
    gGPRSHead = 2;
    m_exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    CDlgDataUpBT menu(0, 0);
    menu.SetPoint(QPoint(0, 560));
    CDlgSetGPRSBT setup(0);
    for (const auto& shot :
         {qMakePair(static_cast<QWidget*>(&menu), QStringLiteral("btupload_menu.png")),
          qMakePair(static_cast<QWidget*>(&setup), QStringLiteral("btupload_setup.png"))}) {
        QVERIFY(shot.first->grab().save(TestArtifactPath(shot.second), "PNG"));
        QVERIFY(QFileInfo(TestArtifactPath(shot.second)).size() > 1000);
    }
}

QTEST_MAIN(TestBtUploadDialogs)
#include "tst_btupload_dialogs.moc"
