#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgInstType;
}

// The technician's instrument-model and service-switch dialog. Mode 0: the
// model only, no way out but OK; mode 1: the model and the switches; mode 2:
// the switches only. It sets globals and writes no file: the software
// settings file takes them the next time it is written.
class CDlgInstType : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgInstType(int mode, QWidget* parent = nullptr);
    ~CDlgInstType() override;

    Ui::CDlgInstType* ui;

protected:
    // Escape is Cancel where the dialog has one; mode 0 has no way out but OK.
    void reject() override;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    int m_nMode;
};
