#pragma once

#include "CStandInDialog.h"

// STAND-IN for the force-sensor zero-correction dialog shown before a test
// that measures its load with force sensors starts, until the calibration
// screens are built: it shows what is missing and changes nothing; its key
// closes it. The start does not look at its result.
class CDlgYaLiStandIn : public CStandInDialog
{
    Q_OBJECT

public:
    explicit CDlgYaLiStandIn(QWidget* parent = nullptr);
};
