#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgStartExpType;
}

// The last question before a test starts: its loading mode, whether the
// protection function is used and, for the cyclic horizontal test, how it is
// unloaded. OK writes the choices into the test of the slot; Cancel writes
// nothing and the start does not go on.
class CDlgStartExpType : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        MODE_PLAIN = 0, // loading mode and protection
        MODE_CYCLIC = 1 // also the unloading mode; no fully automatic loading
    };

    CDlgStartExpType(int test, int mode, QWidget* parent = nullptr);
    ~CDlgStartExpType() override;

    QString ModalText() const override;

public slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    // Escape and the window's close take the Cancel key's path.
    void reject() override;

public:
    int m_nTest;
    int m_nMode;

private:
    Ui::CDlgStartExpType* ui;
};
