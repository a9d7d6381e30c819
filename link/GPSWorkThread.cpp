/*
 * Polls the document for a GPS position on a worker thread, one RunStep at a time. A step marks
 * the shown test as asking, polls, then reports the result through signals and that test's state
 * word. Each ending goes through m_bFinish, so the step that sets it still returns true and the
 * next one stops the loop.
 */
#include "GPSWorkThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

namespace {

const int kWarnGps = 7;
const int kWarnRepeats = 3;
const int kGpsIdle = 336;
const int kGpsAsking = 338;
const int kGpsFixed = 340;
const int kGpsFailed = 341;

CZEVExp* ShownTest(int* slot)
{
    // The slot is written even when out of range, so signals can carry an index for which the
    // returned test is null.
    const int cur = gCtrlInfo.m_nCurExp;
    *slot = cur;
    if (cur < 0 || cur > 2)
        return nullptr;
    return pZEVExp[cur];
}

void SetGpsWord(CZEVExp* exp, int value)
{
    if (exp)
        exp->m_ThreadStates.SetState(CThreadStates::KIND_GPS, value, true);
}

} // namespace

GPSWorkThread::GPSWorkThread(QObject* parent) : QThread(parent), m_bFinish(false), m_nFailCount(0) {}

GPSWorkThread::~GPSWorkThread()
{
    // The owner finishes and waits; this only makes sure nothing still runs.
    m_bFinish = true;
    ZevWaitThread(this);
}

void GPSWorkThread::Start()
{
    m_bFinish = false;
    start(QThread::InheritPriority);
}

void GPSWorkThread::Finish()
{
    m_bFinish = true;
}

void GPSWorkThread::run()
{
    // A run stopped after one or two failures leaves its count behind.
    m_nFailCount = 0;
    while (RunStep()) {
    }
}

bool GPSWorkThread::RunStep()
{
    if (m_bFinish)
        return false;

    // The shown test is read at every step: a switch of the shown test moves
    // the later state words and the position to the newly shown one.
    int slot = 0;
    SetGpsWord(ShownTest(&slot), kGpsAsking);

    const int result = gCtrlInfo.GetGPSData();
    // Looked up again because the shown test may have changed during the poll.
    CZEVExp* exp = ShownTest(&slot);

    switch (result) {
    case -1:
        emit SetWarning(slot, kWarnGps, kWarnRepeats);
        ++m_nFailCount;
        // Failures 1 and 2 pause 500 ms and retry; the third ends the run.
        if (m_nFailCount < 3) {
            emit SetGPRSInfo(slot, tr("<b><font color=red>获取GPS失败，稍候重新获取……!</font></b>"), false);
            ZevSleep(500);
        } else {
            emit SetGPRSInfo(slot, tr("<b><font color=red>获取GPS失败</font></b>!"), false);
            SetGpsWord(exp, kGpsFailed);
            m_bFinish = true;
            m_nFailCount = 0;
        }
        break;
    case 0:
    case 1:
        emit SetGPRSInfo(slot, tr("获取GPS成功!"), true);
        SetGpsWord(exp, kGpsFixed);
        if (exp) {
            exp->m_SetInit.m_fLongitude = gCtrlInfo.m_fLongitude;
            exp->m_SetInit.m_fLatitude = gCtrlInfo.m_fLatitude;
        }
        m_bFinish = true;
        break;
    case -2:
        emit SetGPRSInfo(slot, tr("已手动结束GPS的获取!"), true);
        SetGpsWord(exp, kGpsIdle);
        m_bFinish = true;
        break;
    // Other results retry without touching the failure count, so they alone never end the run.
    default:
        ZevSleep(500);
        break;
    }
    return true;
}
