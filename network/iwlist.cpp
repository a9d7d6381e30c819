/*
 * Looks up a scanner command by its prefix and runs its handler against the driver; the results
 * stay in a global table that the dialogs read. A scan empties the table, opens the driver, runs
 * the handler and closes the driver. The handler triggers the scan, then reads in two nested
 * loops: the inner one grows the buffer until the results fit, the outer one waits and retries
 * while they are not ready. The walker then decodes the buffer into the table. The table has no
 * lock, so scanning and reading belong on one thread.
 */
#include "iwlist.h"

#include "CWifiScanDriver.h"
#include "CWifiScanWalker.h"
#include "CWifiSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

Wifi_Info_Struct myInfo[WifiInfoMax];
int totalInfo = 0;
bool isDebug = false;

namespace {

// The scan budget after a trigger, its first wait and each retry's wait.
const long kBudgetUs = 15000000;
const int kFirstWaitUs = 250000;
const int kRetryWaitUs = 100000;
const int kFirstBuffer = 4096;
// The request's length field is 16 bits wide.
const int kMaxBuffer = 0xFFFF;

// Waits usec, repeating an interrupted wait; false after another failure.
bool WaitFor(CWifiScanDriver& driver, int usec)
{
    for (;;) {
        const int error = driver.Wait(usec);
        if (error == 0)
            return true;
        // An interrupted wait starts again with the full usec, so interruptions lengthen it and
        // are not charged to the scan budget.
        if (error != EINTR && error != EAGAIN)
            return false;
    }
}

} // namespace

// Names that share a handler are aliases; find_command compares handlers, not names, to decide
// whether a prefix is ambiguous.
const iwlist_entry iwlist_cmds[] = {
    {"scanning", print_scanning_info, -1, 3, "[essid NNN] [last]"},
    {"frequency", print_freq_info, 0, 0, nullptr},
    {"channel", print_freq_info, 0, 0, nullptr},
    {"bitrate", print_bitrate_info, 0, 0, nullptr},
    {"rate", print_bitrate_info, 0, 0, nullptr},
    {"encryption", print_keys_info, 0, 0, nullptr},
    {"keys", print_keys_info, 0, 0, nullptr},
    {"power", print_pm_info, 0, 0, nullptr},
    {"txpower", print_txpower_info, 0, 0, nullptr},
    {"retry", print_retry_info, 0, 0, nullptr},
    {"ap", print_ap_info, 0, 0, nullptr},
    {"accesspoints", print_ap_info, 0, 0, nullptr},
    {"peers", print_ap_info, 0, 0, nullptr},
    {"event", print_event_capa_info, 0, 0, nullptr},
    {"auth", print_auth_info, 0, 0, nullptr},
    {"wpakeys", print_wpakeys_info, 0, 0, nullptr},
    {"genie", print_gen_ie_info, 0, 0, nullptr},
    {"modulation", print_modul_info, 0, 0, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

const iwlist_entry* find_command(const char* cmd)
{
    if (!cmd)
        return nullptr;
    // Only this many characters are compared, ignoring case: "scan" finds "scanning", while "a"
    // fits "ap" and "auth", whose handlers differ, and is ambiguous.
    const size_t len = std::strlen(cmd);
    const iwlist_entry* found = nullptr;
    bool ambiguous = false;
    for (const iwlist_entry* entry = iwlist_cmds; entry->cmd; ++entry) {
        if (strncasecmp(entry->cmd, cmd, len) != 0)
            continue;
        // Returns at once, even when earlier entries already matched in part.
        if (std::strlen(entry->cmd) == len)
            return entry;
        if (!found)
            found = entry;
        else if (entry->fn != found->fn)
            ambiguous = true;
    }
    if (!found) {
        std::fprintf(stderr, "iwlist: unknown command `%s' (check 'iwlist --help').\n", cmd);
        return nullptr;
    }
    if (ambiguous) {
        std::fprintf(stderr, "iwlist: command `%s' is ambiguous (check 'iwlist --help').\n", cmd);
        return nullptr;
    }
    return found;
}

void InitSearchInfo()
{
    // The walker expects a cleared table, and a scan that fails before walking leaves this count
    // of 0 standing.
    totalInfo = 0;
    for (Wifi_Info_Struct& record : myInfo) {
        std::memset(record.strAddress, 0, sizeof record.strAddress);
        std::memset(record.strEssid, 0, sizeof record.strEssid);
        record.bWpa = 0;
        record.bWpa2 = 0;
        record.bCcmp = 0;
        record.bTkip = 0;
        record.iQuality = 0;
    }
}

int print_scanning_info(CWifiScanDriver& driver, const char* ifname, char* args[], int count)
{
    int weVersion = 0;
    int maxQuality = 0;
    if (driver.GetRange(ifname, &weVersion, &maxQuality) < 0 || weVersion < 14) {
        std::fprintf(stderr, "%-8.16s  Interface doesn't support scanning.\n\n", ifname);
        return -1;
    }

    QByteArray essid;
    bool last = false;
    // With a count of 0 args is not touched, so it may be null.
    for (int i = 0; i < count; ++i) {
        // The name is consumed together with its keyword, so a network called "last" is not read
        // as the option. A closing "essid" without a name is ignored.
        if (!strcasecmp(args[i], "essid") && i + 1 < count)
            essid = QByteArray(args[++i]);
        else if (!strcasecmp(args[i], "last"))
            last = true;
    }

    // Stays 0 when no scan was started, by option or for lack of permission: the first read then
    // follows without delay.
    int waitUs = 0;
    long budgetUs = kBudgetUs;
    if (!last) {
        const int error = driver.Trigger(ifname, essid);
        if (error == 0) {
            waitUs = kFirstWaitUs;
            budgetUs -= waitUs;
        } else if (error != EPERM) {
            // Without the right to start a scan, whatever the driver still holds is read.
            std::fprintf(stderr, "%-8.16s  Interface doesn't support scanning : %s\n\n", ifname,
                         std::strerror(error));
            return -1;
        }
    }

    int size = kFirstBuffer;
    std::unique_ptr<char[]> buffer;
    int length = 0;
    for (;;) {
        if (!WaitFor(driver, waitUs)) {
            std::fprintf(stderr, "Unhandled signal - exiting...\n");
            return -1;
        }
        int error = 0;
        for (;;) {
            // The earlier contents are not copied, as each read fills the buffer from its start.
            buffer.reset(new (std::nothrow) char[size]);
            if (!buffer) {
                std::fprintf(stderr, "%s: Allocation failed\n", "print_scanning_info");
                return -1;
            }
            length = 0;
            error = driver.Read(ifname, buffer.get(), size, &length);
            // Only a too-small buffer is worth another round, and only above version 16 and below
            // the size limit; otherwise the error goes to the checks below.
            if (error != E2BIG || weVersion <= 16 || size >= kMaxBuffer)
                break;
            // Takes the driver's length if that is larger, else doubles: 4096, 8192, 16384, 32768,
            // then 65535 instead of 65536.
            const int wanted = length > size ? length : size * 2;
            size = wanted < kMaxBuffer ? wanted : kMaxBuffer;
        }
        if (error == 0)
            break;
        if (error == EAGAIN) {
            waitUs = kRetryWaitUs;
            // Only planned waits are charged, not time spent reading. After a trigger 14750000
            // remain, which allows 147 retries of 100000; the next "not ready" makes the budget
            // negative and ends the scan with -2.
            budgetUs -= waitUs;
            if (budgetUs > 0)
                continue;
        }
        std::fprintf(stderr, "%-8.16s  Failed to read scan data : %s\n\n", ifname, std::strerror(error));
        return -2;
    }

    if (length <= 0) {
        if (isDebug)
            std::printf("%-8.16s  No scan results\n\n", ifname);
        return 0;
    }
    // A driver claiming more than it was given room for is held to the buffer.
    if (length > size)
        length = size;
    if (isDebug)
        std::printf("%-8.16s  Scan completed :\n", ifname);
    // Only the length the driver reported is walked, not the whole buffer, whose remaining bytes
    // were never initialised.
    CWifiScanWalker::Walk(buffer.get(), length, weVersion, maxQuality, myInfo, WifiInfoMax, totalInfo);
    return 0;
}

int iwlist_scan()
{
    InitSearchInfo();
    // A prefix of "scanning"; a new command starting with "scan" but with another handler would
    // make this lookup ambiguous.
    const iwlist_entry* entry = find_command("scan");
    if (!entry)
        return 1;
    CWifiScanDriver* driver = CWifiScanDriver::Get();
    if (driver->Open() < 0) {
        std::perror("socket");
        return -1;
    }
    // The local keeps the bytes alive while the handler uses the pointer from constData.
    const QByteArray ifname = CWifiSettings::InterfaceName().toLocal8Bit();
    // The handler's result is dropped, so the driver is closed on success and failure alike;
    // callers judge the scan by totalInfo.
    entry->fn(*driver, ifname.constData(), nullptr, 0);
    driver->Close();
    return 0;
}
