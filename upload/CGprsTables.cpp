/*
 * Copies readings, log and summary flag in one lock scope, so the three agree.
 */
#include "CGprsTables.h"

#include "CZEVExp.h"

#include <QMutexLocker>

CGprsTables CGprsTables::Take(CZEVExp& exp)
{
    CGprsTables t;
    QMutexLocker lock(&exp.m_DataMutex);
    t.vecData = exp.m_Data.m_vecData;
    t.vecLog = exp.m_Data.m_vecLog;
    t.bSummary = !exp.m_Data.m_vecZtable.isEmpty();
    return t;
}
