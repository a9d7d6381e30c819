// Unloading: the unloading choice, then automatic or manual stages, each
// brought down to its target, held there with records at the standard's
// unloading record times and ended by the standard's hold time; the end of
// the last stage ends the test. A test restored in the middle of its
// unloading takes its position over from the stored readings.
//
// The owner-tagged pause lives here as well: the unloading choice is the
// longest pause a test goes through, and it must survive the sensing
// thread's borrows of the bus.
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

// Standards whose rock-foundation test needs a stable rebound before it ends
// (slots of the document's table of standard names).
const int kNameGB50007 = 0;
const int kNameJGJ340 = 23;
const int kTypeRock = 9;

// A failed exchange normally spends its own time-out; one that fails at once
// (a closed port) must not turn a retry into a busy loop on the bus.
const qint64 kFastFailMs = 100;
} // namespace

// ---- owner-tagged pause ----
//
// The pause flag stays the one flag every phase tests; the owners only decide
// who may clear it. A pause that stood before another owner came (the user's
// button, a protection or alarm pause, a question of the thread) is kept when
// that owner leaves, and so is one the main window marked in the run word
// (291) while the other owner held the test.

bool QueryThread::UserPauseMarked() const
{
    return m_pExp && m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_RUN) == 291;
}

void QueryThread::Pause(int owner)
{
    const int others = owner & ~PAUSE_USER;
    if (others) {
        if (m_nPauseOwners.load() == 0)
            m_bPauseHeld = m_bPause.load();
        m_nPauseOwners.fetch_or(others);
    }
    // A pause the user asks for while another owner holds the test outlives
    // that owner's borrow.
    if ((owner & PAUSE_USER) && m_nPauseOwners.load() != 0)
        m_bPauseHeld = true;
    m_bPause = true;
}

void QueryThread::Continue(int owner)
{
    if (owner & PAUSE_USER) {
        m_bPauseHeld = false;
        m_bPause = m_nPauseOwners.load() != 0;
        return;
    }
    const int others = owner & ~PAUSE_USER;
    if (!others)
        return;
    const int before = m_nPauseOwners.fetch_and(~others);
    if ((before & others) == 0 || (before & ~others) != 0)
        return; // not this owner's pause, or another owner still holds the test
    // Somebody already continued the test: nothing to keep.
    if (m_bPause)
        m_bPause = m_bPauseHeld || UserPauseMarked();
    m_bPauseHeld = false;
}

int QueryThread::PauseOwners() const
{
    const int owners = m_nPauseOwners.load();
    const bool user = m_bPause && (owners == 0 || m_bPauseHeld || UserPauseMarked());
    return owners | (user ? int(PAUSE_USER) : 0);
}

bool QueryThread::IsPaused() const
{
    return m_bPause || m_nPauseOwners.load() != 0;
}

int QueryThread::XieFinishOrPause()
{
    if (m_bFinish) {
        EndTest(STATE_COMPLETE, true);
        return CYCLE_FINISH;
    }
    if (IsPaused()) {
        PauseStep();
        return CYCLE_PAUSED;
    }
    return CYCLE_READ;
}

void QueryThread::XieNextStage()
{
    m_nXieStage = qMin(m_nXieSteps, m_nXieStage + 1);
    float next = m_pExp->GetNextUnLoad(m_fXieTarget, float(m_dXieStep), m_nXieSteps, m_nXieStage);
    if (next <= 0) {
        next = 0;
        m_nXieStage = m_nXieSteps;
    }
    m_fXieTarget = next;
    m_fXieLevel = next;
    XieLogPlan(1);
}

// ---- the plan's arithmetic ----

double QueryThread::UnloadStep(float maxLoad, int steps)
{
    // A plan with 0 unloading levels (or a damaged count) unloads in one step.
    return double(maxLoad) / double(qMax(steps, 1));
}

int QueryThread::XieInterval(const int* intervals, int k)
{
    const int i = qBound(1, k, 9) - 1;
    return qMax(intervals[i], 0);
}

int QueryThread::XieScheduled(const int* intervals, int n)
{
    int sum = 0;
    for (int j = 1; j < n; ++j)
        sum += XieInterval(intervals, j);
    return sum;
}

int QueryThread::XieStageRecords(const QVector<Data_Struct>& readings)
{
    int n = 0;
    for (int i = readings.size() - 1; i > 0; --i) {
        if (std::fabs(double(readings[i].fKongZai) - double(readings[i - 1].fKongZai)) >= 0.01)
            break;
        ++n;
    }
    return n;
}

bool QueryThread::XieReboundStable(const QVector<Data_Struct>& readings, const bool* use)
{
    // The newest record stands just before the live row.
    const int size = readings.size();
    if (size < 5)
        return true;
    const Data_Struct& newest = readings[size - 2];
    const Data_Struct& earlier = readings[size - 5];
    if (std::fabs(double(newest.fKongZai) - double(earlier.fKongZai)) >= 0.01)
        return true;
    double a = 0;
    double b = 0;
    int n = 0;
    const int channels = qBound(0, SENSORNUM, int(CHANNELS));
    for (int k = 0; k < channels; ++k) {
        if (!use[k])
            continue;
        a += newest.fWeiYi[k];
        b += earlier.fWeiYi[k];
        ++n;
    }
    if (n == 0)
        return true;
    // The margin only absorbs the float representation of the two means (a
    // float settlement below 1000 mm is within 0.00004 mm of its value): means
    // 0.0105 mm apart are more than 0.01 mm apart.
    return std::fabs(a / n - b / n) <= 0.01 + 0.0001;
}

QueryThread::SXieResume QueryThread::XieResumePosition(const QVector<Data_Struct>& readings,
                                                       const QDateTime& now, const QString& testDate)
{
    SXieResume r;
    const int size = readings.size();
    if (size == 0)
        return r;
    r.fTarget = readings[size - 1].fKongZai;

    auto parse = [&](QString text) {
        if (text.size() < 9)
            text = testDate + QLatin1Char(' ') + text;
        QDateTime t = QDateTime::fromString(text, QLatin1String(kTimeFormat));
        // A stamp ahead of the clock on another day was taken before the
        // clock passed midnight backwards; it belongs to the day before.
        if (t.isValid() && t > now && t.date() != now.date())
            t = t.addDays(-1);
        return t;
    };

    // The current stage: readings back from the newest until the level load
    // changes by more than 0.1 kN.
    int m = 1;
    int change = -1; // index of the older reading of the first change
    for (int i = size - 1; i > 0; --i) {
        if (std::fabs(double(readings[i].fKongZai) - double(readings[i - 1].fKongZai)) > 0.1) {
            change = i - 1;
            break;
        }
        ++m;
    }
    r.nRecords = qMin(m - 1, 9);

    // Completed drops since the end of loading.
    int drops = 0;
    for (int i = size - 1; i > 0; --i) {
        const double d = double(readings[i - 1].fKongZai) - double(readings[i].fKongZai);
        if (d > 0.1)
            ++drops;
        else if (d < -0.1)
            break;
    }
    r.nStage = drops;

    if (change >= 0) {
        r.fStep = readings[change].fKongZai - readings[size - 1].fKongZai;
        const QDateTime start = parse(readings[change + 1].strTime);
        const QDateTime last = size >= 2 ? parse(readings[size - 2].strTime) : QDateTime();
        if (start.isValid() && last.isValid()) {
            r.bTimes = true;
            r.tmStart = start;
            r.tmLast = last;
        }
    }
    // Only a drop of the level load shows an unloading stage under way; a
    // test restored at its peak (the choice made, no stage begun) starts its
    // unloading from the plan.
    r.bFound = drops > 0 && r.fStep > 0.1;
    return r;
}

// ---- the path ----

void QueryThread::RunUnloading()
{
    if (!XieChoice())
        return;
    if (m_pExp->m_ExpParaTmp.m_nXieChoice != 0)
        XieAuto();
    else
        XieManual();
    if (!m_bEnded)
        EndTest(STATE_COMPLETE, true);
}

bool QueryThread::XieChoice()
{
    if (m_bFinish) {
        EndTest(STATE_ENDED, true);
        return false;
    }
    // The main window restores interrupted tests one after another; the
    // choice waits until it is done, so that its dialog is not lost among
    // the recovery questions.
    while (gCtrlInfo.m_bAutoRecover && !m_bFinish)
        ZevSleep(200);

    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    tmp.m_bNextData = false;
    tmp.m_bNextStep = false;
    tmp.m_bRun13 = true;
    Pause(PAUSE_USER);
    emit SetEnterXieZai(Slot());
    while (IsPaused()) {
        if (m_bFinish) {
            EndTest(STATE_COMPLETE, true, true);
            return false;
        }
        PauseStep();
    }
    if (m_bFinish) {
        EndTest(STATE_COMPLETE, true, true);
        return false;
    }

    const CSetData& plan = m_pExp->m_SetData;
    tmp.m_bRun0 = true;
    m_fXieTarget = plan.m_fMaxLoad;
    m_fXieLevel = m_fXieTarget;
    tmp.m_fCurJi = plan.m_fMaxLoad;
    tmp.m_fTarget = m_fXieTarget;
    m_nXieSteps = qMax(plan.m_nXieJiNum, 1);
    m_dXieStep = UnloadStep(plan.m_fMaxLoad, plan.m_nXieJiNum);
    m_nXieStage = 0;
    m_nXieK = 1;
    m_bXieFirst = true;
    m_bXieCorrect = false;
    XieLogPlan(0);
    return true;
}

void QueryThread::XieLogPlan(int phase)
{
    const int slot = Slot();
    const CSetData& plan = m_pExp->m_SetData;
    emit SetLog(slot, QStringLiteral("nMax:ZJS"), m_fXieTarget, float(plan.m_nXieJiNum));
    emit SetLog(slot, QStringLiteral("AVG:TS"), float(m_dXieStep), float(phase));
    emit SetLog(slot, QStringLiteral("CJS:ZJS"), float(phase ? m_nXieStage : 0), float(m_nXieSteps));
}

void QueryThread::XieStoreInts()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    tmp.m_nCurXie = int(m_fXieTarget);
    tmp.m_nXieStep = int(m_dXieStep);
    tmp.m_nXieCount = m_nXieStage;
    tmp.m_nXieNum = m_nXieSteps;
    tmp.m_fTarget = m_fXieTarget;
}

float QueryThread::XieLevel() const
{
    if (XieLast() && int(m_fXieTarget) <= 0)
        return 0;
    return m_fXieTarget;
}

void QueryThread::XieZeroIfRestored()
{
    if (m_pExp->m_bRecover && m_fXieTarget < 1.0f) {
        m_fLoad = 0;
        m_fYouYa = 0;
        m_nYouYa = 0;
    }
}

void QueryThread::XieZeroRow(bool manual)
{
    bool zero;
    if (manual)
        zero = m_fXieTarget < 0.001f;
    else if (m_pExp->m_SetData.m_bZiDingXie)
        zero = XieLast() && int(m_fXieLevel) <= 0;
    else
        zero = XieLast();
    if (zero) {
        m_row.fHeZai = 0;
        m_row.fYouYa = 0;
    }
}

int QueryThread::XieSecondsSince(const QDateTime& t) const
{
    int s = 0;
    CompareTime(t, ZevNow(), s);
    return s;
}

QVector<Data_Struct> QueryThread::XieReadings() const
{
    QMutexLocker lock(&m_pExp->m_DataMutex);
    return m_pExp->m_Data.m_vecData;
}

bool QueryThread::XieSend(int command)
{
    for (;;) {
        const int flags = XieFinishOrPause();
        if (flags == CYCLE_FINISH)
            return false;
        if (flags == CYCLE_PAUSED)
            continue;
        const qint64 t0 = ZevMsecs();
        const int r =
            command == 0 ? m_pExp->myComboInit(m_fXieTarget, false) : m_pExp->fnZuhe(command, false);
        if (r == 0)
            return true;
        if (ZevMsecs() - t0 < kFastFailMs)
            ZevSleep(1000);
    }
}

void QueryThread::XieResume()
{
    if (!(m_pExp->m_bRecover && m_pExp->m_bRecoverFirst))
        return;
    m_pExp->m_bRecoverFirst = false;
    const QDateTime now = ZevNow();
    const SXieResume r = XieResumePosition(XieReadings(), now, m_pExp->m_SetInit.m_strDate);
    if (!r.bFound)
        return;
    m_fXieTarget = r.fTarget;
    m_fXieLevel = r.fTarget;
    m_dXieStep = r.fStep;
    m_nXieStage = qBound(1, r.nStage, m_nXieSteps);
    m_nXieK = r.nRecords;
    if (r.bTimes && r.nRecords > 0) {
        m_tmXieStart = r.tmStart;
        m_tmXieLast = r.tmLast;
        m_bXieFirst = false;
    } else {
        m_tmXieStart = now;
        m_tmXieLast = now;
        m_nXieK = 1;
        m_bXieFirst = true;
    }
}

// ---- automatic unloading ----

void QueryThread::XieAuto()
{
    for (;;) {
        if (!XieAutoNext())
            return;
        if (!XieSend(0))
            return;
        if (!(m_pExp->m_bRecover && m_fXieTarget < 1.0f) && !XieSend(4))
            return;
        if (!XieDrop())
            return;
        if (XieHold(false) == XIE_DONE)
            return;
    }
}

bool QueryThread::XieAutoNext()
{
    const int slot = Slot();
    const CSetData& plan = m_pExp->m_SetData;
    emit SetLog(slot, QStringLiteral("nMax:nCount"), m_fXieTarget, float(m_nXieSteps));
    for (;;) {
        if (m_bFinish) {
            EndTest(STATE_COMPLETE, true);
            return false;
        }
        if (!IsPaused())
            break;
        PauseStep();
    }
    m_nXieSteps = qMax(plan.m_nXieJiNum, 1);
    XieNextStage();
    emit SetLog(slot, QStringLiteral("nMax:AutoXie"), m_fXieTarget, plan.m_bZiDingXie ? 1.0f : 0.0f);
    // The control box does not take the jack below 10 % of the maximum load.
    if (XieLast() && m_fXieTarget < 1.0f)
        m_fXieTarget = 0.1f * plan.m_fMaxLoad;

    m_nXieK = 1;
    m_bXieFirst = true;
    m_bXieCorrect = false;
    XieResume();
    XieStoreInts();
    m_pExp->m_ExpParaTmp.m_bFlags[FLAG_XIEREACHED] = false;
    return true;
}

bool QueryThread::XieDrop()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const double limit = double(m_fXieTarget) + double(plan.m_fAllowDown);
    for (;;) {
        ReInitBox();
        if (m_bFinish) {
            if (XieLast())
                emit SetMessageBox(Slot(), tr("为保护千斤顶，仪器不会继续自动往下卸载，请手动将千斤顶收回!"),
                                   0);
            EndTest(STATE_COMPLETE, true);
            return false;
        }
        if (IsPaused()) {
            PauseStep();
            continue;
        }
        ShowState(STATE_UNLOADING);
        const qint64 t0 = ZevMsecs();
        if (CycleReading(false, false) == -1) {
            if (ZevMsecs() - t0 < kFastFailMs)
                ZevSleep(1000);
            continue;
        }
        XieZeroIfRestored();
        FillRow(XieLevel());
        AddRow(false);

        const double load = m_fLoad;
        const bool reached = tmp.m_bNextData.exchange(false) ||
                             (XieLast() && load <= 0.1 * double(plan.m_fMaxLoad)) || load <= limit + 0.1;
        if (reached) {
            tmp.m_bFlags[FLAG_XIEREACHED] = true;
            m_pExp->fnZuhe(5, false);
            if ((m_pExp->m_bRecover || tmp.m_bRecoverBase) && m_pExp->m_bUseStore)
                FullReading(true, true, true, true);
            break;
        }

        if (QuickReading() == -1) {
            ZevSleep(1000);
            continue;
        }
        XieZeroIfRestored();
        bool low = double(m_fLoad) <= limit + 0.001;
        if (low) {
            if (FullReading(true, true, true, true) == -1) {
                ZevSleep(1000);
                continue;
            }
            XieZeroIfRestored();
            FillRow(XieLevel());
            low = double(m_fLoad) <= limit + 0.001;
            if (low) {
                AddRow(false);
                tmp.m_bFlags[FLAG_XIEREACHED] = true;
                m_pExp->fnZuhe(5, false);
                break;
            }
        }
        const int r = m_pExp->fnZuhe(4, false);
        tmp.m_bRun13 = false;
        ZevSleep(r == 0 ? 500 : 1000);
    }
    // The hold begins with a record, which serves a request made meanwhile.
    tmp.m_bNextData = false;
    if (XieLast())
        emit SetMessageBox(Slot(), tr("为保护千斤顶，仪器不会继续自动往下卸载，请手动将千斤顶收回!"), 0);
    return true;
}

// ---- holding, records and the end of a stage ----

void QueryThread::XieHoldAutomatic(double target)
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    if (!m_bXieCorrect) {
        const bool skip = XieLast() && target < 1.0;
        if (!skip && double(m_fLoad) > target + double(plan.m_fAllowDown)) {
            m_bXieCorrect = true;
            tmp.m_bRun13 = false;
            ShowState(STATE_UNLOADING);
            if (m_pExp->fnZuhe(4, false) != 0)
                ZevSleep(1000);
        }
    } else if (double(m_fLoad) > target + 0.0001) {
        const int r = m_pExp->fnZuhe(4, false);
        tmp.m_bRun13 = false;
        if (r != 0)
            ZevSleep(1000);
    } else {
        const int r = m_pExp->fnZuhe(5, false);
        if (r == 0) {
            tmp.m_bRun13 = true;
            m_bXieCorrect = false;
            ShowState(STATE_HOLDING);
        } else {
            ZevSleep(1000);
        }
    }
    if (tmp.m_bNextData && !m_bXieCorrect) {
        m_pExp->fnZuhe(5, false);
        ShowState(STATE_HOLDING);
    }
}

void QueryThread::XieHoldManual(double target, double band)
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const bool low = double(m_fLoad) < target - band && target > 1.0;
    if (!m_bXieCorrect) {
        if (low) {
            ShowState(STATE_TOPUP);
            const int r = m_pExp->fnZuhe(3, plan.m_nYaPing != 0);
            const bool again = double(m_fLoad) >= target - band && target > 1.0;
            if (r == 0 && again) {
                ShowState(STATE_HOLDING);
                m_pExp->fnZuhe(5, false);
            } else {
                m_bXieCorrect = true;
                tmp.m_bRun13 = false;
            }
        }
    } else {
        if (QuickReading() == -1) {
            ZevSleep(1000);
        } else if (double(m_fLoad) < target - band && target > 1.0) {
            ShowState(STATE_TOPUP);
            if (m_pExp->fnZuhe(3, plan.m_nYaPing != 0) != 0)
                ZevSleep(1000);
        } else {
            ShowState(STATE_HOLDING);
            m_pExp->fnZuhe(5, false);
            tmp.m_bRun13 = true;
            m_bXieCorrect = false;
        }
    }
}

int QueryThread::XieHold(bool manual)
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const double target = m_fXieTarget;
    const double band = 0.2 * m_dXieStep;
    tmp.m_bRun13 = true;
    m_bXieCorrect = false;
    ShowState(STATE_HOLDING);
    if (manual) {
        if (XieLast() && target < 1.0)
            emit SetMessageBox(Slot(), tr("为保护千斤顶，请根据现场情况将千斤顶收回!"), 0);
    }

    for (;;) {
        SleepPace(200);
        ReInitBox();
        SleepUser();
        const int flags = XieFinishOrPause();
        if (flags == CYCLE_FINISH)
            return XIE_DONE;
        if (flags == CYCLE_PAUSED)
            continue;

        // Reading.
        int rr;
        if (manual)
            rr = CycleReading(true, true);
        else
            rr = CycleReading(!m_bXieCorrect, true);
        if (rr == -1)
            continue;
        XieZeroIfRestored();

        // Holding the target.
        if (manual)
            XieHoldManual(target, band);
        else
            XieHoldAutomatic(target);

        // Live row and records.
        FillRow(XieLevel());
        XieZeroRow(manual);
        bool recorded = false;
        if (m_bXieFirst) {
            AddRow(true);
            m_tmXieStart = ZevNow();
            m_tmXieLast = m_tmXieStart;
            m_nXieK = 1;
            m_bXieFirst = false;
            recorded = true;
        } else {
            const bool inBand = !manual || double(m_fLoad) <= target + band;
            const bool due = XieSecondsSince(m_tmXieLast) >= XieInterval(plan.m_nXieZaiTime, m_nXieK) * 60;
            if (tmp.m_bNextData.exchange(false) || (due && inBand)) {
                AddRow(true);
                m_tmXieLast = ZevNow();
                m_nXieK = qMin(m_nXieK + 1, 9);
                recorded = true;
            }
        }
        if (!recorded)
            AddRow(false);

        if (manual && double(m_fLoad) > target + band && !tmp.m_bFlags[FLAG_XIEPROMPT]) {
            tmp.m_bFlags[FLAG_XIEPROMPT] = true;
            emit SetMessageBox(Slot(), XiePromptText(true), 102);
        }

        const int end = XieStageEnd(manual);
        if (end == 2) {
            tmp.m_bFlags[FLAG_XIEEND] = true;
            EndTest(STATE_COMPLETE, false);
            return XIE_DONE;
        }
        if (end == 1)
            return XIE_NEXT;

        if (tmp.m_bNextStep.exchange(false)) {
            if (!XieLast()) {
                AddRow(true);
                return XIE_NEXT;
            }
        }
    }
}

int QueryThread::XieStageEnd(bool manual)
{
    const CSetData& plan = m_pExp->m_SetData;
    const int n = XieStageRecords(XieReadings());
    const int scheduled = XieScheduled(plan.m_nXieZaiTime, n);
    const int elapsed = XieSecondsSince(m_tmXieStart);
    const int since = XieSecondsSince(m_tmXieLast);
    const int dueIn = XieInterval(plan.m_nXieZaiTime, m_nXieK) * 60 - since;
    const bool last = XieLast();
    const int hold = last ? plan.m_nXieLastTime : plan.m_nXieTime;
    if (scheduled < hold || elapsed < hold * 60)
        return 0;
    if (last && !XieRebound())
        return 0;

    bool finalRecord;
    if (last)
        finalRecord = dueIn <= 5;
    else if (manual)
        finalRecord = since >= 5;
    else
        finalRecord = std::abs(dueIn) <= 5;
    if (finalRecord) {
        AddRow(true);
        m_tmXieLast = ZevNow();
        m_nXieK = qMin(m_nXieK + 1, 9);
    }
    return last ? 2 : 1;
}

bool QueryThread::XieRebound() const
{
    if (m_pExp->m_SetInit.m_nExpType != kTypeRock)
        return true;
    const QString code = gCtrlInfo.GetGuiFanCode(m_pExp->m_SetInit.m_nExpType, m_pExp->m_SetData.m_nGuiFan);
    QString gb;
    QString jgj;
    {
        QMutexLocker lock(&gCtrlInfo.m_mutexGuiFan);
        gb = gCtrlInfo.m_strGuiFanName[kNameGB50007];
        jgj = gCtrlInfo.m_strGuiFanName[kNameJGJ340];
    }
    if (code.isEmpty() || (code != gb && code != jgj))
        return true;
    bool use[CHANNELS];
    for (int k = 0; k < CHANNELS; ++k)
        use[k] = m_bExist[k] && m_pExp->m_SetSensor.m_bExist[k];
    return XieReboundStable(XieReadings(), use);
}

// ---- manual unloading ----

QString QueryThread::XiePromptText(bool overLimit)
{
    CSetInit& init = m_pExp->m_SetInit;
    if (m_pExp->m_SetData.m_bKPa) {
        if (init.m_fArea < 1e-6f)
            init.m_fArea = 1.0f;
        const QString v = QString::number(double(m_fXieTarget) / double(init.m_fArea), 'f', 0);
        return overLimit ? tr("荷载超值!当前控载值为%1KPa,请手动卸载到该值!").arg(v)
                         : tr("当前控载值为%1KPa,请手动卸载到该值!").arg(v);
    }
    const QString v = QString::number(double(m_fXieTarget), 'f', 0);
    return overLimit ? tr("荷载超值!当前控载值为%1kN,请手动卸载到该值!").arg(v)
                     : tr("当前控载值为%1kN,请手动卸载到该值!").arg(v);
}

void QueryThread::XieManual()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    if (plan.m_bZiDingXie)
        m_fXieTarget = m_pExp->GetNextUnLoad(m_fXieTarget, float(m_dXieStep), m_nXieSteps, 1);
    else if (m_nXieSteps == 1)
        m_fXieTarget = 0;
    else
        m_fXieTarget = float(double(m_fXieTarget) - m_dXieStep);
    if (m_fXieTarget <= 0)
        m_fXieTarget = 0;
    m_fXieLevel = m_fXieTarget;
    m_nXieStage = 1;
    m_nXieK = 1;
    m_bXieFirst = true;
    XieResume();

    for (;;) {
        // A new target: sent to the box, then shown to the operator.
        XieStoreInts();
        tmp.m_bFlags[FLAG_XIEREACHED] = false;
        if (!XieSend(0))
            return;
        if (FullReading(true, true, true, true) == 0) {
            FillRow(m_fXieTarget);
            AddRow(false);
        }
        tmp.m_bFlags[FLAG_XIEPROMPT] = true;
        emit SetMessageBox(Slot(), XiePromptText(false), 102);

        if (!XieWait())
            return;
        m_bXieCorrect = false;
        if (XieHold(true) == XIE_DONE)
            return;

        XieNextStage();
        m_nXieK = 1;
        m_bXieFirst = true;
    }
}

bool QueryThread::XieWait()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const double reach = double(m_fXieTarget) + 0.0001 + 0.2 * m_dXieStep;
    const bool keepTimes = !m_bXieFirst; // a restored stage that already holds records
    for (;;) {
        SleepPace(50);
        ReInitBox();
        SleepUser();
        const int flags = XieFinishOrPause();
        if (flags == CYCLE_FINISH)
            return false;
        if (flags == CYCLE_PAUSED)
            continue;
        ShowState(STATE_UNLOADING);
        if (CycleReading(false, false) == -1)
            continue;
        XieZeroIfRestored();
        FillRow(m_fXieTarget);
        AddRow(false);
        double load = m_fLoad;
        if (XieLast() && load <= 0.1 * double(plan.m_fMaxLoad))
            load = 0;
        if (tmp.m_bNextData.exchange(false) || load <= reach)
            break;
        ZevSleep(500);
    }
    // The hold begins with a record, which serves a request made meanwhile.
    tmp.m_bNextData = false;
    tmp.m_bFlags[FLAG_XIEREACHED] = true;
    if (!keepTimes)
        m_bXieFirst = true;
    return true;
}
