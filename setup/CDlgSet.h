#pragma once

#include "CExp.h"
#include "CExpPara.h"
#include "CModalDialog.h"
#include "CSetBasic.h"
#include "CSetBeep.h"
#include "CSetData.h"
#include "CSetInit.h"
#include "CSetSensor.h"
#include "CSetupRules.h"

#include <QSet>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTimer;
class QWidget;

namespace Ui {
class CDlgSet;
}

// The hub of test set-up. It edits copies of one test's six settings records
// and opens every other set-up page from one screen. Mode 0 (settings): the
// caller copies the records in, calls init() and exec(), and copies them back
// after an accepted run. Mode 1 (the new-test wizard): information page,
// standard page, load conversion, load plan, sensors; its final confirmation
// copies the records into the test itself and emits SetDlgData.
class CDlgSet : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSet(int testSlot, int mode, QWidget* parent = nullptr);
    ~CDlgSet() override;

    void init();
    void UpDateShowType(int page);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Standard logic: load a standard into the plan (and the form unless
    // recordOnly), which schedule fields are editable, what a test type shows.
    void SetParaByGuiFan(CExp type, int index, bool quick, bool recordOnly);
    void SetParaState(bool custom, bool quick, bool quickAllowed, int spare);
    void ChangeByExp(int type);
    void UpdateShowAutoJudge();

    // The catalogue index the standard list shows now, -1 none.
    int CurrentGuiFan() const;

signals:
    void SetDlgData();

public slots:
    void UpdateData();
    // The long-press timer's timeout: the service-code entry.
    void UpdateTime();

private slots:
    void on_btnOK_clicked();
    void on_btnNext_clicked();
    void on_btnLast_clicked();
    void on_btnSetBasic_clicked();
    void on_btnSetBasic_pressed();
    void on_btnSetBasic_released();
    void on_btnSetData_clicked();
    void on_btnSetSensor_clicked();
    void on_btnSetBeep_clicked();
    void on_btnSetDisplay_clicked();
    void on_btnSetPeg_clicked();
    void on_btnLightAdd_clicked();
    void on_btnLightMinus_clicked();
    void on_cBtnQuick_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

public:
    int m_nExp;
    CSetBasic m_SetBasic;
    CSetInit m_SetInit;
    CSetData m_SetData;
    CSetBeep m_SetBeep;
    CSetSensor m_SetSensor;
    CExpPara m_ExpPara;
    bool m_bSimulate;
    int m_nMode;
    int m_nStep;
    QTimer* m_pTimer;

private:
    // The style sheet of the pages with their fields at the given width, or
    // narrower where the screen is too narrow for the widest row.
    void ApplyFieldWidth(double width);
    // The pages' style sheet with the fields at that width.
    void SetFieldWidth(double width);
    // Sets the fields' width, narrowed down to narrowest (then to lowest,
    // when that is narrower) while the rows ask for more than the screen's
    // width; true when they then fit.
    bool NarrowFields(double width, int narrowest, int lowest);
    // Where a refused confirmation sends the wizard back to.
    enum class EFix
    {
        InfoPage,
        LoadPlan,
    };

    CExp TypeEntry(int type) const;
    CStandardList StandardList() const;
    void FillStandardList(int position);
    // "-" in the six criteria fields of the cyclic horizontal test.
    void ShowCyclicDashes();
    void ShowCyclicRows(bool cyclic);
    // The horizontal test's standard and cycle fields for its method; true on the cyclic method.
    bool ShowHorizontalMethod();
    void ShowLight();
    void ApplyLock();
    void SetEnabledUnlessLocked(QWidget* widget, bool enabled);
    void SetLabelFonts();

    // Field entry.
    QPoint PadPoint(QWidget* widget) const;
    void EnterText(QLineEdit* edit);
    void EnterNumber(QLineEdit* edit);
    void EnterDate(QLineEdit* edit);
    void EnterChoice(QComboBox* combo);
    void ApplyChoice(QComboBox* combo, const QString& choice);
    void OnTypeChanged();
    void OnStandardChanged(const QString& code);
    void OnTypeOrStandardChanged();
    void OnUnitChanged();
    void OnMethodChanged();

    // Confirmation checks; each shows its notice and returns false on a refusal.
    bool CheckNames();
    bool CheckTestNumber();
    bool TestFileExists() const;
    void Refuse(const QString& text, EFix fix);
    int TestState() const;
    bool HasPointTableSensors() const;

    Ui::CDlgSet* ui;
    QSet<QWidget*> m_locked;
    bool m_bLongPressDone = false;
};
