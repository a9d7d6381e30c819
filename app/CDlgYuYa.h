#pragma once

#include "CModalDialog.h"

class QLabel;

namespace Ui {
class CDlgYuYa;
}

// Pre-loading before a test: the user sets a pre-load and a holding time, the
// pre-loading thread (m_pYuYaThread, created here when there is none) pumps
// the pile up to the load, holds it and tops it up, and the dialog shows the
// load, the time left and each gauge's change since the first reading.
// exec() is 1 when the holding time ran out, 0 when the user left; the start
// then reads m_nExitStep to know in which phase the user left.
class CDlgYuYa : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        STEP_IDLE = 0,
        STEP_LOADING = 1,
        STEP_HOLDING = 2,
        STEP_DONE = 3,
        STEP_TOPUP = 4
    };

    CDlgYuYa(int test, QWidget* parent = nullptr);
    // Deletes the pre-loading thread (whose own destructor stops and waits
    // for a run still going) and empties m_pYuYaThread.
    ~CDlgYuYa() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    QString ModalText() const override;
    void UpdateView();

    int m_nStep;
    int m_nExitStep;
    int m_nTest;
    float m_fHeZaiScale;
    bool m_bBuZaiPause;
    QLabel* m_pLbHead[8];
    QLabel* m_pLbReal[8];
    QLabel* m_pLbInit[8];
    QLabel* m_pLbChange[8];

public slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void OnCurHeZai(float value);
    void UpdateDataToView1(int id, bool flg);
    // Escape and the window's close take the Cancel key's path, so the pump
    // is stopped and the thread has ended before the dialog goes.
    void reject() override;

private:
    // Finishes the thread and waits, handling events, until its loop has
    // ended (it stops the pump on its way out).
    void FinishThread();
    bool Ask(const QString& text);

    Ui::CDlgYuYa* ui;
    bool m_bStarted;
};
