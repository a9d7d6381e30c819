#pragma once

#include "CModalDialog.h"

#include <QString>

class QTimer;
class SetIDWorkThread;

namespace Ui {
class CDlgSetID;
}

// Reads and writes the network ID of the host's radio module and the ID of the
// control box through its own SetIDWorkThread, and keeps the instrument
// number. While a request is served (busy) the four ID keys are disabled, a
// bar cycles and leaving is refused; the worker is ended and waited for before
// the dialog is left, and normal port routing is restored.
class CDlgSetID : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        ID_MIN = 0,
        ID_MAX = 99999,
        YQBH_MAX_LEN = 15,
        TICK_MS = 200,
        BAR_MAX = 5,
        // A waiting worker looks at its finish flag every 200 ms; one that
        // has not ended well after that is not waited for any longer.
        EXIT_WAIT_MS = 5000
    };

    explicit CDlgSetID(QWidget* parent = nullptr);
    // The worker has ended by the exit; one still running is ended and waited for.
    ~CDlgSetID() override;

    void SetProcess(bool busy);
    bool IsBusy() const { return m_nPending >= 0; }
    int BarValue() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool m_bHostIDChanged;
    bool m_bBoxIDChanged;
    QTimer* m_pTimer;
    int m_nCount;
    SetIDWorkThread* m_pWorker;

public slots:
    void UpdateTime();
    void OnValue(int type, int id);
    // Escape and the window's close take the exit key's path.
    void reject() override;

private slots:
    void on_btnGetHost_clicked();
    void on_btnUpdateHost_clicked();
    void on_btnGetData_clicked();
    void on_btnUpdateData_clicked();
    void on_btnYQBH_clicked();
    void on_btnOK_clicked();

private:
    void Read(int kind);
    void Write(int kind, const QString& text);
    void Request(int kind, int value, bool write);
    bool EndWorker();
    static void Notice(const QString& text);

    Ui::CDlgSetID* ui;
    int m_nPending;      // kind of the request being served, -1 when idle
    int m_nPendingValue; // the value a pending write sends
    bool m_bRouted;      // a request may have changed the port routing
};
