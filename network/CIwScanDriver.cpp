/*
 * Selects the Wi-Fi scan driver for the process and implements the libiw one, which serves when no
 * other is set. Open must succeed before the requests can work, as they all use its socket.
 * Trigger starts a scan and Read fetches the results into the caller's buffer, with Wait for the
 * pauses between. Trigger, Read and GetRequest return 0 or a positive errno value; Open and the
 * two range calls return 0 or -1.
 */
#include "CIwScanDriver.h"

#include "CClock.h"

#include <iwlib.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// A static inside a function exists from its first use, so a driver can be set even during static
// initialisation. The pointer is not owned: the driver must outlive its use.
std::atomic<CWifiScanDriver*>& InstalledDriver()
{
    static std::atomic<CWifiScanDriver*> driver{nullptr};
    return driver;
}

std::atomic<CWifiScanDriver*>& DefaultDriver()
{
    static std::atomic<CWifiScanDriver*> driver{nullptr};
    return driver;
}

std::atomic<CIwScanDriver::Guard>& OpenGuard()
{
    static std::atomic<CIwScanDriver::Guard> guard{nullptr};
    return guard;
}

} // namespace

// A driver from Set wins over one from SetDefault, and the built-in one comes last. Storing
// nullptr in either falls through to the next.
CWifiScanDriver* CWifiScanDriver::Get()
{
    static CIwScanDriver iw;
    CWifiScanDriver* driver = InstalledDriver().load();
    if (driver)
        return driver;
    driver = DefaultDriver().load();
    return driver ? driver : &iw;
}

void CWifiScanDriver::Set(CWifiScanDriver* driver)
{
    InstalledDriver().store(driver);
}

void CWifiScanDriver::SetDefault(CWifiScanDriver* driver)
{
    DefaultDriver().store(driver);
}

void CIwScanDriver::SetGuard(Guard guard)
{
    OpenGuard().store(guard);
}

// A driver that does not override these two reports range records and single requests as
// unavailable.
int CWifiScanDriver::GetRangeRecord(const char*, iw_range*)
{
    return -1;
}

int CWifiScanDriver::GetRequest(const char*, int, iwreq*)
{
    return EOPNOTSUPP;
}

CIwScanDriver::~CIwScanDriver()
{
    Close();
}

int CIwScanDriver::Open()
{
    Close();
    const Guard guard = OpenGuard().load();
    if (guard && !guard()) {
        // Set by hand because no system call has failed here to leave a reason in errno.
        errno = EPERM;
        return -1;
    }
    m_socket = iw_sockets_open();
    return m_socket < 0 ? -1 : 0;
}

void CIwScanDriver::Close()
{
    if (m_socket >= 0)
        iw_sockets_close(m_socket);
    m_socket = -1;
}

int CIwScanDriver::GetRange(const char* ifname, int* weVersion, int* maxQuality)
{
    // Filled locally first, so both outputs stay untouched on failure.
    struct iw_range range;
    std::memset(&range, 0, sizeof range);
    if (m_socket < 0 || iw_get_range_info(m_socket, ifname, &range) < 0)
        return -1;
    *weVersion = range.we_version_compiled;
    *maxQuality = range.max_qual.qual;
    return 0;
}

int CIwScanDriver::Trigger(const char* ifname, const QByteArray& essid)
{
    struct iwreq request;
    // Declared outside the branch because the request points to it until the ioctl below has run.
    struct iw_scan_req scan;
    std::memset(&request, 0, sizeof request);
    // With an empty name the request stays zeroed and asks for a general scan.
    if (!essid.isEmpty()) {
        std::memset(&scan, 0, sizeof scan);
        scan.essid_len = __u8(qMin(essid.size(), int(IW_ESSID_MAX_SIZE)));
        std::memcpy(scan.essid, essid.constData(), scan.essid_len);
        scan.bssid.sa_family = ARPHRD_ETHER;
        // The broadcast address: any access point with this name may answer.
        std::memset(scan.bssid.sa_data, 0xFF, ETH_ALEN);
        request.u.data.pointer = &scan;
        request.u.data.length = sizeof scan;
        request.u.data.flags = IW_SCAN_THIS_ESSID;
    }
    // EIO stands in for an errno of 0, which the caller would take for success.
    if (iw_set_ext(m_socket, ifname, SIOCSIWSCAN, &request) < 0)
        return errno ? errno : EIO;
    return 0;
}

int CIwScanDriver::Read(const char* ifname, char* buffer, int size, int* length)
{
    struct iwreq request;
    std::memset(&request, 0, sizeof request);
    request.u.data.pointer = buffer;
    // The length field has 16 bits: a size of 70000 becomes 65535, where a bare cast would give
    // 4464.
    request.u.data.length = __u16(qMin(size, 0xFFFF));
    if (iw_get_ext(m_socket, ifname, SIOCGIWSCAN, &request) < 0) {
        // The length is passed back on failure too, since with E2BIG a driver may put the size it
        // needs there.
        const int error = errno ? errno : EIO;
        *length = request.u.data.length;
        return error;
    }
    *length = request.u.data.length;
    return 0;
}

int CIwScanDriver::Wait(int usec)
{
    // Rounded up so that the pause is not cut short: 1500 becomes 2, and 1 becomes 1.
    if (usec > 0)
        CClock::Get()->Sleep((usec + 999) / 1000);
    return 0;
}

int CIwScanDriver::GetRangeRecord(const char* ifname, iw_range* range)
{
    std::memset(range, 0, sizeof *range);
    if (m_socket < 0 || iw_get_range_info(m_socket, ifname, range) < 0)
        return -1;
    return 0;
}

int CIwScanDriver::GetRequest(const char* ifname, int code, iwreq* request)
{
    if (m_socket < 0)
        return EBADF;
    if (iw_get_ext(m_socket, ifname, code, request) < 0)
        return errno ? errno : EIO;
    return 0;
}
