// Whole calibrations on the calibration screen against a simulated data box
// on a pty: networking through the networking-mode dialog, readings from the
// calibration-reading thread, points taken at the presets of the bench, the
// file saved and read back and the line through the points; the screen's
// threads ended when it is left.
#include "BiaoDingWorkThread.h"
#include "CDlgBD.h"
#include "CDlgConnect.h"
#include "CDlgSensorFiles.h"
#include "CDlgSetBD.h"
#include "CFpgaDevice.h"
#include "ConnectThread.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "CScreenLauncher.h"
#include "CSensorFiles.h"
#include "CSimDevice.h"
#include "CSimRadioNet.h"
#include "GetAlgAB.h"
#include "QCom.h"
#include "SenseThread.h"
#include "tst_calibration_fixture.h"

#include "TestClocks.h"

#include <QtTest>

#include <QDir>

#include <cmath>

// Drives the real calibration dialog by its buttons, with a simulated box answering on the far end
// of a pty. A test adds a box to m_field, calls Network, takes points and closes with Leave; what
// the dialog sends passes through m_peer to m_net, whose callback hands it to m_field. Answers to
// modal dialogs are queued before the click that leads to them, since an open modal dialog would
// hold up the test. init builds the stand and cleanup removes it, so no box or point carries over
// to the next test.
class tst_CalibrationPty : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void displacement_wholeCalibration();
    void force_wholeCalibration();
    void networking_reconnectQuestion_failureWhileRecording();
    void detection_sheetThenReadingsAgain();
    void import_whileReading_tablesReplacedWithTheThreadStopped();

private:
    // Networks the screen's box over the wire; true when the screen is networked.
    bool Network(CDlgBD& bd, CModalAnswerer& answers);
    // Takes one point: the bench at value (set by move), Record, the next reading.
    bool TakePoint(CDlgBD& bd, const std::function<void()>& move);
    void Leave(CDlgBD& bd, CModalAnswerer& answers);

    // Pointers rather than plain members, so that init can build a new set per test and cleanup
    // can choose the order of destruction.
    CFastClock* m_clock = nullptr;
    CClockScope* m_scope = nullptr;
    CRecordingFpga* m_fpga = nullptr;
    CSimDevice* m_field = nullptr;
    CSimRadioNet* m_net = nullptr;
    CPtyPeer* m_peer = nullptr;
    CCalibrationFixture* m_fx = nullptr;
};

// The order follows the dependencies: the fixture empties the slot pZEVExp[0] before a dialog can
// fill it, the clock exists before the scope that takes its address, and the simulator before the
// net that calls into it.
void tst_CalibrationPty::init()
{
    m_fx = new CCalibrationFixture;
    QVERIFY(m_fx->IsValid());
    m_clock = new CFastClock(25);
    m_scope = new CClockScope(m_clock);
    m_fpga = new CRecordingFpga;
    fdgpmc = 3;
    gCtrlInfo.m_bFirstLink = true;
    m_field = new CSimDevice;
    // A local copy, so that the callback captures the simulator's pointer itself and not this. The
    // simulator must stay alive for as long as the net can call it.
    CSimDevice* field = m_field;
    m_net = new CSimRadioNet([field](const QByteArray& r, qint64 t) { return field->Handle(r, t); });
    m_peer = new CPtyPeer;
    QVERIFY(m_peer->IsValid());
    QVERIFY(m_peer->LinkAs(QStringLiteral("/dev/ttyS1")));
    CScreenLauncher::InstallCalibrationScreens();
}

// Takes the stand down by dependency: the net goes before the simulator its callback points to,
// and the scope before the clock it was given.
void tst_CalibrationPty::cleanup()
{
    // These three settings are static on CDlgBD and outlive a single dialog, so they are cleared
    // here; init installs the screens again for the next test.
    CDlgBD::SetLinkChooser(nullptr);
    CDlgBD::SetSenseSheet(nullptr);
    CDlgBD::SetFileBrowser(nullptr);
    delete m_peer;
    m_peer = nullptr;
    ReleaseDataCom();
    delete m_net;
    m_net = nullptr;
    delete m_field;
    m_field = nullptr;
    fdgpmc = -1;
    delete m_fpga;
    m_fpga = nullptr;
    delete m_scope;
    m_scope = nullptr;
    delete m_clock;
    m_clock = nullptr;
    delete m_fx;
    m_fx = nullptr;
}

bool tst_CalibrationPty::Network(CDlgBD& bd, CModalAnswerer& answers)
{
    // The peer must be serving before the click, because the state is checked straight after it
    // without a wait. The two answers are used in order: the line button of the mode dialog, then
    // the notice.
    m_net->Serve(*m_peer);
    m_peer->Start();
    answers.Push([](QDialog* d) {
        QVERIFY(qobject_cast<CDlgConnect*>(d));
        CCalibrationFixture::Click(d, "BtnLine");
    });
    answers.PushAccept(); // "组网成功!"
    CCalibrationFixture::Click(&bd, "btnConnet");
    // State 1 alone would not prove success, since a failed attempt from state 2 also ends in
    // state 1. The notice text settles it.
    return bd.m_nState == 1 && CCalibrationFixture::Texts(answers).contains(QStringLiteral("组网成功!"));
}

bool tst_CalibrationPty::TakePoint(CDlgBD& bd, const std::function<void()>& move)
{
    if (!CCalibrationFixture::MoveBetweenReadings(bd, move))
        return false;
    const int n = bd.m_vecBD.size();
    CCalibrationFixture::Click(&bd, "btnRead");
    // m_bRead going back to false marks the reading as taken. The count is not required to grow,
    // because a reading at the end of a stroke can replace the last point; tests that depend on
    // new points compare the size or the table themselves.
    return QTest::qWaitFor([&bd, n] { return !bd.m_bRead && bd.m_vecBD.size() >= n; }, 10000);
}

// One accept is queued for the dialog that leaving raises. The three threads must have ended by
// the time the click returns, as nothing here waits for them. A failing check returns from this
// helper only, so the calling test still runs its next line.
void tst_CalibrationPty::Leave(CDlgBD& bd, CModalAnswerer& answers)
{
    answers.PushAccept();
    CCalibrationFixture::Click(&bd, "btnRet");
    QCOMPARE(bd.result(), 1);
    QVERIFY(!bd.m_pBDThread->isRunning());
    QVERIFY(!bd.m_pSense->isRunning());
    QVERIFY(!bd.m_pConnect->isRunning());
}

// Kind 0: five points 2.5 mm apart are recorded, saved, read back from disk and fitted. The gauge
// reads 1 % long, so 10 mm gives 10.1, and the line must come out with slope 1.01 and an intercept
// near 0.
void tst_CalibrationPty::displacement_wholeCalibration()
{
    CSimBox::Config box;
    box.address = 3;
    box.start[0] = 0; // the bench's zero
    m_field->AddBox(box);
    CModalAnswerer answers;
    {
        // The inner block destroys the dialog before pZEVExp[0] is checked, because the slot has
        // to be null again once the screen is gone.
        CDlgBD bd(0);
        QVERIFY(Network(bd, answers));
        QCOMPARE(pZEVExp[0]->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 275);
        QCOMPARE(pZEVExp[0]->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 258);
        QCOMPARE(gCtrlInfo.m_nBDChannel, 0);
        QVERIFY(bd.m_pBDThread->isRunning());
        QVERIFY(m_fx->Enabled(&bd, "btnRead"));
        // The bench moves gauge 1 by 2.5 mm a point (a 1 % gauge error).
        const QVector<float> bench{0, 2.5f, 5, 7.5f, 10};
        for (float mm : bench)
            QVERIFY(TakePoint(bd, [this, mm] {
                m_field->Edit(3, [mm](CSimBox& b) {
                    b.SetOverTravel(1, 0);
                    b.SetOverTravel(1, mm * 1.01);
                });
            }));
        QCOMPARE(bd.m_vecBD.size(), bench.size());
        QVERIFY(bd.grab().save(TestArtifactPath(QStringLiteral("calibration_pty_grid.png")), "PNG"));
        // The file name is used up first, by the keypad, and the accept then closes the notice
        // that follows the save.
        answers.PushText("GRID1");
        answers.PushAccept();
        m_fx->Click(&bd, "btnSave");
        QCOMPARE(m_fx->Texts(answers).last(), QStringLiteral("保存数据成功!"));
        QCOMPARE(bd.m_nState, 3);
        // Saving has ended the reading thread, not only asked it to end.
        QVERIFY(!bd.m_pBDThread->isRunning());
        Leave(bd, answers);
    }
    QCOMPARE(pZEVExp[0], static_cast<CZEVExp*>(nullptr));
    QVector<BiaoDing_Struct> back;
    QVERIFY(CSensorFiles::OpenBiaoDingFile(0, m_fx->BiaoDing("GRID1.rs"), back));
    QCOMPARE(back.size(), 5);
    QVector<float> preset, measured;
    for (const BiaoDing_Struct& p : back) {
        // fValue1 is the preset and fValue2 what the gauge gave: the second point keeps exactly
        // 2.5 in the first and about 2.525 in the second.
        preset << p.fValue1;
        measured << p.fValue2;
    }
    QCOMPARE(preset, (QVector<float>{0, 2.5f, 5, 7.5f, 10}));
    float a = 0, b = 0;
    QCOMPARE(GetAlgAB(preset, measured, preset.size(), a, b), 1);
    QVERIFY2(std::fabs(a - 1.01f) < 0.01f, qPrintable(QString::number(a)));
    QVERIFY2(std::fabs(b) < 0.05f, qPrintable(QString::number(b)));
}

// Kind 3: the step is changed in the settings of a networked screen, then four loads are recorded
// and fitted. The simulated sensor has no error, so the line must have slope 1 and intercept 0.
void tst_CalibrationPty::force_wholeCalibration()
{
    CSimBox::Config box;
    box.address = 3;
    box.oil[0] = false;
    box.force[0] = true;
    m_field->AddBox(box);
    CModalAnswerer answers;
    {
        CDlgBD bd(3);
        QVERIFY(Network(bd, answers));
        QCOMPARE(pZEVExp[0]->m_SetData.m_nYaLiType, 1);
        // Settings: step 30 kN, range 300. They go into the test while the
        // reading thread rests, which reads again afterwards.
        bool readingInSettings = true;
        // The callback samples the thread while the settings dialog is open. The flag starts as
        // true, so the check below also fails if the callback never runs.
        answers.Push([&](QDialog* d) {
            QVERIFY(qobject_cast<CDlgSetBD*>(d));
            readingInSettings = bd.m_pBDThread->isRunning();
            d->findChild<QLineEdit*>(QStringLiteral("edPer"))->setText(QStringLiteral("30"));
            CCalibrationFixture::Click(d, "btnOK");
        });
        m_fx->Click(&bd, "btnSet");
        QCOMPARE(bd.m_fPer, 30.0f);
        QVERIFY(!readingInSettings);
        QVERIFY(bd.m_pBDThread->isRunning());
        // Load = count / 100 / 5 x 300: 30 kN a point is 50 counts.
        for (int i = 0; i < 4; ++i)
            QVERIFY(
                TakePoint(bd, [this, i] { m_field->Edit(3, [i](CSimBox& b) { b.SetValue(50.0 * i); }); }));
        // The cells are number, preset and load. The last point has 150 counts: 150 / 100 = 1.5
        // and 1.5 / 5 x 300 = 90, which is also the preset after three steps of 30.
        QCOMPARE(m_fx->Table(&bd), (QStringList{"1|0|0", "2|30|30", "3|60|60", "4|90|90"}));
        // This label stops before the scaling to a load: 150 counts / 100 = 1.500.
        QCOMPARE(m_fx->TextOf(&bd, "lbValue2"), QStringLiteral("1.500"));
        answers.PushText("F1");
        answers.PushAccept();
        m_fx->Click(&bd, "btnSave");
        QCOMPARE(m_fx->Texts(answers).last(), QStringLiteral("保存数据成功!"));
        Leave(bd, answers);
    }
    QVector<BiaoDing_Struct> back;
    QVERIFY(CSensorFiles::OpenBiaoDingFile(0, m_fx->BiaoDing("F1.yl"), back));
    QCOMPARE(back.size(), 4);
    QVector<float> preset, measured;
    for (const BiaoDing_Struct& p : back) {
        preset << p.fValue1;
        measured << p.fValue2;
        QCOMPARE(p.fValue3, p.fValue2);
    }
    float a = 0, b = 0;
    QCOMPARE(GetAlgAB(preset, measured, preset.size(), a, b), 1);
    QVERIFY(std::fabs(a - 1.0f) < 0.001f);
    QVERIFY(std::fabs(b) < 0.01f);
}

// After one recorded point, networking is asked for again twice: first declined, then accepted
// against a box that does not answer. The point must survive both; the failure lowers the state
// from 2 to 1.
void tst_CalibrationPty::networking_reconnectQuestion_failureWhileRecording()
{
    CSimBox::Config box;
    box.address = 3;
    m_field->AddBox(box);
    CModalAnswerer answers;
    CDlgBD bd(0);
    QVERIFY(Network(bd, answers));
    // An empty move leaves the bench where it is, but the helper still waits for a newly shown
    // value before it records.
    QVERIFY(TakePoint(bd, [] {}));
    QCOMPARE(bd.m_nState, 2);
    // Declining the reconnect question leaves everything as it was.
    answers.PushReject();
    m_fx->Click(&bd, "btnConnet");
    QCOMPARE(m_fx->Texts(answers).last(), QStringLiteral("有线已连接，确定要重新连接吗？"));
    QCOMPARE(bd.m_nState, 2);
    // Networking again with a silent box fails: back to state 1, points kept.
    m_field->Edit(3, [](CSimBox& b) { b.m_bSilent = true; });
    answers.PushAccept(); // reconnect
    answers.Push([](QDialog* d) { CCalibrationFixture::Click(d, "BtnLine"); });
    // The line was closed, re-timed and reopened under no reading of the thread.
    bool readingAtFailure = true;
    // Answered with a callback instead of PushAccept, to sample the thread while the failure
    // notice is still open.
    answers.Push([&](QDialog* d) {
        readingAtFailure = bd.m_pBDThread->isRunning();
        d->accept();
    }); // "组网失败!"
    m_fx->Click(&bd, "btnConnet");
    QVERIFY(!readingAtFailure);
    QCOMPARE(m_fx->Texts(answers).last(), QStringLiteral("组网失败!"));
    QCOMPARE(bd.m_nState, 1);
    // The point is still held although Back and Save are off below: the buttons follow the state,
    // not the number of points.
    QCOMPARE(bd.m_vecBD.size(), 1);
    QVERIFY(!m_fx->Enabled(&bd, "btnBack"));
    QVERIFY(!m_fx->Enabled(&bd, "btnSave"));
    // 276 here, against the 275 that a successful networking leaves in the displacement test.
    QCOMPARE(pZEVExp[0]->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 276);
    QVERIFY(!pZEVExp[0]->m_ExpParaTmp.m_bConnected);
    Leave(bd, answers);
}

// During a detection the reading thread is held through m_bPause, unlike the settings and the
// import, where it is stopped. The flag is therefore sampled from inside the sheet's callback and
// checked again once the sheet has closed.
void tst_CalibrationPty::detection_sheetThenReadingsAgain()
{
    CSimBox::Config box;
    box.address = 3;
    m_field->AddBox(box);
    CModalAnswerer answers;
    CDlgBD bd(0);
    QVERIFY(Network(bd, answers));
    bool paused = false;
    QString sheet;
    answers.Push([&](QDialog* d) {
        paused = bd.m_pBDThread->m_bPause;
        sheet = d->metaObject()->className();
        CCalibrationFixture::Click(d, "btnOK");
    });
    m_fx->Click(&bd, "btnSense");
    // The sheet need not have appeared when the click returns, so events are processed until the
    // callback has stored the class name.
    QVERIFY(QTest::qWaitFor([&] { return !sheet.isEmpty(); }, 10000));
    QCOMPARE(sheet, QStringLiteral("CDlgSense"));
    QVERIFY(paused);
    QCOMPARE(pZEVExp[0]->m_ThreadStates.GetState(CThreadStates::KIND_SENSE), 352);
    QVERIFY(m_fx->Enabled(&bd, "btnSense"));
    // The reading thread runs again and the sensing thread ends.
    QVERIFY(!bd.m_pBDThread->m_bPause);
    QVERIFY(QTest::qWaitFor([&] { return !bd.m_pSense->isRunning(); }, 10000));
    // A cleared pause flag does not prove that values arrive. The helper restarts only a thread it
    // found reading, so this times out if the detection left the thread stopped.
    QVERIFY(TakePoint(bd, [] {}));
    Leave(bd, answers);
}

void tst_CalibrationPty::import_whileReading_tablesReplacedWithTheThreadStopped()
{
    CSimBox::Config box;
    box.address = 3;
    box.type[0] = 1; // a frequency gauge on channel 1
    box.start[0] = 0;
    m_field->AddBox(box);
    const QString folder = gCtrlInfo.GetExePath() + QStringLiteral("/SensorPara");
    QDir().mkpath(folder);
    // Written before the dialog opens, so that the browser can list it. The entries are 2.5 mm
    // apart, a step the import accepts.
    QCOMPARE(CSensorFiles::SaveSensorFile("S", folder + "/S.sen", {0, 2.5f, 5}, {1000, 1100, 1200}, true), 1);
    CModalAnswerer answers;
    CDlgBD bd(1);
    QVERIFY(Network(bd, answers));
    // Waits until a value has been shown, so that the import meets a thread that is really
    // reading.
    QVERIFY(CCalibrationFixture::MoveBetweenReadings(bd, [] {}));
    QVERIFY(bd.m_pBDThread->isRunning());

    // Imported while the thread reads through channel 1's tables: they are
    // replaced with the thread stopped, and it reads again afterwards.
    answers.Push([](QDialog* d) {
        auto* browser = qobject_cast<CDlgSensorFiles*>(d);
        QVERIFY(browser);
        // Found by name, as its place in the list depends on what else the folder holds.
        browser->PressFile(browser->Files().indexOf(QStringLiteral("S.sen")));
    });
    answers.PushKeys({QStringLiteral("BtnExport")});
    bool readingAtImport = true;
    answers.Push([&](QDialog* d) {
        readingAtImport = bd.m_pBDThread->isRunning();
        d->accept();
    }); // "导入参数到当前通道成功！"
    m_fx->Click(&bd, "btnOpen");
    QCOMPARE(m_fx->Texts(answers).last(), QStringLiteral("导入参数到当前通道成功！"));
    QVERIFY(!readingAtImport);
    // Index 0 is channel 1. Its readings must equal the file's frequencies exactly, and the point
    // taken afterwards shows that reading goes on with the new table.
    QCOMPARE(pZEVExp[0]->m_SetSensor.m_vecReading[0], (QVector<float>{1000, 1100, 1200}));
    QVERIFY(bd.m_pBDThread->isRunning());
    QVERIFY(TakePoint(bd, [] {}));
    Leave(bd, answers);
}

// The widgets, the delivery of posted events and qWaitFor need the application object that this
// macro creates.
QTEST_MAIN(tst_CalibrationPty)
#include "tst_calibration_pty.moc"
