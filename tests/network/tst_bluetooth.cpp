// The Bluetooth set-up on a pseudo-terminal standing in for "/dev/ttyS2": the
// module's control value through the recording FPGA device, the port at the
// chosen speed, the exact AT bytes, the log list, and a reply longer than one read.
#include "BluetoothConfigDlg.h"
#include "CFpgaDevice.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "TestRoot.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

namespace {

// A test declares its Bench before the dialog, so the dialog dies first: its closing write of
// control 0 still finds fdgpmc at 3 and the recording device in place.
struct Bench
{
    TestRoot root;
    CRecordingFpga fpga;
    CPtyPeer peer;
    int oldFd;

    // fdgpmc is a global shared by the tests, so its value is kept here and put back by the
    // destructor.
    Bench() : oldFd(fdgpmc)
    {
        fdgpmc = 3;
        peer.SetQuietMs(2); // the dialog reads 100 ms after each command
        peer.LinkAs("/dev/ttyS2");
        peer.Start();
    }
    ~Bench()
    {
        peer.Stop();
        fdgpmc = oldFd;
    }
    QVector<QPair<int, int>> BluetoothWrites() const
    {
        // Keeps only the Bluetooth requests, in the order written, so tests can compare the whole
        // on/off sequence without other device writes getting in.
        QVector<QPair<int, int>> out;
        for (const auto& w : fpga.Writes()) {
            if (w.first == CFpgaDevice::ReqBluetooth)
                out << w;
        }
        return out;
    }
};

QStringList Items(BluetoothConfigDlg& dlg)
{
    QStringList out;
    QListWidget* list = dlg.findChild<QListWidget*>("listWidget");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void Click(BluetoothConfigDlg& dlg, const char* name)
{
    QAbstractButton* b = dlg.findChild<QAbstractButton*>(name);
    // On a missing button the macro records the failure and returns from Click only, before the
    // null pointer is used; the calling test carries on.
    QVERIFY2(b, name);
    b->click();
}

// Joins the requests so that a comparison rests on the bytes and their order, not on how the peer
// split them up.
QByteArray AllRequests(const CPtyPeer& peer)
{
    QByteArray all;
    for (const QByteArray& r : peer.Requests())
        all += r;
    return all;
}

} // namespace

class TestBluetooth : public QObject
{
    Q_OBJECT

private slots:
    void built_noPortControlUntouched_rowZeroHidden();
    void at_921600_opensPortReportsSpeedSendsAt();
    void commands_exactBytesAndItems();
    void getInfo_sixItems();
    void longReply_cutAt512_restHeadsNextReply();
    void commandBeforeAt_logOnlyNoReply();
    void portMissing_initFailedAtMinusOne();
    void destroyed_controlZeroAndPortClosed();
    void name_keypadAcceptedOrCancelled();
    void name_validity_data();
    void name_validity();
};

void TestBluetooth::built_noPortControlUntouched_rowZeroHidden()
{
    Bench bench;
    {
        // The inner scope ends the dialog before the last check, which looks at what its
        // destructor wrote.
        BluetoothConfigDlg dlg;
        QCOMPARE(dlg.m_fd, -1);
        QVERIFY(bench.BluetoothWrites().isEmpty());
        QComboBox* speeds = dlg.findChild<QComboBox*>("comboBox");
        QCOMPARE(speeds->count(), 9);
        QCOMPARE(speeds->itemText(8), QString("921600"));
        QCOMPARE(speeds->currentText(), QString("57600"));
        QCOMPARE(dlg.findChild<QComboBox*>("comboBox_InitSpeed")->currentText(), QString("9600"));
        // isHidden is true for a child hidden on its own account. The dialog is never shown, so
        // isVisible would be false for every child and prove nothing.
        QVERIFY(dlg.findChild<QComboBox*>("comboBox_InitSpeed")->isHidden());
        QVERIFY(dlg.findChild<QAbstractButton*>("Set0_BTN")->isHidden());
        QCOMPARE(dlg.findChild<QAbstractButton*>("INPUT_NAME_BTN")->text(), QString("VKT-Name"));
        QCOMPARE(dlg.windowTitle(), QString("配置蓝牙模块"));
    }
    // Leaving without ever opening the port still switches the module off.
    QCOMPARE(bench.BluetoothWrites(), (QVector<QPair<int, int>>{{CFpgaDevice::ReqBluetooth, 0}}));
}

void TestBluetooth::at_921600_opensPortReportsSpeedSendsAt()
{
    Bench bench;
    bench.peer.AddReply("OK\r\n");
    BluetoothConfigDlg dlg;
    dlg.findChild<QComboBox*>("comboBox")->setCurrentText("921600");
    Click(dlg, "AT_BTN");
    QVERIFY(dlg.m_fd >= 0);
    // The 4 in the log item matches the four bytes of AT, CR and LF; with no port open the same
    // item reads "AT -1".
    QCOMPARE(Items(dlg), QStringList({"InitCom Success. Speed:921600", "AT 4", "OK\r\n"}));
    QCOMPARE(AllRequests(bench.peer), QByteArray("AT\r\n"));
    // Asks the terminal itself for its speed, so the test doesn't rest on the log text alone.
    struct termios t;
    QCOMPARE(tcgetattr(dlg.m_fd, &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B921600));
    QCOMPARE(bench.BluetoothWrites(), (QVector<QPair<int, int>>{{CFpgaDevice::ReqBluetooth, 1}}));

    // A silent module: no reply line.
    Click(dlg, "ClearInfo_BTN");
    // The one queued reply is used up by now. The second AT sets the port up again, hence the
    // repeated success item.
    Click(dlg, "AT_BTN");
    QCOMPARE(Items(dlg), QStringList({"InitCom Success. Speed:921600", "AT 4"}));
}

void TestBluetooth::commands_exactBytesAndItems()
{
    Bench bench;
    // Replies are handed out in order, one per request. The empty first one belongs to the AT that
    // opens the port, and the other three go to ROLE, NAME and UART.
    bench.peer.AddReply("");
    bench.peer.AddReply("+ROLE=0\r\nOK\r\n");
    bench.peer.AddReply("+NAME=VKT-Name\r\nOK\r\n");
    bench.peer.AddReply("");
    BluetoothConfigDlg dlg;
    Click(dlg, "AT_BTN");
    Click(dlg, "ClearInfo_BTN");
    bench.peer.ClearReceived();
    Click(dlg, "AT_ROLE_BTN");
    Click(dlg, "AT_NAME_BTN");
    Click(dlg, "AT_UART_BTN");
    QVERIFY(bench.peer.WaitForRequests(3, 2000));
    // 57600 is the starting text of comboBox, not the 9600 of comboBox_InitSpeed, and the name is
    // the text on INPUT_NAME_BTN.
    QCOMPARE(bench.peer.Requests(),
             QVector<QByteArray>({"AT+ROLE=0\r\n", "AT+NAME=VKT-Name\r\n", "AT+UART=57600,0,0\r\n"}));
    // The log differs from the wire: the ROLE item lacks the CR LF that was sent, while NAME and
    // UART keep theirs. The silent UART reply still adds an empty item, unlike a silent AT.
    QCOMPARE(Items(dlg), QStringList({"AT+ROLE=0", "+ROLE=0\r\nOK\r\n", "AT+NAME=VKT-Name\r\n",
                                      "+NAME=VKT-Name\r\nOK\r\n", "AT+UART=57600,0,0\r\n", ""}));
}

void TestBluetooth::getInfo_sixItems()
{
    Bench bench;
    bench.peer.AddReply("");
    bench.peer.AddReply("+NAME=M\r\n");
    bench.peer.AddReply("+UART=57600,0,0\r\n");
    bench.peer.AddReply("+ROLE=0\r\n");
    BluetoothConfigDlg dlg;
    Click(dlg, "AT_BTN");
    Click(dlg, "ClearInfo_BTN");
    Click(dlg, "GET_INFO_BTN");
    QCOMPARE(Items(dlg), QStringList({"AT+NAME?\r\n", "+NAME=M\r\n", "AT+UART?\r\n", "+UART=57600,0,0\r\n",
                                      "AT+ROLE?\r\n", "+ROLE=0\r\n"}));
    // The received bytes were not cleared after the first click, so the opening AT heads the list.
    QCOMPARE(AllRequests(bench.peer), QByteArray("AT\r\nAT+NAME?\r\nAT+UART?\r\nAT+ROLE?\r\n"));
}

void TestBluetooth::longReply_cutAt512_restHeadsNextReply()
{
    Bench bench;
    QByteArray longReply;
    // The repeating alphabet shows where a cut falls: byte 512 is 'S' (512 % 26 = 18), so a
    // shifted or lost part would not compare equal.
    for (int i = 0; i < 600; ++i)
        longReply += char('A' + i % 26);
    bench.peer.AddReply("");
    bench.peer.AddReply(longReply);
    bench.peer.AddReply("OK\r\n");
    BluetoothConfigDlg dlg;
    Click(dlg, "AT_BTN");
    Click(dlg, "ClearInfo_BTN");
    Click(dlg, "AT_ROLE_BTN");
    // Items 0 and 2 are the commands, 1 and 3 their replies. value() gives an empty string for a
    // missing item, so the comparison fails instead of indexing past the end.
    QCOMPARE(Items(dlg).value(1), QString::fromLatin1(longReply.left(512)));
    Click(dlg, "AT_ROLE_BTN");
    QTRY_VERIFY_WITH_TIMEOUT(bench.peer.Requests().size() >= 3, 2000);
    // 600 - 512 leaves 88 bytes unread, and these come first in the next reply. Only those 88 are
    // compared, so it doesn't matter how much of the following OK the same read caught.
    QCOMPARE(Items(dlg).value(3).left(88), QString::fromLatin1(longReply.mid(512)));
}

void TestBluetooth::commandBeforeAt_logOnlyNoReply()
{
    Bench bench;
    BluetoothConfigDlg dlg;
    Click(dlg, "AT_ROLE_BTN");
    Click(dlg, "GET_INFO_BTN");
    // Without an open port each command is logged but no reply item follows, not even the empty
    // one a silent module gives.
    QCOMPARE(Items(dlg), QStringList({"AT+ROLE=0", "AT+NAME?\r\n", "AT+UART?\r\n", "AT+ROLE?\r\n"}));
    QVERIFY(bench.peer.Received().isEmpty());
}

void TestBluetooth::portMissing_initFailedAtMinusOne()
{
    // Bench is not used because it would link a port at that path.
    TestRoot root; // no "/dev/ttyS2" below this root
    CRecordingFpga fpga;
    const int old = fdgpmc;
    fdgpmc = 3;
    {
        BluetoothConfigDlg dlg;
        Click(dlg, "AT_BTN");
        QCOMPARE(dlg.m_fd, -1);
        QCOMPARE(Items(dlg), QStringList({"InitCom failed", "AT -1"}));
    }
    fdgpmc = old;
    // The control goes to 1 although the port then fails to open, and the destructor still returns
    // it to 0.
    QCOMPARE(fpga.Writes(),
             (QVector<QPair<int, int>>{{CFpgaDevice::ReqBluetooth, 1}, {CFpgaDevice::ReqBluetooth, 0}}));
}

void TestBluetooth::destroyed_controlZeroAndPortClosed()
{
    Bench bench;
    int fd = -1;
    {
        BluetoothConfigDlg dlg;
        Click(dlg, "AT_BTN");
        Click(dlg, "AT_BTN"); // reopens: the old descriptor is closed first
        fd = dlg.m_fd;
        QVERIFY(fd >= 0);
        Click(dlg, "EXIT_BTN");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // F_GETFD fails on a descriptor that is no longer open, which shows the destructor closed it.
    QCOMPARE(::fcntl(fd, F_GETFD), -1);
    // Each AT click writes 1 again, even on a reopen. The single 0 shows that leaving through
    // EXIT_BTN and being destroyed don't both write it.
    QCOMPARE(bench.BluetoothWrites(), (QVector<QPair<int, int>>{{CFpgaDevice::ReqBluetooth, 1},
                                                                {CFpgaDevice::ReqBluetooth, 1},
                                                                {CFpgaDevice::ReqBluetooth, 0}}));
}

void TestBluetooth::name_keypadAcceptedOrCancelled()
{
    Bench bench;
    bench.peer.AddReply("");
    CModalAnswerer answers;
    // Queued before the clicks, one answer per keypad: the first is accepted, the second
    // cancelled, so "Other" must never reach the button.
    answers.PushText("Pile Rig 7");
    answers.PushText("Other", false);
    BluetoothConfigDlg dlg;
    Click(dlg, "INPUT_NAME_BTN");
    QCOMPARE(answers.Seen().first().strClass, QString("CDlgKeyChar"));
    QCOMPARE(dlg.findChild<QAbstractButton*>("INPUT_NAME_BTN")->text(), QString("Pile Rig 7"));
    Click(dlg, "INPUT_NAME_BTN");
    QCOMPARE(dlg.findChild<QAbstractButton*>("INPUT_NAME_BTN")->text(), QString("Pile Rig 7"));
    Click(dlg, "AT_BTN");
    bench.peer.ClearReceived();
    Click(dlg, "AT_NAME_BTN");
    QVERIFY(bench.peer.WaitForRequests(1, 2000));
    // The button's text is what AT+NAME sends, spaces included.
    QCOMPARE(bench.peer.Requests().first(), QByteArray("AT+NAME=Pile Rig 7\r\n"));
}

// Valid lengths run from 1 to 64. The name is sent between "AT+NAME=" and CR LF, so a line break
// inside it would end that command early and turn "AT+ROLE=1" into a second one.
void TestBluetooth::name_validity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "VKT-Name" << true;
    QTest::newRow("64") << QString(64, 'n') << true;
    QTest::newRow("65") << QString(65, 'n') << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("CR LF") << "Name\r\nAT+ROLE=1" << false;
    QTest::newRow("not ASCII") << QString::fromUtf8("名称") << false;
}

void TestBluetooth::name_validity()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(BluetoothConfigDlg::IsValidName(name), valid);
}

// The dialogs are widgets and need the QApplication this macro creates; the guiless variant would
// not provide one.
QTEST_MAIN(TestBluetooth)
#include "tst_bluetooth.moc"
