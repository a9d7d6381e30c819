// The console reports of the scanner's command table besides the scan: each
// reads the driver's range record and makes one get-request, and prints what
// the interface offers. The report goes to standard output only while
// isDebug is set; the line saying that the driver has no such information
// goes to the error stream always. Every count and length the driver hands
// back is held to the room its record or our buffer has.

#include "CWifiScanDriver.h"
#include "CWifiScanWalker.h"
#include "iwlist.h"

#include <iwlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The attribute lets the compiler check each call against its format string: parameter 1 is the
// format and the values start at parameter 2.
void Out(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Out(const char* format, ...)
{
    // Only the printing is skipped. The callers' requests and text formatting still run, so
    // isDebug changes what appears, not what is asked of the driver or returned.
    if (!isDebug)
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

// The field %-8.16s pads the interface name to 8 columns and stops after 16 characters. The report
// headings use the same field, so their texts line up for names of up to 8 characters.
void NoInformation(const char* ifname, const char* what)
{
    std::fprintf(stderr, "%-8.16s  no %s information.\n\n", ifname, what);
}

// The range record with its list counts held to the lists' sizes; false
// (after the error line) when the driver gives none.
bool Range(CWifiScanDriver& driver, const char* ifname, iw_range& range, const char* what)
{
    // Whatever the driver leaves unwritten then reads as zero, which the reports take as an empty
    // list or an absent capability.
    std::memset(&range, 0, sizeof range);
    if (driver.GetRangeRecord(ifname, &range) < 0) {
        // The error line is written here, so a report whose Range call fails has only to return
        // -1.
        NoInformation(ifname, what);
        return false;
    }
    // These counts bound the loops over the record's fixed arrays: 40 frequencies claimed for a
    // list of 32 become 32. The explicit __u8 is needed because the count is a byte and the limit
    // an int, from which std::min can't deduce one type.
    range.num_frequency = std::min<__u8>(range.num_frequency, IW_MAX_FREQUENCIES);
    range.num_bitrates = std::min<__u8>(range.num_bitrates, IW_MAX_BITRATES);
    range.num_encoding_sizes = std::min<__u8>(range.num_encoding_sizes, IW_MAX_ENCODING_SIZES);
    range.num_txpower = std::min<__u8>(range.num_txpower, IW_MAX_TXPOWER);
    return true;
}

// The request carries data both ways: the caller sets a buffer, length or selector in it, and the
// answer comes back in the same union. On false, its fields must not be read as an answer.
bool Get(CWifiScanDriver& driver, const char* ifname, int code, iwreq& request)
{
    return driver.GetRequest(ifname, code, &request) == 0;
}

// The bytes the driver says it put into a buffer of room bytes, never more.
int Filled(int length, int room)
{
    // The inner min caps the length and the outer max turns a negative one into nothing: with room
    // for 64, a length of 70 gives 64 and -1 gives 0.
    return std::max(0, std::min(length, room));
}

} // namespace

// Fails only when there is no range record. If the current frequency can't be had, that line is
// left out and the result is still 0.
int print_freq_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "frequency"))
        return -1;
    char text[128];
    if (range.num_frequency > 0) {
        Out("%-8.16s  %d channels in total; available frequencies :\n", ifname, range.num_channels);
        // The walk goes by num_frequency, which Range has limited. num_channels is only printed
        // and may differ from the number of entries listed.
        for (int k = 0; k < range.num_frequency; ++k) {
            // The record stores a frequency as mantissa and exponent: 2437 with exponent 6 becomes
            // 2.437e9 Hz, and the helper picks the unit for the text.
            iw_print_freq_value(text, sizeof text, iw_freq2float(&range.freq[k]));
            Out("          Channel %.2d : %s\n", range.freq[k].i, text);
        }
    } else {
        Out("%-8.16s  %d channels\n", ifname, range.num_channels);
    }
    iwreq request;
    std::memset(&request, 0, sizeof request);
    if (Get(driver, ifname, SIOCGIWFREQ, request)) {
        const double freq = iw_freq2float(&request.u.freq);
        // The channel is looked up by matching the frequency against the range list, so this needs
        // the record read above: 2.437e9 gives 6 when the driver lists it as channel 6.
        iw_print_freq(text, sizeof text, freq, iw_freq_to_channel(freq, &range), request.u.freq.flags);
        Out("          Current %s\n", text);
    }
    Out("\n");
    return 0;
}

// Rates are in bits per second, so 54000000 prints as 54 Mb/s. One text buffer serves all lines,
// since each is printed before the next is formatted.
int print_bitrate_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "bit-rate"))
        return -1;
    char text[128];
    Out("%-8.16s  %d available bit-rates :\n", ifname, range.num_bitrates);
    for (int k = 0; k < range.num_bitrates; ++k) {
        iw_print_bitrate(text, sizeof text, range.bitrate[k]);
        Out("          %s\n", text);
    }
    iwreq request;
    std::memset(&request, 0, sizeof request);
    if (Get(driver, ifname, SIOCGIWRATE, request)) {
        iw_print_bitrate(text, sizeof text, request.u.bitrate.value);
        // An equals sign marks a rate that is fixed; a colon marks one the driver may change by
        // itself.
        Out("          Current Bit Rate%c%s\n", request.u.bitrate.fixed ? '=' : ':', text);
    }
    Out("\n");
    return 0;
}

// Key sizes are stored in bytes and shown in bits: 5 prints as 40 bits and 13 as 104.
int print_keys_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "encryption key"))
        return -1;
    Out("%-8.16s  %d key sizes :", ifname, range.num_encoding_sizes);
    for (int k = 0; k < range.num_encoding_sizes; ++k)
        Out(" %d bits", range.encoding_size[k] * 8);
    Out("\n          %d keys available\n", range.max_encoding_tokens);
    unsigned char key[IW_ENCODING_TOKEN_MAX];
    std::memset(key, 0, sizeof key);
    iwreq request;
    std::memset(&request, 0, sizeof request);
    // The driver writes the key through this pointer, and length tells it the room. On return the
    // same length field holds the key's size, so both must be set after the memset and before the
    // request.
    request.u.data.pointer = key;
    request.u.data.length = sizeof key;
    if (Get(driver, ifname, SIOCGIWENCODE, request)) {
        const int flags = request.u.data.flags;
        const int length = Filled(request.u.data.length, int(sizeof key));
        // An empty key counts as off even when the disabled flag is clear, so iw_print_key is
        // called only with at least one byte.
        if ((flags & IW_ENCODE_DISABLED) || length == 0) {
            Out("          Current key : off\n");
        } else {
            // Three characters for each key byte cover two hex digits and a separator; with 64
            // bytes that makes 64 * 3 + 16 = 208.
            char text[IW_ENCODING_TOKEN_MAX * 3 + 16];
            iw_print_key(text, sizeof text, key, length, flags);
            // The flags word holds two things: its low byte is the key's index, and the higher
            // bits carry modes such as restricted.
            Out("          Current key [%d] : %s\n", flags & IW_ENCODE_INDEX, text);
            Out("          Security mode : %s\n", (flags & IW_ENCODE_RESTRICTED) ? "restricted" : "open");
        }
    }
    Out("\n");
    return 0;
}

// Prints the shortest and longest power-saving period, then the current setting. Without the
// period flag, min_pmp and max_pmp are not taken as a range.
int print_pm_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "power management"))
        return -1;
    // The value helpers need the Wireless Extensions version the driver was built with, since the
    // scale of relative values depends on it.
    const int we = range.we_version_compiled;
    char text[128];
    if (range.pmp_flags & IW_POWER_PERIOD) {
        // The added MIN or MAX flag makes the helper label the value as that end of the range;
        // pmp_flags tells it what kind of value it is.
        iw_print_pm_value(text, sizeof text, range.min_pmp, range.pmp_flags | IW_POWER_MIN, we);
        Out("%-8.16s  Power management%s\n", ifname, text);
        iw_print_pm_value(text, sizeof text, range.max_pmp, range.pmp_flags | IW_POWER_MAX, we);
        Out("                          %s\n", text);
    } else {
        Out("%-8.16s  no power period range\n", ifname);
    }
    iwreq request;
    std::memset(&request, 0, sizeof request);
    if (Get(driver, ifname, SIOCGIWPOWER, request)) {
        // When power management is off, the value and flags say nothing useful, so they are read
        // only in the other branch.
        if (request.u.power.disabled) {
            Out("          Current mode:off\n");
        } else {
            iw_print_pm_value(text, sizeof text, request.u.power.value, request.u.power.flags, we);
            Out("          Current%s\n", text);
            // The text buffer now takes the mode, so the value formatted before must already have
            // been printed.
            iw_print_pm_mode(text, sizeof text, request.u.power.flags);
            Out("          %s\n", text);
        }
    }
    Out("\n");
    return 0;
}

// Lists the power levels the driver offers, then the level in use; a failed request for the latter
// still returns 0.
int print_txpower_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "transmit-power"))
        return -1;
    char text[128];
    Out("%-8.16s  %d available transmit-powers :\n", ifname, range.num_txpower);
    for (int k = 0; k < range.num_txpower; ++k) {
        iw_param power;
        std::memset(&power, 0, sizeof power);
        // The list holds bare numbers, and one capability word gives the unit for all of them: 20
        // means 20 dBm or 20 mW depending on txpower_capa. Each entry is therefore wrapped in an
        // iw_param, the form the helper takes.
        power.value = range.txpower[k];
        power.flags = range.txpower_capa;
        iw_print_txpower(text, sizeof text, &power);
        Out("          %s\n", text);
    }
    iwreq request;
    std::memset(&request, 0, sizeof request);
    if (Get(driver, ifname, SIOCGIWTXPOW, request)) {
        // A radio that is switched off is reported as such, before its power value could be shown
        // as a real level.
        if (request.u.txpower.disabled) {
            Out("          Current Tx-Power=off\n");
        } else {
            iw_print_txpower(text, sizeof text, &request.u.txpower);
            Out("          Current Tx-Power%c%s\n", request.u.txpower.fixed ? '=' : ':', text);
        }
    }
    Out("\n");
    return 0;
}

int print_retry_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "retry limit/lifetime"))
        return -1;
    const int we = range.we_version_compiled;
    char text[128];
    // Only the limit, a number of attempts, is shown as a range. A driver that offers just a retry
    // lifetime gets the other line.
    if (range.retry_capa & IW_RETRY_LIMIT) {
        iw_print_retry_value(text, sizeof text, range.min_retry, IW_RETRY_LIMIT | IW_RETRY_MIN, we);
        Out("%-8.16s  Retry%s\n", ifname, text);
        iw_print_retry_value(text, sizeof text, range.max_retry, IW_RETRY_LIMIT | IW_RETRY_MAX, we);
        Out("               %s\n", text);
    } else {
        Out("%-8.16s  no retry limit range\n", ifname);
    }
    iwreq request;
    std::memset(&request, 0, sizeof request);
    if (Get(driver, ifname, SIOCGIWRETRY, request)) {
        if (request.u.retry.disabled) {
            Out("          Current mode:off\n");
        } else {
            // The current setting is printed with the driver's own flags, so it may be a limit or
            // a lifetime whatever the range above showed.
            iw_print_retry_value(text, sizeof text, request.u.retry.value, request.u.retry.flags, we);
            Out("          Current%s\n", text);
        }
    }
    Out("\n");
    return 0;
}

int print_ap_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "peer/access-point"))
        return -1;
    // Up to IW_MAX_AP addresses, then (when flagged) as many qualities.
    char buffer[(sizeof(sockaddr) + sizeof(iw_quality)) * IW_MAX_AP];
    std::memset(buffer, 0, sizeof buffer);
    iwreq request;
    std::memset(&request, 0, sizeof request);
    request.u.data.pointer = buffer;
    // Here length counts entries, not bytes: the buffer has room for an address and a quality for
    // each of the IW_MAX_AP entries.
    request.u.data.length = IW_MAX_AP;
    if (!Get(driver, ifname, SIOCGIWAPLIST, request)) {
        NoInformation(ifname, "peer/access-point");
        return -1;
    }
    const int count = Filled(request.u.data.length, IW_MAX_AP);
    const sockaddr* addresses = reinterpret_cast<const sockaddr*>(buffer);
    // The qualities follow the last address actually returned, not the room for all of them. With
    // 3 addresses of 16 bytes they start at byte 48, so count must be known first.
    const iw_quality* qualities = reinterpret_cast<const iw_quality*>(buffer + sizeof(sockaddr) * count);
    Out("%-8.16s  %d peers/access-points in range:\n", ifname, count);
    for (int k = 0; k < count; ++k) {
        char address[32];
        iw_sawap_ntop(&addresses[k], address);
        // A nonzero flags field says that qualities were supplied. Without it the bytes behind the
        // addresses mean nothing and only the address is printed.
        if (request.u.data.flags) {
            char text[128];
            iw_print_stats(text, sizeof text, &qualities[k], &range, 1);
            Out("    %s : %s\n", address, text);
        } else {
            Out("    %s\n", address);
        }
    }
    Out("\n");
    return 0;
}

// The driver announces its events as a bit map spread over 32-bit words; the report tests each
// code of the table below against it.
int print_event_capa_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "event capability"))
        return -1;
    static const struct
    {
        int code;
        const char* name;
    } kEvents[] = {
        {SIOCGIWTHRSPY, "Spy threshold crossed"},
        {SIOCGIWAP, "New access point/cell address"},
        {SIOCGIWSCAN, "Scan request completed"},
        {SIOCGIWESSID, "Network name changed"},
        {SIOCGIWENCODE, "Encryption key changed"},
        {IWEVTXDROP, "Packet dropped after too many retries"},
        {IWEVQUAL, "Link quality"},
        {IWEVCUSTOM, "Driver text"},
        {IWEVREGISTERED, "Node registered"},
        {IWEVEXPIRED, "Node expired"},
        {IWEVGENIE, "Generic information element"},
        {IWEVMICHAELMICFAILURE, "Michael MIC failure"},
        {IWEVASSOCREQIE, "Association request elements"},
        {IWEVASSOCRESPIE, "Association response elements"},
        {IWEVPMKIDCAND, "PMKID candidate"},
    };
    iwreq request;
    std::memset(&request, 0, sizeof request);
    const bool named = Get(driver, ifname, SIOCGIWNAME, request);
    char name[IFNAMSIZ + 1];
    // The protocol name may fill all IFNAMSIZ bytes without a terminator, so it is copied into one
    // byte more and ended there.
    std::memcpy(name, request.u.name, IFNAMSIZ);
    name[IFNAMSIZ] = '\0';
    Out("%-8.16s  %s events supported :\n", ifname, named ? name : "wireless");
    for (const auto& event : kEvents) {
        // The macros turn a code into a word and a bit. IWEVTXDROP, 0x8C00, is bit 128 of the map,
        // so word 4, bit 0. The bounds check keeps the index within the 6 words of event_capa.
        const int index = IW_EVENT_CAPA_INDEX(event.code);
        if (index >= 0 && index < 6 && (range.event_capa[index] & IW_EVENT_CAPA_MASK(event.code)))
            Out("          0x%04X : %s\n", event.code, event.name);
    }
    Out("\n");
    return 0;
}

int print_auth_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "authentication"))
        return -1;
    Out("%-8.16s  Authentication capabilities :\n", ifname);
    if (range.enc_capa & IW_ENC_CAPA_WPA)
        Out("          WPA\n");
    if (range.enc_capa & IW_ENC_CAPA_WPA2)
        Out("          WPA2\n");
    if (range.enc_capa & IW_ENC_CAPA_CIPHER_TKIP)
        Out("          CIPHER-TKIP\n");
    if (range.enc_capa & IW_ENC_CAPA_CIPHER_CCMP)
        Out("          CIPHER-CCMP\n");
    iwreq request;
    std::memset(&request, 0, sizeof request);
    // SIOCGIWAUTH reads one parameter at a time, and flags selects it, so this must follow the
    // memset and precede the request.
    request.u.param.flags = IW_AUTH_WPA_VERSION;
    if (Get(driver, ifname, SIOCGIWAUTH, request)) {
        const int version = request.u.param.value;
        // The value is a bit set, so several words can appear: 6 has the bits for WPA and WPA2 and
        // prints both.
        Out("          Current WPA version :%s%s%s\n",
            (version & IW_AUTH_WPA_VERSION_DISABLED) ? " disabled" : "",
            (version & IW_AUTH_WPA_VERSION_WPA) ? " WPA" : "",
            (version & IW_AUTH_WPA_VERSION_WPA2) ? " WPA2" : "");
    }
    Out("\n");
    return 0;
}

int print_wpakeys_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "WPA key"))
        return -1;
    // The key bytes belong directly behind the fixed iw_encode_ext part, which ends in a key
    // member without size of its own. The array supplies that room, and the request's length
    // covers both.
    struct
    {
        iw_encode_ext ext;
        unsigned char key[IW_ENCODING_TOKEN_MAX];
    } buffer;
    std::memset(&buffer, 0, sizeof buffer);
    iwreq request;
    std::memset(&request, 0, sizeof request);
    request.u.encoding.pointer = &buffer;
    request.u.encoding.length = sizeof buffer;
    // The heading is printed before the request, so it stands alone when the driver can't describe
    // its current key.
    Out("%-8.16s  %d keys available :\n", ifname, range.max_encoding_tokens);
    if (Get(driver, ifname, SIOCGIWENCODEEXT, request)) {
        static const char* const kAlgorithms[] = {"none", "WEP", "TKIP", "CCMP"};
        const int alg = buffer.ext.alg;
        const int length = Filled(int(buffer.ext.key_len), IW_ENCODING_TOKEN_MAX);
        // Only the algorithm and length are shown, never the key bytes. An algorithm number past
        // the four names prints as "other" instead of indexing beyond the table.
        Out("          Current key [%d] : %s, %d bytes\n", request.u.encoding.flags & IW_ENCODE_INDEX,
            alg >= 0 && alg < 4 ? kAlgorithms[alg] : "other", length);
    }
    Out("\n");
    return 0;
}

// Unlike most reports here, this one fails when its own request fails, since the range record
// holds nothing to print in its place.
int print_gen_ie_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "generic element"))
        return -1;
    unsigned char elements[IW_GENERIC_IE_MAX];
    std::memset(elements, 0, sizeof elements);
    iwreq request;
    std::memset(&request, 0, sizeof request);
    request.u.data.pointer = elements;
    request.u.data.length = sizeof elements;
    if (!Get(driver, ifname, SIOCGIWGENIE, request)) {
        NoInformation(ifname, "generic element");
        return -1;
    }
    const int length = Filled(request.u.data.length, int(sizeof elements));
    Out("%-8.16s  %d bytes of generic elements :\n          ", ifname, length);
    for (int k = 0; k < length; ++k)
        Out("%02X", elements[k]);
    Wifi_Info_Struct flags;
    // The flags start at zero, so an element the parser doesn't find shows as 0. The parser gets
    // the limited length, not the one the driver claimed.
    std::memset(&flags, 0, sizeof flags);
    CWifiScanWalker::ParseGenericElements(elements, length, flags);
    Out("\n          WPA:%d WPA2:%d CCMP:%d TKIP:%d\n\n", flags.bWpa, flags.bWpa2, flags.bCcmp, flags.bTkip);
    return 0;
}

int print_modul_info(CWifiScanDriver& driver, const char* ifname, char*[], int)
{
    iw_range range;
    if (!Range(driver, ifname, range, "modulation"))
        return -1;
    // One table serves both lists below, the modulations offered and those in use, so bits and
    // names can't drift apart.
    static const struct
    {
        int bit;
        const char* name;
    } kModulations[] = {
        {IW_MODUL_FH, "FH"},       {IW_MODUL_DS, "DS"},         {IW_MODUL_CCK, "CCK"},
        {IW_MODUL_PBCC, "PBCC"},   {IW_MODUL_OFDM_A, "OFDMa"},  {IW_MODUL_OFDM_G, "OFDMg"},
        {IW_MODUL_TURBO, "TURBO"}, {IW_MODUL_CUSTOM, "custom"},
    };
    Out("%-8.16s  Modulations available :\n", ifname);
    for (const auto& m : kModulations) {
        if (range.modul_capa & m.bit)
            Out("          %s\n", m.name);
    }
    iwreq request;
    std::memset(&request, 0, sizeof request);
    if (Get(driver, ifname, SIOCGIWMODUL, request)) {
        Out("          Current modulations :");
        for (const auto& m : kModulations) {
            // The answer is a bit mask like modul_capa, so several names may follow on the one
            // line.
            if (request.u.param.value & m.bit)
                Out(" %s", m.name);
        }
        Out("\n");
    }
    Out("\n");
    return 0;
}
