#pragma once

#include "CStandInDialog.h"

// STAND-IN for the main acquisition window until it is built: it shows which
// mode the start screen asked for and returns when its key is pressed. It
// creates no test, opens no port and reads no file.
class CMainWindowStandIn : public CStandInDialog
{
    Q_OBJECT

public:
    // 0 acquisition, 1 file viewing.
    explicit CMainWindowStandIn(int mode, QWidget* parent = nullptr);

    int m_nMode;
};
