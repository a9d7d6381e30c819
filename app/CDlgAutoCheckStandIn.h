#pragma once

#include "CStandInDialog.h"

// STAND-IN for the sensor self-check that follows the first successful
// networking of a test, until the service screens are built: it checks
// nothing; its key closes it.
class CDlgAutoCheckStandIn : public CStandInDialog
{
    Q_OBJECT

public:
    explicit CDlgAutoCheckStandIn(QWidget* parent = nullptr);
};
