#pragma once

#include "QDlgSetWifiBase.h"

// The Wi-Fi set-up of the TCP upload: the upload set-up runs it and, after the
// back button, takes GateWay() and Port() as the upload server's address.
class QDlgSetWifi : public QDlgSetWifiBase
{
    Q_OBJECT

public:
    explicit QDlgSetWifi(QWidget* parent = nullptr);

    // The gateway of the joined network (empty while no link test found one)
    // and the Wi-Fi upload port 5005.
    QString GateWay() const { return m_joiner.GateWay(); }
    int Port() const { return m_joiner.Port(); }
};
