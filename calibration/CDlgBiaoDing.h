#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgBiaoDing;
}

// "仪器标定", the calibration menu of the start screen: one key per sensor
// kind, each running the calibration screen of that kind. While the menu is
// open the document's calibration-mode flag is set, so the data-box decoding
// leaves loads and oil pressures unclamped.
class CDlgBiaoDing : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgBiaoDing(QWidget* parent = nullptr);
    ~CDlgBiaoDing() override;

    QString ModalText() const override;

    int m_nBDType; // kind of the last key pressed, -1 none

public slots:
    // Escape takes the return key's path (the flag is cleared).
    void reject() override;

private slots:
    void on_btnBiao1_clicked();
    void on_btnBiao2_clicked();
    void on_btnBiao3_clicked();
    void on_btnBiao4_clicked();
    void on_btnExit_clicked();

private:
    void RunKind(int kind);

    Ui::CDlgBiaoDing* ui;
};
