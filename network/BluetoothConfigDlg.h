#pragma once

#include "CModalDialog.h"

#include <QByteArray>
#include <QString>

namespace Ui {
class BluetoothConfigDlg;
}

// The technician's terminal to the Bluetooth serial module on "/dev/ttyS2":
// switches the module's control value in the FPGA to 1, opens the port at the
// chosen speed, sends one AT command per button and lists every command and
// every raw reply. Replies are never parsed. When the dialog goes, the control
// value returns to 0 and the port is closed, whatever state it was in.
class BluetoothConfigDlg : public CModalDialog
{
    Q_OBJECT

public:
    explicit BluetoothConfigDlg(QWidget* parent = nullptr);
    ~BluetoothConfigDlg() override;

    // Control value 1, then opens and sets up the port: 1, or 0 on failure.
    int InitCom();

    // Printable ASCII, 1 to 64 characters: a CR or LF would end the AT command.
    static bool IsValidName(const QString& name);

    // The longest reply one read takes.
    enum
    {
        ReplyMax = 512
    };

    int m_fd;

protected:
    // Escape leaves through the exit button.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_ClearInfo_BTN_clicked();
    void on_GET_INFO_BTN_clicked();
    void on_Set1_BTN_clicked();
    void on_Set0_BTN_clicked();
    void on_INPUT_NAME_BTN_clicked();
    void on_EXIT_BTN_clicked();
    void on_AT_UART_BTN_clicked();
    void on_AT_NAME_BTN_clicked();
    void on_AT_ROLE_BTN_clicked();
    void on_AT_BTN_clicked();

private:
    void AddLine(const QString& text);
    // One read after the command had its time: its bytes (empty when nothing
    // came), or false when the read failed.
    bool ReadReply(QByteArray& reply);
    // Log text, the bytes, the wait and one read whose reply is listed (an
    // empty reply as an empty line).
    void Exchange(const QString& logText, const QByteArray& bytes);
    void ClosePort();

    Ui::BluetoothConfigDlg* ui;
};
