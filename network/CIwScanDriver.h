#pragma once

#include "CWifiScanDriver.h"

// The wireless extensions through libiw: one socket, ioctl requests on the
// interface, waits on the clock seam.
class CIwScanDriver : public CWifiScanDriver
{
public:
    ~CIwScanDriver() override;

    int Open() override;
    void Close() override;
    int GetRange(const char* ifname, int* weVersion, int* maxQuality) override;
    int Trigger(const char* ifname, const QByteArray& essid) override;
    int Read(const char* ifname, char* buffer, int size, int* length) override;
    int Wait(int usec) override;
    int GetRangeRecord(const char* ifname, iw_range* range) override;
    int GetRequest(const char* ifname, int code, iwreq* request) override;

private:
    int m_socket = -1;
};
