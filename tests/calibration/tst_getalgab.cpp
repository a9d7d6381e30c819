/*
 * Checks a straight-line fit y = a x + b by least squares over the first n points of two float
 * vectors. Table-driven rows feed it known lines and inputs that have no usable line: the first
 * must return 1 with a and b set, the second 0 with both at zero. Two more tests fit a 21-point
 * table worked by hand and confirm that the caller's vectors come back as they went in.
 */
#include "GetAlgAB.h"

#include <QtTest>

class TestGetAlgAB : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void degenerate_clearsBothAndReturnsZero_data();
    void degenerate_clearsBothAndReturnsZero();
    void defaultSensorTable_fitsMeanSlope();
    void callerVectorsUnchanged();
};

void TestGetAlgAB::fit_data()
{
    QTest::addColumn<QVector<float>>("x");
    QTest::addColumn<QVector<float>>("y");
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");

    // Slope (25 - 5) / (10 - 0) = 2, and x = 0 gives the intercept 5 directly.
    QTest::newRow("two points") << QVector<float>{0, 10} << QVector<float>{5, 25} << 2 << 2.0f << 5.0f;
    QTest::newRow("falling line") << QVector<float>{1, 2, 3, 4} << QVector<float>{7, 4, 1, -2} << 4 << -3.0f
                                  << 10.0f;
    // Least squares through (0,0), (1,1), (2,1): slope 0.5, intercept 1/6.
    QTest::newRow("scattered") << QVector<float>{0, 1, 2} << QVector<float>{0, 1, 1} << 3 << 0.5f
                               << float(1.0 / 6.0);
    // Same points with x and y swapped: x = 0, 1, 1 against y = 0, 1, 2 gives
    // slope 1.5, intercept 0 - a different line.
    QTest::newRow("swapped") << QVector<float>{0, 1, 1} << QVector<float>{0, 1, 2} << 3 << 1.5f << 0.0f;
    // Only the first n points count.
    QTest::newRow("first n only") << QVector<float>{0, 10, 20} << QVector<float>{5, 25, 1000} << 2 << 2.0f
                                  << 5.0f;
    // A jack table: pressure (MPa) against force (kN), 0.03 MPa per kN, 0.5 MPa offset.
    QTest::newRow("jack table") << QVector<float>{0, 500, 1000, 1500, 2000}
                                << QVector<float>{0.5f, 15.5f, 30.5f, 45.5f, 60.5f} << 5 << 0.03f << 0.5f;
}

void TestGetAlgAB::fit()
{
    QFETCH(QVector<float>, x);
    QFETCH(QVector<float>, y);
    QFETCH(int, n);
    QFETCH(float, a);
    QFETCH(float, b);
    // No row expects -99, so a call that returns 1 without writing its results still fails below.
    float gotA = -99;
    float gotB = -99;
    QCOMPARE(GetAlgAB(x, y, n, gotA, gotB), 1);
    // The tolerance is relative above 1 and absolute below: b = 10 may be off by 1e-4, a = 0.03 by
    // 1e-5.
    QVERIFY2(qAbs(gotA - a) <= 1e-5f * qMax(1.0f, qAbs(a)), qPrintable(QString::number(gotA, 'g', 9)));
    QVERIFY2(qAbs(gotB - b) <= 1e-5f * qMax(1.0f, qAbs(b)), qPrintable(QString::number(gotB, 'g', 9)));
}

void TestGetAlgAB::degenerate_clearsBothAndReturnsZero_data()
{
    QTest::addColumn<QVector<float>>("x");
    QTest::addColumn<QVector<float>>("y");
    QTest::addColumn<int>("n");

    QTest::newRow("n 0") << QVector<float>{1, 2} << QVector<float>{3, 4} << 0;
    QTest::newRow("n 1") << QVector<float>{1, 2} << QVector<float>{3, 4} << 1;
    QTest::newRow("n negative") << QVector<float>{1, 2} << QVector<float>{3, 4} << -4;
    // n Sxx = 3 * 27 = 81 equals Sx² = 9² = 81, so the slope's divisor is zero.
    QTest::newRow("all x equal") << QVector<float>{3, 3, 3} << QVector<float>{1, 2, 9} << 3;
    // D = 0.02² - 2 * 0.02² = -0.0004, inside the absolute threshold.
    QTest::newRow("x spread tiny") << QVector<float>{0, 0.02f} << QVector<float>{0, 100} << 2;
    // The two complete points would give a line, so the refusal has to come from comparing n with
    // the vector lengths.
    QTest::newRow("n beyond x") << QVector<float>{0, 1} << QVector<float>{0, 1, 2} << 3;
    QTest::newRow("n beyond y") << QVector<float>{0, 1, 2} << QVector<float>{0, 1} << 3;
    QTest::newRow("empty") << QVector<float>() << QVector<float>() << 5;
}

void TestGetAlgAB::degenerate_clearsBothAndReturnsZero()
{
    QFETCH(QVector<float>, x);
    QFETCH(QVector<float>, y);
    QFETCH(int, n);
    // Start values other than zero make the clearing visible.
    float a = 7;
    float b = 8;
    QCOMPARE(GetAlgAB(x, y, n, a, b), 0);
    QCOMPARE(a, 0.0f);
    QCOMPARE(b, 0.0f);
}

void TestGetAlgAB::defaultSensorTable_fitsMeanSlope()
{
    const float r[21] = {11868, 12185, 12515, 12855, 13206, 13566, 13935, 14312, 14698, 15093, 15498,
                         15910, 16332, 16759, 17193, 17639, 18089, 18547, 19009, 19473, 19935};
    QVector<float> x, y;
    for (int j = 0; j < 21; ++j) {
        x << 2.5f * j;
        y << r[j];
    }
    float a = 0;
    float b = 0;
    QCOMPARE(GetAlgAB(x, y, 21, a, b), 1);
    // Hand-worked: Sx = 525, Sxx = 17937.5, Sy = 328617, Sxy = 8995872.5,
    // slope = (21 Sxy - Sx Sy) / (21 Sxx - Sx²) = 16389397.5 / 101062.5 = 162.1709...,
    // intercept = (Sy - a Sx) / 21 = 11594.16...
    QVERIFY(qAbs(a - 162.170909f) < 1e-3f);
    // The margin is wider than for a because neighbouring floats near 11594 are already about
    // 0.001 apart.
    QVERIFY(qAbs(b - 11594.16f) < 0.05f);
}

void TestGetAlgAB::callerVectorsUnchanged()
{
    // These points lie exactly on y = 2x + 1, which gives the results compared below.
    QVector<float> x{0, 1, 2};
    QVector<float> y{1, 3, 5};
    float a = 0;
    float b = 0;
    GetAlgAB(x, y, 3, a, b);
    QCOMPARE(x, QVector<float>({0, 1, 2}));
    QCOMPARE(y, QVector<float>({1, 3, 5}));
    QCOMPARE(a, 2.0f);
    QCOMPARE(b, 1.0f);
}

QTEST_GUILESS_MAIN(TestGetAlgAB)
#include "tst_getalgab.moc"
