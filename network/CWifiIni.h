#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVector>

// One remembered network: its name as the scan listed it (no quotes) and the
// password last confirmed for it.
struct Wifi_Psd_Struct
{
    QString strSsid;
    QString strPsd;
};

// What "wifi.ini" keeps across restarts: the remembered networks and the full
// settings of the last joined network, so the upload can re-join it unattended.
struct CWifiIniData
{
    QString strIniVer;
    QVector<Wifi_Psd_Struct> vecPsd;
    QString strSsid; // the last joined network in one pair of double quotes
    QString strPsd;
    QString strAuthMode;
    QString strEncrypType;
    QTime timeReLink;
};

// "wifi.ini" beside the executable: a QDataStream (version 7, big-endian) of
// the tag "1.0.00617", the count of networks, each network's SSID and
// password, the last SSID, password, AuthMode and EncrypType, and the time of
// the last relink as milliseconds since midnight (0xFFFFFFFF when none).
//
// The file holds passwords in the clear, because the relink needs them: it is
// written through an atomic replace readable by its owner alone, and neither
// its contents nor a password read from it are ever logged.
class CWifiIni
{
public:
    enum
    {
        MaxEntries = 255
    };
    enum LoadResult
    {
        Loaded,  // data holds the file
        Missing, // no file (or it cannot be opened): data unchanged
        Refused  // another tag or a damaged file: deleted, data unchanged
    };

    static QString Tag();
    static QString Path();

    static int Load(const QString& path, CWifiIniData& data);
    // false when the file could not be replaced; the old one then stays whole.
    static bool Save(const QString& path, const CWifiIniData& data);

    static QByteArray Encode(const CWifiIniData& data);
    // false for another tag than data.strIniVer, a count outside 0-255, a
    // network listed twice, an AuthMode other than WPAPSK, WPA2PSK or empty,
    // an EncrypType other than TKIP, AES or empty, a relink time of a day or
    // more, or a stream that ends or breaks before the last field; data is
    // then unchanged.
    static bool Decode(const QByteArray& bytes, CWifiIniData& data);
};
