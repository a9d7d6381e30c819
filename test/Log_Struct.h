#pragma once

#include <QString>

// One entry of a test's log: the kind (0 user actions, 1 set-up changes,
// 2 corrected readings, 3 sensor events, 5 system events), the trimmed text,
// when it happened and the values before and after.
struct Log_Struct
{
    Log_Struct() : nType(1), strTime(QStringLiteral("2012-10-29 10:29:14")), fOld(0), fNew(0) {}

    int nType;
    QString strText;
    QString strTime; // "yyyy-MM-dd hh:mm:ss"
    float fOld;
    float fNew;
};
