#pragma once

#include "CModalDialog.h"

class CZEVExp;

namespace Ui {
class CDlgYaLi;
}

// The force zero correction of the shown test before it starts: reads the
// load once, proposes the reading as the correction while the test has none,
// lets the operator try another value (the load is read again with it) and
// stores it with OK. A reading that failed is said so and never proposed.
class CDlgYaLi : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgYaLi(QWidget* parent = nullptr);
    ~CDlgYaLi() override;

    QString ModalText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_btnGet_clicked();
    void on_BtnJudge_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    // One reading of the load into lbCur; false when the exchange failed.
    bool ReadLoad();
    void EnterCorrection();
    CZEVExp* Test() const;

    Ui::CDlgYaLi* ui;
    bool m_bRead; // the last reading succeeded
};
