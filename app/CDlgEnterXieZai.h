#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgEnterXieZai;
}

// The question at the end of loading: go on into unloading (manual or
// automatic), or end the test. exec() is 1 when the user chose to unload
// (the mode is then in m_nMode), 0 when the user confirmed not to unload.
// Every way of closing it without unloading (the "否" key, Escape) asks that
// confirmation first, so a slip never ends a test.
class CDlgEnterXieZai : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgEnterXieZai(QWidget* parent = nullptr);
    ~CDlgEnterXieZai() override;

    QString ModalText() const override;

    int m_nMode; // 0 manual unloading, 1 automatic

public slots:
    void on_rBtnHandle_clicked();
    void on_rBtnAuto_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    // Escape and every other close route take the "否" key's path.
    void reject() override;

private:
    Ui::CDlgEnterXieZai* ui;
};
