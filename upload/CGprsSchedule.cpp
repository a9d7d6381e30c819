/*
 * Decides what the upload sends next and where a reading stands in the load schedule. The
 * decisions compare the test's cursors with a copy of its tables: the record cursor runs from -1
 * (project) through the reading indexes to the reading count (end), and the log cursor skips
 * entries that are not sent. Level and record are not stored but worked out from the loads each
 * time. The overloads without tables take a fresh copy, so separate calls may see different
 * lengths.
 */
#include "CGprsSchedule.h"

#include "CGbText.h"
#include "CGprsTables.h"
#include "CSetData.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Loads closer than this are the same load of a level (phase and record).
const double kSameLoad = 0.001;
// Loads closer than this are the same step while levels are counted.
const double kSameStep = 0.0001;
// While unloading, a rise of more than this is a new loading level.
const float kLoadingRise = 1.0f;

const int kWordEndRequested = 324;

bool testEnded(CZEVExp& exp)
{
    const int state = exp.m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    return state == 262 || state == 263;
}

} // namespace

int CGprsSchedule::TestRecordForGprs(CZEVExp& exp)
{
    return TestRecordForGprs(exp, CGprsTables::Take(exp));
}

int CGprsSchedule::TestRecordForGprs(CZEVExp& exp, const CGprsTables& tables)
{
    const int n = tables.vecData.size();
    const int c = exp.m_nGprsRecord;
    // Without readings nothing is due, not even the project or the end.
    if (n == 0)
        return DueNothing;
    // A requested end goes before readings still waiting.
    if (exp.m_ThreadStates.GetState(CThreadStates::KIND_GPRS) == kWordEndRequested) {
        // A test restored and not yet continued still sends its newest reading.
        if (exp.m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 259 && c == n - 1)
            return DueRecord;
        return DueEnd;
    }
    // The cursor is past the last reading, so only the end remains, and the flag keeps it from
    // being due twice.
    if (c == n)
        return exp.m_bGprsEndDone ? DueNothing : DueEnd;
    if (c == -1)
        return DueProject;
    // With 5 readings this is cursor 4. A running test may still replace its newest reading, so it
    // is due again only when its time differs from the last one sent; once the test has ended it
    // goes out as an ordinary record.
    if (c == n - 1) {
        if (testEnded(exp))
            return DueRecord;
        return tables.vecData.at(n - 1).strTime == exp.m_strGprsLastTime ? DueNothing : DueUpdate;
    }
    if (c >= 0 && c < n - 1)
        return DueRecord;
    return DueNothing;
}

bool CGprsSchedule::LogTextDue(const QString& text)
{
    const QString t = text.trimmed();
    return t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char('!'));
}

int CGprsSchedule::TestLogForGprs(CZEVExp& exp)
{
    return TestLogForGprs(exp, CGprsTables::Take(exp));
}

int CGprsSchedule::TestLogForGprs(CZEVExp& exp, const CGprsTables& tables)
{
    const int m = tables.vecLog.size();
    // No log entry is due before the project has gone out.
    if (m == 0 || exp.m_nGprsRecord < 0)
        return 0;
    // The cursors become valid together; a log cursor left behind starts
    // from the first entry rather than indexing before it.
    if (exp.m_nGprsLog < 0)
        exp.m_nGprsLog = 0;
    // Entries that are not due are passed for good; the cursor stays on the due one.
    while (exp.m_nGprsLog < m) {
        if (LogTextDue(tables.vecLog.at(exp.m_nGprsLog).strText))
            return 1;
        ++exp.m_nGprsLog;
    }
    return 0;
}

int CGprsSchedule::GetExpGPRSInfo(CZEVExp& exp, int index, bool& unloading, int& level, int& record)
{
    const CGprsTables tables = CGprsTables::Take(exp);
    return GetExpGPRSInfo(tables.vecData, index, exp.IsHideZero() != 0, unloading, level, record);
}

int CGprsSchedule::GetExpGPRSInfo(const QVector<Data_Struct>& data, int index, bool hideZero, bool& unloading,
                                  int& level, int& record, int* rawRecord)
{
    const int n = data.size();
    if (index < 0 || index >= n)
        return -1;
    const float L = data.at(index).fKongZai;

    // The nearest earlier reading with another load gives the direction: in 0, 100, 200, 100 the
    // last reading is unloading because 200 came before it. Without such a reading it is loading.
    bool down = false;
    for (int i = index - 1; i >= 0; --i) {
        const float u = data.at(i).fKongZai;
        if (std::fabs(double(u) - double(L)) >= kSameLoad) {
            down = u > L;
            break;
        }
    }

    // Counts load steps from the first reading until the wanted load is reached in the wanted
    // phase. Loading, with 100, 100, 200, 200 and the last reading wanted: the repeat is skipped,
    // 200 makes level 2 and ends the count.
    int lv = 1;
    float prev = data.at(0).fKongZai;
    for (int i = 1; i < n; ++i) {
        const float u = data.at(i).fKongZai;
        if (!down) {
            if (u > L)
                break;
            if (std::fabs(double(u) - double(prev)) < kSameStep)
                continue;
            ++lv;
            if (std::fabs(double(u) - double(L)) < kSameStep && prev < L)
                break;
            prev = u;
        } else {
            const float d = u - prev;
            if (std::fabs(double(d)) < kSameStep)
                continue;
            // Rises are handled before the comparison with the wanted load, or the way up would be
            // taken for the way down. In 100, 200, 300, 200 with the last reading wanted, the
            // first 200 makes level 2, 300 level 3 and the second 200 level 4.
            if (d > kLoadingRise) {
                ++lv;
                prev = u;
                continue;
            }
            if (std::fabs(double(u) - double(L)) < kSameStep) {
                ++lv;
                break;
            }
            if (u < prev && u > L) {
                ++lv;
                prev = u;
                continue;
            }
            if (u < L)
                break;
        }
    }

    // Counts back over the unbroken run of readings at this load; the same load in another phase
    // is not included.
    int rec = 1;
    for (int i = index - 1; i >= 0; --i) {
        if (std::fabs(double(data.at(i).fKongZai) - double(L)) >= kSameLoad)
            break;
        ++rec;
    }
    if (rawRecord)
        *rawRecord = rec;
    // Standards that hide the zero reading count the records of a level from
    // the second reading on.
    if (hideZero && !(index == 1 && double(L) < 0.001) && !(down && double(L) <= 0.1))
        --rec;

    unloading = down;
    level = lv;
    record = rec;
    return 0;
}

int CGprsSchedule::LevelMinutes(const CSetData& plan, bool unloading, int record)
{
    const int* intervals = unloading ? plan.m_nXieZaiTime : plan.m_nJiaZaiTime;
    int minutes = 0;
    // Sums the intervals before the record: with 5, 10 and 15, record 3 gives 15 and record 1
    // gives 0. Past the ninth, the ninth interval repeats.
    for (int k = 1; k < record; ++k)
        minutes += intervals[k <= 9 ? k - 1 : 8];
    return minutes;
}

QString CGprsSchedule::NextPileNumber(const QString& pile, int result)
{
    const QString zero = QStringLiteral("(0)");
    QString next;
    // Result 24 always appends "(0)". Result -5 counts on: "P1" becomes "P1(0)", "P1(0)" becomes
    // "P1(1)" and "P1(9)" becomes "P1(10)". Other results leave the number alone.
    if (result == 24) {
        next = pile + zero;
    } else if (result == -5) {
        const QString t = pile.trimmed();
        const int n = t.size();
        const QChar d = n >= 2 ? t.at(n - 2) : QChar();
        if (!t.endsWith(QLatin1Char(')')))
            next = pile + zero;
        else if (d >= QLatin1Char('0') && d <= QLatin1Char('8'))
            next = t.left(n - 2) + QChar(d.unicode() + 1) + QLatin1Char(')');
        else if (d == QLatin1Char('9'))
            next = t.left(n - 2) + QStringLiteral("10)");
        else
            next = pile + zero;
    } else {
        return pile;
    }
    const int field = 16;
    return CGbText::EncodeCut(next, field + 1).size() > field ? pile : next;
}

int CGprsSchedule::CheckParaForGprs(const CZEVExp& exp, QString* message)
{
    struct Need
    {
        const QString& text;
        const char* ask;
    };
    const Need needs[] = {
        {exp.m_SetGPRS.m_strSerialNo, QT_TRANSLATE_NOOP("CGprsSchedule", "流水号为空，请输入流水号！")},
        {exp.m_SetGPRS.m_strDeviceNo, QT_TRANSLATE_NOOP("CGprsSchedule", "仪器编号为空，请输入仪器编号！")},
        {exp.m_SetInit.m_strProject, QT_TRANSLATE_NOOP("CGprsSchedule", "工程名称为空，请输入工程名称！")},
        {exp.m_SetInit.m_strPile, QT_TRANSLATE_NOOP("CGprsSchedule", "桩号为空，请输入桩号！")},
    };
    // Only the first missing text is reported, in table order, and blanks alone count as missing.
    // The message pointer may be null.
    for (const Need& need : needs) {
        if (need.text.trimmed().isEmpty()) {
            if (message)
                *message = QCoreApplication::translate("CGprsSchedule", need.ask);
            return 0;
        }
    }
    return 1;
}
