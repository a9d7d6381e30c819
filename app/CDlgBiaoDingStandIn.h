#pragma once

#include "CStandInDialog.h"

// STAND-IN for the calibration menu until it is built: its key returns to the
// start screen.
class CDlgBiaoDingStandIn : public CStandInDialog
{
    Q_OBJECT

public:
    explicit CDlgBiaoDingStandIn(QWidget* parent = nullptr);
};
