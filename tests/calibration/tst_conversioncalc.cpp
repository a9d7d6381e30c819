// The conversion arithmetic without a dialog: the four methods on the texts of
// their pages, the checks and their order, the sort of the calibration table,
// the high-pressure rule, the force-sensor mean and the file lists.
#include "CConversionCalc.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CConversionCalc;

namespace {

// A page as the dialog fills it from the default record.
Page DefaultPage()
{
    // bDirect and the bRow ticks are not set here, so cases such as "equation, no row" depend on
    // Page starting with them off.
    Page p;
    p.strQianQiang = QStringLiteral("63.00");
    p.strQianLi = QStringLiteral("2000.00");
    p.strA = QStringLiteral("1.000000");
    p.strB = QStringLiteral("1.000000");
    p.strNeiJing = QStringLiteral("1.00");
    // The index is the number of jacks less one: 0 is one jack, 1 is two, and -1 means that
    // nothing is selected.
    p.nCountIndex = 0;
    for (int i = 0; i < ROWS; ++i) {
        p.strPa[i] = QStringLiteral("0.00");
        p.strLi[i] = QStringLiteral("0.00");
    }
    // These rows hold zeros, and a row whose a is 0 does not count in method 2. A case has to fill
    // in a row as well as tick it.
    for (int i = 0; i < EQUATIONS; ++i) {
        p.strRowA[i] = QStringLiteral("0.000000");
        p.strRowB[i] = QStringLiteral("0.000000");
        p.strRowLi[i] = QStringLiteral("0");
    }
    return p;
}

// Figures that pass every check with the method left at its default. Each refusal case spoils one
// or more of them, so a value changed here must stay positive, with fADH above fADL, or unrelated
// cases begin to fail.
Figures Valid()
{
    Figures f;
    f.fADH = 3000;
    f.fADL = 600;
    f.fChuanQiang = 70;
    f.fMaxYouYa = 63;
    f.fQianLi = 2000;
    return f;
}

// Makes a one-byte file whose modification time lies secondsAgo seconds back. A QVERIFY that fails
// in here returns from this helper alone: the test is marked as failed, but the caller runs on.
void Touch(const QString& path, int secondsAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The file is closed first so that the buffered byte is on disk and no later write can renew
    // the time. It is opened again because setFileTime needs an open file, and ReadWrite keeps the
    // content where WriteOnly would truncate it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                             QFileDevice::FileModificationTime));
}

} // namespace

// QTest keeps the column values by their meta type, so both structs must be declared before
// addColumn and QFETCH use them, and at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(CConversionCalc::Page)
Q_DECLARE_METATYPE(CConversionCalc::Figures)

class TestConversionCalc : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls the slot with the _data ending to fill a table, then runs the slot of the same
    // name once per row. The two names must stay matched.
    void methods_data();
    void methods();
    void method1_fittedLineHasNoIntercept();
    void check_data();
    void check();
    void sortByForce_largestFirstPairsTogether();
    void highPressure_above100Only();
    void forceMean_meanOfCompletePairs();
    void checkForcePairs_data();
    void checkForcePairs();
    void jackFileName();
    void listFiles_newestFirstFilesOnly();
};

// Each row stores a copy of p as it is at that moment, so later changes to p touch the following
// rows alone. Many cases build on the one before, up to the next DefaultPage(), so moving or
// removing a case can change those after it.
void TestConversionCalc::methods_data()
{
    // The order of the columns is the order of the values streamed into each row. Methods 0 to 3
    // are the cases named simple, table, equation and diameter.
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("forceGiven");
    QTest::addColumn<Page>("page");
    // Expected field texts after the recalculation; an empty text is not looked at.
    QTest::addColumn<QString>("qianQiang");
    QTest::addColumn<QString>("qianLi");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    Page p = DefaultPage();
    // a is pressure / (force x jacks) = 63 / (2000 x 1) = 0.031500, and b is written as a plain 0.
    QTest::newRow("simple, default record") << 0 << true << p << "63.00"
                                            << "2000.00"
                                            << "0.031500"
                                            << "0";
    // The second jack halves a: 63 / (2000 x 2) = 0.015750.
    p.nCountIndex = 1;
    QTest::newRow("simple, two jacks") << 0 << true << p << "63.00"
                                       << "2000.00"
                                       << "0.015750"
                                       << "0";
    // With no selection the jack count is 0, which would be a division by zero; a has to come out
    // as 0 instead.
    p.nCountIndex = -1;
    QTest::newRow("simple, no count selected") << 0 << true << p << "63.00"
                                               << ""
                                               << "0.000000"
                                               << "0";
    p = DefaultPage();
    // A force of 0 is the other zero divisor, with the same result.
    p.strQianLi = QStringLiteral("0");
    QTest::newRow("simple, no force") << 0 << true << p << "63.00"
                                      << ""
                                      << "0.000000"
                                      << "0";
    p = DefaultPage();
    // With direct entry a and b are input and the pressure is the result: -1 x 2000 x 1 + 0 =
    // -2000.00. Method 0 lets the negative value stand, unlike the table method below.
    p.bDirect = true;
    p.strA = QStringLiteral("-1");
    p.strB = QStringLiteral("0");
    QTest::newRow("simple, direct, negative kept") << 0 << true << p << "-2000.00"
                                                   << ""
                                                   << "-1"
                                                   << "0";
    // 0.02 x 2000 x 3 + 1.5 = 121.50.
    p.strA = QStringLiteral("0.02");
    p.strB = QStringLiteral("1.5");
    p.nCountIndex = 2;
    QTest::newRow("simple, direct, three jacks") << 0 << true << p << "121.50"
                                                 << ""
                                                 << ""
                                                 << "";

    // The pairs may have gaps between them, here rows 1, 2 and 8. The line through them rises 0.1
    // per unit of force, which two jacks halve to 0.050000, and the pressure is 0.05 x 2000 x 2 =
    // 200.00. b is left open because float rounding may show in its last digits;
    // method1_fittedLineHasNoIntercept checks it.
    p = DefaultPage();
    p.nCountIndex = 1;
    p.strPa[0] = QStringLiteral("10");
    p.strLi[0] = QStringLiteral("100");
    p.strPa[1] = QStringLiteral("20");
    p.strLi[1] = QStringLiteral("200");
    p.strPa[7] = QStringLiteral("30");
    p.strLi[7] = QStringLiteral("300");
    QTest::newRow("table, three pairs, two jacks") << 1 << true << p << "200.00"
                                                   << ""
                                                   << "0.050000"
                                                   << "";
    // One point cannot fix a line, so the line runs through the origin: a = 15 / 300 = 0.05, b =
    // 0, and the pressure is 0.05 x 2000 = 100.00.
    p = DefaultPage();
    p.strPa[0] = QStringLiteral("15");
    p.strLi[0] = QStringLiteral("300");
    QTest::newRow("table, single pair") << 1 << true << p << "100.00"
                                        << ""
                                        << "0.050000"
                                        << "0.000000";
    // Row 2 now has a pressure but a force of 0. Taken as a point (0, 12) it would turn the line
    // into a = 0.01 and b = 12; the result must equal that of the single pair.
    p.strPa[1] = QStringLiteral("12");
    QTest::newRow("table, a pressure without force is left out") << 1 << true << p << "100.00"
                                                                 << ""
                                                                 << "0.050000"
                                                                 << "0.000000";
    // Without a pair a keeps its 1.000000 but b goes from 1 to 0, so the pressure is 1 x 2000 + 0.
    p = DefaultPage();
    QTest::newRow("table, no pair") << 1 << true << p << "2000.00"
                                    << ""
                                    << "1.000000"
                                    << "0.000000";
    // Equal forces make the divisor of the fitted slope zero: 2 x (100² + 100²) - 200² = 0. Both
    // coefficients and the pressure must then be 0, not infinite or NaN.
    p.strPa[0] = QStringLiteral("10");
    p.strLi[0] = QStringLiteral("100");
    p.strPa[1] = QStringLiteral("20");
    p.strLi[1] = QStringLiteral("100");
    QTest::newRow("table, all forces equal") << 1 << true << p << "0.00"
                                             << ""
                                             << "0.000000"
                                             << "0.000000";
    // The slope is (10 - 50) / (200 - 100) = -0.4 and b is 50 + 0.4 x 100 = 90. At force 2000 this
    // gives -710, shown as 0.00. The clamp acts on the pressure alone; a and b keep their fitted
    // values.
    p = DefaultPage();
    p.strPa[0] = QStringLiteral("50");
    p.strLi[0] = QStringLiteral("100");
    p.strPa[1] = QStringLiteral("10");
    p.strLi[1] = QStringLiteral("200");
    QTest::newRow("table, falling line, pressure clamped") << 1 << true << p << "0.00"
                                                           << ""
                                                           << "-0.400000"
                                                           << "90.000000";
    // 0.05 x 1000 x 2 + 1 = 101.00. The typed texts of a and b must come back as they were, not
    // padded to six decimals.
    p = DefaultPage();
    p.bDirect = true;
    p.nCountIndex = 1;
    p.strQianLi = QStringLiteral("1000");
    p.strA = QStringLiteral("0.05");
    p.strB = QStringLiteral("1");
    QTest::newRow("table, direct") << 1 << true << p << "101.00"
                                   << ""
                                   << "0.05"
                                   << "1";
    p.strA = QStringLiteral("-0.05");
    QTest::newRow("table, direct, negative clamped") << 1 << true << p << "0.00"
                                                     << ""
                                                     << ""
                                                     << "";

    // For jacks in parallel the reciprocals add up: 1 / 0.02 + 1 / 0.04 = 75, so a = 1 / 75 =
    // 0.013333. b is (0.5 / 0.02 + 0 / 0.04) / 75 = 0.333333. The forces add up to 3000, and the
    // pressure is 3000 / 75 + 0.333333 = 40.33.
    p = DefaultPage();
    p.bRow[0] = true;
    p.strRowA[0] = QStringLiteral("0.02");
    p.strRowB[0] = QStringLiteral("0.5");
    p.strRowLi[0] = QStringLiteral("2000");
    p.bRow[1] = true;
    p.strRowA[1] = QStringLiteral("0.04");
    p.strRowB[1] = QStringLiteral("0");
    p.strRowLi[1] = QStringLiteral("1000");
    QTest::newRow("equation, two rows in parallel") << 2 << true << p << "40.33"
                                                    << "3000"
                                                    << "0.013333"
                                                    << "0.333333";
    p.bRow[1] = false;
    QTest::newRow("equation, unticked row left out") << 2 << true << p << "40.50"
                                                     << "2000"
                                                     << "0.020000"
                                                     << "0.500000";
    // The row is ticked again, but its a of 0 has no reciprocal. It drops out whole, its force of
    // 1000 included, so the sum stays at 2000.
    p.bRow[1] = true;
    p.strRowA[1] = QStringLiteral("0");
    QTest::newRow("equation, row without a left out") << 2 << true << p << "40.50"
                                                      << "2000"
                                                      << "0.020000"
                                                      << "0.500000";
    // With no row to combine, the page's own a, b and force are used: 1 x 2000 + 1 = 2001.00. The
    // force keeps its text with two decimals.
    p = DefaultPage();
    QTest::newRow("equation, no row") << 2 << true << p << "2001.00"
                                      << "2000.00"
                                      << "1.000000"
                                      << "1.000000";
    p.bDirect = true;
    p.strA = QStringLiteral("0.01");
    p.strB = QStringLiteral("2");
    p.strQianLi = QStringLiteral("1500");
    p.bRow[0] = true;
    p.strRowA[0] = QStringLiteral("0.5");
    QTest::newRow("equation, direct ignores rows") << 2 << true << p << "17.00"
                                                   << "1500"
                                                   << "0.01"
                                                   << "2";

    // The force is input here, so its text stays as typed. The expected a is the rounded pressure
    // over the force, 62.42 / 500 = 0.124840, which is why its last digit differs from the next
    // case.
    p = DefaultPage();
    p.strNeiJing = QStringLiteral("100");
    p.strQianLi = QStringLiteral("500");
    QTest::newRow("diameter, force given") << 3 << true << p << "62.42"
                                           << "500"
                                           << "0.124840"
                                           << "0.000000";
    // With forceGiven false the calculation runs the other way: the pressure stays as typed and
    // the force is worked out. a is 60 / 480.61 = 0.124841.
    p.strQianQiang = QStringLiteral("60");
    QTest::newRow("diameter, pressure given") << 3 << false << p << "60"
                                              << "480.61"
                                              << "0.124841"
                                              << "0.000000";
    // The force is that of one jack and does not change with the count; a is halved, 60 / (480.61
    // x 2) = 0.062421.
    p.nCountIndex = 1;
    QTest::newRow("diameter, two jacks") << 3 << false << p << "60"
                                         << "480.61"
                                         << "0.062421"
                                         << "0.000000";
    // A diameter of 0 would mean a division by zero. The pressure goes with the inverse square of
    // the diameter, so 1 mm gives 10000 times the 0.124841 per unit of force at 100 mm, which is
    // 1248.41.
    p = DefaultPage();
    p.strNeiJing = QStringLiteral("0");
    p.strQianLi = QStringLiteral("1");
    QTest::newRow("diameter 0 counts as 1 mm") << 3 << true << p << "1248.41"
                                               << "1"
                                               << ""
                                               << "0.000000";
    p = DefaultPage();
    p.strQianLi = QStringLiteral("0");
    p.strNeiJing = QStringLiteral("100");
    QTest::newRow("diameter, no force") << 3 << true << p << "0.00"
                                        << "0"
                                        << "0.000000"
                                        << "0.000000";
    // 0.1 x 100 x 2 + 2 = 22.00; the old pressure of 42 is overwritten because the force leads.
    p = DefaultPage();
    p.bDirect = true;
    p.nCountIndex = 1;
    p.strA = QStringLiteral("0.1");
    p.strB = QStringLiteral("2");
    p.strQianLi = QStringLiteral("100");
    p.strQianQiang = QStringLiteral("42");
    QTest::newRow("diameter, direct, force given") << 3 << true << p << "22.00"
                                                   << "100"
                                                   << "0.1"
                                                   << "2";
    // The same page solved for the force: (42 - 2) / (0.1 x 2) = 200.00.
    QTest::newRow("diameter, direct, pressure given") << 3 << false << p << "42"
                                                      << "200.00"
                                                      << "0.1"
                                                      << "2";
    // The 0 is replaced by 1 in the division alone, (42 - 2) / (1 x 2) = 20.00; the field still
    // shows 0.
    p.strA = QStringLiteral("0");
    QTest::newRow("diameter, direct, a of 0 counts as 1") << 3 << false << p << "42"
                                                          << "20.00"
                                                          << "0"
                                                          << "2";
    // (1 - 2) / (1 x 2) is -0.5, and a negative force is shown as 0.00.
    p.strQianQiang = QStringLiteral("1");
    p.strA = QStringLiteral("1");
    QTest::newRow("diameter, direct, negative force clamped") << 3 << false << p << "1"
                                                              << "0.00"
                                                              << ""
                                                              << "";
}

void TestConversionCalc::methods()
{
    QFETCH(int, method);
    QFETCH(bool, forceGiven);
    QFETCH(Page, page);
    // The page is changed in place, and the comparisons below are on texts, so they also fix the
    // number of decimals and which fields are left as typed.
    Recalculate(method, page, forceGiven);
    QFETCH(QString, qianQiang);
    QFETCH(QString, qianLi);
    QFETCH(QString, a);
    QFETCH(QString, b);
    if (!qianQiang.isEmpty())
        QCOMPARE(page.strQianQiang, qianQiang);
    if (!qianLi.isEmpty())
        QCOMPARE(page.strQianLi, qianLi);
    if (!a.isEmpty())
        QCOMPARE(page.strA, a);
    if (!b.isEmpty())
        QCOMPARE(page.strB, b);
}

void TestConversionCalc::method1_fittedLineHasNoIntercept()
{
    // Three points on a line through the origin: b is 0 up to float rounding.
    Page p = DefaultPage();
    p.nCountIndex = 1;
    for (int i = 0; i < 3; ++i) {
        p.strPa[i] = QString::number(10 * (i + 1));
        p.strLi[i] = QString::number(100 * (i + 1));
    }
    // Method1 is called directly and b compared as a number, within two units of its sixth
    // decimal. A text comparison would fail on a harmless 0.000001 or -0.000000.
    Method1(p);
    QVERIFY(qAbs(Value(p.strB)) <= 0.000002f);
}

// Several cases carry a second fault that belongs to a later check. They fix the order of the
// checks as well as their limits, so the extra zeros are not leftovers.
void TestConversionCalc::check_data()
{
    QTest::addColumn<Figures>("figures");
    QTest::addColumn<int>("refusal");

    Figures f = Valid();
    QTest::newRow("valid") << f << int(ACCEPTED);
    // -1 is also below the fADL of 600, yet the sign is reported before the order.
    f.fADH = -1;
    QTest::newRow("negative ADH before the order") << f << int(AD_NEGATIVE);
    f = Valid();
    f.fADL = -5;
    f.fChuanQiang = 0;
    QTest::newRow("negative ADL") << f << int(AD_NEGATIVE);
    f = Valid();
    // Equal values are refused, so fADH must be strictly greater.
    f.fADL = 3000;
    f.fQianLi = 0;
    QTest::newRow("ADH equal to ADL") << f << int(AD_ORDER);
    f = Valid();
    f.fChuanQiang = 0;
    f.fMaxYouYa = 0;
    QTest::newRow("sensor pressure before jack pressure") << f << int(SENSOR_PRESSURE);
    f = Valid();
    f.fMaxYouYa = -2000;
    f.fQianLi = 0;
    QTest::newRow("jack pressure before jack force") << f << int(JACK_PRESSURE);
    f = Valid();
    f.fQianLi = 0;
    QTest::newRow("jack force") << f << int(JACK_FORCE);

    f = Valid();
    f.nMethod = 1;
    QTest::newRow("table empty") << f << int(TABLE_EMPTY);
    // Index 3 is row 4. Half a pair is reported as unpaired even though the table holds no
    // complete pair.
    f.fPa[3] = 12;
    QTest::newRow("table, pressure without force in row 4") << f << int(TABLE_UNPAIRED);
    f.fPa[3] = 0;
    f.fLi[9] = 100;
    QTest::newRow("table, force without pressure in row 10") << f << int(TABLE_UNPAIRED);
    // This completes the pair in row 10. It no longer counts as unpaired, but a table needs a pair
    // in its first five rows, so it still counts as empty.
    f.fPa[9] = 10;
    QTest::newRow("table, pairs only in rows 6 to 10") << f << int(TABLE_EMPTY);
    // Index 4 is the last row that satisfies that rule.
    f.fPa[4] = 20;
    f.fLi[4] = 200;
    QTest::newRow("table, pair in row 5") << f << int(ACCEPTED);
    f = Valid();
    f.nMethod = 1;
    f.bDirect = true;
    // This lone pressure would be refused as unpaired if direct entry did not skip the table.
    f.fPa[2] = 5;
    QTest::newRow("table, direct entry ignores the table") << f << int(ACCEPTED);

    f = Valid();
    f.nMethod = 2;
    QTest::newRow("equation without coefficient") << f << int(EQUATION_EMPTY);
    // One coefficient other than 0 is enough, and the fifth row counts like the others.
    f.fRowA[4] = 0.02f;
    QTest::newRow("equation with row 5") << f << int(ACCEPTED);
    f.fRowA[4] = 0;
    f.bDirect = true;
    QTest::newRow("equation, direct entry") << f << int(ACCEPTED);
    f = Valid();
    f.nMethod = 3;
    f.fPa[0] = 5;
    QTest::newRow("diameter ignores the table") << f << int(ACCEPTED);
}

void TestConversionCalc::check()
{
    QFETCH(Figures, figures);
    QFETCH(int, refusal);
    QCOMPARE(Check(figures), refusal);
}

void TestConversionCalc::sortByForce_largestFirstPairsTogether()
{
    // Two pairs share the force 300; 30 must come before 25, which is also their order in the
    // table. The empty rows between the pairs must end up at the bottom.
    float pa[ROWS] = {10, 0, 30, 20, 0, 0, 25, 0, 0, 5};
    float li[ROWS] = {100, 0, 300, 200, 0, 0, 300, 0, 0, 50};
    SortByForce(pa, li, ROWS);
    const float wantPa[ROWS] = {30, 25, 20, 10, 5, 0, 0, 0, 0, 0};
    const float wantLi[ROWS] = {300, 300, 200, 100, 50, 0, 0, 0, 0, 0};
    for (int i = 0; i < ROWS; ++i) {
        QCOMPARE(pa[i], wantPa[i]);
        QCOMPARE(li[i], wantLi[i]);
    }
}

void TestConversionCalc::highPressure_above100Only()
{
    // The limit itself is not high pressure yet.
    QVERIFY(!IsHighPressure(100.0f));
    QVERIFY(IsHighPressure(100.01f));
    QVERIFY(!IsHighPressure(63.0f));
}

void TestConversionCalc::forceMean_meanOfCompletePairs()
{
    // Each complete pair gives t / a: 10 / 9.5 and 20 / 19 are both 1.05263. Row 3 drops out
    // because 0.0001 counts as empty, and row 5 because its divisor is 0, so two pairs count.
    float t[ROWS] = {10, 20, 0.0001f, 0, 30};
    float a[ROWS] = {9.5f, 19, 5, 0, 0};
    float mean = 7;
    QCOMPARE(ForceMean(t, a, ROWS, mean), 2);
    QCOMPARE(Text(mean, 5), QStringLiteral("1.05263"));

    float none[ROWS] = {};
    // Without a pair the result is 0 and mean keeps what the caller put in; the 7 is there to show
    // that it was not written.
    mean = 7;
    QCOMPARE(ForceMean(none, none, ROWS, mean), 0);
    QCOMPARE(mean, 7.0f);
}

void TestConversionCalc::checkForcePairs_data()
{
    // The result is the row number, counted from 1, of the first incomplete pair. 0 means that the
    // filled pairs are complete, and -1 that there is none.
    QTest::addColumn<QVector<float>>("liLun");
    QTest::addColumn<QVector<float>>("shiJi");
    QTest::addColumn<int>("result");
    QTest::newRow("pair 2 incomplete") << QVector<float>{10, 20} << QVector<float>{9.5f, 0} << 2;
    QTest::newRow("complete") << QVector<float>{10, 20} << QVector<float>{9.5f, 19} << 0;
    QTest::newRow("0.0001 counts as empty") << QVector<float>{0.0001f} << QVector<float>{5} << 1;
    QTest::newRow("empty pairs ignored") << QVector<float>{0, 0, 3} << QVector<float>{0, 0, 4} << 0;
    // Rows 2, 3 and 4 are all incomplete; the lowest number is reported.
    QTest::newRow("first incomplete wins") << QVector<float>{0, 0, 3, 2} << QVector<float>{0, 7, 0, 0} << 2;
    QTest::newRow("nothing") << QVector<float>{0.0001f} << QVector<float>{0} << -1;
}

void TestConversionCalc::checkForcePairs()
{
    QFETCH(QVector<float>, liLun);
    QFETCH(QVector<float>, shiJi);
    QFETCH(int, result);
    // The data rows list just the leading values. resize fills the rest with 0, which reads as
    // empty pairs, and without it the call would read past the end of the vectors.
    liLun.resize(ROWS);
    shiJi.resize(ROWS);
    QCOMPARE(CheckForcePairs(liLun.constData(), shiJi.constData(), ROWS), result);
}

void TestConversionCalc::jackFileName()
{
    // The number is added as "-3", but 1 leaves the name bare.
    QCOMPARE(JackFileName(QStringLiteral("QD01"), 3), QStringLiteral("QD01-3"));
    QCOMPARE(JackFileName(QStringLiteral("QD01"), 1), QStringLiteral("QD01"));
}

void TestConversionCalc::listFiles_newestFirstFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The ages are set far apart, because files written in quick succession could carry nearly the
    // same time.
    Touch(dir.filePath("OLD.qian"), 300);
    Touch(dir.filePath("ABC.qian"), 10);
    Touch(dir.filePath("MID.qian"), 100);
    // From here on come entries that the .qian list must leave out: a bare extension without a
    // name, a name without the dot, another extension and, below, a folder. The three files are
    // newer than the valid ones and would lead the list if they got in.
    Touch(dir.filePath(".qian"), 5);
    Touch(dir.filePath("abcqian"), 5);
    Touch(dir.filePath("S1.lisen"), 5);
    QVERIFY(QDir(dir.path()).mkdir("X.qian"));
    QCOMPARE(ListFiles(dir.path(), QStringLiteral(".qian")),
             QStringList({QStringLiteral("ABC"), QStringLiteral("MID"), QStringLiteral("OLD")}));
    QCOMPARE(ListFiles(dir.path(), QStringLiteral(".lisen")), QStringList{QStringLiteral("S1")});
    // A folder that does not exist gives an empty list, so a caller needs no check of its own
    // beforehand.
    QVERIFY(ListFiles(dir.filePath("missing"), QStringLiteral(".qian")).isEmpty());
}

// This main creates a QCoreApplication without the GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestConversionCalc)
#include "tst_conversioncalc.moc"
