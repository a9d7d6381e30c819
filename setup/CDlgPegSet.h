#pragma once

#include "CModalDialog.h"

class QKeyEvent;
class QLineEdit;

namespace Ui {
class CDlgPegSet;
}

// The pile parameters of a self-balanced test. It works on the shown test
// itself, not on a copy: OK writes them into that test at once.
class CDlgPegSet : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgPegSet(QWidget* parent = nullptr);
    ~CDlgPegSet() override;

    void init();
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter(QLineEdit* edit);

    Ui::CDlgPegSet* ui;
};
