#pragma once

#include "CModalDialog.h"

#include <QString>

class QTimer;

namespace Ui {
class CDlgSYNC;
}

// A short wait that ends by itself: mode 1 waits (at most 60 checks a second
// apart) until every test's acquisition and upload threads and the sensing
// thread have stopped; any other mode flushes the file system with "sync".
// Built on the stack and run with exec(); the work starts 200 ms after it is
// shown.
class CDlgSYNC : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSYNC(QString text, int mode, QWidget* parent = nullptr);
    ~CDlgSYNC() override;

    bool GetThreadEnd();
    void Exit();

    // Ends by itself; never waits for a person, so a test's modal answerer
    // does not take it.
    int exec() override;

    QString ModalText() const override;

public slots:
    // The work, run once.
    void UpdateTime();
    // Refused: the wait ends only through Exit() (its title bar keeps the
    // window's close key, and Escape would skip the wait).
    void reject() override;

public:
    QTimer* m_pTimer;
    int m_nMode;
    QString m_strText;

private:
    Ui::CDlgSYNC* ui;
};
