// The ID setting dialog against the simulated radio module and control box on
// a pty: reads and writes round-trip, refused entries send nothing, and the
// dialog is not left while its worker serves a request.
#include "CDlgSetID.h"
#include "CModalAnswerer.h"
#include "SetIDWorkThread.h"
#include "tst_dlgnet_fixture.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

namespace {

// Returns the text with its markup, so a comparison also covers the red or bold formatting of a
// message.
QString Label(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLabel*>(QLatin1String(name))->text();
}

QLineEdit* Field(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(QLatin1String(name));
}

// Lists the message boxes in the order they appeared and leaves out keypads, so an empty list
// means that the user was told nothing.
QStringList Notices(const CModalAnswerer& answers)
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen())
        if (r.strClass == QLatin1String("CDlgMsgBox"))
            out << r.strText;
    return out;
}

// One disabled key is enough for false. The instrument number key is not included, as it stays
// usable during a request.
bool IdKeysEnabled(QWidget* dialog)
{
    for (const char* name : {"btnGetHost", "btnUpdateHost", "btnGetData", "btnUpdateData"})
        if (!Child(dialog, name)->isEnabled())
            return false;
    return true;
}

// Goes through the recorded device writes and keeps the last routing request, so values 0 and then
// 1 give 1. The result is -1 if the routing was never written.
int LastRouting(const CRecordingFpga& fpga)
{
    int route = -1;
    for (const auto& w : fpga.Writes())
        if (w.first == CFpgaDevice::ReqInistType)
            route = w.second;
    return route;
}

// The frame that failure messages are compared with. It is a char array, so callers turn it into a
// QString before filling in %1.
const char kRed[] = "<b><font color=red>%1</font></b>";

} // namespace

// Requests run in the dialog's worker thread and their results come back through the event loop.
// The tests therefore press a key, check that the dialog is busy, and let WaitIdle() turn the loop
// until the result is in. What arrived at the devices is read from the simulated network and not
// from the dialog.
class TestDlgSetID : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_namesTextsAndUnsetNumber();
    void form_storedNumberShown();
    void request_roundTripsWithTheDevices_data();
    void request_roundTripsWithTheDevices();
    void write_refusedEntries_sendNothing_data();
    void write_refusedEntries_sendNothing();
    void keypad_refusesAnIdAbove99999();
    void busy_leavingRefused_thenLeavesWithWorkerEnded();
    void busy_resultOfAnotherRequest_isNoAnswer();
    void progressBar_cyclesWhileBusy();
    void instrumentNumber_savedOrRefused_data();
    void instrumentNumber_savedOrRefused();

private:
    // Waits (event loop turning) until the request under way has its result.
    bool WaitIdle(CDlgSetID& dlg);

    CNetFixture* m_net = nullptr;
};

void TestDlgSetID::init()
{
    m_net = new CNetFixture;
    QVERIFY(m_net->IsValid());
    // Each test here works with one test in slot 0, so it is added once the fixture has proved
    // valid.
    m_net->AddTest(0, 3);
}

void TestDlgSetID::cleanup()
{
    delete m_net;
    m_net = nullptr;
}

bool TestDlgSetID::WaitIdle(CDlgSetID& dlg)
{
    // Returns true at once if nothing is under way, so callers that need a request to have started
    // check IsBusy() first. False means that 30 seconds passed without a result.
    return QTest::qWaitFor([&dlg] { return !dlg.IsBusy(); }, 30000);
}

void TestDlgSetID::form_namesTextsAndUnsetNumber()
{
    CDlgSetID dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("配置"));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(Label(&dlg, "lbYQBH"), QStringLiteral("<b><font color=red>未设置</font></b>"));
    QCOMPARE(Label(&dlg, "lbShow"), QStringLiteral("操作正在进行时，请稍候……"));
    // The label already carries its waiting text but stays hidden until a request starts; the same
    // goes for the bar.
    QVERIFY(Child(&dlg, "lbShow")->isHidden());
    QVERIFY(Child(&dlg, "pBar")->isHidden());
    QVERIFY(dlg.styleSheet().contains(QStringLiteral("QLineEdit{width:75px;color:black;}")));
    // The worker runs from construction on and waits for requests, so a key press does not have to
    // start a thread.
    QVERIFY(dlg.m_pWorker->isRunning());
    QVERIFY(!dlg.m_bHostIDChanged);
    QVERIFY(!dlg.m_bBoxIDChanged);
    QVERIFY(IdKeysEnabled(&dlg));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
}

void TestDlgSetID::form_storedNumberShown()
{
    // Saved before the dialog is built, because the label is checked right after construction;
    // SaveYQBH() answers 1 on success.
    QCOMPARE(gCtrlInfo.SaveYQBH(QStringLiteral("ZEV-0815")), 1);
    CDlgSetID dlg;
    QCOMPARE(Label(&dlg, "lbYQBH"), QStringLiteral("ZEV-0815"));
}

// An empty typed column marks a pure read. In the write rows just the addressed device may change:
// writing host ID 100 leaves the control box at 1111. The values 99999 and 0 are the two ends of
// the accepted range.
void TestDlgSetID::request_roundTripsWithTheDevices_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");   // on the field's keypad first, if any
    QTest::addColumn<QString>("current"); // the current-value label afterwards
    QTest::addColumn<QString>("result");  // the result line
    QTest::addColumn<quint32>("hostId");  // the devices' IDs afterwards
    QTest::addColumn<quint32>("boxId");
    QTest::addColumn<bool>("hostChanged");
    QTest::addColumn<bool>("boxChanged");

    // The simulated module starts at 5000, the control box at 1111.
    QTest::newRow("read host ID") << "btnGetHost"
                                  << ""
                                  << "5000"
                                  << "<b>获取主机ID成功!</b>" << 5000u << 1111u << false << false;
    QTest::newRow("read control-box ID") << "btnGetData"
                                         << ""
                                         << "1111"
                                         << "<b>获取数控盒ID成功!</b>" << 5000u << 1111u << false << false;
    QTest::newRow("write host ID 100") << "btnUpdateHost"
                                       << "100"
                                       << "100"
                                       << "<b>设置主机ID成功!</b>" << 100u << 1111u << true << false;
    QTest::newRow("write control-box ID 99999")
        << "btnUpdateData"
        << "99999"
        << "99999"
        << "<b>设置数控盒ID成功!</b>" << 5000u << 99999u << false << true;
    QTest::newRow("write control-box ID 0") << "btnUpdateData"
                                            << "0"
                                            << "0"
                                            << "<b>设置数控盒ID成功!</b>" << 5000u << 0u << false << true;
}

void TestDlgSetID::request_roundTripsWithTheDevices()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, current);
    QFETCH(QString, result);
    QFETCH(quint32, hostId);
    QFETCH(quint32, boxId);
    QFETCH(bool, hostChanged);
    QFETCH(bool, boxChanged);

    // The key's name picks the half of the form: names ending in "Host" use the host field and
    // label, the others those of the control box.
    const bool host = key.endsWith(QLatin1String("Host"));
    CDlgSetID dlg;
    dlg.show();
    CModalAnswerer answers;
    if (!typed.isEmpty()) {
        // The number is queued before the field is touched, since the keypad opens and is answered
        // within TouchField().
        answers.PushNumber(typed);
        TouchField(&dlg, host ? "edNewHost" : "edNewData");
        QCOMPARE(answers.Seen().first().strText,
                 host ? QStringLiteral("输入主机ID的值为：") : QStringLiteral("输入数控盒ID的值为："));
        QCOMPARE(Field(&dlg, host ? "edNewHost" : "edNewData")->text(), typed);
    }
    QVERIFY(Touch(&dlg, key.toLatin1().constData()));
    // Busy must be set by the click itself. If it were set later by the worker, a second key could
    // be pressed in between and WaitIdle() could return too early.
    QVERIFY(dlg.IsBusy());
    QVERIFY(!IdKeysEnabled(&dlg));
    QVERIFY(WaitIdle(dlg));
    QVERIFY(IdKeysEnabled(&dlg));
    QCOMPARE(Label(&dlg, host ? "lbCurHost" : "lbCurData"), current);
    QCOMPARE(Label(&dlg, "lbShow"), result);
    // The IDs are taken from the simulated devices, so a success message without a real write
    // would be noticed.
    QCOMPARE(m_net->m_net.HostID(), hostId);
    QCOMPARE(m_net->m_net.BoxID(), boxId);
    QCOMPARE(dlg.m_bHostIDChanged, hostChanged);
    QCOMPARE(dlg.m_bBoxIDChanged, boxChanged);

    // A written ID reads back from the device.
    if (!typed.isEmpty()) {
        // Reading back goes over the line again and shows that the label holds the device's answer
        // and not just the typed text.
        QVERIFY(Touch(&dlg, host ? "btnGetHost" : "btnGetData"));
        QVERIFY(WaitIdle(dlg));
        QCOMPARE(Label(&dlg, host ? "lbCurHost" : "lbCurData"), typed);
    }
    QVERIFY(Notices(answers).isEmpty());
    QVERIFY(Touch(&dlg, "btnOK"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Leaving has to wait for the worker: it must have finished by the time the key press returns.
    QVERIFY(dlg.m_pWorker->isFinished());
    // Whatever routing the requests used, the last one written must be 1 after the dialog is left.
    QCOMPARE(LastRouting(m_net->m_fpga), 1);
}

// Blanks count as no entry and get the same notice as an empty field. Text that is no whole number
// in range, such as "12a" or "1e12", gets the range notice, as do the nearest values outside it,
// -1 and 100000.
void TestDlgSetID::write_refusedEntries_sendNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice");
    const QString empty = QStringLiteral("请输入一个ID值!");
    const QString range = QStringLiteral("输入的ID值超过范围[0,99999]!");
    QTest::newRow("host: empty") << "btnUpdateHost"
                                 << "" << empty;
    QTest::newRow("host: blanks") << "btnUpdateHost"
                                  << "   " << empty;
    QTest::newRow("box: 100000") << "btnUpdateData"
                                 << "100000" << range;
    QTest::newRow("box: -1") << "btnUpdateData"
                             << "-1" << range;
    QTest::newRow("host: 1e12") << "btnUpdateHost"
                                << "1e12" << range;
    QTest::newRow("box: not a number") << "btnUpdateData"
                                       << "12a" << range;
}

void TestDlgSetID::write_refusedEntries_sendNothing()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, notice);
    CDlgSetID dlg;
    // Put into the field directly, because the keypad would already refuse a number such as 100000
    // and the key's own check would not be reached.
    Field(&dlg, key == QLatin1String("btnUpdateHost") ? "edNewHost" : "edNewData")->setText(text);
    CModalAnswerer answers;
    // The notice is modal, so its answer must be waiting before the key is pressed.
    answers.PushAccept();
    QVERIFY(Touch(&dlg, key.toLatin1().constData()));
    QCOMPARE(Notices(answers), QStringList{notice});
    QVERIFY(!dlg.IsBusy());
    QVERIFY(Child(&dlg, "pBar")->isHidden());
    // Give a wrongly released worker time to reach the line.
    QTest::qWait(100);
    // The simulated network logs what reaches it; an empty log shows that nothing was sent,
    // whatever the dialog displays.
    QVERIFY(m_net->m_net.Requests().isEmpty());
    QVERIFY(!dlg.m_bHostIDChanged && !dlg.m_bBoxIDChanged);
}

void TestDlgSetID::keypad_refusesAnIdAbove99999()
{
    CDlgSetID dlg;
    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("100000"));
    answers.PushAccept(); // the keypad's own notice
    TouchField(&dlg, "edNewData");
    // The keypad refuses with its own text, which differs from the range notice of the write keys,
    // and the field stays empty.
    QCOMPARE(Notices(answers), QStringList{QStringLiteral("输入的数值范围有误，请重新输入！")});
    QCOMPARE(Field(&dlg, "edNewData")->text(), QString());
}

void TestDlgSetID::busy_leavingRefused_thenLeavesWithWorkerEnded()
{
    // A control box that does not answer keeps the read going long enough to try the ways out. It
    // must be silent before the key is pressed.
    m_net->m_net.SetBoxSilent(true);
    CDlgSetID dlg;
    dlg.show();
    // The later close() and isVisible() checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CModalAnswerer answers;
    // The number of notices is checked afterwards, so each one is simply accepted when it appears.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    QVERIFY(Touch(&dlg, "btnGetData"));
    QVERIFY(dlg.IsBusy());
    QVERIFY(!Child(&dlg, "lbShow")->isHidden());
    QVERIFY(!Child(&dlg, "pBar")->isHidden());
    QCOMPARE(Label(&dlg, "lbShow"), QStringLiteral("操作正在进行时，请稍候……"));

    // The exit key, Escape and the window's close are all refused while busy.
    QSignalSpy finished(&dlg, &QDialog::finished);
    // The exit key stays enabled while busy, so the touch succeeds; the refusal comes as a notice
    // and not as a locked key.
    QVERIFY(Touch(&dlg, "btnOK"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    dlg.close();
    QCOMPARE(finished.count(), 0);
    QVERIFY(dlg.isVisible());
    const QString refused = QStringLiteral("操作正在进行中，无法退出!");
    // One notice for each of the three attempts, so no way out is ignored silently and none
    // reports twice.
    QCOMPARE(Notices(answers), (QStringList{refused, refused, refused}));
    QVERIFY(dlg.m_pWorker->isRunning());

    // The instrument number can still be saved meanwhile.
    Field(&dlg, "edYQBH")->setText(QStringLiteral("N-7"));
    QVERIFY(Touch(&dlg, "btnYQBH"));
    QCOMPARE(gCtrlInfo.GetYQBH(), QStringLiteral("N-7"));

    // A silent control box: the read fails after its two tries.
    QVERIFY(WaitIdle(dlg));
    QCOMPARE(Label(&dlg, "lbCurData"), QString::fromUtf8(kRed).arg(QStringLiteral("获取失败")));
    QCOMPARE(Label(&dlg, "lbShow"),
             QString::fromUtf8(kRed).arg(QStringLiteral("获取数控盒ID失败,请确保有线已连接!")));
    // The bar stands at its full value once the request is over, even though it failed.
    QCOMPARE(dlg.BarValue(), 5);

    // Escape now takes the exit path: the worker has ended when the dialog is left.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    // QDialog would answer Escape with Rejected. Accepted shows that the key went through the same
    // path as the exit key.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.m_pWorker->isFinished());
    QCOMPARE(LastRouting(m_net->m_fpga), 1);
}

void TestDlgSetID::busy_resultOfAnotherRequest_isNoAnswer()
{
    // With the host side silent the request stays open, so the foreign result below arrives while
    // the dialog is still waiting.
    m_net->m_net.SetHostSilent(true);
    CDlgSetID dlg;
    QVERIFY(Touch(&dlg, "btnGetHost"));
    // A value for a request nobody made (a late signal) changes nothing.
    dlg.OnValue(SetIDWorkThread::KIND_READ_BOX, 1234);
    // Neither the busy state nor the control-box label may react, because the kind of the value
    // differs from the request under way.
    QVERIFY(dlg.IsBusy());
    QCOMPARE(Label(&dlg, "lbCurData"), QString());
    // The real request then runs to its own end and reports its own failure, undisturbed by the
    // foreign value.
    QVERIFY(WaitIdle(dlg));
    QCOMPARE(Label(&dlg, "lbCurHost"), QString::fromUtf8(kRed).arg(QStringLiteral("获取失败")));
    QCOMPARE(Label(&dlg, "lbShow"), QString::fromUtf8(kRed).arg(QStringLiteral("获取主机ID失败!")));
    // Nor once idle again.
    dlg.OnValue(SetIDWorkThread::KIND_WRITE_HOST, 0);
    // A late write result must not mark the host ID as changed when no write was requested, nor
    // replace the message of the last request.
    QVERIFY(!dlg.m_bHostIDChanged);
    QCOMPARE(Label(&dlg, "lbShow"), QString::fromUtf8(kRed).arg(QStringLiteral("获取主机ID失败!")));
}

void TestDlgSetID::progressBar_cyclesWhileBusy()
{
    CDlgSetID dlg;
    dlg.SetProcess(true);
    QVERIFY(dlg.m_pTimer->isActive());
    QCOMPARE(dlg.m_pTimer->interval(), 200);
    QCOMPARE(dlg.BarValue(), 0);
    QList<int> seen;
    for (int i = 0; i < 7; ++i) {
        // Called by hand so that the test need not wait 200 ms a step. The event loop does not
        // turn in this loop, so the running timer cannot add steps of its own.
        dlg.UpdateTime();
        seen << dlg.BarValue();
    }
    // The bar starts at 0, climbs to 5 and wraps to 0, so seven steps end at 1.
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 0, 1}));
    dlg.SetProcess(false);
    QVERIFY(!dlg.m_pTimer->isActive());
    // Stopping fills the bar and leaves it in view, so it must not be expected to vanish with the
    // end of a request.
    QCOMPARE(dlg.BarValue(), 5);
    QVERIFY(!Child(&dlg, "pBar")->isHidden());
}

void TestDlgSetID::instrumentNumber_savedOrRefused_data()
{
    QTest::addColumn<QString>("typed"); // on the character keypad; "=" prefix: put into the field directly
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("notice");
    QTest::newRow("new number") << "ZEV2024"
                                << "ZEV2024"
                                << "更新仪器编号成功!";
    QTest::newRow("empty") << "="
                           << ""
                           << "请输入一个仪器编号!";
    // "未设置" is what the label shows when no number is stored, so it is refused like an empty entry
    // and nothing is saved.
    QTest::newRow("the placeholder") << "=未设置"
                                     << ""
                                     << "请输入一个仪器编号!";
}

void TestDlgSetID::instrumentNumber_savedOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, notice);
    CDlgSetID dlg;
    CModalAnswerer answers;
    // Success is announced by a message box as well, so the saved row needs this answer just as
    // the refused ones do.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    if (typed.startsWith(QLatin1Char('='))) {
        // Drops the "=" mark: "=" alone leaves the field empty, and "=未设置" puts the placeholder
        // into it.
        Field(&dlg, "edYQBH")->setText(typed.mid(1));
    } else {
        answers.PushText(typed);
        TouchField(&dlg, "edYQBH");
        QCOMPARE(answers.Seen().first().strText, QStringLiteral("输入仪器编号的值为："));
    }
    QVERIFY(Touch(&dlg, "btnYQBH"));
    QCOMPARE(Notices(answers), QStringList{notice});
    // Read from the stored settings, so a refused entry must have left them empty and not merely
    // kept the label.
    QCOMPARE(gCtrlInfo.GetYQBH(), stored);
    if (!stored.isEmpty())
        QCOMPARE(Label(&dlg, "lbYQBH"), stored);
    else
        QVERIFY(Label(&dlg, "lbYQBH").contains(QStringLiteral("未设置")));
}

// Provides main() with a QApplication for the dialogs; the moc include after it belongs to the
// Q_OBJECT class in this source file.
QTEST_MAIN(TestDlgSetID)
#include "tst_dlgsetid.moc"
