#pragma once

#include "CModalDialog.h"

#include <QString>

class QTimer;

namespace Ui {
class CDlgMsgBox;
}

// The modal notice of the whole system: one text, one OK key and a short beep.
// Modes 1 and 2 close by themselves once the slot's data-box battery level is no
// longer critical (1) or low (2); mode 0 waits for OK.
class CDlgMsgBox : public CModalDialog
{
    Q_OBJECT

public:
    CDlgMsgBox(QString text, int slot, int mode, QWidget* parent = nullptr);
    ~CDlgMsgBox() override;

    QString ModalText() const override;

public slots:
    // The 700 ms poll of the battery modes.
    void UpdateTime();

private slots:
    void on_BtnOK_clicked();

public:
    int m_nExpIndex;
    int m_nMode;
    QTimer* m_pTimer;

private:
    Ui::CDlgMsgBox* ui;
};
