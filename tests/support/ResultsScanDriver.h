#pragma once

#include "CWifiScanDriver.h"

#include <QByteArray>

#include <cstring>

// A driver whose scan always succeeds at once with the given results (none
// by default); it counts the scans started. Every test program that links the
// network library scans through one until a test installs its own
// (HostScanNet.cpp).
class ResultsScanDriver : public CWifiScanDriver
{
public:
    QByteArray results;
    int scans = 0;

    int Open() override { return 0; }
    void Close() override {}
    int GetRange(const char*, int* weVersion, int* maxQuality) override
    {
        *weVersion = 22;
        *maxQuality = 100;
        return 0;
    }
    int Trigger(const char*, const QByteArray&) override
    {
        ++scans;
        return 0;
    }
    int Read(const char*, char* buffer, int size, int* length) override
    {
        *length = size < results.size() ? size : results.size();
        std::memcpy(buffer, results.constData(), size_t(*length));
        return 0;
    }
    int Wait(int) override { return 0; }
};
