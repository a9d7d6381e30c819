/*
 * Runs the card's command-line tools to scan for and join Wi-Fi networks, and judges success by
 * the interface's address, not by what the tools return. A scan fills the shared table myInfo, and
 * Link takes a row of it to choose the security modes, sends the settings to the driver, starts
 * DHCP and tests the link. A join that succeeds is copied into m_ini, which ReLink later replays
 * without a scan. The set-up number decides whether the gateway lives in this object or in
 * CWifiLinkState, which also holds the link result. LoadPsdIni must come before ReLink, or there
 * is no remembered network to join.
 */
#include "CWifiJoiner.h"

#include "CClock.h"
#include "CCommandRunner.h"
#include "CNetInterfaces.h"
#include "CWifiLinkState.h"
#include "CWifiSettings.h"
#include "iwlist.h"

#include <QCoreApplication>
#include <QDebug>

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

const int kDriverLoadMs = 5000;
const int kReLinkSpacingMs = 60000;
const int kReLinkStartOffsetMs = 60002;
const int kDhcpCheckMs = 15000;
const char* const kDhcpPidFile = "/var/run/udhcpc.pid";

// One pair of double quotes around the name, as the file keeps the last SSID.
QString Quoted(const QString& ssid)
{
    return QLatin1Char('"') + ssid + QLatin1Char('"');
}

// Strips one pair only, so a name that itself has quotes survives the round trip through Quoted.
// The size test keeps a lone quote character, which both starts and ends with a quote, from being
// cut.
QString Unquoted(const QString& quoted)
{
    if (quoted.size() >= 2 && quoted.startsWith(QLatin1Char('"')) && quoted.endsWith(QLatin1Char('"')))
        return quoted.mid(1, quoted.size() - 2);
    return quoted;
}

// Whether ps output lists the DHCP client: a process whose command (the first
// word of the header's command column, with or without a directory) is udhcpc.
// ps runs without a shell, so no grep of a pipe can name the client too; a
// process that only has the word among its arguments does not count.
bool ListsDhcpClient(const QByteArray& output)
{
    const QList<QByteArray> lines = output.split('\n');
    int column = -1;
    for (const QByteArray& line : lines) {
        // Runs of blanks are collapsed so that a field's index matches its header's: under "PID
        // TTY TIME CMD" the command is field 3.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (line.trimmed().isEmpty())
            continue;
        if (column < 0) {
            column = fields.indexOf("COMMAND");
            if (column < 0)
                column = fields.indexOf("CMD");
            // Without a known header word, the last field of this first line sets the column.
            if (column < 0)
                column = fields.size() - 1;
            continue;
        }
        // A line too short to reach the command column is skipped, which keeps the index below in
        // range.
        if (fields.size() <= column)
            continue;
        const QByteArray& command = fields[column];
        // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole word; "/sbin/udhcpc"
        // becomes "udhcpc".
        if (command.mid(command.lastIndexOf('/') + 1) == "udhcpc")
            return true;
    }
    return false;
}

} // namespace

CWifiJoiner::CWifiJoiner(int setUp) : m_iPort(CWifiLinkState::DefaultPort), m_nSetUp(setUp)
{
    m_ini.strIniVer = CWifiIni::Tag();
    // Starts 60002 ms back, 2 ms more than the spacing: at 12:00:00.000 it holds 11:58:59.998.
    // QTime wraps at midnight, and a loaded file replaces the value.
    m_ini.timeReLink = ZevNow().time().addMSecs(-kReLinkStartOffsetMs);
}

// The context must be the dialog's class name, since translations are looked up by context and
// source text together; without a match the source text itself is shown.
QString CWifiJoiner::Text(const char* source) const
{
    return QCoreApplication::translate(
        m_nSetUp == CWifiLinkState::AssistantSetUp ? "QDlgSetWifi2" : "QDlgSetWifi", source);
}

void CWifiJoiner::Show(bool quiet, bool ok, const QString& text) const
{
    if (!quiet && m_status)
        m_status(ok, text);
}

// Callers here ignore the returned status; CheckSockLink decides whether a join worked.
int CWifiJoiner::Run(const QString& program, const QStringList& args)
{
    return CCommandRunner::Get()->Exec(program, args);
}

bool CWifiJoiner::CheckRa0() const
{
    return CNetInterfaces::Find(CNetInterfaces::List(), CWifiSettings::InterfaceName());
}

// On failure the gateway found earlier stays as it was, so a gateway that is set does not prove
// that the link is up now.
bool CWifiJoiner::CheckSockLink()
{
    CNetInterface wifi;
    if (!CNetInterfaces::Find(CNetInterfaces::List(), CWifiSettings::InterfaceName(), &wifi))
        return false;
    const QString gateWay = CNetInterfaces::GateWayOf(CNetInterfaces::FirstIpv4(wifi));
    if (gateWay.isEmpty())
        return false;
    if (m_nSetUp == CWifiLinkState::AssistantSetUp)
        CWifiLinkState::SetGateWay2(gateWay);
    else
        m_strGateWay = gateWay;
    qDebug("gateWay:begin:%d", int(gateWay.size()));
    qDebug().noquote() << gateWay;
    return true;
}

bool CWifiJoiner::CheckDHCP()
{
    const CCommandRunner::Result ps =
        CCommandRunner::Get()->Run(QStringLiteral("ps"), {QStringLiteral("-A")}, kDhcpCheckMs);
    // A negative exit code counts as no client; with any other code the output is still examined.
    return ps.exitCode >= 0 && ListsDhcpClient(ps.output);
}

void CWifiJoiner::DropUnlistedLast(const Wifi_Info_Struct* table, int& total)
{
    // A single record is kept whatever its name. A total above WifiInfoMax is left alone, because
    // table[total - 1] would lie outside the table.
    if (total <= 1 || total > WifiInfoMax)
        return;
    if (strncasecmp(table[total - 1].strEssid, "VKT", 3) != 0)
        --total;
}

int CWifiJoiner::Scan()
{
    const QString ifname = CWifiSettings::InterfaceName();
    Show(false, true, Text("正在检测无线网卡状态……"));
    if (CheckRa0()) {
        Show(false, true, Text("无线网卡正常"));
    } else {
        Show(false, true, Text("正在加载网卡驱动……"));
        Run(QStringLiteral("insmod"), {CWifiSettings::ModulePath()});
        Run(QStringLiteral("ifconfig"), {ifname, QStringLiteral("up")});
        // Gives the freshly loaded driver five seconds before the interface is brought up again
        // and scanned.
        CClock::Get()->Sleep(kDriverLoadMs);
    }
    Run(QStringLiteral("ifconfig"), {ifname, QStringLiteral("up")});
    Show(false, true, Text("正在搜索网络……"));
    iwlist_scan();
    qDebug("Scan OK!");
    CheckDHCP();
    qDebug("Check DHCP OK!");
    // Lowers the shared totalInfo itself, so Link's index check no longer accepts the dropped row.
    DropUnlistedLast(myInfo, totalInfo);
    return totalInfo;
}

// The two set-ups treat mixed networks differently only in form: a record with both WPA and WPA2
// gives WPAPSK, and one with both TKIP and CCMP gives TKIP, in either. They part when flags are
// missing: the upload set-up falls back to WPAPSK and TKIP, while the assistant's leaves the field
// empty.
CWifiJoiner::Security CWifiJoiner::ChooseSecurity(int setUp, const Wifi_Info_Struct& record,
                                                  const QString& password)
{
    Security security;
    if (setUp != CWifiLinkState::AssistantSetUp) {
        security.strAuthMode =
            (record.bWpa2 && !record.bWpa) ? QStringLiteral("WPA2PSK") : QStringLiteral("WPAPSK");
        security.strEncrypType = (record.bEncode && record.bCcmp && !record.bTkip) ? QStringLiteral("AES")
                                                                                   : QStringLiteral("TKIP");
        return security;
    }
    // Both modes stay empty here, whatever the record's flags say.
    if (password.isEmpty())
        return security; // an open network
    if (record.bWpa)
        security.strAuthMode = QStringLiteral("WPAPSK");
    else if (record.bWpa2)
        security.strAuthMode = QStringLiteral("WPA2PSK");
    if (record.bEncode) {
        if (record.bTkip)
            security.strEncrypType = QStringLiteral("TKIP");
        else if (record.bCcmp)
            security.strEncrypType = QStringLiteral("AES");
    }
    return security;
}

bool CWifiJoiner::IsValidSsid(const QString& ssid)
{
    // The limit counts bytes in the local encoding, not characters: in UTF-8, eleven characters of
    // three bytes make 33 and are refused.
    const QByteArray bytes = ssid.toLocal8Bit();
    if (bytes.isEmpty() || bytes.size() > 32)
        return false;
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the
        // control-character test, refusing non-ASCII names.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool CWifiJoiner::IsValidKey(const QString& key, bool allowEmpty)
{
    if (key.isEmpty())
        return allowEmpty;
    // Length 64 is tested first because such a key must be all hex digits, while shorter ones may
    // be any printable ASCII.
    if (key.size() == 64) {
        for (QChar c : key) {
            // A non-ASCII character is replaced by 'x', which is no hex digit, so it is refused
            // and isxdigit never receives a negative value.
            if (!isxdigit(c.unicode() < 0x80 ? c.toLatin1() : 'x'))
                return false;
        }
        return true;
    }
    if (key.size() < 8 || key.size() > 63)
        return false;
    for (QChar c : key) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

void CWifiJoiner::InterfaceDownUp()
{
    const QString ifname = CWifiSettings::InterfaceName();
    Run(QStringLiteral("ifconfig"), {ifname, QStringLiteral("down")});
    Run(QStringLiteral("ifconfig"), {ifname, QStringLiteral("up")});
}

void CWifiJoiner::StartDhcp()
{
    // With -b the client goes to the background when it gets no lease at once, so the call can
    // return; -p names its pid file and -R releases the lease on exit.
    Run(QStringLiteral("udhcpc"),
        {QStringLiteral("-b"), QStringLiteral("-i"), CWifiSettings::InterfaceName(), QStringLiteral("-p"),
         QString::fromLatin1(kDhcpPidFile), QStringLiteral("-R")});
}

// The driver gets all its settings before the DHCP client starts, as a lease needs the network
// joined. Empty modes are still sent, as "AuthMode=" with nothing after it.
void CWifiJoiner::JoinCommands(const Security& security, const QString& bareSsid, const QString& password)
{
    const QString ifname = CWifiSettings::InterfaceName();
    const QString iwpriv = QStringLiteral("iwpriv");
    const QString set = QStringLiteral("set");
    Run(iwpriv, {ifname, set, QStringLiteral("NetworkType=Infra")});
    Run(iwpriv, {ifname, set, QStringLiteral("AuthMode=") + security.strAuthMode});
    Run(iwpriv, {ifname, set, QStringLiteral("EncrypType=") + security.strEncrypType});
    Run(iwpriv, {ifname, set, QStringLiteral("SSID=") + bareSsid});
    Run(iwpriv, {ifname, set, QStringLiteral("WPAPSK=") + password});
    StartDhcp();
}

// Validates first, so a refused name or key leaves the interface and the link state untouched.
// Otherwise the settings are sent up to twice, with the link tested after each try.
int CWifiJoiner::Link(const QString& ssid, const QString& password, int index, bool quiet)
{
    const bool openAllowed = m_nSetUp == CWifiLinkState::AssistantSetUp;
    if (!IsValidSsid(ssid)) {
        Show(quiet, false, Text("网络名称无效，无法连接！"));
        return 1;
    }
    if (!IsValidKey(password, openAllowed)) {
        Show(quiet, false, Text("密码应为8到63个字符或64个十六进制数字，请重试！"));
        return 1;
    }

    InterfaceDownUp();
    Wifi_Info_Struct none;
    // An index outside the scan table uses this zeroed record: the upload set-up then gets WPAPSK
    // and TKIP, the assistant's gets empty modes.
    std::memset(&none, 0, sizeof none);
    const Wifi_Info_Struct& record =
        (index >= 0 && index < totalInfo && index < WifiInfoMax) ? myInfo[index] : none;
    const Security security = ChooseSecurity(m_nSetUp, record, password);
    qDebug().noquote() << security.strAuthMode;
    qDebug().noquote() << security.strEncrypType;
    const QString quoted = Quoted(ssid);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        JoinCommands(security, ssid, password);
        if (CheckSockLink()) {
            Show(quiet, true, Text("已成功连接") + quoted + Text("网络!"));
            CWifiLinkState::SetLinkSuc(m_nSetUp, quoted);
            // Only memory changes here; the file keeps the old network until SavePsdIni runs.
            m_ini.strSsid = quoted;
            m_ini.strPsd = password;
            m_ini.strAuthMode = security.strAuthMode;
            m_ini.strEncrypType = security.strEncrypType;
            return 1;
        }
        if (CheckDHCP()) {
            if (attempt == 1)
                Show(quiet, true, Text("初次连接失败，再次尝试连接，请稍候……"));
            else
                Show(quiet, false, Text("连接失败！密码可能不对，请重试!"));
        } else {
            // With no client running, one is started now, and after a first try the loop still
            // goes on to the second.
            StartDhcp();
            Show(quiet, false, Text("DHCP没有启动，请稍候再试"));
        }
        // Cleared after each failed try, so an earlier network is not reported as linked.
        CWifiLinkState::SetLinkSuc(m_nSetUp, QString());
    }
    return 1;
}

bool CWifiJoiner::StoredSettingsUsable() const
{
    // The file is ours, but what it holds becomes arguments of the driver's
    // tools: only values a join could have stored are used.
    static const QStringList kAuthModes = {QString(), QStringLiteral("WPAPSK"), QStringLiteral("WPA2PSK")};
    static const QStringList kEncrypTypes = {QString(), QStringLiteral("TKIP"), QStringLiteral("AES")};
    // The name is checked without its quotes, which would push a 32-byte name to 34. An empty
    // password passes for both set-ups.
    return IsValidSsid(Unquoted(m_ini.strSsid)) && IsValidKey(m_ini.strPsd, true) &&
           kAuthModes.contains(m_ini.strAuthMode) && kEncrypTypes.contains(m_ini.strEncrypType);
}

int CWifiJoiner::ReLink()
{
    if (m_ini.strSsid.isEmpty())
        return 0;
    if (!StoredSettingsUsable()) {
        qWarning("ReLink: the remembered network's settings are not usable");
        return 0;
    }
    // The upload set-up records the link that is up but still goes on to join again.
    if (CheckSockLink()) {
        CWifiLinkState::SetLinkSuc(m_nSetUp, m_ini.strSsid);
        // The assistant's set-up keeps a link that is up.
        if (m_nSetUp == CWifiLinkState::AssistantSetUp)
            return 1;
    }
    const QTime now = ZevNow().time();
    if (m_nSetUp != CWifiLinkState::AssistantSetUp && now < m_ini.timeReLink.addMSecs(kReLinkSpacingMs))
        qDebug("=========== ReLink() false=========================");

    InterfaceDownUp();
    qDebug("=========== ReLink() Begin:=========================");
    qDebug().noquote() << m_ini.strAuthMode;
    qDebug().noquote() << m_ini.strEncrypType;
    // The driver needs the bare name, while CWifiLinkState gets the quoted one.
    JoinCommands({m_ini.strAuthMode, m_ini.strEncrypType}, Unquoted(m_ini.strSsid), m_ini.strPsd);
    if (CheckSockLink()) {
        CWifiLinkState::SetLinkSuc(m_nSetUp, m_ini.strSsid);
    } else {
        if (!CheckDHCP())
            StartDhcp();
        CWifiLinkState::SetLinkSuc(m_nSetUp, QString());
    }
    qDebug("=========== ReLink() End=========================");
    // Stamped after the try whether or not it linked, then written with the rest of m_ini.
    m_ini.timeReLink = ZevNow().time();
    SavePsdIni();
    return 1;
}

QString CWifiJoiner::OfferedPassword(const QString& ssid) const
{
    for (const Wifi_Psd_Struct& entry : m_ini.vecPsd) {
        if (entry.strSsid == ssid)
            return entry.strPsd;
    }
    return QString();
}

// An update keeps the entry's place, so the one dropped at the limit is the one first added, not
// the one least recently used. One entry per name and at most 255 are also what CWifiIni::Decode
// requires.
void CWifiJoiner::RememberPassword(const QString& ssid, const QString& password)
{
    for (Wifi_Psd_Struct& entry : m_ini.vecPsd) {
        if (entry.strSsid == ssid) {
            entry.strPsd = password;
            return;
        }
    }
    if (m_ini.vecPsd.size() >= CWifiIni::MaxEntries)
        m_ini.vecPsd.removeFirst();
    m_ini.vecPsd.append({ssid, password});
}

void CWifiJoiner::LoadPsdIni()
{
    // The result can be ignored: a missing or refused file leaves m_ini with the constructor's
    // values.
    CWifiIni::Load(CWifiIni::Path(), m_ini);
}

void CWifiJoiner::SavePsdIni()
{
    if (!CWifiIni::Save(CWifiIni::Path(), m_ini))
        qWarning("wifi.ini could not be written");
}

// For the upload set-up this is empty until this very object's CheckSockLink has succeeded.
QString CWifiJoiner::GateWay() const
{
    return m_nSetUp == CWifiLinkState::AssistantSetUp ? CWifiLinkState::GateWay2() : m_strGateWay;
}

int CWifiJoiner::Port() const
{
    return m_nSetUp == CWifiLinkState::AssistantSetUp ? CWifiLinkState::Port2() : m_iPort;
}
