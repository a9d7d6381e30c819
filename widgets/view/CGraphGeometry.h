#pragma once

#include "Dot_Struct.h"

#include <QRect>
#include <QString>
#include <QVector>

// The arithmetic behind the curve widget: plot rectangle, axis tops, axis
// lengths, pixel positions, tick and label choices, the branch and stage
// rules. Plain numbers in, plain numbers out, so every rule can be checked
// without a widget or a test object.
//
// Every function ends for any input: a top is worked out in double precision
// from a closed form (never by stepping a float), a value that is not finite
// gives the fallback named at the function, and a pixel position is clamped
// to a range a painter can take.
class CGraphGeometry
{
public:
    // Number of scheduled record times of one stage kept in the table.
    static const int kRecTimes = 100;

    // Plot rectangle for a widget of w x h pixels; QRect's right() and
    // bottom() are the inclusive right and bottom edges.
    static QRect PlotRect(int w, int h);

    // n raised to the next multiple of m (n itself when it is one); m <= 0
    // leaves n as it is.
    static int RaiseToMultiple(int n, int m);

    // floor(span * frac) raised to the next multiple of `multiple`.
    static int AxisLength(int span, double frac, int multiple);

    // X top: the value raised by whole units until its integer part is a
    // multiple of ten; the fraction stays (1234.5 -> 1240.5). Not finite: 0.
    static float TenStepTop(float maxX);

    // Y top in half millimetres: one decimal, raised to a multiple of 0.5,
    // at least 1.0. Not finite: 1.0.
    static float HalfMmTop(float maxY);

    // Y top of the horizontal test's gradient chart: thousandths raised to a
    // multiple of 6, at least 0.006. Not finite: 0.006.
    static float GradientTop(float maxY);

    // A top that can divide: a top that is not finite or not above 0 becomes
    // `fallback`.
    static float UsableTop(float top, float fallback);

    // Pixel of a value on a linear axis: origin + dir * len * v / top, in
    // single precision, truncated toward zero.
    static int PlaceLinear(int origin, int len, float v, float top, int dir);

    // Pixel of a load tick: left + int(load) * unit * 10 / top.
    static int PlaceLoadTick(int left, int unit, float load, float top);

    // Pixel on a logarithmic axis that starts at 1: left + lg(v) * len / lg(top),
    // in double precision, truncated. A value <= 0 (no logarithm) lands on the
    // axis start; a top whose logarithm is not positive is taken as 10.
    static int PlaceLog(int left, int len, double v, double top);

    // Index of the peak of a loading branch: the first point whose successor
    // has a smaller x, or the last point; -1 for an empty list.
    static int PeakIndex(const QVector<Dot_Struct>& dots);

    // Whether the point at `index` of a loading branch of `count` points (peak
    // at count - 1) carries its load label: the first point, the peak and, on a
    // branch of more than 4 points, the point floor(count * 0.5 + 0.52) - 1.
    static bool IsLabelledBranchPoint(int index, int count);

    // Length of the strictly rising start of the list (kind 1's loading branch):
    // points are taken while the load strictly increases, the first point whose
    // successor is not larger being the last one taken.
    static int RisingBranchLength(const QVector<Dot_Struct>& dots);

    // Gradient points of the horizontal test, cyclic method (one per level, of
    // the first `cycles` cycles).
    static QVector<Dot_Struct> GradientCyclic(const QVector<Dot_Struct>& qs, int cycles);

    // Gradient points of the horizontal test, maintained-load method.
    static QVector<Dot_Struct> GradientMaintained(const QVector<Dot_Struct>& qs);

    // Gradient dy / dx; a load difference of 0 (or one that gives no finite
    // quotient) gives 0, so the point lies on the load axis.
    static float Gradient(float dy, float dx);

    // Eleven time marks (minutes) of the nine record intervals.
    static void TimeMarks(const int intervals[9], float marks[11]);

    // The scheduled elapsed minutes of the 1st to 100th record of a stage.
    static void RecordTimes(const float marks[11], const int intervals[9], float recTime[kRecTimes]);

    // Scheduled minutes of record j (0-based) of a stage; beyond the table the
    // schedule goes on with the last interval.
    static float RecordTime(const float recTime[kRecTimes], int lastInterval, int j);

    // Stage time of every raw reading: 0 for the first reading of a stage (and
    // for the first reading of all), the record times for the others. Always at
    // least one entry.
    static QVector<float> StageTimes(const QVector<float>& loads, const float recTime[kRecTimes],
                                     int lastInterval);

    // Number of readings of the loading phase: up to the last reading, or up to
    // and including the first reading whose successor has a smaller load.
    static int LoadingPhaseCount(const QVector<float>& loads);

    // Whether tick k (0..10) of the logarithmic time axis carries a label, and
    // its text.
    static bool TimeTickLabel(int k, const float recTime[kRecTimes], QString& text);

    // Decades 10^k (k = 0, 1, ...) of a logarithmic load axis up to the top.
    static QVector<int> Decades(float top);

    // Text of a decade label: 10^k as an integer.
    static QString DecadeText(int k);

    // Label of Y tick k of `count` ticks up to `top`, with `decimals` decimals.
    static QString TickLabel(int k, int count, float top, int decimals);

    // Number of levels of the cyclic chart: rows whose load exceeds the level
    // load reached so far by more than 0.1.
    static int CyclicLevelCount(const QVector<float>& loads);

    // Pixel x of every point of the cyclic load-time chart (left edge of the
    // plot `left`, column width `w`, loading and unloading time of a cycle in
    // minutes, `cycles` cycles per level).
    static QVector<int> CyclicPointX(const QVector<Dot_Struct>& qs, int left, int w, int loadTime,
                                     int unloadTime, int cycles);

    // Clamp a pixel coordinate computed in floating point into a painter's range.
    static int ClampPixel(double v);
};
