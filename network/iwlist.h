#pragma once

#include "Wifi_Info_Struct.h"

class CWifiScanDriver;

// The program-wide Wi-Fi scan table: the networks the last scan heard. Only the
// GUI thread scans and reads it; it stays valid until the next scan.
extern Wifi_Info_Struct myInfo[WifiInfoMax];
extern int totalInfo;
// Console report of the scanner (every event, the names checked); off.
extern bool isDebug;

// One command of the scanner: the driver, the interface, its options.
typedef int (*iwlist_handler)(CWifiScanDriver& driver, const char* ifname, char* args[], int count);

struct iwlist_entry
{
    const char* cmd;
    iwlist_handler fn;
    int min_count;
    int max_count;
    const char* argsname;
};

// The command table; an entry with a null name ends it.
extern const iwlist_entry iwlist_cmds[];

// The entry of a command name: a full match wins, else the first partial one;
// partial matches of different handlers are ambiguous. nullptr (with a line to
// the error stream) when nothing or more than one handler matches.
const iwlist_entry* find_command(const char* cmd);

// Empties the table: count 0, addresses, names, WPA/WPA2/CCMP/TKIP flags and
// qualities cleared (every network's encryption event sets its own flag).
void InitSearchInfo();

// Scans the Wi-Fi interface (CWifiSettings) into the table: 0 once the socket
// was open whatever the scan found, 1 when the command lookup fails, -1 when
// the socket cannot be opened. Blocks for up to about 15 seconds.
int iwlist_scan();

// The scan on one interface: trigger, wait, read (growing the buffer, retrying
// while the results are not ready) and walk. Options "essid NAME" (scan for
// that network) and "last" (read the results already held). 0 read and
// walked, -1 cannot scan (range, trigger, memory, wait), -2 results unreadable.
int print_scanning_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);

// The console reports of the other commands (iwlist_reports.cpp), each from
// the driver's range record and one get-request: frequencies, bit rates,
// keys, power management, transmit power, retry limits, peers, event
// capabilities, authentication, WPA keys, generic elements, modulations.
// The report is printed only while isDebug is set; a driver without the
// information gets its line on the error stream always (result -1, else 0).
int print_freq_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_bitrate_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_keys_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_pm_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_txpower_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_retry_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_ap_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_event_capa_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_auth_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_wpakeys_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_gen_ie_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
int print_modul_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count);
