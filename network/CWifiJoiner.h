#pragma once

#include "CWifiIni.h"
#include "Wifi_Info_Struct.h"

#include <QString>
#include <QTime>
#include <QVector>

#include <functional>

// Joins Wi-Fi networks secured with a pre-shared key (the assistant's set-up
// also open ones) by running the card's tools one after another (interface
// down and up, the driver's private settings through iwpriv, the DHCP client),
// judges from the interface's own address whether a link is up and derives the
// peer of every upload over Wi-Fi, the network's gateway.
//
// Free of widgets, so that both Wi-Fi dialogs and the upload thread's unseen
// re-join share it. Commands run through the command runner with argument
// lists: an SSID or a password is always one argument, whatever it holds.
// Every operation blocks its caller until it ends.
class CWifiJoiner
{
public:
    // Progress and outcome for the dialog's status line (ok: blue, else red).
    using StatusFn = std::function<void(bool ok, const QString& text)>;

    struct Security
    {
        QString strAuthMode;
        QString strEncrypType;
    };

    // setUp: CWifiLinkState::UploadSetUp or AssistantSetUp, whose link state,
    // gateway, security choice and relink this joiner follows.
    explicit CWifiJoiner(int setUp);

    int SetUp() const { return m_nSetUp; }
    // Without a status function the joiner reports nothing (the unseen re-join).
    void SetStatus(StatusFn status) { m_status = status; }

    // A system interface named as the Wi-Fi interface exists.
    bool CheckRa0() const;
    // The link test: the Wi-Fi interface has an IPv4 address that is not an
    // automatic link-local one. Then also sets the gateway.
    bool CheckSockLink();
    // A DHCP client process is running (looked for afresh each time).
    bool CheckDHCP();

    // The scan button's work after the list was emptied: loads the driver when
    // the interface is missing, brings it up, scans, checks DHCP and drops the
    // last network unless it is one of the maker's (name starting "VKT").
    // Returns the networks listed (totalInfo).
    int Scan();

    // Joins ssid (the bare name as listed) with password, its security from
    // scan record index; reports progress unless quiet. Returns 1; the outcome
    // is the link state (CWifiLinkState::LinkSuc). A name or password that is
    // not valid for WPA runs nothing.
    int Link(const QString& ssid, const QString& password, int index, bool quiet);
    // Re-joins the last joined network with its stored settings: 0 (nothing
    // run) when none is remembered, else 1 whether or not a link came up.
    int ReLink();

    // The password last confirmed for ssid, else empty.
    QString OfferedPassword(const QString& ssid) const;
    // Replaces the remembered password of ssid or remembers it anew (the
    // oldest entry gives way once 255 are kept).
    void RememberPassword(const QString& ssid, const QString& password);

    void LoadPsdIni();
    void SavePsdIni();

    // The gateway the last successful link test found (the assistant set-up
    // keeps it program-wide), and the upload port.
    QString GateWay() const;
    int Port() const;

    // AuthMode and EncrypType from a scan record's flags, as each set-up chooses.
    static Security ChooseSecurity(int setUp, const Wifi_Info_Struct& record, const QString& password);
    // 1-32 bytes, no NUL or control character.
    static bool IsValidSsid(const QString& ssid);
    // 8-63 printable ASCII characters or 64 hex digits; empty when allowEmpty.
    static bool IsValidKey(const QString& key, bool allowEmpty);
    // Drops the last record when more than one was heard, unless its name
    // starts with "VKT" in any case.
    static void DropUnlistedLast(const Wifi_Info_Struct* table, int& total);

    // A message of the set-up's dialog, translated in its context.
    QString Text(const char* source) const;

    // The join state the file keeps (CWifiIni) and the relink's time of day.
    CWifiIniData m_ini;
    int m_nSelRow = -1;
    QString m_strGateWay;
    int m_iPort;

private:
    void Show(bool quiet, bool ok, const QString& text) const;
    int Run(const QString& program, const QStringList& args);
    void InterfaceDownUp();
    // The driver settings and the DHCP client of one try.
    void JoinCommands(const Security& security, const QString& bareSsid, const QString& password);
    void StartDhcp();
    bool StoredSettingsUsable() const;

    int m_nSetUp;
    StatusFn m_status;
};
