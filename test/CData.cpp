/*
 * Keeps a test's raw gauge readings and derives the settlement tables from them: detail rows per
 * reading, then stages of equal load, stage times, a summary per stage and, for cyclic tests,
 * combined rows per load level. fnAdddata changes the end of the raw list, takes a snapshot of the
 * test's settings and calls Rebuild, whose sections run in a fixed order because each reads what
 * an earlier one left. Rows before the live reading are reused while the snapshot, the reading
 * count and a copy of one guard reading all match the last rebuild; otherwise everything is
 * derived again from the first reading. ExtractData forces that full pass.
 */
#include "CData.h"

#include "CClock.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QDate>

#include <cstdlib>
#include <cstring>

namespace {

// Fixed-point view of a settlement at the shown decimals.
struct CScale
{
    // Turns a settlement into a whole number of its last shown digit; decimals other than 3 count
    // as 2. The nudge is slightly more than half a digit, so the truncation in Q rounds positive
    // values at or just under the half upwards: 1.235 becomes 1.2402 * 100 = 124.02, hence 124.
    explicit CScale(int decimals) : scale(decimals == 3 ? 1000 : 100), nudge(decimals == 3 ? 0.00052 : 0.0052)
    {
    }
    int Q(float x) const
    {
        // The range test below is negated on purpose: each comparison with NaN is false, so NaN
        // takes the return 0 path as well.
        const double v = ((double)x + nudge) * scale;
        // A value no gauge can read (not finite, beyond any travel) must not
        // reach the integer conversion, which is undefined for it.
        if (!(v > -2.0e9 && v < 2.0e9))
            return 0;
        return (int)v;
    }
    int scale;
    double nudge;
};

// Exact comparison of floats is intended, since this detects a changed copy and not a similar
// value. A NaN differs even from itself, which costs a full rebuild but cannot keep outdated rows.
bool SameReading(const Data_Struct& a, const Data_Struct& b)
{
    if (a.fKongZai != b.fKongZai || a.fHeZai != b.fHeZai || a.fYouYa != b.fYouYa || a.strTime != b.strTime)
        return false;
    for (int k = 0; k < Data_Struct::CHANNELS; ++k) {
        if (a.fWeiYi[k] != b.fWeiYi[k])
            return false;
    }
    return true;
}

// Reads count decimal digits from pos; the caller has to make sure the text is long enough. ok is
// set to false on a bad character and never back to true, so one flag can serve several calls and
// be checked once after the last.
int Digits(const QString& s, int pos, int count, bool& ok)
{
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const QChar c = s.at(pos + k);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// Seconds since an arbitrary epoch of a "yyyy-MM-dd hh:mm:ss" text; false when
// the text holds no complete, valid date and time.
bool FullSeconds(const QString& s, qint64& secs)
{
    // The length test must come first, as the at() calls behind it need those positions to exist.
    // Text after the 19th character is ignored.
    if (s.size() < 19 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-') ||
        s.at(10) != QLatin1Char(' ') || s.at(13) != QLatin1Char(':') || s.at(16) != QLatin1Char(':'))
        return false;
    bool ok = true;
    const int y = Digits(s, 0, 4, ok);
    const int mo = Digits(s, 5, 2, ok);
    const int d = Digits(s, 8, 2, ok);
    const int h = Digits(s, 11, 2, ok);
    const int mi = Digits(s, 14, 2, ok);
    const int se = Digits(s, 17, 2, ok);
    if (!ok || h > 23 || mi > 59 || se > 59)
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    // Plain calendar arithmetic without time zone or daylight saving, so only the difference
    // between two results has a meaning.
    secs = date.toJulianDay() * 86400 + h * 3600 + mi * 60 + se;
    return true;
}

} // namespace

CData::CData() : m_bCacheValid(false), m_nCacheCount(0) {}

CData::~CData() = default;

// Decides whether earlier rows may be reused. A field added to CSettings has to be compared here
// too, or rows derived under its old value would survive a change.
bool CData::CSettings::operator==(const CSettings& o) const
{
    return nKind == o.nKind && nSensorNum == o.nSensorNum && nDecimals == o.nDecimals &&
           nCycleMode == o.nCycleMode && bView == o.bView && nHide == o.nHide && nUp == o.nUp &&
           nTop == o.nTop && nCyc == o.nCyc &&
           std::memcmp(nJiaZaiTime, o.nJiaZaiTime, sizeof(nJiaZaiTime)) == 0 &&
           std::memcmp(nXieZaiTime, o.nXieZaiTime, sizeof(nXieZaiTime)) == 0 && vecMain == o.vecMain &&
           vecSecond == o.vecSecond && vecTop == o.vecTop;
}

// The last row is the live one. From [a, b, live], recording r gives [a, b, r, r], the recorded
// row and a new live copy, while a reading without record gives [a, b, r]. With a single row a,
// recording keeps it and gives [a, r]; an empty list gets one row either way.
int CData::fnAdddata(bool* bExist, Data_Struct reading, CZEVExp* test, bool record)
{
    Q_UNUSED(bExist);
    // Taken before the list changes, as the reuse test and keep both refer to the old count. Of
    // the older readings only n - 2 is compared with its copy, so code that edits an earlier one
    // in place must call ExtractData afterwards.
    const int n = m_vecData.size();
    // Readings before the live row stay as they are; the rebuild may start
    // from them when nothing else changed since the last one.
    const bool unchanged =
        m_bCacheValid && n == m_nCacheCount && (n < 2 || SameReading(m_vecData.at(n - 2), m_cacheGuard));
    if (record) {
        if (n > 1) {
            m_vecData.removeLast();
            m_vecData.append(reading);
        }
        m_vecData.append(reading);
    } else {
        if (n > 0)
            m_vecData.removeLast();
        m_vecData.append(reading);
    }
    const CSettings set = ReadSettings(test);
    // Only the old live row was replaced, so the n - 1 readings before it are unchanged. With 4
    // old rows, rows 0 to 2 are kept and the rest is derived again.
    const int keep = (unchanged && set == m_cacheSettings) ? qMax(0, n - 1) : 0;
    Rebuild(set, keep);
    return 1;
}

// An entry repeating the text of the last one is dropped even if its values differ, so the log
// keeps the values of the first.
void CData::AddLog(int kind, QString text, float oldValue, float newValue)
{
    // The check only starts once two entries exist, and compares the text as given.
    if (m_vecLog.size() > 1 && m_vecLog.last().strText == text)
        return;
    Log_Struct entry;
    entry.nType = kind;
    entry.strText = text.trimmed();
    entry.strTime = ZevNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    entry.fOld = oldValue;
    entry.fNew = newValue;
    m_vecLog.append(entry);
}

// Drops the live row when it carries the same time as the reading before it, as it does right
// after a recording. The derived tables are not rebuilt here and still include the row until the
// next rebuild, which the invalidated cache makes a full one.
int CData::fnEndData()
{
    const int n = m_vecData.size();
    if (n >= 2 && m_vecData.at(n - 1).strTime == m_vecData.at(n - 2).strTime) {
        m_vecData.removeLast();
        InvalidateCache();
    }
    return 1;
}

// Derived members not reset here are emptied by ClearDerived in the next rebuild, which starts at
// reading 0 because the cache is invalid.
void CData::ClearAll()
{
    m_vecData = QVector<Data_Struct>();
    m_vecLog = QVector<Log_Struct>();
    m_vecXtable = QVector<Xtable_Struct>();
    m_vecZtable = QVector<Ztable_Struct>();
    m_vecXtable2 = QVector<Xtable_Struct>();
    m_vecZtable2 = QVector<Ztable_Struct>();
    m_vecXtable3 = QVector<Xtable_Struct>();
    InvalidateCache();
}

// Reuses nothing, so this is the call to make after the raw readings were changed by anything
// other than fnAdddata.
int CData::ExtractData(CZEVExp* test)
{
    const CSettings set = ReadSettings(test);
    Rebuild(set, 0);
    return m_vecData.isEmpty() ? -1 : 1;
}

void CData::InvalidateCache()
{
    m_bCacheValid = false;
    m_nCacheCount = 0;
}

// Collects in one snapshot all that a rebuild needs from the test, so that every section works
// with the same values and the next call can compare them. test must not be null.
CData::CSettings CData::ReadSettings(CZEVExp* test)
{
    CSettings set;
    set.nKind = test->m_SetInit.m_nExpType;
    set.nSensorNum = SENSORNUM;
    set.nDecimals = test->m_SetData.m_nDecimals;
    set.nCycleMode = test->m_SetData.m_nCycleMode;
    set.bView = test->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 263;
    for (int k = 0; k < 9; ++k) {
        set.nJiaZaiTime[k] = test->m_SetData.m_nJiaZaiTime[k];
        set.nXieZaiTime[k] = test->m_SetData.m_nXieZaiTime[k];
    }
    set.nHide = test->IsHideZero();
    set.nUp = test->JudgeSensorUp();
    int count = 0;
    set.nTop = test->JudgeSenSorTop(count);
    set.nCyc = test->JudgeCycle();

    const CSetSensor& sensor = test->m_SetSensor;
    // Limits the sensor count to the size of the channel arrays indexed below.
    const int channels = qBound(0, SENSORNUM, (int)CSetSensor::CHANNELS);
    const bool groupedKind = set.nKind == 3 || set.nKind == 10;
    for (int i = 0; i < channels; ++i) {
        if (!sensor.m_bUsed[i])
            continue;
        // Group 2 goes to vecTop before the m_bExist check, so a used channel counts there even
        // without that flag. With nUp at 1, groups 0 and 1 feed the main and second lists.
        // Otherwise all existing channels share the main list, except that kinds 3 and 10 leave
        // group 2 out; in other kinds a group 2 channel can be in both vecTop and vecMain.
        const int group = sensor.m_nYongTu[i];
        if (set.nTop == 1 && group == 2)
            set.vecTop.append(i);
        if (!sensor.m_bExist[i])
            continue;
        if (set.nUp == 1) {
            if (group == 0)
                set.vecMain.append(i);
            else if (group == 1)
                set.vecSecond.append(i);
        } else if (!groupedKind || group != 2) {
            set.vecMain.append(i);
        }
    }
    return set;
}

float CData::Mean(const Data_Struct& r, const QVector<int>& group)
{
    if (group.isEmpty())
        return 0;
    float sum = 0;
    for (int ch : group)
        sum += r.fWeiYi[ch];
    const float mean = sum / (float)group.size() + 0.0001f;
    return QString::fromLatin1("%1").arg(mean, 0, 'f', 3).toFloat();
}

// Subtracts the rounded values, so a step agrees with the two figures shown. With 2 decimals,
// 1.236 and 1.224 show as 1.24 and 1.22 and give 0.02, where the plain difference 0.012 would show
// as 0.01.
float CData::Step(float a, float b, int decimals)
{
    const CScale sc(decimals);
    return (float)((double)(sc.Q(a) - sc.Q(b)) / sc.scale);
}

int CData::Minutes(const QString& a, const QString& b)
{
    qint64 d = 0;
    qint64 sa = 0;
    qint64 sb = 0;
    if (FullSeconds(a, sa) && FullSeconds(b, sb)) {
        d = sb - sa;
    } else {
        // A text of 18 or more characters is taken to start with a date, its time beginning at
        // position 11.
        const int pa = a.size() < 18 ? 0 : 11;
        const int pb = b.size() < 18 ? 0 : 11;
        const int ah = a.mid(pa, 2).toInt();
        const int am = a.mid(pa + 3, 2).toInt();
        const int as = a.mid(pa + 6, 2).toInt();
        int bh = b.mid(pb, 2).toInt();
        const int bm = b.mid(pb + 3, 2).toInt();
        const int bs = b.mid(pb + 6, 2).toInt();
        // A smaller end hour means midnight was passed once: from 23:50:00 to 00:10:30 the end
        // hour becomes 24, the difference 1230 s, and the result 21 minutes.
        if (bh < ah)
            bh += 24;
        d = (qint64)(bh * 3600 + bm * 60 + bs) - (ah * 3600 + am * 60 + as);
    }
    // Division truncates toward zero and a negative remainder never rounds up, so -90 s gives -1.
    qint64 minutes = d / 60;
    if (d % 60 > 29)
        ++minutes;
    return (int)minutes;
}

// Must empty every derived member. The tables of the second and top groups are not touched by a
// rebuild without those groups, so this is what removes them after a settings change.
void CData::ClearDerived()
{
    m_vecXtable.clear();
    m_vecZtable.clear();
    m_vecZLeiJi.clear();
    m_vecZTime.clear();
    m_vecZLeiJiTime.clear();
    m_vecZBenJi.clear();
    m_vecZBenJi2.clear();
    m_vecZLeiJi2.clear();
    m_vecXtable2.clear();
    m_vecZtable2.clear();
    m_vecXtable3.clear();
    m_vecCZtable.clear();
    m_vecCZtable2.clear();
    m_vecStage.clear();
}

void CData::Rebuild(const CSettings& set, int keep)
{
    const int n = m_vecData.size();
    keep = qBound(0, keep, n);
    if (keep == 0)
        ClearDerived();

    // Recorded before the return for an empty list, so that state counts as a valid cache too.
    // With fewer than two readings the guard keeps its old value, which fnAdddata then does not
    // look at.
    m_cacheSettings = set;
    m_bCacheValid = true;
    m_nCacheCount = n;
    if (n >= 2)
        m_cacheGuard = m_vecData.at(n - 2);
    if (n == 0)
        return;

    // The order matters: stages copy from the detail rows, stage times need the stages, the
    // summary joins both, and the combined tables are built from the summary.
    RebuildSeries(set, keep);
    RebuildStages(set, keep);
    RebuildStageTimes(set);
    RebuildSummary(set);
    RebuildCombined(set);
}

void CData::RebuildSeries(const CSettings& set, int keep)
{
    const int n = m_vecData.size();
    const bool up = set.nUp == 1;
    const bool top = set.nTop == 1;
    const Data_Struct* r = m_vecData.constData();

    // Per-reading detail rows: each depends only on the readings up to its
    // own, so the unchanged prefix keeps its values.
    m_vecXtable.resize(keep);
    if (up)
        m_vecXtable2.resize(keep);
    if (top)
        m_vecXtable3.resize(keep);
    // Appends row i, so rows must come in order with row i - 1 already present. Cumulative values
    // 1.00, 1.50 and, after a load change, 1.80 give increments 1.00, 0.50, 0.30 and in-stage
    // values 1.00, 1.50, 0.30.
    auto series = [&](int i, float leiJi, QVector<Xtable_Struct>& table) {
        Xtable_Struct row;
        row.fLeiJi = leiJi;
        if (i == 0) {
            row.fBenCi = leiJi;
            row.fBenJi = leiJi;
        } else {
            const Xtable_Struct& prev = table.at(i - 1);
            row.fBenCi = Step(leiJi, prev.fLeiJi, set.nDecimals);
            // The same exact load comparison that RebuildStages uses to split stages; if the two
            // differed, the in-stage sum would not restart where a stage does.
            row.fBenJi = r[i].fKongZai == r[i - 1].fKongZai ? prev.fBenJi + row.fBenCi : row.fBenCi;
        }
        table.append(row);
    };
    for (int i = keep; i < n; ++i) {
        // Repeating the previous settlement makes the increment and the in-stage value of that row
        // 0.
        float leiJi;
        // Under the hide-zero rule the first reading of a new stage repeats the
        // previous reading's settlement (main group only).
        if (set.nHide == 1 && i > 0 && qAbs(r[i].fKongZai - r[i - 1].fKongZai) > 0.001)
            leiJi = m_vecXtable.at(i - 1).fLeiJi;
        else
            leiJi = Mean(r[i], set.vecMain);
        series(i, leiJi, m_vecXtable);
        if (up)
            series(i, Mean(r[i], set.vecSecond), m_vecXtable2);
        if (top)
            series(i, Mean(r[i], set.vecTop), m_vecXtable3);
    }
}

void CData::RebuildStages(const CSettings& set, int keep)
{
    const int n = m_vecData.size();
    const bool up = set.nUp == 1;
    const Data_Struct* r = m_vecData.constData();
    // Stages: a stage that ended before the last unchanged reading keeps its
    // end (the reading after it is unchanged too); the others are found again.
    while (!m_vecStage.isEmpty() && m_vecStage.last().nEnd >= keep - 1)
        m_vecStage.removeLast();
    // Example with keep 4: a stage ending at reading 2 stays, because reading 3 that closed it is
    // unchanged. One ending at reading 3 was removed, because reading 4 is new and may carry the
    // same load and extend it.
    const int kept = m_vecStage.size();
    m_vecZBenJi.resize(kept);
    m_vecZLeiJi.resize(kept);
    if (up) {
        m_vecZBenJi2.resize(kept);
        m_vecZLeiJi2.resize(kept);
    }
    int start = kept > 0 ? m_vecStage.last().nEnd + 1 : 0;
    // A stage ends at j when the next load differs or no reading follows; its settlements are
    // those of its last reading.
    for (int j = start; j < n; ++j) {
        if (j != n - 1 && r[j].fKongZai == r[j + 1].fKongZai)
            continue;
        CStage stage;
        stage.nStart = start;
        stage.nEnd = j;
        // A closed test's stage times come from the schedule instead.
        stage.fTime = set.bView ? 0.0f : (float)Minutes(r[start].strTime, r[j].strTime);
        m_vecStage.append(stage);
        m_vecZBenJi.append(m_vecXtable.at(j).fBenJi);
        m_vecZLeiJi.append(m_vecXtable.at(j).fLeiJi);
        if (up) {
            m_vecZBenJi2.append(m_vecXtable2.at(j).fBenJi);
            m_vecZLeiJi2.append(m_vecXtable2.at(j).fLeiJi);
        }
        start = j + 1;
    }
}

void CData::RebuildStageTimes(const CSettings& set)
{
    // A closed test (a viewed file) shows its stages as the standard's record
    // schedule lays them out, the times the uploads sent; a running one as
    // long as its readings took.
    m_vecZTime.clear();
    if (set.bView) {
        BuildViewTimes(set);
    } else {
        const int stages = m_vecStage.size();
        for (int s = 0; s < stages; ++s) {
            const float t = m_vecStage[s].fTime;
            // A closed stage never lasts a negative time (clock set back); the
            // open one keeps its sign.
            m_vecZTime.append(s + 1 < stages ? qAbs(t) : t);
        }
    }
    m_vecZLeiJiTime.clear();
    float acc = 0;
    for (int s = 0; s < m_vecZTime.size(); ++s) {
        acc = s == 0 ? m_vecZTime[0] : acc + m_vecZTime[s];
        m_vecZLeiJiTime.append(acc);
    }
}

void CData::RebuildSummary(const CSettings& set)
{
    const bool up = set.nUp == 1;
    const Data_Struct* r = m_vecData.constData();
    // Summary tables.
    m_vecZtable.clear();
    m_vecZtable2.clear();
    // The counts can differ in a viewed test: any load change starts a stage, but BuildViewTimes
    // starts a new time only for a change above 0.1. The smaller count keeps both lists within
    // range.
    const int rows = qMin(m_vecZTime.size(), m_vecStage.size());
    for (int s = 0; s < rows; ++s) {
        Ztable_Struct row;
        row.fKongZai = r[m_vecStage[s].nStart].fKongZai;
        row.nBenJiTime = (int)m_vecZTime[s];
        row.nLeiJiTime = (int)m_vecZLeiJiTime[s];
        row.fBenJi = m_vecZBenJi[s];
        row.fLeiJi = m_vecZLeiJi[s];
        m_vecZtable.append(row);
        if (up) {
            // Load and times are common to both groups, so only the settlements of the row are
            // exchanged.
            row.fBenJi = m_vecZBenJi2[s];
            row.fLeiJi = m_vecZLeiJi2[s];
            m_vecZtable2.append(row);
        }
    }
}

void CData::RebuildCombined(const CSettings& set)
{
    const bool up = set.nUp == 1;
    // Combined tables of the cyclic horizontal test.
    m_vecCZtable.clear();
    m_vecCZtable2.clear();
    if (set.nCyc == 1) {
        BuildCombined(m_vecZtable, set, m_vecCZtable);
        if (up && !m_vecZtable2.isEmpty())
            BuildCombined(m_vecZtable2, set, m_vecCZtable2);
    }
}

// Produces one time per load step plus one for the last stage. With intervals starting 5, 10,
// loads 100, 100, 100, 200 give 5 + 10 = 15 for the first stage and 0 for the second, which has no
// further reading yet.
void CData::BuildViewTimes(const CSettings& set)
{
    // One interval of the schedule per reading after the first of the stage.
    const int n = m_vecData.size();
    const Data_Struct* r = m_vecData.constData();
    float acc = 0;
    bool loading = true;
    int idx = 0;
    for (int i = 1; i < n; ++i) {
        const float d = r[i].fKongZai - r[i - 1].fKongZai;
        if (d > 0.1) {
            m_vecZTime.append(acc);
            acc = 0;
            loading = true;
            idx = 0;
        } else if (-d > 0.1) {
            m_vecZTime.append(acc);
            acc = 0;
            loading = false;
            idx = 0;
        } else if (d < 0.1) {
            // A cyclic test uses one fixed interval per direction; others walk through the nine
            // intervals and then repeat the last.
            if (set.nCyc == 1) {
                acc += loading ? set.nJiaZaiTime[0] : set.nXieZaiTime[1];
            } else {
                const int* iv = loading ? set.nJiaZaiTime : set.nXieZaiTime;
                if (idx <= 8) {
                    acc += iv[idx];
                    ++idx;
                } else {
                    acc += iv[8];
                }
            }
        }
    }
    m_vecZTime.append(acc);
}

// Condenses the stages to rows per load level, where level is the highest load reached so far.
// Loads 100, 0, 100, 0, 200 leave two rows: level 100 with cycle 1 and level 200 with cycle 0.
// With t0 = 5 and t1 = 3, the first has a level time of 16, the second a level time of 5 and a
// total of 21.
void CData::BuildCombined(const QVector<Ztable_Struct>& z, const CSettings& set, QVector<CZtable_Struct>& out)
{
    out.clear();
    const int m = z.size();
    if (m == 0)
        return;
    const CScale sc(set.nDecimals);
    const int t0 = set.nJiaZaiTime[0];
    const int t1 = set.nJiaZaiTime[1];
    float level = z[0].fKongZai;
    int cycle = 0;
    bool loading = true;
    int total = 0;
    int levelTime = 0;
    float loadDisp = 0;
    float unloadDisp = 0;
    for (int s = 0; s < m; ++s) {
        const float L = z[s].fKongZai;
        const float prev = s > 0 ? z[s - 1].fKongZai : L;
        // Compares with the old level, so it has to run before the level is raised below. A rise
        // beyond the level restarts the cycle count; a rise that stays within it is a reload and
        // counts one more cycle.
        if (L - level > 0.1)
            cycle = 0;
        else if (s > 0 && L - prev > 0.1)
            ++cycle;
        if (L - level > 0.1) {
            level = L;
            levelTime = 0;
        }
        // The first stage and each rise in load take t0, a drop or an unchanged load takes t1.
        int add = 0;
        if (s == 0) {
            add = t0;
        } else if (L - prev > 0.1) {
            loading = true;
            add = t0;
        } else if (prev - L > 0.1) {
            loading = false;
            add = t1;
        } else if (L - prev < 0.1) {
            add = t1;
        }
        total += add;
        levelTime += add;
        if (loading)
            loadDisp = z[s].fLeiJi;
        else
            unloadDisp = z[s].fLeiJi;

        // When the last row is about to be replaced, out[c - 2] is the row before it, and the
        // increments count from that row's unloading settlement. They are taken from rounded
        // values, as in Step.
        const int c = out.size();
        const int ref = c >= 2 ? sc.Q(out[c - 2].fXieZaiLeiJi) : 0;
        float incLoad = (float)((double)(sc.Q(loadDisp) - ref) / sc.scale);
        float incUnload = (float)((double)(sc.Q(unloadDisp) - ref) / sc.scale);
        // No earlier row exists to subtract here, so the increments are the settlements
        // themselves.
        if ((cycle == 0 && c == 0) || (cycle > 0 && c == 1)) {
            incLoad = loadDisp;
            incUnload = unloadDisp;
        }
        // In cycle 0 a stage replaces the last row only once the load is back near 0, completing
        // it with the unloading values; other stages add a row. In later cycles each stage
        // replaces the last row, so a level keeps its latest cycle.
        if (cycle == 0) {
            if (qAbs(L) < 0.1 && !out.isEmpty())
                out.removeLast();
        } else if (!out.isEmpty()) {
            out.removeLast();
        }
        CZtable_Struct row;
        row.fKongZai = level;
        row.nBenJiTime = levelTime;
        row.nLeiJiTime = total;
        row.nXunHuan = cycle;
        row.fJiaZaiBenJi = incLoad;
        row.fJiaZaiLeiJi = loadDisp;
        row.fXieZaiBenJi = incUnload;
        row.fXieZaiLeiJi = unloadDisp;
        out.append(row);
    }
}
