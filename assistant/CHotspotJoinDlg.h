#pragma once

#include "CHotspotJoin.h"

// The hotspot join through the Wi-Fi set-up's second dialog: the user picks the
// phone's network there, and the name and gateway it joined are what the
// assistant link then uses.
class CHotspotJoinDlg : public CHotspotJoin
{
public:
    void Join() override;
    QString LinkedName() const override;
    QString GateWay() const override;

    // Makes this the join the assistant link uses (once, at program start).
    static void Install();
};
