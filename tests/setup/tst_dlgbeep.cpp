/*
 * Drives the alarm settings page through its widgets and checks what arrives in the hub that owns
 * it. Most tests fill a BeepFixture, whose Open() copies the hub's records into the page; they
 * then act on controls found by object name, press OK or Cancel and read the hub again. Number
 * pads are modal, so their answers are queued in a CModalAnswerer before the touch that opens
 * them. The beeper test also swaps the clock, the device and the global descriptor, and puts the
 * clock and descriptor back at the end.
 */
#include "CClock.h"
#include "CDlgBeep.h"
#include "CDlgSet.h"
#include "CFpgaDevice.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CRecordingFpga.h"
#include "SetupTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

// The alarm page on a set-up hub's copies: rows and the master switch, the
// slider clamps, the defaults, the thresholds in kN and kPa (written back only
// when entered), the test beep on the beeper and Cancel.
class TestDlgBeep : public QObject
{
    Q_OBJECT

private slots:
    void rows_followSwitches_data();
    void rows_followSwitches();
    void switch_offAndOn_checksEveryRow();
    void sliders_clampStoredValues();
    void defaults_thenOk_storeThePagesDefaults();
    void thresholds_kPa_data();
    void thresholds_kPa();
    void thresholds_untouchedOk_keepsFractions();
    void keypad_titleCancelAndSecondTap();
    void testBeep_playsSliderValuesOnTheBeeper();
    void cancel_andEscape_writeNothing();
    void hub_opensPageOnItsCopies();
    void screenshot();
};

namespace {

// Entry 0 has no number in its widget names and the others have theirs: the check box of entry 0
// is "cBtnWarn", that of entry 3 "cBtnWarn3".
const char* const kSuffix[CSetBeep::ENTRIES] = {"", "1", "2", "3", "4"};

// Never returns null, so callers can dereference the result directly. QVERIFY cannot be used in a
// function that returns a value, so a missing widget aborts the whole run through qFatal.
template <typename T> T* Child(QWidget* page, const QString& name)
{
    T* w = page->findChild<T*>(name);
    if (!w)
        qFatal("missing %s", qPrintable(name));
    return w;
}

QCheckBox* Check(QWidget* page, int entry)
{
    return Child<QCheckBox>(page, QStringLiteral("cBtnWarn%1").arg(kSuffix[entry]));
}
QSlider* Tone(QWidget* page, int entry)
{
    return Child<QSlider>(page, QStringLiteral("hSliderPiLv%1").arg(kSuffix[entry]));
}
QSlider* Time(QWidget* page, int entry)
{
    return Child<QSlider>(page, QStringLiteral("hSliderDelay%1").arg(kSuffix[entry]));
}
QPushButton* TestButton(QWidget* page, int entry)
{
    return Child<QPushButton>(page, QStringLiteral("btnTest%1").arg(kSuffix[entry]));
}

// The row's controls besides its check box, all enabled or all disabled.
bool RowEnabled(QWidget* page, int entry, bool* mixed)
{
    // Counts the enabled ones among five controls. All five give true; three of five give false
    // with *mixed set, which tells a half-switched row from one that is properly off.
    const QList<QWidget*> controls = {Child<QLabel>(page, QStringLiteral("lbPinLv%1").arg(kSuffix[entry])),
                                      Tone(page, entry),
                                      Child<QLabel>(page, QStringLiteral("lbDelay%1").arg(kSuffix[entry])),
                                      Time(page, entry), TestButton(page, entry)};
    int on = 0;
    for (QWidget* w : controls)
        on += w->isEnabled() ? 1 : 0;
    *mixed = on != 0 && on != controls.size();
    return on == controls.size();
}

// The hub and a page on its copies, as the hub opens it.
struct BeepFixture
{
    // Declared before the hub, so the test slots are filled before the hub is built and restored
    // only after it is gone.
    SetupSlots setupSlots;
    CDlgSet hub{0, 0};
    explicit BeepFixture(const CSetData& plan = CSetData(), const CSetBeep& beep = CSetBeep(),
                         float area = 1.0f)
    {
        // The records go straight into the hub's members, without the hub's init(). The default
        // area of 1 leaves pressures the same in kN and kPa.
        hub.m_SetData = plan;
        hub.m_SetBeep = beep;
        hub.m_SetInit.m_fArea = area;
    }
    // The owner and both copies have to be set before init(), which brings them onto the controls.
    // The page keeps a pointer to this hub, so it must not outlive the fixture; the tests declare
    // it after the fixture for that reason.
    void Open(CDlgBeep& page)
    {
        page.m_pOwner = &hub;
        page.m_SetData = hub.m_SetData;
        page.m_SetBeep = hub.m_SetBeep;
        page.init();
    }
};

// Needs one flag per entry, since the list is indexed without a check. The default tone 2000 and
// time 700 lie within the sliders' limits, so they come back from an OK unchanged.
CSetBeep Sounds(const QVector<bool>& on, int tone = 2000, int time = 700)
{
    CSetBeep beep;
    for (int i = 0; i < CSetBeep::ENTRIES; ++i)
        beep.m_Entry[i] = {on[i], tone, time};
    return beep;
}

} // namespace

void TestDlgBeep::rows_followSwitches_data()
{
    QTest::addColumn<QVector<bool>>("on");
    QTest::addColumn<QString>("switchText");
    QTest::addColumn<bool>("boxesEnabled");

    // The master switch is labelled with what a tap will do: "声音打开" (sound on) while every entry
    // is off, "声音关闭" (sound off) as soon as one is on.
    QTest::newRow("all off") << QVector<bool>{false, false, false, false, false} << QStringLiteral("声音打开")
                             << false;
    QTest::newRow("only entry 3") << QVector<bool>{false, false, false, true, false}
                                  << QStringLiteral("声音关闭") << true;
    QTest::newRow("0 and 4") << QVector<bool>{true, false, false, false, true} << QStringLiteral("声音关闭")
                             << true;
}

void TestDlgBeep::rows_followSwitches()
{
    QFETCH(QVector<bool>, on);
    QFETCH(QString, switchText);
    QFETCH(bool, boxesEnabled);

    BeepFixture f(CSetData(), Sounds(on));
    CDlgBeep page(0);
    f.Open(page);
    QCOMPARE(Child<QPushButton>(&page, "btnOpen")->text(), switchText);
    // isHidden() is used because the page itself is never shown here: isVisible() would be false
    // for every widget.
    QVERIFY(Child<QPushButton>(&page, "btnClose")->isHidden());
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        // Two levels are checked: the master switch enables the boxes, and each box enables its
        // own row. With only entry 3 on, all the boxes can be tapped but only row 3 has live
        // controls.
        QCOMPARE(Check(&page, i)->isEnabled(), boxesEnabled);
        QCOMPARE(Check(&page, i)->isChecked(), on[i]);
        // Starts as true so that the check below fails if RowEnabled() does not write it.
        bool mixed = true;
        QCOMPARE(RowEnabled(&page, i, &mixed), on[i]);
        QVERIFY(!mixed);
    }
    // A tap on a row's box switches its controls with it.
    if (boxesEnabled) {
        // Row 1 is off in every data row, so this tap switches it on. With the master switch off
        // the box is disabled and would ignore the click.
        QTest::mouseClick(Check(&page, 1), Qt::LeftButton);
        bool mixed = true;
        QCOMPARE(RowEnabled(&page, 1, &mixed), !on[1]);
    }

    Click(&page, "btnOK");
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        // Only the tapped entry may differ from the start; tones and times must return exactly as
        // given.
        const bool expected = i == 1 && boxesEnabled ? !on[i] : on[i];
        QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_bOn, expected);
        QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nFreq, 2000);
        QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nTime, 700);
    }
}

void TestDlgBeep::switch_offAndOn_checksEveryRow()
{
    // Starts with a mixture, to show that switching on again checks all the rows and does not
    // restore the earlier choice.
    BeepFixture f(CSetData(), Sounds({true, false, true, false, false}));
    CDlgBeep page(0);
    f.Open(page);
    Click(&page, "btnOpen");
    QCOMPARE(Child<QPushButton>(&page, "btnOpen")->text(), QStringLiteral("声音打开"));
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        QVERIFY(!Check(&page, i)->isChecked());
        QVERIFY(!Check(&page, i)->isEnabled());
        QVERIFY(!TestButton(&page, i)->isEnabled());
    }
    Click(&page, "btnOpen");
    QCOMPARE(Child<QPushButton>(&page, "btnOpen")->text(), QStringLiteral("声音关闭"));
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        QVERIFY(Check(&page, i)->isChecked());
        bool mixed = true;
        QVERIFY(RowEnabled(&page, i, &mixed));
    }
}

void TestDlgBeep::sliders_clampStoredValues()
{
    CSetBeep beep; // record defaults: tones 1000, 500, 1500, 2000, 3000; 1000 ms
    // 50 is below the shortest time of 100, and the 4000 below is above the highest tone of 3000,
    // so both ends of the limits are tested.
    beep.m_Entry[2].m_nTime = 50;
    beep.m_Entry[3].m_nFreq = 4000;
    BeepFixture f(CSetData(), beep);
    CDlgBeep page(0);
    f.Open(page);
    QCOMPARE(Tone(&page, 0)->value(), 1500);
    QCOMPARE(Tone(&page, 1)->value(), 1500);
    QCOMPARE(Time(&page, 2)->value(), 100);
    QCOMPARE(Tone(&page, 3)->value(), 3000);
    // Unlike the thresholds, the sounds are written from the sliders on each OK. The clamped
    // values therefore replace the stored ones although nobody moved a slider.
    Click(&page, "btnOK");
    // The stored tones 1000 and 500 are raised to 1500 and 4000 is lowered to 3000; the 1500 and
    // 3000 already at the limits stay.
    const int tones[] = {1500, 1500, 1500, 3000, 3000};
    const int times[] = {1000, 1000, 100, 1000, 1000};
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nFreq, tones[i]);
        QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nTime, times[i]);
    }
}

void TestDlgBeep::defaults_thenOk_storeThePagesDefaults()
{
    CSetData plan;
    // These values differ from the page's defaults (20000, 10 and 600), so a field that is not
    // reset would be noticed.
    plan.m_fMaxYaLi = 1234;
    plan.m_fMaxChenJiang = 40;
    plan.m_nMaxJiaTime = 90;
    BeepFixture f(plan, Sounds({false, false, false, false, false}));
    CDlgBeep page(0);
    f.Open(page);
    Click(&page, "btnDefault");
    QCOMPARE(Child<QPushButton>(&page, "btnOpen")->text(), QStringLiteral("声音关闭"));
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        QVERIFY(Check(&page, i)->isChecked());
        QVERIFY(Check(&page, i)->isEnabled());
    }
    // Nothing reaches the hub before OK.
    QCOMPARE(f.hub.m_SetData.m_fMaxYaLi, 1234.0f);
    QVERIFY(!f.hub.m_SetBeep.m_Entry[0].m_bOn);
    Click(&page, "btnOK");
    // The default times differ per entry, while the tone is 3000 for all of them.
    const int times[] = {300, 500, 600, 800, 1000};
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        QVERIFY(f.hub.m_SetBeep.m_Entry[i].m_bOn);
        QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nFreq, 3000);
        QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nTime, times[i]);
    }
    const CSetData& d = f.hub.m_SetData;
    // Defaults count as entered: OK writes all six thresholds although no number pad was opened.
    QCOMPARE(d.m_nMaxJiaTime, 600);
    QCOMPARE(d.m_fMaxChenJiang, 10.0f);
    QCOMPARE(d.m_fMaxYaLi, 20000.0f);
    QCOMPARE(d.m_fBuJunBeiShu, 10.0f);
    QCOMPARE(d.m_fJiJianBeiShu, 5.0f);
    QCOMPARE(d.m_fWeiYiMax, 48.0f);
}

void TestDlgBeep::thresholds_kPa_data()
{
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<float>("area");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("stored");

    // In kN the area of 2 plays no part: 2200 is shown as stored and 1500 is stored as entered.
    QTest::newRow("kN") << false << 2.0f << QStringLiteral("压力超值(kN):") << QStringLiteral("2200")
                        << 1500.0f;
    // The plan holds the force, and the page divides it by the area for display: 2200 / 2 = 1100.
    // An entry goes the other way, 1500 * 2 = 3000.
    QTest::newRow("kPa, area 2") << true << 2.0f << QStringLiteral("压力超值(kPa):") << QStringLiteral("1100")
                                 << 3000.0f;
    // Taking an area of 0 as 1 avoids a division by zero on display and a stored 0 after an entry.
    QTest::newRow("kPa, area 0 counts as 1")
        << true << 0.0f << QStringLiteral("压力超值(kPa):") << QStringLiteral("2200") << 1500.0f;
}

void TestDlgBeep::thresholds_kPa()
{
    QFETCH(bool, kPa);
    QFETCH(float, area);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(float, stored);

    CSetData plan;
    plan.m_bKPa = kPa;
    plan.m_fMaxYaLi = 2200;
    BeepFixture f(plan, CSetBeep(), area);
    CDlgBeep page(0);
    f.Open(page);
    QCOMPARE(Child<QLabel>(&page, "lbYaLi")->text(), label);
    QCOMPARE(EditText(&page, "edMaxYaLi"), shown);

    CModalAnswerer answers;
    // Has to be queued before the touch, which returns only when the pad has closed; that is why
    // the field can be read right after it.
    answers.PushNumber(QStringLiteral("1500"));
    TouchEdit(&page, QStringLiteral("edMaxYaLi"));
    QCOMPARE(EditText(&page, "edMaxYaLi"), QStringLiteral("1500"));
    Click(&page, "btnOK");
    QCOMPARE(f.hub.m_SetData.m_fMaxYaLi, stored);
}

void TestDlgBeep::thresholds_untouchedOk_keepsFractions()
{
    // The fields show whole numbers; an OK without entries must not round
    // what they show back into the plan.
    CSetData plan;
    plan.m_fBuJunBeiShu = 0.5f;
    plan.m_fMaxChenJiang = 10.4f;
    plan.m_fJiJianBeiShu = 2.5f;
    plan.m_fWeiYiMax = 47.6f;
    plan.m_bKPa = true;
    plan.m_fMaxYaLi = 2200;
    // With an area of 0.7 the field shows 2200 / 0.7 = 3142.86 as 3143. Multiplied back, that
    // would be 2200.1 and no longer the 2200 in the plan.
    BeepFixture f(plan, CSetBeep(), 0.7f);
    CDlgBeep page(0);
    f.Open(page);
    // 0.5 is shown as 1, so writing the shown text back would double the value.
    QCOMPARE(EditText(&page, "edSubsideAllow"), QStringLiteral("1"));
    QCOMPARE(EditText(&page, "edMaxYaLi"), QStringLiteral("3143"));

    // Only the entered field changes.
    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("12"));
    TouchEdit(&page, QStringLiteral("edMaxSubside"));
    Click(&page, "btnOK");
    const CSetData& d = f.hub.m_SetData;
    QCOMPARE(d.m_fBuJunBeiShu, 0.5f);
    QCOMPARE(d.m_fJiJianBeiShu, 2.5f);
    QCOMPARE(d.m_fWeiYiMax, 47.6f);
    QCOMPARE(d.m_fMaxYaLi, 2200.0f);
    // Not set above: 600 is what a new CSetData starts with.
    QCOMPARE(d.m_nMaxJiaTime, 600);
    QCOMPARE(d.m_fMaxChenJiang, 12.0f);
}

void TestDlgBeep::keypad_titleCancelAndSecondTap()
{
    BeepFixture f;
    CDlgBeep page(0);
    f.Open(page);
    const QString before = EditText(&page, "edMaxLoadTime");
    CModalAnswerer answers;
    // The answers are used in the order queued. The first pad gets 999 but is cancelled, so the
    // field must keep its text; the second, confirmed with 450, changes it.
    answers.PushNumber(QStringLiteral("999"), false);
    answers.PushNumber(QStringLiteral("450"));
    TouchEdit(&page, QStringLiteral("edMaxLoadTime"));
    QCOMPARE(EditText(&page, "edMaxLoadTime"), before);
    TouchEdit(&page, QStringLiteral("edMaxLoadTime"));
    // Two pads were seen, so a cancelled pad does not stop the next tap on the same field from
    // opening one.
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(SeenClasses(answers), QStringList({"CDlgKeyNum", "CDlgKeyNum"}));
    QCOMPARE(answers.Seen().first().strText, QStringLiteral("输入最长加载时间的值为："));
    QCOMPARE(EditText(&page, "edMaxLoadTime"), QStringLiteral("450"));
    // The focus went back to OK, so no field keeps it.
    QVERIFY(!page.findChild<QLineEdit*>("edMaxLoadTime")->hasFocus());

    // Each field's pad is titled with its name.
    const QList<QPair<QString, QString>> titles = {{"edSubsideMultiply", "级间沉降倍数"},
                                                   {"edSubsideAllow", "不均匀沉降允许"},
                                                   {"edMaxSubside", "最大允许沉降"},
                                                   {"edMaxYaLi", "压力超值"},
                                                   {"edWeiYi", "位移表伸缩量"}};
    for (const auto& t : titles) {
        // A rejected pad is enough to read its title and leaves the field as it was. A fresh
        // answer is queued for every touch.
        answers.PushReject();
        TouchEdit(&page, t.first);
        QCOMPARE(answers.Seen().last().strText, QStringLiteral("输入%1的值为：").arg(t.second));
    }
    Click(&page, "btnOK");
    QCOMPARE(f.hub.m_SetData.m_nMaxJiaTime, 450);
}

void TestDlgBeep::testBeep_playsSliderValuesOnTheBeeper()
{
    // The manual clock records the requested sleep instead of waiting, so the length of the beep
    // can be checked without spending it.
    CManualClock clock;
    CClock::Set(&clock);
    CRecordingFpga fpga;
    const int oldFd = fdgpmc;
    // Makes the page take the device for open; -1 further down is the state without it. The old
    // descriptor is put back at the end because the variable is global.
    fdgpmc = 3;

    BeepFixture f(CSetData(), Sounds({true, false, true, true, true}, 1800, 400));
    CDlgBeep page(0);
    f.Open(page);
    // Both sliders are moved away from the stored 1800 and 400, so the recorded writes show which
    // of the two is played.
    Tone(&page, 2)->setValue(2500);
    Time(&page, 2)->setValue(900);
    TestButton(&page, 2)->click();
    // Two writes start the tone and two zeros silence it again. Without the closing zeros the
    // beeper would not be told to stop.
    const QVector<QPair<int, int>> expected = {{CFpgaDevice::ReqBeep1, 2500},
                                               {CFpgaDevice::ReqBeep2, 500},
                                               {CFpgaDevice::ReqBeep1, 0},
                                               {CFpgaDevice::ReqBeep2, 0}};
    QCOMPARE(fpga.Writes(), expected);
    QCOMPARE(clock.Slept(), qint64(900));
    // The record is not what plays: the slider is, and nothing is stored.
    QCOMPARE(f.hub.m_SetBeep.m_Entry[2].m_nFreq, 1800);

    // A switched-off row's test button plays nothing.
    fpga.Clear();
    // Row 1 is switched off, so its button is disabled, and click() on a disabled button does
    // nothing.
    TestButton(&page, 1)->click();
    QVERIFY(fpga.Writes().isEmpty());

    // Without the device the button returns at once, silent.
    fdgpmc = -1;
    // Row 0 is switched on, so the silence can only come from the missing device.
    TestButton(&page, 0)->click();
    QVERIFY(fpga.Writes().isEmpty());
    fdgpmc = oldFd;
    // Takes the clock out before the local object is destroyed, so no later test reaches it.
    CClock::Set(nullptr);
}

void TestDlgBeep::cancel_andEscape_writeNothing()
{
    // Both ways out are tried after the same changes: an entered threshold, the master switch and
    // the defaults.
    for (bool escape : {false, true}) {
        CSetData plan;
        plan.m_fMaxYaLi = 777;
        BeepFixture f(plan, Sounds({true, true, true, true, true}));
        CDlgBeep page(0);
        f.Open(page);
        CModalAnswerer answers;
        answers.PushNumber(QStringLiteral("5"));
        TouchEdit(&page, QStringLiteral("edMaxYaLi"));
        Click(&page, "btnOpen");
        Click(&page, "btnDefault");
        if (escape)
            QTest::keyClick(&page, Qt::Key_Escape);
        else
            Click(&page, "btnCancel");
        // Escape has to end in the same Rejected result as the Cancel button.
        QCOMPARE(page.result(), int(QDialog::Rejected));
        QCOMPARE(f.hub.m_SetData.m_fMaxYaLi, 777.0f);
        for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
            // The defaults had moved the sliders to tone 3000, so 2000 and 700 here show that none
            // of it reached the hub.
            QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nFreq, 2000);
            QCOMPARE(f.hub.m_SetBeep.m_Entry[i].m_nTime, 700);
        }
    }
}

void TestDlgBeep::hub_opensPageOnItsCopies()
{
    SetupSlots fixture;
    CDlgSet hub(0, 0);
    // Set before init(), and on the hub only. The page opened by the button must therefore show
    // 2200 from the hub's copy.
    hub.m_SetBeep = Sounds({true, true, true, true, true});
    hub.m_SetData.m_fMaxYaLi = 2200;
    hub.init();
    CModalAnswerer answers;
    QString shownYaLi;
    // Runs while the page is open inside the click on btnSetBeep, which returns only after the
    // page has closed. It has to press OK itself; the text it reads is kept in shownYaLi and
    // compared afterwards.
    answers.Push([&](QDialog* dialog) {
        shownYaLi = EditText(dialog, "edMaxYaLi");
        QTest::mouseClick(Check(dialog, 4), Qt::LeftButton);
        Click(dialog, "btnOK");
    });
    Click(&hub, "btnSetBeep");
    QCOMPARE(SeenClasses(answers), QStringList{"CDlgBeep"});
    QCOMPARE(shownYaLi, QStringLiteral("2200"));
    // The tapped entry 4 is off in the hub while its neighbour 3 is untouched, so OK passed on
    // just the one change.
    QVERIFY(!hub.m_SetBeep.m_Entry[4].m_bOn);
    QVERIFY(hub.m_SetBeep.m_Entry[3].m_bOn);
    // The test object is only reached when the hub is confirmed.
    QVERIFY(fixture.Test(0)->m_SetBeep.m_Entry[4].m_bOn);
}

void TestDlgBeep::screenshot()
{
    // A mixture of rows, so the picture shows both enabled and disabled controls.
    BeepFixture f(CSetData(), Sounds({true, false, true, true, false}));
    CDlgBeep page(0);
    f.Open(page);
    // The one test here that needs the page on screen: it fails if the window is not exposed or
    // the picture cannot be saved.
    QVERIFY(SaveShot(&page, QStringLiteral("dlgbeep.png")));
}

QTEST_MAIN(TestDlgBeep)
#include "tst_dlgbeep.moc"
