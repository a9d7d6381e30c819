// The calibration screen without a data box: what each kind shows, how
// readings become points on both strokes, the live labels, the state table,
// taking points back, saving (refusals, the existing-file loop, a file that
// cannot be written), opening calibration and sensor files, importing a
// sensor file into a channel, point correction, leaving, and the menu's
// calibration-mode flag.
#include "BiaoDingWorkThread.h"
#include "CAtomicWrite.h"
#include "CDlgBD.h"
#include "CDlgBiaoDing.h"
#include "CDlgSensorFiles.h"
#include "CScreenLauncher.h"
#include "CSensorFiles.h"
#include "tst_calibration_fixture.h"

#include "TestClocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <algorithm>

namespace {

// The sensor-file browser: press the file's button, then the action's key
// ("BtnOpen" open, "BtnExport" import into the channel) on its file sheet.
void Browse(CModalAnswerer& answers, const QString& file, const char* key)
{
    // The lambda holds its own copy of the name because it runs later, when the browser opens,
    // after Browse has returned. A failed QVERIFY here leaves just the lambda: the test is marked
    // failed, but its function goes on.
    answers.Push([file](QDialog* d) {
        auto* browser = qobject_cast<CDlgSensorFiles*>(d);
        QVERIFY(browser);
        const int position = browser->Files().indexOf(file);
        QVERIFY2(position >= 0 && position < 15, qPrintable(file));
        browser->PressFile(position);
    });
    // Queued second because the file sheet opens after a file button is pressed; the answers are
    // used up in the order they were pushed.
    answers.PushKeys({QString::fromLatin1(key)});
}

// As after a successful networking.
void Networked(CDlgBD& bd)
{
    // The state is set by hand, so no link or device is needed. UpdateBtnState has to follow,
    // since btnRead is disabled in state 0 and a changed m_nState alone does not touch the
    // buttons.
    bd.m_nState = 1;
    bd.UpdateBtnState();
}

// A sensor file of 0, 2.5 and 5 mm at 1000, 1100 and 1200 Hz imported into channel 1.
void ImportIntoChannel0(CDlgBD& bd, CModalAnswerer& answers)
{
    // The import goes through the real button and uses up three answers: the browser, the file
    // sheet and the success notice. A caller that checks texts afterwards has to skip those three.
    const QString folder = gCtrlInfo.GetExePath() + QStringLiteral("/SensorPara");
    QDir().mkpath(folder);
    QVERIFY(CSensorFiles::SaveSensorFile("S", folder + "/S.sen", {0, 2.5f, 5}, {1000, 1100, 1200}, true) ==
            1);
    // This has to come after the dialog is built, because its constructor sets the channel to -1,
    // and with -1 the import is refused.
    gCtrlInfo.m_nBDChannel = 0;
    Browse(answers, "S.sen", "BtnExport");
    answers.PushAccept();
    CCalibrationFixture::Click(&bd, "btnOpen");
    // The stored path is the sign that the import took effect. In a helper, QCOMPARE returns from
    // the helper and not from the calling test, so later checks there still run.
    QCOMPARE(bd.m_strFile[0], folder + "/S.sen");
}

// Feeds readings the way the reading thread would. A press of btnRead arms one point and the next
// OnBDValue takes it, so the press has to be repeated for each value. Force and raw value are
// passed as 0, which suits tests that look at the first value alone.
void Readings(CDlgBD& bd, const QVector<float>& values)
{
    for (float v : values) {
        CCalibrationFixture::Click(&bd, "btnRead");
        bd.OnBDValue(v, 0, 0);
    }
}

} // namespace

// Qt Test runs init and cleanup around each test function, and again for each row of a _data
// function, so the rows share no dialog, clock or fixture.
class tst_DlgBD : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction_kinds_data();
    void construction_kinds();
    void labels_mAAndmV_data();
    void labels_mAAndmV();
    void readings_forwardThenReturn_overwriteAtZero();
    void readings_unarmed_noPoint_errorInRed();
    void force_cappedAtRange_noticeAtMax();
    void frequency_noChannelFile_secondValueZero();
    void back_removesLastAfterQuestion();
    void save_refusedBelowThreePoints();
    void save_existingNameAsksAgain_thenWritesAndShows();
    void save_unwritable_saysSoAndKeepsRecording();
    void open_calibrationFile_showsInStateThree_closeEmpties();
    void open_sensorFileDirection0_reverseOrder();
    void import_steps_data();
    void import_steps();
    void import_thenSaveReplaces_channelTables();
    void pointCorrection_rewritesFrequencyAndDisplacements();
    void leave_unsavedQuestion_slotZeroEmpty();
    void menu_flagWhileOpen_clearedOnReturn();

private:
    // Both clock objects live for one test. The scope is built on m_fast and therefore has to be
    // deleted before it.
    CClockScope* m_clock = nullptr;
    CFastClock* m_fast = nullptr;
    CCalibrationFixture* m_fx = nullptr;
};

// The clock is in place before the fixture and the dialogs exist, so whatever they time runs on
// the fast clock. If the fixture is not valid, the failed QVERIFY makes Qt Test skip the test
// function.
void tst_DlgBD::init()
{
    m_fast = new CFastClock(50);
    m_clock = new CClockScope(m_fast);
    m_fx = new CCalibrationFixture;
    QVERIFY(m_fx->IsValid());
    CScreenLauncher::InstallCalibrationScreens();
}

void tst_DlgBD::cleanup()
{
    // These hooks belong to the classes, not to a dialog, so they would carry over into the next
    // test. The recorder also refers to a local vector of its test, which is gone by now.
    CAtomicWrite::SetRecorder(nullptr);
    CDlgBD::SetLinkChooser(nullptr);
    CDlgBD::SetSenseSheet(nullptr);
    CDlgBD::SetFileBrowser(nullptr);
    // Deleted in the reverse order of init: the fixture, then the scope, then the clock under it.
    // The pointers go back to null, so a second delete would do nothing.
    delete m_fx;
    m_fx = nullptr;
    delete m_clock;
    m_clock = nullptr;
    delete m_fast;
    m_fast = nullptr;
}

// One row per kind. The displacement kinds 0 and 1 step by 2.5 mm, the oil and force kinds 2 and 3
// by 10. Kind 0 has no second live value, so its second label is expected empty.
void tst_DlgBD::construction_kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("label2");
    QTest::addColumn<float>("step");
    QTest::newRow("0 grid") << 0 << QStringList{"编号", "预设值", "测度值"} << "传感器实时位移值(mm):"
                            << "" << 2.5f;
    QTest::newRow("1 frequency") << 1 << QStringList{"编号", "理论位移值", "频率测度值", "位移测度值"}
                                 << "实时频率(Hz):"
                                 << "实时位移(mm):" << 2.5f;
    QTest::newRow("2 oil") << 2 << QStringList{"编号", "预设油压", "实际油压", "压力"}
                           << "油压传感器实时值(MPa):"
                           << "电流值(mA):" << 10.0f;
    QTest::newRow("3 force") << 3 << QStringList{"编号", "预设值", "测度值"} << "压力实时值(kN):"
                             << "电压值(mV):" << 10.0f;
}

void tst_DlgBD::construction_kinds()
{
    QFETCH(int, kind);
    QFETCH(QStringList, headers);
    QFETCH(QString, label1);
    QFETCH(QString, label2);
    QFETCH(float, step);
    // Slot 0 is already taken when the dialog is built, so the constructor runs with a test in its
    // way instead of an empty slot.
    CZEVExp* old = new CZEVExp(0);
    pZEVExp[0] = old;
    const QString folder = m_fx->AppDir() + "/BiaoDingPara";
    // The folder has to be absent at the start; otherwise the folder record searched for below
    // would say nothing about this constructor.
    QVERIFY(!QFileInfo::exists(folder));
    QVector<CAtomicWrite::SOp> ops;
    // The recorder writes into the local vector by reference. It is taken off right after
    // construction, so ops holds just what the constructor did to the disk.
    CAtomicWrite::SetRecorder([&ops](const CAtomicWrite::SOp& op) { ops.append(op); });
    {
        CDlgBD bd(kind);
        CAtomicWrite::SetRecorder(nullptr);
        // The folder of the calibration files is made for good: its entry
        // synced in the program's folder, so the first file saved into it
        // outlasts a power cut.
        int made = -1;
        // Finds the first record that makes this very folder; made stays -1 if there is none.
        for (int k = 0; k < ops.size() && made < 0; ++k)
            made = ops[k].kind == CAtomicWrite::SOp::MakeFolder && ops[k].path == folder ? k : -1;
        // Checked before the search below, because an iterator at cbegin() - 1 would lie outside
        // the vector.
        QVERIFY(made >= 0);
        // The search starts at the record that made the folder, so a sync of the parent done
        // earlier does not count. Both paths are cleaned, since a trailing slash or a doubled
        // separator would make equal folders compare unequal.
        QVERIFY(std::any_of(ops.cbegin() + made, ops.cend(), [this](const CAtomicWrite::SOp& op) {
            return op.kind == CAtomicWrite::SOp::SyncFolder &&
                   QDir::cleanPath(op.path) == QDir::cleanPath(m_fx->AppDir());
        }));
        CZEVExp* test = pZEVExp[0];
        QVERIFY(test && test != nullptr);
        QCOMPARE(gCtrlInfo.m_nCurExp, 0);
        QCOMPARE(m_fx->Headers(&bd), headers);
        QCOMPARE(m_fx->TextOf(&bd, "lbShow"), label1);
        QCOMPARE(m_fx->TextOf(&bd, "lbShow2"), label2);
        QCOMPARE(bd.m_fPer, step);
        QCOMPARE(bd.m_fInit, 0.0f);
        QVERIFY(bd.m_bState);
        QCOMPARE(bd.m_nState, 0);
        QCOMPARE(gCtrlInfo.m_nBDChannel, -1);
        QCOMPARE(test->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 320);
        // State 0.
        QVERIFY(!m_fx->Enabled(&bd, "btnSet"));
        // Of the nine buttons checked in state 0, just networking, opening a file and leaving are
        // enabled; the others need a link or points first.
        QVERIFY(m_fx->Enabled(&bd, "btnConnet"));
        QCOMPARE(m_fx->TextOf(&bd, "btnConnet"), QStringLiteral("组网"));
        QVERIFY(!m_fx->Enabled(&bd, "btnSense"));
        QVERIFY(!m_fx->Enabled(&bd, "btnState"));
        QVERIFY(!m_fx->Enabled(&bd, "btnRead"));
        QVERIFY(!m_fx->Enabled(&bd, "btnBack"));
        QVERIFY(!m_fx->Enabled(&bd, "btnSave"));
        QVERIFY(m_fx->Enabled(&bd, "btnOpen"));
        QVERIFY(m_fx->Enabled(&bd, "btnRet"));
        // The calibration's jack record.
        const CSetConversion& conv = test->m_SetData.m_conv;
        // conv refers into the test that the dialog owns, so it may be used only inside this
        // block.
        QCOMPARE(conv.m_nMethod, 0);
        QCOMPARE(conv.m_fQianLi, 200.0f);
        QCOMPARE(conv.m_fA, 70.0f / 200.0f);
        QCOMPARE(conv.m_fB, 0.0f);
        // The force kind is the one that switches the pressure type to 1; the other three leave it
        // at 0.
        QCOMPARE(test->m_SetData.m_nYaLiType, kind == 3 ? 1 : 0);
        QVERIFY(QDir(m_fx->AppDir() + "/BiaoDingPara").exists());
        QVERIFY(bd.grab().save(TestArtifactPath(QStringLiteral("calibration_screen_kind%1.png").arg(kind)),
                               "PNG"));
    }
    // The screen's test is gone and slot 0 is left empty.
    QCOMPARE(pZEVExp[0], static_cast<CZEVExp*>(nullptr));
    // The destructor has to leave the global thread pointers null as well, so that nothing can
    // reach a finished thread through them. The casts give QCOMPARE two arguments of the same
    // pointer type.
    QCOMPARE(m_pWarnThread, static_cast<WarnThread*>(nullptr));
    QCOMPARE(m_pSenseThread, static_cast<SenseThread*>(nullptr));
}

// The oil rows map the raw value onto 4 to 20 mA between ADL = 600 and ADH: 4 + 16 x (raw - 600) /
// (ADH - 600). Raw 1800 with ADH 3000 gives 4 + 16 x 1200 / 2400 = 12.000.
void tst_DlgBD::labels_mAAndmV_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("adh");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::newRow("oil at ADL") << 2 << 3000.0f << 600 << "12.34"
                                << "4.000";
    QTest::newRow("oil at ADH") << 2 << 3000.0f << 3000 << "12.34"
                                << "20.000";
    QTest::newRow("oil midway") << 2 << 3000.0f << 1800 << "12.34"
                                << "12.000";
    // With ADH equal to ADL the span is 0 and the formula would divide by it; the label has to
    // show 0.000 instead.
    QTest::newRow("oil ADH equal ADL") << 2 << 600.0f << 1800 << "12.34"
                                       << "0.000";
    // The force kind shows the second argument without decimals, 56.6 as 57, and the raw value
    // divided by 100 as millivolts, 1234 as 12.340.
    QTest::newRow("force") << 3 << 3000.0f << 1234 << "57"
                           << "12.340";
}

void tst_DlgBD::labels_mAAndmV()
{
    QFETCH(int, kind);
    QFETCH(float, adh);
    QFETCH(int, raw);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    CDlgBD bd(kind);
    // The limits can be set only after construction, because the dialog puts its own test into
    // slot 0.
    pZEVExp[0]->m_SetData.m_conv.m_fADH = adh;
    pZEVExp[0]->m_SetData.m_conv.m_fADL = 600;
    bd.OnBDValue(12.344f, 56.6f, raw);
    QCOMPARE(m_fx->TextOf(&bd, "lbValue"), value);
    QCOMPARE(m_fx->TextOf(&bd, "lbValue2"), value2);
    // btnRead was not pressed, so the reading changes the labels and adds no point.
    QVERIFY(bd.m_vecBD.isEmpty());
}

void tst_DlgBD::readings_forwardThenReturn_overwriteAtZero()
{
    CModalAnswerer answers;
    // The notice at preset 0 is modal and would hold the test up; the default closes any dialog
    // that has no queued answer.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    CDlgBD bd(0);
    Networked(bd);
    // Three readings give the presets 0, 2.50 and 5.00. The first point moves the screen from
    // state 1 to state 2, which unlocks the stroke, back and save buttons and locks opening a
    // file.
    Readings(bd, {0.02f, 2.51f, 5.03f});
    QCOMPARE(bd.m_nState, 2);
    QVERIFY(m_fx->Enabled(&bd, "btnState"));
    QVERIFY(m_fx->Enabled(&bd, "btnBack"));
    QVERIFY(m_fx->Enabled(&bd, "btnSave"));
    QVERIFY(!m_fx->Enabled(&bd, "btnOpen"));
    m_fx->Click(&bd, "btnState");
    QVERIFY(!bd.m_bState);
    // The stroke can be turned once: after the switch to return the button stays disabled.
    QVERIFY(!m_fx->Enabled(&bd, "btnState"));
    QCOMPARE(m_fx->TextOf(&bd, "btnState"), QStringLiteral("进程"));
    // The presets now count down from the last one, 5.00, to 2.50 and 0. The third reading finds
    // the preset already at 0, so 0.03 replaces 0.01 in row 5 and no sixth row appears.
    Readings(bd, {2.49f, 0.01f, 0.03f});
    QCOMPARE(m_fx->Table(&bd),
             (QStringList{"1|0.00|0.02", "2|2.50|2.51", "3|5.00|5.03", "4|2.50|2.49", "5|0.00|0.03"}));
    // Record at 0 on the return stroke says so, and still takes the reading.
    QVERIFY(m_fx->Texts(answers).contains(QStringLiteral("标定预设值已达到0！")));
    QVERIFY(bd.grab().save(TestArtifactPath(QStringLiteral("calibration_points.png")), "PNG"));
}

void tst_DlgBD::readings_unarmed_noPoint_errorInRed()
{
    CDlgBD bd(0);
    // A reading before networking: the label follows it, but nothing is armed, so no point is
    // made.
    bd.OnBDValue(3.21f, 0, 0);
    QCOMPARE(m_fx->TextOf(&bd, "lbValue"), QStringLiteral("3.21"));
    QVERIFY(bd.m_vecBD.isEmpty());
    Networked(bd);
    m_fx->Click(&bd, "btnRead");
    // The error arrives between the key press and the reading. It takes the place of the value in
    // the label, as rich text, and must neither use up the armed point nor add one.
    bd.OnBDErrorMsg(QStringLiteral("连接失败，请重新组网"));
    QCOMPARE(m_fx->TextOf(&bd, "lbValue"), QStringLiteral("<font color = red>连接失败，请重新组网</font>"));
    // The armed point waits for a reading.
    QVERIFY(bd.m_bRead);
    QVERIFY(bd.m_vecBD.isEmpty());
}

void tst_DlgBD::force_cappedAtRange_noticeAtMax()
{
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    CDlgBD bd(3);
    // Start 280, step 10 and range 300 leave room for three presets: 280, 290 and 300.
    pZEVExp[0]->m_SetData.m_convYaLi.m_fRange = 300;
    bd.m_fInit = 280;
    Networked(bd);
    // The fourth press finds the preset at the range already. It shows the notice and its reading,
    // 310, replaces the 300 in row 3, so the table stays at three rows and the notice is counted
    // once.
    for (int i = 0; i < 4; ++i) {
        m_fx->Click(&bd, "btnRead");
        bd.OnBDValue(0, 280.0f + i * 10, 0);
    }
    QCOMPARE(m_fx->Table(&bd), (QStringList{"1|280|280", "2|290|290", "3|300|310"}));
    QCOMPARE(m_fx->Texts(answers).count(QStringLiteral("标定预设值已达到最大量程！")), 1);
}

void tst_DlgBD::frequency_noChannelFile_secondValueZero()
{
    CDlgBD bd(1);
    // The calibration channel is taken from the switched-on channel, index 2 here, which replaces
    // the -1 set by the constructor.
    pZEVExp[0]->m_ExpPara.m_bSwitch[2] = true;
    Networked(bd);
    m_fx->Click(&bd, "btnRead");
    // 12.5 is passed as the displacement, yet 0.00 is expected in label and table: without a
    // sensor file imported for the channel there is nothing to convert with. The frequency is
    // shown without decimals.
    bd.OnBDValue(1523.4f, 12.5f, 0);
    QCOMPARE(gCtrlInfo.m_nBDChannel, 2);
    QCOMPARE(m_fx->TextOf(&bd, "lbValue"), QStringLiteral("1523"));
    QCOMPARE(m_fx->TextOf(&bd, "lbValue2"), QStringLiteral("0.00"));
    QCOMPARE(m_fx->Table(&bd), (QStringList{"1|0.00|1523|0.00"}));
}

void tst_DlgBD::back_removesLastAfterQuestion()
{
    CModalAnswerer answers;
    CDlgBD bd(0);
    // State 2 without points is set by hand, because btnBack has to be enabled while the list is
    // still empty.
    bd.m_nState = 2;
    bd.UpdateBtnState();
    answers.PushAccept();
    m_fx->Click(&bd, "btnBack");
    QCOMPARE(m_fx->Texts(answers), QStringList{"无数据可进行回退！"});
    Readings(bd, {0, 2.5f});
    // The first answer declines and both points stay; the second accepts and just the last point
    // goes. The state stays 2, so recording can go on.
    answers.PushReject();
    m_fx->Click(&bd, "btnBack");
    QCOMPARE(bd.m_vecBD.size(), 2);
    answers.PushAccept();
    m_fx->Click(&bd, "btnBack");
    QCOMPARE(m_fx->Table(&bd), QStringList{"1|0.00|0.00"});
    QCOMPARE(bd.m_nState, 2);
    // The next preset follows from the new last point.
    Readings(bd, {2.6f});
    QCOMPARE(m_fx->Table(&bd).last(), QStringLiteral("2|2.50|2.60"));
}

void tst_DlgBD::save_refusedBelowThreePoints()
{
    CModalAnswerer answers;
    CDlgBD bd(2);
    Networked(bd);
    // Two points are one short of the smallest set that may be saved. The refusal comes before a
    // file name is asked for, hence the single dialog text, and the points stay in state 2.
    Readings(bd, {0.1f, 10.2f});
    answers.PushAccept();
    m_fx->Click(&bd, "btnSave");
    QCOMPARE(m_fx->Texts(answers), QStringList{"数据太少，保存失败！请确保至少有三条数据！"});
    QCOMPARE(bd.m_nState, 2);
    QVERIFY(QDir(m_fx->AppDir() + "/BiaoDingPara").entryList(QDir::Files).isEmpty());
}

void tst_DlgBD::save_existingNameAsksAgain_thenWritesAndShows()
{
    CModalAnswerer answers;
    CDlgBD bd(2);
    Networked(bd);
    bd.m_fPer = 10;
    // The three points are 0.25, 10.25 and 20.25 MPa with forces 1, 101 and 201, so each column
    // can be told from the others when the file is read back.
    for (int i = 0; i < 3; ++i) {
        m_fx->Click(&bd, "btnRead");
        bd.OnBDValue(i * 10 + 0.25f, i * 100 + 1.0f, 0);
    }
    // The file is placed after the dialog is built, because the constructor makes the folder it
    // goes into.
    QFile old(m_fx->BiaoDing("P1.yali"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    answers.PushText("P1");
    answers.PushAccept(); // exists
    // The blanks around the name have to be trimmed: the file is looked for below as P2.yali and
    // its type line holds P2.
    answers.PushText(" P2 ");
    answers.PushAccept(); // saved
    m_fx->Click(&bd, "btnSave");
    // mid(1) leaves out the first name prompt. A taken name leads back to the prompt instead of
    // ending the save.
    QCOMPARE(m_fx->Texts(answers).mid(1), (QStringList{"保存失败，文件已存在！请重新输入保存文件名!",
                                                       "输入保存文件名的值为：", "保存数据成功!"}));
    QCOMPARE(bd.m_nState, 3);
    QVERIFY(bd.m_bSave);
    QCOMPARE(m_fx->TextOf(&bd, "btnConnet"), QStringLiteral("关闭文件"));
    // Once the points are saved the reading thread is told to finish, since state 3 just shows a
    // file.
    QVERIFY(bd.m_pBDThread->m_bFinish);
    // The old file must keep its bytes; a taken name is refused, not overwritten.
    QFile kept(m_fx->BiaoDing("P1.yali"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    // Read back: three columns with the step.
    QVector<BiaoDing_Struct> back;
    QVERIFY(CSensorFiles::OpenBiaoDingFile(0, m_fx->BiaoDing("P2.yali"), back));
    // The size is checked first, because QCOMPARE leaves the test on failure and back[2] would
    // otherwise be read out of range.
    QCOMPARE(back.size(), 3);
    QCOMPARE(back[2].fValue1, 20.0f);
    QCOMPARE(back[2].fValue2, 20.25f);
    QCOMPARE(back[2].fValue3, 201.0f);
    QFile text(m_fx->BiaoDing("P2.yali"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(text.readAll());
    QVERIFY(content.contains(QStringLiteral("PerValue :10.00")));
    QVERIFY(content.contains(QStringLiteral("SEN_TYPE :P2")));
}

void tst_DlgBD::save_unwritable_saysSoAndKeepsRecording()
{
    CModalAnswerer answers;
    CDlgBD bd(0);
    Networked(bd);
    Readings(bd, {0, 2.5f, 5});
    // A file where the calibration folder should be.
    QVERIFY(QDir(m_fx->AppDir()).rmdir("BiaoDingPara"));
    // A plain file with the folder's name makes every path below it impossible to create, whatever
    // rights the user has. The rmdir before it works on an empty folder only, so nothing was saved
    // earlier.
    QFile blocker(m_fx->AppDir() + "/BiaoDingPara");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    answers.PushText("D");
    answers.PushAccept();
    m_fx->Click(&bd, "btnSave");
    QCOMPARE(m_fx->Texts(answers), (QStringList{"输入保存文件名的值为：", "保存失败，文件未能写入！"}));
    // A failed write must not pass for a saved one: the state stays 2 and m_bSave stays false, so
    // the points can be saved again.
    QCOMPARE(bd.m_nState, 2);
    QVERIFY(!bd.m_bSave);
}

void tst_DlgBD::open_calibrationFile_showsInStateThree_closeEmpties()
{
    QVector<BiaoDing_Struct> points(3);
    for (int i = 0; i < 3; ++i) {
        points[i].fValue1 = i * 2.5f;
        points[i].fValue2 = i * 2.5f + 0.01f;
    }
    // No dialog has been built yet to make the folder, so the test makes it before saving into it.
    QDir().mkpath(m_fx->AppDir() + "/BiaoDingPara");
    QVERIFY(CSensorFiles::SaveBiaoDingFile(0, "G", m_fx->BiaoDing("G.rs"), 3, 2, points, 2.5f) == 1);
    CModalAnswerer answers;
    CDlgBD bd(0);
    // The answers are queued before the click, because the click does not return until the dialogs
    // it opens are closed.
    Browse(answers, "G.rs", "BtnOpen");
    m_fx->Click(&bd, "btnOpen");
    QCOMPARE(bd.m_nState, 3);
    QCOMPARE(m_fx->Table(&bd), (QStringList{"1|0.00|0.01", "2|2.50|2.51", "3|5.00|5.01"}));
    QVERIFY(!m_fx->Enabled(&bd, "btnRead"));
    QCOMPARE(m_fx->TextOf(&bd, "btnConnet"), QStringLiteral("关闭文件"));
    // In state 3 btnConnet closes the file and asks first. Declining keeps the file on screen;
    // accepting empties the table and goes back to state 0.
    answers.PushReject();
    m_fx->Click(&bd, "btnConnet");
    QCOMPARE(bd.m_nState, 3);
    answers.PushAccept();
    m_fx->Click(&bd, "btnConnet");
    QCOMPARE(bd.m_nState, 0);
    QVERIFY(m_fx->Table(&bd).isEmpty());
    QVERIFY(!pZEVExp[0]->m_ExpParaTmp.m_bConnected);
    // A damaged file changes nothing.
    QFile bad(m_fx->BiaoDing("B.rs"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("junk\n");
    bad.close();
    // The file is listed by its name although its content is junk; the format is found wrong on
    // opening. The added accept closes that notice.
    Browse(answers, "B.rs", "BtnOpen");
    answers.PushAccept();
    m_fx->Click(&bd, "btnOpen");
    QCOMPARE(bd.m_nState, 0);
    QCOMPARE(m_fx->Texts(answers).last(),
             QStringLiteral("此文件保存格式不对或者已被损坏！可以尝试升级软件!"));
}

void tst_DlgBD::open_sensorFileDirection0_reverseOrder()
{
    QDir().mkpath(m_fx->AppDir() + "/SensorPara");
    // Recorded on compression from 50 down: written in reverse order.
    QVERIFY(CSensorFiles::SaveSensorFile("C", m_fx->Sensor("C.sen"), {50, 47.5f, 45}, {1500, 1450, 1400},
                                         false) == 1);
    CModalAnswerer answers;
    CDlgBD bd(1);
    Browse(answers, "C.sen", "BtnOpen");
    // The flag false in SaveSensorFile marks the compression direction, and opening has to turn
    // the rows round again. Without that the table would begin with 45.00 instead of 50.00.
    m_fx->Click(&bd, "btnOpen");
    QCOMPARE(bd.m_nState, 3);
    QCOMPARE(gCtrlInfo.m_nBDKind, 0);
    // Back in their recorded order; the displacement column stays empty in state 3.
    QCOMPARE(m_fx->Table(&bd), (QStringList{"1|50.00|1500|", "2|47.50|1450|", "3|45.00|1400|"}));
}

// A step is accepted when it is a multiple of 2.5 mm: 5 / 2.5 = 2 passes, 1 / 2.5 = 0.4 does not.
// The first row has no channel chosen, and its valid step does not help it.
void tst_DlgBD::import_steps_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QVector<float>>("disp");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no channel") << -1 << QVector<float>{0, 2.5f, 5} << "请先在设置选择一个通道作为标定通道！";
    QTest::newRow("step 2.5") << 1 << QVector<float>{0, 2.5f, 5} << "导入参数到当前通道成功！";
    QTest::newRow("step 5") << 1 << QVector<float>{0, 5, 10} << "导入参数到当前通道成功！";
    QTest::newRow("step 1") << 1 << QVector<float>{0, 1, 2} << "导入失败，该传感器文件步径不为2.5mm的倍数！";
}

void tst_DlgBD::import_steps()
{
    QFETCH(int, channel);
    QFETCH(QVector<float>, disp);
    QFETCH(QString, notice);
    QDir().mkpath(m_fx->AppDir() + "/SensorPara");
    QVERIFY(CSensorFiles::SaveSensorFile("S", m_fx->Sensor("S.sen"), disp, {1000, 1100, 1200}, true) == 1);
    CModalAnswerer answers;
    CDlgBD bd(1);
    // Set after construction, which resets the channel to -1.
    gCtrlInfo.m_nBDChannel = channel;
    Browse(answers, "S.sen", "BtnExport");
    answers.PushAccept();
    m_fx->Click(&bd, "btnOpen");
    QCOMPARE(m_fx->Texts(answers).last(), notice);
    const bool ok = notice == QStringLiteral("导入参数到当前通道成功！");
    // With channel -1 there is no entry in m_strFile to look at, so the notice is the whole check
    // for that row.
    if (channel >= 0) {
        // The path of the channel's file is stored on success only, so a refused file leaves it
        // empty.
        QCOMPARE(bd.m_strFile[channel].isEmpty(), !ok);
        if (ok) {
            const CSetSensor& s = pZEVExp[0]->m_SetSensor;
            QCOMPARE(s.m_vecWeiYi[channel], disp);
            QCOMPARE(s.m_vecReading[channel], (QVector<float>{1000, 1100, 1200}));
            // 100 Hz per step: least-squares slope in Hz per mm.
            QCOMPARE(QString::number(s.m_fSlope[channel], 'f', 3),
                     QString::number(100.0 / double(disp[1]), 'f', 3));
            QCOMPARE(bd.m_fImportPer, disp[1]);
        }
    }
}

void tst_DlgBD::import_thenSaveReplaces_channelTables()
{
    CModalAnswerer answers;
    CDlgBD bd(1);
    ImportIntoChannel0(bd, answers);
    Networked(bd);
    // Four points are recorded against a table of three, so the save below has to change the
    // length of the channel's tables as well as their values.
    for (float f : {1002.0f, 1105.0f, 1210.0f, 1320.0f}) {
        m_fx->Click(&bd, "btnRead");
        // The reading thread converts the frequency on the channel's table.
        bd.OnBDValue(f, bd.GetWeiYi(f), 0);
    }
    // The channel's table gives the displacement column.
    QCOMPARE(m_fx->Table(&bd)[1], QStringLiteral("2|2.50|1105|2.63"));
    // A channel that already has a sensor file is asked about replacing it, and no file name is
    // requested.
    answers.PushAccept(); // replace the channel's sensor file
    answers.PushAccept(); // saved
    m_fx->Click(&bd, "btnSave");
    QCOMPARE(m_fx->Texts(answers).mid(3), (QStringList{"要替换当前传感器参数吗?", "保存数据成功!"}));
    QVector<float> d, f;
    float step = 0;
    int dir = 0;
    // The file is read back from disk, so the check covers the replaced file and not just the
    // tables in memory.
    QCOMPARE(CSensorFiles::OpenSensorFile(m_fx->Sensor("S.sen"), d, f, step, dir), 1);
    QCOMPARE(d, (QVector<float>{0, 2.5f, 5, 7.5f}));
    QCOMPARE(f, (QVector<float>{1002, 1105, 1210, 1320}));
    // The save has to renew the channel's tables and slope too; otherwise later conversions would
    // still use the imported values.
    const CSetSensor& s = pZEVExp[0]->m_SetSensor;
    QCOMPARE(s.m_vecReading[0], f);
    // Least squares through (0,1002) (2.5,1105) (5,1210) (7.5,1320): 1323.75 / 31.25 = 42.36 Hz/mm.
    QCOMPARE(QString::number(s.m_fSlope[0], 'f', 2), QStringLiteral("42.36"));
    QCOMPARE(bd.m_nState, 3);
}

void tst_DlgBD::pointCorrection_rewritesFrequencyAndDisplacements()
{
    CModalAnswerer answers;
    CDlgBD bd(1);
    ImportIntoChannel0(bd, answers);
    Networked(bd);
    // 1150 Hz lies halfway between 1100 and 1200 in the imported table, hence 3.75 mm at first,
    // although the preset of that point is 2.5 mm.
    for (float f : {1000.0f, 1150.0f}) {
        m_fx->Click(&bd, "btnRead");
        // The reading thread converts the frequency on the channel's table.
        bd.OnBDValue(f, bd.GetWeiYi(f), 0);
    }
    QCOMPARE(m_fx->Table(&bd)[1], QStringLiteral("2|2.50|1150|3.75"));
    QTableView* view = bd.findChild<QTableView*>("tbShow");
    answers.PushNumber("1150");
    // Row index 1 and column 3 are the second point's displacement. The slot runs directly in this
    // thread, so the number pad has been answered by the time the call returns.
    QMetaObject::invokeMethod(&bd, "on_tbShow_clicked", Q_ARG(QModelIndex, view->model()->index(1, 3)));
    // The typed frequency replaces the 1100 stored at 2.5 mm, the preset of the tapped row.
    QCOMPARE(pZEVExp[0]->m_SetSensor.m_vecReading[0], (QVector<float>{1000, 1150, 1200}));
    // Shown displacements are worked out again from the table points: 1150 now sits exactly at 2.5
    // mm. The best straight line through the corrected table would give 3.33.
    QCOMPARE(m_fx->Table(&bd)[1], QStringLiteral("2|2.50|1150|2.50"));
    // Another column is ignored.
    const int seen = answers.Seen().size();
    QMetaObject::invokeMethod(&bd, "on_tbShow_clicked", Q_ARG(QModelIndex, view->model()->index(1, 2)));
    QCOMPARE(answers.Seen().size(), seen);
}

void tst_DlgBD::leave_unsavedQuestion_slotZeroEmpty()
{
    CModalAnswerer answers;
    {
        CDlgBD bd(3);
        Networked(bd);
        Readings(bd, {0});
        // A pressure zero other than 0 is planted, so that its clearing on leaving can be seen.
        pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero = 4.5f;
        answers.PushReject();
        m_fx->Click(&bd, "btnRet");
        // A declined question must not leave the reading thread paused, or the screen would stay
        // open without live values.
        QVERIFY(!bd.m_pBDThread->m_bPause);
        QCOMPARE(bd.result(), 0);
        answers.PushAccept();
        m_fx->Click(&bd, "btnRet");
        QCOMPARE(m_fx->Texts(answers),
                 (QStringList{"数据还没有保存，确定要退出吗？", "数据还没有保存，确定要退出吗？"}));
        QCOMPARE(bd.result(), 1);
        // Read while the dialog still exists; its destructor removes the test from slot 0.
        QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, 0.0f);
    }
    QCOMPARE(pZEVExp[0], static_cast<CZEVExp*>(nullptr));
}

void tst_DlgBD::menu_flagWhileOpen_clearedOnReturn()
{
    CModalAnswerer answers;
    {
        CDlgBiaoDing menu;
        // The constructor of the menu sets the calibration flag, before any kind is chosen.
        QVERIFY(gCtrlInfo.m_bBiaoDing);
        QCOMPARE(menu.m_nBDType, -1);
        QVERIFY(m_fx->TextOf(&menu, "lbVar").startsWith(QStringLiteral("软件版本: ")));
        // The kind key runs its screen; the flag stays set while and after.
        bool flagInside = false;
        // This step runs inside the kind screen that btnBiao3 opens. It closes that screen itself,
        // since the click on the menu returns only then. The answer is queued ahead of btnRet for
        // the question that leaving can raise.
        answers.Push([&flagInside, &answers](QDialog* d) {
            flagInside = gCtrlInfo.m_bBiaoDing;
            QVERIFY(qobject_cast<CDlgBD*>(d));
            QCOMPARE(static_cast<CDlgBD*>(d)->m_nKind, 2);
            answers.PushAccept();
            CCalibrationFixture::Click(d, "btnRet");
        });
        m_fx->Click(&menu, "btnBiao3");
        // flagInside starts false, so this also proves that the step really ran.
        QVERIFY(flagInside);
        // The keys count from 1 and the kinds from 0: btnBiao3 opens kind 2.
        QCOMPARE(menu.m_nBDType, 2);
        QVERIFY(gCtrlInfo.m_bBiaoDing);
        QCOMPARE(pZEVExp[0], static_cast<CZEVExp*>(nullptr));
        QVERIFY(menu.grab().save(TestArtifactPath(QStringLiteral("calibration_menu.png")), "PNG"));
        // Leaving a kind screen keeps the flag; the menu's own exit clears it.
        m_fx->Click(&menu, "btnExit");
        QVERIFY(!gCtrlInfo.m_bBiaoDing);
        QCOMPARE(menu.result(), 0);
    }
}

// QTEST_MAIN supplies main with a QApplication, which the widgets need. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_DlgBD)
#include "tst_dlgbd.moc"
