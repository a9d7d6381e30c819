/*
 * Checks the chart arithmetic of CGraphGeometry and the load conversion of CPileConversion against
 * figures worked out by hand, without drawing anything. Small point lists, or rows from a _data
 * slot, go into one function, and the result is compared with a known number. The time tests chain
 * their calls: an interval schedule gives tick marks, marks and schedule give record times, and
 * those feed the tick labels and stage times. The other groups cover axis tops, pixel placement,
 * load branches, gradients and cyclic loading. Zero, NaN, infinite and empty inputs are mixed in,
 * because the results must stay finite and the loops must end.
 */
#include "CGraphGeometry.h"
#include "CPileConversion.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// Builds points from (x, y) pairs. In the gradient tests x is the load and y the displacement, and
// the order matters because each gradient is taken against an earlier row.
QVector<Dot_Struct> Dots(std::initializer_list<std::pair<float, float>> list)
{
    QVector<Dot_Struct> out;
    for (const auto& p : list) {
        Dot_Struct d;
        d.x = p.first;
        d.y = p.second;
        out.append(d);
    }
    return out;
}

// Builds points where just the load x is set. It suits functions whose expected result follows
// from the loads alone, such as PeakIndex and RisingBranchLength; use Dots when y matters.
QVector<Dot_Struct> Loads(std::initializer_list<float> list)
{
    QVector<Dot_Struct> out;
    for (float x : list) {
        Dot_Struct d;
        d.x = x;
        out.append(d);
    }
    return out;
}

} // namespace
// The macro has to stand at global scope, which is why the unnamed namespace is closed before it
// and reopened after. It must also come before addColumn<QVector<Dot_Struct>> in
// risingBranch_data, since Qt registers the vector type through its element type.
Q_DECLARE_METATYPE(Dot_Struct)
namespace {
// Nine reading intervals in minutes. Their running sum is 5, 15, 30, 45, 60, 90, 120, 150, 180;
// the last interval, kSchedule[8], is the one repeated for later times.
const int kSchedule[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
} // namespace

// Qt Test runs the private slots as test cases. A slot ending in _data is not a test itself: it
// fills the table for the slot with the same name, which then runs once per row, so the two names
// must be kept in step.
class TestGraphGeometry : public QObject
{
    Q_OBJECT

private slots:
    void plotRect_100x50_isLeft10Top5Right89Bottom44();

    void tenStepTop_data();
    void tenStepTop();
    void halfMmTop_data();
    void halfMmTop();
    void gradientTop_data();
    void gradientTop();
    void tops_extremeInputs_endQuickly();

    void axisLength_raisedToMultiple_data();
    void axisLength_raisedToMultiple();
    void placeLinear_zeroOrNanTop_staysAtOrigin();
    void placeLog_nonPositiveValueOrTop_isGuarded();

    void peak_unloadingBranch_endsAtFirstDrop();
    void labels_branchOfNine_labelFirstFifthAndPeak();
    void risingBranch_data();
    void risingBranch();
    void decades_top1240_5_giveFourTicks();

    void gradientMaintained_50and100_giveHundredthsAndTop024();
    void gradientMaintained_zeroLoadRow_givesFiniteZero();
    void gradientCyclic_sixthLoadedRow_doesNotChangeLevel();
    void gradientCyclic_twoLevels_useResidualOfPreviousLevel();

    void timeMarks_standardSchedule();
    void timeLabels_standardSchedule_data();
    void timeLabels_standardSchedule();
    void timeLabels_firstIntervalOne_tickZeroUnlabelled();
    void stageTimes_100_100_100_200_200_150();
    void stageTimes_moreThan100Records_continueSchedule();

    void tickLabel_oneDecimal();
    void cyclicPoints_twoLevelsTwoCycles();
    void cyclicLevels_noLevelAboveZero_isZero();

    void conversion_defaultPile_matchesWorkedExample();
    void conversion_loadBelowWeight_keepsLoad();
    void conversion_zeroParameters_isInvalid_data();
    void conversion_zeroParameters_isInvalid();
};

// The expected frame leaves a tenth of each dimension free on every side: 10 + 80 wide and 5 + 40
// high. QRect::right() and bottom() return the last pixel inside, so they read 10 + 80 - 1 = 89
// and 5 + 40 - 1 = 44.
void TestGraphGeometry::plotRect_100x50_isLeft10Top5Right89Bottom44()
{
    const QRect r = CGraphGeometry::PlotRect(100, 50);
    QCOMPARE(r.left(), 10);
    QCOMPARE(r.top(), 5);
    QCOMPARE(r.right(), 89);
    QCOMPARE(r.bottom(), 44);
}

// The top moves up in whole units until its integer part divides by ten, so a fraction survives:
// 1234.5 + 6 = 1240.5. For -3.5, three steps give -0.5, whose integer part is 0.
void TestGraphGeometry::tenStepTop_data()
{
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("top");
    QTest::newRow("1234.5 keeps its fraction") << 1234.5f << 1240.5f;
    QTest::newRow("30 stays") << 30.0f << 30.0f;
    QTest::newRow("31 to 40") << 31.0f << 40.0f;
    QTest::newRow("0 stays") << 0.0f << 0.0f;
    QTest::newRow("negative steps toward zero") << -3.5f << -0.5f;
    QTest::newRow("NaN gives 0") << kNaN << 0.0f;
    QTest::newRow("infinity gives 0") << kInf << 0.0f;
}

void TestGraphGeometry::tenStepTop()
{
    QFETCH(float, max);
    QFETCH(float, top);
    QCOMPARE(CGraphGeometry::TenStepTop(max), top);
}

// Two stages show in these rows: the value is first read to one decimal, then raised to a multiple
// of 0.5, with 1.0 as the floor. So 1.04 reads 1.0 and stays, while 1.06 reads 1.1 and goes to
// 1.5.
void TestGraphGeometry::halfMmTop_data()
{
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("top");
    QTest::newRow("0 gives 1.0") << 0.0f << 1.0f;
    QTest::newRow("0.37 gives 1.0") << 0.37f << 1.0f;
    QTest::newRow("1.04 reads 1.0") << 1.04f << 1.0f;
    QTest::newRow("1.06 reads 1.1, raised to 1.5") << 1.06f << 1.5f;
    QTest::newRow("2.34 gives 2.5") << 2.34f << 2.5f;
    QTest::newRow("2.5 stays") << 2.5f << 2.5f;
    QTest::newRow("20.125 gives 20.5") << 20.125f << 20.5f;
    QTest::newRow("negative gives 1.0") << -7.0f << 1.0f;
    QTest::newRow("NaN gives 1.0") << kNaN << 1.0f;
    QTest::newRow("infinity gives 1.0") << kInf << 1.0f;
}

void TestGraphGeometry::halfMmTop()
{
    QFETCH(float, max);
    QFETCH(float, top);
    QCOMPARE(CGraphGeometry::HalfMmTop(max), top);
}

// Tops are multiples of 0.006, at least one of them. 0.02 / 0.006 = 3.33 is raised to 4, giving
// 0.024; 0.025 / 0.006 = 4.17 is raised to 5, giving 0.030.
void TestGraphGeometry::gradientTop_data()
{
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("top");
    QTest::newRow("0.02 gives 0.024") << 0.02f << 0.024f;
    QTest::newRow("0.025 gives 0.030") << 0.025f << 0.030f;
    QTest::newRow("0.004 gives 0.006") << 0.004f << 0.006f;
    QTest::newRow("0 gives 0.006") << 0.0f << 0.006f;
    QTest::newRow("NaN gives 0.006") << kNaN << 0.006f;
}

void TestGraphGeometry::gradientTop()
{
    QFETCH(float, max);
    QFETCH(float, top);
    QCOMPARE(CGraphGeometry::GradientTop(max), top);
}

void TestGraphGeometry::tops_extremeInputs_endQuickly()
{
    // A float stepped by 1.0 never moves above 2^24; these must still end.
    QElapsedTimer timer;
    timer.start();
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal becomes 2^24, exactly where
    // adding 1.0 stops having an effect. The larger values lie well beyond that point, and NaN
    // makes every ordered comparison false, which can upset a loop condition.
    const float values[] = {3.0e9f,
                            16777217.0f,
                            1.0e30f,
                            -1.0e30f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            kNaN,
                            kInf,
                            -kInf};
    for (float v : values) {
        const float x = CGraphGeometry::TenStepTop(v);
        const float y = CGraphGeometry::HalfMmTop(v);
        const float g = CGraphGeometry::GradientTop(v);
        // An infinite input is let through here whatever TenStepTop returns; the rows of
        // tenStepTop_data pin positive infinity to 0.
        QVERIFY(std::isfinite(x) || std::isinf(v));
        QVERIFY(std::isfinite(y));
        QVERIFY(std::isfinite(g));
        // The largest float is about 3.4e38, so the powers of ten from 10^0 to 10^38 are the most
        // that can fit below a top: 39 ticks.
        QVERIFY(CGraphGeometry::Decades(CGraphGeometry::UsableTop(x, 10.0f)).size() <= 39);
    }
    QVERIFY(CGraphGeometry::TenStepTop(3.0e9f) >= 3.0e9f);
    QVERIFY(CGraphGeometry::HalfMmTop(1.0e30f) >= 1.0e30f);
    // The limit covers all the calls above together. It fails if the run time starts to grow with
    // the size of the input, as it would when counting up to 3.0e9 in single steps.
    QVERIFY(timer.elapsed() < 1000);
}

// The product is cut to whole pixels before it is raised: 405 x 0.9 = 364.5 becomes 364, then 370
// for tens. A multiple of 0 switches the raising off. With 7, 360 goes up to 364 = 52 x 7, so the
// length splits into equal whole-pixel parts.
void TestGraphGeometry::axisLength_raisedToMultiple_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<double>("frac");
    QTest::addColumn<int>("multiple");
    QTest::addColumn<int>("length");
    QTest::newRow("400 x 0.9 is 360") << 400 << 0.9 << 10 << 360;
    QTest::newRow("405 x 0.9 = 364 raised to 370") << 405 << 0.9 << 10 << 370;
    QTest::newRow("320 x 0.8 = 256 raised to 300") << 320 << 0.8 << 50 << 300;
    QTest::newRow("320 x 0.4 = 128 raised to 150") << 320 << 0.5 * 0.8 << 50 << 150;
    QTest::newRow("320 x 0.8 = 256 raised to 258 (sixes)") << 320 << 0.8 << 6 << 258;
    QTest::newRow("not raised") << 405 << 0.9 << 0 << 364;
    QTest::newRow("three levels") << 400 << 0.9 << 7 << 364;
    QTest::newRow("empty span") << 0 << 0.9 << 10 << 0;
}

void TestGraphGeometry::axisLength_raisedToMultiple()
{
    QFETCH(int, span);
    QFETCH(double, frac);
    QFETCH(int, multiple);
    QFETCH(int, length);
    QCOMPARE(CGraphGeometry::AxisLength(span, frac, multiple), length);
}

void TestGraphGeometry::placeLinear_zeroOrNanTop_staysAtOrigin()
{
    // Origin plus length x value / top: 40 + 300 x 1 / 4 = 115. The last argument is the
    // direction, so -1 on the next line gives 359 - 75 = 284, as needed for an axis that runs up
    // the screen.
    QCOMPARE(CGraphGeometry::PlaceLinear(40, 300, 1.0f, 4.0f, 1), 115);
    QCOMPARE(CGraphGeometry::PlaceLinear(359, 300, 1.0f, 4.0f, -1), 284);
    QCOMPARE(CGraphGeometry::PlaceLinear(40, 300, 1.0f, 0.0f, 1), 40);
    QCOMPARE(CGraphGeometry::PlaceLinear(40, 300, 1.0f, kNaN, 1), 40);
    // A value that would land millions of pixels away is clamped, not wrapped.
    QVERIFY(CGraphGeometry::PlaceLinear(40, 300, 1.0e30f, 1.0f, 1) <= 1000000);
    // 36 is a tenth of the axis length. The exact offset is 10 x 36 x 100.7 / 300 = 120.84, and
    // the expected 50 + 120 shows that it is cut, not rounded.
    QCOMPARE(CGraphGeometry::PlaceLoadTick(50, 36, 100.7f, 300.0f), 170);
    QCOMPARE(CGraphGeometry::PlaceLoadTick(50, 36, 100.0f, 0.0f), 50);
}

void TestGraphGeometry::placeLog_nonPositiveValueOrTop_isGuarded()
{
    // lg(100) * 360 / lg(1000) = 240.
    QCOMPARE(CGraphGeometry::PlaceLog(50, 360, 100.0, 1000.0), 290);
    // lg 1 = 0 puts the value 1 on the origin. Zero and negative values, which have no logarithm,
    // are expected at the same place.
    QCOMPARE(CGraphGeometry::PlaceLog(50, 360, 1.0, 1000.0), 50);
    QCOMPARE(CGraphGeometry::PlaceLog(50, 360, 0.0, 1000.0), 50);
    QCOMPARE(CGraphGeometry::PlaceLog(50, 360, -5.0, 1000.0), 50);
    // Top at 1 or below has no positive logarithm: taken as a top of 10.
    QCOMPARE(CGraphGeometry::PlaceLog(50, 360, 10.0, 1.0), 410);
    QCOMPARE(CGraphGeometry::PlaceLog(50, 360, 10.0, 0.0), 410);
}

void TestGraphGeometry::peak_unloadingBranch_endsAtFirstDrop()
{
    // The result is an index, so 2 means the third point. The peak is the last point before the
    // first fall in load, and an empty list gives -1, which callers must check before indexing.
    QCOMPARE(CGraphGeometry::PeakIndex(Loads({100, 200, 300, 250})), 2);
    // Equal loads do not end the branch of kind 0.
    QCOMPARE(CGraphGeometry::PeakIndex(Loads({100, 200, 200, 300})), 3);
    QCOMPARE(CGraphGeometry::PeakIndex(Loads({100})), 0);
    QCOMPARE(CGraphGeometry::PeakIndex(QVector<Dot_Struct>()), -1);
}

// The arguments are a zero-based index and the number of points in the branch. With nine points
// index 8 is the peak, and index 4 is the fifth point.
void TestGraphGeometry::labels_branchOfNine_labelFirstFifthAndPeak()
{
    QList<int> labelled;
    for (int i = 0; i < 9; ++i) {
        if (CGraphGeometry::IsLabelledBranchPoint(i, 9))
            labelled << i;
    }
    QCOMPARE(labelled, QList<int>({0, 4, 8}));
    // Four points or fewer: only the first point and the peak.
    labelled.clear();
    for (int i = 0; i < 4; ++i) {
        if (CGraphGeometry::IsLabelledBranchPoint(i, 4))
            labelled << i;
    }
    QCOMPARE(labelled, QList<int>({0, 3}));
}

// The result is a count, not an index, and the load must rise strictly. 100, 200, 200, 300
// therefore gives 2 here, while PeakIndex passes over the equal pair and returns 3 for the same
// loads.
void TestGraphGeometry::risingBranch_data()
{
    QTest::addColumn<QVector<Dot_Struct>>("dots");
    QTest::addColumn<int>("length");
    QTest::newRow("100 200 300 250: three") << Loads({100, 200, 300, 250}) << 3;
    QTest::newRow("100 200 200 300: stops at the first 200") << Loads({100, 200, 200, 300}) << 2;
    QTest::newRow("all rising") << Loads({1, 2, 3}) << 3;
    QTest::newRow("empty") << QVector<Dot_Struct>() << 0;
}

void TestGraphGeometry::risingBranch()
{
    QFETCH(QVector<Dot_Struct>, dots);
    QFETCH(int, length);
    QCOMPARE(CGraphGeometry::RisingBranchLength(dots), length);
}

void TestGraphGeometry::decades_top1240_5_giveFourTicks()
{
    // The entries are exponents: 10^3 = 1000 fits below 1240.5 and 10^4 does not. A top of 0.5
    // lies below 10^0 = 1, so no tick is left.
    QCOMPARE(CGraphGeometry::Decades(1240.5f), QVector<int>({0, 1, 2, 3}));
    QCOMPARE(CGraphGeometry::DecadeText(3), QStringLiteral("1000"));
    QCOMPARE(CGraphGeometry::Decades(0.5f), QVector<int>());
}

// Each gradient is the change in displacement over the change in load, with the first row measured
// from zero: 0.5 / 50 = 0.01, then (1.5 - 0.5) / (100 - 50) = 0.02.
void TestGraphGeometry::gradientMaintained_50and100_giveHundredthsAndTop024()
{
    const QVector<Dot_Struct> g = CGraphGeometry::GradientMaintained(Dots({{50, 0.5f}, {100, 1.5f}}));
    QCOMPARE(g.size(), 2);
    QCOMPARE(g[0].x, 50.0f);
    QCOMPARE(g[0].y, 0.01f);
    QCOMPARE(g[1].x, 100.0f);
    QCOMPARE(g[1].y, 0.02f);
    QCOMPARE(CGraphGeometry::GradientTop(g[1].y), 0.024f);
}

void TestGraphGeometry::gradientMaintained_zeroLoadRow_givesFiniteZero()
{
    const QVector<Dot_Struct> g =
        CGraphGeometry::GradientMaintained(Dots({{0, 0.2f}, {50, 0.7f}, {50, 0.9f}}));
    QCOMPARE(g.size(), 3);
    // QCOMPARE compares floats by relative difference, so an expected 0 must be met exactly. Here
    // the load step from zero is 0 and the quotient 0.2 / 0 would be infinite. The next row is
    // (0.7 - 0.2) / 50 = 0.01.
    QCOMPARE(g[0].y, 0.0f);
    QCOMPARE(g[1].y, 0.01f);
    QCOMPARE(g[2].y, 0.0f); // equal loads: no finite gradient
}

// The second argument of GradientCyclic is the number of cycles in a level. The loaded rows rise
// from 0.5 to 1.0, so counting the sixth one would give 1.0 / 50 = 0.020 in place of 0.9 / 50 =
// 0.018.
void TestGraphGeometry::gradientCyclic_sixthLoadedRow_doesNotChangeLevel()
{
    // N = 5: rows at 50 kN alternate with rows at 0 kN.
    QVector<Dot_Struct> rows;
    for (int c = 0; c < 6; ++c) {
        Dot_Struct loaded;
        loaded.x = 50;
        loaded.y = 0.5f + 0.1f * c;
        Dot_Struct zero;
        zero.x = 0;
        zero.y = 0.05f * c;
        rows << loaded << zero;
    }
    const QVector<Dot_Struct> g = CGraphGeometry::GradientCyclic(rows, 5);
    QCOMPARE(g.size(), 1);
    QCOMPARE(g[0].x, 50.0f);
    // The fifth loaded row (0.9 mm) is the last one that counts.
    QCOMPARE(g[0].y, 0.9f / 50.0f);
}

void TestGraphGeometry::gradientCyclic_twoLevels_useResidualOfPreviousLevel()
{
    const QVector<Dot_Struct> rows = Dots(
        {{50, 0.5f}, {0, 0.1f}, {50, 0.6f}, {0, 0.15f}, {100, 1.2f}, {0, 0.3f}, {100, 1.4f}, {0, 0.35f}});
    const QVector<Dot_Struct> g = CGraphGeometry::GradientCyclic(rows, 2);
    QCOMPARE(g.size(), 2);
    QCOMPARE(g[0].x, 50.0f);
    QCOMPARE(g[0].y, 0.6f / 50.0f);
    QCOMPARE(g[1].x, 100.0f);
    // The second level starts from what remained after the first one was unloaded, 0.15, and not
    // from its loaded value 0.6: (1.4 - 0.15) / (100 - 50) = 0.025.
    QCOMPARE(g[1].y, (1.4f - 0.15f) / 50.0f);
}

void TestGraphGeometry::timeMarks_standardSchedule()
{
    float marks[11];
    CGraphGeometry::TimeMarks(kSchedule, marks);
    // Nine intervals give ten marks from 0 to 180. The eleventh repeats the last interval: 180 +
    // 30 = 210.
    const float expect[11] = {0, 5, 15, 30, 45, 60, 90, 120, 150, 180, 210};
    for (int k = 0; k < 11; ++k)
        QCOMPARE(marks[k], expect[k]);
    float rec[CGraphGeometry::kRecTimes];
    // TimeMarks has to run first, because its marks are an input here. Record times drop the
    // leading 0, so rec[k] equals marks[k + 1] up to rec[9] = 210, and from there each entry adds
    // another 30.
    CGraphGeometry::RecordTimes(marks, kSchedule, rec);
    const float expectRec[12] = {5, 15, 30, 45, 60, 90, 120, 150, 180, 210, 240, 270};
    for (int k = 0; k < 12; ++k)
        QCOMPARE(rec[k], expectRec[k]);
    // Index 99 is 90 steps after rec[9], so the value is 210 + 90 x 30 = 2910.
    QCOMPARE(rec[99], 210.0f + 90 * 30.0f);
}

// Tick k reads rec[k - 1], for example tick 5 reads rec[4] = 60. Tick 0 stands at 1 minute, since
// a logarithmic axis cannot show 0, but it is labelled 0.
void TestGraphGeometry::timeLabels_standardSchedule_data()
{
    QTest::addColumn<int>("tick");
    QTest::addColumn<bool>("labelled");
    QTest::addColumn<QString>("text");
    QTest::newRow("tick 0 reads 0 (1 min)") << 0 << true << "0";
    QTest::newRow("tick 1 reads 5") << 1 << true << "5";
    QTest::newRow("tick 2 reads 15") << 2 << true << "15";
    QTest::newRow("tick 3 reads 30") << 3 << true << "30";
    QTest::newRow("tick 4 unlabelled") << 4 << false << "";
    QTest::newRow("tick 5 reads 60") << 5 << true << "60";
    QTest::newRow("tick 6 unlabelled") << 6 << false << "";
    QTest::newRow("tick 7 reads 120") << 7 << true << "120";
    QTest::newRow("tick 9 unlabelled") << 9 << false << "";
    QTest::newRow("tick 10 reads 210") << 10 << true << "210";
}

void TestGraphGeometry::timeLabels_standardSchedule()
{
    QFETCH(int, tick);
    QFETCH(bool, labelled);
    QFETCH(QString, text);
    float marks[11];
    float rec[CGraphGeometry::kRecTimes];
    CGraphGeometry::TimeMarks(kSchedule, marks);
    CGraphGeometry::RecordTimes(marks, kSchedule, rec);
    QString got;
    QCOMPARE(CGraphGeometry::TimeTickLabel(tick, rec, got), labelled);
    // For unlabelled ticks just the return value is checked; the content of the output string is
    // left open.
    if (labelled)
        QCOMPARE(got, text);
}

// With a first interval of 1 minute, ticks 0 and 1 fall on the same pixel. Tick 0 gives up its
// label so that the two texts do not overprint.
void TestGraphGeometry::timeLabels_firstIntervalOne_tickZeroUnlabelled()
{
    const int schedule[9] = {1, 10, 15, 15, 15, 30, 30, 30, 30};
    float marks[11];
    float rec[CGraphGeometry::kRecTimes];
    CGraphGeometry::TimeMarks(schedule, marks);
    CGraphGeometry::RecordTimes(marks, schedule, rec);
    QString text;
    QVERIFY(!CGraphGeometry::TimeTickLabel(0, rec, text));
    QVERIFY(CGraphGeometry::TimeTickLabel(1, rec, text));
    QCOMPARE(text, QStringLiteral("1"));
    // Tick 1 (lg 1 = 0) stands where tick 0 stands.
    QCOMPARE(CGraphGeometry::PlaceLog(50, 360, rec[0], 210.0), 50);
}

void TestGraphGeometry::stageTimes_100_100_100_200_200_150()
{
    float marks[11];
    float rec[CGraphGeometry::kRecTimes];
    CGraphGeometry::TimeMarks(kSchedule, marks);
    CGraphGeometry::RecordTimes(marks, kSchedule, rec);
    const QVector<float> loads = {100, 100, 100, 200, 200, 150};
    // The clock restarts whenever the load changes. The first record of a stage is at 0 and the
    // following ones take rec[0], rec[1] and so on: 0, 5, 15 for the 100s, 0, 5 for the 200s, 0
    // for 150.
    const QVector<float> times = CGraphGeometry::StageTimes(loads, rec, kSchedule[8]);
    QCOMPARE(times, QVector<float>({0, 5, 15, 0, 5, 0}));
    // The records before the first drop in load are counted, so the final 150 is left out.
    QCOMPARE(CGraphGeometry::LoadingPhaseCount(loads), 5);
    // Empty loads still give one time, 0, so the result is one longer than its input in this case.
    QCOMPARE(CGraphGeometry::StageTimes(QVector<float>(), rec, 30), QVector<float>({0}));
    QCOMPARE(CGraphGeometry::LoadingPhaseCount(QVector<float>()), 0);
}

void TestGraphGeometry::stageTimes_moreThan100Records_continueSchedule()
{
    float marks[11];
    float rec[CGraphGeometry::kRecTimes];
    CGraphGeometry::TimeMarks(kSchedule, marks);
    CGraphGeometry::RecordTimes(marks, kSchedule, rec);
    // The parentheses matter: they make 150 copies of 400, while braces would make a list of the
    // two numbers.
    const QVector<float> loads(150, 400.0f);
    const QVector<float> times = CGraphGeometry::StageTimes(loads, rec, kSchedule[8]);
    QCOMPARE(times.size(), 150);
    // Record 0 is at time 0, so record i uses rec[i - 1] and record 100 uses up rec[99]. Later
    // ones add the interval passed as the third argument: record 149 is at 2910 + 49 x 30 = 4380.
    QCOMPARE(times[100], rec[99]);
    QCOMPARE(times[101], rec[99] + 30.0f);
    QCOMPARE(times[149], rec[99] + 49 * 30.0f);
}

void TestGraphGeometry::tickLabel_oneDecimal()
{
    // The label is index x top / count with the given number of decimals: 5 x 4.0 / 50 = 0.4. A
    // count of 0 has no quotient and gives an empty text.
    QCOMPARE(CGraphGeometry::TickLabel(5, 50, 4.0f, 1), QStringLiteral("0.4"));
    QCOMPARE(CGraphGeometry::TickLabel(50, 50, 2.5f, 1), QStringLiteral("2.5"));
    QCOMPARE(CGraphGeometry::TickLabel(2, 6, 0.024f, 3), QStringLiteral("0.008"));
    QCOMPARE(CGraphGeometry::TickLabel(1, 0, 1.0f, 1), QString());
}

void TestGraphGeometry::cyclicPoints_twoLevelsTwoCycles()
{
    const QVector<Dot_Struct> rows = Dots(
        {{50, 0.5f}, {0, 0.1f}, {50, 0.6f}, {0, 0.15f}, {100, 1.2f}, {0, 0.3f}, {100, 1.4f}, {0, 0.35f}});
    QVector<float> loads;
    for (const Dot_Struct& d : rows)
        loads << d.x;
    QCOMPARE(CGraphGeometry::CyclicLevelCount(loads), 2);
    // Column width 180, a level lasts 2 x (10 + 10) = 40 minutes.
    const QVector<int> xs = CGraphGeometry::CyclicPointX(rows, 50, 180, 10, 10, 2);
    // Each 10-minute phase takes 180 x 10 / 40 = 45 pixels, and a point sits at the end of its
    // phase, so the first is at 50 + 45 = 95. The second level's column starts at 50 + 180 = 230,
    // where the first level's last point lies.
    QCOMPARE(xs, QVector<int>({95, 140, 185, 230, 275, 320, 365, 410}));
    // No cycle time at all: the points stay at their column's start.
    QCOMPARE(CGraphGeometry::CyclicPointX(rows, 50, 180, 0, 0, 2).first(), 50);
}

// A load of 0.05 counts as unloaded, so no level is found. CyclicPointX must still return one
// position per row and cope with having no column to assign it to.
void TestGraphGeometry::cyclicLevels_noLevelAboveZero_isZero()
{
    QCOMPARE(CGraphGeometry::CyclicLevelCount({0, 0.05f, 0}), 0);
    const QVector<int> xs = CGraphGeometry::CyclicPointX(Dots({{0, 0.1f}}), 50, 100, 10, 10, 5);
    QCOMPARE(xs.size(), 1);
    QVERIFY(xs[0] >= 50);
}

void TestGraphGeometry::conversion_defaultPile_matchesWorkedExample()
{
    const CPileConversion conv(20, 30, 2500, 0.8f, 300);
    QVERIFY(conv.IsValid());
    // The area uses 3.14 for pi: 3.14 x 150 x 150 = 70650 square millimetres. A more exact pi
    // would give about 70686 and fail this comparison.
    QCOMPARE(conv.Area(), 70650.0f);
    // 0.07065 square metres x 20 m x 25 kN per cubic metre = 35.325 kN, so the density of 2500 is
    // weighed with 10 and not 9.81.
    QVERIFY(qAbs(conv.Weight() - 35.325f) < 1e-4f);
    QCOMPARE(conv.WeightRounded(), 35.33f);
    // Load x length / (modulus x area) in newtons and millimetres: 1000000 x 20000 / (30000 x
    // 70650) = 9.436.
    QVERIFY(qAbs(conv.Elastic(1000) - 9.436f) < 0.001f);
    float q = 0;
    float s = 0;
    conv.Convert(1000, 5.0f, true, q, s);
    // The expected load is (1000 - 35.33) / 0.8 + 1000 = 2205.84. The displacement agrees with 5
    // plus the elastic shortening under the mean of both loads: 1602.92 x 0.009436 = 15.13, giving
    // 20.13.
    QCOMPARE(QString::number(q, 'f', 2), QStringLiteral("2205.84"));
    QCOMPARE(QString::number(s, 'f', 2), QStringLiteral("20.13"));
}

// The pile weighs about 35.33, so a load of 20 would make the weight-corrected term negative and
// pull the result below the load itself. The load is expected back unchanged, with its elastic
// shortening still added.
void TestGraphGeometry::conversion_loadBelowWeight_keepsLoad()
{
    const CPileConversion conv(20, 30, 2500, 0.8f, 300);
    float q = 0;
    float s = 0;
    conv.Convert(20, 0.5f, true, q, s);
    QCOMPARE(q, 20.0f);
    QCOMPARE(s, 0.5f + conv.Elastic(20));
}

void TestGraphGeometry::conversion_zeroParameters_isInvalid_data()
{
    QTest::addColumn<float>("modulus");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<float>("diameter");
    QTest::newRow("zero modulus") << 0.0f << 0.8f << 300.0f;
    QTest::newRow("zero ratio") << 30.0f << 0.0f << 300.0f;
    QTest::newRow("zero diameter") << 30.0f << 0.8f << 0.0f;
    // NaN needs its own row because a test such as modulus <= 0 is false for it.
    QTest::newRow("NaN modulus") << kNaN << 0.8f << 300.0f;
}

void TestGraphGeometry::conversion_zeroParameters_isInvalid()
{
    QFETCH(float, modulus);
    QFETCH(float, ratio);
    QFETCH(float, diameter);
    const CPileConversion conv(20, modulus, 2500, ratio, diameter);
    QVERIFY(!conv.IsValid());
    float q = 0;
    float s = 0;
    // Convert may be called on an invalid object, and its outputs must then still be finite. Which
    // values they take is not fixed here.
    conv.Convert(1000, 5, true, q, s);
    QVERIFY(std::isfinite(q));
    QVERIFY(std::isfinite(s));
}

// Generates main() without creating an application object, which is enough because the tests need
// neither windows nor an event loop. The moc include that follows is required since the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestGraphGeometry)
#include "tst_graphgeometry.moc"
