/*
 * Paints one of five charts of a load test, chosen by m_iType, from a private copy of the test's
 * data. Each paint starts afresh: ClearLists() empties the derived lists, then a data step fills
 * the dots, a scaling step takes m_fTopX and m_fTopY from them, and a drawing step sets the axis
 * lengths in pixels and places the points. That order is needed, as each step reads what the one
 * before left in the members. Titles are drawn at once, while tick labels are queued and drawn
 * last, where room is left. CGraphGeometry does the rounding and placing.
 */
#include "CGraph.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CPileConversion.h"

#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace {
// Held in m_fTimeMark until SetTimeMarks() hands that array to CGraphGeometry together with the
// test's own times.
const float kInitialMarks[11] = {0, 5, 15, 30, 45, 60, 90, 120, 150, 180, 210};

// The font of the tick labels and titles by the load scale of the test.
QFont FontForMaxLoad(float maxLoad)
{
    // The limits are exclusive: 999 takes m_font5, 1000 takes m_font6 and 10000 takes m_font7. A
    // NaN fails both comparisons and ends at m_font7.
    if (maxLoad < 1000.0f)
        return gCtrlInfo.m_font5;
    if (maxLoad < 10000.0f)
        return gCtrlInfo.m_font6;
    return gCtrlInfo.m_font7;
}

QString LoadText(double v)
{
    // Cuts the fraction off instead of rounding, so 149.9 reads 149 and not 150.
    return QString::number(std::trunc(v), 'f', 0);
}
} // namespace

CGraph::CGraph(QWidget* parent)
    : QWidget(parent), m_iType(0), m_bShow(true), m_bSensorUp(false), m_iXLen(0), m_iYLen(0), m_iTicks(10),
      m_fMaxX(0), m_fMaxY(0), m_fTopX(0), m_fTopY(0), m_iArrowW(4), m_iArrowL(5), m_fXFrac(0.9f),
      m_fYFrac(0.8f), m_iLoadCount(0)
{
    for (int k = 0; k < 11; ++k)
        m_fTimeMark[k] = kInitialMarks[k];
    for (float& t : m_fRecTime)
        t = 0.0f;
}

void CGraph::SetType(int kind)
{
    // Asks for no repaint; the new kind shows at the next paint event, and so does a change by
    // SetShow().
    m_iType = kind;
}

void CGraph::SetShow(bool on)
{
    m_bShow = on;
}

void CGraph::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (!m_bShow)
        return;

    // Copy first, draw afterwards: the test's data lock is never held while
    // this widget paints, and every list is rebuilt from this paint's copy so
    // nothing of a previously shown test survives.
    m_src = TakeSource();
    // Has to run before the loop below, because it empties m_dotQs2 too, and the data steps of the
    // kinds do not fill that list again.
    ClearLists();
    m_bSensorUp = m_src.bSensorUp;
    // A horizontal test gets no second curve here; SetGraphData1() takes vecZ2 in place of vecZ1
    // for it.
    if (m_bSensorUp && !m_src.vecZ2.isEmpty() && !IsHorizontal()) {
        for (const Ztable_Struct& row : m_src.vecZ2) {
            Dot_Struct d;
            d.x = row.fKongZai;
            d.y = row.fLeiJi;
            m_dotQs2.append(d);
        }
    }

    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(QBrush(m_src.clrBg));
    // The outline reaches one pixel beyond the size given, so the full width and height would put
    // the right and bottom edges outside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.setBrush(Qt::NoBrush);

    m_rcPlot = CGraphGeometry::PlotRect(width(), height());
    painter.setFont(FontForMaxLoad(m_src.fMaxLoad));
    // Both label lists must be empty before drawing starts, or labels of the last paint would take
    // room from those of this one.
    m_labels.clear();
    m_pendingTicks.clear();

    switch (m_iType) {
    case 0:
        SetGraphData1();
        InitMaxXY1();
        DrawGraph1(&painter);
        break;
    case 1:
        SetGraphData2();
        InitMaxXY2();
        DrawGraph2(&painter);
        break;
    case 2:
        SetGraphData3();
        InitMaxXY3();
        DrawGraph3(&painter);
        break;
    case 3:
        // Without bAnyGroupOne the two combined kinds leave just the background and its outline.
        if (m_src.bAnyGroupOne) {
            SetGraphData4();
            InitMaxXY4();
            DrawGraph4(&painter);
        }
        break;
    case 4:
        if (m_src.bAnyGroupOne) {
            SetGraphData5();
            InitMaxXY5();
            DrawGraph5(&painter);
        }
        break;
    default:
        break;
    }
    // Comes last because the titles must be in m_labels before a tick label looks for room.
    DrawPendingTicks(&painter);
}

void CGraph::DrawTitle(QPainter* p, int x, int baseline, const QString& text) const
{
    const QFontMetrics fm(p->font());
    const int w = fm.horizontalAdvance(text);
    const int h = fm.ascent() + fm.descent();
    // Shifts a title that would run over the edge back inside. In a widget 400 wide, a text of 60
    // asked for at 380 starts at 339. The qMax() keeps the upper bound from falling below 1 when
    // the text is wider than the widget.
    const int left = qBound(1, x, qMax(1, width() - 1 - w));
    const int top = qBound(1, baseline - fm.ascent(), qMax(1, height() - 1 - h));
    const QRect r(left, top, w, h);
    p->drawText(r, Qt::AlignCenter, text);
    m_labels.append(Label{r, text, true});
}

void CGraph::DrawTick(QPainter* p, int x, int baseline, const QString& text) const
{
    const QFontMetrics fm(p->font());
    // Measures with the painter's present font and draws nothing yet, so the font must not change
    // before DrawPendingTicks(). Here x is the left edge of the text, not its centre.
    m_pendingTicks.append(
        Label{QRect(x, baseline - fm.ascent(), fm.horizontalAdvance(text), fm.ascent() + fm.descent()), text,
              false});
}

void CGraph::DrawTickIn(QPainter* p, const QRect& box, const QString& text) const
{
    // DrawCyclic() passes an empty text for columns that have no level to show.
    if (text.isEmpty())
        return;
    const QFontMetrics fm(p->font());
    const QRect tight = fm.boundingRect(box, Qt::AlignCenter, text);
    // The box's own centre line, with the font's full height.
    const int h = fm.ascent() + fm.descent();
    // A box from 92 to 112 is 21 high; with a font 15 high the text starts at 92 + 3 = 95.
    const QRect r(tight.left(), box.top() + (box.height() - h) / 2, tight.width(), h);
    m_pendingTicks.append(Label{r, text, false});
}

void CGraph::DrawPendingTicks(QPainter* p) const
{
    PenText(p);
    const QRect inside(1, 1, width() - 2, height() - 2);
    // The order of queueing is the order of priority: of two labels that collide, the one queued
    // first stays. A label that does not fit wholly inside is left out and not moved, since a
    // shifted number would stand at the wrong tick.
    for (const Label& tick : m_pendingTicks) {
        if (!inside.contains(tick.rect))
            continue;
        // A few pixels apart, so that two numbers never read as one.
        const QRect room = tick.rect.adjusted(-3, 0, 3, 0);
        bool free = true;
        for (const Label& placed : m_labels) {
            if (room.intersects(placed.rect)) {
                free = false;
                break;
            }
        }
        if (!free)
            continue;
        p->drawText(tick.rect, Qt::AlignCenter, tick.text);
        // Only a label that was drawn takes up room; one that was left out does not block those
        // after it.
        m_labels.append(tick);
    }
    m_pendingTicks.clear();
}

void CGraph::ClearLists()
{
    m_dotQs.clear();
    m_dotLgQ.clear();
    m_dotSt.clear();
    m_fStageTime.clear();
    m_dotQs2.clear();
    m_dotSt2.clear();
    m_dotComb.clear();
    m_dotCombSt.clear();
    m_zComb.clear();
    m_iLoadCount = 0;
    m_fMaxX = m_fMaxY = 0.0f;
    m_fTopX = m_fTopY = 0.0f;
    m_iXLen = m_iYLen = 0;
}

// ---- shared pieces ----

CGraph::Layout CGraph::GetLayout() const
{
    // The layout fixes where the load or time axis lies: at the bottom with the curve rising for
    // uplift, in the middle with room both ways for balanced, at the top with the curve falling
    // for ordinary.
    switch (m_src.nExpType) {
    case 1:
    case 2:
        return LayoutUplift;
    case 3:
        return LayoutBalanced;
    default:
        return LayoutOrdinary;
    }
}

// The fallback of 1 makes the kPa figures equal to the loads in kN. A negative area of usable size
// is passed on as it is.
float CGraph::Area() const
{
    // The record never holds a zero area; a copy from an odd file still must
    // not divide by one.
    if (!std::isfinite(m_src.fArea) || std::fabs(m_src.fArea) < 1e-5f)
        return 1.0f;
    return m_src.fArea;
}

float CGraph::ShownX(float load) const
{
    // Scaling, ticks and curves must all go through this, or points and tick marks would part in
    // kPa. A load of 500 on an area of 2 is shown as 250.
    return m_src.bKPa ? load / Area() : load;
}

QString CGraph::LoadUnitText(const char* kn, const char* kpa) const
{
    return QString::fromUtf8(m_src.bKPa ? kpa : kn);
}

void CGraph::ScanMax(const QVector<Dot_Struct>& dots, bool loadX, const QVector<Dot_Struct>* second)
{
    // Starting at zero means that negative values never count: if no value is above zero, the
    // maximum stays 0. Values that are not finite are passed over, as one infinity would flatten
    // the whole curve. The second list adds y values only, row by row beside the first.
    m_fMaxX = 0.0f;
    m_fMaxY = 0.0f;
    for (int i = 0; i < dots.size(); ++i) {
        const float x = loadX ? ShownX(dots[i].x) : dots[i].x;
        if (std::isfinite(x) && x > m_fMaxX)
            m_fMaxX = x;
        if (std::isfinite(dots[i].y) && dots[i].y > m_fMaxY)
            m_fMaxY = dots[i].y;
        if (second && i < second->size()) {
            const float y2 = (*second)[i].y;
            if (std::isfinite(y2) && y2 > m_fMaxY)
                m_fMaxY = y2;
        }
    }
}

void CGraph::SetTimeMarks()
{
    CGraphGeometry::TimeMarks(m_src.nJiaZaiTime, m_fTimeMark);
}

void CGraph::BuildStageTimes()
{
    // Needs SetTimeMarks() first, as the record times come from m_fTimeMark. The stage times then
    // come from m_fRecTime, which DrawLogTimeTicks() also uses for its marks.
    CGraphGeometry::RecordTimes(m_fTimeMark, m_src.nJiaZaiTime, m_fRecTime);
    m_fStageTime = CGraphGeometry::StageTimes(m_src.vecLoad, m_fRecTime, m_src.nJiaZaiTime[8]);
}

// The result is a sign for pixel rows, which grow downwards: 1 draws below the axis and -1 above
// it. When m_bSensorUp is set the first curve goes up, and callers give the second one the
// opposite sign.
int CGraph::Direction() const
{
    // Only downward gauges: their curve goes below the middle line.
    if (!m_bSensorUp && m_src.nGroupOne > 0)
        return 1;
    return -1;
}

// The tick and marker helpers switch between this pen and PenText() and do not restore the earlier
// one, so a caller sets its pen again before it draws.
void CGraph::PenLine(QPainter* p) const
{
    p->setPen(m_src.clrLine);
    p->setBrush(Qt::NoBrush);
}

void CGraph::PenText(QPainter* p) const
{
    p->setPen(m_src.clrText);
    p->setBrush(Qt::NoBrush);
}

void CGraph::DrawXAxis(QPainter* p, int axisY) const
{
    const int left = m_rcPlot.left();
    const int end = m_rcPlot.right() - 10;
    p->drawLine(left, axisY, end, axisY);
    p->drawLine(end, axisY, end - m_iArrowL, axisY - m_iArrowW);
    p->drawLine(end, axisY, end - m_iArrowL, axisY + m_iArrowW);
}

// The tip of the arrow is at endY and its two strokes run back against dir: with endY 20, dir -1
// and an arrow length of 5 they end at 25, below the tip.
void CGraph::DrawYAxis(QPainter* p, int fromY, int endY, int dir) const
{
    const int left = m_rcPlot.left();
    p->drawLine(left, fromY, left, endY);
    p->drawLine(left, endY, left - m_iArrowW, endY - m_iArrowL * dir);
    p->drawLine(left, endY, left + m_iArrowW, endY - m_iArrowL * dir);
}

void CGraph::DrawYTicks(QPainter* p, int origin, int dir, int yLen, int count, int decimals) const
{
    const int left = m_rcPlot.left();
    // Whole pixels per tick. The callers give AxisLength() the same count when they set yLen, and
    // the two must be changed together.
    const int step = count > 0 ? yLen / count : 0;
    for (int k = 1; k <= count; ++k) {
        const int y = origin + k * step * dir;
        // Of 50 ticks every fifth is long and labelled, which makes ten labels; with another count
        // it is every second one, so six ticks carry three.
        const bool major = count == 50 ? (k % 5 == 0) : (k % 2 == 0);
        PenLine(p);
        p->drawLine(left - (major ? 5 : 3), y, left, y);
        if (major) {
            PenText(p);
            DrawTickIn(p, QRect(QPoint(0, y - 8), QPoint(left, y + 12)),
                       CGraphGeometry::TickLabel(k, count, m_fTopY, decimals));
        }
    }
}

void CGraph::DrawZeroLeft(QPainter* p, int y, const QString& text) const
{
    PenText(p);
    // The same box as in DrawYTicks(), so the zero stands in one column with the labels of the
    // vertical axis.
    DrawTickIn(p, QRect(QPoint(0, y - 8), QPoint(m_rcPlot.left(), y + 12)), text);
}

void CGraph::DrawLoadTicks(QPainter* p, const QVector<Dot_Struct>& dots, int axisY, int tickDir, int labelY,
                           bool centreZero) const
{
    const int left = m_rcPlot.left();
    const int unit = m_iXLen / 10;
    // Ends at the point PeakIndex() names: the points after it are drawn in the curve but get no
    // tick.
    const int count = dots.isEmpty() ? 0 : CGraphGeometry::PeakIndex(dots) + 1;

    PenLine(p);
    p->drawLine(left, axisY, left, axisY + 3 * tickDir);
    // With the axis in the middle of the chart the zero belongs to both halves, so it goes to the
    // left of the vertical axis and not under it.
    if (centreZero)
        DrawZeroLeft(p, axisY, QStringLiteral("0"));
    else {
        PenText(p);
        DrawTick(p, left - 10, labelY, QStringLiteral("0"));
    }

    for (int i = 0; i < count; ++i) {
        // Ticks and labels follow the shown unit, so that they stand under the
        // points they name also in kPa.
        const float v = ShownX(dots[i].x);
        // Uses m_iXLen, through unit, and m_fTopX, so both must be set before the ticks are drawn.
        const int x = CGraphGeometry::PlaceLoadTick(left, unit, v, m_fTopX);
        PenLine(p);
        p->drawLine(x, axisY, x, axisY + 3 * tickDir);
        // A point without a label keeps its tick mark.
        if (!CGraphGeometry::IsLabelledBranchPoint(i, count))
            continue;
        const QString text = LoadText(v);
        // A load that reads 0 gets the same box as the zero queued above, and DrawPendingTicks()
        // then draws only the first of the two.
        if (centreZero && text == QLatin1String("0"))
            DrawZeroLeft(p, axisY, text);
        else {
            PenText(p);
            DrawTick(p, x - 10, labelY, text);
        }
    }
}

void CGraph::DrawLogTimeTicks(QPainter* p, int xLen, int axisY, int tickDir, int labelY,
                              bool centreZero) const
{
    const int left = m_rcPlot.left();
    for (int k = 0; k <= 10; ++k) {
        // Tick 0 is the origin, which has no place on a logarithmic scale; ticks 1 to 10 stand at
        // record times 0 to 9.
        const int x = k == 0 ? left : CGraphGeometry::PlaceLog(left, xLen, m_fRecTime[k - 1], m_fTopX);
        PenLine(p);
        p->drawLine(x, axisY, x, axisY + 3 * tickDir);
        QString text;
        if (!CGraphGeometry::TimeTickLabel(k, m_fRecTime, text))
            continue;
        if (centreZero && text == QLatin1String("0"))
            DrawZeroLeft(p, axisY, text);
        else {
            PenText(p);
            DrawTick(p, k == 0 ? x - 5 : x - 10, labelY, text);
        }
    }
}

void CGraph::DrawDecadeTicks(QPainter* p, int axisY, int tickDir, int labelY, bool centreZero) const
{
    const int left = m_rcPlot.left();
    const double lgTop = std::log10(double(m_fTopX));
    const QVector<int> decades = CGraphGeometry::Decades(m_fTopX);
    for (int k : decades) {
        int x = left;
        // With a top of 100 its logarithm is 2, so on an axis of 300 pixels decade 1 stands 150
        // from the left. A top of 1 has the logarithm 0 and would divide by zero; the tick then
        // stays at the left end.
        if (k > 0 && lgTop > 0.0)
            x = CGraphGeometry::ClampPixel(double(left) + std::floor(double(k) * m_iXLen / lgTop));
        PenLine(p);
        p->drawLine(x, axisY, x, axisY + 3 * tickDir);
        if (centreZero && k == 0)
            DrawZeroLeft(p, axisY, tr("0"));
        else {
            PenText(p);
            DrawTick(p, x - 10, labelY, CGraphGeometry::DecadeText(k));
        }
    }
}

// Leaves the text pen set, which is why the curve loops call PenLine() again for each segment.
void CGraph::DrawMarker(QPainter* p, int x, int y) const
{
    p->setPen(m_src.clrText);
    p->setBrush(QBrush(m_src.clrText));
    // The box (x - 3, y - 3) to (x + 2, y + 2), outline included.
    p->drawEllipse(x - 3, y - 3, 5, 5);
    p->setBrush(Qt::NoBrush);
}

void CGraph::DrawLinearCurve(QPainter* p, const QVector<Dot_Struct>& dots, int originY, int dir, bool logX,
                             int count)
{
    const int left = m_rcPlot.left();
    // The curve starts at the origin, so the first segment joins the corner of the axes to the
    // first reading. A skipped reading does not move prev, and the line runs straight on to the
    // next usable one.
    QPoint prev(left, originY);
    const int n = qMin(count, dots.size());
    for (int i = 0; i < n; ++i) {
        // A reading without a finite value has no place on the chart.
        if (!std::isfinite(dots[i].x) || !std::isfinite(dots[i].y))
            continue;
        const float sx = ShownX(dots[i].x);
        const int x = logX ? CGraphGeometry::PlaceLog(left, m_iXLen, sx, m_fTopX)
                           : CGraphGeometry::PlaceLinear(left, m_iXLen, sx, m_fTopX, 1);
        const int y = CGraphGeometry::PlaceLinear(originY, m_iYLen, dots[i].y, m_fTopY, dir);
        PenLine(p);
        p->drawLine(prev, QPoint(x, y));
        DrawMarker(p, x, y);
        prev = QPoint(x, y);
    }
}

QString CGraph::StageLabel(int reading, bool combined) const
{
    // The index of a dot serves as the index of its load. This holds because SetGraphData3() and
    // SetGraphData5() append one dot per reading from 0 on without a gap; a dot skipped there
    // would shift the labels after it.
    if (reading < 0 || reading >= m_src.vecLoad.size())
        return QString();
    float q = m_src.vecLoad[reading];
    if (combined) {
        const CPileConversion conv(m_src.fUpLen, m_src.fModulus, m_src.fDensity, m_src.fRatio, m_src.fPileD);
        float s = 0.0f;
        conv.Convert(q, 0.0f, false, q, s);
    }
    // A load of 1200 on an area of 0.5 reads 2400(kPa), and 1200(kN) when kPa is off.
    if (m_src.bKPa)
        return QStringLiteral("%1(kPa)").arg(double(q / Area()), 0, 'f', 0);
    return QStringLiteral("%1(kN)").arg(double(q), 0, 'f', 0);
}

// All stages lie in one list, and a time of 0.01 or less marks the start of the next. Times 0, 5,
// 15, 0, 5 give a line from 5 to 15 with the stage's load written at 15, then a lone labelled
// marker at the last 5.
void CGraph::DrawStageCurve(QPainter* p, const QVector<Dot_Struct>& dots, int originY, int dir, bool combined)
{
    const int left = m_rcPlot.left();
    const int n = dots.size();
    for (int i = 0; i < n; ++i) {
        const float t = dots[i].x;
        // Written as a negation so that a NaN time is skipped too. A time of zero could not be
        // placed on the logarithmic axis in any case.
        if (!(t > 0.01f) || !std::isfinite(t) || !std::isfinite(dots[i].y))
            continue; // the first reading of a stage is not drawn, nor one without a value
        const int x = CGraphGeometry::PlaceLog(left, m_iXLen, t, m_fTopX);
        const int y = CGraphGeometry::PlaceLinear(originY, m_iYLen, dots[i].y, m_fTopY, dir);
        // Tests the next dot as strictly as the loop tests its own, so a line never leads to a dot
        // that will be skipped.
        const bool joined = i + 1 < n && dots[i + 1].x > 0.01f && std::isfinite(dots[i + 1].x) &&
                            std::isfinite(dots[i + 1].y);
        if (joined) {
            const int x2 = CGraphGeometry::PlaceLog(left, m_iXLen, dots[i + 1].x, m_fTopX);
            const int y2 = CGraphGeometry::PlaceLinear(originY, m_iYLen, dots[i + 1].y, m_fTopY, dir);
            PenLine(p);
            p->drawLine(x, y, x2, y2);
            DrawMarker(p, x, y);
        } else {
            DrawMarker(p, x, y);
            PenText(p);
            // Drawn at once and not entered in m_labels, so tick labels take no account of it.
            p->drawText(x + 10, y, StageLabel(i, combined));
        }
    }
}

int CGraph::DrawBalancedFrame(QPainter* p)
{
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int bottom = m_rcPlot.bottom();
    // For a plot from 40 to 339 this gives 40 + 150 = 190. Callers use the returned row as the
    // zero line for ticks and curves.
    const int middle = top + (bottom + 1 - top) / 2;
    // Each half has four fifths of its own half height for the scale. Both halves share this
    // length and m_fTopY, so equal movements up and down look equal.
    m_iYLen = CGraphGeometry::AxisLength(bottom - top + 1, 0.5 * 0.8, 50);
    PenLine(p);
    DrawXAxis(p, middle);
    DrawYAxis(p, middle, top, -1);
    DrawYAxis(p, middle, bottom, 1);
    DrawYTicks(p, middle, -1, m_iYLen, 50, 1);
    DrawYTicks(p, middle, 1, m_iYLen, 50, 1);
    PenText(p);
    DrawTitle(p, left - 20, top - 14, QStringLiteral("s(mm)"));
    DrawTitle(p, left - 20, bottom + 14, QStringLiteral("s(mm)"));
    return middle;
}

// The axis must lie on the edge that dir points away from: the bottom for -1, the top for 1. The
// two axis lines take the pen the caller has set. Curves must wait for this call, as it sets
// m_iYLen.
void CGraph::DrawSideFrame(QPainter* p, int axisY, int dir, const QString& yTitle)
{
    const int top = m_rcPlot.top();
    const int bottom = m_rcPlot.bottom();
    m_iYLen = CGraphGeometry::AxisLength(bottom - top + 1, 0.8, 50);
    DrawXAxis(p, axisY);
    DrawYAxis(p, axisY, dir < 0 ? top : bottom, dir);
    DrawYTicks(p, axisY, dir, m_iYLen, 50, 1);
    PenText(p);
    DrawTitle(p, m_rcPlot.left() - 20, dir < 0 ? top - 14 : bottom + 14, yTitle);
}

// ---- kind 0: Q-s ----

void CGraph::SetGraphData1()
{
    m_dotQs.clear();
    if (m_src.vecZ1.isEmpty())
        return;
    // A horizontal test with m_bSensorUp shows the second table instead of the first, yet an empty
    // vecZ1 has already ended the function above.
    const QVector<Ztable_Struct>& rows = (IsHorizontal() && m_bSensorUp) ? m_src.vecZ2 : m_src.vecZ1;
    m_dotQs.reserve(rows.size());
    for (const Ztable_Struct& row : rows) {
        Dot_Struct d;
        d.x = row.fKongZai;
        d.y = row.fLeiJi;
        m_dotQs.append(d);
    }
}

int CGraph::InitMaxXY1()
{
    // The second curve counts towards the same maximum, so one vertical scale fits both.
    ScanMax(m_dotQs, true, (m_bSensorUp && !IsHorizontal()) ? &m_dotQs2 : nullptr);
    m_fTopX = CGraphGeometry::UsableTop(CGraphGeometry::TenStepTop(m_fMaxX), 10.0f);
    m_fTopY = CGraphGeometry::HalfMmTop(m_fMaxY);
    return 1;
}

void CGraph::DrawGraph1(QPainter* p)
{
    if (m_dotQs.isEmpty())
        return;
    if (IsHorizontal() && m_src.nCycleMode == 0) {
        DrawCyclic(p);
        return;
    }
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int right = m_rcPlot.right();
    const int bottom = m_rcPlot.bottom();
    const Layout layout = GetLayout();
    // ClearLists() has set both axis lengths to 0. This one must be set before ticks and curves
    // are placed; the frame functions set the vertical one.
    m_iXLen = CGraphGeometry::AxisLength(right - left + 1, 0.9, 10);

    if (layout == LayoutBalanced) {
        const int middle = DrawBalancedFrame(p);
        DrawLoadTicks(p, m_dotQs, middle, 1, middle + 25, true);
        PenText(p);
        DrawTitle(p, right - 5, middle + 1, LoadUnitText("Q(kN)", "p(kPa)"));
        const int dir = Direction();
        DrawLinearCurve(p, m_dotQs, middle, dir, false, m_dotQs.size());
        if (m_bSensorUp)
            DrawLinearCurve(p, m_dotQs2, middle, -dir, false, m_dotQs2.size());
        return;
    }

    const bool uplift = layout == LayoutUplift;
    const int axisY = uplift ? bottom : top;
    const int dir = uplift ? -1 : 1;
    PenLine(p);
    if (uplift)
        DrawSideFrame(p, axisY, dir, tr("δ(mm)"));
    else
        DrawSideFrame(p, axisY, dir, IsHorizontal() ? QStringLiteral("Y0(mm)") : QStringLiteral("s(mm)"));
    // Ticks and labels point away from the curve: below an axis at the bottom, above one at the
    // top.
    DrawLoadTicks(p, m_dotQs, axisY, uplift ? 1 : -1, uplift ? bottom + 25 : top - 15, false);
    PenText(p);
    QString xTitle;
    if (uplift)
        xTitle = LoadUnitText("U(kN)", "U(kPa)");
    else if (IsHorizontal())
        xTitle = LoadUnitText("H(kN)", "H(kPa)");
    else
        xTitle = LoadUnitText("Q(kN)", "p(kPa)");
    DrawTitle(p, right - 5, axisY + 1, xTitle);
    DrawLinearCurve(p, m_dotQs, axisY, dir, false, m_dotQs.size());
}

void CGraph::DrawCyclic(QPainter* p)
{
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int right = m_rcPlot.right();
    const int bottom = m_rcPlot.bottom();
    // The top 40 pixels form a strip with one column per load level, holding its arrows, its level
    // and its end time. The displacement axis and the curve start below it.
    const int y40 = top + 40;

    PenLine(p);
    p->drawLine(left, top, right - 10, top);
    p->drawLine(left, top, left, top + 40);
    DrawYAxis(p, y40, bottom, 1);
    DrawXAxis(p, y40);
    PenText(p);
    DrawTitle(p, right - 10, top, tr("t(h)"));
    DrawTick(p, left, top, tr("0"));

    QVector<float> loads;
    loads.reserve(m_dotQs.size());
    for (const Dot_Struct& d : m_dotQs)
        loads.append(d.x);
    // Before the first level above zero the chart still gets one column.
    const int levels = qMax(1, CGraphGeometry::CyclicLevelCount(loads));
    m_iXLen = CGraphGeometry::AxisLength(right - left + 1, 0.9, levels);
    const int w = m_iXLen / levels;
    // The strip is taken off first, so the vertical scale is fitted to the part that is left.
    m_iYLen = CGraphGeometry::AxisLength((bottom - top + 1) - 40, 0.8, 50);

    const int loadTime = m_src.nJiaZaiTime[0];
    const int unloadTime = m_src.nJiaZaiTime[1];
    // One level lasts all its cycles: 5 cycles of 4 minutes on and 2 off make 30 minutes, so the
    // columns end at 0.5, 1.0 and 1.5 hours.
    const double levelMinutes = double(m_src.nCycleNum) * double(loadTime + unloadTime);
    // Two thirds of the strip hold the arrows, one down and one up; the last third holds the
    // level's number.
    const double arrow = 80.0 / 3.0;
    for (int k = 0; k < levels; ++k) {
        const int x0 = left + k * w;
        const double cx = x0 + w / 2.0;
        PenLine(p);
        p->drawLine(x0 + w, top, x0 + w, top + 40);
        p->drawLine(int(cx - 2), top + 2, int(cx - 2), int(top + arrow - 2));
        p->drawLine(int(cx - 2), int(top + arrow - 2), int(cx - 4), int(top + arrow - 4));
        p->drawLine(int(cx + 2), top + 2, int(cx + 2), int(top + arrow - 2));
        p->drawLine(int(cx + 2), top + 2, int(cx + 4), top + 4);
        PenText(p);
        // Only 20 custom levels exist; further columns carry no level label.
        const QString level = k < 20 ? QString::number(double(m_src.fZiDingJia[k]), 'f', 0) : QString();
        DrawTickIn(p, QRect(QPoint(x0, int(top + arrow)), QPoint(x0 + w, top + 40)), level);
        DrawTick(p, x0 + w - 5, top, QString::number((k + 1) * levelMinutes / 60.0, 'f', 1));
    }

    DrawYTicks(p, y40, 1, m_iYLen, 50, 1);
    PenText(p);
    DrawTitle(p, left - 20, bottom + 14, QStringLiteral("Y0(mm)"));
    DrawTitle(p, right - 5, y40 + 1, LoadUnitText("H(kN)", "H(kPa)"));

    const QVector<int> xs =
        CGraphGeometry::CyclicPointX(m_dotQs, left, w, loadTime, unloadTime, m_src.nCycleNum);
    QPoint prev(left, y40);
    // Bounded by both lists, since the x positions come from a separate calculation. A reading
    // without a finite displacement is bridged by the line.
    for (int i = 0; i < m_dotQs.size() && i < xs.size(); ++i) {
        if (!std::isfinite(m_dotQs[i].y))
            continue;
        const QPoint pt(xs[i], CGraphGeometry::PlaceLinear(y40, m_iYLen, m_dotQs[i].y, m_fTopY, 1));
        PenLine(p);
        p->drawLine(prev, pt);
        DrawMarker(p, pt.x(), pt.y());
        prev = pt;
    }
}

// ---- kind 1: s-lgQ ----

void CGraph::SetGraphData2()
{
    // Comes first because everything below is derived from m_dotQs.
    SetGraphData1();
    m_dotLgQ.clear();
    m_iLoadCount = 0;
    if (m_src.vecZ1.isEmpty())
        return;
    if (IsHorizontal()) {
        if (m_src.nCycleMode == 0)
            m_dotLgQ = CGraphGeometry::GradientCyclic(m_dotQs, m_src.nCycleNum);
        else
            m_dotLgQ = CGraphGeometry::GradientMaintained(m_dotQs);
        return;
    }
    m_iLoadCount = CGraphGeometry::RisingBranchLength(m_dotQs);
    // Only the rising branch is kept, so the curve on the logarithmic axis does not run back when
    // the load is taken off.
    m_dotLgQ = m_dotQs.mid(0, m_iLoadCount);
}

int CGraph::InitMaxXY2()
{
    ScanMax(m_dotLgQ, true, (m_bSensorUp && !IsHorizontal()) ? &m_dotQs2 : nullptr);
    m_fTopX = CGraphGeometry::UsableTop(CGraphGeometry::TenStepTop(m_fMaxX), 10.0f);
    // A gradient in mm per unit of load is a different quantity from a movement in mm, so it has
    // its own rounding.
    m_fTopY = IsHorizontal() ? CGraphGeometry::GradientTop(m_fMaxY) : CGraphGeometry::HalfMmTop(m_fMaxY);
    return 1;
}

void CGraph::DrawGraph2(QPainter* p)
{
    if (IsHorizontal()) {
        DrawGradient(p);
        return;
    }
    if (m_dotQs.isEmpty() || m_dotLgQ.isEmpty())
        return;
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int right = m_rcPlot.right();
    const int bottom = m_rcPlot.bottom();
    const Layout layout = GetLayout();
    m_iXLen = CGraphGeometry::AxisLength(right - left + 1, 0.9, 10);

    if (layout == LayoutBalanced) {
        const int middle = DrawBalancedFrame(p);
        DrawDecadeTicks(p, middle, 1, middle + 25, true);
        PenText(p);
        DrawTitle(p, right - 5, middle + 1, LoadUnitText("lgQ(kN)", "lgp(kPa)"));
        const int dir = Direction();
        DrawLinearCurve(p, m_dotLgQ, middle, dir, true, m_dotLgQ.size());
        // m_dotQs2 holds all rows of its table, so it is cut to the length of the rising branch;
        // those are also the rows that ScanMax() measured.
        if (m_bSensorUp)
            DrawLinearCurve(p, m_dotQs2, middle, -dir, true, qMin(m_dotQs2.size(), m_dotLgQ.size()));
        return;
    }

    const bool uplift = layout == LayoutUplift;
    const int axisY = uplift ? bottom : top;
    const int dir = uplift ? -1 : 1;
    PenLine(p);
    DrawSideFrame(p, axisY, dir, uplift ? tr("δ(mm)") : QStringLiteral("s(mm)"));
    DrawDecadeTicks(p, axisY, uplift ? 1 : -1, uplift ? bottom + 25 : top - 15, false);
    PenText(p);
    DrawTitle(p, right - 5, axisY + 1,
              uplift ? LoadUnitText("lgU(kN)", "lgU(kPa)") : LoadUnitText("lgQ(kN)", "lgp(kPa)"));
    // The logarithmic placing here and the decade ticks use the same m_iXLen and m_fTopX, which
    // keeps points and ticks in line.
    DrawLinearCurve(p, m_dotLgQ, axisY, dir, true, m_dotLgQ.size());
}

void CGraph::DrawGradient(QPainter* p)
{
    if (m_dotLgQ.isEmpty())
        return;
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int right = m_rcPlot.right();
    const int bottom = m_rcPlot.bottom();
    m_iXLen = CGraphGeometry::AxisLength(right - left + 1, 0.9, 10);
    // The 6 is repeated in DrawYTicks() below, where the labels have three decimals because
    // gradients are small numbers.
    m_iYLen = CGraphGeometry::AxisLength(bottom - top + 1, 0.8, 6);

    PenLine(p);
    DrawYAxis(p, bottom, top, -1);
    DrawXAxis(p, bottom);
    DrawYTicks(p, bottom, -1, m_iYLen, 6, 3);
    PenText(p);
    DrawTitle(p, left - 20, top - 14, m_src.bKPa ? tr("ΔY0/ΔH(mm/kPa)") : tr("ΔY0/ΔH(mm/kN)"));
    // The load axis is linear here, unlike the logarithmic one of the other layouts of this kind.
    DrawLoadTicks(p, m_dotLgQ, bottom, 1, bottom + 25, false);
    PenText(p);
    DrawTitle(p, right - 5, bottom + 1, LoadUnitText("H(kN)", "H(kPa)"));
    DrawLinearCurve(p, m_dotLgQ, bottom, -1, false, m_dotLgQ.size());
}

// ---- kind 2: s-lgt per stage ----

void CGraph::SetGraphData3()
{
    SetTimeMarks();
    m_dotSt.clear();
    m_dotSt2.clear();
    m_fStageTime.clear();
    if (m_src.vecZ1.isEmpty())
        return;
    // Runs after SetTimeMarks() and before the loop, which pairs m_fStageTime with the
    // displacements by index.
    BuildStageTimes();

    const QVector<float>& disp = (IsHorizontal() && m_bSensorUp) ? m_src.vecX2 : m_src.vecX1;
    // Readings after the loading phase are left out of the curves.
    const int n = CGraphGeometry::LoadingPhaseCount(m_src.vecLoad);
    for (int i = 0; i < n && i < m_fStageTime.size(); ++i) {
        if (i >= disp.size())
            break; // a detail table shorter than the readings: no row to pair with
        Dot_Struct d;
        d.x = m_fStageTime[i];
        d.y = disp[i];
        m_dotSt.append(d);
        // Filled for all layouts, though DrawGraph3() draws it only in the balanced one;
        // SetGraphData5() reads it too. It may end earlier than m_dotSt, but equal indices mean
        // the same reading.
        if (m_bSensorUp && i < m_src.vecX2.size()) {
            Dot_Struct d2;
            d2.x = m_fStageTime[i];
            d2.y = m_src.vecX2[i];
            m_dotSt2.append(d2);
        }
    }
}

int CGraph::InitMaxXY3()
{
    ScanMax(m_dotSt, false, m_bSensorUp ? &m_dotSt2 : nullptr);
    m_fTopY = CGraphGeometry::HalfMmTop(m_fMaxY);
    // The axis reaches at least to the last time mark, and further when a reading is later: a last
    // mark of 120 and a reading at 150 give 150 before UsableTop().
    m_fTopX = CGraphGeometry::UsableTop(qMax(m_fTimeMark[10], m_fMaxX), 10.0f);
    return 1;
}

void CGraph::DrawGraph3(QPainter* p)
{
    if (m_dotSt.isEmpty())
        return;
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int right = m_rcPlot.right();
    const int bottom = m_rcPlot.bottom();
    const int spanX = right - left + 1;
    const Layout layout = GetLayout();

    if (layout == LayoutBalanced) {
        m_iXLen = CGraphGeometry::AxisLength(spanX, 0.9, 10);
        const int middle = DrawBalancedFrame(p);
        DrawLogTimeTicks(p, m_iXLen, middle, 1, middle + 20, true);
        PenText(p);
        DrawTitle(p, right - 5, middle - 1, QStringLiteral("lgt(min)"));
        const int dir = Direction();
        DrawStageCurve(p, m_dotSt, middle, dir, false);
        // The second gauge goes to the other side of the middle line, on the same time scale.
        if (m_bSensorUp)
            DrawStageCurve(p, m_dotSt2, middle, -dir, false);
        return;
    }

    const bool uplift = layout == LayoutUplift;
    const int axisY = uplift ? bottom : top;
    const int dir = uplift ? -1 : 1;
    m_iXLen = CGraphGeometry::AxisLength(spanX, 0.9, 0);
    PenLine(p);
    if (uplift)
        DrawSideFrame(p, axisY, dir, tr("δ(mm)"));
    else
        DrawSideFrame(p, axisY, dir, IsHorizontal() ? tr("H(mm)") : QStringLiteral("s(mm)"));
    DrawLogTimeTicks(p, m_iXLen, axisY, uplift ? 1 : -1, uplift ? bottom + 20 : axisY - 10, false);
    PenText(p);
    DrawTitle(p, right - 5, uplift ? bottom - 1 : axisY + 1, QStringLiteral("lgt(min)"));
    DrawStageCurve(p, m_dotSt, axisY, dir, false);
}

// ---- kind 3: combined Q-s ----

void CGraph::SetGraphData4()
{
    SetGraphData1();
    m_dotComb.clear();
    m_zComb.clear();
    m_bSensorUp = m_src.bSensorUp;
    m_zComb = m_bSensorUp ? m_src.vecZ2 : m_src.vecZ1;

    const CPileConversion conv(m_src.fUpLen, m_src.fModulus, m_src.fDensity, m_src.fRatio, m_src.fPileD);
    // m_dotComb stays empty then, and DrawGraph4() draws nothing. m_zComb is already filled, so
    // SetGraphData5() must make this test again for itself.
    if (!conv.IsValid())
        return; // a zero modulus, diameter or ratio has no equivalent curve
    m_dotComb.reserve(m_zComb.size());
    for (const Ztable_Struct& row : m_zComb) {
        Dot_Struct d;
        conv.Convert(row.fKongZai, row.fLeiJi, true, d.x, d.y);
        m_dotComb.append(d);
    }
}

int CGraph::InitMaxXY4()
{
    // Measures the converted points, so the scale belongs to the equivalent curve and not to the
    // measured one.
    ScanMax(m_dotComb, true, nullptr);
    m_fTopX = CGraphGeometry::UsableTop(CGraphGeometry::TenStepTop(m_fMaxX), 10.0f);
    m_fTopY = CGraphGeometry::HalfMmTop(m_fMaxY);
    return 1;
}

void CGraph::DrawGraph4(QPainter* p)
{
    if (m_dotComb.isEmpty())
        return;
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int right = m_rcPlot.right();
    m_iXLen = CGraphGeometry::AxisLength(right - left + 1, 0.9, 10);

    p->setPen(QColor(0, 0, 0)); // this kind's axes stay black whatever the line colour
    DrawSideFrame(p, top, 1, tr("合s(mm)"));
    DrawLoadTicks(p, m_dotComb, top, -1, top - 15, false);
    PenText(p);
    DrawTitle(p, right - 5, top + 1, m_src.bKPa ? tr("合p(kPa)") : tr("合Q(kN)"));
    DrawLinearCurve(p, m_dotComb, top, 1, false, m_dotComb.size());
}

// ---- kind 4: combined s-lgt ----

void CGraph::SetGraphData5()
{
    // The two calls supply the input: the first fills m_zComb, the second m_dotSt and m_dotSt2,
    // which are converted below.
    SetGraphData4();
    SetGraphData3();
    m_bSensorUp = m_src.bSensorUp;
    SetTimeMarks();
    m_dotCombSt.clear();
    m_fStageTime.clear();
    if (m_zComb.isEmpty())
        return;
    BuildStageTimes();

    const CPileConversion conv(m_src.fUpLen, m_src.fModulus, m_src.fDensity, m_src.fRatio, m_src.fPileD);
    if (!conv.IsValid())
        return;
    const QVector<Dot_Struct>& measured = m_bSensorUp ? m_dotSt2 : m_dotSt;
    const int n = CGraphGeometry::LoadingPhaseCount(m_src.vecLoad);
    // The three lists may differ in length, and the shortest ends the loop.
    for (int i = 0; i < n && i < measured.size() && i < m_fStageTime.size(); ++i) {
        Dot_Struct d;
        float q = 0.0f;
        d.x = m_fStageTime[i];
        // Only the converted displacement is kept, as the horizontal axis is time; the converted
        // load in q is dropped and StageLabel() works it out again for the text.
        conv.Convert(m_src.vecLoad[i], measured[i].y, true, q, d.y);
        m_dotCombSt.append(d);
    }
}

int CGraph::InitMaxXY5()
{
    ScanMax(m_dotCombSt, false, nullptr);
    m_fTopY = CGraphGeometry::HalfMmTop(m_fMaxY);
    m_fTopX = CGraphGeometry::UsableTop(qMax(m_fTimeMark[10], m_fMaxX), 10.0f);
    return 1;
}

void CGraph::DrawGraph5(QPainter* p)
{
    if (m_dotCombSt.isEmpty())
        return;
    const int left = m_rcPlot.left();
    const int top = m_rcPlot.top();
    const int right = m_rcPlot.right();
    m_iXLen = CGraphGeometry::AxisLength(right - left + 1, 0.9, 0);

    PenLine(p);
    DrawSideFrame(p, top, 1, tr("合s(mm)"));
    DrawLogTimeTicks(p, m_iXLen, top, -1, top - 10, false);
    PenText(p);
    DrawTitle(p, right - 5, top, QStringLiteral("lgt(min)"));
    // The last argument makes the stage labels show the converted load, to match the converted
    // curve.
    DrawStageCurve(p, m_dotCombSt, top, 1, true);
}
