#pragma once

#include "CModalDialog.h"

class QLineEdit;
class QRadioButton;
class CZEVExp;

namespace Ui {
class CDlgSetBD;
}

// "设置" of the calibration screen for one sensor kind (0 capacitive-grid,
// 1 frequency-type displacement, 2 oil pressure, 3 force): the first preset,
// the step, the direction and (kinds 0 and 1) the channel to calibrate, handed
// back in the members on acceptance. On the shown test it sets directly the
// pressure-sensor coefficient (kind 2 also through the jack conversion) and,
// for kind 3, the force-sensor range, its correction coefficient and the
// force zero correction.
class CDlgSetBD : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgSetBD(int kind, QWidget* parent = nullptr);
    ~CDlgSetBD() override;

    // Fills the fields from the members; after setting them, before exec().
    void init();

    QString ModalText() const override;

    float m_fInit;    // first preset (mm, MPa or kN)
    float m_fPer;     // step between presets
    int m_nDir;       // 1 extension / increase, 0 compression / decrease
    int m_nBDChannel; // 0-15, -1 none
    int m_nKind;
    QRadioButton* m_pBtn[16];

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_rBtnBig_clicked();
    void on_rBtnSmall_clicked();
    void on_btnZero_clicked();
    void on_btnXiShu_clicked();

private:
    void EnterField(QLineEdit* field);
    void Notice(const QString& text);
    CZEVExp* Test() const;

    Ui::CDlgSetBD* ui;
};
