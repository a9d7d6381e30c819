#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgPumpStates;
}

// Asks the user to confirm the pump's valve position before the control box
// runs the pump: loading (oil out) or unloading (oil return). exec() is 1 when
// confirmed; Escape is the cancel key.
class CDlgPumpStates : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgPumpStates(bool isLoad, QWidget* parent = nullptr);
    ~CDlgPumpStates() override;

    void init();
    QString ModalText() const override;

    bool m_bLoad; // true: loading position

public slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::CDlgPumpStates* ui;
};
