// The one-way multi-cycle horizontal test: every level in several cycles of
// loading, holding, unloading to zero and holding at zero.
//
// The path is a small state machine: the wait for the start of a cycle (pump
// prompt, start beep, target), the loaded passes, the end-of-hold check, the
// unloading (manual or automatic) with its hold at zero, the completion of
// the cycle and the loop tail. Each step returns where the path goes next.
//
// Rules that hold throughout:
//  - the loaded hold ends by time alone: its 4-minute record is taken once,
//    and a forced record during the hold neither makes it endless nor adds a
//    record on every later pass;
//  - records keep the measured load and oil pressure of their reading;
//  - a pause the path causes itself (pump prompts, the pressure over-limit
//    question, protection) stops the pump first, retried until the box
//    acknowledges or the link is reported lost.
#include "QueryThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CZEVExp.h"

#include <QMutexLocker>

#include <cmath>

namespace {
const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";
// The loaded hold of a cycle lasts 4 minutes.
const int kHoldSeconds = 240;
// The hold at zero lasts at least 2 minutes.
const int kZeroSeconds = 120;
} // namespace

// ---- helpers on the stored readings ----

QVector<Data_Struct> QueryThread::CycReadings() const
{
    QMutexLocker lock(&m_pExp->m_DataMutex);
    return m_pExp->m_Data.m_vecData;
}

QDateTime QueryThread::CycParseTime(const QString& text) const
{
    QString t = text;
    if (t.size() < 9)
        t = m_pExp->m_SetInit.m_strDate + QLatin1Char(' ') + t;
    return QDateTime::fromString(t, QLatin1String(kTimeFormat));
}

QDateTime QueryThread::CycRowTime() const
{
    const QDateTime t = CycParseTime(m_row.strTime);
    return t.isValid() ? t : ZevNow();
}

int QueryThread::CycSeconds(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    int s = 0;
    CompareTime(from, to, s);
    return s;
}

QVector<Data_Struct> QueryThread::CycStageList(const QVector<Data_Struct>& stored, float level)
{
    // The trailing stored readings (before the live row) at this level load.
    QVector<Data_Struct> list;
    for (int i = stored.size() - 2; i >= 0; --i) {
        if (std::fabs(double(stored[i].fKongZai) - double(level)) > 0.01)
            break;
        list.prepend(stored[i]);
    }
    return list;
}

int QueryThread::CycRunStart(const QVector<Data_Struct>& stored, double below)
{
    // The earliest reading of the trailing run whose level loads do not lie
    // more than `below` kN under the newest one's (the hold start).
    const int n = stored.size();
    if (n == 0)
        return -1;
    const double newest = stored[n - 1].fKongZai;
    int start = n - 1;
    for (int i = n - 1; i >= 0; --i) {
        if (double(stored[i].fKongZai) + 0.5 - newest < 0.5 - below)
            break;
        start = i;
    }
    return start;
}

int QueryThread::CycZeroRunStart(const QVector<Data_Struct>& stored)
{
    // The hold at zero: readings whose level loads are not more than 0.5 kN
    // above the live row's.
    const int n = stored.size();
    if (n == 0)
        return -1;
    const double live = stored[n - 1].fKongZai;
    int start = n - 1;
    for (int i = n - 1; i >= 0; --i) {
        if (double(stored[i].fKongZai) > live + 0.5)
            break;
        start = i;
    }
    return start;
}

int QueryThread::CycEqualPairs(const QVector<Data_Struct>& stored)
{
    int pairs = 0;
    for (int i = stored.size() - 1; i >= 1; --i) {
        if (std::fabs(double(stored[i].fKongZai) - double(stored[i - 1].fKongZai)) > 0.01)
            break;
        ++pairs;
    }
    return pairs;
}

// ---- the path ----

void QueryThread::RunCyclic()
{
    CycEntry();
    int step = m_bCycResume ? CYC_HEAD : (m_bCycEnd ? CYC_TAIL : CYC_WAIT);
    while (step != CYC_DONE) {
        switch (step) {
        case CYC_WAIT:
            step = CycWait();
            break;
        case CYC_HEAD:
            step = CycHead();
            break;
        case CYC_CHECK:
            step = CycHoldEnd();
            break;
        case CYC_TAIL:
        default:
            step = CycTail();
            break;
        }
    }
}

void QueryThread::CycEntry()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    CSetData& plan = m_pExp->m_SetData;
    if (m_pExp->m_bRecover)
        CycCounterFromTable();
    plan.m_nXieZaiTime[0] = 2;
    m_bCycResume = false;
    m_fCycLevel = 0;
    if (m_pExp->m_bRecover)
        CycResync();
    m_bCycEnd = false;
    tmp.m_bPumpOK = false;
    m_bCycAdvance = false;
    m_bCycPassEnd = false;
    m_nCycPace = 200;
    m_nPaceLoad = 200;
    if (m_pExp->m_bRecover && !m_bCycResume)
        CycCountCompleted();
}

void QueryThread::CycCountCompleted()
{
    // The table numbers a level's cycles from 0 by their loadings, so its
    // newest number counts the completed cycles only while a cycle is still
    // under way. A test reopened after the hold at zero of its newest cycle
    // has completed one cycle more; without this it would run an extra
    // cycle at the level.
    const QVector<Data_Struct> stored = CycReadings();
    const int n = stored.size();
    if (n < 2 || stored[n - 2].fKongZai > 0.1f)
        return;
    int last = -1;
    {
        QMutexLocker lock(&m_pExp->m_DataMutex);
        const QVector<CZtable_Struct>& z = m_pExp->m_Data.m_vecCZtable;
        if (!z.isEmpty())
            last = z.last().nXunHuan;
    }
    if (last < 0)
        return;
    CSetData& plan = m_pExp->m_SetData;
    plan.m_nCycle = last + 1;
    if (plan.m_nCycle >= qMax(1, plan.m_nCycleNum))
        CycAdvanceLevel();
}

void QueryThread::CycCounterFromTable()
{
    QMutexLocker lock(&m_pExp->m_DataMutex);
    const QVector<CZtable_Struct>& z = m_pExp->m_Data.m_vecCZtable;
    if (!z.isEmpty())
        m_pExp->m_SetData.m_nCycle = z.last().nXunHuan;
}

void QueryThread::CycResync()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    tmp.m_bRun0 = false;
    m_vecCycStage.clear();
    const QVector<Data_Struct> stored = CycReadings();
    const int n = stored.size();
    if (n < 2) {
        m_bCycResume = false;
    } else {
        const float newest = stored[n - 2].fKongZai;
        m_vecCycStage = CycStageList(stored, newest);
        const int c = m_vecCycStage.size();
        m_bCycResume = (c == 2 && newest > 0.1f) || (c == 1 && newest <= 0.1f);
    }
    float level = n > 0 ? stored[n - 1].fKongZai : 0.0f;
    for (int i = n - 1; i >= 1; --i) {
        if (stored[i].fKongZai > 0.1f) {
            level = stored[i].fKongZai;
            break;
        }
    }
    tmp.m_fCurJi = level;
    m_fCycLevel = level;
    // A cycle resumed in its hold skips the wait that sets the target; the
    // end-of-hold check compares the stored level loads with it.
    if (m_bCycResume)
        tmp.m_fTarget = level;
    CycCounterFromTable();
}

int QueryThread::CycWait()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if (gCtrlInfo.m_bAutoRecover && !m_bFinish) {
        ZevSleep(200);
        return CYC_TAIL;
    }
    SleepUser();
    if (m_bFinish) {
        SendStop();
        CycEndTest();
        return CYC_DONE;
    }
    if (IsPaused()) {
        SendStop();
        ZevSleep(200);
        return CYC_TAIL;
    }
    if (tmp.m_bRun0) {
        ShowState(STATE_LOADED);
        CycEndTest();
        return CYC_DONE;
    }
    emit SetWarning(Slot(), 104, 3);
    if (!tmp.m_bPumpOK) {
        CycSelfWait(true);
        return CYC_TAIL;
    }
    if (m_pExp->myCombo() == -1) {
        ZevSleep(1000);
        return CYC_TAIL;
    }
    tmp.m_bJiaZai = true;
    tmp.m_fTarget = tmp.m_fCurJi;
    m_fCycLevel = tmp.m_fCurJi;
    if (m_pExp->m_bRecover && m_pExp->m_bRecoverFirst) {
        m_vecCycStage = CycStageList(CycReadings(), tmp.m_fTarget);
        tmp.m_bJiaZai = m_vecCycStage.isEmpty();
        m_pExp->m_bRecoverFirst = false;
    }
    return CYC_HEAD;
}

void QueryThread::CycSelfWait(bool loading)
{
    // The user must set the pump valve by hand: the pump stands still until
    // the prompt is confirmed. The pause is set before asking, so a
    // confirmation that comes at once is not undone by it.
    StopPump();
    m_bPause = true;
    emit SetPumpStates(Slot(), loading);
    ZevSleep(500);
}

int QueryThread::CycHead()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if (m_bCycResume)
        return CYC_CHECK;
    if (m_bFinish) {
        ShowState(STATE_ENDED);
        SendStop();
        m_bCycEnd = true;
        return CYC_TAIL;
    }
    while (IsPaused()) {
        PauseStep();
        m_bCycResume = false;
        if (m_bFinish) {
            ShowState(STATE_ENDED);
            SendStop();
            m_bCycEnd = true;
            return CYC_TAIL;
        }
    }
    if (tmp.m_bRun0) {
        ShowState(STATE_LOADED);
        m_bCycEnd = true;
        return CYC_TAIL;
    }
    return CycLoadedPass();
}

int QueryThread::CycLoadedPass()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    m_bCycPassEnd = false;

    if (tmp.m_nRun10 == 0 || tmp.m_nRun10 == 1) {
        m_tmBuZai = ZevNow();
        tmp.m_nRun10 = -1;
    }
    if (FullReading(true, true, true, true) == -1) {
        ZevSleep(1000);
        m_bCycResume = false;
        return CYC_HEAD;
    }
    FillRow(tmp.m_fTarget);
    if (tmp.m_bNextStep.exchange(false))
        return CycNextLevel();
    AddRow(false);
    if (tmp.m_bRun0) {
        m_bCycEnd = true;
        return CYC_TAIL;
    }
    if (m_pExp->m_ExpPara.m_bProtect && m_fLoad > plan.m_fMaxYaLi && tmp.m_bFlags[0]) {
        // The main window asks whether to go on; the pump waits stopped. The
        // pause is set before asking, so a quick answer cannot be lost.
        StopPump();
        m_bPause = true;
        emit SetYaLiMax(Slot());
        return CYC_HEAD;
    }
    SleepUser();

    bool record;
    if (tmp.m_bJiaZai) {
        if (!RampStage())
            return CYC_HEAD;
        if (m_bLeaveAfterRecord) {
            m_bLeaveAfterRecord = false;
            if (tmp.m_bRun0) {
                m_bCycEnd = true;
                m_bCycPassEnd = true;
            }
        }
        record = true;
    } else {
        ReInitBox();
        SleepPace(m_nPaceLoad);
        if (HoldStep() != HOLD_ON)
            return CYC_HEAD;
        record = CycRecordDecision();
    }

    if (tmp.m_bNextStep.exchange(false))
        return CycNextLevel();
    AddRow(record);
    if (CycAlarms())
        return CYC_HEAD;
    return CYC_CHECK;
}

int QueryThread::CycNextLevel()
{
    // The next cycle starts at the next level of the plan; the cycle counter
    // of the level stays as it is.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    AddRow(true);
    m_pExp->NextJiaHeZai();
    tmp.m_bRunFlag[5] = true;
    return CYC_TAIL;
}

bool QueryThread::CycRecordDecision()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const QDateTime now = CycRowTime();

    if (tmp.m_bNextData.exchange(false)) {
        m_tmLastRecord = now;
        if (m_pExp->m_nJiRecord <= 7)
            ++m_pExp->m_nJiRecord;
        return true;
    }

    const QVector<Data_Struct> stored = CycReadings();
    const int start = CycRunStart(stored, 0.4);
    if (start < 0)
        return false;
    const QDateTime holdStart = CycParseTime(stored[start].strTime);
    const int e = CycSeconds(holdStart, now);
    // The 4-minute record is taken once: a record already kept at or after
    // the mark (a forced one, or the timed one of an earlier pass) ends the
    // hold instead of adding another.
    if (CycSeconds(holdStart, m_tmLastRecord) >= kHoldSeconds)
        return false;
    const float limit = tmp.m_fTarget - plan.m_fAllowDown;
    if (double(m_fLoad) > double(limit) - 0.001 && e >= kHoldSeconds) {
        QDateTime stamp = now;
        if (e >= kHoldSeconds + 1 && e <= kHoldSeconds + 4) {
            stamp = now.addSecs(-(e - kHoldSeconds));
            m_row.strTime = stamp.toString(QLatin1String(kTimeFormat));
        }
        m_tmLastRecord = stamp;
        if (m_pExp->m_nJiRecord <= 7)
            ++m_pExp->m_nJiRecord;
        return true;
    }
    return false;
}

bool QueryThread::CycAlarms()
{
    // The settlement alarms of the loaded phase, with the loading path's
    // checks. The uneven check compares the settlements since the end of
    // the previous phase (the hold at zero, or the previous level); the
    // over-limit check the totals.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const int channels = qBound(0, SENSORNUM, int(CHANNELS));

    const QVector<Data_Struct> stored = CycReadings();
    if (stored.isEmpty() || (m_pExp->m_bRecover && m_pExp->m_bUseStore)) {
        tmp.m_nRun2 = 0;
        tmp.m_bRunFlag[3] = false;
        return false;
    }
    float ref[CHANNELS] = {};
    const double newest = stored.last().fKongZai;
    for (int i = stored.size() - 1; i >= 0; --i) {
        if (std::fabs(double(stored[i].fKongZai) - newest) > 0.1) {
            for (int k = 0; k < CHANNELS; ++k)
                ref[k] = stored[i].fWeiYi[k];
            break;
        }
    }

    SGauge total[CHANNELS];
    SGauge since[CHANNELS];
    FillGauges(total, channels);
    for (int k = 0; k < channels; ++k) {
        since[k] = total[k];
        since[k].fValue = m_fValue[k] - ref[k];
    }
    const bool groups = m_pExp->JudgeSensorUp() == 1;
    const bool selfBalanced = m_pExp->m_SetInit.m_nExpType == 3;
    const SSettle u = CheckSettlement(since, channels, groups, selfBalanced, plan.m_fBuJunBeiShu);
    const SSettle c = CheckSettlement(total, channels, groups, selfBalanced, plan.m_fBuJunBeiShu);

    return SettleVerdict(u, c);
}

// ---- end of the loaded hold ----

int QueryThread::CycHoldEnd()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const QVector<Data_Struct> stored = CycReadings();
    m_vecCycStage = CycStageList(stored, tmp.m_fTarget);
    const int count = m_vecCycStage.size();

    if (!m_bCycResume) {
        const int start = CycRunStart(stored, 0.4);
        if (start < 0)
            return m_bCycPassEnd ? CYC_TAIL : CYC_HEAD;
        const QDateTime holdStart = CycParseTime(stored[start].strTime);
        tmp.m_tmStart = holdStart;
        const QDateTime now = CycRowTime();
        const int e = CycSeconds(holdStart, now);
        // Over at its time once the 4-minute record is kept; extra (forced)
        // records before it do not hold the end back.
        const bool over =
            e >= kHoldSeconds && count >= 2 && CycSeconds(holdStart, m_tmLastRecord) >= kHoldSeconds;
        if (!over)
            return m_bCycPassEnd ? CYC_TAIL : CYC_HEAD;
        if (CycSeconds(m_tmLastRecord, now) >= 2) {
            AddRow(true);
            m_tmLastRecord = now;
        }
        StageMean(false);
    }
    return CycStartUnloading();
}

void QueryThread::StageMean(bool storeUnshown)
{
    const int channels = qBound(0, SENSORNUM, int(CHANNELS));
    const bool groups = m_pExp->JudgeSensorUp() == 1;
    double sum = 0;
    int n = 0;
    for (int k = 0; k < CHANNELS; ++k) {
        if (k >= channels && !storeUnshown) {
            m_bStableExist[k] = false;
            continue;
        }
        m_bStableExist[k] = m_bExist[k];
        m_fStableValue[k] = m_fValue[k];
        if (k >= channels)
            continue;
        if (!m_bExist[k] || !m_pExp->m_SetSensor.m_bExist[k])
            continue;
        if (groups && !m_pExp->m_SetSensor.m_bFangXiang[k])
            continue;
        sum += m_fValue[k];
        ++n;
    }
    const float mean = n > 0 ? float(sum / n) : 0.0f;
    m_fStageSettle = mean - m_fStageMean;
    m_fStageMean = mean;
}

float QueryThread::CycLevelIncrement() const
{
    const CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const double target = tmp.m_fTarget;
    if (std::fabs(target - double(plan.m_fFirstLoad)) <= 0.1)
        return plan.m_fZiDingJia[0];
    for (int i = 0; i < 20; ++i) {
        if (std::fabs(double(plan.m_fZiDingJia[i]) - target) <= 0.1)
            return i == 0 ? 0.0f : plan.m_fZiDingJia[i] - plan.m_fZiDingJia[i - 1];
    }
    return 0.0f;
}

int QueryThread::CycStartUnloading()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if (m_bFinish) {
        EndTest(STATE_ENDED, true);
        return CYC_DONE;
    }
    while (gCtrlInfo.m_bAutoRecover && !m_bFinish)
        ZevSleep(200);
    tmp.m_bPumpOK = false;
    tmp.m_bRun13 = true;
    tmp.m_bNextData = false;
    tmp.m_bNextStep = false;
    for (;;) {
        if (m_bFinish) {
            ShowState(STATE_COMPLETE);
            SendStop();
            CycEndTest();
            return CYC_DONE;
        }
        if (!IsPaused())
            break;
        PauseStep();
    }
    m_fCycIncrement = CycLevelIncrement();
    const int slot = Slot();
    emit SetLog(slot, QStringLiteral("nMax:ZJS"), 0, float(m_pExp->m_SetData.m_nXieJiNum));
    emit SetLog(slot, QStringLiteral("AVG:TS"), m_fCycIncrement, 0);
    emit SetLog(slot, QStringLiteral("CJS:ZJS"), 0, 1);
    tmp.m_bNewJi = true;

    // Resumed cycle: how many records the interrupted hold already had.
    if (m_pExp->m_bRecover && m_pExp->m_bRecoverFirst) {
        m_vecCycStage = CycStageList(CycReadings(), tmp.m_fTarget);
        m_bCycResumed = true;
        m_nCycResumedCount = m_vecCycStage.isEmpty() ? 1 : 2;
        m_pExp->m_bRecoverFirst = false;
    } else {
        m_bCycResumed = false;
        m_nCycResumedCount = 0;
    }
    // While the cycle unloads, the unloading flag tells the bus layer so: a
    // box that restarts gets the zero target back (not the level's), and the
    // rebound of the gauges is read as it is. On this path the flag ends the
    // test only where the cycle is loaded or waits, so it is the thread's
    // own until the cycle is complete.
    CycSetXieInts();
    tmp.m_bRun0 = true;
    if (tmp.m_nXieChoice != 0)
        CycAuto();
    else
        CycManual();
    tmp.m_bRun0 = false;
    CycComplete();
    return CYC_TAIL;
}

// ---- completion of a cycle and loop tail ----

void QueryThread::CycAdvanceLevel()
{
    CSetData& plan = m_pExp->m_SetData;
    plan.m_nCycle = 0;
    if (double(m_fCycLevel) + 0.5 >= double(int(plan.m_fMaxLoad)))
        m_bCycEnd = true;
    else
        m_pExp->NextJi(true);
}

void QueryThread::CycComplete()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    CSetData& plan = m_pExp->m_SetData;
    ++plan.m_nCycle;
    tmp.m_fCurJi = m_fCycLevel;
    tmp.m_bPumpOK = false;
    if (plan.m_nCycle >= qMax(1, plan.m_nCycleNum))
        CycAdvanceLevel();
    m_bCycAdvance = true;
}

int QueryThread::CycTail()
{
    if (m_bCycEnd) {
        CycEndTest();
        return CYC_DONE;
    }
    if (m_bCycAdvance && m_pExp->m_SetData.m_nCycle != 0) {
        int last = -1;
        {
            QMutexLocker lock(&m_pExp->m_DataMutex);
            const QVector<CZtable_Struct>& z = m_pExp->m_Data.m_vecCZtable;
            if (!z.isEmpty())
                last = z.last().nXunHuan;
        }
        // Realigns the counter with the recorded cycles after a recovery.
        if (last >= 0 && last + 1 >= qMax(1, m_pExp->m_SetData.m_nCycleNum)) {
            CycAdvanceLevel();
            if (m_bCycEnd) {
                CycEndTest();
                return CYC_DONE;
            }
        }
    }
    m_bCycResume = false;
    return CYC_WAIT;
}

void QueryThread::CycEndTest()
{
    m_bFinish = true;
    ShowState(STATE_COMPLETE);
    MarkEnded();
    m_pExp->fnEndDataBoth();
    // After the ended word, as at every other end: the window saves the
    // test on that word and only then takes the message, so a refused final
    // save is known before anything congratulates.
    EndMessage(false);
    // As at every other end: a service session does not outlive its test.
    ClearServiceSwitches();
    m_bEnded = true;
}

// ---- unloading to zero ----

bool QueryThread::CycZeroOpened() const
{
    // A cycle reopened in its hold at zero has the hold's opening record
    // stored already; one reopened in its loaded hold has not, and without
    // it the hold at zero would measure its time from the live row and never
    // end.
    const QVector<Data_Struct> stored = CycReadings();
    const int n = stored.size();
    return n >= 2 && stored[n - 2].fKongZai <= 0.1f;
}

int QueryThread::CycZeroSeconds() const
{
    const QVector<Data_Struct> stored = CycReadings();
    const int start = CycZeroRunStart(stored);
    return start < 0 ? 0 : CycSeconds(CycParseTime(stored[start].strTime), CycRowTime());
}

void QueryThread::CycZeroRow(double zeroBand)
{
    if (double(m_fLoad) < zeroBand) {
        m_fLoad = 0;
        m_fYouYa = 0;
    }
    FillRow(0);
}

int QueryThread::CycFinishOrPause()
{
    if (m_bFinish) {
        ShowState(STATE_COMPLETE);
        SendStop();
        return CYCLE_FINISH;
    }
    if (IsPaused()) {
        PauseStep();
        return CYCLE_PAUSED;
    }
    return CYCLE_READ;
}

bool QueryThread::CycSendUntil(int command)
{
    // A target (command 0) or control-box command, repeated until the box
    // takes it; false when a finish ended the cycle.
    for (;;) {
        const int flags = CycFinishOrPause();
        if (flags == CYCLE_FINISH)
            return false;
        if (flags == CYCLE_PAUSED)
            continue;
        const int r = command == 0 ? m_pExp->myComboInit(0, false) : m_pExp->fnZuhe(command, false);
        if (r == 0)
            return true;
        ZevSleep(1000);
    }
}

QString QueryThread::CycPromptText(bool overLimit)
{
    CSetInit& init = m_pExp->m_SetInit;
    QString v;
    QString text;
    if (m_pExp->m_SetData.m_bKPa) {
        if (init.m_fArea < 0.000001f)
            init.m_fArea = 1.0f;
        v = QStringLiteral("%1").arg(0.0 / double(init.m_fArea), 0, 'f', 0, QLatin1Char(' '));
        text = tr("当前控载值为%1KPa,请手动卸载到该值!").arg(v);
    } else {
        v = QStringLiteral("%1").arg(0.0, 0, 'f', 0, QLatin1Char(' '));
        text = tr("当前控载值为%1kN,请手动卸载到该值!").arg(v);
    }
    return overLimit ? tr("荷载超值!") + text : text;
}

void QueryThread::CycSetXieInts()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    tmp.m_nCurXie = 0;
    tmp.m_nXieStep = int(m_fCycIncrement);
    tmp.m_nXieCount = 1;
    tmp.m_nXieNum = 1;
}

void QueryThread::CycManual()
{
    // The plan's maximum as the cycle's unloading began.
    const double Q = m_pExp->m_SetData.m_fMaxLoad;
    if (!CycManualConfirm(Q))
        return;
    CycManualHold(CycManualFall(Q), Q);
}

bool QueryThread::CycManualConfirm(double Q)
{
    // Confirmation and zero target.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const double T0 = 0.02 * Q + 0.0001;
    const int slot = Slot();
    for (;;) {
        CycSetXieInts();
        const int flags = CycFinishOrPause();
        if (flags == CYCLE_FINISH)
            return false;
        if (flags == CYCLE_PAUSED)
            continue;
        emit SetWarning(slot, 105, 3);
        if (!tmp.m_bPumpOK) {
            CycSelfWait(false);
            continue;
        }
        emit SetMessageBox(slot, tr("请将压力卸至0!"), 0);
        // A refused target or a failed reading asks again (beep and notice)
        // after a second, never in a tight loop on the bus.
        if (m_pExp->myComboInit(0, false) == -1 || FullReading(true, false, true, true) == -1) {
            ZevSleep(1000);
            continue;
        }
        CycZeroRow(T0);
        AddRow(false);
        tmp.m_bFlags[FLAG_XIEPROMPT] = true;
        emit SetMessageBox(slot, CycPromptText(false), 102);
        return true;
    }
}

bool QueryThread::CycManualFall(double Q)
{
    // Waiting for the load to fall; true when it has (or the operator asked
    // for the next record), false when a finish ended the wait.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const double T0 = 0.02 * Q + 0.0001;
    const double T1 = 0.02 * Q;
    m_nCycle = 0;
    for (;;) {
        SleepPace(50);
        ReInitBox();
        SleepUser();
        const int flags = CycFinishOrPause();
        if (flags == CYCLE_FINISH)
            return false;
        if (flags == CYCLE_PAUSED)
            continue;
        ShowState(STATE_UNLOADING);
        if (CycleReading(false, true) == -1)
            continue;
        CycZeroRow(T0);
        AddRow(false);
        if (tmp.m_bNextData.exchange(false) || double(m_fLoad) <= T1)
            return true;
        ZevSleep(500);
    }
}

void QueryThread::CycManualHold(bool completed, double Q)
{
    // Hold at zero.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const double T0 = 0.02 * Q + 0.0001;
    const double T1 = 0.02 * Q;
    const int slot = Slot();
    bool first = false;
    if (completed) {
        tmp.m_bNextData = false;
        tmp.m_bNewJi = true;
        first = true;
    }
    ShowState(STATE_HOLDING);
    emit SetMessageBox(slot, tr("为保护千斤顶，请根据现场情况将千斤顶收回!"), 0);
    if (T1 > 0) {
        m_fLoad = 0;
        m_fYouYa = 0;
    }
    FillRow(0);
    AddRow(false);
    int records = 1;
    if (m_bCycResumed)
        first = !CycZeroOpened();
    const int I = m_pExp->m_SetData.m_nJiaZaiTime[1];

    for (;;) {
        const int flags = CycZeroTurn();
        if (flags == CYCLE_FINISH)
            return;
        if (flags == CYCLE_PAUSED)
            continue;
        if (FullReading(true, false, true, true) == -1)
            continue;
        const double measured = m_fLoad;
        CycZeroRow(T0);
        if (T1 > 0) {
            m_fLoad = 0;
            m_row.fHeZai = 0;
            m_row.fYouYa = 0;
        }
        if (first) {
            records = m_nCycResumedCount > 0 ? m_nCycResumedCount : 1;
            m_nCycResumedCount = 0;
            AddRow(true);
            first = false;
            continue;
        }
        const int E = CycZeroSeconds();
        if (tmp.m_bNextData.exchange(false) || (E >= I * 60 && measured <= 0.2 * Q)) {
            AddRow(true);
            if (records < 9)
                ++records;
        } else {
            AddRow(false);
        }
        // A load that rises again is the operator's to release: ask once
        // until the notice is closed.
        if (measured > T1 && !tmp.m_bFlags[FLAG_XIEPROMPT]) {
            tmp.m_bFlags[FLAG_XIEPROMPT] = true;
            emit SetMessageBox(slot, CycPromptText(true), 102);
        }
        if (CycZeroHoldEnds(E, I))
            return;
        if (tmp.m_bNextStep.exchange(false)) {
            tmp.m_bRunFlag[5] = true;
            emit SetLog(slot, QStringLiteral("nMax:ZJS"), 0, float(m_pExp->m_SetData.m_nXieJiNum));
            emit SetLog(slot, QStringLiteral("AVG:TS"), m_fCycIncrement, float(records));
            emit SetLog(slot, QStringLiteral("CJS:ZJS"), 1, 1);
            emit UpdateDataToView(slot, false);
        }
    }
}

int QueryThread::CycZeroTurn()
{
    SleepPace(m_nCycPace);
    ReInitBox();
    SleepUser();
    return CycFinishOrPause();
}

bool QueryThread::CycZeroHoldEnds(int seconds, int interval)
{
    // Two equal pairs of readings (per record interval) after the least
    // time at zero end the hold, and so does the operator's next record.
    const int P = CycEqualPairs(CycReadings());
    if (P * interval >= 2 && seconds >= kZeroSeconds)
        return true;
    if (m_pExp->m_ExpParaTmp.m_bNextData.exchange(false)) {
        AddRow(true);
        return true;
    }
    return false;
}

void QueryThread::CycAuto()
{
    // The plan's maximum as the cycle's unloading began.
    const double Q = m_pExp->m_SetData.m_fMaxLoad;
    if (!CycAutoConfirm())
        return;
    CycAutoFall(Q);
    CycAutoHold(Q);
}

bool QueryThread::CycAutoConfirm()
{
    // Confirmation, zero target and unload command.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const int slot = Slot();
    for (;;) {
        emit SetLog(slot, QStringLiteral("nMax:nCount"), 0, 1);
        const int flags = CycFinishOrPause();
        if (flags == CYCLE_FINISH)
            return false;
        if (flags == CYCLE_PAUSED)
            continue;
        emit SetLog(slot, QStringLiteral("nMax:ZJS"), 0, float(plan.m_nXieJiNum));
        emit SetLog(slot, QStringLiteral("AVG:TS"), m_fCycIncrement, 1);
        emit SetLog(slot, QStringLiteral("CJS:ZJS"), 1, 1);
        emit SetLog(slot, QStringLiteral("nMax:AutoXie"), 0, plan.m_bZiDingXie ? 1 : 0);
        CycSetXieInts();
        emit SetWarning(slot, 105, 3);
        if (!tmp.m_bPumpOK) {
            CycSelfWait(false);
            continue;
        }
        emit SetMessageBox(slot, tr("请将压力卸至0!"), 0);
        if (!CycSendUntil(0) || !CycSendUntil(4))
            return false;
        tmp.m_bRun13 = false;
        return true;
    }
}

void QueryThread::CycAutoFall(double Q)
{
    // Waiting for the load to fall (a finish ends the wait too).
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const double T2 = 0.02 * Q + 0.001;
    m_nCycle = 0;
    for (;;) {
        ReInitBox();
        const int flags = CycFinishOrPause();
        if (flags == CYCLE_FINISH)
            return;
        if (flags == CYCLE_PAUSED)
            continue;
        ShowState(STATE_UNLOADING);
        if (CycleReading(false, true) == -1) {
            // This wait has no pacing of its own: a line that fails at once
            // must not turn it into a busy loop on the bus.
            ZevSleep(1000);
            continue;
        }
        if (double(m_fLoad) <= T2) {
            m_fLoad = 0;
            m_fYouYa = 0;
        }
        FillRow(0);
        AddRow(false);
        if (tmp.m_bNextData.exchange(false) || 0.02 * Q >= double(m_fLoad)) {
            tmp.m_bNewJi = true;
            StopPump();
            FullReading(true, false, true, true);
            tmp.m_bNextData = false;
            return;
        }
        if (QuickReading() == -1) {
            ZevSleep(1000);
            continue;
        }
        if (double(m_fLoad) <= T2) {
            FullReading(true, false, true, true);
            FillRow(0);
        }
        if (double(m_fLoad) > T2) {
            const int r = m_pExp->fnZuhe(4, false);
            tmp.m_bRun13 = false;
            ZevSleep(r == 0 ? 500 : 1000);
            continue;
        }
        FillRow(0);
        AddRow(false);
        StopPump();
        return;
    }
}

void QueryThread::CycAutoHold(double Q)
{
    // Hold at zero.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const double T2 = 0.02 * Q + 0.001;
    tmp.m_bRun13 = true;
    ShowState(STATE_HOLDING);
    bool first = m_bCycResumed ? !CycZeroOpened() : true;
    bool settled = true;
    int counter = 0;
    const int I = plan.m_nJiaZaiTime[1];

    for (;;) {
        const int flags = CycZeroTurn();
        if (flags == CYCLE_FINISH)
            return;
        if (flags == CYCLE_PAUSED)
            continue;
        int r;
        if (settled) {
            r = FullReading(true, false, true, true);
        } else if (++counter >= 8) {
            counter = 0;
            r = FullReading(true, false, true, true);
        } else {
            r = QuickReading();
        }
        if (r == -1)
            continue;

        const double load = m_fLoad;
        if (settled && load > T2) {
            // The load creeps up: unload again until it is back at zero.
            tmp.m_bRun13 = false;
            ShowState(STATE_UNLOADING);
            settled = false;
            if (m_pExp->fnZuhe(4, false) != 0) {
                ZevSleep(1000);
                continue;
            }
        } else if (!settled) {
            if (load <= T2) {
                if (m_pExp->fnZuhe(5, false) != 0) {
                    ZevSleep(1000);
                    continue;
                }
                if ((m_pExp->m_bRecover || tmp.m_bRecoverBase) && m_pExp->m_bUseStore) {
                    float base[CHANNELS];
                    for (int k = 0; k < CHANNELS; ++k)
                        base[k] = m_pExp->m_ExpPara.m_fBase[k];
                    m_pExp->GetRecoverBasev(m_bExist, base);
                    m_pExp->myhandledata(m_bExist, m_fValue, m_fLoad, true, true, true);
                }
                settled = true;
            } else {
                tmp.m_bRun13 = false;
                if (m_pExp->fnZuhe(4, false) != 0) {
                    ZevSleep(1000);
                    continue;
                }
            }
        }
        if (tmp.m_bNextData) {
            if (m_pExp->fnZuhe(5, false) != 0)
                continue;
            settled = true;
        }
        if (settled) {
            tmp.m_bRun13 = true;
            ShowState(STATE_HOLDING);
        }

        if (double(m_fLoad) < T2) {
            m_fLoad = 0;
            m_fYouYa = 0;
        }
        FillRow(0);
        if (first) {
            m_row.fHeZai = 0;
            m_row.fYouYa = 0;
            AddRow(true);
            first = false;
            m_nCycResumedCount = 0;
            continue;
        }
        const int E = CycZeroSeconds();
        if (tmp.m_bNextData.exchange(false) || E >= kZeroSeconds) {
            AddRow(true);
        } else {
            AddRow(false);
        }
        if (CycZeroHoldEnds(E, I))
            return;
        // There is no next level from the hold at zero: the request is dropped.
        tmp.m_bNextStep = false;
    }
}
