#pragma once

#include "CZtable_Struct.h"
#include "Data_Struct.h"
#include "Log_Struct.h"
#include "Xtable_Struct.h"
#include "Ztable_Struct.h"

#include <QString>
#include <QVector>

class CZEVExp;

// A test's data store: the raw readings and the log (the primary data, what
// the test file keeps and the uploads send) and every table and series derived
// from the raw readings. No lock of its own: the owning test's data lock guards
// it, and every derived member is rebuilt from the raw readings, never edited.
//
// The last raw reading is the live row: replaced by each reading added without
// the record flag and duplicated by each reading added with it.
class CData
{
public:
    CData();
    ~CData();

    int fnAdddata(bool* bExist, Data_Struct reading, CZEVExp* test, bool record);
    void AddLog(int kind, QString text, float oldValue, float newValue);
    int fnEndData();
    void ClearAll();
    // Rebuilds every derived member from the raw readings; -1 without readings.
    int ExtractData(CZEVExp* test);

    QVector<Data_Struct> m_vecData;
    // The detail rows: per reading of each gauge group its increment,
    // cumulative and in-stage settlement (groups 2 and 3 only where the
    // test has them); the per-reading series are these rows' fields.
    QVector<Xtable_Struct> m_vecXtable;
    QVector<Ztable_Struct> m_vecZtable;
    QVector<Log_Struct> m_vecLog;
    QVector<float> m_vecZLeiJi;
    QVector<float> m_vecZTime;
    QVector<float> m_vecZLeiJiTime;
    QVector<float> m_vecZBenJi;
    QVector<float> m_vecZBenJi2;
    QVector<float> m_vecZLeiJi2;
    QVector<Xtable_Struct> m_vecXtable2;
    QVector<Ztable_Struct> m_vecZtable2;
    QVector<Xtable_Struct> m_vecXtable3;
    QVector<CZtable_Struct> m_vecCZtable;
    QVector<CZtable_Struct> m_vecCZtable2;

    // Elapsed whole minutes from a to b, rounded to the nearest minute (30 s
    // and more round up). Readings that both carry a date are compared by full
    // date and time, so stages across midnight and over days come out right;
    // texts holding only a time of day fall back to the hour-wrap rule.
    static int Minutes(const QString& a, const QString& b);
    // Settlement step between two means, in units of the shown decimals.
    static float Step(float a, float b, int decimals);

private:
    // What a rebuild reads of the test besides the raw readings; a rebuild
    // may reuse earlier results only while all of it is unchanged.
    struct CSettings
    {
        int nKind = -1;
        int nSensorNum = 0;
        int nDecimals = 0;
        int nCycleMode = 0;
        bool bView = false; // a closed test (viewed file): stage times from the schedule
        int nHide = 0;
        int nUp = 0;
        int nTop = 0;
        int nCyc = 0;
        int nJiaZaiTime[9] = {};
        int nXieZaiTime[9] = {};
        QVector<int> vecMain;
        QVector<int> vecSecond;
        QVector<int> vecTop;
        bool operator==(const CSettings& o) const;
    };
    // One run of readings with exactly equal control load.
    struct CStage
    {
        int nStart;
        int nEnd;
        float fTime; // duration from the reading times (min)
    };

    static CSettings ReadSettings(CZEVExp* test);
    void ClearDerived();
    // Rebuild with readings [0, keep) known to be unchanged since the last
    // rebuild under the same settings.
    void Rebuild(const CSettings& set, int keep);
    // Its sections: per-reading series and detail rows, stages, stage
    // durations, summary tables, the cyclic test's combined tables.
    void RebuildSeries(const CSettings& set, int keep);
    void RebuildStages(const CSettings& set, int keep);
    void RebuildStageTimes(const CSettings& set);
    void RebuildSummary(const CSettings& set);
    void RebuildCombined(const CSettings& set);
    void BuildViewTimes(const CSettings& set);
    static void BuildCombined(const QVector<Ztable_Struct>& z, const CSettings& set,
                              QVector<CZtable_Struct>& out);
    static float Mean(const Data_Struct& r, const QVector<int>& group);
    void InvalidateCache();

    CSettings m_cacheSettings;
    bool m_bCacheValid;
    int m_nCacheCount;        // raw readings at the last rebuild
    Data_Struct m_cacheGuard; // copy of reading m_nCacheCount - 2 at the last rebuild
    QVector<CStage> m_vecStage;
};
