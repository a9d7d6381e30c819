#pragma once

#include "CModalDialog.h"

class QKeyEvent;

// STAND-IN for the set-up pages that other parts of the program build (the
// load plan, sensor, alarm and display pages, the two load conversions and the
// service dialog): a titled page with OK and Cancel (in the wizard "上一步" and
// "下一步") that changes nothing. CDlgSetupPages opens it until the real page exists.
class CDlgPageStandIn : public CModalDialog
{
    Q_OBJECT

public:
    CDlgPageStandIn(const QString& title, bool wizard, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
