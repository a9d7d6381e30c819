#pragma once

#include <QByteArray>

struct iw_range;
struct iwreq;

// The driver side of the Wi-Fi scan, one request at a time: the range record,
// the scan trigger and the read of the results (requests SIOCSIWSCAN and
// SIOCGIWSCAN of the wireless extensions), and the wait between reads. The
// scan routine (iwlist.h) holds the retries and the buffer growth; the
// instrument's device is CIwScanDriver (libiw), and a test installs its own.
class CWifiScanDriver
{
public:
    virtual ~CWifiScanDriver() = default;

    // The socket for requests: 0 open, negative failed (errno tells why).
    virtual int Open() = 0;
    virtual void Close() = 0;
    // The driver's wireless-extensions version and its maximum link quality;
    // negative when the interface gives no range record.
    virtual int GetRange(const char* ifname, int* weVersion, int* maxQuality) = 0;
    // Starts a scan (for one network when essid is not empty): 0, or the errno.
    virtual int Trigger(const char* ifname, const QByteArray& essid) = 0;
    // Reads the results into buffer of size bytes: 0 with *length the bytes
    // read, or the errno; with E2BIG *length is the size the driver asks for
    // (0 when it does not say).
    virtual int Read(const char* ifname, char* buffer, int size, int* length) = 0;
    // Waits usec microseconds: 0, EINTR when interrupted, another errno on failure.
    virtual int Wait(int usec) = 0;

    // For the console reports only (iwlist.h): the driver's whole range
    // record (negative when the interface gives none), and one get-request
    // of the wireless extensions (an SIOCGIW code) on the interface: 0, or
    // the errno. A request that carries a buffer names it, and its size, in
    // request->u.data before the call. A driver that offers neither gives
    // no reports.
    virtual int GetRangeRecord(const char* ifname, iw_range* range);
    virtual int GetRequest(const char* ifname, int code, iwreq* request);

    // The driver in use: the one installed, else the default.
    static CWifiScanDriver* Get();
    // Installs a driver; nullptr restores the default. The caller keeps ownership.
    static void Set(CWifiScanDriver* driver);
    // The driver Get() falls back to: libiw's unless the process chose another
    // before its first scan (the test harness does, so that a test that
    // installs no driver of its own never scans on the machine's interface).
    // nullptr restores libiw's. The caller keeps ownership for the life of
    // the process.
    static void SetDefault(CWifiScanDriver* driver);
};
