// The service functions of the system settings page against the simulated
// radio module and control box: node IDs read and written, refused entries,
// failure beeps, the request time limit, factory reset, the Bluetooth and
// model gates, and the instrument-model dialog.
#include "CDlgInstType.h"
#include "CDlgSetSystem.h"
#include "CModalAnswerer.h"
#include "CPasswordSetting.h"
#include "CScreenSize.h"
#include "CServiceCode.h"
#include "SetIDWorkThread.h"
#include "tst_dlgnet_fixture.h"
#include "ui_CDlgInstType.h"
#include "ui_CDlgSetSystem.h"
#include "WarnThread.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

// The cases work the dialogs through their own widgets while CNetFixture plays the radio module
// and the control box. ID requests run in the background: a button makes the dialog busy, the test
// lets events run until IsBusy() ends, and then label, result line and simulated device are
// compared. Modal boxes are answered by CModalAnswerer, whose replies are queued in the order the
// boxes will open. init() and cleanup() give each data row its own fixture, so an ID written by
// one row does not reach the next.
class TestSetSystemService : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new fixture for each row brings back the starting IDs, 5000 for the host and 1111 for
        // the box, on which the read rows and the refusal checks rely.
        m_net = new CNetFixture;
        QVERIFY(m_net->IsValid());
        m_net->AddTest(0, 3);
        CScreenSize::Set(QSize(800, 480));
        gSoftwareType = 1; // the child-node group is shown
        gGPRSType = 1;
        gGPRSHead = 0;
    }
    // The empty size withdraws the 800 by 480 set in init(), and the pointer is nulled so that
    // nothing refers to the deleted fixture.
    void cleanup()
    {
        CScreenSize::Set(QSize());
        delete m_net;
        m_net = nullptr;
    }

    // "key" and "label" are object names looked up in the dialog. An empty "field" marks a read,
    // which types nothing and expects the simulated device's starting value; a write expects the
    // typed number back in the label.
    void ids_roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("result");
        QTest::newRow("read host") << "btnGetHost"
                                   << ""
                                   << ""
                                   << "lbCurHost"
                                   << "5000"
                                   << "<b>获取主机ID成功!</b>";
        QTest::newRow("read box") << "btnGetData"
                                  << ""
                                  << ""
                                  << "lbCurData"
                                  << "1111"
                                  << "<b>获取数控盒ID成功!</b>";
        QTest::newRow("read child") << "btnGetData2"
                                    << ""
                                    << ""
                                    << "lbCurData2"
                                    << "1"
                                    << "<b>获取数控盒子节点号成功!</b>";
        QTest::newRow("write box") << "btnUpdateData"
                                   << "edNewData"
                                   << "21"
                                   << "lbCurData"
                                   << "21"
                                   << "<b>设置数控盒ID成功!</b>";
        QTest::newRow("write host") << "btnUpdateHost"
                                    << "edNewHost"
                                    << "12"
                                    << "lbCurHost"
                                    << "12"
                                    << "<b>设置主机ID成功!</b>";
        QTest::newRow("write child") << "btnUpdateData2"
                                     << "edNewData2"
                                     << "7"
                                     << "lbCurData2"
                                     << "7"
                                     << "<b>设置子节点号成功!</b>";
    }
    void ids_roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QFETCH(QString, result);
        CDlgSetSystem dialog;
        // The dialog is never shown, so isVisible() would be false for any group. isHidden() tells
        // whether the group itself was hidden, and the child-node rows need it open.
        QVERIFY(!dialog.ui->groupBox_13->isHidden());
        if (!field.isEmpty())
            dialog.findChild<QLineEdit*>(field)->setText(typed);
        QVERIFY(Touch(&dialog, key.toLatin1().constData()));
        // Being busy right after the touch shows that the button only starts the request. The
        // answer can arrive once events are processed.
        QVERIFY(dialog.IsBusy());
        CModalAnswerer answers;
        answers.PushAccept();
        // Closing now would end the dialog with a request still under way, so OK gives a notice
        // instead of accepting.
        dialog.ui->btnOK->click(); // refused while busy
        QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("操作正在进行中，无法退出!"));
        // qWaitFor() keeps the event loop running, which lets the result reach the dialog; it
        // returns early once the dialog is free and fails after 30 seconds.
        QVERIFY(QTest::qWaitFor([&] { return !dialog.IsBusy(); }, 30000));
        QCOMPARE(dialog.findChild<QLabel*>(label)->text(), shown);
        QCOMPARE(dialog.ui->lbShow->text(), result);
        // The progress bar ends at 5 for reads and writes alike.
        QCOMPARE(dialog.ui->pBar->value(), 5);
        // A write reached the simulated module or box.
        if (key == QLatin1String("btnUpdateHost"))
            QCOMPARE(int(m_net->m_net.HostID()), typed.toInt());
        // The label could show the typed text without anything being sent, so a write is also
        // checked at the receiving end.
        if (key == QLatin1String("btnUpdateData"))
            QCOMPARE(int(m_net->m_net.BoxID()), typed.toInt());
        if (key == QLatin1String("btnUpdateData2"))
            QCOMPARE(m_net->m_net.SubNode(), typed.toInt());
    }

    // The rows sit just outside the limits: 100000 is one above 99999, 256 one above 255 and 0 one
    // below 1. The host row types a single blank, which must count as empty, and text that is no
    // number gets the range notice.
    void ids_refusedEntriesSendNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty host") << "btnUpdateHost"
                                    << "edNewHost"
                                    << " "
                                    << "请输入一个ID值!";
        QTest::newRow("host too big") << "btnUpdateHost"
                                      << "edNewHost"
                                      << "100000"
                                      << "输入的ID值超过范围[0,99999]!";
        QTest::newRow("box not a number") << "btnUpdateData"
                                          << "edNewData"
                                          << "1e9x"
                                          << "输入的ID值超过范围[0,99999]!";
        QTest::newRow("empty child") << "btnUpdateData2"
                                     << "edNewData2"
                                     << ""
                                     << "请输入子节点号!";
        QTest::newRow("child 256") << "btnUpdateData2"
                                   << "edNewData2"
                                   << "256"
                                   << "输入的值超过范围[1,255]!";
        QTest::newRow("child 0") << "btnUpdateData2"
                                 << "edNewData2"
                                 << "0"
                                 << "输入的值超过范围[1,255]!";
    }
    void ids_refusedEntriesSendNothing()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        CDlgSetSystem dialog;
        dialog.findChild<QLineEdit*>(field)->setText(typed);
        // The notice opens inside the touch, so its answer has to be waiting beforehand.
        CModalAnswerer answers;
        answers.PushAccept();
        QVERIFY(Touch(&dialog, key.toLatin1().constData()));
        QCOMPARE(answers.Seen().at(0).strText, notice);
        // A refused entry must stop before the request: the dialog is not busy, and the simulated
        // host and box still hold their starting IDs.
        QVERIFY(!dialog.IsBusy());
        QCOMPARE(m_net->m_net.HostID(), 5000u);
        QCOMPARE(m_net->m_net.BoxID(), 1111u);
    }

    void ids_failureShownAndBeeps()
    {
        WarnThread warn;
        // The dialog raises its alarm through this global pointer, so it is set to the local
        // object for the case and nulled before that object goes out of scope.
        m_pWarnThread = &warn;
        // The box stays silent, so both the write and the read below must end in failure. Their
        // waits are 60 seconds, twice those of the answered requests.
        m_net->m_net.SetBoxSilent(true);
        CDlgSetSystem dialog;
        dialog.ui->lbCurData->setText(QStringLiteral("1111"));
        dialog.ui->edNewData->setText(QStringLiteral("9"));
        QVERIFY(Touch(&dialog, "btnUpdateData"));
        QVERIFY(QTest::qWaitFor([&] { return !dialog.IsBusy(); }, 60000));
        QVERIFY(warn.IsPending()); // the beep-only alarm is raised (the player is not running)
        // The first alarm is played before the second request starts, so the later IsPending()
        // speaks for the failed read.
        QVERIFY(warn.PlayPending());
        QCOMPARE(dialog.ui->lbCurData->text(), QStringLiteral("1111")); // a failed write keeps it
        QCOMPARE(dialog.ui->lbShow->text(),
                 QStringLiteral("<b><font color=red>设置数控盒ID失败,请确保有线已连接!</font></b>"));
        QVERIFY(Touch(&dialog, "btnGetData"));
        QVERIFY(QTest::qWaitFor([&] { return !dialog.IsBusy(); }, 60000));
        // Unlike a failed write, a failed read replaces the number, because the old value is no
        // longer confirmed.
        QCOMPARE(dialog.ui->lbCurData->text(), QStringLiteral("<b><font color=red>获取失败</font></b>"));
        QVERIFY(warn.IsPending());
        m_pWarnThread = nullptr;
    }

    void ids_unansweredRequestExpires()
    {
        CDlgSetSystem dialog;
        // Busy as if a request had gone out that is never answered.
        dialog.SetProcess(true);
        QVERIFY(dialog.IsBusy());
        // The time limit's handler is called directly, which spares the test the real waiting
        // time.
        dialog.OnRequestExpired();
        QVERIFY(!dialog.IsBusy());
        // With the busy state gone, OK closes the dialog normally. No answer is queued, because
        // the notice about a running operation must not appear.
        QTest::mouseClick(dialog.ui->btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The reset succeeds with or without a settings file; only the wording of the notice differs.
    void factoryReset_data()
    {
        QTest::addColumn<bool>("publicFile");
        QTest::addColumn<QString>("notice");
        QTest::newRow("with file") << true << "恢复出厂设置成功!";
        QTest::newRow("without file") << false << "已恢复出厂设置!";
    }
    void factoryReset()
    {
        QFETCH(bool, publicFile);
        QFETCH(QString, notice);
        const QString path = gCtrlInfo.GetWorkingPath();
        // The file is really written or really removed, so that each row starts from the state its
        // notice describes.
        if (publicFile)
            QCOMPARE(gCtrlInfo.SavePublicINIFile(), 1);
        else
            QFile::remove(path);
        // This value is saved before the reset and must survive it, although the settings file
        // itself is deleted.
        QCOMPARE(gCtrlInfo.SaveYQBH(QStringLiteral("KEEP-1")), 1);
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        // A single answer is enough here: after a No there is no second box, and m_bSetDefault
        // stays false.
        answers.PushReject(); // declined: nothing happens
        dialog.ui->btnSetDefault->click();
        QVERIFY(!dialog.m_bSetDefault);
        // The first acceptance confirms the question, the second closes the notice.
        answers.PushAccept();
        answers.PushAccept();
        dialog.ui->btnSetDefault->click();
        QVERIFY(dialog.m_bSetDefault);
        QCOMPARE(answers.Seen().last().strText, notice);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(gCtrlInfo.GetYQBH(), QStringLiteral("KEEP-1"));
        // The open dialog must show the default font size at once, not only when it is next
        // opened.
        QCOMPARE(dialog.ui->cBoxFont->currentText(), QStringLiteral("14"));
    }

    // The word "changed" in front tells the case to set a new service password first. The first
    // row has blanks around the factory password, which must be ignored; the last one shows that
    // the factory password stops working after a change.
    void bluetoothGate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");
        QTest::newRow("service password") << " 3074 "
                                          << "BluetoothConfigDlg";
        QTest::newRow("wrong") << "3075"
                               << "CDlgMsgBox";
        QTest::newRow("changed") << "changed 5521"
                                 << "BluetoothConfigDlg";
        QTest::newRow("changed, factory refused") << "changed 3074"
                                                  << "CDlgMsgBox";
    }
    void bluetoothGate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        CPasswordSetting service(CPasswordSetting::SERVICE);
        if (typed.startsWith(QLatin1String("changed "))) {
            QVERIFY(service.Change(QStringLiteral("5521")));
            // The prefix is eight characters long, blank included, so what remains is the password
            // to type.
            typed = typed.mid(8);
        }
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushText(typed);
        // The rejection closes whichever box comes second, the Bluetooth dialog or the error
        // notice; its class name then tells which one it was.
        answers.PushReject();
        dialog.ui->btnBTSet->click();
        QCOMPARE(answers.Seen().size(), 2);
        QCOMPARE(answers.Seen().at(1).strClass, opened);
        if (opened == QLatin1String("CDlgMsgBox"))
            QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("操作失败，密码输入不正确！"));
        // The factory password is restored so that a changed one cannot influence a later row.
        QVERIFY(service.Reset());
    }

    // The clock button has to be held for three ticks of UpdateTime() before the code is asked
    // for. The test emits the button's signals and calls the ticks itself, so no real time passes.
    void clockHold()
    {
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        dialog.ui->btnTime->pressed();
        dialog.UpdateTime();
        dialog.UpdateTime();
        // Two ticks were counted while the button was held. Letting go must end the count, so the
        // tick that follows opens no box.
        dialog.ui->btnTime->released(); // let go before the third tick
        dialog.UpdateTime();
        QCOMPARE(answers.Seen().size(), 0);

        answers.PushText(QStringLiteral("0000")); // not a current service code
        answers.PushAccept();
        dialog.ui->btnTime->pressed();
        for (int tick = 0; tick < 3; ++tick)
            dialog.UpdateTime();
        // The first box asks for the code and the second refuses it.
        QCOMPARE(answers.Seen().size(), 2);
        QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("密码输入不正确！"));
        // The hold is over although released() was never emitted; otherwise further ticks would go
        // on counting behind the box.
        QVERIFY(!dialog.m_bTimePress);

        // With the instrument's service key set, either current code opens the model dialog.
        {
            // The inner block ends the life of the QSettings object, which writes the key to disk
            // before the codes are asked for below.
            QSettings key(CServiceCode::KeyFilePath(), QSettings::IniFormat);
            key.setValue(QStringLiteral("Service/Key"), QStringLiteral("service key of the test"));
        }
        for (const QString& code : {gCtrlInfo.GetPasswordSet1(), gCtrlInfo.GetPasswordSet2()}) {
            QVERIFY(!code.isEmpty());
            // The blanks around the code must be ignored, as with the Bluetooth password.
            answers.PushText(QLatin1Char(' ') + code + QLatin1Char(' '));
            answers.PushReject(); // the model dialog's Cancel
            dialog.ui->btnTime->pressed();
            for (int tick = 0; tick < 3; ++tick)
                dialog.UpdateTime();
            // Seen() also holds the boxes of the earlier steps, so the newest entry is the one to
            // check.
            QCOMPARE(answers.Seen().last().strClass, QStringLiteral("CDlgInstType"));
        }
        QVERIFY(QFile::remove(CServiceCode::KeyFilePath()));
    }

    // Modes 0 and 1 ask for confirmation of the picked model, mode 2 has no model choice. A
    // declined confirmation must leave channels, software type and switches as they were and the
    // dialog open; in mode 0 the ticked permission switch has no effect.
    void instType_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("sensors");
        QTest::addColumn<int>("software");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<bool>("closed");
        // Starting from 4 channels, one test, all switches off; the permission switch ticked.
        QTest::newRow("mode 1, D confirmed") << 1 << "rBtnZO5Z" << true << 8 << 1 << true << true;
        QTest::newRow("mode 1, C declined") << 1 << "rBtnZU5V" << false << 4 << 0 << false << false;
        QTest::newRow("mode 0, C confirmed") << 0 << "rBtnZU5V" << true << 8 << 0 << false << true;
        QTest::newRow("mode 2, switches only") << 2 << "" << true << 4 << 0 << true << true;
    }
    void instType()
    {
        QFETCH(int, mode);
        QFETCH(QString, pick);
        QFETCH(bool, confirm);
        QFETCH(int, sensors);
        QFETCH(int, software);
        QFETCH(bool, allow);
        QFETCH(bool, closed);
        SENSORNUM = 4;
        gSoftwareType = 0;
        gbAllowSet = gbDebug = gbZhuaBao = false;
        CDlgInstType dialog(mode);
        // The dialog preselects the model from the globals: 4 channels with software type 0 is
        // VO5V.
        QVERIFY(dialog.ui->rBtnVO5V->isChecked());
        // Mode 0 offers no Cancel and no switches, so a model has to be confirmed there; mode 2
        // hides the model group instead.
        QCOMPARE(dialog.ui->btnCancel->isHidden(), mode == 0);
        QCOMPARE(dialog.ui->gBoxDebug->isHidden(), mode == 0);
        QCOMPARE(dialog.ui->gBoxDW5->isHidden(), mode == 2);
        QVERIFY(dialog.ui->gBoxDW3->isHidden());
        if (!pick.isEmpty())
            dialog.findChild<QRadioButton*>(pick)->setChecked(true);
        dialog.ui->cBoxQuanXian->setChecked(true);
        CModalAnswerer answers;
        // In mode 2 this answer stays unused, and the check below that no box was seen proves it.
        if (confirm)
            answers.PushAccept();
        else
            answers.PushReject();
        dialog.ui->btnOK->click();
        // The question must name the picked model by the text of its own radio button.
        if (mode != 2)
            QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("当前选择仪器类型为%1，请确认！")
                                                       .arg(dialog.findChild<QRadioButton*>(pick)->text()));
        else
            QCOMPARE(answers.Seen().size(), 0);
        QCOMPARE(SENSORNUM, sensors);
        QCOMPARE(gSoftwareType, software);
        QCOMPARE(gbAllowSet, allow && mode != 0);
        // A dialog that stayed open has a result other than Accepted, so this one comparison
        // covers both outcomes.
        QCOMPARE(dialog.result() == QDialog::Accepted, closed);
        // init() does not set the channel count, so the case puts it back to 8 itself.
        SENSORNUM = 8;
    }

    // Four channels alone would select VO5V, as in the case above; software type 1 takes
    // precedence and selects ZO5Z.
    void instType_softwareTypeWins()
    {
        SENSORNUM = 4;
        gSoftwareType = 1;
        CDlgInstType dialog(1);
        QVERIFY(dialog.ui->rBtnZO5Z->isChecked());
    }

private:
    // Owned by the test: created in init() and deleted in cleanup(), so it is valid only while a
    // case runs.
    CNetFixture* m_net = nullptr;
};

QTEST_MAIN(TestSetSystemService)
#include "tst_setsystem_service.moc"
