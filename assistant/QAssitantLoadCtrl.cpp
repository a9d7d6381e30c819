#include "QAssitantLoadCtrl.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QMutexLocker>

QAssitantLoadCtrl::QAssitantLoadCtrl(QObject* parent) : QObject(parent) {}

QAssitantLoadCtrl::~QAssitantLoadCtrl() = default;

void QAssitantLoadCtrl::CalcDataTotal()
{
    m_nDataTotal = 0;
    m_nLogTotal = 0;
    const int slot = gCtrlInfo.m_nCurExp;
    CZEVExp* exp = slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
    if (!exp)
        return;
    QMutexLocker lock(&exp->m_DataMutex);
    m_nDataTotal = qMax(0, int(exp->m_Data.m_vecData.size()));
    m_nLogTotal = qMax(0, int(exp->m_Data.m_vecLog.size()));
}

void QAssitantLoadCtrl::NotifyInfo(int sign)
{
    m_nLastNotify = sign;
}
