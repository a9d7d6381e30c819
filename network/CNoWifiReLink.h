#pragma once

#include "CWifiReLink.h"

// The re-join used while no Wi-Fi set-up is installed: no network is
// remembered, so nothing is run, the gateway stays empty and the peer port is
// the Wi-Fi upload's 5005.
class CNoWifiReLink : public CWifiReLink
{
public:
    enum
    {
        DefaultPort = 5005
    };

    int ReLink() override { return 0; }
    QString GateWay() const override { return QString(); }
    int Port() const override { return DefaultPort; }
};
