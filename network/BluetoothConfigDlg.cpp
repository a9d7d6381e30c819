/*
 * Each AT button does one write, one fixed wait and one read inside its slot, so the slot returns
 * only after the read has finished. The descriptor in m_fd is the state they share. Of the slots,
 * only the AT button opens it, through InitCom; the query, role, name and speed buttons go through
 * Exchange and use whatever it left. While m_fd is -1 they list their command with no reply under
 * it. The chosen name is kept as the text of its button and the speed as the selection in
 * comboBox.
 */
#include "BluetoothConfigDlg.h"

#include "ui_BluetoothConfigDlg.h"

#include "CDlgKeyChar.h"
#include "CHardware.h"
#include "CInputServices.h"
#include "CPaths.h"
#include "QLinuxCom.h"

#include <QFile>
#include <QKeyEvent>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// ReadReply makes a single read, so the part of a reply arriving after this wait is left for the
// next command's read.
const int kCommandWaitMs = 100;
// Limits both the typing on the keypad and IsValidName; the two must agree.
const int kNameMax = 64;

struct Speed
{
    const char* text;
    speed_t code;
};

// The constructor fills both speed boxes from this table and SetPortSpeed searches it, so one new
// row is selectable and settable at once. The text also goes unchanged into the AT+UART command.
const Speed kSpeeds[] = {{"4800", B4800},     {"9600", B9600},     {"19200", B19200},
                         {"38400", B38400},   {"57600", B57600},   {"115200", B115200},
                         {"230400", B230400}, {"460800", B460800}, {"921600", B921600}};

// Host side of the line at one of the listed speeds, input and output flushed
// before and after.
void SetPortSpeed(int fd, const QString& text)
{
    // A text that is not in the table leaves the line as it is, without any report.
    for (const Speed& speed : kSpeeds) {
        if (text != QLatin1String(speed.text))
            continue;
        // The current settings are read first so that only the two speeds change.
        struct termios options;
        if (tcgetattr(fd, &options) != 0)
            return;
        tcflush(fd, TCIOFLUSH);
        cfsetispeed(&options, speed.code);
        cfsetospeed(&options, speed.code);
        tcsetattr(fd, TCSANOW, &options);
        tcflush(fd, TCIOFLUSH);
        return;
    }
}

} // namespace

BluetoothConfigDlg::BluetoothConfigDlg(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_fd(-1), ui(new Ui::BluetoothConfigDlg)
{
    ui->setupUi(this);
    setFont(CInputServices::DisplayFont(1));
    for (const Speed& speed : kSpeeds) {
        ui->comboBox->addItem(QString::fromLatin1(speed.text));
        ui->comboBox_InitSpeed->addItem(QString::fromLatin1(speed.text));
    }
    // Selected after the loop because a box that is not editable can only take a text already
    // among its items.
    ui->comboBox->setCurrentText(QStringLiteral("57600"));
    ui->comboBox_InitSpeed->setCurrentText(QStringLiteral("9600"));
    ui->comboBox_InitSpeed->hide();
    ui->Set0_BTN->hide();
    ui->Set1_BTN->hide();
}

BluetoothConfigDlg::~BluetoothConfigDlg()
{
    SetBluetooth(0);
    ClosePort();
    delete ui;
}

void BluetoothConfigDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Escape handling rejects; this way the dialog ends as accepted, just as with
    // the exit button.
    if (event->key() == Qt::Key_Escape) {
        on_EXIT_BTN_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}

bool BluetoothConfigDlg::IsValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > kNameMax)
        return false;
    for (QChar c : name) {
        // This range also keeps toLatin1() in on_AT_NAME_BTN_clicked at one exact byte per
        // character.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

void BluetoothConfigDlg::ClosePort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // With -1 here a second call does nothing, so InitCom and the destructor may both close.
    m_fd = -1;
}

void BluetoothConfigDlg::AddLine(const QString& text)
{
    ui->listWidget->addItem(text);
}

int BluetoothConfigDlg::InitCom()
{
    SetBluetooth(1);
    // A repeated InitCom replaces the descriptor; without this the earlier one would stay open.
    ClosePort();
    // Opened without waiting for a carrier; the line is then set to block as usual.
    m_fd = ::open(QFile::encodeName(CPaths::Fixed(QStringLiteral("/dev/ttyS2"))).constData(),
                  O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        m_fd = -1;
        return 0;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    SetPortSpeed(m_fd, ui->comboBox->currentText());
    // A failure here returns 0 but keeps m_fd open until the next InitCom or the destructor closes
    // it.
    if (!set_Parity(m_fd, 8, 1, 'N'))
        return 0;
    AddLine(QStringLiteral("InitCom Success. Speed:") + ui->comboBox->currentText());
    return 1;
}

bool BluetoothConfigDlg::ReadReply(QByteArray& reply)
{
    MySleep(kCommandWaitMs);
    // One byte more than a read takes, for the terminator.
    char buffer[ReplyMax + 1];
    const ssize_t n = m_fd >= 0 ? ::read(m_fd, buffer, ReplyMax) : -1;
    // A read of 0 bytes is not a failure: it gives an empty reply and true.
    if (n < 0)
        return false;
    buffer[n] = '\0';
    // Built as a C string, so a zero byte ends the reply: with 5 bytes read and a zero at index 2,
    // two bytes remain.
    reply = QByteArray(buffer);
    return true;
}

void BluetoothConfigDlg::Exchange(const QString& logText, const QByteArray& bytes)
{
    AddLine(logText);
    // A failed write (no port) still gets its read, which fails too.
    const ssize_t written = m_fd >= 0 ? ::write(m_fd, bytes.constData(), size_t(bytes.size())) : -1;
    Q_UNUSED(written);
    QByteArray reply;
    if (ReadReply(reply))
        AddLine(QString::fromLatin1(reply));
}

void BluetoothConfigDlg::on_ClearInfo_BTN_clicked()
{
    ui->listWidget->clear();
}

void BluetoothConfigDlg::on_Set1_BTN_clicked()
{
    SetBluetooth(1);
}

void BluetoothConfigDlg::on_Set0_BTN_clicked()
{
    SetBluetooth(0);
}

void BluetoothConfigDlg::on_EXIT_BTN_clicked()
{
    accept();
}

void BluetoothConfigDlg::on_INPUT_NAME_BTN_clicked()
{
    CDlgKeyChar keypad(ui->INPUT_NAME_BTN->text(), tr("名称"), kNameMax, nullptr);
    if (keypad.exec() != QDialog::Accepted)
        return;
    if (!IsValidName(keypad.m_strText)) {
        AddLine(tr("名称只能由可打印的英文字符组成，最多64个"));
        return;
    }
    ui->INPUT_NAME_BTN->setText(keypad.m_strText);
}

void BluetoothConfigDlg::on_AT_BTN_clicked()
{
    // The attempt goes on after a failure; without a port the list then shows "AT -1".
    if (InitCom() < 1)
        AddLine(QStringLiteral("InitCom failed"));
    static const char kAt[] = "AT\r\n";
    // The array holds 5 bytes with its terminator; 4 are sent, so a full write is listed as "AT
    // 4".
    const int written = m_fd >= 0 ? int(::write(m_fd, kAt, sizeof kAt - 1)) : -1;
    AddLine(QStringLiteral("AT %1").arg(written));
    QByteArray reply;
    // Unlike in Exchange, an empty reply adds no line here.
    if (ReadReply(reply) && !reply.isEmpty())
        AddLine(QString::fromLatin1(reply));
}

void BluetoothConfigDlg::on_GET_INFO_BTN_clicked()
{
    // One exchange per query, each with its own wait, so that each reply is listed below its
    // command.
    for (const char* command : {"AT+NAME?\r\n", "AT+UART?\r\n", "AT+ROLE?\r\n"})
        Exchange(QString::fromLatin1(command), QByteArray(command));
}

void BluetoothConfigDlg::on_AT_ROLE_BTN_clicked()
{
    Exchange(QStringLiteral("AT+ROLE=0"), QByteArrayLiteral("AT+ROLE=0\r\n"));
}

void BluetoothConfigDlg::on_AT_NAME_BTN_clicked()
{
    // Checked again because the button may still show a text that did not come through the keypad.
    const QString name = ui->INPUT_NAME_BTN->text();
    if (!IsValidName(name)) {
        AddLine(tr("名称只能由可打印的英文字符组成，最多64个"));
        return;
    }
    const QString command = QStringLiteral("AT+NAME=") + name + QStringLiteral("\r\n");
    Exchange(command, command.toLatin1());
}

void BluetoothConfigDlg::on_AT_UART_BTN_clicked()
{
    // With 57600 selected this sends "AT+UART=57600,0,0" and CR LF. The host side keeps its speed
    // until InitCom next reads the same box.
    const QString command =
        QStringLiteral("AT+UART=") + ui->comboBox->currentText() + QStringLiteral(",0,0\r\n");
    Exchange(command, command.toLatin1());
}
