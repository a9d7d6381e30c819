/*
 * Hands events straight to the main window's handlers and checks the labels, dialogs, log entries,
 * state words and flags they leave behind. The bench is opened and closed around each test
 * function, and Build then creates the window and returns the test of slot 0, whose fields are set
 * before the handler is called. Handlers that raise a dialog are met by a CModalAnswerer, so the
 * answer is queued before the call. The file tests save a test, in some cases damage the bytes on
 * disk, and load it again through RecoverFile or OpenFile. Slot tests and settings are globals, so
 * what one step changes there is seen by the next.
 */
#include "DlgMainBench.h"
#include "SlotTests.h"
#include "ui_CDlgMain.h"

#include "CDlgMainFlags.h"
#include "CModalAnswerer.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCodec>
#include <QtTest>

// Events of running tests, the test slots and the loading of test files on
// the real window (its timer stopped, a manual clock); the tests' threads do
// not run, so the flags and words the handlers write are what is checked.
class TestDlgMainEvents : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test does not enter the test function, so no test body works on a
    // bench that did not open.
    void init() { QVERIFY(m_bench.Open()); }
    void cleanup() { m_bench.Close(); }

    // A slot ending in _data fills the table for the slot of the same name, which Qt Test then
    // runs once for each row, with init and cleanup around every run.
    void warning_data();
    void warning();
    void warning_replacedText_andOffClears();
    void warning_above100_changesNothing();
    void warning_otherSlot_switchesView();
    void sensorLost_data();
    void sensorLost();
    void sensorLost_allChannels_pausesAndDumps();
    void battery_lowWithoutPile_ignored();
    void battery_critical_stopsAndLogs();
    void hostBattery_data();
    void hostBattery();
    void messageBox_manualUnloading_clearsBeep();
    void messageBox_stageEnd_cancelStaysPaused();
    void slots_nodeCollision();
    void slots_addRefusedWhileWired();
    void unloading_data();
    void unloading();
    void recover_badFallsBackToBackup();
    void damagedFile_backupRead_data();
    void damagedFile_backupRead();
    void recover_noReadings_silent();
    void open_viewing_readOnly();

private:
    CZEVExp* Build(int mode = CDlgMain::MODE_ACQUISITION);
    // Replaces the readings in memory only; a test that needs them on disk calls SaveFile
    // afterwards.
    void WriteTest(CZEVExp* exp, const QVector<float>& loads);
    QStringList LogTexts(CZEVExp* exp) const;

    CDlgMainBench m_bench;
};

CZEVExp* TestDlgMainEvents::Build(int mode)
{
    m_bench.Build(mode);
    CZEVExp* exp = pZEVExp[0];
    // The pile name is part of what is expected later: the notices say 桩P7, and the debug log and
    // the backup file are found by it.
    exp->m_SetInit.m_strPile = QStringLiteral("P7");
    return exp;
}

QStringList TestDlgMainEvents::LogTexts(CZEVExp* exp) const
{
    QStringList out;
    for (const Log_Struct& l : exp->m_Data.m_vecLog)
        out << l.strText;
    return out;
}

void TestDlgMainEvents::WriteTest(CZEVExp* exp, const QVector<float>& loads)
{
    // Clearing first makes the readings exactly the given loads, so a second call replaces the
    // first set instead of extending it.
    exp->m_Data.m_vecData.clear();
    for (int k = 0; k < loads.size(); ++k) {
        Data_Struct d;
        d.fKongZai = loads[k];
        d.fHeZai = loads[k];
        // The index is the minute, so reading 7 is stamped 10:07:00 and the readings lie a minute
        // apart. This gives valid times for up to 60 loads; the longest list used here has 40.
        d.strTime = QStringLiteral("2024-05-06 10:%1:00").arg(k, 2, 10, QLatin1Char('0'));
        exp->m_Data.m_vecData << d;
    }
}

void TestDlgMainEvents::warning_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    // An empty text in this column means that the handler must leave lbWarn4's text as it was.
    QTest::addColumn<QString>("lbWarn4");
    QTest::addColumn<QString>("state");
    QTest::newRow("settlement") << 0 << "lbWarn1"
                                << ""
                                << "沉降超值";
    QTest::newRow("uneven") << 1 << "lbWarn2"
                            << ""
                            << "沉降不均";
    QTest::newRow("pressure low") << 2 << "lbWarn3"
                                  << ""
                                  << "压力不足";
    QTest::newRow("link") << 3 << "lbWarn4"
                          << "通讯出错"
                          << "通讯出错";
    QTest::newRow("over") << 4 << "lbWarn4"
                          << "压力超值"
                          << "压力超值";
    QTest::newRow("reset") << 5 << "lbWarn4"
                           << " 调 表 "
                           << " 调 表 ";
    QTest::newRow("gprs") << 6 << "lbWarn4"
                          << "GPRS出错"
                          << "GPRS出错";
    QTest::newRow("gps") << 7 << "lbWarn4"
                         << "GPS出错"
                         << "GPS出错";
    // A type without a text of its own still lights lbWarn4 and still sets the warn state, as the
    // red markup around nothing.
    QTest::newRow("other") << 50 << "lbWarn4"
                           << ""
                           << "";
}

void TestDlgMainEvents::warning()
{
    QFETCH(int, type);
    QFETCH(QString, label);
    QFETCH(QString, lbWarn4);
    QFETCH(QString, state);
    CZEVExp* exp = Build();
    QLabel* warn4 = m_bench.window->findChild<QLabel*>(QStringLiteral("lbWarn4"));
    // A marker text, so that a label left alone can be told from one that was written to.
    warn4->setText(QStringLiteral("before"));
    m_bench.window->UpdateWaring(0, type, true);
    QLabel* lit = m_bench.window->findChild<QLabel*>(label);
    QVERIFY(lit->isEnabled());
    QCOMPARE(lit->styleSheet(), QStringLiteral("background: red;"));
    QCOMPARE(warn4->text(), lbWarn4.isEmpty() ? QStringLiteral("before") : lbWarn4);
    QCOMPARE(exp->m_strWarnState,
             QStringLiteral("<b><font color=red>") + state + QStringLiteral("</font></b>"));
    // The beep's off half of the same repetition: the label flashes.
    m_bench.window->UpdateWaring(0, type, false);
    QVERIFY(!lit->isEnabled());
    QCOMPARE(lit->styleSheet(), QStringLiteral("background:transparent;"));
    QVERIFY(exp->m_strWarnState.isEmpty());
}

void TestDlgMainEvents::warning_replacedText_andOffClears()
{
    Build();
    QLabel* warn4 = m_bench.window->findChild<QLabel*>(QStringLiteral("lbWarn4"));
    m_bench.window->UpdateWaring(0, 5, true);
    QCOMPARE(warn4->text(), QStringLiteral(" 调 表 "));
    // The second warning comes with no off call in between: the text of the newer one must replace
    // that of the older.
    m_bench.window->UpdateWaring(0, 3, true);
    QCOMPARE(warn4->text(), QStringLiteral("通讯出错"));
}

void TestDlgMainEvents::warning_above100_changesNothing()
{
    gSoftwareType = 1;
    CZEVExp* exp = Build();
    gCtrlInfo.m_bAutoRecover = true;
    // Adds slot 1 and brings it into view. With slot 0 still shown, a wrong switch to slot 0 would
    // go unnoticed below.
    m_bench.window->on_btnID_clicked();
    QCOMPARE(gCtrlInfo.m_iCurExp, 1);
    // These types are raised for slot 0 while slot 1 is shown; neither the view nor the warn state
    // may follow, unlike type 0 in warning_otherSlot_switchesView.
    for (int type : {101, 103}) {
        m_bench.window->UpdateWaring(0, type, true);
        QCOMPARE(gCtrlInfo.m_iCurExp, 1);
        QVERIFY(exp->m_strWarnState.isEmpty());
    }
}

void TestDlgMainEvents::warning_otherSlot_switchesView()
{
    gSoftwareType = 1;
    CZEVExp* exp = Build();
    gCtrlInfo.m_bAutoRecover = true;
    m_bench.window->on_btnID_clicked();
    QCOMPARE(gCtrlInfo.m_iCurExp, 1);
    // The warning belongs to the slot not in view, so the window must first turn to slot 0 for its
    // lamp to be seen.
    m_bench.window->UpdateWaring(0, 0, true);
    QCOMPARE(gCtrlInfo.m_iCurExp, 0);
    QVERIFY(m_bench.window->findChild<QLabel*>(QStringLiteral("lbWarn1"))->isEnabled());
    QVERIFY(!exp->m_strWarnState.isEmpty());
}

void TestDlgMainEvents::sensorLost_data()
{
    // The count stored for the channel selects the case: 2 gives the lost notice and stays 2, 3
    // gives the abnormal notice and goes back to 0.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("log");
    QTest::addColumn<float>("logNew");
    QTest::addColumn<int>("countAfter");
    QTest::newRow("lost") << 2 << "提示: 桩P7的3号传感器在 10:00:00 连接丢失!"
                          << "传感器丢失表3." << 0.f << 2;
    QTest::newRow("abnormal") << 3 << "提示: 桩P7的3号传感器位移值在 10:00:00 出现异常!"
                              << "传感器3出现异常." << 1.f << 0;
}

void TestDlgMainEvents::sensorLost()
{
    QFETCH(int, count);
    QFETCH(QString, notice);
    QFETCH(QString, log);
    QFETCH(float, logNew);
    QFETCH(int, countAfter);
    CZEVExp* exp = Build();
    // Channels are numbered from 1 in the call and in the texts but from 0 in the arrays, so
    // channel 3 is index 2.
    exp->m_SetSensor.m_bExist[2] = true;
    exp->m_ExpParaTmp.m_nRun14[2] = count;
    bool beepWhileOpen = false;
    CModalAnswerer answers;
    // The beep flag is on only while the notice is open, so it has to be read from inside the
    // answer; after the handler returns it is off again.
    answers.Push([&](QDialog* d) {
        beepWhileOpen = CDlgMainFlags::SensorBeep(exp->m_ExpParaTmp);
        d->accept();
    });
    m_bench.window->UpdateSensorLost(0, 3, 0);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strText, notice);
    QVERIFY(beepWhileOpen);
    QVERIFY(!CDlgMainFlags::SensorBeep(exp->m_ExpParaTmp));
    QVERIFY(!exp->m_SetSensor.m_bExist[2]);
    QCOMPARE(exp->m_ExpParaTmp.m_nRun14[2], countAfter);
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, log);
    QCOMPARE(exp->m_Data.m_vecLog.last().nType, 3);
    QCOMPARE(exp->m_Data.m_vecLog.last().fNew, logNew);
    // Out of range channels and empty slots are ignored.
    m_bench.window->UpdateSensorLost(0, 17, 0);
    m_bench.window->UpdateSensorLost(2, 3, 0);
    QCOMPARE(answers.Seen().size(), 1);
}

void TestDlgMainEvents::sensorLost_allChannels_pausesAndDumps()
{
    CZEVExp* exp = Build();
    exp->m_nLastReply = 250; // more than is kept: only 200 bytes go into the dump
    // Each byte holds its own index, so the dump shows position and order: 15 and 16 print as 0F
    // 10, and the last kept byte, 199, prints as C7.
    for (int k = 0; k < 200; ++k)
        exp->m_byLastReply[k] = (unsigned char)k;
    CModalAnswerer answers;
    answers.PushAccept();
    // Channel -1 stands for all the channels together: the run word goes to 291, paused, instead
    // of one channel being dropped.
    m_bench.window->UpdateSensorLost(0, -1, 0);
    QCOMPARE(exp->m_ThreadStates.GetState(2), 291);
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("桩P7所有传感器均不可用，试验暂停!"));
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("所有传感器不可用."));
    // The debug log holds the kept length and the bytes in two hex digits.
    QFile log(gCtrlInfo.GetDebugFilePath(QStringLiteral("P7"), false));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log is written in GB2312, so its bytes are decoded before they are searched.
    const QString found = QTextCodec::codecForName("GB2312")->toUnicode(log.readAll());
    QVERIFY(!found.isEmpty());
    QVERIFY(found.contains(QStringLiteral("Len:200   :00 01 02 ")));
    QVERIFY(found.contains(QStringLiteral("0F 10 ")));
    QVERIFY(found.contains(QStringLiteral("C7 ")));
    QVERIFY(!found.contains(QStringLiteral("C8 ")));
}

void TestDlgMainEvents::battery_lowWithoutPile_ignored()
{
    CZEVExp* exp = Build();
    // A name of nothing but blanks counts as no pile: no notice appears, and the stored level
    // stays 3 although the call brings 1.
    exp->m_SetInit.m_strPile = QStringLiteral("  ");
    exp->m_ExpParaTmp.m_nBattery[0] = 3;
    CModalAnswerer answers;
    m_bench.window->UpdateBattery(0, 1);
    QCOMPARE(answers.Seen().size(), 0);
    QCOMPARE(exp->m_ExpParaTmp.m_nBattery[0], 3);
}

void TestDlgMainEvents::battery_critical_stopsAndLogs()
{
    CZEVExp* exp = Build();
    CModalAnswerer answers;
    answers.PushAccept();
    // Level 0 with a named pile is the critical case: the notice, the pump stop, the stored level
    // and the log entry all have to come from this one call.
    m_bench.window->UpdateBattery(0, 0);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strText,
             QStringLiteral("提示: 桩P7数据盒电量严重不足，已断开与主机间的通信！"));
    // The stop went out at once from the window (the request is consumed by it).
    QVERIFY(CDlgMainFlags::PumpStopped(exp->m_ExpParaTmp));
    QVERIFY(!CDlgMainFlags::StopRequest(exp->m_ExpParaTmp));
    QCOMPARE(exp->m_ExpParaTmp.m_nBattery[0], 0);
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("电量严重不足暂停"));
    QVERIFY(!CDlgMainFlags::SensorBeep(exp->m_ExpParaTmp));
}

void TestDlgMainEvents::hostBattery_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("showSwitch");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("labelShown");
    // The rows stand on both sides of each colour change: 2 is red and 3 yellow, 6 is yellow and 7
    // green. Level 12 is shown as 9. The label needs both level 0 and the switch on.
    QTest::newRow("empty, switch off") << 0 << false << 0 << "#FF0000" << false;
    QTest::newRow("empty, switch on") << 0 << true << 0 << "#FF0000" << true;
    QTest::newRow("2") << 2 << true << 2 << "#FF0000" << false;
    QTest::newRow("3") << 3 << true << 3 << "#FFFF00" << false;
    QTest::newRow("6") << 6 << true << 6 << "#FFFF00" << false;
    QTest::newRow("7") << 7 << true << 7 << "#00FF00" << false;
    QTest::newRow("12") << 12 << true << 9 << "#00FF00" << false;
}

void TestDlgMainEvents::hostBattery()
{
    QFETCH(int, level);
    QFETCH(bool, showSwitch);
    QFETCH(int, value);
    QFETCH(QString, colour);
    QFETCH(bool, labelShown);
    Build();
    // isVisible is true only when the parents are shown too, so without this the label would read
    // as hidden in every row.
    m_bench.window->show();
    gCtrlInfo.m_bShowBattery = showSwitch;
    auto* bar = m_bench.window->findChild<QProgressBar*>(QStringLiteral("lBarBattery"));
    auto* label = m_bench.window->findChild<QLabel*>(QStringLiteral("lbBattery"));
    // Starts hidden, so that a visible label afterwards is the handler's work.
    label->hide();
    m_bench.window->OnCurBattery(level);
    QCOMPARE(bar->value(), value);
    QVERIFY(bar->styleSheet().contains(colour));
    QCOMPARE(label->isVisible(), labelShown);
    // The settings object is shared with the other test functions, so the switch is put back.
    gCtrlInfo.m_bShowBattery = false;
}

void TestDlgMainEvents::messageBox_manualUnloading_clearsBeep()
{
    CZEVExp* exp = Build();
    exp->m_ExpPara.m_bProtect = true;
    // A value other than -1, so that the -1 checked at the end is known to be written by the
    // handler.
    CDlgMainFlags::PumpTimerRestart(exp->m_ExpParaTmp) = 0;
    CDlgMainFlags::ManualUnloadingBeep(exp->m_ExpParaTmp) = true;
    CModalAnswerer answers;
    answers.PushAccept();
    m_bench.window->OnMessageBox(0, QStringLiteral("请手动卸载到100kN"), 102);
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("请手动卸载到100kN"));
    QVERIFY(!CDlgMainFlags::ManualUnloadingBeep(exp->m_ExpParaTmp));
    QCOMPARE(CDlgMainFlags::PumpTimerRestart(exp->m_ExpParaTmp), -1);
}

void TestDlgMainEvents::messageBox_stageEnd_cancelStaysPaused()
{
    CZEVExp* exp = Build();
    // Begins paused. Refusing must leave both the word 291 and the question flag alone, so that
    // the same question can be put again; accepting moves the word to 290 and clears the flag.
    exp->m_ThreadStates.SetState(2, 291, false);
    CDlgMainFlags::StageEndQuestion(exp->m_ExpParaTmp) = true;
    CModalAnswerer answers;
    answers.PushReject();
    m_bench.window->OnMessageBox(0, QStringLiteral("本级已结束，现在是否进入下一级?"), 1);
    QCOMPARE(exp->m_ThreadStates.GetState(2), 291);
    QVERIFY(CDlgMainFlags::StageEndQuestion(exp->m_ExpParaTmp));
    answers.PushAccept();
    m_bench.window->OnMessageBox(0, QStringLiteral("本级已结束，现在是否进入下一级?"), 1);
    QCOMPARE(exp->m_ThreadStates.GetState(2), 290);
    QVERIFY(!CDlgMainFlags::StageEndQuestion(exp->m_ExpParaTmp));
}

void TestDlgMainEvents::slots_nodeCollision()
{
    gSoftwareType = 1;
    CZEVExp* first = Build();
    gCtrlInfo.m_bAutoRecover = true;
    m_bench.window->on_btnID_clicked();
    QVERIFY(pZEVExp[1]);
    QCOMPARE(pZEVExp[1]->m_byAddr, (unsigned char)(first->m_byAddr + 1));
    pZEVExp[1]->m_byAddr = 5;
    // Slot 1 now has 5 and slot 0 has 6. One above slot 1 would be 6, which is taken, so the next
    // slot must get 7.
    first->m_byAddr = 6;
    m_bench.window->on_btnID_clicked();
    QVERIFY(pZEVExp[2]);
    QCOMPARE(int(pZEVExp[2]->m_byAddr), 7);
    QCOMPARE(gCtrlInfo.m_iCurExp, 2);
    QVERIFY(m_bench.window->findChild<QPushButton*>(QStringLiteral("btnExpAdd"))->isHidden());
    // Full: the add button refuses.
    CModalAnswerer answers;
    answers.PushAccept();
    // The button is hidden by now, but its handler is called directly and must refuse a fourth
    // test by itself.
    m_bench.window->on_btnExpAdd_clicked();
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("新建试验失败，已达试验最大个数！"));
    // The slot buttons switch the shown test.
    m_bench.window->on_btnExp1_clicked();
    QCOMPARE(gCtrlInfo.m_iCurExp, 0);
    QVERIFY(m_bench.window->findChild<QPushButton*>(QStringLiteral("btnExp1"))->isChecked());
    QVERIFY(!m_bench.window->findChild<QPushButton*>(QStringLiteral("btnExp3"))->isChecked());
}

void TestDlgMainEvents::slots_addRefusedWhileWired()
{
    gSoftwareType = 1;
    CZEVExp* first = Build();
    first->m_ExpPara.m_nLinkType = 1;
    CModalAnswerer answers;
    answers.PushAccept();
    m_bench.window->on_btnExpAdd_clicked();
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("已连接有线，不能新建试验！"));
    QVERIFY(!pZEVExp[1]);
    // Holding its load (pump stopped) does not refuse; driving it does.
    first->m_ExpPara.m_nLinkType = 2;
    // These two words make the test a started one that is not paused, so the pump flag set below
    // decides between refusal and the question.
    first->m_ThreadStates.SetState(0, 260, false);
    first->m_ThreadStates.SetState(2, 290, false);
    CDlgMainFlags::PumpStopped(first->m_ExpParaTmp) = false;
    answers.PushAccept();
    m_bench.window->on_btnExpAdd_clicked();
    // The list of seen dialogs grows over the whole function, one for each press, hence the rising
    // index.
    QCOMPARE(answers.Seen()[1].strText,
             QStringLiteral("操作失败！有试验正在加/卸载中，暂时无法新建，请稍候再试！"));
    CDlgMainFlags::PumpStopped(first->m_ExpParaTmp) = true;
    gCtrlInfo.m_bAutoRecover = true;
    answers.PushAccept();
    m_bench.window->on_btnExpAdd_clicked();
    QCOMPARE(answers.Seen()[2].strText, QStringLiteral("确定要新建试验吗？"));
    QVERIFY(pZEVExp[1]);
}

void TestDlgMainEvents::unloading_data()
{
    QTest::addColumn<QVector<float>>("loads");
    QTest::addColumn<bool>("unloading");
    // A step of 0.05 is too small to count as a change. In the first row the drop from 200.05 to
    // 150 decides over the earlier rise; in the second the last real change is 100 to 200; the
    // last two rows have no change to judge by.
    QTest::newRow("falling") << QVector<float>{100, 200, 200.05f, 150} << true;
    QTest::newRow("rising") << QVector<float>{100, 200, 200.05f} << false;
    QTest::newRow("flat") << QVector<float>{100, 100.05f} << false;
    QTest::newRow("one") << QVector<float>{100} << false;
}

void TestDlgMainEvents::unloading()
{
    QFETCH(QVector<float>, loads);
    QFETCH(bool, unloading);
    QVector<Data_Struct> readings;
    for (float l : loads) {
        Data_Struct d;
        d.fKongZai = l;
        readings << d;
    }
    // The function is static and works from the readings alone, so no window is built here.
    QCOMPARE(CDlgMain::WasUnloading(readings), unloading);
}

void TestDlgMainEvents::recover_badFallsBackToBackup()
{
    CZEVExp* exp = Build();
    // The last load, 250, comes back as the target and the number of loads, 4, as the count of
    // recovered readings.
    WriteTest(exp, {100, 200, 300, 250});
    exp->m_ExpPara.m_fRef[0] = 12.5f;
    const QString path = exp->GetFilePath(false, true);
    // SaveFile(false) writes the test file and SaveFile(true) its backup; here both hold the same
    // readings.
    QCOMPARE(exp->SaveFile(false), 0);
    QCOMPARE(exp->SaveFile(true), 0);
    QFile main(path);
    QVERIFY(main.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate, so only the first three bytes are overwritten and the file
    // keeps its length.
    main.write("BAD");
    main.close();
    // Emptied so that the four readings found afterwards can only have come from disk.
    exp->m_Data.ClearAll();
    CModalAnswerer answers;
    QCOMPARE(m_bench.window->RecoverFile(path), 1);
    // The notice about the backup waits for the event loop, as damagedFile_backupRead shows, so
    // none has been seen when the call returns.
    QCOMPARE(answers.Seen().size(), 0);
    QCOMPARE(exp->m_Data.m_vecData.size(), 4);
    QCOMPARE(exp->m_ThreadStates.GetState(0), 259);
    QVERIFY(exp->m_bRecover && exp->m_bRecoverFirst && exp->m_bGprsResumeUp);
    QVERIFY(exp->m_ExpParaTmp.m_bRun0);
    QCOMPARE(exp->m_ExpParaTmp.m_fTarget, 250.f);
    QCOMPARE(CDlgMainFlags::RecoveredReadings(exp->m_ExpParaTmp), 4);
    QCOMPARE(exp->m_ExpParaTmp.m_fBaseBak[0], 12.5f);
    QCOMPARE(LogTexts(exp).last(), QStringLiteral("恢复试验数据"));
    // Both copies damaged: the notice, nothing recovered.
    QFile bak(exp->GetFilePath(true, false));
    QVERIFY(bak.open(QIODevice::ReadWrite));
    bak.write("BAD");
    bak.close();
    answers.PushAccept();
    QCOMPARE(m_bench.window->RecoverFile(path), 0);
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("打开文件失败, 此文件已损坏!"));
}

void TestDlgMainEvents::damagedFile_backupRead_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("viewing");
    // Seven states of the file, each both recovered and viewed, make 14 rows. The row none is the
    // control: an undamaged file must be read itself, without a notice.
    for (const char* d : {"empty", "cut at 4 KiB", "zeroed first page", "bad reading count",
                          "zeroed page in the readings", "zeroed page in the log", "none"}) {
        QTest::newRow(qPrintable(QStringLiteral("recover, ") + QLatin1String(d))) << QString(d) << false;
        QTest::newRow(qPrintable(QStringLiteral("view, ") + QLatin1String(d))) << QString(d) << true;
    }
}

// The backup holds 30 readings and the newer test file 40, each with a log
// of 84 entries; a test file that cannot be read whole, or that holds
// zeros where every file of ours holds times, gives way to the backup,
// says so, and neither file is touched by the reading.
void TestDlgMainEvents::damagedFile_backupRead()
{
    QFETCH(QString, damage);
    QFETCH(bool, viewing);
    CZEVExp* exp = Build(viewing ? CDlgMain::MODE_VIEWING : CDlgMain::MODE_ACQUISITION);
    QVector<float> loads(30, 100.f);
    WriteTest(exp, loads);
    for (int k = 0; k < 84; ++k)
        exp->m_Data.AddLog(k % 6, QStringLiteral("entry %1").arg(k), k, k + 1);
    const QString path = exp->GetFilePath(false, true);
    const QString bakPath = exp->GetFilePath(true, false);
    // The backup is saved before the ten further readings are added, so the number of readings
    // loaded later tells which file they came from.
    QCOMPARE(exp->SaveFile(true), 0);
    WriteTest(exp, loads + QVector<float>(10, 200.f));
    QCOMPARE(exp->SaveFile(false), 0);
    exp->m_Data.ClearAll();

    QFile main(path);
    QVERIFY(main.open(QIODevice::ReadWrite));
    // On a shorter file the resize to 4096 would lengthen it instead of cutting it.
    QVERIFY(main.size() > 4096);
    if (damage == QLatin1String("empty")) {
        QVERIFY(main.resize(0));
    } else if (damage == QLatin1String("cut at 4 KiB")) {
        QVERIFY(main.resize(4096));
    } else if (damage == QLatin1String("zeroed first page")) {
        main.write(QByteArray(4096, '\0'));
    } else if (damage == QLatin1String("bad reading count")) {
        QVERIFY(main.seek(1770));
        // Lowest byte first: 0x28 is the true 40, and the 0x01 after it adds 256. The readings
        // would then take 296 x 84 = 24864 bytes instead of 3360.
        const char count[4] = {char(0x28), char(0x01), 0, 0}; // 296 readings, in a file of 40
        main.write(count, 4);
    } else if (damage == QLatin1String("zeroed page in the readings")) {
        // The readings begin at 1774: their loads, then their times.
        QVERIFY(main.seek(1774));
        // Covers 2000 of the 3360 bytes of readings. The count and the file's length still agree,
        // so only the content gives the damage away.
        main.write(QByteArray(2000, '\0'));
    } else if (damage == QLatin1String("zeroed page in the log")) {
        // The log's entries begin at 1774 + 40 x 84 + 4, kind by kind; from
        // the 43rd kind on to the end of the file, every column of the
        // entries after it.
        const qint64 from = 1774 + 40 * 84 + 4 + 42;
        // 1774 + 3360 + 4 + 42 = 5180, past the readings and the log's first 42 kinds, so all 40
        // readings are still intact in this case.
        QVERIFY(main.seek(from));
        // Limited to what is left of the file, since writing on past its end would make it longer.
        main.write(QByteArray(int(qMin<qint64>(4096, main.size() - from)), '\0'));
    }
    main.close();
    QFile bak(bakPath);
    QVERIFY(bak.open(QIODevice::ReadOnly));
    // Both files are copied after the damage and before the loading, so the comparison at the end
    // also catches a repair written back to disk.
    const QByteArray bakBefore = bak.readAll();
    bak.close();
    QVERIFY(main.open(QIODevice::ReadOnly));
    const QByteArray mainBefore = main.readAll();
    main.close();

    CModalAnswerer answers;
    // A default answer rather than a queued one, because the undamaged rows raise no dialog. It
    // also keeps a picture of the notice.
    answers.SetDefault([](QDialog* d) {
        d->grab().save(TestArtifactPath(QStringLiteral("backup_used_notice.png")), "PNG");
        d->accept();
    });
    if (viewing)
        m_bench.window->OpenFile(path);
    else
        QCOMPARE(m_bench.window->RecoverFile(path), 1);
    QCoreApplication::processEvents(); // the recovery's notice follows its step
    const bool fromBackup = damage != QLatin1String("none");
    QCOMPARE(exp->m_Data.m_vecData.size(), fromBackup ? 30 : 40);
    QCOMPARE(answers.Seen().size(), fromBackup ? 1 : 0);
    if (fromBackup)
        QVERIFY2(answers.Seen()[0].strText.contains(QStringLiteral("PileP7_Bak.org")),
                 qPrintable(answers.Seen()[0].strText));
    if (!viewing) {
        QCOMPARE(exp->m_ThreadStates.GetState(0), 259);
        // The log names the backup as the source only when it was used; the entry for the recovery
        // itself comes last in both cases.
        QCOMPARE(LogTexts(exp).contains(QStringLiteral("由备份文件恢复")), fromBackup);
        QCOMPARE(LogTexts(exp).last(), QStringLiteral("恢复试验数据"));
    } else {
        QCOMPARE(exp->m_ThreadStates.GetState(0), 263);
    }
    QVERIFY(bak.open(QIODevice::ReadOnly));
    QCOMPARE(bak.readAll(), bakBefore);
    bak.close();
    QVERIFY(main.open(QIODevice::ReadOnly));
    QCOMPARE(main.readAll(), mainBefore);
}

void TestDlgMainEvents::recover_noReadings_silent()
{
    CZEVExp* exp = Build();
    WriteTest(exp, {});
    const QString path = exp->GetFilePath(false, true);
    QCOMPARE(exp->SaveFile(false), 0);
    const int word = exp->m_ThreadStates.GetState(0);
    CModalAnswerer answers;
    // A sound file without readings gives 0 just as a damaged pair does, but with no notice and
    // with the state word unchanged.
    QCOMPARE(m_bench.window->RecoverFile(path), 0);
    QCOMPARE(answers.Seen().size(), 0);
    QCOMPARE(exp->m_ThreadStates.GetState(0), word);
}

void TestDlgMainEvents::open_viewing_readOnly()
{
    CZEVExp* exp = Build();
    WriteTest(exp, {100, 200, 200, 200});
    // Stage times of 5, 10 and so on up to 45, all different, so that a value read back shows
    // which index it came from.
    for (int k = 0; k < 9; ++k)
        exp->m_SetData.m_nJiaZaiTime[k] = 5 * (k + 1);
    exp->m_SetInit.m_strProject = QStringLiteral("Bridge");
    const QString path = exp->GetFilePath(false, true);
    QCOMPARE(exp->SaveFile(false), 0);
    // The window goes before the slot tests it works on. Both are then made anew, so what is
    // viewed comes from the file, and exp must not be used from here on.
    m_bench.window.reset();
    DeleteSlotTests();
    CZEVExp* viewed = Build(CDlgMain::MODE_VIEWING);
    // Set to true so that the false checked below is the handler's doing.
    gCtrlInfo.m_bAllowShown = true;
    CModalAnswerer answers;
    m_bench.window->OpenFile(path);
    QCOMPARE(answers.Seen().size(), 0);
    QCOMPARE(viewed->m_ThreadStates.GetState(0), 263);
    QCOMPARE(viewed->m_ThreadStates.GetState(6), 352);
    QVERIFY(!gCtrlInfo.m_bAllowShown);
    QCOMPARE(viewed->m_Data.m_vecData.size(), 4);
    // The readings a minute apart; the viewed file's stage lasts as the
    // record schedule lays out its two records after the first.
    QCOMPARE(viewed->m_SetData.m_nJiaZaiTime[1], 10);
    // One row for each run of equal loads: 100 once, then 200 three times.
    QCOMPARE(viewed->m_Data.m_vecZtable.size(), 2);
    QCOMPARE(viewed->m_Data.m_vecZtable[1].nBenJiTime, 5 + 10);
    QCOMPARE(m_bench.window->findChild<QLabel*>(QStringLiteral("lbInfo2"))->text(),
             QStringLiteral("桩号:P7"));
    QVERIFY(m_bench.window->findChild<QPushButton*>(QStringLiteral("btnDetail"))->isChecked());
    // A file that is not a test file: the notice, nothing shown.
    const QString junk = gCtrlInfo.GetExePath() + QStringLiteral("/junk.org");
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a test file at all");
    f.close();
    answers.PushAccept();
    m_bench.window->OpenFile(junk);
    QCOMPARE(answers.Seen().size(), 1);
    // The failed opening also drops the four readings viewed before it, so the old test is not
    // left under the new file's name.
    QVERIFY(viewed->m_Data.m_vecData.isEmpty());
    QCOMPARE(viewed->m_ThreadStates.GetState(6), 352);
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestDlgMainEvents)
#include "tst_dlgmain_events.moc"
