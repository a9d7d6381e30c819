#pragma once

#include "CModalDialog.h"

class QTimer;

namespace Ui {
class CDlgAutoCheck;
}

// The self-check after the field network of the shown test has connected:
// oil-pressure sensors, pressure sensors and displacement sensors, in three
// steps a second apart, each first as checking and then with its result and
// its sound; it closes itself two seconds after the last result and has no keys.
class CDlgAutoCheck : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgAutoCheck(QWidget* parent = nullptr);
    ~CDlgAutoCheck() override;

    void UpdateShow(int step, bool result);
    void SetMyBeep(bool ok);

    Ui::CDlgAutoCheck* ui;
    QTimer* m_pTimer = nullptr;
    int m_nStep = 1;
    bool m_bFinish = false;
    // Phase of the step: false checking shown, true result shown. Each run
    // starts in the checking phase.
    bool m_bResult = false;
    bool m_bConnect[20] = {};
    int m_nResult = -1;

public slots:
    void UpdateTime();

protected:
    // The check closes only by itself.
    void reject() override {}
};
