#pragma once

#include "Wifi_Info_Struct.h"

// The pure half of the Wi-Fi scanner: walks the scan-result event stream a
// wireless-extensions driver answers with and fills the scan table. No socket,
// no driver, no global: the buffer, the driver's version and maximum quality
// come in, the records and their count go out.
class CWifiScanWalker
{
public:
    // Walks length bytes of results into table (capacity records, cleared by
    // the caller) and sets total. A network whose name is empty or holds bytes
    // of 0x80 and above is overwritten by the next one; the last network heard
    // is kept whatever its name. Once capacity networks are kept, the rest of
    // the stream is ignored. A name or element run whose length runs past its
    // event or past length is dropped. Returns the number of events walked.
    static int Walk(const char* buffer, int length, int weVersion, int maxQuality, Wifi_Info_Struct* table,
                    int capacity, int& total);

    // The WPA (vendor 00-50-F2 type 1) and RSN elements of one generic-element
    // payload set the record's WPA, WPA2, CCMP and TKIP flags; other elements
    // and elements that fail their checks change nothing. An element's length
    // is cut at the end of the payload.
    static void ParseGenericElements(const unsigned char* payload, int length, Wifi_Info_Struct& record);

    // Quality in percent of the driver's maximum, truncated; 0 for a maximum of 0.
    static int Quality(int quality, int maxQuality);

    // A name the dialogs may list among the others: not empty, 7-bit bytes only.
    static bool IsListedName(const Wifi_Info_Struct& record);
};
