#pragma once

#include <QString>

// What the last join or relink of each Wi-Fi set-up found, program-wide: the
// quoted SSID of the network found linked (empty: no link), and for the
// assistant's set-up the gateway and port of its peer. Written by a relink in a
// test's upload thread and read by the dialogs in the GUI thread, so every
// access takes the lock.
class CWifiLinkState
{
public:
    enum
    {
        UploadSetUp = 1,    // QDlgSetWifi: the TCP upload transport
        AssistantSetUp = 2, // QDlgSetWifi2: the assistant link to a phone hotspot
        DefaultPort = 5005
    };

    static QString LinkSuc(int setUp);
    static void SetLinkSuc(int setUp, const QString& ssid);

    // The assistant set-up's peer (QDlgSetWifi2::strGateWay and iPort).
    static QString GateWay2();
    static void SetGateWay2(const QString& gateWay);
    static int Port2();
    static void SetPort2(int port);

    // All back to the start of the program (tests).
    static void Reset();
};
