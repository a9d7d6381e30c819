// The calibration arithmetic: presets of the strokes and their ends, the live
// labels of the pressure kinds, frequency to displacement on a channel table,
// the pressure-sensor coefficient and the buttons of each screen state.
#include "CCalibrationCalc.h"

#include <QtTest>

using namespace CCalibrationCalc;

namespace {

// Builds a list of records from presets alone, numbered from 1. The measurement lies 0.1 above the
// preset, so a value that was kept can be told from one that was overwritten.
QVector<BiaoDing_Struct> Points(const QVector<float>& presets)
{
    QVector<BiaoDing_Struct> out;
    for (int i = 0; i < presets.size(); ++i) {
        BiaoDing_Struct r;
        r.nNo = i + 1;
        r.fValue1 = presets[i];
        r.fValue2 = presets[i] + 0.1f;
        r.bValid = true;
        out.append(r);
    }
    return out;
}

// Reduces the records to their presets, so that one QCOMPARE covers the values, their order and
// their number.
QVector<float> Presets(const QVector<BiaoDing_Struct>& records)
{
    QVector<float> out;
    for (const BiaoDing_Struct& r : records)
        out.append(r.fValue1);
    return out;
}

} // namespace

// Checks the calibration rules as plain functions, without a dialog, thread or box. Most tests
// come in pairs: the function ending in _data fills a table of named rows, and Qt Test runs its
// partner once per row, which fetches the columns, calls the function under test and compares.
// Computed fractions are often compared as text with fixed decimals, which absorbs float rounding.
// The records built by Points and reduced by Presets serve the tests that work on whole lists of
// points.
class tst_CalibrationCalc : public QObject
{
    Q_OBJECT

private slots:
    void storeReading_data();
    void storeReading();
    void storeReading_overwriteKeepsNumberAndPreset();
    void labels_data();
    void labels();
    void getWeiYi_data();
    void getWeiYi();
    void coefficient_data();
    void coefficient();
    void updateDataAB();
    void buttons_data();
    void buttons();
    void stateAfterConnect();
    void sensorFileRecords_reverseForDirection0();
    void importStep_data();
    void importStep();
    void channelButtons();
};

// A row gives the presets already recorded, the number of further readings and the presets
// expected afterwards. The step is added going forward and subtracted on return, within the limits
// the rows below pin down.
void tst_CalibrationCalc::storeReading_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("step");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QVector<float>>("before");
    QTest::addColumn<int>("readings");
    QTest::addColumn<QVector<float>>("after");

    // With no point recorded, the first preset is the start itself, whatever the direction; the
    // step counts from the second point on.
    QTest::newRow("first point at the start, forward")
        << 0 << 5.0f << 2.5f << true << QVector<float>{} << 1 << QVector<float>{5.0f};
    QTest::newRow("first point at the start, return")
        << 0 << 50.0f << 2.5f << false << QVector<float>{} << 1 << QVector<float>{50.0f};
    QTest::newRow("forward steps") << 0 << 0.0f << 2.5f << true << QVector<float>{} << 4
                                   << QVector<float>{0, 2.5f, 5.0f, 7.5f};
    // Four readings add only two points: 5 - 2.5 = 2.5, then 0. The third and fourth readings find
    // the list at 0 and replace its last measurement, so five records remain.
    QTest::newRow("return down to 0, then overwrite at 0")
        << 0 << 0.0f << 2.5f << false << QVector<float>{0, 2.5f, 5.0f} << 4
        << QVector<float>{0, 2.5f, 5.0f, 2.5f, 0};
    // 5 - 10 would be -5, so the new preset is held at 0 and still appended as a point of its own.
    QTest::newRow("return never below 0")
        << 2 << 0.0f << 10.0f << false << QVector<float>{0, 10, 5} << 1 << QVector<float>{0, 10, 5, 0};
    // With a single point at 0 the return stroke has not begun, so the reading is appended instead
    // of replacing that point.
    QTest::newRow("one point at 0 on return: a second point at 0")
        << 0 << 0.0f << 2.5f << false << QVector<float>{0} << 1 << QVector<float>{0, 0};
    // 290 + 10 reaches the range of 300 and is appended; the two readings after it overwrite that
    // point.
    QTest::newRow("force: capped at the range, then overwritten")
        << 3 << 0.0f << 10.0f << true << QVector<float>{280, 290} << 3 << QVector<float>{280, 290, 300};
    // 280 + 40 = 320 passes the range, so the preset becomes 300.
    QTest::newRow("force: step past the range lands on it")
        << 3 << 0.0f << 40.0f << true << QVector<float>{200, 280} << 1 << QVector<float>{200, 280, 300};
    // The range is 300 here too, but kind 2 ignores it: 290 + 40 = 330.
    QTest::newRow("oil: no cap") << 2 << 0.0f << 40.0f << true << QVector<float>{280, 290} << 1
                                 << QVector<float>{280, 290, 330};
}

void tst_CalibrationCalc::storeReading()
{
    QFETCH(int, kind);
    QFETCH(float, start);
    QFETCH(float, step);
    QFETCH(bool, forward);
    QFETCH(QVector<float>, before);
    QFETCH(int, readings);
    QFETCH(QVector<float>, after);
    SPlan plan;
    plan.nKind = kind;
    plan.fStart = start;
    plan.fStep = step;
    plan.bForward = forward;
    // The same range is set for every row, so the rows of the other kinds also show that it does
    // not limit them.
    plan.fRange = 300;
    QVector<BiaoDing_Struct> records = Points(before);
    // Reading i passes 1 + i and 2 + i, values that differ each time, so the checks at the end can
    // tell which reading the last point holds. After four readings they are 4 and 5.
    for (int i = 0; i < readings; ++i)
        StoreReading(records, plan, 1.0f + i, 2.0f + i);
    QCOMPARE(Presets(records), after);
    for (int i = 0; i < records.size(); ++i) {
        QCOMPARE(records[i].nNo, i + 1);
        QVERIFY(records[i].bValid);
    }
    // The last reading is always the last point's measurement.
    QCOMPARE(records.last().fValue2, float(readings));
    QCOMPARE(records.last().fValue3, 1.0f + readings);
}

// Overwriting must change the measurements only. The last record gets number 7, which does not
// match its position, so any renumbering would show; the next appended point must then be 8 and
// not 3.
void tst_CalibrationCalc::storeReading_overwriteKeepsNumberAndPreset()
{
    SPlan plan;
    plan.bForward = false;
    QVector<BiaoDing_Struct> records = Points({2.5f, 0});
    records[1].nNo = 7;
    QCOMPARE(StoreReading(records, plan, 0.03f, 0), int(STORED_OVERWRITTEN));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].nNo, 7);
    QCOMPARE(records[1].fValue1, 0.0f);
    QCOMPARE(records[1].fValue2, 0.03f);
    // Numbering follows the last point's number.
    plan.bForward = true;
    QCOMPARE(StoreReading(records, plan, 2.4f, 0), int(STORED_APPENDED));
    QCOMPARE(records.last().nNo, 8);
    // The measurement of a force point is the second value, that of an oil point the first.
    QCOMPARE(Measured(KIND_FORCE, 1, 2), 2.0f);
    QCOMPARE(Measured(KIND_OIL, 1, 2), 1.0f);
}

// The raw value is mapped linearly from ADL..ADH to 4..20 mA: 1800 lies 1200 into a span of 2400,
// so 4 + 16 x 0.5 = 12. A span of zero or less gives 0 instead of a division.
void tst_CalibrationCalc::labels_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<float>("adh");
    QTest::addColumn<float>("adl");
    QTest::addColumn<float>("mA");
    QTest::newRow("ADL is 4 mA") << 600 << 3000.0f << 600.0f << 4.0f;
    QTest::newRow("ADH is 20 mA") << 3000 << 3000.0f << 600.0f << 20.0f;
    QTest::newRow("midway is 12 mA") << 1800 << 3000.0f << 600.0f << 12.0f;
    QTest::newRow("ADH equal to ADL") << 1800 << 600.0f << 600.0f << 0.0f;
    QTest::newRow("ADH below ADL") << 1800 << 500.0f << 600.0f << 0.0f;
}

void tst_CalibrationCalc::labels()
{
    QFETCH(int, raw);
    QFETCH(float, adh);
    QFETCH(float, adl);
    QFETCH(float, mA);
    QCOMPARE(QString::number(Current(raw, adh, adl), 'f', 3), QString::number(mA, 'f', 3));
    // Does not depend on the row: the raw value is divided by 100, so 1234 gives 12.340.
    QCOMPARE(QString::number(Voltage(1234), 'f', 3), QStringLiteral("12.340"));
}

// Frequencies outside the table give the displacement at its nearest end, those inside are
// interpolated: 1200 is halfway from 1100 to 1300, hence 15 mm. Only entries present in both lists
// count, so with two displacements 1600 is already past the end and gives 10.
void tst_CalibrationCalc::getWeiYi_data()
{
    QTest::addColumn<QVector<float>>("freq");
    QTest::addColumn<QVector<float>>("disp");
    QTest::addColumn<float>("pinlv");
    QTest::addColumn<float>("mm");
    const QVector<float> f{1000, 1100, 1300, 1600};
    const QVector<float> d{0, 10, 20, 30};
    QTest::newRow("below the first") << f << d << 900.0f << 0.0f;
    QTest::newRow("at the first") << f << d << 1000.0f << 0.0f;
    QTest::newRow("above the last") << f << d << 2000.0f << 30.0f;
    QTest::newRow("on an entry") << f << d << 1100.0f << 10.0f;
    QTest::newRow("interpolated") << f << d << 1200.0f << 15.0f;
    QTest::newRow("interpolated, last span") << f << d << 1450.0f << 25.0f;
    // The table falls after entry 2: only entries 0-2 count.
    const QVector<float> falling{1000, 1100, 1300, 1200, 1700};
    // The entry of 1700 after the fall is ignored, so 1500 is above the last usable entry, 1300,
    // and gives its 20 mm.
    QTest::newRow("falling: above the last usable")
        << falling << QVector<float>{0, 10, 20, 30, 40} << 1500.0f << 20.0f;
    // Three quarters of the way from 1100 to 1300, so 10 + 0.75 x 10 = 17.5.
    QTest::newRow("falling: inside") << falling << QVector<float>{0, 10, 20, 30, 40} << 1250.0f << 17.5f;
    QTest::newRow("shorter displacement list") << f << QVector<float>{0, 10} << 1600.0f << 10.0f;
    QTest::newRow("empty") << QVector<float>{} << QVector<float>{} << 1200.0f << 0.0f;
    // Divided, the span would give 4 mm.
    QTest::newRow("flat span adds without dividing")
        << QVector<float>{0, 5e-7f, 1} << QVector<float>{0, 10, 20} << 2e-7f << 0.000002f;
}

void tst_CalibrationCalc::getWeiYi()
{
    QFETCH(QVector<float>, freq);
    QFETCH(QVector<float>, disp);
    QFETCH(float, pinlv);
    QFETCH(float, mm);
    // With four decimals the flat span's 0.000002 reads as 0.0000, still far from the 4.0000 that
    // dividing would give.
    QCOMPARE(QString::number(GetWeiYi(freq, disp, pinlv), 'f', 4), QString::number(mm, 'f', 4));
}

// 2400 is ADH - ADL, 3000 - 600. If the two are equal, the coefficient becomes 1 and the call
// still reports success; an unknown method reports false and leaves the caller's value alone.
void tst_CalibrationCalc::coefficient_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<float>("adh");
    QTest::addColumn<bool>("set");
    QTest::addColumn<float>("expected");
    // 70 x 200 x 2 / (2400 x 70) = 0.16667; method 2 leaves the count out.
    QTest::newRow("simple") << 0 << 3000.0f << true << 0.166667f;
    QTest::newRow("table") << 1 << 3000.0f << true << 0.166667f;
    QTest::newRow("equation") << 2 << 3000.0f << true << 0.083333f;
    QTest::newRow("diameter") << 3 << 3000.0f << true << 0.166667f;
    QTest::newRow("no span") << 0 << 600.0f << true << 1.0f;
    QTest::newRow("other method") << 4 << 3000.0f << false << 5.0f;
}

void tst_CalibrationCalc::coefficient()
{
    QFETCH(int, method);
    QFETCH(float, adh);
    QFETCH(bool, set);
    QFETCH(float, expected);
    SJack j;
    j.nMethod = method;
    j.fADH = adh;
    j.fADL = 600;
    j.fChuanQiang = 70;
    j.fMaxYouYa = 70;
    j.fQianLi = 200;
    j.nQianNum = 2;
    // Starts at 5, a value no known method yields here, so the row with the unknown method shows
    // that it was not written.
    float coefficient = 5.0f;
    QCOMPARE(PressureCoefficient(j, coefficient), set);
    QCOMPARE(QString::number(coefficient, 'f', 5), QString::number(expected, 'f', 5));
}

// For the simple method A is the pressure per unit of force over the jacks, 70 / 200 / 2 = 0.175,
// and B is 0. A zero divisor, be it the force or the count, gives A = 0.
void tst_CalibrationCalc::updateDataAB()
{
    SJack j;
    j.fMaxYouYa = 70;
    j.fQianLi = 200;
    j.nQianNum = 2;
    UpdateDataAB(j);
    QCOMPARE(j.fA, 70.0f / 200.0f / 2.0f);
    QCOMPARE(j.fB, 0.0f);
    j.fQianLi = 0;
    UpdateDataAB(j);
    QCOMPARE(j.fA, 0.0f);
    // Typed coefficients and the other methods stay.
    SJack typed;
    // Set before the call, because it is this flag that keeps the coefficients at their initial 1
    // and 1.
    typed.bDirect = true;
    UpdateDataAB(typed);
    QCOMPARE(typed.fA, 1.0f);
    QCOMPARE(typed.fB, 1.0f);
    SJack table;
    table.nMethod = 1;
    UpdateDataAB(table);
    QCOMPARE(table.fB, 1.0f);
    // No jack count divides nothing.
    SJack none;
    none.nQianNum = 0;
    UpdateDataAB(none);
    QCOMPARE(none.fA, 0.0f);
}

// A row spells out one state's buttons. The connect field is enabled:text number; T0 or T1 means
// the state button is set to off or on, and K that it is left as it is. State 2 thus reads:
// settings off, connect on with text 1, sense on, state button kept, read, back and save on, open
// off.
void tst_CalibrationCalc::buttons_data()
{
    // set connect(text) sense state(touched,on) read back save open saved
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("row");
    QTest::newRow("0 not networked") << 0 << "0 1:0 0 T0 0 0 0 1 0";
    QTest::newRow("1 networked") << 1 << "1 1:1 1 T0 1 0 0 1 0";
    QTest::newRow("2 recording") << 2 << "0 1:1 1 K 1 1 1 0 -1";
    QTest::newRow("3 file shown") << 3 << "0 1:2 0 T0 0 0 0 1 1";
}

void tst_CalibrationCalc::buttons()
{
    QFETCH(int, state);
    QFETCH(QString, row);
    const SButtons b = Buttons(state);
    const QString got =
        QStringLiteral("%1 %2:%3 %4 %5 %6 %7 %8 %9 %10")
            .arg(int(b.bSet))
            .arg(int(b.bConnect))
            .arg(b.nConnectText)
            .arg(int(b.bSense))
            .arg(b.bStateTouched ? QStringLiteral("T%1").arg(int(b.bState)) : QStringLiteral("K"))
            .arg(int(b.bRead))
            .arg(int(b.bBack))
            .arg(int(b.bSave))
            .arg(int(b.bOpen))
            .arg(b.nSaved);
    QCOMPARE(got, row);
    // Leaving is not part of the row because it must be possible in each state tested.
    QVERIFY(b.bRet);
}

// Success lifts state 0 to 1 and leaves the others alone, so recording goes on after a reconnect.
// Failure changes only state 2, which falls back to 1; a shown file, state 3, stays in both cases.
void tst_CalibrationCalc::stateAfterConnect()
{
    QCOMPARE(StateAfterConnect(0, true), 1);
    QCOMPARE(StateAfterConnect(1, true), 1);
    QCOMPARE(StateAfterConnect(2, true), 2);
    QCOMPARE(StateAfterConnect(3, true), 3);
    QCOMPARE(StateAfterConnect(0, false), 0);
    QCOMPARE(StateAfterConnect(1, false), 1);
    QCOMPARE(StateAfterConnect(2, false), 1);
    QCOMPARE(StateAfterConnect(3, false), 3);
}

// The lists differ in length on purpose: only the three complete pairs become records and 1300 is
// dropped. Direction 0 reverses the pairs together, so 5 mm keeps its 1200, and the numbers are
// given after the reversal, again from 1.
void tst_CalibrationCalc::sensorFileRecords_reverseForDirection0()
{
    const QVector<float> d{0, 2.5f, 5};
    const QVector<float> f{1000, 1100, 1200, 1300};
    const QVector<BiaoDing_Struct> fwd = RecordsFromSensorFile(d, f, 1);
    QCOMPARE(Presets(fwd), (QVector<float>{0, 2.5f, 5}));
    QCOMPARE(fwd[2].fValue2, 1200.0f);
    const QVector<BiaoDing_Struct> rev = RecordsFromSensorFile(d, f, 0);
    QCOMPARE(Presets(rev), (QVector<float>{5, 2.5f, 0}));
    QCOMPARE(rev[0].fValue2, 1200.0f);
    QCOMPARE(rev[0].nNo, 1);
    QCOMPARE(rev[2].nNo, 3);
    QCOMPARE(rev[1].fValue3, 0.0f);
}

// The accepted steps are multiples of 2.5; 1 and 2 are refused.
void tst_CalibrationCalc::importStep_data()
{
    QTest::addColumn<float>("step");
    QTest::addColumn<bool>("ok");
    QTest::newRow("2.5") << 2.5f << true;
    QTest::newRow("5") << 5.0f << true;
    QTest::newRow("7.5") << 7.5f << true;
    QTest::newRow("1") << 1.0f << false;
    QTest::newRow("2") << 2.0f << false;
}

void tst_CalibrationCalc::importStep()
{
    QFETCH(float, step);
    QFETCH(bool, ok);
    QCOMPARE(ImportStepOk(step), ok);
}

void tst_CalibrationCalc::channelButtons()
{
    // The channel count is rounded down to a multiple of 4, so 7 channels give 4 buttons and 11
    // give 8.
    QCOMPARE(ChannelButtons(4), 4);
    QCOMPARE(ChannelButtons(7), 4);
    QCOMPARE(ChannelButtons(8), 8);
    QCOMPARE(ChannelButtons(11), 8);
    QCOMPARE(ChannelButtons(12), 12);
    QCOMPARE(ChannelButtons(16), 16);
    const bool flags[4] = {false, false, true, true};
    QCOMPARE(FirstPresent(flags, 4), 2);
    // Only the first two flags are searched here, both false, so the result is -1 although a later
    // one is set.
    QCOMPARE(FirstPresent(flags, 2), -1);
    QCOMPARE(StepOnEntry(0), 2.5f);
    QCOMPARE(StepOnEntry(1), 2.5f);
    QCOMPARE(StepOnEntry(2), 10.0f);
    QCOMPARE(StepOnEntry(3), 10.0f);
    QCOMPARE(Columns(0), 3);
    QCOMPARE(Columns(1), 4);
    QCOMPARE(Columns(2), 4);
    QCOMPARE(Columns(3), 3);
}

// No application object is created, which is enough because nothing here uses widgets or an event
// loop.
QTEST_APPLESS_MAIN(tst_CalibrationCalc)
#include "tst_calibrationcalc.moc"
