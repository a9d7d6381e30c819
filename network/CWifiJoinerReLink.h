#pragma once

#include "CWifiJoiner.h"
#include "CWifiReLink.h"

// The upload's silent re-join: the upload set-up's joiner with the networks
// of "wifi.ini", no status line and no widget, so it may run in a test's
// upload thread.
class CWifiJoinerReLink : public CWifiReLink
{
public:
    CWifiJoinerReLink();

    int ReLink() override;
    QString GateWay() const override;
    int Port() const override;

private:
    CWifiJoiner m_joiner;
};
