#pragma once

#include "Data_Struct.h"
#include "Log_Struct.h"

#include <QVector>

class CZEVExp;

// The readings and the log of a test as they stood at one moment. Taken under
// the test's data lock, which is released at once: the acquisition may go on
// appending while a packet is built and sent (the vectors share their data
// until one side changes, so taking the copy costs no more than a reference).
struct CGprsTables
{
    QVector<Data_Struct> vecData;
    QVector<Log_Struct> vecLog;
    bool bSummary = false; // the summary table holds a row

    static CGprsTables Take(CZEVExp& exp);
};
