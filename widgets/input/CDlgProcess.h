#pragma once

#include "CModalDialog.h"

#include <QString>

class QTimer;

namespace Ui {
class CDlgProcess;
}

// The wait with a cycling bar while the shown test networks its data box,
// detects sensors or opens a test file. It accepts by itself at the first tick
// at which the test's link word has left 274 and its sensing word is neither
// 353 nor 355, and rejects after 375 ticks (75 s). The user cannot close it.
class CDlgProcess : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgProcess(QWidget* parent = nullptr);
    ~CDlgProcess() override;

    // Puts the text up and (re)starts the 200 ms tick; hideBar hides the bar.
    void SetText(QString text, bool hideBar);
    // Ends the wait from outside: the caller learnt the outcome first.
    void Close();
    // Stores the flag and shows or hides the (unused) quit key.
    void SetBtnShow(bool show);

    // Ends by itself (or by Close()); never waits for a person, so a test's
    // modal answerer does not take it and its queued answers stay for the
    // dialogs that do. Only a wait run with exec() blocks the other windows;
    // one put up with show() does not (the window goes on working meanwhile).
    int exec() override;

    QString ModalText() const override;
    int BarValue() const;
    bool IsBarHidden() const;

public slots:
    // The 200 ms tick.
    void UpdateTime();
    // Refused: nobody closes the wait (Escape, the window's close); it ends
    // by itself, by Close() or by giving up.
    void reject() override;

private slots:
    void on_btnCancel_clicked();

public:
    QTimer* m_pTimer;
    int m_nValue;    // the bar's next value, 0 to 5
    bool m_bActive;  // true while the tick is cycling
    int m_nCount;    // waiting ticks since SetText
    bool m_bBtnShow; // the quit key is to be shown

private:
    Ui::CDlgProcess* ui;
};
