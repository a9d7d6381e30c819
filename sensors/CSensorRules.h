#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One channel's point table: displacements (mm) and frequencies (Hz) of equal length.
struct SPointList
{
    QVector<float> weiYi;
    QVector<float> pinLv;
};

// The arithmetic behind the sensor pages, free of widgets: file listing and
// paging, the import of a sensor file into a channel, point lists, slopes and
// the self-balanced test's pile-top rules.
namespace CSensorRules {

enum
{
    FILES_PER_PAGE = 15,
    IMPORT_POINTS = 21
};

// Plain files of dir whose names end in ext (any case; the dot is not checked),
// newest first, equal times (to the second) by name.
QStringList ListFiles(const QString& dir, const QString& ext);
// The name shown on a file button: the name less the extension and one character.
QString ShownName(const QString& fileName, const QString& ext);
int PageCount(int files);
// The files of 1-based page p (empty past the list).
QStringList Page(const QStringList& files, int page);
// After the list changed: the page to show (0 for an empty list).
int ClampPage(int page, int pageCount);

// A sensor file's step is a whole multiple of 2.5 mm. A step of 0 or less is
// refused too: a file could otherwise never be padded to its first point.
bool StepUsable(float step);
// The rising run of the file's points (each frequency at least 0.1 Hz above the
// one before), brought to 21 points: cut, or padded below the first point in
// whole steps and above the last. Needs a usable step and at least one point.
SPointList NormaliseImport(const SPointList& file, float step);
// The normalised points in the opener's step: 5 mm files into 2.5 mm with
// midpoints, 2.5 mm files into 5 mm by every second point, others as they are.
SPointList ConvertStep(const SPointList& points, float fileStep, float targetStep);

// j * step for j while j < range / step + 1 (21 values for 50/2.5 and 100/5).
QVector<float> Displacements(float range, float step);
// j * step for j = 0 .. count - 1.
QVector<float> StepList(float step, int count);
// The gauge's step and the owner's gauge travel for a range: above 51 mm 5.0 and 98, else 2.5 and 48.
float StepForRange(float range);
float TravelForRange(float range);
// Slope A of frequency = A * displacement + B over the whole list; 0 when no line fits.
float Slope(const QVector<float>& weiYi, const QVector<float>& pinLv);

// The self-balanced test's pile-top gauges (use 2): 0 accepted, 1 more than four,
// 2 no gauge but pile-top ones among the ticked, 3 no judging gauge besides them.
// Counted over the shown channels; ticked = ticked present channels.
int CheckPileTop(const bool shown[16], const int use[16], const bool judging[16], int ticked);

} // namespace CSensorRules
