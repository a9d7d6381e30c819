#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgSetGPRSBT1;
}

// The upload settings of the assistant-link edition for one test: the
// instrument number (stored by OK), the serial number, the operator
// certificate number and the site position (shown and editable, not stored).
class CDlgSetGPRSBT1 : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        TEXT_MAX = 15,
        SERIAL_MAX = 16
    };

    explicit CDlgSetGPRSBT1(int nExp, QWidget* parent = nullptr);
    ~CDlgSetGPRSBT1() override;

    void Init();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_nExp;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    static void NoNumber();

    Ui::CDlgSetGPRSBT1* ui;
};
