/*
 * Recalculates the jack conversion pages, checks the resulting figures, and handles correction
 * pairs and file names. Recalculate picks the method's function, which reads the page texts
 * through Value, computes, and writes results back through Text. Because later steps read those
 * texts again, they work with the rounded figures the user sees. In each method bDirect decides
 * the direction: without it the coefficients are derived, with it a and b are inputs. Check works
 * on plain numbers and does not touch a page.
 */
#include "CConversionCalc.h"

#include "GetAlgAB.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

#include <cmath>

namespace CConversionCalc {

namespace {

// Number of jacks from the count list; 0 when nothing is selected.
int Count(const Page& page)
{
    // List position 0 means one jack, so the callers must expect a count of 0 only when nothing is
    // selected.
    return page.nCountIndex < 0 ? 0 : page.nCountIndex + 1;
}

float NotNegative(float value)
{
    return value < 0.0f ? 0.0f : value;
}

} // namespace

QString Text(float value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

float Value(const QString& text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : 0.0f;
}

float Diameter(const QString& text)
{
    // Empty, unreadable and negative texts end up here as 1 too, which keeps the division by d x d
    // in Method3 from meeting zero.
    const float d = Value(text);
    return d <= 1e-5f ? 1.0f : d;
}

void Method0(Page& page)
{
    const int n = Count(page);
    const float force = Value(page.strQianLi);
    if (!page.bDirect) {
        // A count of 0 (no list entry) divides nothing: the coefficient is 0, as for no force.
        const float a = (force != 0.0f && n > 0) ? Value(page.strQianQiang) / force / n : 0.0f;
        page.strA = Text(a, 6);
        page.strB = QStringLiteral("0");
    } else {
        // Shown as computed, negative or not: the check of the jack pressure refuses it.
        page.strQianQiang = Text(Value(page.strA) * n * force + Value(page.strB), 2);
    }
}

void Method1(Page& page)
{
    const int n = Count(page);
    const float force = Value(page.strQianLi);
    if (!page.bDirect) {
        QVector<float> x, y;
        for (int i = 0; i < ROWS; ++i) {
            const float pa = Value(page.strPa[i]);
            const float li = Value(page.strLi[i]);
            // A row counts only when both values are non-zero, so blank and half-filled rows stay
            // out of the fit.
            if (pa != 0.0f && li != 0.0f) {
                x.append(li);
                y.append(pa);
            }
        }
        // Without a usable row these values stand, and the rated pressure then equals the rated
        // force.
        float a1 = 1.0f, b1 = 0.0f;
        if (x.size() >= 2) {
            // Force goes in as x and pressure as y, so the line gives pressure from force.
            GetAlgAB(x, y, x.size(), a1, b1);
        } else if (x.size() == 1) {
            // One pair cannot fix an offset, so the line is drawn through the origin.
            a1 = y[0] / x[0];
            b1 = 0.0f;
        }
        // Uses a1 before it is divided by the count, because the rated force is that of one jack.
        // With a1 = 0.03 and 2 jacks, a becomes 0.015, and twice the force gives the same
        // pressure.
        page.strQianQiang = Text(NotNegative(force * a1 + b1), 2);
        // The table holds the force of one jack; a is per kN of the total load.
        page.strA = Text(n > 0 ? a1 / n : 0.0f, 6);
        page.strB = Text(b1, 6);
    } else {
        page.strQianQiang = Text(NotNegative(n * Value(page.strA) * force + Value(page.strB)), 2);
    }
}

void Method2(Page& page)
{
    if (!page.bDirect) {
        float s = 0.0f, t = 0.0f, u = 0.0f;
        int used = 0;
        for (int i = 0; i < EQUATIONS; ++i) {
            const float a = Value(page.strRowA[i]);
            // Skipping a zero coefficient also protects the two divisions by a below.
            if (!page.bRow[i] || a == 0.0f)
                continue;
            ++used;
            // Each row reads P = a x F + b, so F = P / a - b / a. Summed over the rows, F = P x s
            // - t, which gives P = F / s + t / s. Two rows with a = 0.03 and b = 0 yield 0.015.
            s = float(double(s) + 1.0 / double(a));
            t += Value(page.strRowB[i]) / a;
            u += Value(page.strRowLi[i]);
        }
        if (used == 0) {
            // With no usable row both coefficients fall back to 1 and the rated force keeps its
            // text.
            page.strA = Text(1.0f, 6);
            page.strB = Text(1.0f, 6);
        } else {
            // The jacks work in parallel: at one pressure their forces add up.
            page.strA = Text(1.0f / s, 6);
            page.strB = Text(t / s, 6);
            page.strQianLi = Text(u, 0);
        }
    }
    // Runs in both modes and must come last, since it reads the force and coefficients written
    // above. The force is already the total, so no jack count enters.
    page.strQianQiang = Text(NotNegative(Value(page.strQianLi) * Value(page.strA) + Value(page.strB)), 2);
}

void Method3(Page& page, bool forceGiven)
{
    const int n = Count(page);
    const float d = Diameter(page.strNeiJing);
    if (!page.bDirect) {
        float pressure, force;
        if (forceGiven) {
            force = Value(page.strQianLi);
            // The inverse of the formula in the other branch; the constants in both must stay the
            // same or switching the typed field would shift the values.
            page.strQianQiang = Text(force * 3920.0f / (3.14f * d * d), 2);
            pressure = Value(page.strQianQiang);
        } else {
            pressure = Value(page.strQianQiang);
            // A pressure of 63 with a diameter of 200 gives 2018.57, and for one jack a becomes
            // 0.031210.
            page.strQianLi = Text(pressure * 3.14f * d * d / 3920.0f, 2);
            force = Value(page.strQianLi);
        }
        const float a = (force != 0.0f && n > 0) ? pressure / force / n : 0.0f;
        page.strA = Text(a, 6);
        page.strB = QStringLiteral("0.000000");
    } else {
        float a = Value(page.strA);
        // Replaces a vanishing coefficient for this calculation only, so the division below is
        // possible; the text in the field stays as typed.
        if (std::fabs(a) < 1e-7f)
            a = 1.0f;
        const float b = Value(page.strB);
        if (forceGiven)
            page.strQianQiang = Text(NotNegative(b + Value(page.strQianLi) * a * n), 2);
        else
            page.strQianLi = Text(n > 0 ? NotNegative((Value(page.strQianQiang) - b) / (n * a)) : 0.0f, 2);
    }
}

void Recalculate(int method, Page& page, bool forceGiven)
{
    switch (method) {
    case 0:
        Method0(page);
        break;
    case 1:
        Method1(page);
        break;
    case 2:
        Method2(page);
        break;
    case 3:
        Method3(page, forceGiven);
        break;
    default:
        break;
    }
}

int Check(const Figures& f)
{
    if (f.fADH < 0.0f || f.fADL < 0.0f)
        return AD_NEGATIVE;
    // Equal limits are refused as well, since they leave no span to scale over.
    if (f.fADH <= f.fADL)
        return AD_ORDER;
    if (f.fChuanQiang <= 0.0f)
        return SENSOR_PRESSURE;
    if (f.fMaxYouYa <= 0.0f)
        return JACK_PRESSURE;
    if (f.fQianLi <= 0.0f)
        return JACK_FORCE;
    if (f.nMethod == 1 && !f.bDirect) {
        for (int i = 0; i < ROWS; ++i) {
            // Refuses a row where exactly one value is zero; a row with both zero is simply blank.
            if ((f.fPa[i] == 0.0f) != (f.fLi[i] == 0.0f))
                return TABLE_UNPAIRED;
        }
        bool any = false;
        for (int i = 0; i < EQUATIONS; ++i)
            any = any || f.fPa[i] != 0.0f;
        if (!any)
            return TABLE_EMPTY;
    }
    if (f.nMethod == 2 && !f.bDirect) {
        bool any = false;
        for (int i = 0; i < EQUATIONS; ++i)
            any = any || f.fRowA[i] != 0.0f;
        if (!any)
            return EQUATION_EMPTY;
    }
    return ACCEPTED;
}

void SortByForce(float* pa, float* li, int rows)
{
    for (int i = 0; i < rows; ++i) {
        int best = i;
        for (int j = i + 1; j < rows; ++j) {
            // The strict comparison keeps the earliest of equal forces as the choice.
            if (li[j] > li[best])
                best = j;
        }
        if (best != i) {
            std::swap(pa[i], pa[best]);
            std::swap(li[i], li[best]);
        }
    }
}

bool IsHighPressure(float jackRatedPressure)
{
    return jackRatedPressure > 100.0f;
}

int ForceMean(const float* liLun, const float* shiJi, int pairs, float& mean)
{
    int count = 0;
    float sum = 0.0f;
    for (int i = 0; i < pairs; ++i) {
        if (liLun[i] > 0.0001f && shiJi[i] > 0.0001f) {
            ++count;
            // Averages the ratios rather than dividing the sums, so small loads weigh as much as
            // large ones: 100/98 and 200/204 give about 1.0004.
            sum += liLun[i] / shiJi[i];
        }
    }
    if (count > 0)
        mean = sum / count;
    return count;
}

int CheckForcePairs(const float* liLun, const float* shiJi, int pairs)
{
    bool any = false;
    for (int i = 0; i < pairs; ++i) {
        const bool t = liLun[i] > 0.0001f;
        const bool a = shiJi[i] > 0.0001f;
        // Uses the same threshold as ForceMean, so a result of 0 here means that ForceMean finds
        // at least one pair and skips no half-filled one.
        if (t != a)
            return i + 1;
        any = any || t;
    }
    return any ? 0 : -1;
}

QString JackFileName(const QString& number, int count)
{
    // Number A12 with 3 jacks gives A12-3; with one jack it stays A12.
    return count > 1 ? number + QLatin1Char('-') + QString::number(count) : number;
}

QStringList ListFiles(const QString& folder, const QString& ext)
{
    QStringList names;
    // Hidden files are included so that a name beginning with a dot is still listed.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        // The suffix match is case-sensitive, and the length test drops a file that would be left
        // with an empty name.
        if (name.size() <= ext.size() || !name.endsWith(ext))
            continue;
        names.append(name.left(name.size() - ext.size()));
    }
    return names;
}

} // namespace CConversionCalc
