/*
 * Turns measured loads, displacements and times into the pixel positions, axis tops, tick labels
 * and gradient points a plot needs. Every result depends on the arguments alone. Axis tops are
 * raised to a value that the ticks divide evenly, and the placing functions then scale by such a
 * top and finish in ClampPixel. The stage times form a chain: TimeMarks sums the intervals,
 * RecordTimes builds its table from those marks, and RecordTime and StageTimes read the table, so
 * they must run in that order.
 */
#include "CGraphGeometry.h"

#include <cmath>

namespace {
// Beyond this a double has no fraction left and "the next multiple" is the
// value itself.
const double kExactLimit = 9007199254740992.0; // 2^53
// Pixel coordinates are kept well inside what QPainter and int arithmetic take.
const double kPixelLimit = 1000000.0;
} // namespace

QRect CGraphGeometry::PlotRect(int w, int h)
{
    const int left = int(0.1 * double(w));
    const int top = int(0.1 * double(h));
    // QRect built from two points includes both corners, hence the -1: a width of 500 gives 50 to
    // 449, exactly 400 pixels.
    const int right = left + int(0.8 * double(w)) - 1;
    const int bottom = top + int(0.8 * double(h)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int CGraphGeometry::RaiseToMultiple(int n, int m)
{
    if (m <= 0)
        return n;
    const int r = n % m;
    if (r == 0)
        return n;
    // The remainder takes the sign of n, so both cases move upwards: with m = 5, 7 becomes 10 and
    // -7 becomes -5.
    return r > 0 ? n + (m - r) : n - r;
}

int CGraphGeometry::AxisLength(int span, double frac, int multiple)
{
    const double len = std::floor(double(span) * frac);
    // Clamping comes first because the raise works in int; the length can therefore pass the pixel
    // limit by less than one multiple.
    return RaiseToMultiple(ClampPixel(len), multiple);
}

float CGraphGeometry::TenStepTop(float maxX)
{
    if (!std::isfinite(maxX))
        return 0.0f;
    double v = maxX;
    const double whole = std::trunc(v);
    // Past this size the remainder step has no meaning, so the value stands as its own top.
    if (std::fabs(whole) >= kExactLimit)
        return maxX;
    const double r = std::fmod(whole, 10.0);
    if (r > 0.0)
        v += 10.0 - r;
    else if (r < 0.0)
        v -= r;
    return float(v);
}

// Works in tenths so that steps of 0.5 become whole steps of 5: 2.13 reads as 21 tenths, rises to
// 25 and gives 2.5. The result is at least 1.
float CGraphGeometry::HalfMmTop(float maxY)
{
    if (!std::isfinite(maxY))
        return 1.0f;
    // The one-decimal text is what the user sees on the last label; its tenths
    // are an exact integer, so round away the binary noise of the read-back.
    const double tenths = std::round(QString::number(maxY, 'f', 1).toDouble() * 10.0);
    if (!std::isfinite(tenths))
        return 1.0f;
    double n = tenths;
    if (std::fabs(n) < kExactLimit) {
        const double r = std::fmod(n, 5.0);
        if (r > 0.0)
            n += 5.0 - r;
        else if (r < 0.0)
            n -= r;
    }
    const float top = float(n / 10.0);
    return top < 1.0f ? 1.0f : top;
}

float CGraphGeometry::GradientTop(float maxY)
{
    const float scaled = maxY * 1000.0f;
    if (!std::isfinite(scaled))
        return 0.006f;
    double n = std::floor(double(scaled));
    if (std::fabs(n) < kExactLimit) {
        const double r = std::fmod(n, 6.0);
        if (r > 0.0)
            n += 6.0 - r;
        else if (r < 0.0)
            n -= r;
    }
    if (n < 6.0)
        return 0.006f;
    return float(n / 1000.0);
}

float CGraphGeometry::UsableTop(float top, float fallback)
{
    if (!std::isfinite(top) || top <= 0.0f)
        return fallback;
    return top;
}

// The sign of dir chooses the side of the origin; -1 grows upwards on screen. With origin 50,
// length 400, v 25 and top 100 the result is 150.
int CGraphGeometry::PlaceLinear(int origin, int len, float v, float top, int dir)
{
    if (!std::isfinite(top) || top == 0.0f)
        return origin;
    const float pos = float(origin) + float(dir) * float(len) * v / top;
    // NaN is caught here because ClampPixel would send it to 0, the widget's edge, instead of the
    // origin.
    return std::isnan(pos) ? origin : ClampPixel(pos);
}

// The load is cut to its whole part before placing. Ten units make the full axis, so a load equal
// to a whole top lands at left + 10 * unit.
int CGraphGeometry::PlaceLoadTick(int left, int unit, float load, float top)
{
    if (!std::isfinite(top) || top == 0.0f)
        return left;
    const float whole = std::trunc(load);
    const float pos = float(left) + whole * float(unit) * 10.0f / top;
    return std::isnan(pos) ? left : ClampPixel(pos);
}

int CGraphGeometry::PlaceLog(int left, int len, double v, double top)
{
    if (!(v > 0.0) || !std::isfinite(v))
        return left;
    double lgTop = std::log10(top);
    // A top of 1 or less has no positive logarithm to divide by, so the axis then spans one
    // decade.
    if (!std::isfinite(lgTop) || lgTop <= 0.0)
        lgTop = 1.0;
    return ClampPixel(double(left) + std::trunc(std::log10(v) * double(len) / lgTop));
}

// Equal loads do not end the climb, only a real fall does. An empty list gives -1, which callers
// must not use as an index.
int CGraphGeometry::PeakIndex(const QVector<Dot_Struct>& dots)
{
    const int n = dots.size();
    for (int i = 0; i + 1 < n; ++i) {
        if (dots[i + 1].x < dots[i].x)
            return i;
    }
    return n - 1;
}

bool CGraphGeometry::IsLabelledBranchPoint(int index, int count)
{
    if (index == 0 || index == count - 1)
        return true;
    // The extra 0.52 rounds odd counts up to the true middle: 5 points give index 2, 7 give index
    // 3.
    return count > 4 && index == int(std::floor(count * 0.5 + 0.52)) - 1;
}

// Stricter than PeakIndex, since a repeated load already ends the branch: loads 0, 10, 20, 20, 10
// give a length of 3.
int CGraphGeometry::RisingBranchLength(const QVector<Dot_Struct>& dots)
{
    const int n = dots.size();
    for (int i = 0; i + 1 < n; ++i) {
        if (!(dots[i + 1].x > dots[i].x))
            return i + 1;
    }
    return n;
}

float CGraphGeometry::Gradient(float dy, float dx)
{
    if (dx == 0.0f)
        return 0.0f;
    const float g = dy / dx;
    return std::isfinite(g) ? g : 0.0f;
}

// Yields one point per load level, overwritten by each repeat up to the given number of cycles.
// Loads 0, 10, 0, 10, 0, 20 with displacements 0, 2, 1, 3, 1, 6 and two cycles give gradients 0,
// 0.3 and 0.5.
QVector<Dot_Struct> CGraphGeometry::GradientCyclic(const QVector<Dot_Struct>& qs, int cycles)
{
    QVector<Dot_Struct> out;
    float level = 0.0f;
    float prevLevel = 0.0f;
    float prevY = 0.0f;
    int count = 0;
    Dot_Struct g;
    for (int i = 0; i < qs.size(); ++i) {
        const float x = qs[i].x;
        const float y = qs[i].y;
        if (x - level > 0.1f) {
            // Must run before level is overwritten below; the new level is measured from the old
            // one and from the row just before the rise.
            prevLevel = level;
            if (i > 0)
                prevY = qs[i - 1].y;
        }
        if (i == 0 || x - qs[i - 1].x > 0.1f) {
            if (std::fabs(x - level) < 0.1f) {
                ++count;
            } else {
                level = x;
                count = 1;
            }
            g.x = level;
            g.y = Gradient(y - prevY, level - prevLevel);
        }
        if (count == 1) {
            // Unloading to zero after the first loading rewrites the same point; appending would
            // duplicate the level.
            if (x < 0.1f && !out.isEmpty())
                out.last() = g;
            else
                out.append(g);
        } else if (count >= 2 && count <= cycles) {
            if (out.isEmpty())
                out.append(g);
            else
                out.last() = g;
        }
    }
    return out;
}

QVector<Dot_Struct> CGraphGeometry::GradientMaintained(const QVector<Dot_Struct>& qs)
{
    QVector<Dot_Struct> out;
    out.reserve(qs.size());
    Dot_Struct prev;
    for (const Dot_Struct& d : qs) {
        Dot_Struct g;
        g.x = d.x;
        g.y = Gradient(d.y - prev.y, d.x - prev.x);
        out.append(g);
        prev = d;
    }
    return out;
}

void CGraphGeometry::TimeMarks(const int intervals[9], float marks[11])
{
    marks[0] = 0.0f;
    for (int k = 1; k <= 9; ++k)
        marks[k] = marks[k - 1] + float(intervals[k - 1]);
    // The last interval is used a second time, so nine intervals fill eleven marks.
    marks[10] = marks[9] + float(intervals[8]);
}

void CGraphGeometry::RecordTimes(const float marks[11], const int intervals[9], float recTime[kRecTimes])
{
    for (int k = 0; k < 10; ++k)
        recTime[k] = marks[k + 1];
    for (int k = 10; k < kRecTimes; ++k)
        recTime[k] = recTime[k - 1] + float(intervals[8]);
}

float CGraphGeometry::RecordTime(const float recTime[kRecTimes], int lastInterval, int j)
{
    if (j < 0)
        return 0.0f;
    if (j < kRecTimes)
        return recTime[j];
    // Beyond the table the last interval simply repeats; the product is taken in double to avoid
    // int overflow.
    return recTime[kRecTimes - 1] + float(double(j - (kRecTimes - 1)) * double(lastInterval));
}

// Gives the time since the load last changed: loads 10, 10, 10, 20, 20 give 0, entry 0, entry 1,
// 0, entry 0. Empty input still returns a single 0.
QVector<float> CGraphGeometry::StageTimes(const QVector<float>& loads, const float recTime[kRecTimes],
                                          int lastInterval)
{
    QVector<float> out;
    out.reserve(qMax(1, loads.size()));
    out.append(0.0f);
    int j = 0;
    for (int i = 1; i < loads.size(); ++i) {
        if (loads[i] == loads[i - 1]) {
            out.append(RecordTime(recTime, lastInterval, j));
            ++j;
        } else {
            out.append(0.0f);
            j = 0;
        }
    }
    return out;
}

int CGraphGeometry::LoadingPhaseCount(const QVector<float>& loads)
{
    const int n = loads.size();
    for (int i = 0; i + 1 < n; ++i) {
        if (loads[i + 1] < loads[i])
            return i + 1;
    }
    return n;
}

bool CGraphGeometry::TimeTickLabel(int k, const float recTime[kRecTimes], QString& text)
{
    switch (k) {
    case 0:
        // A first record at 1 has logarithm 0 and falls on the origin, where its own label
        // replaces the "0".
        if (recTime[0] == 1.0f)
            return false;
        text = QStringLiteral("0");
        return true;
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 10:
        text = QString::number(double(recTime[k - 1]), 'f', 0);
        return true;
    default:
        return false;
    }
}

QVector<int> CGraphGeometry::Decades(float top)
{
    QVector<int> out;
    // 10^38 is the largest decade a float top can reach.
    for (int k = 0; k <= 38; ++k) {
        // The 0.01 keeps a decade that the top misses by rounding. The negated test also stops on
        // NaN, giving an empty list.
        if (!(std::pow(10.0, k) - 0.01 <= double(top)))
            break;
        out.append(k);
    }
    return out;
}

QString CGraphGeometry::DecadeText(int k)
{
    return QString::number(std::pow(10.0, k), 'f', 0);
}

QString CGraphGeometry::TickLabel(int k, int count, float top, int decimals)
{
    if (count <= 0)
        return QString();
    return QString::number(double(float(k) * top / float(count)), 'f', decimals);
}

// Counts only new highs, with the same 0.1 tolerance as CyclicPointX, so 10, 0, 10, 0, 20 is two
// levels.
int CGraphGeometry::CyclicLevelCount(const QVector<float>& loads)
{
    float level = 0.0f;
    int count = 0;
    for (float x : loads) {
        if (x - level > 0.1f) {
            level = x;
            ++count;
        }
    }
    return count;
}

// Each level fills a column w wide, shared out by elapsed time. With left 50, w 100, both times 5
// and two cycles, loads 10, 0, 10, 0 land at 75, 100, 125 and 150.
QVector<int> CGraphGeometry::CyclicPointX(const QVector<Dot_Struct>& qs, int left, int w, int loadTime,
                                          int unloadTime, int cycles)
{
    QVector<int> out;
    out.reserve(qs.size());
    const double levelTime = double(cycles) * double(loadTime + unloadTime);
    int levelIndex = 0;
    float levelLoad = 0.0f;
    double elapsed = 0.0;
    for (int i = 0; i < qs.size(); ++i) {
        const float x = qs[i].x;
        if (x - levelLoad > 0.1f) {
            ++levelIndex;
            levelLoad = x;
            elapsed = 0.0;
        }
        if (i == 0 || x - qs[i - 1].x > 0.1f)
            elapsed += loadTime;
        else
            elapsed += unloadTime;
        // Rows before the first level (the base reading at zero load) stay in
        // the first column instead of left of the axis.
        const int column = qMax(0, levelIndex - 1);
        const double frac = levelTime > 0.0 ? elapsed / levelTime : 0.0;
        out.append(ClampPixel(double(left) + double(column) * w + frac * w));
    }
    return out;
}

int CGraphGeometry::ClampPixel(double v)
{
    // NaN fails both comparisons below, and converting it or an out-of-range double to int is
    // undefined, so all checks precede the cast.
    if (std::isnan(v))
        return 0;
    if (v > kPixelLimit)
        return int(kPixelLimit);
    if (v < -kPixelLimit)
        return int(-kPixelLimit);
    return int(v);
}
