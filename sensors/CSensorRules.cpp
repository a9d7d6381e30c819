/*
 * Does the arithmetic of the sensor pages purely from its arguments, keeping nothing between
 * calls. A file's step is meant to pass StepUsable before NormaliseImport evens out its points,
 * and ConvertStep then moves them to the wanted step. File names flow from ListFiles through the
 * paging functions to ShownName.
 */
#include "CSensorRules.h"

#include "GetAlgAB.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace CSensorRules {

QStringList ListFiles(const QString& dir, const QString& ext)
{
    QDir folder(dir + "/");
    if (!folder.exists())
        return {};
    QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    // The directory is read unsorted, so the name decides between equal times and keeps the order
    // the same on each call.
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const qint64 ta = a.lastModified().toSecsSinceEpoch();
        const qint64 tb = b.lastModified().toSecsSinceEpoch();
        if (ta != tb)
            return ta > tb;
        return a.fileName() < b.fileName();
    });
    const QString lower = ext.toLower();
    QStringList names;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.size() >= lower.size() && name.right(lower.size()).toLower() == lower)
            names << name;
    }
    return names;
}

QString ShownName(const QString& fileName, const QString& ext)
{
    // "a1.sen" with "sen" gives 6 - 3 - 1 = 2 characters, "a1". The lower bound matters because
    // left() returns the whole string for a negative count.
    return fileName.left(std::max(0, fileName.size() - ext.size() - 1));
}

int PageCount(int files)
{
    // 31 files need 3 pages; no files give 0.
    return files / FILES_PER_PAGE + (files % FILES_PER_PAGE ? 1 : 0);
}

QStringList Page(const QStringList& files, int page)
{
    if (page < 1)
        return {};
    return files.mid((page - 1) * FILES_PER_PAGE, FILES_PER_PAGE);
}

int ClampPage(int page, int pageCount)
{
    while (page > 0 && page > pageCount)
        --page;
    return page;
}

bool StepUsable(float step)
{
    // Written as a negation so that NaN is refused too.
    if (!(step > 0.0f))
        return false;
    const float tenth = step * 10.0f;
    // Keeps the conversion to an integer below within range, and refuses infinity.
    if (tenth > 1e9f)
        return false;
    return static_cast<long long>(tenth) % 25 == 0;
}

SPointList NormaliseImport(const SPointList& file, float step)
{
    const int n = std::min(file.weiYi.size(), file.pinLv.size());
    SPointList kept;
    if (n < 1)
        return kept;
    kept.weiYi << file.weiYi[0];
    kept.pinLv << file.pinLv[0];
    for (int j = 1; j < n; ++j) {
        // Ends the run at the first point that fails to rise: of 800, 810, 810, 820 only the first
        // two stay. The small addend absorbs float rounding when the rise is just 0.1.
        if (double(file.pinLv[j]) + 0.0001 - double(file.pinLv[j - 1]) < 0.1)
            break;
        kept.weiYi << file.weiYi[j];
        kept.pinLv << file.pinLv[j];
    }
    if (kept.weiYi.size() > IMPORT_POINTS - 1) {
        kept.weiYi.resize(IMPORT_POINTS);
        kept.pinLv.resize(IMPORT_POINTS);
        return kept;
    }
    SPointList out;
    if (!(step > 0.0f))
        return kept;
    // A first point at 5 with a step of 2.5 gets 0 and 2.5 put before it, both with the first
    // frequency. The loop ends only because the step is positive.
    for (int k = 0; float(k) * step < kept.weiYi.first(); ++k) {
        out.weiYi << float(k) * step;
        out.pinLv << kept.pinLv.first();
    }
    out.weiYi << kept.weiYi;
    out.pinLv << kept.pinLv;
    const float last = kept.weiYi.last();
    for (int k = 1; out.weiYi.size() < IMPORT_POINTS; ++k) {
        out.weiYi << last + float(k) * step;
        out.pinLv << kept.pinLv.last();
    }
    return out;
}

SPointList ConvertStep(const SPointList& points, float fileStep, float targetStep)
{
    const int n = std::min(points.weiYi.size(), points.pinLv.size());
    SPointList out;
    if (std::fabs(fileStep - targetStep) <= 0.0001f) {
        return points;
    } else if (std::fabs(targetStep - 2.5f) <= 0.001f && std::fabs(fileStep - 5.0f) <= 0.001f) {
        // Eleven points at 5 mm reach from 0 to 50 and become 21. Between 0 at 800 and 5 at 820
        // comes 2.5 at 810; the last point has no successor and gets no midpoint.
        for (int j = 0; j < std::min(n, 11); ++j) {
            out.weiYi << points.weiYi[j];
            out.pinLv << points.pinLv[j];
            if (j < 10 && j + 1 < n) {
                out.weiYi << points.weiYi[j] + targetStep;
                out.pinLv << float(double(points.pinLv[j]) +
                                   (double(points.pinLv[j + 1]) - double(points.pinLv[j])) * 0.5);
            }
        }
    } else if (std::fabs(targetStep - 5.0f) <= 0.001f && std::fabs(fileStep - 2.5f) <= 0.001f) {
        for (int j = 0; j < n; j += 2) {
            out.weiYi << points.weiYi[j];
            out.pinLv << points.pinLv[j];
        }
    } else {
        return points;
    }
    return out;
}

QVector<float> Displacements(float range, float step)
{
    QVector<float> list;
    if (!(step > 0.0f))
        return list;
    // The 10000 limit bounds the list when the step is tiny compared with the range.
    for (int j = 0; float(j) < range / step + 1.0f && j < 10000; ++j)
        list << float(j) * step;
    return list;
}

QVector<float> StepList(float step, int count)
{
    QVector<float> list;
    for (int j = 0; j < count; ++j)
        list << float(j) * step;
    return list;
}

float StepForRange(float range)
{
    return range > 51.0f ? 5.0f : 2.5f;
}

float TravelForRange(float range)
{
    return range > 51.0f ? 98.0f : 48.0f;
}

float Slope(const QVector<float>& weiYi, const QVector<float>& pinLv)
{
    float a = 0.0f;
    float b = 0.0f;
    if (GetAlgAB(weiYi, pinLv, pinLv.size(), a, b) != 1)
        return 0.0f;
    return a;
}

int CheckPileTop(const bool shown[16], const int use[16], const bool judging[16], int ticked)
{
    int top = 0;
    int judges = 0;
    for (int i = 0; i < 16; ++i) {
        if (!shown[i])
            continue;
        if (use[i] == 2)
            ++top;
        else if (judging[i])
            ++judges;
    }
    // The order decides which answer wins: five pile-top gauges and nothing else give 1, not 2.
    // Two among six ticked, with no judge among the other four, give 3.
    if (top > 4)
        return 1;
    if (top >= ticked)
        return 2;
    if (judges == 0)
        return 3;
    return 0;
}

} // namespace CSensorRules
