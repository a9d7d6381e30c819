// Linked into every test program that links the network library (zev_add_test
// looks for it among the program's libraries): before the first line of a
// test runs, no Wi-Fi scan reaches the machine's interface.
//  - The default scan driver is a ResultsScanDriver with no results, so a
//    test that installs no driver of its own (a Wi-Fi dialog scans as it
//    appears) finds no network, at once; CWifiScanDriver::Set(nullptr) goes
//    back to that stand-in.
//  - The machine's driver (CIwScanDriver: scan requests to the kernel on the
//    instrument's interface, as root in a test pass) opens no socket. The
//    test is named on standard error and the program fails, as the command
//    net does for the machine's tools (HostNet.h).
#include "CIwScanDriver.h"
#include "HostNet.h"
#include "ResultsScanDriver.h"

namespace {

bool RefuseTheMachinesDriver()
{
    HostNet::Refuse(
        QStringLiteral("opened the machine's Wi-Fi driver (CIwScanDriver) to scan; not opened. A "
                       "test scans through a stand-in CWifiScanDriver such as ResultsScanDriver."));
    return false;
}

struct CHostScanNet
{
    CHostScanNet()
    {
        // Reachable to the end, like the command net's recorder.
        static ResultsScanDriver* standIn = new ResultsScanDriver;
        CWifiScanDriver::SetDefault(standIn);
        CIwScanDriver::SetGuard(&RefuseTheMachinesDriver);
    }
};

const CHostScanNet g_scanNet;

} // namespace
