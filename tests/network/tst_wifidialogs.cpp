// The two Wi-Fi set-up dialogs: the list with its signal icons, a network's
// details, connect (no network chosen, the offered password, the join), back,
// and what the assistant's dialog does when it is shown.
#include "CCommandRunner.h"
#include "CModalAnswerer.h"
#include "CNetInterfaces.h"
#include "CScreenSize.h"
#include "CWifiLinkState.h"
#include "CWifiScanDriver.h"
#include "iwlist.h"
#include "QDlgSetWifi.h"
#include "QDlgSetWifi2.h"
#include "ScanEvents.h"
#include "TestRoot.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Puts a recording runner, a described interface list and a fixed screen size in place of the real
// ones for one test. These are process-wide, so the destructor takes them out again. Declare it
// before any dialog: locals are destroyed in reverse order, so the dialogs then go first.
struct Env
{
    TestRoot root;
    CRecordingRunner runner;
    QList<QHostAddress> addresses;

    Env()
    {
        CCommandRunner::Set(&runner);
        // The lambda holds this object's address, so an Env must not be copied or moved. It reads
        // addresses when it is called, which lets a test set them after construction.
        CNetInterfaces::SetProvider([this]() { return QList<CNetInterface>{{"ra0", addresses}}; });
        CWifiLinkState::Reset();
        InitSearchInfo();
        CScreenSize::Set(QSize(800, 480));
    }
    ~Env()
    {
        CCommandRunner::Set(nullptr);
        CNetInterfaces::SetProvider({});
        CScreenSize::Set(QSize());
    }
};

// Fills the scan table with networks Net0, Net1 and so on, all encrypted with WPA2 and CCMP, so a
// test only has to change the flags it is about.
void Fill(int count)
{
    InitSearchInfo();
    for (int i = 0; i < count && i < WifiInfoMax; ++i) {
        // Clearing the record first leaves the other flags, such as bWpa and bTkip, at 0.
        std::memset(&myInfo[i], 0, sizeof myInfo[i]);
        std::snprintf(myInfo[i].strEssid, sizeof myInfo[i].strEssid, "Net%d", i);
        // The mask keeps the last part at two hex digits: record 254 ends in FE.
        std::snprintf(myInfo[i].strAddress, sizeof myInfo[i].strAddress, "00:11:22:33:44:%02X", i & 0xFF);
        // The remainder keeps the quality within 0 to 100: record 2 gets 14, record 15 gets 105 %
        // 101 = 4.
        myInfo[i].iQuality = (i * 7) % 101;
        myInfo[i].bEncode = 1;
        myInfo[i].bWpa2 = 1;
        myInfo[i].bCcmp = 1;
    }
    totalInfo = count;
}

QLabel* Status(QDialog& d)
{
    return d.findChild<QLabel*>("lbShow");
}

QListWidget* List(QDialog& d)
{
    return d.findChild<QListWidget*>("list");
}

void Click(QDialog& d, const char* name)
{
    QAbstractButton* b = d.findChild<QAbstractButton*>(name);
    QVERIFY2(b, name);
    b->click();
}

} // namespace

class TestWifiDialogs : public QObject
{
    Q_OBJECT

private slots:
    void icon_data();
    void icon();
    void list_showsTableUpTo255Rows();
    void detail_encryptionClear_showsNone();
    void detail_lines();
    void connect_noNetworkChosen_redRequestNothingRun();
    void connect_offersRememberedPassword_joinsAndRemembers();
    void connect_keyboardCancelled_nothingRunNothingRemembered();
    void back_writesFileEvenUnchanged_escapeToo();
    void first_afterJoin_showsSuccessAtOnce();
    void second_shownWithoutLinkOrMemory_scansAndShowsJoinFailed();
    void second_shownWhileLinked_onlySuccess_gatewayEmpty();
    void screenshots();
};

// The rows stand on both sides of each step: 9 is still level 0 and 10 is level 1, and so on for
// the steps at 30, 50, 70 and 90.
void TestWifiDialogs::icon_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("level");
    // Only the first entry names its type. The others take it from there, because a bare {9, 0}
    // has no type of its own to deduce.
    for (auto [q, l] : {std::pair<int, int>{0, 0},
                        {9, 0},
                        {10, 1},
                        {29, 1},
                        {30, 2},
                        {49, 2},
                        {50, 3},
                        {69, 3},
                        {70, 4},
                        {89, 4},
                        {90, 5},
                        {100, 5}})
        QTest::newRow(qPrintable(QString::number(q))) << q << l;
}

void TestWifiDialogs::icon()
{
    QFETCH(int, quality);
    QFETCH(int, level);
    Env env;
    QDlgSetWifi dlg; // registers the pictures
    const QString name = QDlgSetWifiBase::IconNameFromSign(quality);
    QCOMPARE(name, QString(":/images/WifiSignal_%1.png").arg(level));
    QVERIFY(QFile::exists(name));
    // The check above shows that the picture exists; this one that it also loads as an image.
    QVERIFY(!QDlgSetWifiBase::GetIconFromSign(quality).pixmap(50, 50).isNull());
}

void TestWifiDialogs::list_showsTableUpTo255Rows()
{
    Env env;
    Fill(255);
    totalInfo = 300; // a count past the table is held to it
    QDlgSetWifi dlg;
    QCOMPARE(List(dlg)->count(), 255);
    // The last row is the last record, so the rows keep the order of the table.
    QCOMPARE(List(dlg)->item(254)->text(), QString("Net254"));
    Fill(3);
    std::strcpy(myInfo[2].strEssid, "\xB2\xE2\xCA\xD4"); // GB2312 bytes, shown as the locale reads them
    // ShowInfo replaces the rows instead of adding to them: three are expected, not 258.
    dlg.ShowInfo();
    QCOMPARE(List(dlg)->count(), 3);
    QCOMPARE(List(dlg)->item(2)->text(), QString::fromLocal8Bit("\xB2\xE2\xCA\xD4"));
}

void TestWifiDialogs::detail_encryptionClear_showsNone()
{
    Env env;
    Fill(1);
    // Fill has set bCcmp and the next line sets bTkip, yet the details must say there is no
    // encryption: a clear bEncode outweighs both.
    myInfo[0].bEncode = 0;
    myInfo[0].bTkip = 1;
    QDlgSetWifi dlg;
    dlg.ShowDetail(0);
    QVERIFY(dlg.findChild<QTextEdit*>("infoTextEdit")->toPlainText().contains("加密方式：无\n"));
}

void TestWifiDialogs::detail_lines()
{
    Env env;
    Fill(2);
    // The record already has WPA2 and CCMP from Fill, so these two flags make both names appear in
    // each pair of the details.
    myInfo[1].bWpa = 1;
    myInfo[1].bTkip = 1;
    myInfo[1].iQuality = 72;
    QDlgSetWifi dlg;
    List(dlg)->setCurrentRow(1);
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // the viewport's coordinates.
    QTest::mouseClick(List(dlg)->viewport(), Qt::LeftButton, {},
                      List(dlg)->visualItemRect(List(dlg)->item(1)).center());
    QCOMPARE(dlg.findChild<QTextEdit*>("infoTextEdit")->toPlainText(),
             QString("网络名称：Net1\n网络地址：00:11:22:33:44:01\n网络验证：WPA/WPA2 PSK\n"
                     "加密方式：TKIP/AES\n信号质量：72%\n"));
    dlg.ShowDetail(2); // beyond the table: nothing changes
    QVERIFY(dlg.findChild<QTextEdit*>("infoTextEdit")->toPlainText().contains("Net1"));
}

void TestWifiDialogs::connect_noNetworkChosen_redRequestNothingRun()
{
    Env env;
    Fill(2);
    // The answerer is here to notice a keyboard that should not open; Seen() must stay empty.
    CModalAnswerer answers;
    QDlgSetWifi dlg;
    Click(dlg, "btnLink");
    QCOMPARE(Status(dlg)->text(), QString("请先选择一个网络再进行连接！"));
    QCOMPARE(Status(dlg)->styleSheet(), QString("color:red;"));
    QVERIFY(env.runner.Calls().isEmpty());
    QVERIFY(answers.Seen().isEmpty());
    QVERIFY(dlg.findChild<QAbstractButton*>("btnLink")->isEnabled());
}

void TestWifiDialogs::connect_offersRememberedPassword_joinsAndRemembers()
{
    Env env;
    Fill(2);
    {
        // This dialog lives in a block of its own, so the password reaches the later dialog
        // through wifi.ini and not through a shared joiner.
        QDlgSetWifi earlier;
        earlier.Joiner().RememberPassword("Net1", "remembered-1");
        earlier.Joiner().SavePsdIni();
    }
    env.addresses = {QHostAddress("192.168.1.100")};
    CModalAnswerer answers;
    QString offered;
    // The handler runs while the click on btnLink is still being handled, as the keyboard is
    // modal. It notes what the field offers and accepts it unchanged.
    answers.Push([&offered](QDialog* keyboard) {
        offered = keyboard->findChild<QLineEdit*>("EditValue")->text();
        keyboard->findChild<QAbstractButton*>("BtnOK")->click();
    });
    QDlgSetWifi dlg;
    List(dlg)->setCurrentRow(1);
    Click(dlg, "btnLink");
    QCOMPARE(offered, QString("remembered-1"));
    QCOMPARE(answers.Seen().first().strClass, QString("CDlgLinkPsd"));
    // Just the start of the command sequence is compared here.
    QCOMPARE(env.runner.CallLines().mid(0, 3),
             QStringList({"ifconfig ra0 down", "ifconfig ra0 up", "iwpriv ra0 set NetworkType=Infra"}));
    QCOMPARE(CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp), QString("\"Net1\""));
    QCOMPARE(Status(dlg)->text(), QString("已成功连接\"Net1\"网络!"));
    QCOMPARE(dlg.GateWay(), QString("192.168.1.1"));
    QCOMPARE(dlg.Port(), 5005);
    QCOMPARE(dlg.Joiner().m_nSelRow, 1);

    // Another network offers an empty field; the typed password is remembered.
    answers.Push(
        [&offered](QDialog* keyboard) { offered = keyboard->findChild<QLineEdit*>("EditValue")->text(); });
    // The answer pushed before this one only reads the field; this one types a new password.
    answers.PushText("fresh pass 0");
    List(dlg)->setCurrentRow(0);
    Click(dlg, "btnLink");
    QCOMPARE(offered, QString());
    List(dlg)->setCurrentRow(0);
    Click(dlg, "btnLink");
    QCOMPARE(dlg.Joiner().OfferedPassword("Net0"), QString("fresh pass 0"));
}

void TestWifiDialogs::connect_keyboardCancelled_nothingRunNothingRemembered()
{
    Env env;
    Fill(1);
    CModalAnswerer answers;
    // With false the typed text is not confirmed, so no command may run and the list of passwords
    // stays empty.
    answers.PushText("typed-password", false);
    QDlgSetWifi dlg;
    List(dlg)->setCurrentRow(0);
    Click(dlg, "btnLink");
    QVERIFY(env.runner.Calls().isEmpty());
    QVERIFY(dlg.Joiner().m_ini.vecPsd.isEmpty());
    // The buttons must be usable again after the connect attempt has been given up.
    QVERIFY(dlg.findChild<QAbstractButton*>("BtnExit")->isEnabled());
}

void TestWifiDialogs::back_writesFileEvenUnchanged_escapeToo()
{
    Env env;
    const QString path = env.root.AppDir() + "/wifi.ini";
    {
        QDlgSetWifi dlg;
        Click(dlg, "BtnExit");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QVERIFY(QFile::exists(path));
    // Removing the file makes sure the last checks see what Escape writes and not what the first
    // dialog left.
    QFile::remove(path);
    QDlgSetWifi2 dlg2;
    // A plain QDialog rejects on Escape. This one must leave as the back button does: accepted,
    // with the file written.
    QTest::keyClick(&dlg2, Qt::Key_Escape);
    QCOMPARE(dlg2.result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(path));
    QCOMPARE(int(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)), 0);
}

void TestWifiDialogs::first_afterJoin_showsSuccessAtOnce()
{
    Env env;
    {
        QDlgSetWifi dlg;
        QVERIFY(Status(dlg)->text().isEmpty());
    }
    // The link state lives outside the dialogs, so a dialog built later shows the success without
    // running a command.
    CWifiLinkState::SetLinkSuc(CWifiLinkState::UploadSetUp, "\"Office\"");
    QDlgSetWifi dlg;
    QCOMPARE(Status(dlg)->text(), QString("已成功连接\"Office\"网络!"));
    QCOMPARE(Status(dlg)->styleSheet(), QString("color:blue;"));
    QVERIFY(env.runner.Calls().isEmpty());
}

void TestWifiDialogs::second_shownWithoutLinkOrMemory_scansAndShowsJoinFailed()
{
    Env env;
    // The driver is a local object, so it has to be taken out again before this function ends.
    // That is possible right after show(), because the scan is done by the time show() returns.
    ResultsScanDriver scan;
    CWifiScanDriver::Set(&scan);
    CWifiLinkState::SetGateWay2("192.168.43.1");
    QDlgSetWifi2 dlg;
    // A gateway is stored, but without a link GateWay() gives an empty text.
    QVERIFY(QDlgSetWifi2::GateWay().isEmpty());
    QCOMPARE(QDlgSetWifi2::Port(), 5005);
    dlg.show();
    CWifiScanDriver::Set(nullptr);
    QCOMPARE(scan.scans, 1);
    QCOMPARE(Status(dlg)->text(), QString("连接失败！密码可能不对，请重试!"));
    QCOMPARE(Status(dlg)->styleSheet(), QString("color:red;"));
    // Only the scan's commands ran: nothing remembered, nothing re-joined.
    QCOMPARE(env.runner.CallLines(), QStringList({"ifconfig ra0 up", "ps -A"}));
    QVERIFY(dlg.findChild<QAbstractButton*>("btnTest")->isEnabled());
    dlg.hide();
}

void TestWifiDialogs::second_shownWhileLinked_onlySuccess_gatewayEmpty()
{
    Env env;
    // With a link stored, showing the dialog must neither scan nor join, which the empty list of
    // commands proves.
    CWifiLinkState::SetLinkSuc(CWifiLinkState::AssistantSetUp, "\"Phone\"");
    CWifiLinkState::SetGateWay2("192.168.43.1");
    QDlgSetWifi2 dlg;
    dlg.show();
    QCOMPARE(Status(dlg)->text(), QString("已成功连接\"Phone\"网络!"));
    QVERIFY(env.runner.Calls().isEmpty());
    Click(dlg, "BtnExit");
    // The gateway stored above does not come out here, even though a link is recorded.
    QVERIFY(QDlgSetWifi2::GateWay().isEmpty());
}

void TestWifiDialogs::screenshots()
{
    Env env;
    Fill(6);
    std::strcpy(myInfo[0].strEssid, "VKT-Office");
    myInfo[0].iQuality = 95;
    myInfo[3].bEncode = 0;
    CWifiLinkState::SetLinkSuc(CWifiLinkState::UploadSetUp, "\"VKT-Office\"");
    QDlgSetWifi dlg;
    List(dlg)->setCurrentRow(0);
    dlg.ShowDetail(0);
    dlg.show();
    // Waiting until the window is on screen lets the layout settle before it is grabbed. The test
    // fails when the picture cannot be saved; it does not compare what the picture shows.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.grab().save(TestArtifactPath("network_QDlgSetWifi.png")));
    dlg.hide();
}

QTEST_MAIN(TestWifiDialogs)
#include "tst_wifidialogs.moc"
