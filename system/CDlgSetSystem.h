#pragma once

#include "CModalDialog.h"

#include <QDateTime>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class CSetDisplay;
class SetIDWorkThread;

namespace Ui {
class CDlgSetSystem;
}

// The start screen's system settings page: clock, backlight, instrument
// number, the shown test's display colours and font sizes and the three
// installation choices (upload method, project type, software variant). The
// installation lists are behind the service password. The clock and the
// backlight change at once; the rest takes effect on a successful Return.
class CDlgSetSystem : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgSetSystem(QWidget* parent = nullptr);
    ~CDlgSetSystem() override;

    bool eventFilter(QObject* object, QEvent* event) override;

protected:
    // Escape takes the page's one exit, Return, with its checks.
    void keyPressEvent(QKeyEvent* event) override;

public:
    // The date and time commands for a chosen moment, as program and arguments.
    static QList<QStringList> ClockCommands(const QDateTime& t);
    // Software variant of a list position and back, by the screen's width.
    static int SoftwareTypeOfPosition(int position, bool wide);
    static int PositionOfSoftwareType(int type, bool wide);

    // Asks for the service password; false when it is wrong or cancelled.
    static bool AskServicePassword();

    // Busy state of a node-ID request: the six request keys off, the bar running.
    void SetProcess(bool busy);
    bool IsBusy() const;

    enum
    {
        // A request the worker has not answered by then counts as failed, so
        // the page can always be left.
        REQUEST_LIMIT_MS = 40000
    };

    SetIDWorkThread* m_pIDThread = nullptr;
    bool m_bSetDefault = false;
    bool m_bTimePress = false;
    int m_nTimeCount = 0;
    int m_nProcess = 0;

    Ui::CDlgSetSystem* ui;

public slots:
    void UpdateTime();
    void UpdateTimeProcess();
    // A press on a list: the pick pad, behind the service password where needed.
    void OnListTouched(QComboBox* list);
    void OnValue(int kind, int value);
    // The worker did not answer within REQUEST_LIMIT_MS.
    void OnRequestExpired();

private slots:
    void on_btnTime_clicked();
    void on_btnAdd_clicked();
    void on_btnMinus_clicked();
    void on_btnYQBH_clicked();
    void on_btnDefault_clicked();
    void on_btnOK_clicked();
    void on_btnGetHost_clicked();
    void on_btnGetData_clicked();
    void on_btnGetData2_clicked();
    void on_btnUpdateHost_clicked();
    void on_btnUpdateData_clicked();
    void on_btnUpdateData2_clicked();
    void on_btnSetDefault_clicked();
    void on_btnBTSet_clicked();
    void on_btnTime_pressed();
    void on_btnTime_released();
    void on_btnSet_clicked();
    void on_btnUpdateProgram_clicked();

private:
    void Notice(const QString& text);
    void PaintSwatches(const CSetDisplay& display);
    QList<QLabel*> Swatches() const;
    void ShowLevel();
    bool Wide() const;
    void Read(int kind, QLabel* display);
    void Write(int kind, QLineEdit* field, int min, int max);
    bool StopWorker();
    void ServeAgain();
    // The masked keypad for a password or service code; false on Cancel.
    static bool TypePassword(QString& typed);
    void AskServiceCode();

    QTimer* m_pTimer = nullptr;
    QTimer* m_pProcessTimer = nullptr;
    QTimer* m_pRequestLimit = nullptr;
    int m_nPending = -1;
    QString m_strPendingText;
};
