#pragma once

#include "Data_Struct.h"

#include <QString>
#include <QVector>

class CSetData;
class CZEVExp;
struct CGprsTables;

// What the upload of a test sends next, and where a reading stands in the load
// schedule. The upload thread asks once per pass; the packet builders and the
// status texts use the level and record numbers. Only TestLogForGprs changes
// the test (its log cursor).
class CGprsSchedule
{
public:
    enum
    {
        DueNothing = 0,
        DueProject = 1,
        DueUpdate = 2, // the newest reading again, as a changed reading
        DueRecord = 3, // the reading at the record cursor
        DueEnd = 4
    };

    static int TestRecordForGprs(CZEVExp& exp);
    static int TestRecordForGprs(CZEVExp& exp, const CGprsTables& tables);
    // 1 when the entry at the log cursor is due; moves the cursor past
    // entries that are never uploaded.
    static int TestLogForGprs(CZEVExp& exp);
    static int TestLogForGprs(CZEVExp& exp, const CGprsTables& tables);
    // Phase, level number and record number within the level of the reading
    // at index (the record number after the hide-zero rule; rawRecord, when
    // given, receives it before). -1 for an index outside the readings, the
    // outputs untouched.
    static int GetExpGPRSInfo(CZEVExp& exp, int index, bool& unloading, int& level, int& record);
    static int GetExpGPRSInfo(const QVector<Data_Struct>& data, int index, bool hideZero, bool& unloading,
                              int& level, int& record, int* rawRecord = nullptr);
    // Minutes a reading with that record number (before hide-zero) is into
    // its level by the plan's reading intervals: intervals 1 to record - 1 of
    // the phase, every interval after the eighth being the ninth.
    static int LevelMinutes(const CSetData& plan, bool unloading, int record);
    // 1 when the texts the packets need are present; else 0 and message
    // holds what the operator is asked to fill in first.
    static int CheckParaForGprs(const CZEVExp& exp, QString* message);
    // The pile number after the server refused it: result 24 appends "(0)";
    // result -5 counts the last digit of a "(d)" ending on (9 becomes 10),
    // else appends "(0)". A number that would no longer fit the packet
    // header's pile field stays as it is, so repeated refusals cannot make it
    // grow without end. Other results leave it.
    static QString NextPileNumber(const QString& pile, int result);
    // A log text that may go out: trimmed, it ends in "." or "!".
    static bool LogTextDue(const QString& text);
};
