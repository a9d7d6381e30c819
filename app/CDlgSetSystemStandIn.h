#pragma once

#include "CStandInDialog.h"

// STAND-IN for the system settings page until it is built: OK accepts and
// Cancel rejects, without changing any setting; the factory defaults are
// never restored here.
class CDlgSetSystemStandIn : public CStandInDialog
{
    Q_OBJECT

public:
    explicit CDlgSetSystemStandIn(QWidget* parent = nullptr);

    bool m_bRestoredDefaults = false;
};
