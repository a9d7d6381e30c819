/*
 * Drives the display page the way a user would and checks that what it shows and what it writes
 * land in the right place. A typical test sets stored values first, opens the page on them, clicks
 * or answers queued pop-ups, presses OK or Cancel, then reads the values back. Three stores are
 * involved: the global column, battery and log flags, the first test's own data, and the hub's
 * working copy, which the test data does not follow until the hub is confirmed. The style test
 * goes through the hub's button instead, because the application style changes there once the page
 * is accepted.
 */
#include "CDlgSet.h"
#include "CDlgSetDisplay.h"
#include "SetupTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

// The display page: the document's column, battery and log flags, the test's
// colours, sizes and style, the hub's decimals and power saving; Cancel, and
// the style the hub applies after an accepted change.
class TestDlgSetDisplay : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this pair around every test function, and once per row where a function has a
    // data table, so state left by one row does not reach the next.
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that slot once
    // for each row added.
    void columns_writtenForSensorCount_data();
    void columns_writtenForSensorCount();
    void logSwitch_visibility_data();
    void logSwitch_visibility();
    void decimals_perTestType_data();
    void decimals_perTestType();
    void fonts_loadAndUnloadShareSize_outOfRangeKept();
    void colours_pickedAndStored();
    void idleTime_andPowerSaving();
    void defaults_changeTheFormOnly();
    void cancel_writesNothing();
    void style_storedValueKept_fusionApplied_data();
    void style_storedValueKept_fusionApplied();
    void screenshot();

private:
    // Values of the globals as found by init(), which cleanup() puts back. The tests overwrite
    // SENSORNUM and gbDebug freely.
    int m_nSensors = 0;
    bool m_bDebug = false;
};

namespace {

// Finds a child by both type and object name, so a widget with the right name but another class
// also counts as missing. qFatal ends the whole program, which is why callers can use the result
// without a null check.
template <typename T> T* Child(QWidget* page, const char* name)
{
    T* w = page->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("missing %s", name);
    return w;
}

// The common base class lets one helper serve check boxes, radio buttons and push buttons alike.
QAbstractButton* Button(QWidget* page, const char* name)
{
    return Child<QAbstractButton>(page, name);
}

struct DisplayFixture
{
    // Declared before the hub so that the test slots exist when the hub is built and are still
    // there when it is destroyed. Members are built in this order and destroyed in reverse.
    SetupSlots setupSlots;
    CDlgSet hub{0, 0};
    CZEVExp* Test() const { return setupSlots.Test(0); }
    void Open(CDlgSetDisplay& page)
    {
        // The owner has to be set before init(), since that is how the page reaches the hub's
        // values it loads. For the same reason a test puts its starting values into the hub and
        // the test data before calling Open().
        page.m_pOwner = &hub;
        page.init();
    }
};

// A colour swatch is a plain label whose colour sits in the Window role of its palette, so it can
// be compared without rendering the page.
QColor SwatchColour(QWidget* page, const char* name)
{
    return Child<QLabel>(page, name)->palette().color(QPalette::Window);
}

} // namespace

void TestDlgSetDisplay::init()
{
    m_nSensors = SENSORNUM;
    m_bDebug = gbDebug;
    // All columns start out shown, so a test has to hide only those it cares about, and a column
    // hidden by mistake stands out.
    for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i)
        gCtrlInfo.m_bColShow[i] = true;
    gCtrlInfo.m_bShowLog = false;
    gCtrlInfo.m_bShowBattery = true;
}

void TestDlgSetDisplay::cleanup()
{
    SENSORNUM = m_nSensors;
    // The column total is derived, not saved: 15 fixed columns plus one per sensor, so 19 for 4
    // sensors and 23 for 8. It must follow SENSORNUM whenever that changes.
    DETAILCOLS = SENSORNUM + 15;
    gbDebug = m_bDebug;
}

void TestDlgSetDisplay::columns_writtenForSensorCount_data()
{
    QTest::addColumn<int>("sensors");
    QTest::newRow("4 channels") << 4;
    QTest::newRow("8 channels") << 8;
}

void TestDlgSetDisplay::columns_writtenForSensorCount()
{
    QFETCH(int, sensors);
    SENSORNUM = sensors;
    DETAILCOLS = sensors + 15;
    // Points at the live global array, so the same pointer sets up the state before the page opens
    // and reads what OK wrote.
    bool* shown = gCtrlInfo.m_bColShow;
    // The marker column and a gauge column are not the page's.
    shown[1] = false;
    shown[6 + 1] = false;
    shown[sensors + 7] = false; // "累计" of the first group
    shown[5] = false;

    DisplayFixture f;
    CDlgSetDisplay page(0);
    f.Open(page);
    // With 4 sensors only column 11 of the cumulative columns 11, 14 and 17 is hidden, and that is
    // enough for cBtn22 to load as off.
    QVERIFY(!Button(&page, "cBtn4")->isChecked());
    QVERIFY(!Button(&page, "cBtn22")->isChecked());
    QVERIFY(Button(&page, "cBtn21")->isChecked());
    QVERIFY(!Button(&page, "cBtn0")->isEnabled());
    QVERIFY(!Button(&page, "cBtn3")->isEnabled());

    Click(&page, "cBtn1");  // observation time off
    Click(&page, "cBtn23"); // this stage off
    Click(&page, "cBtn22"); // cumulative on
    Click(&page, "btnOK");

    bool expected[ZEV_MAX_DETAILCOLS];
    for (bool& e : expected)
        e = true;
    expected[1] = false;
    expected[7] = false;
    expected[2] = false;
    expected[5] = false;
    // One switch governs the same column in three groups of three. With 4 sensors, turning cBtn23
    // off hides 12, 15 and 18, while turning cBtn22 on brings 11 back. Columns 1 and 7 must stay
    // hidden because OK may not touch them.
    for (int group = 0; group < 3; ++group)
        expected[sensors + 8 + 3 * group] = false;
    for (int i = 0; i < sensors + 15; ++i)
        QVERIFY2(shown[i] == expected[i], qPrintable(QString::number(i)));
}

void TestDlgSetDisplay::logSwitch_visibility_data()
{
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("loadTime");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("afterOk");

    QTest::newRow("debug, magic time") << true << 3074 << true << true << true;
    QTest::newRow("debug, other time keeps flag") << true << 600 << true << false << true;
    QTest::newRow("no debug clears flag") << false << 3074 << true << false << false;
    QTest::newRow("no debug, other time") << false << 600 << true << false << false;
}

// The flag after OK depends on debug mode alone, while visibility also needs the special load
// time. A hidden switch therefore still carries a stored true through OK in debug mode, and loses
// it outside debug mode.
void TestDlgSetDisplay::logSwitch_visibility()
{
    QFETCH(bool, debug);
    QFETCH(int, loadTime);
    QFETCH(bool, stored);
    QFETCH(bool, visible);
    QFETCH(bool, afterOk);

    gbDebug = debug;
    gCtrlInfo.m_bShowLog = stored;
    DisplayFixture f;
    // The test's own plan decides, not the hub's unconfirmed copy.
    f.Test()->m_SetData.m_nMaxJiaTime = loadTime;
    // The hub gets the opposite time on purpose: if the page read it from here, the debug rows
    // would come out with the visibility swapped.
    f.hub.m_SetData.m_nMaxJiaTime = loadTime == 3074 ? 600 : 3074;
    CDlgSetDisplay page(0);
    f.Open(page);
    QCOMPARE(!Button(&page, "cBtnLog")->isHidden(), visible);
    Click(&page, "btnOK");
    QCOMPARE(gCtrlInfo.m_bShowLog, afterOk);
}

void TestDlgSetDisplay::decimals_perTestType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("stored");

    // Rock foundation: the choice is the user's (here switched to the other one).
    QTest::newRow("type 9, 2 -> 3") << 9 << 2 << true << 3;
    QTest::newRow("type 9, 3 -> 2") << 9 << 3 << true << 2;
    // Other types: shown but fixed, written back as they were.
    QTest::newRow("type 0 keeps 3") << 0 << 3 << false << 3;
    QTest::newRow("type 4 keeps 2") << 4 << 2 << false << 2;
}

void TestDlgSetDisplay::decimals_perTestType()
{
    QFETCH(int, type);
    QFETCH(int, decimals);
    QFETCH(bool, enabled);
    QFETCH(int, stored);

    DisplayFixture f;
    f.hub.m_SetInit.m_nExpType = type;
    f.hub.m_SetData.m_nDecimals = decimals;
    CDlgSetDisplay page(0);
    f.Open(page);
    QCOMPARE(Button(&page, "rbWei2")->isEnabled(), enabled);
    QCOMPARE(Button(&page, "rbWei3")->isChecked(), decimals == 3);
    QCOMPARE(Button(&page, "rbWei2")->isChecked(), decimals != 3);
    // Clicks whichever choice is not selected. For type 9 this flips the value, while for other
    // types the button is disabled and ignores the click, so the old value must come back from OK.
    QTest::mouseClick(Button(&page, decimals == 3 ? "rbWei2" : "rbWei3"), Qt::LeftButton);
    Click(&page, "btnOK");
    QCOMPARE(f.hub.m_SetData.m_nDecimals, stored);
    // Only the hub's copy: the test gets it when the hub is confirmed.
    QCOMPARE(f.Test()->m_SetData.m_nDecimals, CSetData().m_nDecimals);
}

void TestDlgSetDisplay::fonts_loadAndUnloadShareSize_outOfRangeKept()
{
    DisplayFixture f;
    CSetDisplay& d = f.Test()->m_SetDisplay;
    d.m_nTitleFont = 30; // beyond the list
    // The two sizes start out different, 14 and 9, so the later match can only come from picking a
    // size and not from loading.
    d.m_nJiaFont = 14;
    d.m_nXieFont = 9;
    CDlgSetDisplay page(0);
    f.Open(page);
    auto* title = Child<QComboBox>(&page, "cBoxTitleFont");
    auto* jia = Child<QComboBox>(&page, "cBoxJiaFont");
    auto* xie = Child<QComboBox>(&page, "cBoxXieFont");
    // The list holds sizes 7 to 17, so the entry index is the size minus 7. Size 30 has no entry,
    // hence the index of -1 below.
    QCOMPARE(jia->count(), 11);
    QCOMPARE(jia->itemText(0), QStringLiteral("7"));
    QCOMPARE(jia->itemText(10), QStringLiteral("17"));
    QCOMPARE(title->currentIndex(), -1);
    QCOMPARE(xie->currentText(), QStringLiteral("9"));

    // Answers are queued before the touch that needs them, because a modal dialog holds up the
    // test's code until it closes.
    CModalAnswerer answers;
    answers.PushPick(QStringLiteral("12"));
    TouchCombo(&page, QStringLiteral("cBoxJiaFont"));
    QCOMPARE(answers.Seen().last().strClass, QStringLiteral("CDlgKeySel"));
    QCOMPARE(jia->currentText(), QStringLiteral("12"));
    QCOMPARE(xie->currentText(), QStringLiteral("12"));
    QCOMPARE(title->currentIndex(), -1);
    // A cancelled pad changes nothing.
    answers.PushReject();
    TouchCombo(&page, QStringLiteral("cBoxXieFont"));
    QCOMPARE(xie->currentText(), QStringLiteral("12"));

    Click(&page, "btnOK");
    QCOMPARE(d.m_nJiaFont, 12);
    QCOMPARE(d.m_nXieFont, 12);
    // A size the list does not offer stays as it was stored.
    QCOMPARE(d.m_nTitleFont, 30);
}

void TestDlgSetDisplay::colours_pickedAndStored()
{
    DisplayFixture f;
    CSetDisplay& d = f.Test()->m_SetDisplay;
    // An unusual colour that is not touched afterwards, to show that it survives loading and OK
    // unchanged.
    d.m_clrXieText = QColor(1, 2, 3);
    CDlgSetDisplay page(0);
    f.Open(page);
    QCOMPARE(SwatchColour(&page, "lbColorXieText"), QColor(1, 2, 3));
    QCOMPARE(SwatchColour(&page, "lbColorJiaBG2"), QColor(240, 240, 255));

    CModalAnswerer answers;
    answers.PushColor(5);
    // A press is sent because the swatches are labels and have no click signal of their own. The
    // picked colour is then taken from the swatch, so the test does not depend on the picker's
    // colour table.
    QTest::mousePress(Child<QLabel>(&page, "lbColorGraphLine"), Qt::LeftButton);
    const QColor picked = SwatchColour(&page, "lbColorGraphLine");
    QVERIFY(picked.isValid());
    QVERIFY(picked != QColor(Qt::black));
    // Leaving the picker keeps the swatch.
    answers.PushReject();
    QTest::mousePress(Child<QLabel>(&page, "lbColorTitleBG"), Qt::LeftButton);
    QCOMPARE(SwatchColour(&page, "lbColorTitleBG"), QColor(Qt::white));
    QCOMPARE(SeenClasses(answers), QStringList({"CDlgColorMsg", "CDlgColorMsg"}));

    Click(&page, "btnOK");
    QCOMPARE(d.m_clrGraphLine, picked);
    QCOMPARE(d.m_clrXieText, QColor(1, 2, 3));
    QCOMPARE(d.m_clrTitleBg, QColor(Qt::white));
}

void TestDlgSetDisplay::idleTime_andPowerSaving()
{
    DisplayFixture f;
    f.hub.m_SetBasic.m_bShengDian = false;
    f.hub.m_SetBasic.m_nIdleTime = 45;
    CDlgSetDisplay page(0);
    f.Open(page);
    QCOMPARE(EditText(&page, "edTime"), QStringLiteral("45"));
    QVERIFY(!page.findChild<QWidget*>("edTime")->isEnabled());
    QVERIFY(!page.findChild<QWidget*>("lb1")->isEnabled());
    // Ticking the box comes first: a disabled field receives no mouse input, so the number pad
    // could not be opened from it.
    QTest::mouseClick(Button(&page, "bCheckShengDian"), Qt::LeftButton);
    QVERIFY(page.findChild<QWidget*>("edTime")->isEnabled());
    QVERIFY(page.findChild<QWidget*>("lb1")->isEnabled());

    CModalAnswerer answers;
    // Zero is the edge case here: it must be stored as a real value and not replaced by the old 45
    // or a default.
    answers.PushNumber(QStringLiteral("0"));
    TouchEdit(&page, QStringLiteral("edTime"));
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("输入用户无操作时间的值为："));
    QCOMPARE(EditText(&page, "edTime"), QStringLiteral("0"));
    Click(&page, "btnOK");
    QCOMPARE(f.hub.m_SetBasic.m_nIdleTime, 0);
    QVERIFY(f.hub.m_SetBasic.m_bShengDian);
}

void TestDlgSetDisplay::defaults_changeTheFormOnly()
{
    gCtrlInfo.m_bShowBattery = false;
    DisplayFixture f;
    // With type 0 the user cannot change the decimals, yet the default button still selects two,
    // and OK then turns the stored 3 into 2.
    f.hub.m_SetInit.m_nExpType = 0;
    f.hub.m_SetData.m_nDecimals = 3;
    f.hub.m_SetBasic.m_bShengDian = false;
    CSetDisplay& d = f.Test()->m_SetDisplay;
    d.m_clrTitleBg = Qt::green;
    d.m_nStyle = 2;
    d.m_nTitleFont = 9;
    for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i)
        gCtrlInfo.m_bColShow[i] = false;
    CDlgSetDisplay page(0);
    f.Open(page);
    Click(&page, "btnDefault");
    // Every starting value was chosen to differ from its default, so finding green and a hidden
    // column here proves that the button has not written anything yet.
    QCOMPARE(d.m_clrTitleBg, QColor(Qt::green));
    QVERIFY(!gCtrlInfo.m_bColShow[0]);
    for (const char* name : {"cBtn0", "cBtn1", "cBtn2", "cBtn3", "cBtn4", "cBtn21", "cBtn22", "cBtn23",
                             "cBtnBattery", "rb1", "bCheckShengDian", "rbWei2"})
        QVERIFY2(Button(&page, name)->isChecked(), name);
    QVERIFY(!Button(&page, "cBtnLog")->isChecked());
    QCOMPARE(EditText(&page, "edTime"), QStringLiteral("30"));
    QCOMPARE(SwatchColour(&page, "lbColorTitleBG"), QColor(Qt::white));
    QCOMPARE(SwatchColour(&page, "lbColorGraphText"), QColor(Qt::blue));
    QCOMPARE(Child<QComboBox>(&page, "cBoxTitleFont")->currentText(), QStringLiteral("14"));

    Click(&page, "btnOK");
    QVERIFY(gCtrlInfo.m_bColShow[0]);
    QVERIFY(gCtrlInfo.m_bColShow[4]);
    QVERIFY(gCtrlInfo.m_bShowBattery);
    QCOMPARE(d.m_nStyle, 0);
    QCOMPARE(d.m_nTitleFont, 14);
    QCOMPARE(f.hub.m_SetData.m_nDecimals, 2);
}

void TestDlgSetDisplay::cancel_writesNothing()
{
    for (bool escape : {false, true}) {
        // Qt Test does not call init() between passes of this loop, so the global flags are reset
        // by hand for the second way of leaving.
        init();
        DisplayFixture f;
        f.hub.m_SetBasic.m_nIdleTime = 45;
        CSetDisplay& d = f.Test()->m_SetDisplay;
        // A real copy, unlike the reference above it, so it keeps the old values even if the page
        // changes the test's data.
        const CSetDisplay before = d;
        CDlgSetDisplay page(0);
        f.Open(page);
        CModalAnswerer answers;
        answers.PushColor(3);
        QTest::mousePress(Child<QLabel>(&page, "lbColorJiaText"), Qt::LeftButton);
        answers.PushPick(QStringLiteral("8"));
        TouchCombo(&page, QStringLiteral("cBoxTitleFont"));
        answers.PushNumber(QStringLiteral("99"));
        TouchEdit(&page, QStringLiteral("edTime"));
        QTest::mouseClick(Button(&page, "rb2"), Qt::LeftButton);
        Click(&page, "cBtn21");
        Click(&page, "cBtnBattery");
        if (escape)
            QTest::keyClick(&page, Qt::Key_Escape);
        else
            Click(&page, "btnCancel");
        QCOMPARE(page.result(), int(QDialog::Rejected));
        QCOMPARE(d.m_clrJiaText, before.m_clrJiaText);
        QCOMPARE(d.m_nTitleFont, before.m_nTitleFont);
        QCOMPARE(d.m_nStyle, before.m_nStyle);
        QCOMPARE(f.hub.m_SetBasic.m_nIdleTime, 45);
        for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i)
            QVERIFY(gCtrlInfo.m_bColShow[i]);
        QVERIFY(gCtrlInfo.m_bShowBattery);
    }
}

void TestDlgSetDisplay::style_storedValueKept_fusionApplied_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("style");

    QTest::newRow("Motif") << "rb2" << 1 << "fusion";
    QTest::newRow("Cde") << "rb3" << 2 << "fusion";
    QTest::newRow("Plastique") << "rb4" << 3 << "fusion";
}

void TestDlgSetDisplay::style_storedValueKept_fusionApplied()
{
    QFETCH(QString, radio);
    QFETCH(int, stored);
    QFETCH(QString, style);

    // The style belongs to the whole application and outlives a page, so each row first forces a
    // known Windows start. Otherwise a fusion style left over from before would hide a failure.
    QVERIFY(CDlgSetDisplay::ApplyStyle(0));
    QCOMPARE(QApplication::style()->objectName(), QStringLiteral("windows"));
    SetupSlots fixture;
    CDlgSet hub(0, 0);
    hub.init();
    CModalAnswerer answers;
    // The function runs while the hub's click below is still in progress, inside the modal page.
    // Capturing by reference works because the row's variables outlive that call.
    answers.Push([&](QDialog* dialog) {
        // On the radio's mark: a radio laid out wider than its text takes a
        // touch only on the mark and the text, not in its empty right part.
        QAbstractButton* choice = dialog->findChild<QAbstractButton*>(radio);
        QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(6, choice->height() / 2));
        Click(dialog, "btnOK");
    });
    Click(&hub, "btnSetDisplay");
    // The number and the look are separate: Motif is stored as 1 and Cde as 2, yet both are drawn
    // with fusion. Checking only the style would not notice a wrong number.
    QCOMPARE(SeenClasses(answers), QStringList{"CDlgSetDisplay"});
    QCOMPARE(fixture.Test(0)->m_SetDisplay.m_nStyle, stored);
    QCOMPARE(QApplication::style()->objectName(), style);

    // Opened again, the page shows the stored choice, not the style in use.
    CDlgSetDisplay page(0);
    // Building the page is enough to select the stored radio button; neither an owner nor init()
    // is needed for this value.
    QVERIFY(page.findChild<QAbstractButton*>(radio)->isChecked());

    // Back to Windows through the page.
    answers.Push([&](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("rb1"), Qt::LeftButton);
        Click(dialog, "btnOK");
    });
    Click(&hub, "btnSetDisplay");
    QCOMPARE(fixture.Test(0)->m_SetDisplay.m_nStyle, 0);
    QCOMPARE(QApplication::style()->objectName(), QStringLiteral("windows"));

    // A cancelled page changes no style.
    answers.Push([&](QDialog* dialog) {
        // On the radio's mark: a radio laid out wider than its text takes a
        // touch only on the mark and the text, not in its empty right part.
        QAbstractButton* choice = dialog->findChild<QAbstractButton*>(radio);
        QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(6, choice->height() / 2));
        Click(dialog, "btnCancel");
    });
    Click(&hub, "btnSetDisplay");
    QCOMPARE(fixture.Test(0)->m_SetDisplay.m_nStyle, 0);
    QCOMPARE(QApplication::style()->objectName(), QStringLiteral("windows"));
}

void TestDlgSetDisplay::screenshot()
{
    // Debug mode with a load time of 3074 brings up the log switch, and type 9 enables the
    // decimals choice, so the picture shows the page with its optional parts in use. cleanup()
    // restores the debug flag.
    gbDebug = true;
    DisplayFixture f;
    f.Test()->m_SetData.m_nMaxJiaTime = 3074;
    f.hub.m_SetInit.m_nExpType = 9;
    CDlgSetDisplay page(0);
    f.Open(page);
    QVERIFY(SaveShot(&page, QStringLiteral("dlgsetdisplay.png")));
}

// Supplies main() with a QApplication, which widgets need. The moc file included after it holds
// the generated code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestDlgSetDisplay)
#include "tst_dlgsetdisplay.moc"
