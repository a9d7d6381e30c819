#include "CWifiScanWalker.h"

#include "iwlist.h"

#include <iwlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const unsigned char kWpaOui[3] = {0x00, 0x50, 0xF2};
const unsigned char kRsnOui[3] = {0x00, 0x0F, 0xAC};

enum
{
    CipherTkip = 2,
    CipherCcmp = 4
};

void TakeSuite(const unsigned char* suite, const unsigned char* oui, Wifi_Info_Struct& record)
{
    if (std::memcmp(suite, oui, 3) != 0)
        return;
    if (suite[3] == CipherTkip)
        record.bTkip = 1;
    else if (suite[3] == CipherCcmp)
        record.bCcmp = 1;
}

unsigned Le16(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

// One RSN or WPA element of ielen bytes (already cut at the payload's end).
void ParseElement(const unsigned char* ie, int ielen, Wifi_Info_Struct& record)
{
    const unsigned char* oui = nullptr;
    int offset = 2;
    if (ie[0] == 0x30) {
        if (ielen < 4)
            return;
        oui = kRsnOui;
    } else {
        if (ielen < 8 || std::memcmp(ie + offset, kWpaOui, 3) != 0 || ie[offset + 3] != 0x01)
            return;
        oui = kWpaOui;
        offset += 4;
    }
    if (oui == kRsnOui)
        record.bWpa2 = 1;
    else
        record.bWpa = 1;
    if (isDebug)
        std::printf(oui == kRsnOui ? "IEEE 802.11i/WPA2 Version %u\n" : "WPA Version %u\n",
                    Le16(ie + offset));
    offset += 2;

    // An element that stops before naming its ciphers means the default, TKIP.
    if (ielen < offset + 4) {
        record.bTkip = 1;
        return;
    }
    TakeSuite(ie + offset, oui, record);
    offset += 4;
    if (ielen < offset + 2) {
        record.bTkip = 1;
        return;
    }
    const int count = int(Le16(ie + offset));
    offset += 2;
    if (ielen < offset + 4 * count)
        return;
    for (int i = 0; i < count; ++i, offset += 4)
        TakeSuite(ie + offset, oui, record);
    if (isDebug && ielen >= offset + 2) {
        const int auths = int(Le16(ie + offset));
        std::printf("                        Authentication Suites (%d)\n", auths);
    }
}

void ClearRecord(Wifi_Info_Struct& record)
{
    std::memset(&record, 0, sizeof record);
}

// The payload of a pointer event, or nullptr when its length runs past the
// event or past the end of the data the driver gave: the driver's lengths
// are never trusted to stay inside what was read. A cut payload is dropped
// whole, as the library drops one longer than its kind allows.
const char* Payload(const void* pointer, int length, const char* eventEnd, const char* dataEnd)
{
    const char* p = static_cast<const char*>(pointer);
    if (!p || length < 0)
        return nullptr;
    const char* end = eventEnd < dataEnd ? eventEnd : dataEnd;
    if (p > end || length > end - p)
        return nullptr;
    return p;
}

} // namespace

int CWifiScanWalker::Quality(int quality, int maxQuality)
{
    if (maxQuality <= 0)
        return 0;
    return int(double(quality) * 100.0 / double(maxQuality));
}

bool CWifiScanWalker::IsListedName(const Wifi_Info_Struct& record)
{
    if (record.strEssid[0] == '\0')
        return false;
    for (size_t i = 0; i < sizeof record.strEssid && record.strEssid[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(record.strEssid[i]) & 0x80)
            return false;
    }
    return true;
}

void CWifiScanWalker::ParseGenericElements(const unsigned char* payload, int length, Wifi_Info_Struct& record)
{
    if (!payload || length < 2)
        return;
    int offset = 0;
    while (offset <= length - 2) {
        const unsigned char id = payload[offset];
        const int declared = payload[offset + 1] + 2;
        const int ielen = declared < length - offset ? declared : length - offset;
        if (id == 0x30 || id == 0xDD)
            ParseElement(payload + offset, ielen, record);
        offset += declared;
    }
}

int CWifiScanWalker::Walk(const char* buffer, int length, int weVersion, int maxQuality,
                          Wifi_Info_Struct* table, int capacity, int& total)
{
    total = 0;
    if (!buffer || length <= 0 || !table || capacity <= 0)
        return 0;

    // The event library reads an event's fixed part whole, also where the
    // results end inside it: it walks a copy with zeroed room behind them, and
    // a payload that runs past the end of the results is dropped (Payload).
    std::vector<char> copy(buffer, buffer + length);
    copy.resize(size_t(length) + 2 * sizeof(struct iw_event), '\0');
    buffer = copy.data();
    // For the point events of older drivers (version 18 and below) the library
    // copies as much as the event's 16-bit length declares into the event it
    // fills: that event has room for all of it.
    std::vector<struct iw_event> room(1 + 0x10000 / sizeof(struct iw_event));
    struct iw_event& event = room.front();
    struct stream_descr stream;
    iw_init_event_stream(&stream, copy.data(), length);
    int current = -1;
    bool full = false;
    int events = 0;
    int ret = 0;
    const char* dataEnd = buffer + length;
    for (;;) {
        // A pointer event never spans values: it starts where the stream stands.
        const char* eventStart = stream.current;
        if (full || (ret = iw_extract_event_stream(&stream, &event, weVersion)) <= 0)
            break;
        const char* eventEnd =
            event.len > 0 && event.len <= dataEnd - eventStart ? eventStart + event.len : dataEnd;
        ++events;
        if (isDebug)
            std::printf("****%0X:%d****\n", event.cmd, total);
        // Events the library does not know carry no value.
        if (ret != 1)
            continue;
        if (event.cmd == SIOCGIWAP) {
            if (current < 0) {
                current = 0;
            } else if (IsListedName(table[current])) {
                if (current + 1 >= capacity) {
                    full = true;
                    break;
                }
                ++current;
            } else {
                // The rejected network leaves nothing behind: its security flags
                // would otherwise choose the modes of the one that replaces it.
                ClearRecord(table[current]);
            }
            total = current + 1;
            char text[32];
            iw_ether_ntop(reinterpret_cast<const struct ether_addr*>(event.u.ap_addr.sa_data), text);
            std::snprintf(table[current].strAddress, sizeof table[current].strAddress, "%s", text);
            continue;
        }
        if (current < 0)
            continue;
        Wifi_Info_Struct& record = table[current];
        switch (event.cmd) {
        case SIOCGIWESSID:
            if (event.u.essid.flags) {
                std::memset(record.strEssid, 0, sizeof record.strEssid);
                const char* name = Payload(event.u.essid.pointer, event.u.essid.length, eventEnd, dataEnd);
                int n = event.u.essid.length;
                if (n > IW_ESSID_MAX_SIZE)
                    n = IW_ESSID_MAX_SIZE;
                for (int i = 0; name && i < n && name[i] != '\0'; ++i)
                    record.strEssid[i] = name[i];
                if (isDebug)
                    std::printf("****essid:%s****\n", record.strEssid);
            }
            break;
        case SIOCGIWENCODE:
            record.bEncode = (event.u.data.flags & IW_ENCODE_DISABLED) ? 0 : 1;
            break;
        case IWEVGENIE:
            if (const char* elements = Payload(event.u.data.pointer, event.u.data.length, eventEnd, dataEnd))
                ParseGenericElements(reinterpret_cast<const unsigned char*>(elements), event.u.data.length,
                                     record);
            break;
        case IWEVQUAL:
            record.iQuality = Quality(event.u.qual.qual, maxQuality);
            break;
        default:
            break;
        }
    }
    return events;
}
