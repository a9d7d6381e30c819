/*
 * Tests the five chart kinds of CGraph by painting them into images and looking for coloured
 * pixels where the formulas put each point. init() places a test object in the current slot, each
 * case fills its tables and settings, and Paint() renders the graph, which also fills the point
 * lists and axis ranges that the getters return. Getters are therefore read after painting.
 * Expected pixels follow from the fixed widget size, and further cases cover label placement,
 * changes of the shown test, fonts and extreme input.
 */
#include "CGraph.h"
#include "CGraphGeometry.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

#include <cmath>
#include <limits>

// Widget 500 x 400: plot left 50, top 40, right 449, bottom 359; the X axis
// range is 360 pixels (400 x 0.9), the full-height Y range 300 (320 x 0.8 =
// 256 raised to 300), each half of the self-balanced layout 150.
namespace {
const int kW = 500;
const int kH = 400;
// Data points are blue, while curves, ticks and the outline are black, so an exact colour match
// tells points from lines.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// One summary line: the load in kN and the cumulative displacement in mm.
struct Row
{
    float load;
    float disp;
};

// Replaces the whole table. Just the load and displacement are set; the other fields keep what
// Ztable_Struct gives them.
void SetSummary(QVector<Ztable_Struct>& table, std::initializer_list<Row> rows)
{
    table.clear();
    for (const Row& r : rows) {
        Ztable_Struct z;
        z.fKongZai = r.load;
        z.fLeiJi = r.disp;
        table.append(z);
    }
}

// Raw readings (control loads) with their cumulative displacement in the first
// (and, when given, the second) detail table.
void SetReadings(CZEVExp& exp, const QVector<float>& loads, const QVector<float>& disp,
                 const QVector<float>& disp2 = QVector<float>())
{
    // All three lists are emptied first, so that reading i and detail entry i keep belonging
    // together and nothing stays from an earlier call.
    exp.m_Data.m_vecData.clear();
    exp.m_Data.m_vecXtable.clear();
    exp.m_Data.m_vecXtable2.clear();
    for (int i = 0; i < loads.size(); ++i) {
        Data_Struct r;
        // The same load goes into both load fields, so it makes no difference to these tests which
        // one the graph reads.
        r.fKongZai = loads[i];
        r.fHeZai = loads[i];
        exp.m_Data.m_vecData.append(r);
        Xtable_Struct x;
        // value(i) gives 0 past the end, so a displacement list shorter than the loads is padded
        // with zeros.
        x.fLeiJi = disp.value(i);
        exp.m_Data.m_vecXtable.append(x);
        // Without a second list the second detail table stays empty instead of being filled with
        // zeros.
        if (!disp2.isEmpty()) {
            Xtable_Struct x2;
            x2.fLeiJi = disp2.value(i);
            exp.m_Data.m_vecXtable2.append(x2);
        }
    }
}

// Only the listed channels are used, each in its group.
void SetGroups(CZEVExp& exp, std::initializer_list<std::pair<int, int>> channels)
{
    // All channels are switched off first, since a channel left on would add its group and could
    // change the layout.
    for (int k = 0; k < CZEVExp::CHANNELS; ++k) {
        exp.m_SetSensor.m_bUsed[k] = false;
        exp.m_SetSensor.m_nYongTu[k] = 0;
    }
    for (const auto& c : channels) {
        // Each pair is channel and then group. In the balanced tests group 0 holds the upward
        // gauges and group 1 the downward ones.
        exp.m_SetSensor.m_bUsed[c.first] = true;
        exp.m_SetSensor.m_nYongTu[c.first] = c.second;
    }
}

// Looks for the exact colour in a square around the point, 5 x 5 pixels for radius 2. That absorbs
// the rounding in hand-computed positions; parts of the square outside the image are skipped.
bool Near(const QImage& img, int x, int y, const QColor& colour, int radius = 2)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px < 0 || py < 0 || px >= img.width() || py >= img.height())
                continue;
            if (img.pixelColor(px, py) == colour)
                return true;
        }
    }
    return false;
}

// Counts exact matches over the whole image, for tests which must show that nothing of a colour
// was drawn anywhere.
int Count(const QImage& img, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) == colour)
                ++n;
        }
    }
    return n;
}
} // namespace

class TestGraph : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void qs_ordinary_passesThroughSummaryPoints();
    void qs_uplift_growsUpward();
    void qs_balanced_downwardOnly_plotsBelowMiddle();
    void qs_balanced_bothGroups_upwardAboveDownwardBelow();
    void slgq_ordinary_logPositionsAndNoUnloadingPoint();
    void slgt_stages_drawnFromFirstRecordWithoutStageStart();
    void slgt_longStage_widensTimeTop();
    void horizontal_cyclic_loadTimeChart();
    void horizontal_cyclic_gradientChart();
    void horizontal_maintained_gradientTop024();
    void combined_qs_convertsWorkedExample();
    void combined_slgt_convertsDisplacementOnly();
    void combined_bothGroups_convertsSecondSummary();
    void combined_upliftTestWithGroupOneGauge_usesOrdinaryLayout();
    void pressureUnit_pointsAndLoadTicksInKPa();
    void combined_noGroupOneGauge_showsBackgroundOnly_data();
    void combined_noGroupOneGauge_showsBackgroundOnly();
    void drawingOff_paintsNothingOwn();
    void shownTestChanges_listsCleared();
    void realStore_readingsThroughTestObject_drawSummary();
    void font_byMaximumLoad_data();
    void font_byMaximumLoad();
    void degenerate_paintsWithoutHang_data();
    void degenerate_paintsWithoutHang();

    void axisTexts_wholeAndApart_data();
    void axisTexts_wholeAndApart();

private:
    QImage Paint(CGraph& graph, const QString& png = QString());

    // Created first in init() and deleted last in cleanup(), so it outlives the test objects.
    TestRoot* m_root = nullptr;
    // The same object as pZEVExp[0]. cleanup() deletes it through the slot and only clears this
    // pointer; a second delete would free it twice.
    CZEVExp* m_exp = nullptr;
};

void TestGraph::init()
{
    m_root = new TestRoot;
    SENSORNUM = 4;
    gCtrlInfo.SetFont();
    m_exp = new CZEVExp(0);
    pZEVExp[0] = m_exp;
    gCtrlInfo.m_nCurExp = 0;
    // Minutes between the readings of a stage, added up as the stage goes on: 5, 15, 30, 45, 60,
    // 90, 120, 150, 180. Further readings repeat the last step of 30.
    const int schedule[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};
    for (int k = 0; k < 9; ++k)
        m_exp->m_SetData.m_nJiaZaiTime[k] = schedule[k];
}

void TestGraph::cleanup()
{
    // All three slots are deleted, so a test may put an object into another slot without freeing
    // it. Deleting an empty slot does nothing.
    for (int k = 0; k < 3; ++k) {
        delete pZEVExp[k];
        pZEVExp[k] = nullptr;
    }
    m_exp = nullptr;
    gCtrlInfo.m_nCurExp = 0;
    delete m_root;
    m_root = nullptr;
}

// Paints the graph at the fixed size and returns the picture. grab() renders at once, so no window
// has to be shown, and the RGB32 format has no alpha to disturb the colour comparisons. A file is
// written only when a name is given.
QImage TestGraph::Paint(CGraph& graph, const QString& png)
{
    graph.resize(kW, kH);
    const QImage img = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!png.isEmpty())
        img.save(TestArtifactPath(png));
    return img;
}

void TestGraph::qs_ordinary_passesThroughSummaryPoints()
{
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.0f}, {200, 2.0f}, {300, 4.0f}, {250, 3.8f}});
    CGraph graph;
    graph.SetType(0);
    const QImage img = Paint(graph, QStringLiteral("graph_kind0_qs.png"));

    QCOMPARE(graph.PlotRect(), QRect(QPoint(50, 40), QPoint(449, 359)));
    QCOMPARE(graph.XLen(), 360);
    QCOMPARE(graph.YLen(), 300);
    // The largest load sets the axis, here the 300 of the third row and not the last row's 250.
    QCOMPARE(graph.TopX(), 300.0f);
    QCOMPARE(graph.TopY(), 4.0f);
    // x = 50 + 360 * load / 300, y = 40 + 300 * s / 4.0.
    QVERIFY(Near(img, 170, 115, kBlue));
    QVERIFY(Near(img, 290, 190, kBlue));
    QVERIFY(Near(img, 410, 340, kBlue));
    QVERIFY(Near(img, 350, 325, kBlue));     // the unloading point is on the curve too
    QVERIFY(Near(img, 230, 152, kBlack, 1)); // the line between the first two points
    QVERIFY(Near(img, 110, 77, kBlack, 1));  // from the origin to the first point
    QCOMPARE(img.pixelColor(0, 0), kBlack);  // outline
    // Right of 449 and below 359, so outside the plot, where the background must stay white.
    QCOMPARE(img.pixelColor(480, 380), kWhite);
}

void TestGraph::qs_uplift_growsUpward()
{
    m_exp->m_SetInit.m_nExpType = 1;
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.0f}, {200, 2.0f}, {300, 4.0f}});
    CGraph graph;
    const QImage img = Paint(graph, QStringLiteral("graph_kind0_uplift.png"));
    // y = 359 - 300 * s / 4.0.
    QVERIFY(Near(img, 170, 284, kBlue));
    QVERIFY(Near(img, 410, 59, kBlue));
    // This is where a downward chart would put the first point, so the check fails if the axis is
    // not turned over.
    QVERIFY(!Near(img, 170, 115, kBlue));
}

void TestGraph::qs_balanced_downwardOnly_plotsBelowMiddle()
{
    m_exp->m_SetInit.m_nExpType = 3;
    // Both gauges are in group 1, so the first summary holds downward displacements. With both
    // groups in use they move to the second summary, as the next test shows.
    SetGroups(*m_exp, {{0, 1}, {1, 1}});
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.0f}, {200, 2.0f}, {300, 4.0f}});
    CGraph graph;
    const QImage img = Paint(graph, QStringLiteral("graph_kind0_balanced_down.png"));
    QCOMPARE(graph.YLen(), 150);
    // Middle line at 40 + 320 / 2 = 200; y = 200 + 150 * s / 4.0.
    QVERIFY(Near(img, 170, 237, kBlue));
    QVERIFY(Near(img, 410, 350, kBlue));
    // The mirror image of the first point, 200 - 37 = 163: the upper half must stay free of
    // points.
    QVERIFY(!Near(img, 170, 163, kBlue));
}

void TestGraph::qs_balanced_bothGroups_upwardAboveDownwardBelow()
{
    m_exp->m_SetInit.m_nExpType = 3;
    SetGroups(*m_exp, {{0, 0}, {1, 0}, {2, 1}, {3, 1}});
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.0f}, {200, 2.0f}, {300, 4.0f}});
    // Both halves share the larger top of 4.0. The last downward point is therefore at 200 + 150 *
    // 2.0 / 4.0 = 275; a scale of its own would put it at 350.
    SetSummary(m_exp->m_Data.m_vecZtable2, {{100, 0.5f}, {200, 1.0f}, {300, 2.0f}});
    CGraph graph;
    const QImage img = Paint(graph, QStringLiteral("graph_kind0_balanced_both.png"));
    QCOMPARE(graph.DotsQs2().size(), 3);
    QVERIFY(Near(img, 170, 163, kBlue)); // upward gauges above the middle line
    QVERIFY(Near(img, 410, 50, kBlue));
    QVERIFY(Near(img, 170, 218, kBlue)); // downward gauges below it
    QVERIFY(Near(img, 410, 275, kBlue));
}

void TestGraph::slgq_ordinary_logPositionsAndNoUnloadingPoint()
{
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.0f}, {200, 2.0f}, {300, 4.0f}, {250, 3.8f}});
    CGraph graph;
    graph.SetType(1);
    const QImage img = Paint(graph, QStringLiteral("graph_kind1_slgq.png"));
    // Four rows give three points, because the row where the load drops from 300 to 250 is left
    // out.
    QCOMPARE(graph.DotsLgQ().size(), 3);
    // x = 50 + lg(load) * 360 / lg(300).
    QVERIFY(Near(img, 340, 115, kBlue));
    QVERIFY(Near(img, 384, 190, kBlue));
    QVERIFY(Near(img, 410, 340, kBlue));
    QCOMPARE(img.pixelColor(350, 325), kWhite);
    // Decade ticks 1, 10, 100 stand 3 pixels above the top axis at 50, 195, 340.
    QCOMPARE(img.pixelColor(195, 38), kBlack);
    QCOMPARE(img.pixelColor(340, 38), kBlack);
}

void TestGraph::slgt_stages_drawnFromFirstRecordWithoutStageStart()
{
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 0.8f}, {200, 1.6f}, {150, 1.5f}});
    // A change of load starts a new stage: three readings at 100, two at 200 and one at 150.
    SetReadings(*m_exp, {100, 100, 100, 200, 200, 150}, {0.1f, 0.5f, 0.8f, 1.0f, 1.6f, 1.5f});
    CGraph graph;
    graph.SetType(2);
    const QImage img = Paint(graph, QStringLiteral("graph_kind2_slgt.png"));

    // Time starts again at 0 with each stage and grows by the schedule's steps, so the readings at
    // 200 get 0 and 5 again.
    QCOMPARE(graph.StageTimes(), QVector<float>({0, 5, 15, 0, 5, 0}));
    // Five of the six readings are kept, since the one at the lower load of 150 belongs to
    // unloading. Each stage's reading at t = 0 is in the list although it is not drawn.
    QCOMPARE(graph.DotsSt().size(), 5);
    // The longest stage lasts just 15 minutes, yet the axis still runs to 210.
    // slgt_longStage_widensTimeTop shows when it grows.
    QCOMPARE(graph.TopX(), 210.0f);
    // The largest loading displacement of 1.6 is raised to the next half, 2.0.
    QCOMPARE(graph.TopY(), 2.0f);
    QCOMPARE(graph.XLen(), 360);
    // x = 50 + lg(t) * 360 / lg(210), y = 40 + 300 * s / 2.0.
    QVERIFY(Near(img, 158, 115, kBlue));
    QVERIFY(Near(img, 232, 160, kBlue));
    QVERIFY(Near(img, 195, 137, kBlack, 1)); // the stage's polyline
    QVERIFY(Near(img, 158, 280, kBlue));
    // A stage's first reading (t = 0) is not drawn: nothing at (50, 190) right of the axis.
    QVERIFY(!Near(img, 52, 190, kBlue, 1));
    // Stages are not joined: nothing between (232, 160) and (158, 280).
    QCOMPARE(img.pixelColor(195, 220), kWhite);
}

void TestGraph::axisTexts_wholeAndApart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    // Three kinds at two sizes give six rows. The smaller size leaves the labels little room,
    // which is where overlaps would show first.
    for (const QSize& size : {QSize(400, 350), QSize(280, 220)}) {
        const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(QStringLiteral("Q-s") + at)) << 0 << size << QStringLiteral("s(mm)");
        QTest::newRow(qPrintable(QStringLiteral("s-lgQ") + at)) << 1 << size << QStringLiteral("s(mm)");
        QTest::newRow(qPrintable(QStringLiteral("s-lgt") + at)) << 2 << size << QStringLiteral("lgt(min)");
    }
}

void TestGraph::axisTexts_wholeAndApart()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    // A long stage: the time ticks run to 210 minutes, where "120", "150",
    // "180" and "210" crowd the right end of a narrow axis.
    QVector<float> loads(14, 1200.0f);
    QVector<float> disp;
    for (int i = 0; i < 14; ++i)
        disp << 0.55f * i;
    SetSummary(m_exp->m_Data.m_vecZtable, {{600, 2.0f}, {1200, 7.5f}});
    SetReadings(*m_exp, loads, disp);
    CGraph graph;
    graph.SetType(kind);
    // Sets its own size instead of calling Paint(), which would force 500 x 400.
    graph.resize(size);
    // The returned picture is not needed; painting is what fills the label list.
    graph.grab();
    const QVector<CGraph::Label>& labels = graph.Labels();
    // Without this check an empty list would pass both loops below without testing anything.
    QVERIFY(labels.size() > 2);
    bool titled = false;
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY2(graph.rect().contains(labels[i].rect), qPrintable(labels[i].text));
        // The flag has to be set as well as the text, so an ordinary label with the same words
        // does not count as the title.
        titled = titled || (labels[i].bTitle && labels[i].text == title);
        // Starting at i + 1 compares each pair once and keeps a label from being compared with
        // itself.
        for (int j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!labels[i].rect.intersects(labels[j].rect),
                     qPrintable(labels[i].text + QStringLiteral(" / ") + labels[j].text));
    }
    QVERIFY2(titled, qPrintable(title));
}

void TestGraph::slgt_longStage_widensTimeTop()
{
    QVector<float> loads(14, 100.0f);
    QVector<float> disp;
    for (int i = 0; i < 14; ++i)
        disp << 0.1f * i;
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.3f}});
    SetReadings(*m_exp, loads, disp);
    CGraph graph;
    graph.SetType(2);
    Paint(graph);
    // 14 readings make 13 steps: the nine scheduled ones reach 180 minutes, and four more of 30
    // reach 300. That exceeds 210, so the axis top follows it.
    QCOMPARE(graph.StageTimes().last(), 300.0f);
    QCOMPARE(graph.TopX(), 300.0f);
}

void TestGraph::horizontal_cyclic_loadTimeChart()
{
    m_exp->m_SetInit.m_nExpType = 10;
    m_exp->m_SetData.m_nCycleMode = 0;
    m_exp->m_SetData.m_nCycleNum = 2;
    // The loaded and unloaded halves of a cycle last 10 minutes each, so a level of two cycles
    // lasts 40 minutes.
    m_exp->m_SetData.m_nJiaZaiTime[0] = 10;
    m_exp->m_SetData.m_nJiaZaiTime[1] = 10;
    m_exp->m_SetData.m_fZiDingJia[0] = 50;
    m_exp->m_SetData.m_fZiDingJia[1] = 100;
    // Rows alternate between the load and zero: two levels of two cycles give eight rows. A level
    // is 360 / 2 = 180 pixels wide, which makes 45 pixels for each half cycle, and the points
    // stand at x = 95, 140, 185 and so on up to 410.
    SetSummary(
        m_exp->m_Data.m_vecZtable,
        {{50, 0.5f}, {0, 0.1f}, {50, 0.6f}, {0, 0.15f}, {100, 1.2f}, {0, 0.3f}, {100, 1.4f}, {0, 0.35f}});
    CGraph graph;
    graph.SetType(0);
    const QImage img = Paint(graph, QStringLiteral("graph_kind0_horizontal_cyclic.png"));
    // Two levels of 180 pixels; Y range from the load band (y40 = 80) of 250 pixels.
    QCOMPARE(graph.XLen(), 360);
    QCOMPARE(graph.YLen(), 250);
    // The largest value of 1.4 is raised to 1.5. The first point is then at y = 80 + 250 * 0.5 /
    // 1.5 = 163.
    QCOMPARE(graph.TopY(), 1.5f);
    QVERIFY(Near(img, 95, 163, kBlue));
    QVERIFY(Near(img, 140, 96, kBlue));
    QVERIFY(Near(img, 275, 280, kBlue));
    QVERIFY(Near(img, 365, 313, kBlue));
    QVERIFY(Near(img, 410, 138, kBlue));
    // Column separators of the load band.
    QCOMPARE(img.pixelColor(230, 60), kBlack);
    QCOMPARE(img.pixelColor(410, 60), kBlack);
}

void TestGraph::horizontal_cyclic_gradientChart()
{
    m_exp->m_SetInit.m_nExpType = 10;
    m_exp->m_SetData.m_nCycleMode = 0;
    m_exp->m_SetData.m_nCycleNum = 2;
    SetSummary(
        m_exp->m_Data.m_vecZtable,
        {{50, 0.5f}, {0, 0.1f}, {50, 0.6f}, {0, 0.15f}, {100, 1.2f}, {0, 0.3f}, {100, 1.4f}, {0, 0.35f}});
    CGraph graph;
    graph.SetType(1);
    const QImage img = Paint(graph, QStringLiteral("graph_kind1_horizontal_gradient.png"));
    // Eight rows come down to one point for each load level.
    QCOMPARE(graph.DotsLgQ().size(), 2);
    // The top is 1.2 times the largest gradient, 0.025 here. QCOMPARE compares floats with a small
    // tolerance, so the product need not match to the last bit.
    QCOMPARE(graph.TopY(), 0.03f);
    QCOMPARE(graph.YLen(), 258);
    // x = 50 + 360 * load / 100, y = 359 - 258 * g / 0.03.
    QVERIFY(Near(img, 230, 255, kBlue));
    QVERIFY(Near(img, 410, 144, kBlue));
}

void TestGraph::horizontal_maintained_gradientTop024()
{
    m_exp->m_SetInit.m_nExpType = 10;
    // Mode 1 has no unloading rows, so each row is a level of its own.
    m_exp->m_SetData.m_nCycleMode = 1;
    SetSummary(m_exp->m_Data.m_vecZtable, {{50, 0.5f}, {100, 1.5f}});
    CGraph graph;
    graph.SetType(1);
    const QImage img = Paint(graph, QStringLiteral("graph_kind1_horizontal_maintained.png"));
    QCOMPARE(graph.DotsLgQ().size(), 2);
    // The displacement step over the load step: (0.5 - 0) / 50 = 0.01, and in the next line (1.5 -
    // 0.5) / 50 = 0.02. The top below is 1.2 * 0.02 = 0.024.
    QCOMPARE(graph.DotsLgQ()[0].y, 0.01f);
    QCOMPARE(graph.DotsLgQ()[1].y, 0.02f);
    QCOMPARE(graph.TopY(), 0.024f);
    QVERIFY(Near(img, 230, 251, kBlue));
    QVERIFY(Near(img, 410, 144, kBlue));

    // Kind 0 of the maintained-load method is the ordinary Y0-H chart.
    CGraph qs;
    qs.SetType(0);
    const QImage img0 = Paint(qs, QStringLiteral("graph_kind0_horizontal_maintained.png"));
    QCOMPARE(qs.TopY(), 1.5f);
    QVERIFY(Near(img0, 230, 140, kBlue)); // 50 + 360 * 50 / 100, 40 + 300 * 0.5 / 1.5
}

void TestGraph::combined_qs_convertsWorkedExample()
{
    m_exp->m_SetInit.m_nExpType = 3;
    m_exp->m_SetInit.m_fPileD = 300;
    SetGroups(*m_exp, {{0, 1}, {1, 1}});
    // The small load and the large one take different paths through the conversion: 20 kN stays at
    // 20 on the load axis, while 1000 kN becomes 2205.84.
    SetSummary(m_exp->m_Data.m_vecZtable, {{20, 0.5f}, {1000, 5.0f}});
    CGraph graph;
    graph.SetType(3);
    const QImage img = Paint(graph, QStringLiteral("graph_kind3_combined_qs.png"));
    QCOMPARE(graph.DotsComb().size(), 2);
    QCOMPARE(graph.DotsComb()[0].x, 20.0f);
    // Compared as text with two decimals, because the expected value is itself rounded and a float
    // comparison would be too strict.
    QCOMPARE(QString::number(graph.DotsComb()[1].x, 'f', 2), QStringLiteral("2205.84"));
    QCOMPARE(QString::number(graph.DotsComb()[1].y, 'f', 2), QStringLiteral("20.13"));
    // X top 2210.84 (2205 raised to 2210, fraction kept), Y top 20.5:
    // x = 50 + 360 * 2205.84 / 2210.84 = 409, y = 40 + 300 * 20.125 / 20.5 = 334.
    QCOMPARE(graph.TopY(), 20.5f);
    QVERIFY(Near(img, 409, 334, kBlue));
}

void TestGraph::combined_slgt_convertsDisplacementOnly()
{
    m_exp->m_SetInit.m_nExpType = 3;
    m_exp->m_SetInit.m_fPileD = 300;
    SetGroups(*m_exp, {{0, 1}});
    SetSummary(m_exp->m_Data.m_vecZtable, {{1000, 5.0f}});
    // One stage of three readings at the same load, at 0, 5 and 15 minutes. The times must come
    // through the conversion unchanged.
    SetReadings(*m_exp, {1000, 1000, 1000}, {4.0f, 4.5f, 5.0f});
    CGraph graph;
    graph.SetType(4);
    const QImage img = Paint(graph, QStringLiteral("graph_kind4_combined_slgt.png"));
    const QVector<Dot_Struct>& dots = graph.DotsCombSt();
    QCOMPARE(dots.size(), 3);
    QCOMPARE(dots[1].x, 5.0f);
    QCOMPARE(dots[2].x, 15.0f);
    // At 1000 kN the conversion adds 15.125 mm, so 5.0 becomes 20.125. This agrees with the
    // combined Q-s test, which converts the same pair.
    QCOMPARE(QString::number(dots[2].y, 'f', 2), QStringLiteral("20.13"));
    QCOMPARE(graph.TopX(), 210.0f);
    QCOMPARE(graph.TopY(), 20.5f);
    // x = 50 + lg(t) * 360 / lg(210), y = 40 + 300 * s' / 20.5.
    QVERIFY(Near(img, 158, 327, kBlue));
    QVERIFY(Near(img, 232, 334, kBlue));
}

void TestGraph::combined_bothGroups_convertsSecondSummary()
{
    m_exp->m_SetInit.m_nExpType = 3;
    SetGroups(*m_exp, {{0, 0}, {1, 1}});
    // The upward displacement is made far larger on purpose. If this table were converted instead
    // of the second, the result would be about 9.189 and not 0.689.
    SetSummary(m_exp->m_Data.m_vecZtable, {{20, 9.0f}});
    SetSummary(m_exp->m_Data.m_vecZtable2, {{20, 0.5f}});
    CGraph graph;
    graph.SetType(3);
    Paint(graph);
    QCOMPARE(graph.DotsComb().size(), 1);
    // 0.5 mm of the downward gauges plus the elastic term of 20 kN (0.1887 mm).
    QCOMPARE(QString::number(graph.DotsComb()[0].y, 'f', 3), QStringLiteral("0.689"));
}

void TestGraph::combined_upliftTestWithGroupOneGauge_usesOrdinaryLayout()
{
    m_exp->m_SetInit.m_nExpType = 1;
    // The group 1 gauge makes the combined chart possible even though the test type is uplift; the
    // converted point falls on the same pixel as in the combined Q-s test.
    SetGroups(*m_exp, {{0, 1}});
    SetSummary(m_exp->m_Data.m_vecZtable, {{20, 0.5f}, {1000, 5.0f}});
    CGraph graph;
    graph.SetType(3);
    const QImage img = Paint(graph, QStringLiteral("graph_kind3_uplift_ordinary.png"));
    QVERIFY(Near(img, 409, 334, kBlue));       // downward from the top axis, as for a compressive test
    QCOMPARE(img.pixelColor(100, 40), kBlack); // the X axis along the top
}

void TestGraph::pressureUnit_pointsAndLoadTicksInKPa()
{
    m_exp->m_SetData.m_bKPa = true;
    // Loads are divided by this area when the pressure unit is on, so 200 and 400 kN become 100
    // and 200 kPa.
    m_exp->m_SetInit.m_fArea = 2.0f;
    SetSummary(m_exp->m_Data.m_vecZtable, {{200, 1.0f}, {400, 2.0f}});
    CGraph graph;
    const QImage img = Paint(graph, QStringLiteral("graph_kind0_kpa.png"));
    QCOMPARE(graph.TopX(), 200.0f); // 400 kN on 2 m^2
    // 100 kPa: x = 50 + 360 * 100 / 200 = 230, y = 40 + 300 * 1.0 / 2.0 = 190.
    QVERIFY(Near(img, 230, 190, kBlue));
    // Its load tick stands over the point (3 pixels above the top axis).
    QCOMPARE(img.pixelColor(230, 38), kBlack);
    QCOMPARE(img.pixelColor(410, 38), kBlack);
}

void TestGraph::combined_noGroupOneGauge_showsBackgroundOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("combined Q-s") << 3;
    QTest::newRow("combined s-lgt") << 4;
}

void TestGraph::combined_noGroupOneGauge_showsBackgroundOnly()
{
    QFETCH(int, kind);
    m_exp->m_SetInit.m_nExpType = 3;
    // The summary and readings are filled, but both gauges are in group 0. The combined kinds then
    // have no downward displacement to convert and must not fall back on the upward one.
    SetGroups(*m_exp, {{0, 0}, {1, 0}});
    SetSummary(m_exp->m_Data.m_vecZtable, {{1000, 5.0f}});
    SetReadings(*m_exp, {1000, 1000}, {4.0f, 5.0f});
    CGraph graph;
    graph.SetType(kind);
    const QImage img = Paint(graph);
    QCOMPARE(img.pixelColor(0, 0), kBlack);
    QCOMPARE(Count(img, kBlue), 0);
    // The border of a 500 x 400 image has 2 * 900 - 4 = 1796 pixels, as each of the four corners
    // belongs to two sides. One extra black pixel from an axis or text would fail this.
    QCOMPARE(Count(img, kBlack), 2 * (kW + kH) - 4); // the outline and nothing else
}

void TestGraph::drawingOff_paintsNothingOwn()
{
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.0f}, {200, 2.0f}});
    for (int kind = 0; kind < 5; ++kind) {
        CGraph graph;
        graph.SetType(kind);
        graph.SetShow(false);
        const QImage img = Paint(graph);
        QCOMPARE(Count(img, kBlue), 0);
        // With drawing off even the outline is missing, unlike the background that a graph without
        // usable data shows.
        QCOMPARE(Count(img, kBlack), 0);
    }
}

void TestGraph::shownTestChanges_listsCleared()
{
    SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1.0f}, {200, 2.0f}});
    CGraph graph;
    // The first paint fills the list. The same graph object is kept for the later paints, so
    // points left over from this test would show up there.
    Paint(graph);
    QCOMPARE(graph.DotsQs().size(), 2);

    // A test without data in another slot; cleanup() deletes it with the rest.
    pZEVExp[1] = new CZEVExp(1);
    gCtrlInfo.m_nCurExp = 1;
    const QImage img = Paint(graph);
    QVERIFY(graph.DotsQs().isEmpty());
    QCOMPARE(Count(img, kBlue), 0);

    // An empty slot shows the background only.
    gCtrlInfo.m_nCurExp = 2;
    const QImage none = Paint(graph);
    QVERIFY(graph.DotsQs().isEmpty());
    QCOMPARE(Count(none, kBlue), 0);
}

void TestGraph::realStore_readingsThroughTestObject_drawSummary()
{
    // The first four flags are given, and the language sets the remaining twelve to false.
    bool present[16] = {true, true, true, true};
    const float loads[] = {0, 0, 200, 200, 400, 400};
    const float disp[] = {0, 0, 0.4f, 0.6f, 1.2f, 1.6f};
    for (int i = 0; i < 6; ++i) {
        Data_Struct r;
        r.fKongZai = loads[i];
        r.fHeZai = loads[i];
        // Gives times five minutes apart, from 08:10 to 08:35. The minutes keep two digits for all
        // six values of i.
        r.strTime = QStringLiteral("2026-12-21 08:%1:00").arg(10 + i * 5);
        for (int c = 0; c < 4; ++c)
            r.fWeiYi[c] = disp[i];
        // Unlike SetSummary(), this lets the test object build its own tables from raw readings,
        // so the chart is checked against a summary that the program computed.
        m_exp->fnAddDataBoth(present, r, true);
    }
    CGraph graph;
    graph.SetType(0);
    const QImage img = Paint(graph, QStringLiteral("graph_kind0_from_store.png"));
    const QVector<Ztable_Struct>& z = m_exp->m_Data.m_vecZtable;
    // With an empty summary the size comparison and the loop below would pass without comparing
    // anything.
    QVERIFY(!z.isEmpty());
    QCOMPARE(graph.DotsQs().size(), z.size());
    for (int i = 0; i < z.size(); ++i) {
        QCOMPARE(graph.DotsQs()[i].x, z[i].fKongZai);
        QCOMPARE(graph.DotsQs()[i].y, z[i].fLeiJi);
    }
    // The last stage (400 kN, 1.6 mm): x = 50 + 360, y = 40 + 300 * 1.6 / 2.0.
    QVERIFY(Near(img, 410, 280, kBlue));
    // The paint left the data lock free.
    QVERIFY(m_exp->m_DataMutex.tryLock());
    m_exp->m_DataMutex.unlock();
}

void TestGraph::font_byMaximumLoad_data()
{
    QTest::addColumn<float>("maxLoad");
    QTest::addColumn<int>("points");
    // The rows stand on both sides of the limits: 1000 and 10000 already take the next smaller
    // size, while 999.9 and 9999 do not. Larger loads have longer numbers to fit on the axis.
    QTest::newRow("999.9 takes 16 points") << 999.9f << 16;
    QTest::newRow("1000 takes 13 points") << 1000.0f << 13;
    QTest::newRow("9999 takes 13 points") << 9999.0f << 13;
    QTest::newRow("10000 takes 12 points") << 10000.0f << 12;
}

void TestGraph::font_byMaximumLoad()
{
    QFETCH(float, maxLoad);
    QFETCH(int, points);
    m_exp->m_SetData.m_fMaxLoad = maxLoad;
    CGraph graph;
    const QFont font = graph.GetFont();
    QCOMPARE(font.pointSize(), points);
    QCOMPARE(font.family(), QStringLiteral("yaheikr"));
    QCOMPARE(font.weight(), int(QFont::Normal));
}

void TestGraph::degenerate_paintsWithoutHang_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cycleMode");
    QTest::addColumn<int>("fixture");
    // Pairs of test type and cycle mode. Type 10 appears with both modes, as each has its own
    // charts.
    const int types[][2] = {{0, 0}, {1, 0}, {3, 0}, {10, 0}, {10, 1}};
    // The position of a name is the case number in the switch of the test itself, so a new entry
    // must go into both places in the same order, and the loop limit of 8 must grow with them.
    const char* fixtures[] = {"all loads 0",
                              "one reading",
                              "no levels",
                              "huge kPa",
                              "NaN and infinity",
                              "over 100 records in a stage",
                              "zero pile parameters",
                              "negative loads"};
    for (const auto& t : types) {
        for (int f = 0; f < 8; ++f) {
            QTest::addRow("type %d mode %d, %s", t[0], t[1], fixtures[f]) << t[0] << t[1] << f;
        }
    }
}

void TestGraph::degenerate_paintsWithoutHang()
{
    QFETCH(int, type);
    QFETCH(int, cycleMode);
    QFETCH(int, fixture);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    m_exp->m_SetInit.m_nExpType = type;
    m_exp->m_SetData.m_nCycleMode = cycleMode;
    // These types can use both gauge groups, so both are switched on to bring the second tables
    // into play.
    if (type == 3 || type == 10)
        SetGroups(*m_exp, {{0, 0}, {1, 1}});
    switch (fixture) {
    case 0:
        // With nothing but zeros the largest load and displacement are 0, which leaves an axis
        // range that cannot be divided by.
        SetSummary(m_exp->m_Data.m_vecZtable, {{0, 0}, {0, 0}});
        SetSummary(m_exp->m_Data.m_vecZtable2, {{0, 0}, {0, 0}});
        SetReadings(*m_exp, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        break;
    case 1:
        // A single point, with the second tables empty although types 3 and 10 have both groups in
        // use.
        SetSummary(m_exp->m_Data.m_vecZtable, {{200, 0.3f}});
        SetReadings(*m_exp, {200}, {0.3f});
        break;
    case 2:
        // There are readings but no summary rows, and the zero stage times and cycle count remove
        // the usual divisors and step widths.
        m_exp->m_Data.m_vecZtable.clear();
        SetReadings(*m_exp, {100, 100}, {0.1f, 0.2f});
        for (int k = 0; k < 9; ++k)
            m_exp->m_SetData.m_nJiaZaiTime[k] = 0;
        m_exp->m_SetData.m_nCycleNum = 0;
        break;
    case 3:
        m_exp->m_SetData.m_bKPa = true;
        // 3e38 is close to the largest float, and dividing it by 1e-4 overflows to infinity, while
        // 1e30 becomes 1e34 and still fits. One paint therefore meets both huge and infinite
        // pressures.
        m_exp->m_SetInit.m_fArea = 1e-4f;
        m_exp->m_SetData.m_fMaxLoad = 3e38f;
        SetSummary(m_exp->m_Data.m_vecZtable, {{1e30f, 1e30f}, {3e38f, 2e9f}, {1e20f, 5}});
        SetSummary(m_exp->m_Data.m_vecZtable2, {{1e30f, 1e30f}, {3e38f, 2e9f}});
        SetReadings(*m_exp, {1e30f, 1e30f, 3e38f}, {1e30f, 2e9f, 3e38f}, {1, 2, 3});
        break;
    case 4:
        // Comparisons with NaN are false, so a search for the largest value can skip it or get
        // stuck on it, depending on the order. Finite rows are mixed in for that reason.
        SetSummary(m_exp->m_Data.m_vecZtable, {{nan, nan}, {inf, -inf}, {100, 1}});
        SetSummary(m_exp->m_Data.m_vecZtable2, {{nan, inf}});
        // The second list has one entry for four loads, so SetReadings() pads the other three with
        // 0.
        SetReadings(*m_exp, {nan, nan, inf, 100}, {inf, nan, 1, 2}, {nan});
        break;
    case 5: {
        // All 250 readings have the same load and so form one long stage; the last displacement,
        // 0.01 * 249 = 2.49, matches the summary row.
        QVector<float> loads(250, 400.0f);
        QVector<float> disp;
        for (int i = 0; i < 250; ++i)
            disp << 0.01f * i;
        SetSummary(m_exp->m_Data.m_vecZtable, {{400, 2.49f}});
        SetReadings(*m_exp, loads, disp, disp);
        break;
    }
    case 6:
        // Without modulus, ratio and diameter the conversion for the combined charts has no valid
        // result; the check at the end of this test expects no points at all.
        m_exp->m_SetPeg.m_fModulus = 0;
        m_exp->m_SetPeg.m_fRatio = 0;
        m_exp->m_SetInit.m_fPileD = 0;
        SetSummary(m_exp->m_Data.m_vecZtable, {{100, 1}, {200, 2}});
        SetReadings(*m_exp, {100, 200}, {1, 2});
        break;
    case 7:
        // Loads below zero have no logarithm, so the s-lgQ kind cannot place these rows.
        SetSummary(m_exp->m_Data.m_vecZtable, {{-100, -1}, {-50, 0.5f}});
        SetReadings(*m_exp, {-100, -100, -50}, {-1, -0.5f, 0.5f});
        break;
    }

    QElapsedTimer timer;
    timer.start();
    // All five kinds are painted for each fixture, including those that make little sense for the
    // test type, since the graph may be set to any of them.
    for (int kind = 0; kind < 5; ++kind) {
        CGraph graph;
        graph.SetType(kind);
        const QImage img = Paint(graph);
        // The outline must appear whatever the data are.
        QCOMPARE(img.pixelColor(0, 0), kBlack);
        QVERIFY(std::isfinite(graph.TopX()) || graph.TopX() == 0.0f);
        // An infinite or NaN range would spoil all positions computed from it, so the tops must
        // stay finite even for the fixtures with infinity and NaN.
        QVERIFY(std::isfinite(graph.TopY()));
    }
    // The limit covers all five kinds together and catches loops that run over a huge range of
    // ticks or records.
    QVERIFY2(timer.elapsed() < 5000, "painting a degenerate test took too long");
    if (fixture == 6) {
        CGraph comb;
        // Kind 3 is the combined Q-s chart, whose list is filled by the conversion that needs the
        // pile parameters.
        comb.SetType(3);
        Paint(comb);
        QVERIFY(comb.DotsComb().isEmpty());
    }
}

QTEST_MAIN(TestGraph)
#include "tst_graph.moc"
