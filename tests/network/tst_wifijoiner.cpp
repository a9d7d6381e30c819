// The Wi-Fi joiner: the commands of a scan, a join and a relink as argument
// lists, the security choice of each set-up, the link test and its gateway,
// the DHCP check, and the refusal of names and keys a join cannot use.
#include "CClock.h"
#include "CCommandRunner.h"
#include "CNetInterfaces.h"
#include "CWifiJoiner.h"
#include "CWifiJoinerReLink.h"
#include "CWifiLinkState.h"
#include "CWifiScanDriver.h"
#include "CWifiSettings.h"
#include "iwlist.h"
#include "ScanEvents.h"
#include "TestRoot.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The start of the DHCP client as the recorder lists it. It closes each join try, and it is what
// FakeInterfaces counts.
const QString kUdhcpc = "udhcpc -b -i ra0 -p /var/run/udhcpc.pid -R";

// The system's interfaces as a test describes them; the Wi-Fi interface gets
// its address once the DHCP client has been started `after` times.
struct FakeInterfaces
{
    bool present = true;
    QList<QHostAddress> addresses;
    // The number of client starts needed before the address shows up; 0 gives it at once.
    int after = 0;
    // Not owned. While it is null the addresses are given without any counting.
    CRecordingRunner* runner = nullptr;

    // The provider holds this object's address, so the object must stay where it is until the
    // destructor has taken the provider out.
    FakeInterfaces()
    {
        CNetInterfaces::SetProvider([this]() {
            QList<CNetInterface> list;
            list << CNetInterface{"lo", {QHostAddress("127.0.0.1")}};
            if (present) {
                // The blanks around the name are deliberate: the joiner is expected to find the
                // interface as "ra0" all the same.
                CNetInterface wifi{" ra0 ", {}};
                // The starts are counted afresh on each query. With after = 2 the first try of a
                // join sees no address and the second one does.
                if (!runner || DhcpStarts() >= after)
                    wifi.addresses = addresses;
                list << wifi;
            }
            return list;
        });
    }
    ~FakeInterfaces() { CNetInterfaces::SetProvider({}); }
    // Needs a runner; the provider tests the pointer before it calls this.
    int DhcpStarts() const
    {
        int n = 0;
        for (const auto& call : runner->Calls())
            n += call.program == "udhcpc";
        return n;
    }
};

// Installs a recorder that notes commands instead of running them. The member is built before the
// constructor body, so the pointer handed over is valid, and the destructor takes it out before
// the member dies.
struct RunnerInstall
{
    CRecordingRunner runner;
    RunnerInstall() { CCommandRunner::Set(&runner); }
    ~RunnerInstall() { CCommandRunner::Set(nullptr); }
    // Sets what a "ps" will return from now on, so a test can change between a running and a
    // missing DHCP client.
    void SetPs(const QByteArray& output)
    {
        CCommandRunner::Result r;
        r.exitCode = 0;
        r.output = output;
        runner.SetResult("ps", r);
    }
};

// With the manual clock a wait in the joiner only adds to Slept(), so the tests take no real time.
struct ClockInstall
{
    CManualClock clock;
    ClockInstall() { CClock::Set(&clock); }
    ~ClockInstall() { CClock::Set(nullptr); }
};

// Here the client itself is a process, with its full argument list after the name.
const QByteArray kPsWithDhcp = "  PID USER       VSZ STAT COMMAND\n    1 root      1234 S    init\n"
                               "  812 root      1020 S    udhcpc -b -i ra0 -p /var/run/udhcpc.pid -R\n";
// Here udhcpc appears only as an argument of a shell command, which must not count as a running
// client.
const QByteArray kPsWithoutDhcp = "  PID USER       VSZ STAT COMMAND\n    1 root      1234 S    init\n"
                                  "  900 root      1020 S    /bin/sh -c ps -A |grep udhcpc\n";

// Builds a scan record with just the five security flags. The flags have to come after memset,
// which would wipe them.
Wifi_Info_Struct Record(bool enc, bool wpa, bool wpa2, bool ccmp, bool tkip)
{
    Wifi_Info_Struct r;
    std::memset(&r, 0, sizeof r);
    r.bEncode = enc;
    r.bWpa = wpa;
    r.bWpa2 = wpa2;
    r.bCcmp = ccmp;
    r.bTkip = tkip;
    return r;
}

// The commands of one join try in their order: network type, the two security modes, name, key,
// and then the DHCP client. That makes six calls; the two ifconfig calls come before the first try
// and are not part of it.
QStringList JoinTry(const QString& auth, const QString& enc, const QString& ssid, const QString& psd)
{
    return {"iwpriv ra0 set NetworkType=Infra", "iwpriv ra0 set AuthMode=" + auth,
            "iwpriv ra0 set EncrypType=" + enc, "iwpriv ra0 set SSID=" + ssid,
            "iwpriv ra0 set WPAPSK=" + psd,     kUdhcpc};
}

// One network in the scan table, as the scan left it.
void OneRecord(const char* name, bool wpa2Only)
{
    InitSearchInfo();
    std::memset(&myInfo[0], 0, sizeof myInfo[0]);
    std::strcpy(myInfo[0].strEssid, name);
    myInfo[0].bEncode = 1;
    myInfo[0].bWpa2 = 1;
    // With wpa2Only the record offers WPA2 alone and a join uses WPA2PSK. Otherwise it offers
    // both, for which the joiner is expected to choose WPAPSK.
    myInfo[0].bWpa = !wpa2Only;
    myInfo[0].bCcmp = 1;
    totalInfo = 1;
}

} // namespace

// Each test works on replacements for the file root, the commands, the interfaces and the clock,
// so no Wi-Fi card is needed. Qt Test calls init() and cleanup() around each test function and
// each data row.
class TestWifiJoiner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gateway_data();
    void gateway();
    void checkDhcp_looksAtProcessesAfreshWithoutShell();
    void security_data();
    void security();

    void scan_cardMissing_loadsDriverWaitsAndScans();
    void scan_lastNetworkNotTheMakers_dropped_data();
    void scan_lastNetworkNotTheMakers_dropped();
    void link_firstTryFailsSecondSucceeds_storesQuotedSsidOnce();
    void link_noLink_noDhcp_startsDhcpAgainAndClearsLinkState();
    void link_blanksAndQuotes_oneArgumentEach();
    void link_invalidNameOrKey_runsNothing_data();
    void link_invalidNameOrKey_runsNothing();
    void link_assistantOpenNetwork_emptyModesRun();
    void relink_nothingRemembered_zeroAndNoCommand();
    void relink_upload_whileLinked_runsWholeSequenceAndSaves();
    void relink_upload_noLink_oneResultAndEmptyState();
    void relink_assistant_whileLinked_noCommand();
    void relink_assistant_noLink_runsSequence();
    void relink_tamperedFile_nothingRun();
    void settings_interfaceAndModule_usedAndGuarded();
    void uploadReLink_readsFileAndGivesGatewayAndPort();

private:
    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<RunnerInstall> m_run;
    std::unique_ptr<FakeInterfaces> m_if;
    std::unique_ptr<ClockInstall> m_clock;
};

void TestWifiJoiner::init()
{
    // The root comes first, before anything that may ask for a file path.
    m_root.reset(new TestRoot);
    m_run.reset(new RunnerInstall);
    m_if.reset(new FakeInterfaces);
    m_clock.reset(new ClockInstall);
    // Joins the address to the recorded DHCP starts; the runner must exist by now.
    m_if->runner = &m_run->runner;
    // Link state, settings and scan table are static and outlive a test, so they are set back
    // here.
    CWifiLinkState::Reset();
    CWifiSettings::Reset();
    InitSearchInfo();
}

// Takes everything down in reverse order. The interfaces hold a pointer to the runner and
// therefore have to go before it.
void TestWifiJoiner::cleanup()
{
    m_clock.reset();
    m_if.reset();
    m_run.reset();
    m_root.reset();
}

// Where no link is expected the gateway column says "kept", the value the test puts in beforehand.
void TestWifiJoiner::gateway_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("gateway");
    // The expected gateway is the address with its last number replaced by 1; this holds for the
    // 10 and 172 networks below as well.
    QTest::newRow("192.168.5.120") << true << QStringList{"192.168.5.120"} << true << "192.168.5.1";
    QTest::newRow("10.1.2.3") << true << QStringList{"10.1.2.3"} << true << "10.1.2.1";
    QTest::newRow("172.16.5.7") << true << QStringList{"172.16.5.7"} << true << "172.16.5.1";
    // An address in 169.254 is one a device gives itself when no DHCP server answers, so it does
    // not count as a link.
    QTest::newRow("link-local") << true << QStringList{"169.254.10.20"} << false << "kept";
    QTest::newRow("IPv6 only") << true << QStringList{"fe80::1", "2001:db8::5"} << false << "kept";
    // The IPv4 address must be found even when it is not the first in the list.
    QTest::newRow("IPv6 first, then IPv4")
        << true << QStringList{"fe80::1", "192.168.43.17"} << true << "192.168.43.1";
    QTest::newRow("no address") << true << QStringList{} << false << "kept";
    // An address is given, but the interface is left out of the list, so the address never comes
    // into play.
    QTest::newRow("no interface") << false << QStringList{"192.168.1.9"} << false << "kept";
}

void TestWifiJoiner::gateway()
{
    QFETCH(bool, present);
    QFETCH(QStringList, addresses);
    QFETCH(bool, linked);
    QFETCH(QString, gateway);
    // Without a runner the address is there at once, as this test starts no DHCP client.
    m_if->runner = nullptr;
    m_if->present = present;
    for (const QString& a : addresses)
        m_if->addresses << QHostAddress(a);
    CWifiJoiner upload(CWifiLinkState::UploadSetUp);
    // Starting values for both set-ups show that a failed check leaves the old gateway alone.
    upload.m_strGateWay = "kept";
    CWifiLinkState::SetGateWay2("kept");
    CWifiJoiner assistant(CWifiLinkState::AssistantSetUp);
    QCOMPARE(upload.CheckSockLink(), linked);
    QCOMPARE(upload.GateWay(), gateway);
    QCOMPARE(assistant.CheckSockLink(), linked);
    // The upload joiner keeps its gateway in itself, the assistant's goes into the shared link
    // state; the same address must give the same result in both places.
    QCOMPARE(CWifiLinkState::GateWay2(), gateway);
    // CheckRa0 asks only whether the interface exists, so it holds in the link-local and IPv6 rows
    // too, where there is no link.
    QCOMPARE(upload.CheckRa0(), present);
    // The link test works from the interface list alone and must not start a process.
    QVERIFY(m_run->runner.Calls().isEmpty());
}

void TestWifiJoiner::checkDhcp_looksAtProcessesAfreshWithoutShell()
{
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    m_run->SetPs(kPsWithDhcp);
    QVERIFY(joiner.CheckDHCP());
    // The grep of a shell pipe names udhcpc too; only the client itself counts,
    // and every check looks again.
    m_run->SetPs(kPsWithoutDhcp);
    QVERIFY(!joiner.CheckDHCP());
    // Another ps format, with the client given by its full path; the name at the end of the path
    // is what counts.
    m_run->SetPs("  PID TTY          TIME CMD\n  812 ?        00:00:00 /sbin/udhcpc\n");
    QVERIFY(joiner.CheckDHCP());
    // A result without any output must be read as "not running".
    CCommandRunner::Result failed;
    m_run->runner.SetResult("ps", failed);
    QVERIFY(!joiner.CheckDHCP());
    // Four checks give four plain ps calls: no answer is stored, and the output is searched
    // without a second process.
    QCOMPARE(m_run->runner.CallLines(), QStringList({"ps -A", "ps -A", "ps -A", "ps -A"}));
}

// Each letter in flags stands for one flag of the record, as security() takes them apart: E for
// bEncode, W for bWpa, 2 for bWpa2, C for bCcmp, T for bTkip.
void TestWifiJoiner::security_data()
{
    QTest::addColumn<int>("setUp");
    QTest::addColumn<QString>("flags"); // E W 2 C T
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QString>("enc");
    const int up = CWifiLinkState::UploadSetUp, as = CWifiLinkState::AssistantSetUp;
    QTest::newRow("1 wpa2 ccmp") << up << "E2C"
                                 << "password"
                                 << "WPA2PSK"
                                 << "AES";
    // WPA2PSK is chosen only when WPA2 is offered alone; with both on offer the older WPAPSK is
    // used.
    QTest::newRow("1 wpa and wpa2") << up << "EW2C"
                                    << "password"
                                    << "WPAPSK"
                                    << "AES";
    // When both ciphers are offered TKIP wins; AES needs CCMP without TKIP.
    QTest::newRow("1 wpa2 tkip and ccmp") << up << "E2CT"
                                          << "password"
                                          << "WPA2PSK"
                                          << "TKIP";
    // The upload set-up has no empty choice: without any match it falls back to WPAPSK and TKIP.
    QTest::newRow("1 neither, not encrypted") << up << "C"
                                              << "password"
                                              << "WPAPSK"
                                              << "TKIP";
    QTest::newRow("2 wpa and wpa2") << as << "EW2C"
                                    << "password"
                                    << "WPAPSK"
                                    << "AES";
    QTest::newRow("2 wpa2 only tkip") << as << "E2CT"
                                      << "password"
                                      << "WPA2PSK"
                                      << "TKIP";
    // The assistant's set-up differs here: with neither WPA nor WPA2 both modes stay empty.
    QTest::newRow("2 neither") << as << "E"
                               << "password"
                               << ""
                               << "";
    // The two modes are chosen separately. WPA2 still gives WPA2PSK, while the missing encryption
    // flag leaves the cipher empty even though CCMP is set.
    QTest::newRow("2 not encrypted") << as << "2C"
                                     << "password"
                                     << "WPA2PSK"
                                     << "";
    // For the assistant an empty password means an open network, whatever the record offers.
    QTest::newRow("2 empty password") << as << "EW2CT"
                                      << ""
                                      << ""
                                      << "";
}

void TestWifiJoiner::security()
{
    QFETCH(int, setUp);
    QFETCH(QString, flags);
    QFETCH(QString, password);
    QFETCH(QString, auth);
    QFETCH(QString, enc);
    // A letter missing from the text leaves its flag off, so "E2C" gives an encrypted network with
    // WPA2 and CCMP only.
    const Wifi_Info_Struct r = Record(flags.contains('E'), flags.contains('W'), flags.contains('2'),
                                      flags.contains('C'), flags.contains('T'));
    const CWifiJoiner::Security s = CWifiJoiner::ChooseSecurity(setUp, r, password);
    QCOMPARE(s.strAuthMode, auth);
    QCOMPARE(s.strEncrypType, enc);
}

void TestWifiJoiner::scan_cardMissing_loadsDriverWaitsAndScans()
{
    m_if->present = false;
    m_run->SetPs(kPsWithDhcp);
    ResultsScanDriver scan;
    // One network with its address, name and quality, in the form the scan driver delivers.
    scan.results = ScanEvents().network(QByteArray::fromHex("001122334455"), "Office", 80).bytes();
    CWifiScanDriver::Set(&scan);
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    QStringList shown;
    joiner.SetStatus([&shown](bool, const QString& text) { shown << text; });
    const int listed = joiner.Scan();
    // The driver is a local object and must not stay installed after this function has returned.
    CWifiScanDriver::Set(nullptr);
    QCOMPARE(listed, 1);
    // The first "ifconfig ra0 up" belongs to loading the driver and the second to the scan, as the
    // later scan with the card present shows: it has only one.
    QCOMPARE(m_run->runner.CallLines(),
             QStringList({"insmod rt3070sta.ko", "ifconfig ra0 up", "ifconfig ra0 up", "ps -A"}));
    // The new card gets five seconds to come up, spent on the manual clock.
    QCOMPARE(m_clock->clock.Slept(), qint64(5000));
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.last().contains("搜索"));

    // With the card there, nothing is loaded and nothing waited for.
    m_run->runner.Clear();
    m_if->present = true;
    CWifiScanDriver::Set(&scan);
    joiner.Scan();
    CWifiScanDriver::Set(nullptr);
    QCOMPARE(m_run->runner.CallLines(), QStringList({"ifconfig ra0 up", "ps -A"}));
    // Still the same total, so the second scan added no wait.
    QCOMPARE(m_clock->clock.Slept(), qint64(5000));
}

// The last network stays only when its name starts with "vkt" in small or capital letters. "VK" is
// one letter short and is dropped like "Office".
void TestWifiJoiner::scan_lastNetworkNotTheMakers_dropped_data()
{
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<int>("listed");
    QTest::newRow("vktHotspot") << QByteArray("vktHotspot") << 2;
    QTest::newRow("VKT-2") << QByteArray("VKT-2") << 2;
    QTest::newRow("Office") << QByteArray("Office") << 1;
    QTest::newRow("VK") << QByteArray("VK") << 1;
}

void TestWifiJoiner::scan_lastNetworkNotTheMakers_dropped()
{
    QFETCH(QByteArray, last);
    QFETCH(int, listed);
    ResultsScanDriver scan;
    // The network in question has to come second, because the rule looks at the last entry only;
    // "First" stays in every row.
    scan.results = ScanEvents()
                       .network(QByteArray::fromHex("001122334455"), "First", 80)
                       .network(QByteArray::fromHex("001122334456"), last, 40)
                       .bytes();
    CWifiScanDriver::Set(&scan);
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    QCOMPARE(joiner.Scan(), listed);
    CWifiScanDriver::Set(nullptr);
    // A single network is always listed.
    int one = 1;
    // Called directly with a count of 1: the rule must leave the only network alone, whatever its
    // name.
    CWifiJoiner::DropUnlistedLast(myInfo, one);
    QCOMPARE(one, 1);
}

void TestWifiJoiner::link_firstTryFailsSecondSucceeds_storesQuotedSsidOnce()
{
    OneRecord("Office", true);
    m_if->addresses = {QHostAddress("192.168.5.120")};
    m_if->after = 2; // the second start of the DHCP client brings the address
    m_run->SetPs(kPsWithDhcp);
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    QStringList shown;
    joiner.SetStatus([&shown](bool ok, const QString& text) { shown << QString::number(ok) + text; });
    // The 0 is the row in the scan table from which the security modes are chosen; the false lets
    // the messages through.
    QCOMPARE(joiner.Link("Office", "secret-pass", 0, false), 1);
    // The interface is restarted once, not for each try. The ps stands between the tries because
    // the first one ended without an address; the second finds one and needs no ps.
    const QStringList expected = QStringList{"ifconfig ra0 down", "ifconfig ra0 up"} +
                                 JoinTry("WPA2PSK", "AES", "Office", "secret-pass") + QStringList{"ps -A"} +
                                 JoinTry("WPA2PSK", "AES", "Office", "secret-pass");
    QCOMPARE(m_run->runner.CallLines(), expected);
    // The name is stored with quotes around it, in the link state as in the remembered data,
    // although it went to iwpriv without them.
    QCOMPARE(CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp), QString("\"Office\""));
    QCOMPARE(joiner.m_ini.strSsid, QString("\"Office\""));
    QCOMPARE(joiner.m_ini.strPsd, QString("secret-pass"));
    QCOMPARE(joiner.m_ini.strAuthMode, QString("WPA2PSK"));
    QCOMPARE(joiner.m_ini.strEncrypType, QString("AES"));
    QCOMPARE(joiner.GateWay(), QString("192.168.5.1"));
    QCOMPARE(joiner.Port(), 5005);
    QCOMPARE(shown.size(), 2);
    // The digit in front is the ok flag added by the lambda above. A first failure is shown with
    // the flag set, since a second try follows.
    QVERIFY(shown[0].startsWith("1") && shown[0].contains("初次连接失败"));
    QCOMPARE(shown[1], QString("1已成功连接\"Office\"网络!"));
    // The assistant's link state is its own.
    QVERIFY(CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp).isEmpty());
}

void TestWifiJoiner::link_noLink_noDhcp_startsDhcpAgainAndClearsLinkState()
{
    OneRecord("Office", false);
    // An older link that the failing join has to clear.
    CWifiLinkState::SetLinkSuc(CWifiLinkState::UploadSetUp, "\"Old\"");
    m_run->SetPs(kPsWithoutDhcp);
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    // The remembered network is replaced only by a join that succeeds, so this value must survive.
    joiner.m_ini.strSsid = "\"Before\"";
    QStringList shown;
    joiner.SetStatus([&shown](bool ok, const QString& text) { shown << QString::number(ok) + text; });
    joiner.Link("Office", "secret-pass", 0, false);
    // Without a client in the ps output each try ends with one more start of it. Two tries give 2
    // + 8 + 8 = 18 commands.
    const QStringList oneTry =
        JoinTry("WPAPSK", "AES", "Office", "secret-pass") + QStringList{"ps -A", kUdhcpc};
    QCOMPARE(m_run->runner.CallLines(),
             QStringList({"ifconfig ra0 down", "ifconfig ra0 up"}) + oneTry + oneTry);
    QVERIFY(CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp).isEmpty());
    QCOMPARE(joiner.m_ini.strSsid, QString("\"Before\""));
    QCOMPARE(shown.last(), QString("0DHCP没有启动，请稍候再试"));

    // A client that runs but no address: the password may be wrong.
    m_run->runner.Clear();
    m_run->SetPs(kPsWithDhcp);
    shown.clear();
    joiner.Link("Office", "secret-pass", 0, false);
    QCOMPARE(shown.last(), QString("0连接失败！密码可能不对，请重试!"));
    // Quiet: nothing shown.
    shown.clear();
    // The last argument silences the messages; the commands run in the same way.
    joiner.Link("Office", "secret-pass", 0, true);
    QVERIFY(shown.isEmpty());
}

void TestWifiJoiner::link_blanksAndQuotes_oneArgumentEach()
{
    OneRecord("My \"Lab\" Net", true);
    m_if->addresses = {QHostAddress("10.0.0.25")};
    m_run->SetPs(kPsWithDhcp);
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    const QString ssid = "My \"Lab\" Net";
    const QString password = "pass \"word\" x";
    joiner.Link(ssid, password, 0, true);
    // CallLines() joins the arguments with blanks, so it cannot tell one argument with blanks from
    // several. Here the lists themselves are compared. Calls 0 and 1 are ifconfig, 2 to 4 the
    // network type and the modes, which puts the name at 5 and the key at 6.
    QList<CRecordingRunner::Call> calls = m_run->runner.Calls();
    QCOMPARE(calls[5].args, QStringList({"ra0", "set", "SSID=My \"Lab\" Net"}));
    QCOMPARE(calls[6].args, QStringList({"ra0", "set", "WPAPSK=pass \"word\" x"}));
    // The outer quotes are added even to a name that contains quotes itself.
    QCOMPARE(joiner.m_ini.strSsid, "\"" + ssid + "\"");
    // And again in the relink, from what the file keeps.
    joiner.SavePsdIni();
    // A new joiner knows only what the file holds, so name and key must have come through it
    // unharmed.
    CWifiJoiner later(CWifiLinkState::UploadSetUp);
    later.LoadPsdIni();
    m_run->runner.Clear();
    // Without an address no link is found, but the commands of the relink are the same.
    m_if->addresses.clear();
    later.ReLink();
    calls = m_run->runner.Calls();
    // Only the outer pair of quotes may be taken off again; those inside belong to the name.
    QCOMPARE(calls[5].args, QStringList({"ra0", "set", "SSID=My \"Lab\" Net"}));
    QCOMPARE(calls[6].args, QStringList({"ra0", "set", "WPAPSK=pass \"word\" x"}));
}

// A name may have 1 to 32 bytes without control characters. A key needs 8 to 63 printable ASCII
// characters or exactly 64 hex digits. The rows stand on both sides of these limits.
void TestWifiJoiner::link_invalidNameOrKey_runsNothing_data()
{
    QTest::addColumn<int>("setUp");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("runs");
    const int up = CWifiLinkState::UploadSetUp, as = CWifiLinkState::AssistantSetUp;
    QTest::newRow("empty name") << up << ""
                                << "password" << false;
    QTest::newRow("33 bytes") << up << QString(33, 'n') << "password" << false;
    QTest::newRow("32 bytes") << up << QString(32, 'n') << "password" << true;
    QTest::newRow("newline in name") << up << "Net\nwork"
                                     << "password" << false;
    // The NUL is added as a QChar because a string literal would end there.
    QTest::newRow("NUL in name") << up << QString("Net") + QChar(0) + "x"
                                 << "password" << false;
    QTest::newRow("key of 7") << up << "Net"
                              << "1234567" << false;
    QTest::newRow("key of 8") << up << "Net"
                              << "12345678" << true;
    QTest::newRow("key of 63") << up << "Net" << QString(63, 'k') << true;
    QTest::newRow("key of 64 not hex") << up << "Net" << QString(64, 'k') << false;
    QTest::newRow("key of 64 hex") << up << "Net" << QString(64, 'a') << true;
    QTest::newRow("key with tab") << up << "Net"
                                  << "pass\tword" << false;
    // Eight characters, so the length would do; it is the characters that are refused.
    QTest::newRow("key not ASCII") << up << "Net" << QString::fromUtf8("密码密码密码密码") << false;
    // The same empty key is refused for the upload and allowed for the assistant, which may join
    // open networks.
    QTest::newRow("empty key, upload") << up << "Net"
                                       << "" << false;
    QTest::newRow("empty key, assistant") << as << "Net"
                                          << "" << true;
}

void TestWifiJoiner::link_invalidNameOrKey_runsNothing()
{
    QFETCH(int, setUp);
    QFETCH(QString, ssid);
    QFETCH(QString, password);
    QFETCH(bool, runs);
    CWifiLinkState::SetLinkSuc(setUp, "\"Up\"");
    CWifiJoiner joiner(setUp);
    QStringList shown;
    joiner.SetStatus([&shown](bool ok, const QString& text) { shown << QString::number(ok) + text; });
    // Row -1 means no record of the scan table. Link returns 1 for a refusal as well, so the
    // recorded commands have to show whether it went ahead.
    QCOMPARE(joiner.Link(ssid, password, -1, false), 1);
    QCOMPARE(!m_run->runner.Calls().isEmpty(), runs);
    // A refusal gives one message with the flag 0. It comes before ifconfig takes the interface
    // down, so the existing link must stay recorded.
    if (!runs) {
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("0"));
        // The link that is up stays up and named.
        QCOMPARE(CWifiLinkState::LinkSuc(setUp), QString("\"Up\""));
    }
}

void TestWifiJoiner::link_assistantOpenNetwork_emptyModesRun()
{
    OneRecord("Hotspot", false);
    m_if->addresses = {QHostAddress("192.168.43.100")};
    CWifiJoiner joiner(CWifiLinkState::AssistantSetUp);
    // The record is marked as encrypted with both WPA versions, but the empty password decides and
    // both modes stay empty.
    joiner.Link("Hotspot", "", 0, true);
    // Skips the two ifconfig calls and takes the six of the first try.
    QCOMPARE(m_run->runner.CallLines().mid(2, 6), JoinTry("", "", "Hotspot", ""));
    // An empty mode is still passed on as "AuthMode=" and not left out.
    QCOMPARE(m_run->runner.Calls()[3].args, QStringList({"ra0", "set", "AuthMode="}));
    QCOMPARE(CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp), QString("\"Hotspot\""));
    QCOMPARE(CWifiLinkState::GateWay2(), QString("192.168.43.1"));
    QVERIFY(CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp).isEmpty());
}

void TestWifiJoiner::relink_nothingRemembered_zeroAndNoCommand()
{
    for (int setUp : {int(CWifiLinkState::UploadSetUp), int(CWifiLinkState::AssistantSetUp)}) {
        CWifiJoiner joiner(setUp);
        joiner.LoadPsdIni();
        // 0 says there was nothing to relink with. In that case no file is written either.
        QCOMPARE(joiner.ReLink(), 0);
    }
    QVERIFY(m_run->runner.Calls().isEmpty());
    QVERIFY(!QFile::exists(m_root->AppDir() + "/wifi.ini"));
}

void TestWifiJoiner::relink_upload_whileLinked_runsWholeSequenceAndSaves()
{
    m_if->addresses = {QHostAddress("192.168.5.120")};
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    joiner.m_ini.strSsid = "\"Office\"";
    joiner.m_ini.strPsd = "secret-pass";
    joiner.m_ini.strAuthMode = "WPAPSK";
    joiner.m_ini.strEncrypType = "TKIP";
    // The upload relinks even though an address is already there, unlike the assistant's set-up
    // below. The link is found after the first try, so one round is enough.
    QCOMPARE(joiner.ReLink(), 1);
    QCOMPARE(m_run->runner.CallLines(), QStringList({"ifconfig ra0 down", "ifconfig ra0 up"}) +
                                            JoinTry("WPAPSK", "TKIP", "Office", "secret-pass"));
    QCOMPARE(CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp), QString("\"Office\""));
    QCOMPARE(joiner.GateWay(), QString("192.168.5.1"));
    QCOMPARE(joiner.m_ini.timeReLink, m_clock->clock.Now().time());
    // Reads the file back to show that the relink saved it itself; no test line calls SavePsdIni
    // here.
    CWifiIniData saved;
    saved.strIniVer = CWifiIni::Tag();
    QCOMPARE(CWifiIni::Load(CWifiIni::Path(), saved), int(CWifiIni::Loaded));
    QCOMPARE(saved.strSsid, QString("\"Office\""));
    QCOMPARE(saved.timeReLink, m_clock->clock.Now().time());

    // A second relink within the minute runs all the same.
    m_run->runner.Clear();
    // Ten seconds later the relink must run in full again: 2 ifconfig calls and 6 of the try make
    // 8.
    m_clock->clock.Advance(10000);
    QCOMPARE(joiner.ReLink(), 1);
    QCOMPARE(m_run->runner.Calls().size(), 8);
}

void TestWifiJoiner::relink_upload_noLink_oneResultAndEmptyState()
{
    CWifiLinkState::SetLinkSuc(CWifiLinkState::UploadSetUp, "\"Office\"");
    m_run->SetPs(kPsWithoutDhcp);
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    joiner.m_ini.strSsid = "\"Office\"";
    joiner.m_ini.strPsd = "secret-pass";
    joiner.m_ini.strAuthMode = "WPA2PSK";
    joiner.m_ini.strEncrypType = "AES";
    // A relink returns 1 once it has been carried out, even without a link; the result is in the
    // link state. It also makes a single try, where Link makes two.
    QCOMPARE(joiner.ReLink(), 1);
    QCOMPARE(m_run->runner.CallLines(), QStringList({"ifconfig ra0 down", "ifconfig ra0 up"}) +
                                            JoinTry("WPA2PSK", "AES", "Office", "secret-pass") +
                                            QStringList({"ps -A", kUdhcpc}));
    QVERIFY(CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp).isEmpty());
    QVERIFY(joiner.GateWay().isEmpty());
    // The remembered network stays.
    QCOMPARE(joiner.m_ini.strSsid, QString("\"Office\""));
}

void TestWifiJoiner::relink_assistant_whileLinked_noCommand()
{
    m_if->addresses = {QHostAddress("192.168.43.5")};
    CWifiJoiner joiner(CWifiLinkState::AssistantSetUp);
    joiner.m_ini.strSsid = "\"Phone\"";
    joiner.m_ini.strPsd = "hotspot-pass";
    // For the assistant an existing address is enough: the remembered name is recorded as linked
    // and the gateway is set, without any command.
    QCOMPARE(joiner.ReLink(), 1);
    QVERIFY(m_run->runner.Calls().isEmpty());
    QCOMPARE(CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp), QString("\"Phone\""));
    QCOMPARE(CWifiLinkState::GateWay2(), QString("192.168.43.1"));
    // Nothing was joined, so the file is not written.
    QVERIFY(!QFile::exists(CWifiIni::Path()));
}

void TestWifiJoiner::relink_assistant_noLink_runsSequence()
{
    m_if->addresses = {QHostAddress("192.168.43.5")};
    // No address until the DHCP client has been started once, so the check before the relink finds
    // no link and the sequence has to run.
    m_if->after = 1;
    CWifiJoiner joiner(CWifiLinkState::AssistantSetUp);
    joiner.m_ini.strSsid = "\"Phone\"";
    // An open network: key and modes are empty and are still accepted for a relink.
    joiner.m_ini.strPsd = "";
    QCOMPARE(joiner.ReLink(), 1);
    QCOMPARE(m_run->runner.CallLines(),
             QStringList({"ifconfig ra0 down", "ifconfig ra0 up"}) + JoinTry("", "", "Phone", ""));
    QCOMPARE(CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp), QString("\"Phone\""));
    QVERIFY(QFile::exists(CWifiIni::Path()));
}

void TestWifiJoiner::relink_tamperedFile_nothingRun()
{
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    joiner.m_ini.strSsid = "\"Office\"";
    joiner.m_ini.strPsd = "secret-pass";
    // A valid mode with more text behind it. A value must match a known mode as a whole before any
    // command is built from it.
    joiner.m_ini.strAuthMode = "WPAPSK -x";
    joiner.m_ini.strEncrypType = "TKIP";
    QCOMPARE(joiner.ReLink(), 0);
    // The mode is put right again, so the second refusal is due to the newline in the name alone.
    joiner.m_ini.strAuthMode = "WPAPSK";
    joiner.m_ini.strSsid = "\"Off\nice\"";
    QCOMPARE(joiner.ReLink(), 0);
    QVERIFY(m_run->runner.Calls().isEmpty());
}

void TestWifiJoiner::settings_interfaceAndModule_usedAndGuarded()
{
    // These values become arguments of ifconfig and insmod, where a leading dash would be read as
    // an option. Blanks and slashes are refused in an interface name; a module path may contain
    // slashes.
    QVERIFY(!CWifiSettings::SetInterfaceName("-rf"));
    QVERIFY(!CWifiSettings::SetInterfaceName("wl an0"));
    QVERIFY(!CWifiSettings::SetInterfaceName("wlan0/x"));
    QVERIFY(!CWifiSettings::SetModulePath("--force"));
    QVERIFY(CWifiSettings::SetInterfaceName("wlan0"));
    QVERIFY(CWifiSettings::SetModulePath("/lib/modules/rt3070sta.ko"));
    m_if->present = false;
    ResultsScanDriver scan;
    CWifiScanDriver::Set(&scan);
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    joiner.Scan();
    CWifiScanDriver::Set(nullptr);
    // Both settings must reach the commands: the path goes to insmod, the name to each ifconfig
    // call.
    QCOMPARE(m_run->runner.CallLines().mid(0, 3),
             QStringList({"insmod /lib/modules/rt3070sta.ko", "ifconfig wlan0 up", "ifconfig wlan0 up"}));
    CWifiSettings::Reset();
    QCOMPARE(CWifiSettings::InterfaceName(), QString("ra0"));
}

void TestWifiJoiner::uploadReLink_readsFileAndGivesGatewayAndPort()
{
    CWifiIniData data;
    data.strIniVer = CWifiIni::Tag();
    data.strSsid = "\"Office\"";
    data.strPsd = "secret-pass";
    data.strAuthMode = "WPAPSK";
    data.strEncrypType = "AES";
    // The file has to be there before the relink, which gets the network from nowhere else in this
    // test.
    QVERIFY(CWifiIni::Save(CWifiIni::Path(), data));
    m_if->addresses = {QHostAddress("192.168.8.44")};
    // The address comes with the first start of the client, so the link found below is the work of
    // this relink.
    m_if->after = 1;
    std::unique_ptr<CWifiReLink> relink(CWifiReLink::Create());
    // Create() returns the base type; the cast shows that the joiner's own class is behind it and
    // not another one.
    QVERIFY(dynamic_cast<CWifiJoinerReLink*>(relink.get()));
    QCOMPARE(relink->ReLink(), 1);
    QCOMPARE(relink->GateWay(), QString("192.168.8.1"));
    QCOMPARE(relink->Port(), 5005);
    QCOMPARE(CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp), QString("\"Office\""));
    // One full round: 2 ifconfig calls and the 6 commands of a try, with no ps because the link
    // came up.
    QCOMPARE(m_run->runner.Calls().size(), 8);
}

// This main creates a QCoreApplication only, which is enough as no test here uses a widget.
QTEST_GUILESS_MAIN(TestWifiJoiner)
#include "tst_wifijoiner.moc"
