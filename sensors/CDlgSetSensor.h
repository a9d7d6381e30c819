#pragma once

#include "CModalDialog.h"
#include "CSetSensor.h"

namespace Ui {
class CDlgSetSensor;
}
class CSetData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The records of the set-up dialog that the sensor page reads and writes. The
// page knows its owner only through them (the set-up dialog lies above it).
struct SSensorOwner
{
    int nExpType = 0;                 // the owner's test type
    CSetData* pSetData = nullptr;     // displacement decimals; gauge travel written at once
    CSetSensor* pSetSensor = nullptr; // written on OK
};

// The full-screen page on which the displacement channels of one test are set
// up: shown, direction, use, correction, model, judging, range and point
// tables, the gauge distance of a horizontal test. Plain mode (OK/Cancel) or
// the last step of the new-test wizard (上一步/开始实验).
class CDlgSetSensor : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSetSensor(int slot, bool kinds, int wizard, QWidget* parent = nullptr);
    ~CDlgSetSensor() override;

    void Init();
    void UpDateStates();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The owner (null until the opener sets it) and the channel kinds the data box reported.
    SSensorOwner* m_pOwner;
    int m_nKind[16];
    CSetSensor m_SetSensor;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnDefault_clicked();
    void on_btnSensorSet_clicked();
    void on_btnLast_clicked();
    void on_btnNext_clicked();

private:
    void CheckClicked(int channel);
    void ApplyVisibility();
    // Lays the channel rows out for the screen: as the form has them where
    // they fit, each channel's box above its lists where they do not.
    void FitScreen();
    void StackChannels(bool stacked);
    bool Locked() const;
    int Decimals() const;
    void SetTestStep(float step);
    float TestStep() const;
    void PickCombo(QComboBox* combo, const QString& title, const QStringList& names);
    void ChooseRange();
    void ImportModel(int channel);
    void Notice(const QString& text);
    void keyPressEvent(QKeyEvent* event) override;

    int m_nExp;
    bool m_bKinds;
    int m_nWizard;
    QCheckBox* m_pCheck[16];
    QComboBox* m_pDirection[16];
    QComboBox* m_pUse[16];
    QLineEdit* m_pOffset[16];
    QLabel* m_pOffsetLabel[16];
    QCheckBox* m_pJudge[16];
    QComboBox* m_pModel[16];
    Ui::CDlgSetSensor* ui;
};
