#pragma once

#include "CLoadPlan.h"
#include "CModalDialog.h"
#include "CSetData.h"

class CDlgSet;
class QKeyEvent;
class QLineEdit;

namespace Ui {
class CDlgSetData;
}

// The load plan page of test set-up: the pressure side (coefficient, sensor
// kind, coefficient conversion, pressure shield) and the load plan (maximum,
// first stage, drop, correction, the stage counts and the loading and
// unloading lists, automatic or custom). Mode 0 has OK and Cancel; mode 1 is
// the wizard's load-plan step with Last and Next and no pressure group.
//
// The opener sets m_pOwner, assigns its CSetData to m_SetData and calls init();
// OK writes into the owner's CSetData. The coefficient conversion writes the
// owner's conversion records and coefficient at once, whatever the page's end.
class CDlgSetData : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSetData(int test, int mode, QWidget* parent = nullptr);
    ~CDlgSetData() override;

    void init();
    void ChangeDaiWei(bool kPa);

    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    int m_nExp;
    CSetData m_SetData;
    CDlgSet* m_pOwner;
    QLineEdit* m_pJia[SLoadPlanTexts::LOADING];
    QLineEdit* m_pXie[SLoadPlanTexts::UNLOADING];
    int m_nGuiFan; // schedule preset (CLoadPlan::PRESET_*)
    int m_nMode;

public slots:
    void on_cBtnAutoJia_clicked();
    void on_cBtnAutoXie_clicked();

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnNext_clicked();
    void on_btnLast_clicked();
    void on_pushButton_clicked();
    void on_cBtnYaPing_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SLoadPlanTexts Texts() const;
    void SetTexts(const SLoadPlanTexts& page);
    double Divisor() const;
    int OwnerType() const;
    bool HorizontalCyclic() const;
    void Enter(QLineEdit* edit);
    void ShowRefusal(const SLoadPlanCheck& check);
    // The plan's fields as the page shows them into target (after the checks).
    void StorePlan(CSetData& target, const SLoadPlanTexts& page) const;

    Ui::CDlgSetData* ui;
};
