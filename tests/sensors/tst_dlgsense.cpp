// The detection sheet: its rows and texts for present and absent channels,
// the channels it shows, the pressure rows, and its refresh from a real
// sensing thread against the simulated data box, delivered as queued calls.
#include "AcqHarness.h"
#include "CDlgSense.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "SenseThread.h"
#include "TestRoot.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <atomic>

// Drives CDlgSense first by hand, with SLive values and UndateSense calls, then through an
// attached SenseThread. The tests overwrite the globals SENSORNUM, DETAILCOLS, pZEVExp[0] and
// gCtrlInfo.m_nCurExp; cleanup() puts the first two back, and ShownTest restores the other two
// where it is used. The thread tests keep one order: Detect, SetLive, Init, Attach, UpDate, wait,
// Stop. Comparing after Stop matters, because by then the thread has ended and its queued updates
// have been delivered.
class TestDlgSense : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowText_presentAndAbsent();
    void channels_shownForSensorCount_data();
    void channels_shownForSensorCount();
    void update_failedPass_changesNothing_tapKeepsTick();
    void closes_onlyThroughOk_withRejected();
    void refresh_fromSensingThread_data();
    void refresh_fromSensingThread();
    void refresh_frequencyMode_showsFrequencies();

private:
    // The sensor count found before each test, which cleanup() restores even when a test fails
    // halfway.
    int m_nSensors = 0;
};

namespace {

QCheckBox* Box(QWidget* sheet, const QString& name)
{
    QCheckBox* box = sheet->findChild<QCheckBox*>(name);
    // Aborts the whole run: QVERIFY cannot be used in a function that returns a value, and callers
    // use the pointer unchecked.
    if (!box)
        qFatal("missing %s", qPrintable(name));
    return box;
}

QCheckBox* Channel(QWidget* sheet, int channel)
{
    // Channel numbers count from 1 as on the sheet, while the SLive arrays count from 0:
    // Channel(sheet, 3) belongs to bExist[2].
    return Box(sheet, QStringLiteral("rBtn%1").arg(channel));
}

// A shown test for the sheets that need no box.
struct ShownTest
{
    // Member order matters: root exists before the experiment is built and outlives it, and the
    // old globals are saved before the constructor body replaces them.
    TestRoot root;
    CZEVExp* saved = pZEVExp[0];
    int savedCur = gCtrlInfo.m_nCurExp;
    CZEVExp* test = new CZEVExp(0);
    ShownTest()
    {
        pZEVExp[0] = test;
        gCtrlInfo.m_nCurExp = 0;
    }
    ~ShownTest()
    {
        // Tests declare their ShownTest before the sheet, so the sheet is destroyed first and
        // never outlives the experiment deleted here.
        delete test;
        pZEVExp[0] = saved;
        gCtrlInfo.m_nCurExp = savedCur;
    }
};

QString Reading(float value, int decimals)
{
    // Fixed notation keeps trailing zeros: 7.5 with two decimals gives "7.50".
    return QString::number(double(value), 'f', decimals);
}

// A sensing thread on the harness's clock that counts what it emits, in
// its own thread, and notes whether an update was emitted from the GUI thread.
struct CountedSense
{
    SenseThread thread;
    // Atomic because the lambdas below count in the sensing thread while the GUI thread polls.
    std::atomic<int> detections{0};
    std::atomic<int> updates{0};
    // Starts true and can only be cleared, so it says something only once updates is above zero.
    std::atomic<bool> fromOtherThread{true};

    explicit CountedSense(CAcqHarness& h)
    {
        QThread* gui = QThread::currentThread();
        // The direct connection runs the lambda in the emitting thread. The thread object itself
        // belongs to the GUI thread, so an automatic connection would queue the call there and
        // hide where the signal came from.
        QObject::connect(
            &thread, &SenseThread::SetSense, &thread,
            [this](bool, QVector<bool>, QVector<float>) { ++detections; }, Qt::DirectConnection);
        QObject::connect(
            &thread, &SenseThread::UpdateValue, &thread,
            [this, gui](bool, QVector<bool>, QVector<float>) {
                if (QThread::currentThread() == gui)
                    fromOtherThread = false;
                // Counted after the thread check, so whoever sees the new count also sees that
                // check's outcome.
                ++updates;
            },
            Qt::DirectConnection);
        h.Clock().Register(&thread);
    }
    // A running detection that has reported its first pass.
    bool Detect(CAcqHarness& h)
    {
        thread.Start(2);
        // The count is never reset, so a second Detect() on the same object would be satisfied at
        // once by the earlier report.
        return h.RunUntil([this] { return detections.load() > 0; }, 30000);
    }
    bool Stop(CAcqHarness& h)
    {
        thread.Finish();
        // Waits for the thread itself to end as well as for GetRun() to reach 0; after that no new
        // update can join the queue emptied below.
        const bool ended = h.RunUntil([this] { return thread.GetRun() == 0 && !thread.isRunning(); }, 60000);
        // What is still queued for the sheet.
        QCoreApplication::processEvents();
        return ended;
    }
};

} // namespace

void TestDlgSense::init()
{
    m_nSensors = SENSORNUM;
}

void TestDlgSense::cleanup()
{
    SENSORNUM = m_nSensors;
    // The column count follows the sensor count: 4 sensors give 19 columns, 8 give 23.
    DETAILCOLS = SENSORNUM + 15;
}

void TestDlgSense::rowText_presentAndAbsent()
{
    ShownTest shown;
    CDlgSense sheet(false);
    QCheckBox* box = Channel(&sheet, 3);
    // The third argument is a zero-based index and alone decides the number shown: index 2 gives
    // "3#", and 12.3456 rounds to 12.35.
    QVERIFY(sheet.SetBtnStateAndText(box, true, 2, 12.3456f, 2));
    QCOMPARE(box->text(), QStringLiteral("3#:12.35"));
    QVERIFY(box->isChecked());
    QVERIFY(box->isEnabled());
    QCOMPARE(box->styleSheet(), QStringLiteral("color:blue;"));
    QCOMPARE(box->font().family(), gCtrlInfo.m_font1.family());
    QCOMPARE(box->font().pointSize(), gCtrlInfo.m_font1.pointSize());

    // Reuses the ticked, enabled box to show that an absent channel resets its whole state. The
    // value passed along is not displayed, and index 4 gives "5#" although the box is channel 3.
    QVERIFY(sheet.SetBtnStateAndText(box, false, 4, 12.3456f, 2));
    QCOMPARE(box->text(), QStringLiteral("5#:未接"));
    QVERIFY(!box->isChecked());
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->styleSheet(), QStringLiteral("color:gray;"));
    QVERIFY(!sheet.SetBtnStateAndText(nullptr, true, 0, 1, 2));

    // The opener's values, with the test's displacement decimals; pressure
    // rows always with two.
    shown.test->m_SetData.m_nDecimals = 3;
    // Entries 0 and 3 feed the first YouYa and the second DingYa row; the two left unset must read
    // as absent.
    shown.test->m_ExpParaTmp.m_bSenseOpt[0] = true;
    shown.test->m_ExpParaTmp.m_fRun19[0] = 123.456f;
    shown.test->m_ExpParaTmp.m_bSenseOpt[3] = true;
    shown.test->m_ExpParaTmp.m_fRun19[3] = 7.5f;
    SENSORNUM = 4;
    SenseThread::SLive live;
    live.bExist[0] = true;
    // With three decimals 1.23456 becomes 1.235, and -0.5 becomes -0.500.
    live.fWeiYi[0] = 1.23456f;
    live.bExist[2] = true;
    live.fWeiYi[2] = -0.5f;
    sheet.SetLive(live);
    sheet.Init();
    QCOMPARE(Channel(&sheet, 1)->text(), QStringLiteral("1#:1.235"));
    QCOMPARE(Channel(&sheet, 2)->text(), QStringLiteral("2#:未接"));
    QCOMPARE(Channel(&sheet, 3)->text(), QStringLiteral("3#:-0.500"));
    // Two decimals here although the test's setting is 3: 123.456 shows as 123.46.
    QCOMPARE(Box(&sheet, "rBtnYouYa1")->text(), QStringLiteral("1#:123.46"));
    QCOMPARE(Box(&sheet, "rBtnYouYa2")->text(), QStringLiteral("2#:未接"));
    QCOMPARE(Box(&sheet, "rBtnDingYa1")->text(), QStringLiteral("1#:未接"));
    QCOMPARE(Box(&sheet, "rBtnDingYa2")->text(), QStringLiteral("2#:7.50"));
}

void TestDlgSense::channels_shownForSensorCount_data()
{
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("shown");
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("20 counts as 16") << 20 << 16;
}

void TestDlgSense::channels_shownForSensorCount()
{
    QFETCH(int, sensors);
    QFETCH(int, shown);
    ShownTest test;
    // Must be set before the sheet is built, because the visible channels are checked right after
    // construction, without Init().
    SENSORNUM = sensors;
    CDlgSense sheet(false);
    // isHidden() is used because the sheet itself is never shown; isVisible() would be false for
    // every box.
    for (int ch = 1; ch <= 16; ++ch)
        QCOMPARE(!Channel(&sheet, ch)->isHidden(), ch <= shown);
    // Hidden channels are never refreshed: they keep their form text.
    if (shown < 16)
        QCOMPARE(Channel(&sheet, shown + 1)->text(), QStringLiteral("%1#").arg(shown + 1));
    // No values were set, yet the text is already filled in: construction alone refreshes the
    // visible rows.
    QCOMPARE(Channel(&sheet, 1)->text(), QStringLiteral("1#:未接"));
    for (const char* name : {"rBtnYouYa1", "rBtnYouYa2", "rBtnDingYa1", "rBtnDingYa2"})
        QVERIFY(!Box(&sheet, name)->isHidden());
    QCOMPARE(sheet.findChild<QGroupBox*>("gbWeiyi")->title(), QStringLiteral("位移传感器(mm)"));
    CDlgSense frequency(true);
    QCOMPARE(frequency.findChild<QGroupBox*>("gbWeiyi")->title(), QStringLiteral("实时频率(Hz)"));
    QCOMPARE(sheet.windowTitle(), QStringLiteral("侦测"));
}

void TestDlgSense::update_failedPass_changesNothing_tapKeepsTick()
{
    ShownTest test;
    SENSORNUM = 4;
    CDlgSense sheet(false);
    SenseThread::SLive live;
    live.bExist[1] = true;
    live.fWeiYi[1] = 4.2f;
    sheet.SetLive(live);
    sheet.Init();
    const QString before = Channel(&sheet, 2)->text();
    // The failed pass carries data that would mark every channel absent, so a sheet that ignored
    // the flag would lose channel 2's tick and text.
    sheet.UndateSense(false, QVector<bool>(16, false), QVector<float>(16, 9.0f));
    QCOMPARE(Channel(&sheet, 2)->text(), before);
    QVERIFY(Channel(&sheet, 2)->isChecked());

    // A click normally toggles a check box; here the tick stands for a present channel and must
    // survive.
    QTest::mouseClick(Channel(&sheet, 2), Qt::LeftButton);
    QVERIFY(Channel(&sheet, 2)->isChecked());
    // An absent channel takes no tap.
    QTest::mouseClick(Channel(&sheet, 1), Qt::LeftButton);
    QVERIFY(!Channel(&sheet, 1)->isChecked());

    // A successful pass replaces the sheet's values.
    QVector<bool> present(16, false);
    present[0] = true;
    // Every channel gets 9.0, but only channel 1 is present: the presence flag outweighs the
    // value.
    sheet.UndateSense(true, present, QVector<float>(16, 9.0f));
    QCOMPARE(Channel(&sheet, 1)->text(), QStringLiteral("1#:9.00"));
    QCOMPARE(Channel(&sheet, 2)->text(), QStringLiteral("2#:未接"));
}

void TestDlgSense::closes_onlyThroughOk_withRejected()
{
    ShownTest test;
    CDlgSense sheet(false);
    QVERIFY(sheet.findChild<QPushButton*>("btnReTry")->isHidden());
    QVERIFY(sheet.findChild<QPushButton*>("btnCancel")->isHidden());
    QVERIFY(!sheet.findChild<QPushButton*>("btnOK")->isHidden());
    CModalAnswerer answers;
    // exec() blocks in its own event loop, so the answer has to be prepared beforehand.
    answers.Push([](QDialog* d) { d->findChild<QPushButton*>("btnOK")->click(); });
    // 0 is QDialog::Rejected, although the sheet was closed with OK.
    QCOMPARE(sheet.exec(), 0);
    QVERIFY(answers.Seen().first().bClosed);
    // Equal minimum and maximum sizes mean the sheet cannot be resized.
    QCOMPARE(sheet.size(), sheet.minimumSize());
    QCOMPARE(sheet.size(), sheet.maximumSize());
}

void TestDlgSense::refresh_fromSensingThread_data()
{
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("decimals");
    QTest::newRow("4 channels, 2 decimals") << 4 << 2;
    QTest::newRow("8 channels, 3 decimals") << 8 << 3;
}

void TestDlgSense::refresh_fromSensingThread()
{
    QFETCH(int, sensors);
    QFETCH(int, decimals);
    SENSORNUM = sensors;
    DETAILCOLS = sensors + 15;

    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, {1, 3});
    CZEVExp* t = h.Exp();
    Fresh(t);
    t->m_SetData.m_nDecimals = decimals;

    CountedSense run(h);
    SenseThread& s = run.thread;
    QVERIFY(run.Detect(h));

    // As the main window opens it after a detection.
    CDlgSense sheet(false);
    sheet.SetLive(s.GetLive());
    sheet.Init();
    // These checks fix the starting state: 1 and 3 present, 2 absent. The changes awaited later
    // can then come only from new passes.
    QVERIFY(Channel(&sheet, 1)->isChecked());
    QCOMPARE(Channel(&sheet, 2)->text(), QStringLiteral("2#:未接"));
    QVERIFY(Channel(&sheet, 3)->isChecked());
    sheet.Attach(&s);
    s.UpDate();

    // Fit gauge 2 and take gauge 3 off while the sheet is open: only the
    // thread's passes can tell the sheet.
    h.Box(0, [](CSimBox& b) {
        // Zero-based again: index 1 is gauge 2, index 2 is gauge 3.
        b.Configure().fitted[1] = true;
        b.Configure().fitted[2] = false;
    });
    // Waits on the sheet's own boxes, not on the thread's counter, since an emitted update may not
    // have reached the sheet yet. Neither condition holds at the start, so the wait cannot end
    // early.
    QVERIFY(h.RunUntil([&] { return Channel(&sheet, 2)->isChecked() && !Channel(&sheet, 3)->isEnabled(); },
                       30000));
    QVERIFY(run.updates.load() > 0);
    QVERIFY(run.fromOtherThread.load());
    // Compare with the last pass once what is queued is delivered.
    QVERIFY(run.Stop(h));
    // Taken after the thread has ended, so the values cannot move on during the comparison.
    const SenseThread::SLive live = s.GetLive();
    QVERIFY(live.bValid);
    for (int ch = 1; ch <= sensors; ++ch) {
        QCheckBox* box = Channel(&sheet, ch);
        const int k = ch - 1;
        QCOMPARE(box->isChecked(), live.bExist[k]);
        const QString text = live.bExist[k]
                                 ? QStringLiteral("%1#:%2").arg(ch).arg(Reading(live.fWeiYi[k], decimals))
                                 : QStringLiteral("%1#:未接").arg(ch);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->styleSheet(),
                 live.bExist[k] ? QStringLiteral("color:blue;") : QStringLiteral("color:gray;"));
    }
    // The loop shows only that sheet and thread agree; this pins the presence pattern they should
    // agree on after the gauges were swapped.
    QVERIFY(live.bExist[0] && live.bExist[1] && !live.bExist[2]);
    // Pins the reading of the newly fitted gauge as well: 5.995 would pass, 6.02 would not.
    QVERIFY(std::fabs(live.fWeiYi[1] - 6.0f) < 0.01f);
    // The box's oil-pressure sensor 1 answers at rest; the others are absent.
    QCOMPARE(Box(&sheet, "rBtnYouYa1")->text(), QStringLiteral("1#:0.00"));
    QVERIFY(Box(&sheet, "rBtnYouYa1")->isChecked());
    QCOMPARE(Box(&sheet, "rBtnYouYa2")->text(), QStringLiteral("2#:未接"));
    QCOMPARE(Box(&sheet, "rBtnDingYa1")->text(), QStringLiteral("1#:未接"));

    // One picture is enough, so only the row with more channels saves it, after the window has
    // been exposed.
    if (sensors == 8) {
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QVERIFY(sheet.grab().save(TestArtifactPath(QStringLiteral("dlgsense.png")), "PNG"));
    }
}

void TestDlgSense::refresh_frequencyMode_showsFrequencies()
{
    SENSORNUM = 4;
    DETAILCOLS = 19;
    CAcqHarness h;
    QVERIFY(h.IsValid());
    FitOnly(h, {2}, {1});
    CZEVExp* t = h.Exp();
    Fresh(t);
    t->m_SetData.m_nDecimals = 2;

    CountedSense run(h);
    SenseThread& s = run.thread;
    QVERIFY(run.Detect(h));

    CDlgSense sheet(true);
    sheet.SetLive(s.GetLive());
    sheet.Init();
    sheet.Attach(&s);
    s.UpDate();
    // The counter runs in the sensing thread, ahead of the sheet; Stop() delivers the remaining
    // updates before the texts are compared.
    QVERIFY(h.RunUntil([&] { return run.updates.load() >= 3; }, 30000));
    QVERIFY(run.Stop(h));
    const SenseThread::SLive live = s.GetLive();
    QVERIFY(live.bExist[1]);
    // A frequency, not the displacement it converts to.
    QVERIFY(std::fabs(live.fRaw[1] - live.fWeiYi[1]) > 1.0f);
    // Index 1 is channel 2, shown with the two decimals set above.
    QCOMPARE(Channel(&sheet, 2)->text(), QStringLiteral("2#:%1").arg(Reading(live.fRaw[1], 2)));
    QCOMPARE(Channel(&sheet, 1)->text(), QStringLiteral("1#:未接"));
}

QTEST_MAIN(TestDlgSense)
#include "tst_dlgsense.moc"
