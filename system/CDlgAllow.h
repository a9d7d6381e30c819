#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgAllow;
}

// Switches the user's edit permission on (behind the permission password) or
// off, and sets whether and after how many minutes it ends by itself. Every
// way out stores the auto-close switch and minutes.
class CDlgAllow : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgAllow(QWidget* parent = nullptr);
    ~CDlgAllow() override;

    bool eventFilter(QObject* object, QEvent* event) override;

    Ui::CDlgAllow* ui;

protected:
    // Escape is Exit, so the switch and minutes are stored as on every way out.
    void reject() override;

private slots:
    void on_checkBox_clicked();
    void on_btnOpen_clicked();
    void on_btnClose_clicked();
    void on_btnCancel_clicked();

private:
    void ShowState();
};
