#pragma once

#include "CModalDialog.h"
#include "CSetBeep.h"
#include "CSetData.h"

class CDlgSet;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace Ui {
class CDlgBeep;
}

// The alarm thresholds of a test's load plan and its five alarm sounds. The
// opener sets m_pOwner, copies its load plan and sounds into m_SetData and
// m_SetBeep and calls init(); OK writes into the owner's copies.
class CDlgBeep : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        THRESHOLDS = 6,
        TONE_MIN = 1500,
        TONE_MAX = 3000,
        TIME_MIN = 100,
        TIME_MAX = 1000
    };

    explicit CDlgBeep(int testSlot, QWidget* parent = nullptr);
    ~CDlgBeep() override;

    void init();
    void SetSoundOpen(bool on);

    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    int m_nExp;
    CDlgSet* m_pOwner;
    CSetData m_SetData;
    CSetBeep m_SetBeep;
    bool m_bSoundOpen;

public slots:
    void on_btnOpen_clicked();
    void on_btnClose_clicked();
    void on_cBtnWarn_clicked();
    void on_cBtnWarn1_clicked();
    void on_cBtnWarn2_clicked();
    void on_cBtnWarn3_clicked();
    void on_cBtnWarn4_clicked();
    void on_btnTest_clicked();
    void on_btnTest1_clicked();
    void on_btnTest2_clicked();
    void on_btnTest3_clicked();
    void on_btnTest4_clicked();
    void on_btnDefault_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct SRow
    {
        QCheckBox* check;
        QLabel* toneLabel;
        QSlider* tone;
        QLabel* timeLabel;
        QSlider* time;
        QPushButton* test;
    };

    // kN per shown unit: the plate area in kPa mode (1 for an area of 0).
    float Factor() const;
    QLineEdit* Edit(int field) const;
    void UpdateRow(int entry);
    void TestBeep(int entry);
    void ShowSwitch();

    Ui::CDlgBeep* ui;
    SRow m_row[CSetBeep::ENTRIES];
    // A threshold is written back only when the user entered it (or took the
    // defaults): the fields show whole numbers, so writing back what they show
    // would round a stored limit such as 0.5 mm.
    bool m_bEdited[THRESHOLDS];
};
