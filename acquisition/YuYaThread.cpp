#include "YuYaThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CZEVExp.h"

namespace {

const int kPausedMs = 100;     // pause step
const int kSettleMs = 1000;    // between the quick and the full reading while pumping up
const int kCommandMs = 77;     // after a pump command the box accepted
const int kRefusedMs = 100;    // after one it refused (or a failed exchange)
const int kStopRetryMs = 1000; // between stop commands the box did not acknowledge
const int kStepMs = 10;        // slices of the sleeps
const int kSharePerTest = 200;
const int kEndStopTries = 3;

const int CMD_LOAD = 3;
const int CMD_STOP = 5;

} // namespace

YuYaThread::YuYaThread(QObject* parent)
    : QThread(parent), m_bEnd(true), m_bPause(false), m_bFinish(false), m_bBuZai(false), m_bStopSent(false),
      m_pExp(nullptr), m_nRecords(0), m_fLoad(0), m_fYouYa(0), m_nYouYa(0), m_nBuZaiSeconds(0),
      m_nPhase(PHASE_IDLE)
{
    for (int k = 0; k < CHANNELS; ++k) {
        m_bExist[k] = false;
        m_fWeiYi[k] = 0;
        m_fRaw[k] = 0;
    }
}

YuYaThread::~YuYaThread()
{
    Finish();
    ZevWaitThread(this);
}

void YuYaThread::Start()
{
    if (isRunning()) {
        Finish();
        ZevWaitThread(this);
    }
    const int slot = gCtrlInfo.m_nCurExp;
    m_pExp = (slot >= 0 && slot <= 2) ? pZEVExp[slot] : nullptr;
    m_bPause = false;
    m_bFinish = false;
    m_bBuZai = false;
    m_bStopSent = false;
    // Each pre-load holds for its own top-ups only: a total carried over
    // from an earlier run would lengthen this hold by time it never spent.
    m_nBuZaiSeconds = 0;
    if (m_pExp)
        m_pExp->m_nYuYaBuZaiTime = 0;
    // Cleared before the thread exists: a dialog that finishes at once must
    // not see the previous run's end.
    m_bEnd = false;
    m_nPhase = PHASE_TARGET;
    start(QThread::InheritPriority);
}

void YuYaThread::Pause()
{
    m_bPause = true;
}

void YuYaThread::Continue()
{
    m_bPause = false;
}

void YuYaThread::Finish()
{
    m_bPause = true;
    m_bFinish = true;
}

bool YuYaThread::BelowTarget(double load, double target)
{
    return load < target - 0.00001;
}

int YuYaThread::HoldDecision(double load, double level, bool toppingUp)
{
    if (load <= level + level * (-0.1) - 0.001)
        return toppingUp ? HOLD_TOPUP_PUMP : HOLD_TOPUP_BEGIN;
    if (toppingUp)
        return load <= level ? HOLD_TOPUP_PUMP : HOLD_TOPUP_END;
    return HOLD_WAIT;
}

void YuYaThread::run()
{
    m_bEnd = false;
    m_nRecords = 2;
    if (m_pExp && SendTarget() && PumpUp())
        Hold();
    End();
}

bool YuYaThread::Nap(int ms, bool share)
{
    if (share)
        ms += kSharePerTest * gCtrlInfo.GetIDRunNum();
    const qint64 until = ZevMsecs() + ms;
    for (;;) {
        if (m_bFinish || m_bPause)
            return false;
        const qint64 left = until - ZevMsecs();
        if (left <= 0)
            return true;
        ZevSleep(int(qMin<qint64>(left, kStepMs)));
    }
}

bool YuYaThread::SendTarget()
{
    m_nPhase = PHASE_TARGET;
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    while (!m_bFinish) {
        if (m_bPause) {
            // Nothing has been pumped yet: no command in this phase.
            ZevSleep(kPausedMs);
            continue;
        }
        tmp.m_fCurJi = m_pExp->m_fYuYaLoad;
        if (m_pExp->myCombo() == 0)
            return true;
        // The exchange raised the alarm; the next try follows after the
        // bus share of the running tests.
        Nap(kRefusedMs, true);
    }
    return false;
}

void YuYaThread::PauseStep()
{
    if (!m_bStopSent) {
        if (StopPump(1)) {
            m_bStopSent = true;
        } else {
            // A pump that may still run is never left alone: the stop is
            // repeated until the box acknowledges it (or the run ends).
            const qint64 until = ZevMsecs() + kStopRetryMs;
            while (!m_bFinish && m_bPause && ZevMsecs() < until)
                ZevSleep(kStepMs);
            return;
        }
    }
    ZevSleep(kPausedMs);
}

bool YuYaThread::StopPump(int tries)
{
    for (int k = 0; k < tries; ++k) {
        if (m_pExp->fnZuhe(CMD_STOP, false) == 0)
            return true;
    }
    return false;
}

void YuYaThread::PumpCommand(bool shielding)
{
    m_bStopSent = false;
    const int r = m_pExp->fnZuhe(CMD_LOAD, shielding);
    Nap(r == 0 ? kCommandMs : kRefusedMs, true);
}

bool YuYaThread::FullReading()
{
    return m_pExp->myCombo(m_bExist, m_fWeiYi, m_fRaw, m_fLoad, m_fYouYa, m_nYouYa, false, false, false) == 0;
}

void YuYaThread::AddReading()
{
    Data_Struct row;
    row.fKongZai = m_pExp->m_ExpParaTmp.m_fCurJi;
    row.strTime = ZevNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.fHeZai = m_fLoad;
    row.fYouYa = m_fYouYa;
    const int n = qBound(0, SENSORNUM, int(CHANNELS));
    for (int k = 0; k < n; ++k)
        row.fWeiYi[k] = m_fWeiYi[k];
    bool exist[CHANNELS];
    for (int k = 0; k < CHANNELS; ++k)
        exist[k] = m_bExist[k];
    const bool record = m_nRecords > 0;
    if (record)
        --m_nRecords;
    m_pExp->fnAddDataBoth(exist, row, record);
    emit UpdateDataToView(m_pExp->m_nID, false);
}

bool YuYaThread::PumpUp()
{
    m_nPhase = PHASE_PUMP;
    for (;;) {
        if (m_bFinish)
            return false;
        if (m_bPause) {
            PauseStep();
            continue;
        }
        float load = 0, youya = 0;
        int ad = 0;
        if (m_pExp->myCombo(load, youya, ad, false, false) == -1) {
            // Skipped: the pump keeps its last command, nothing is decided on it.
            Nap(kRefusedMs, true);
            continue;
        }
        if (!Nap(kSettleMs, false))
            continue; // a pause or the finish came in: handled above
        if (!FullReading()) {
            Nap(kRefusedMs, true);
            continue;
        }
        AddReading();
        emit SetCurHeZai(m_fLoad);
        if (BelowTarget(m_fLoad, m_pExp->m_fYuYaLoad)) {
            PumpCommand(m_pExp->m_SetData.m_nYaPing != 0);
            continue;
        }
        StopPump(kEndStopTries);
        return true;
    }
}

void YuYaThread::Hold()
{
    m_nPhase = PHASE_HOLD;
    while (!m_bFinish) {
        if (m_bPause) {
            PauseStep();
            continue;
        }
        if (!FullReading()) {
            Nap(kRefusedMs, true);
            continue;
        }
        emit SetCurHeZai(m_fLoad);
        AddReading();
        const double level = m_pExp->m_ExpParaTmp.m_fCurJi;
        switch (HoldDecision(m_fLoad, level, m_bBuZai)) {
        case HOLD_TOPUP_BEGIN:
            m_tmBuZai = ZevNow();
            emit SetCurHeZai(-1);
            m_bBuZai = true;
            // The top-up pumps whatever the pressure-shielding switch says.
            PumpCommand(false);
            break;
        case HOLD_TOPUP_PUMP:
            PumpCommand(false);
            break;
        case HOLD_TOPUP_END: {
            // The total is up to date before the dialog hears of the end, so
            // its hold countdown never reads the previous total.
            int seconds = 0;
            CompareTime(m_tmBuZai, ZevNow(), seconds);
            m_nBuZaiSeconds += seconds;
            m_pExp->m_nYuYaBuZaiTime = m_nBuZaiSeconds;
            m_bBuZai = false;
            emit SetCurHeZai(-2);
            StopPump(kEndStopTries);
            Nap(kCommandMs, true);
            break;
        }
        default:
            Nap(kCommandMs, true);
            break;
        }
    }
}

void YuYaThread::End()
{
    if (m_pExp)
        StopPump(kEndStopTries);
    m_nPhase = PHASE_ENDED;
    m_bEnd = true;
}
