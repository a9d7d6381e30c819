#pragma once

#include "CWifiScanDriver.h"

// The wireless extensions through libiw: one socket, ioctl requests on the
// interface, waits on the clock seam.
class CIwScanDriver : public CWifiScanDriver
{
public:
    // Asked before the socket is opened: false leaves it closed and Open()
    // fails with EPERM. Called on the caller's thread.
    using Guard = bool (*)();

    ~CIwScanDriver() override;

    int Open() override;
    void Close() override;
    int GetRange(const char* ifname, int* weVersion, int* maxQuality) override;
    int Trigger(const char* ifname, const QByteArray& essid) override;
    int Read(const char* ifname, char* buffer, int size, int* length) override;
    int Wait(int usec) override;
    int GetRangeRecord(const char* ifname, iw_range* range) override;
    int GetRequest(const char* ifname, int code, iwreq* request) override;

    // One guard for every libiw driver of the process; nullptr: none.
    static void SetGuard(Guard guard);

private:
    int m_socket = -1;
};
