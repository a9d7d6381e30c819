#pragma once

#include "CWifiLinkState.h"
#include "QDlgSetWifiBase.h"

// The Wi-Fi set-up of the assistant link to a phone hotspot. Each time it is
// shown without a link it scans and re-joins the remembered network by itself.
// Its peer is program-wide (CWifiLinkState::GateWay2 and Port2), emptied when
// a dialog of this kind is built.
class QDlgSetWifi2 : public QDlgSetWifiBase
{
    Q_OBJECT

public:
    explicit QDlgSetWifi2(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    static QString GateWay() { return CWifiLinkState::GateWay2(); }
    static int Port() { return CWifiLinkState::Port2(); }
};
