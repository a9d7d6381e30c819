#pragma once

// One network heard by the last Wi-Fi scan, as the scan table keeps it. A plain
// record: the walker fills it from the driver's event stream, the dialogs list
// it and the join takes its security flags.
struct Wifi_Info_Struct
{
    char strAddress[100];  // access point's hardware address, "00:1A:2B:3C:4D:5E", NUL-terminated
    char strEssid[200];    // network name bytes as the driver gave them (at most 32), NUL-terminated
    unsigned char bEncode; // the network's encryption event said encryption is on
    unsigned char bWpa;    // a WPA element was seen
    unsigned char bWpa2;   // an RSN (WPA2) element was seen
    unsigned char bCcmp;   // an element named CCMP ("AES")
    unsigned char bTkip;   // an element named TKIP, or was too short to name its ciphers
    int iQuality;          // link quality in percent of the driver's maximum
};

// Records of the scan table.
enum
{
    WifiInfoMax = 255
};
