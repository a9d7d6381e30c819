/*
 * Exercises the CDlgMsgBox notice: when it beeps, when its battery modes close it, and how its
 * text, size and edge are drawn. The helpers are set up before the box, because the beep already
 * happens in its constructor: FakeSlots supplies the slot state, and BeepCounter or CRecordingFpga
 * catches the beep. CModalAnswerer acts on the box while exec() blocks, so answers have to be
 * queued before that call. Battery polls are made by calling UpdateTime() directly, so no test
 * waits for the 700 ms timer.
 */
#include "CClock.h"
#include "CDlgKeyChar.h"
#include "CDlgMsgBox.h"
#include "CFpgaDevice.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CRecordingFpga.h"
#include "InputTestSupport.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

class TestMsgBox : public QObject
{
    Q_OBJECT

private slots:
    void beep_followsTheSlotsSoundSwitch_data();
    void beep_followsTheSlotsSoundSwitch();
    void beep_goesToTheInstrumentsBeeper();
    void beep_withoutTheDevice_isSilentAndHarmless();
    void batteryModes_closeWhenTheLevelChanges_data();
    void batteryModes_closeWhenTheLevelChanges();
    void modeZero_hasNoPoll();
    void ok_accepts();
    void text_isShownAsPlainText();
    void multiLineText_makesATallerBox();
    void window_edgedWhereItLeavesThePageVisible();
};

// Qt Test runs this before the function of the same name, then runs that function once per row.
// The rows for slots -1 and 3 keep the sound switch off, so their beep can only come from the slot
// number being outside the slots.
void TestMsgBox::beep_followsTheSlotsSoundSwitch_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<bool>("beeps");

    QTest::newRow("no slot always beeps") << -1 << true << false << true;
    QTest::newRow("slot above 2 beeps") << 3 << true << false << true;
    QTest::newRow("empty slot beeps") << 0 << false << false << true;
    QTest::newRow("test with sound on beeps") << 0 << true << true << true;
    QTest::newRow("test with sound off is silent") << 0 << true << false << false;
}

void TestMsgBox::beep_followsTheSlotsSoundSwitch()
{
    QFETCH(int, slot);
    QFETCH(bool, present);
    QFETCH(bool, soundOn);
    QFETCH(bool, beeps);

    FakeSlots fake;
    // Each slot gets the same state, so a row's outcome depends on the slot number alone and not
    // on which entry is read.
    for (auto& state : fake.states) {
        state.bPresent = present;
        state.bSoundOn = soundOn;
    }
    BeepCounter beeper;
    CDlgMsgBox box(QStringLiteral("请确认"), slot, 0);
    if (beeps) {
        // The size is compared first because a failed QCOMPARE returns from the function, which
        // keeps at(0) off an empty list.
        QCOMPARE(beeper.beeps.size(), 1);
        QCOMPARE(beeper.beeps.at(0), qMakePair(3000, 100));
    } else {
        QCOMPARE(beeper.beeps.size(), 0);
    }
}

void TestMsgBox::beep_goesToTheInstrumentsBeeper()
{
    CManualClock clock;
    // With a manual clock the length of the beep can be compared exactly; real time would only
    // give an approximate figure.
    CClock::Set(&clock);
    CRecordingFpga fpga;
    fdgpmc = 3;
    const qint64 before = clock.Msecs();
    {
        CDlgMsgBox box(QStringLiteral("请确认"), -1, 0);
    }
    const qint64 slept = clock.Msecs() - before;
    // The globals are put back before the comparisons: a failing QCOMPARE returns at once and
    // would leave later tests with a pointer to a destroyed clock and a descriptor of 3.
    fdgpmc = -1;
    CClock::Set(nullptr);
    // The order counts as well as the values: the first pair carries the 3000, the last pair sets
    // both requests to 0. Together with the 100 ms on the clock this is the (3000, 100) beep that
    // BeepCounter reports.
    const QVector<QPair<int, int>> expected = {{CFpgaDevice::ReqBeep1, 3000},
                                               {CFpgaDevice::ReqBeep2, 0},
                                               {CFpgaDevice::ReqBeep1, 0},
                                               {CFpgaDevice::ReqBeep2, 0}};
    QCOMPARE(fpga.Writes(), expected);
    QCOMPARE(slept, qint64(100));
}

void TestMsgBox::beep_withoutTheDevice_isSilentAndHarmless()
{
    CRecordingFpga fpga;
    // The recorder is in place although the descriptor is -1, so a stray write would show up in
    // its list.
    fdgpmc = -1;
    CDlgMsgBox box(QStringLiteral("请确认"), -1, 0);
    QVERIFY(fpga.Writes().isEmpty());
}

void TestMsgBox::batteryModes_closeWhenTheLevelChanges_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("levelAtOpen");
    QTest::addColumn<int>("levelLater");
    QTest::addColumn<int>("openTicks"); // ticks the box stays open at the first level

    // Mode 2 holds the box open only at level 1: a fall to 0 and a rise to 2 both close it. Mode 1
    // holds it at level 0 and closes at 1 or 2.
    QTest::newRow("low stays while low, closes when it falls") << 2 << true << 1 << 0 << 3;
    QTest::newRow("low stays while low, closes when charged") << 2 << true << 1 << 2 << 3;
    QTest::newRow("critical already over closes at once") << 1 << true << 2 << 2 << 0;
    QTest::newRow("critical stays while critical") << 1 << true << 0 << 1 << 4;
    QTest::newRow("empty slot closes at once") << 2 << false << 1 << 1 << 0;
}

void TestMsgBox::batteryModes_closeWhenTheLevelChanges()
{
    QFETCH(int, mode);
    QFETCH(bool, present);
    QFETCH(int, levelAtOpen);
    QFETCH(int, levelLater);
    QFETCH(int, openTicks);

    FakeSlots fake;
    fake.states[1].bPresent = present;
    fake.states[1].nBattery = levelAtOpen;
    CModalAnswerer answers;
    // Stays -1 if the box never closes within the loop, which matches no row.
    int ticksOpen = -1;
    answers.Push([&](QDialog* dialog) {
        auto* box = static_cast<CDlgMsgBox*>(dialog);
        QVERIFY(box->m_pTimer);
        QCOMPARE(box->m_pTimer->interval(), 700);
        QVERIFY(box->m_pTimer->isActive());
        bool closed = false;
        connect(box, &QDialog::finished, [&closed](int) { closed = true; });
        // With openTicks 3, ticks 0, 1 and 2 poll the first level and tick 3 polls the new one, so
        // ticksOpen becomes 3. With 0 the level is swapped before the first poll. The limit of 20
        // ends the loop if the box stays open.
        for (int tick = 0; tick < 20 && !closed; ++tick) {
            if (tick == openTicks)
                fake.states[1].nBattery = levelLater;
            box->UpdateTime();
            if (closed)
                ticksOpen = tick;
        }
    });
    CDlgMsgBox box(QStringLiteral("提示: 桩1数据盒电量不足，为不影响试验，请及时充电！"), 1, mode);
    QCOMPARE(box.exec(), 1);
    QCOMPARE(ticksOpen, openTicks);
    QVERIFY(answers.Seen().at(0).bClosed);
    // The box object outlives exec(), so its timer has to be stopped by the closing itself and not
    // by the destructor.
    QVERIFY(!box.m_pTimer->isActive());
}

void TestMsgBox::modeZero_hasNoPoll()
{
    CDlgMsgBox box(QStringLiteral("x"), 0, 0);
    QVERIFY(box.m_pTimer == nullptr);
    QVERIFY(box.findChild<QTimer*>() == nullptr);
}

void TestMsgBox::ok_accepts()
{
    CModalAnswerer answers;
    answers.PushAccept();
    CDlgMsgBox box(QStringLiteral("保存成功！"), 0, 0);
    QCOMPARE(box.exec(), 1);
    QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("保存成功！"));
    QCOMPARE(answers.Seen().at(0).strTitle, QStringLiteral("提示"));
}

void TestMsgBox::text_isShownAsPlainText()
{
    CDlgMsgBox box(QStringLiteral("<b>文件</b>"), 0, 0);
    QLabel* label = box.findChild<QLabel*>(QStringLiteral("labelMsg"));
    // text() returns the source string in either format, so only textFormat() proves that the tags
    // are not rendered.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<b>文件</b>"));
    QCOMPARE(label->font().pointSize(), 18);
    QCOMPARE(box.font().pointSize(), 25);
    QCOMPARE(box.font().family(), QStringLiteral("yaheikr"));
    QCOMPARE(label->font().family(), QStringLiteral("yaheikr"));
}

void TestMsgBox::multiLineText_makesATallerBox()
{
    CDlgMsgBox one(QStringLiteral("一行"), 0, 0);
    CDlgMsgBox three(QStringLiteral("一行\n第二行\n第三行"), 0, 0);
    QVERIFY(three.height() > one.height());
    // Equal minimum and maximum sizes mean that the user cannot resize the box.
    QCOMPARE(three.minimumSize(), three.maximumSize());
}

void TestMsgBox::window_edgedWhereItLeavesThePageVisible()
{
    // The instrument's window system draws no frame: a notice edges itself,
    // so that it stands out from the page of the same colour behind it.
    CDlgMsgBox box(QStringLiteral("试验文件保存成功！"), 0, 0, nullptr);
    // grab() renders the widget without showing it, so no window system frame can get into the
    // picture.
    const QImage notice = box.grab().toImage();
    const QRgb edge = box.palette().color(QPalette::Shadow).rgb();
    const QRgb page = box.palette().color(QPalette::Window).rgb();
    // If the two colours were equal, the pixel checks below could not tell an edge from the page.
    QVERIFY(edge != page);
    const int w = notice.width();
    const int h = notice.height();
    // Samples the middle of each side. The check at x = 4 further down also limits the left edge
    // to columns 0 to 3.
    for (const QPoint& p : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
        QCOMPARE(notice.pixel(p), edge);
    // Inside the edge the notice is its own page colour.
    QCOMPARE(notice.pixel(4, h / 2), page);

    // A dialog that covers the screen has nothing behind it to stand out from.
    CDlgKeyChar pad(QString(), QStringLiteral("名称"), 15);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    const QImage full = pad.grab().toImage();
    // The sizes agree only at a device pixel ratio of 1; column 0 of the image is then the left
    // border of the dialog.
    QCOMPARE(full.size(), pad.size());
    QCOMPARE(full.pixel(0, full.height() / 2), pad.palette().color(QPalette::Window).rgb());
}

// A class with Q_OBJECT defined in a .cpp needs its moc output included after the class, as done
// below.
QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
