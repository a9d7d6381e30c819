// A field engineer calibrates a frequency-type displacement gauge on the
// bench: from the start screen into the calibration menu, the gauge's
// calibration screen, networking the data box (simulated, on a pty) over the
// wire, a detection, one point per 2.5 mm of the bench, the sensor file named
// on the character keypad, then the file found again in the sensor-file
// browser, shown, and imported into the gauge's channel.
#include "BiaoDingWorkThread.h"
#include "CDlgBD.h"
#include "CDlgBiaoDing.h"
#include "CDlgConnect.h"
#include "CDlgSense.h"
#include "CDlgSensorFiles.h"
#include "CDlgZEV.h"
#include "ConnectThread.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "CScreenLauncher.h"
#include "CSensorFiles.h"
#include "CSetSensor.h"
#include "CSimDevice.h"
#include "CSimRadioNet.h"
#include "QCom.h"
#include "SenseThread.h"
#include "tst_calibration_fixture.h"

#include "TestClocks.h"

#include <QGroupBox>
#include <QtTest>

#include <cmath>

namespace {

// The gauge's own frequency at mm: the box's built-in table of channel 1.
double TableFrequency(double mm)
{
    const QVector<float> d = CSetSensor::DefaultWeiYi();
    const QVector<float> r = CSetSensor::DefaultReading(0);
    for (int j = 1; j < d.size() && j < r.size(); ++j)
        if (mm <= d[j])
            return r[j - 1] + (r[j] - r[j - 1]) * (mm - d[j - 1]) / (d[j] - d[j - 1]);
    return r.last();
}

void Shot(QWidget* w, const char* name)
{
    QVERIFY(w->grab().save(TestArtifactPath(QString::fromLatin1(name)), "PNG"));
}

} // namespace

class tst_CalibrationE2e : public QObject
{
    Q_OBJECT

private slots:
    void frequencyGauge_fromStartScreen();
};

void tst_CalibrationE2e::frequencyGauge_fromStartScreen()
{
    CCalibrationFixture fx;
    QVERIFY(fx.IsValid());
    CFastClock clock(25);
    CClockScope scope(&clock);
    CRecordingFpga fpga;
    fdgpmc = 3;
    gCtrlInfo.m_bFirstLink = true;
    gCtrlInfo.m_nBDChannel = -1;
    CSimDevice field;
    CSimBox::Config box;
    box.address = 3;
    box.type[0] = 1; // a frequency gauge on channel 1, none on 2
    box.start[0] = 0;
    box.fitted[1] = false;
    field.AddBox(box);
    CSimRadioNet net([&field](const QByteArray& r, qint64 t) { return field.Handle(r, t); });
    CPtyPeer peer;
    QVERIFY(peer.IsValid());
    QVERIFY(peer.LinkAs(QStringLiteral("/dev/ttyS1")));
    net.Serve(peer);
    peer.Start();

    CModalAnswerer answers;
    CDlgZEV start;
    const QVector<float> bench{0, 2.5f, 5, 7.5f, 10};
    QStringList sheetRows;
    QStringList shownTable;
    QStringList notices;
    bool screenClosed = false;
    bool workersEnded = false;
    QVector<float> imported;

    // The calibration menu: the displacement gauge's button, then leave.
    answers.Push([](QDialog* menu) {
        QVERIFY(qobject_cast<CDlgBiaoDing*>(menu));
        Shot(menu, "calibration_e2e_menu.png");
        CCalibrationFixture::Click(menu, "btnBiao2");
        CCalibrationFixture::Click(menu, "btnExit");
    });
    answers.Push([&](QDialog* d) {
        auto* bd = qobject_cast<CDlgBD*>(d);
        QVERIFY(bd);
        QCOMPARE(bd->m_nKind, 1);
        // Networking over the wire.
        answers.Push([](QDialog* mode) {
            QVERIFY(qobject_cast<CDlgConnect*>(mode));
            CCalibrationFixture::Click(mode, "BtnLine");
        });
        answers.PushAccept(); // "组网成功!"
        CCalibrationFixture::Click(bd, "btnConnet");
        QCOMPARE(bd->m_nState, 1);
        QCOMPARE(gCtrlInfo.m_nBDChannel, 0);

        // A detection: the sheet shows frequencies, the gauge on channel 1 only.
        answers.Push([&](QDialog* sheet) {
            QVERIFY(qobject_cast<CDlgSense*>(sheet));
            for (const char* name : {"rBtn1", "rBtn2"})
                sheetRows << CCalibrationFixture::TextOf(sheet, name);
            sheetRows << sheet->findChild<QGroupBox*>(QStringLiteral("gbWeiyi"))->title();
            Shot(sheet, "calibration_e2e_detection.png");
            CCalibrationFixture::Click(sheet, "btnOK");
        });
        CCalibrationFixture::Click(bd, "btnSense");
        QVERIFY(QTest::qWaitFor([&] { return !sheetRows.isEmpty(); }, 30000));
        QVERIFY(QTest::qWaitFor([&] { return !bd->m_pSense->isRunning(); }, 30000));

        // One point per position of the bench, each from a reading taken after it moved.
        for (float mm : bench) {
            QVERIFY(CCalibrationFixture::MoveBetweenReadings(
                *bd, [&field, mm] { field.Edit(3, [mm](CSimBox& b) { b.SetOverTravel(1, mm); }); }));
            const int n = bd->m_vecBD.size();
            CCalibrationFixture::Click(bd, "btnRead");
            QVERIFY(QTest::qWaitFor([bd, n] { return !bd->m_bRead && bd->m_vecBD.size() > n; }, 30000));
        }
        Shot(bd, "calibration_e2e_points.png");

        // Saved as a sensor file named on the keypad.
        answers.PushText("FREQ1");
        answers.PushAccept(); // "保存数据成功!"
        CCalibrationFixture::Click(bd, "btnSave");
        QCOMPARE(bd->m_nState, 3);

        // Found again in the browser: first shown, then imported into channel 1.
        auto browse = [&](const char* key) {
            answers.Push([](QDialog* b) {
                auto* browser = qobject_cast<CDlgSensorFiles*>(b);
                QVERIFY(browser);
                QCOMPARE(browser->Files(), QStringList{QStringLiteral("FREQ1.sen")});
                Shot(browser, "calibration_e2e_browser.png");
                browser->PressFile(0);
            });
            answers.PushKeys({QString::fromLatin1(key)});
        };
        browse("BtnOpen");
        CCalibrationFixture::Click(bd, "btnOpen");
        shownTable = CCalibrationFixture::Table(bd);
        browse("BtnExport");
        answers.PushAccept(); // "导入参数到当前通道成功！"
        CCalibrationFixture::Click(bd, "btnOpen");
        imported = pZEVExp[0]->m_SetSensor.m_vecReading[0];

        // Leaving ends the screen's threads.
        answers.PushAccept();
        CCalibrationFixture::Click(bd, "btnRet");
        screenClosed = !bd->isVisible() || bd->result() == 1;
        workersEnded =
            !bd->m_pBDThread->isRunning() && !bd->m_pSense->isRunning() && !bd->m_pConnect->isRunning();
        notices = CCalibrationFixture::Texts(answers);
    });
    CCalibrationFixture::Click(&start, "btnBiaoDing");

    QCOMPARE(CScreenLauncher::Opened().nCalibration, 1);
    QCOMPARE(answers.Unanswered(), 0);
    QVERIFY(screenClosed);
    QVERIFY(workersEnded);
    QVERIFY2(notices.contains(QStringLiteral("组网成功!")), qPrintable(notices.join('|')));
    QVERIFY(notices.contains(QStringLiteral("保存数据成功!")));
    QVERIFY(notices.contains(QStringLiteral("导入参数到当前通道成功！")));

    // The sheet in Hz: the gauge at the bench's zero, channel 2 not fitted.
    QCOMPARE(sheetRows.size(), 3);
    QCOMPARE(sheetRows[0], QStringLiteral("1#:%1").arg(TableFrequency(0), 0, 'f', 2));
    QCOMPARE(sheetRows[1], QStringLiteral("2#:未接"));
    QCOMPARE(sheetRows[2], QStringLiteral("实时频率(Hz)"));

    // The file holds the bench's positions and the gauge's frequencies there.
    QVector<float> disp, freq;
    float step = 0;
    int direction = -1;
    QCOMPARE(CSensorFiles::OpenSensorFile(fx.Sensor("FREQ1.sen"), disp, freq, step, direction), 1);
    QCOMPARE(disp, bench);
    QCOMPARE(step, 2.5f);
    QCOMPARE(freq.size(), bench.size());
    for (int i = 0; i < bench.size(); ++i)
        QVERIFY2(std::fabs(freq[i] - TableFrequency(bench[i])) < 0.02,
                 qPrintable(QStringLiteral("%1 mm: %2 Hz").arg(bench[i]).arg(freq[i])));
    // Shown from the browser: one row a point, the preset and the frequency.
    QCOMPARE(shownTable.size(), bench.size());
    QVERIFY2(shownTable[2].startsWith(QStringLiteral("3|5.00|")), qPrintable(shownTable[2]));
    // Imported: channel 1 of the calibration's test reads through the new table.
    QCOMPARE(imported, freq);
    // The screen's test went with the screen.
    QCOMPARE(pZEVExp[0], static_cast<CZEVExp*>(nullptr));

    ReleaseDataCom();
    fdgpmc = -1;
}

QTEST_MAIN(tst_CalibrationE2e)
#include "tst_calibration_e2e.moc"
