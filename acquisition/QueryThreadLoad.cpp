// Ordinary maintained-load loading, stage by stage: the target goes to the
// control box, the pump ramps the load up, the stage is held (topped up when
// the load sags), readings become records at the standard's record times,
// settlement alarms are checked, and the stage ends when it is judged stable
// (or its time is up). The last stage hands over to unloading.
//
// Two rules hold throughout:
//  - a pause the loop causes itself (protection, pump time-out, alarms, the
//    end-of-stage question) stops the pump first and only then shows
//    "paused": the stop is retried until the box acknowledges it;
//  - records keep the measured load, oil pressure and settlements.
#include "QueryThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QMutexLocker>

#include <cmath>

namespace {
const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";
const char* const kDbj15 = "DBJ15-60-2008";
// A stop that failed this often in a row means the link is gone (every
// failed exchange has raised warning 3 already).
const int kStopTries = 3;

// Text in any other format gives an invalid time. Callers test for that and fall back to the
// clock.
QDateTime RowTime(const QString& text)
{
    return QDateTime::fromString(text, QLatin1String(kTimeFormat));
}

// Seconds from a to b; 0 when b is earlier or either is unknown.
qint64 SecondsBetween(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    const qint64 s = a.secsTo(b);
    return s > 0 ? s : 0;
}

// The copy is made under the mutex, so the judging works on a fixed snapshot and holds no lock
// while it calculates.
QVector<Data_Struct> StoredReadings(CZEVExp* exp)
{
    QMutexLocker lock(&exp->m_DataMutex);
    return exp->m_Data.m_vecData;
}
} // namespace

// Each turn of the outer loop is one load level, and each turn of the inner loop is one reading. A
// continue abandons the pass and starts again at the finish, pause and unload checks, so any step
// that may have paused the test must lead back there. The method returns when the test is
// finished, unloading is due or the last level is done.
void QueryThread::RunLoading()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    m_nPaceLoad = 200;
    m_bRampFull = false;
    m_bLeaveAfterRecord = false;
    m_tmLastRecord = ZevNow();
    m_tmRamp = m_tmLastRecord;
    m_tmPump = m_tmLastRecord;
    m_tmBuZai = m_tmLastRecord;

    for (;;) {
        // ---- stage entry ----
        if (SendStageTarget() != STAGE_NEXT)
            return;
        // The target is taken over only after the box has accepted it. The ramp flag must be set
        // before ResumeStage, which clears it again when a stored stage goes on holding.
        tmp.m_fTarget = tmp.m_fCurJi;
        tmp.m_bJiaZai = true;
        if (m_pExp->m_bRecover && m_pExp->m_bRecoverFirst) {
            ResumeStage();
            m_pExp->m_bRecoverFirst = false;
        }

        // ---- cycles of the stage ----
        int next = -1;
        // STAGE_NEXT has to be non-negative, since this loop ends only when next is no longer
        // below zero.
        while (next < 0) {
            if (m_bFinish) {
                ShowState(STATE_ENDED);
                SendStop();
                return;
            }
            if (IsPaused()) {
                PauseStep();
                continue;
            }
            if (tmp.m_bRun0) {
                ShowState(STATE_LOADED);
                return;
            }
            // A pump time-out during the hold leaves m_nRun10 at 0. This point is reached only
            // once the pause is over, so restarting the top-up clock here keeps the paused time
            // out of the next time-out.
            if (tmp.m_nRun10 == 0 || tmp.m_nRun10 == 1) {
                m_tmBuZai = ZevNow();
                tmp.m_nRun10 = -1;
            }
            if (FullReading(true, true, true, true) == -1) {
                ZevSleep(1000);
                continue;
            }
            FillRow(tmp.m_fTarget);

            // The request is taken where it is read, so one made while this
            // reading is judged stays for the next pass.
            bool request = tmp.m_bNextStep.exchange(false);
            if (!request) {
                AddRow(false);
                if (tmp.m_bRun0)
                    return;
                // Pressure over the limit: the main window asks whether to go on.
                if (m_pExp->m_ExpPara.m_bProtect && double(m_fLoad) > double(m_pExp->m_SetData.m_fMaxYaLi) &&
                    tmp.m_bFlags[0]) {
                    StopPump();
                    m_bPause = true;
                    emit SetYaLiMax(Slot());
                    continue;
                }
                SleepUser();

                bool record = false;
                if (tmp.m_bJiaZai) {
                    if (!RampStage())
                        continue;
                    // The reading RampStage ends with is the stage's first record, so
                    // RecordDecision is not asked.
                    record = true;
                } else {
                    ReInitBox();
                    SleepPace(m_nPaceLoad);
                    if (HoldStep() == HOLD_NEXT)
                        continue;
                    const int r = RecordDecision();
                    // Negative means the pass is abandoned, after a pump pause or a failed start.
                    // Zero refreshes only the live row, and positive makes a record.
                    if (r < 0)
                        continue;
                    record = r > 0;
                }

                // Asked again because ramping or holding may have taken long. A request found now
                // skips alarms and judging and closes the stage below.
                request = tmp.m_bNextStep.exchange(false);
                if (!request) {
                    AddRow(record);
                    // RampStage sets this when it was left by a finish or an unload request. The
                    // row is added before the loop returns, so the load reached is still recorded.
                    if (m_bLeaveAfterRecord) {
                        m_bLeaveAfterRecord = false;
                        if (m_bFinish)
                            return;
                        ShowState(STATE_LOADED);
                        return;
                    }
                    // An alarm that paused the test ends the pass here, so a stage is not judged
                    // and advanced while it is paused.
                    if (SettlementAlarms())
                        continue;
                    bool timeBased = false;
                    if (JudgeStage(record, timeBased)) {
                        const int end = EndStage(timeBased);
                        if (end != STAGE_NEXT)
                            return;
                        next = STAGE_NEXT;
                    }
                    continue;
                }
            }

            // Next level by request: this reading closes the stage.
            AddRow(true);
            if (IsLastStage(tmp.m_fTarget, m_pExp->m_SetData.m_fMaxLoad)) {
                // Past the last level the next step is unloading, not the
                // same level once more.
                ShowState(STATE_LOADED);
                return;
            }
            m_pExp->NextJiaHeZai();
            tmp.m_bRunFlag[5] = true;
            next = STAGE_NEXT;
        }
    }
}

// Repeats myCombo once a second until it returns 0, checking finish, pause and unload again before
// each try. Only STAGE_NEXT lets RunLoading go on with the level.
int QueryThread::SendStageTarget()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    for (;;) {
        // Nothing is sent to the box while automatic recovery is under way.
        if (gCtrlInfo.m_bAutoRecover) {
            ZevSleep(200);
            continue;
        }
        SleepUser();
        if (m_bFinish) {
            SendStop();
            return STAGE_FINISH;
        }
        if (IsPaused()) {
            PauseStep();
            continue;
        }
        if (tmp.m_bRun0) {
            ShowState(STATE_LOADED);
            return STAGE_UNLOAD;
        }
        if (m_pExp->myCombo() == 0)
            return STAGE_NEXT;
        ZevSleep(1000);
    }
}

// Works out from the stored rows where an interrupted stage stood, without touching the running
// test. Take three records and a live row at one load with intervals 5, 10, 15: count is 3, nIndex
// is 2, so the 15-minute interval comes next, and the stage start is put 15 nominal minutes (5 +
// 10) before the last record.
QueryThread::SResume QueryThread::ResumePosition(const QVector<Data_Struct>& stored, const QDateTime& now,
                                                 bool quick, const int* intervals)
{
    SResume r;
    const int n = stored.size();
    if (n < 1)
        return r;
    // A last row at another load than the one before it belongs to a level that has no record yet,
    // so there is nothing to resume.
    if (n >= 2 && std::fabs(double(stored[n - 1].fKongZai) - double(stored[n - 2].fKongZai)) > 0.5)
        return r; // the stage starts afresh

    r.bResume = true;
    r.tmStart = now;
    r.tmLast = now;
    int count = 0;
    for (int k = n - 1;
         k >= 1 && std::fabs(double(stored[k].fKongZai) - double(stored[k - 1].fKongZai)) <= 0.1; --k)
        ++count;
    // RampStage leaves the index at 0 after the first record and each later record raises it, so
    // count records correspond to count - 1.
    r.nIndex = count > 0 ? count - 1 : 0;

    // The store ends with the stage's last record and the live row after it
    // (a copy of that record right after it was taken). The schedule goes on
    // from that record: measured from the live row instead, a restart would
    // put every later record of the stage behind by the live row's age.
    const int lastRecord = count >= 1 ? n - 2 : n - 1;
    QString text = stored[lastRecord].strTime;
    // Text this short holds a time without its date. The date is the first ten characters of the
    // record before it.
    if (text.size() < 9 && lastRecord >= 1)
        text = stored[lastRecord - 1].strTime.left(10) + QLatin1Char(' ') + text;
    const QDateTime recordTime = RowTime(text);
    if (recordTime.isValid())
        r.tmLast = recordTime;

    // A quick test is timed by the clock, so its start is the stored time of the first row at this
    // load, not a time calculated back from the nominal intervals.
    if (quick) {
        const QDateTime first = RowTime(stored[n - 1 - count].strTime);
        if (first.isValid())
            r.tmStart = first;
    } else if (recordTime.isValid()) {
        // The last record stands at its nominal minute of the stage.
        r.tmStart = recordTime.addSecs(-qint64(NominalMinutes(intervals, count)) * 60);
    } else {
        r.tmStart = now.addSecs(-qint64(NominalMinutes(intervals, count)) * 60);
    }
    return r;
}

// Must run after RunLoading has set the ramp flag. When there is nothing to resume that flag stays
// set, and the level ramps up as usual.
void QueryThread::ResumeStage()
{
    const SResume r = ResumePosition(StoredReadings(m_pExp), ZevNow(), m_pExp->m_SetData.m_nQuick != 0,
                                     m_pExp->m_SetData.m_nJiaZaiTime);
    if (!r.bResume)
        return;
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    // The stage is not saved again and has no ramp: it goes on holding.
    tmp.m_bJiaZai = false;
    m_pExp->m_nJiRecord = r.nIndex;
    tmp.m_tmStart = r.tmStart;
    m_tmLastRecord = r.tmLast;
}

// Pumps until the target is reached, a forced record is asked for, or the test is finished or sent
// to unloading. Every one of these exits passes through the closing part, which takes the reading
// for the stage's first record and sets the stage clock. RunLoading stores that record.
bool QueryThread::RampStage()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    m_pExp->SaveFile(false);
    m_tmRamp = ZevNow();
    m_tmPump = m_tmRamp;
    m_bRampFull = false;

    for (;;) {
        ReInitBox();
        if (tmp.m_bRun0) {
            m_bLeaveAfterRecord = true;
            break;
        }
        if (m_bFinish) {
            ShowState(STATE_ENDED);
            SendStop();
            m_bLeaveAfterRecord = true;
            break;
        }
        if (IsPaused()) {
            PauseStep();
            continue;
        }
        // Restarts the time-out clock after a time-out pause. Without this the paused time would
        // count as pumping and raise the next time-out at once.
        if (tmp.m_nRun10 == 0 || tmp.m_nRun10 == 1) {
            m_tmPump = ZevNow();
            tmp.m_nRun10 = -1;
        }
        ShowState(STATE_LOADING);
        if (QuickReading() == -1) {
            ZevSleep(1000);
            continue;
        }
        const float target = tmp.m_fTarget;
        FillRow(target);
        const qint64 s = SecondsBetween(m_tmRamp, ZevNow());
        const int phase = int(s % 10);
        // Most passes take only the quick reading. A full one is due around every tenth second,
        // and m_bRampFull prevents two in a row: a full reading at second 10 leaves second 11 to a
        // quick one.
        if (s != 0 && (phase == 9 || phase == 0 || phase == 1) && !m_bRampFull) {
            if (FullReading(true, true, true, true) == -1) {
                ZevSleep(1000);
                continue;
            }
            FillRow(target);
            m_bRampFull = true;
        } else {
            m_bRampFull = false;
        }
        AddRow(false);

        // A forced-record request ends the ramp at the load reached so far, and the stage then
        // holds from there. The 0.001 absorbs a box that stops just under the target.
        if (tmp.m_bNextData.exchange(false) || double(m_fLoad) + 0.001 >= double(target)) {
            StopPump();
            break;
        }
        // Close to the target a full reading decides before the pump is started again. With a
        // target of 500 and a correction of 5 this begins at 495.
        if (m_fLoad >= target - plan.m_fJiaXiuDing) {
            if (FullReading(true, true, true, true) == -1) {
                ZevSleep(1000);
                continue;
            }
            FillRow(target);
            AddRow(false);
            // Same tolerance as the first test: a box that holds a hair
            // below the target has reached it.
            if (!(double(target) > double(m_fLoad) + 0.001)) {
                StopPump();
                break;
            }
            // False stands for a running pump; StopPump and EndTopUp set it to true once a stop
            // has been acknowledged.
            tmp.m_bRun13 = false;
            if (StartPump() != 0)
                ZevSleep(1000);
        } else {
            tmp.m_bRun13 = false;
            if (StartPump() != 0)
                continue;
        }

        // Pump time-out.
        const qint64 t = SecondsBetween(m_tmPump, ZevNow());
        // Counted from the start of the ramp, the last resume after a time-out or the last
        // time-out, whichever came latest.
        if (t < plan.m_nMaxJiaTime) {
            tmp.m_bRunFlag[0] = false;
            tmp.m_bRunFlag[1] = false;
            continue;
        }
        emit SetWarning(Slot(), 2, 3);
        // The clock restarts with every warning, so the next one needs another full m_nMaxJiaTime
        // seconds.
        m_tmPump = ZevNow();
        // Without protection a time-out only warns, and pumping goes on.
        if (!m_pExp->m_ExpPara.m_bProtect) {
            tmp.m_bRun13 = false;
            ShowState(STATE_LOADING);
            StartPump();
            continue;
        }
        tmp.m_bRunFlag[0] = true;
        tmp.m_bRunFlag[1] = true;
        SelfPause();
        // Makes the check at the top of the loop restart the pump clock when the test is resumed.
        tmp.m_nRun10 = 0;
        emit SetMessageBox(Slot(), tr("保护开启,试验已暂停"), 0);
    }

    // ---- start holding ----
    tmp.m_bNewJi = true;
    if (IsPaused())
        ShowState(STATE_PAUSED);
    ShowState(STATE_HOLDING);
    tmp.m_bJiaZai = false;
    // The stage's first record serves any forced-record request made until
    // its reading starts; one made after that is the next record's.
    tmp.m_bNextData = false;
    // The stage's first record must exist, so a silent box is waited for
    // (each failed reading raises warning 3 itself).
    while (FullReading(true, true, true, true) == -1) {
        ZevSleep(1000);
        // On finish the wait is given up, and the row is filled from whatever values the thread
        // last held.
        if (m_bFinish)
            break;
    }
    FillRow(tmp.m_fTarget);
    // Index 0 selects the interval between this first record and the second. The stage time also
    // starts here rather than at the start of the ramp, so ramping does not count as holding.
    m_pExp->m_nJiRecord = 0;
    const QDateTime t = RowTime(m_row.strTime);
    m_tmLastRecord = t.isValid() ? t : ZevNow();
    tmp.m_tmStart = m_tmLastRecord;
    return true;
}

// Keeps the load between two thresholds. With a target of 500 and an allowed drop of 10, a top-up
// starts at 490 and ends only at 500, so the pump does not switch on and off around one value.
// m_bRun11 marks a running top-up. HOLD_NEXT means an exchange with the box failed and RunLoading
// must start the pass again.
int QueryThread::HoldStep()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    const double T = tmp.m_fTarget;
    const double D = plan.m_fAllowDown;
    // Read before the block below can start a top-up, so one started in this pass is first checked
    // in the next, on a fresh reading.
    const bool wasTopUp = tmp.m_bRun11;
    double L = m_fLoad;

    if (L <= T - D + 0.001 && !tmp.m_bRun11) {
        // The top-up clock starts here, and RecordDecision measures the pump time-out from it.
        m_tmBuZai = ZevNow();
        tmp.m_bRun13 = false;
        ShowState(STATE_TOPUP);
        if (StartPump() != 0) {
            ZevSleep(1000);
            m_nPaceLoad = 50;
            return HOLD_NEXT;
        }
        tmp.m_bRun11 = true;
        ShowState(STATE_TOPUP);
        m_nPaceLoad = 50;
    } else if (L > T - D + 0.001 && !tmp.m_bRun11) {
        tmp.m_bRun13 = true;
        ShowState(STATE_HOLDING);
        m_nPaceLoad = 200;
    }

    if (wasTopUp) {
        ShowState(STATE_TOPUP);
        if (FullReading(true, true, true, true) == -1) {
            ZevSleep(1000);
            return HOLD_NEXT;
        }
        // The full reading replaces the one this pass began with, so L is read again and the rest
        // of the method judges the new load.
        FillRow(tmp.m_fTarget);
        AddRow(false);
        L = m_fLoad;
        // Reached within 0.001 kN: a control box that stops a hair below the
        // target would otherwise keep the top-up (and its time-out) running.
        if (T > L + 0.001) {
            // Still below the target, so the start command is sent again on each pass of the
            // top-up.
            tmp.m_bRun13 = false;
            ZevSleep(50);
            if (StartPump() != 0) {
                ZevSleep(1000);
                return HOLD_NEXT;
            }
        } else {
            if (!EndTopUp())
                return HOLD_NEXT;
            m_nPaceLoad = 200;
        }
    }

    if (tmp.m_bRun11 && T < L && !EndTopUp())
        return HOLD_NEXT;

    const int margin = OvershootMargin(plan.m_fStep);
    // m_nRun9 keeps the stop from being repeated at the same load. With a target of 500 and a step
    // of 100 the margin is 10; at 512.4 the stop is sent and m_nRun9 becomes 513, so another goes
    // out only above 513.
    if (T + margin < L && L > tmp.m_nRun9) {
        if (m_pExp->fnZuhe(5, false) != 0) {
            ZevSleep(1000);
            return HOLD_NEXT;
        }
        // Latched only once the stop went through, so a lost stop is sent again.
        tmp.m_nRun9 = int(L + 1);
        tmp.m_bRun13 = true;
    }
    return HOLD_ON;
}

bool QueryThread::EndTopUp()
{
    // A failed stop keeps the top-up running, so the next cycle stops it
    // again.
    if (m_pExp->fnZuhe(5, false) != 0) {
        ZevSleep(1000);
        return false;
    }
    // The flags change only after the stop has succeeded. Cleared earlier, m_bRun11 would end the
    // top-up in the program while the pump might still be running.
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    tmp.m_bRun13 = true;
    tmp.m_bRun11 = false;
    ShowState(STATE_HOLDING);
    return true;
}

// Decides whether this reading becomes a record: 1 for yes, 0 for no, -1 when the pass must be
// abandoned. A forced request comes first, then the top-up time-out, then the schedule. Times are
// taken from the row, so they fit the reading rather than the moment of the decision.
int QueryThread::RecordDecision()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    QDateTime now = RowTime(m_row.strTime);
    if (!now.isValid())
        now = ZevNow();
    const qint64 e = SecondsBetween(m_tmLastRecord, now);

    if (tmp.m_bNextData.exchange(false)) {
        m_tmLastRecord = now;
        // The index stops at 8, the last of the nine intervals, which then repeats for the rest of
        // the stage.
        if (m_pExp->m_nJiRecord <= 7)
            ++m_pExp->m_nJiRecord;
        return 1;
    }

    // Outside quick tests no scheduled record is taken while a top-up runs: each path through this
    // block returns 0 or -1.
    if (tmp.m_bRun11 && !plan.m_nQuick) {
        const qint64 t = SecondsBetween(m_tmBuZai, now);
        if (t < plan.m_nMaxJiaTime) {
            tmp.m_bRunFlag[0] = false;
            tmp.m_bRunFlag[1] = false;
            return 0;
        }
        emit SetWarning(Slot(), 2, 3);
        m_tmBuZai = ZevNow();
        if (m_pExp->m_ExpPara.m_bProtect) {
            tmp.m_bRunFlag[0] = true;
            tmp.m_bRunFlag[1] = true;
            SelfPause();
            emit SetMessageBox(Slot(), tr("保护开启,试验已暂停"), 0);
            tmp.m_nRun10 = 0;
            return -1;
        }
        // Without protection the pump is simply started again and the top-up goes on.
        tmp.m_bRun13 = false;
        ShowState(STATE_LOADING);
        if (StartPump() != 0)
            return -1;
        return 0;
    }

    // A record also waits for the load to be within the allowed drop. With a target of 500 and a
    // drop of 10, one that falls due at 488 is made once the load is above 489.999.
    if (double(m_fLoad) > double(tmp.m_fTarget) - double(plan.m_fAllowDown) - 0.001) {
        int back = 0;
        if (!RecordDue(e, m_pExp->m_nJiRecord, plan.m_nJiaZaiTime, back))
            return 0;
        QDateTime stamp = now;
        if (back > 0) {
            // Only the time of the row moves back; its load and settlements stay as measured. The
            // next interval counts from the corrected time, so small delays do not add up over the
            // stage.
            stamp = now.addSecs(-back);
            m_row.strTime = stamp.toString(QLatin1String(kTimeFormat));
        }
        m_tmLastRecord = stamp;
        if (m_pExp->m_nJiRecord <= 7)
            ++m_pExp->m_nJiRecord;
        return 1;
    }
    return 0;
}

// e is the number of seconds since the last record. With a 5-minute interval and e = 303 the
// record is due and back is 3, so it is stamped at 300. From 5 seconds late it keeps its real
// time. An interval of 0 makes every reading due.
bool QueryThread::RecordDue(qint64 e, int index, const int* intervals, int& back)
{
    back = 0;
    const qint64 due = qint64(IntervalAt(intervals, qBound(0, index, 8))) * 60;
    if (e < due)
        return false;
    // A record a few seconds late carries its due time.
    const qint64 late = e - due;
    if (late >= 1 && late <= 4)
        back = int(late);
    return true;
}

// Works out the spread within up to three sets of gauges, along with the two means. Set 0 is group
// 0, or all judged gauges when groups is off; set 1 is group 1; set 2 is the pile-top gauges of a
// self-balanced test. The mean takes every judged gauge with a finite value, while spreads take
// only those that are also live and in use.
QueryThread::SSettle QueryThread::CheckSettlement(const SGauge* gauges, int n, bool groups, bool selfBalanced,
                                                  float allowedUneven)
{
    SSettle out;
    double max[3] = {-99999, -99999, -99999};
    double min[3] = {99999, 99999, 99999};
    int count[3] = {0, 0, 0};
    double sumJudged = 0;
    int nJudged = 0;
    double sumTop = 0;
    for (int k = 0; k < n; ++k) {
        const SGauge& g = gauges[k];
        if (!g.bPresent || !std::isfinite(g.fValue))
            continue;
        const double s = g.fValue;
        if (g.bJudged) {
            sumJudged += s;
            ++nJudged;
        }
        if (!g.bLive || !g.bUsed)
            continue;
        if (selfBalanced && g.nGroup == 2) {
            ++count[2];
            sumTop += s;
            max[2] = qMax(max[2], s);
            min[2] = qMin(min[2], s);
        }
        if (!g.bJudged)
            continue;
        int pair = 0;
        if (groups) {
            // With two groups, a judged gauge of any other group counts in the mean but in neither
            // group's spread.
            if (g.nGroup == 1)
                pair = 1;
            else if (g.nGroup != 0)
                continue;
        }
        ++count[pair];
        max[pair] = qMax(max[pair], s);
        min[pair] = qMin(min[pair], s);
    }
    // A spread needs at least two gauges. With fewer the set is left unchecked, and the starting
    // values of max and min are not used.
    out.bChecked[0] = count[0] >= 2;
    out.bChecked[1] = groups && count[1] >= 2;
    out.bChecked[2] = count[2] >= 2;
    for (int p = 0; p < 3; ++p) {
        if (!out.bChecked[p])
            continue;
        double lo = min[p];
        // A minimum of practically zero is replaced by 0.01, so 5.00 against 0.00 gives a spread
        // of 4.99.
        if (lo > -0.01 && lo < 0.01)
            lo = 0.01;
        out.fSpread[p] = std::fabs(max[p] - lo);
        if (out.fSpread[p] >= double(allowedUneven) + 0.001)
            out.bUneven = true;
    }
    out.fAvg = nJudged > 0 ? sumJudged / nJudged : 0.0;
    // The mean of every pile-top gauge, however many there are.
    out.fTop = count[2] > 0 ? sumTop / count[2] : 0.0;
    return out;
}

// The two flags called m_bExist differ: the thread's own says that the gauge is present, the
// sensor settings' says that it is judged. The array must hold at least channels entries.
void QueryThread::FillGauges(SGauge* gauges, int channels) const
{
    const CSetSensor& sensor = m_pExp->m_SetSensor;
    const CExpPara& para = m_pExp->m_ExpPara;
    for (int k = 0; k < channels; ++k) {
        gauges[k].bPresent = m_bExist[k];
        gauges[k].bLive = para.m_bSwitch[k];
        gauges[k].bUsed = sensor.m_bUsed[k];
        gauges[k].bJudged = sensor.m_bExist[k];
        gauges[k].nGroup = sensor.m_nYongTu[k];
        gauges[k].fValue = m_fValue[k];
    }
}

// Returns true only when an alarm has paused the test; RunLoading then skips the judging of this
// pass.
bool QueryThread::SettlementAlarms()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CSetData& plan = m_pExp->m_SetData;
    // Limited to CHANNELS because the gauge array below has that fixed size.
    const int channels = qBound(0, SENSORNUM, int(CHANNELS));

    bool empty;
    {
        QMutexLocker lock(&m_pExp->m_DataMutex);
        empty = m_pExp->m_Data.m_vecData.isEmpty();
    }
    // With no stored data, or while a recovered test uses the store, nothing is checked. The
    // over-limit count is cleared too, so an older reading cannot complete an alarm later.
    if (empty || (m_pExp->m_bRecover && m_pExp->m_bUseStore)) {
        tmp.m_nRun2 = 0;
        tmp.m_bRunFlag[3] = false;
        return false;
    }

    SGauge gauges[CHANNELS];
    FillGauges(gauges, channels);
    const SSettle c = CheckSettlement(gauges, channels, m_pExp->JudgeSensorUp() == 1,
                                      m_pExp->m_SetInit.m_nExpType == 3, plan.m_fBuJunBeiShu);

    return SettleVerdict(c, c);
}

// Both alarms need two bad checks in a row, and one good check in between sets the count back to
// 0. After an alarm the count starts again, so a lasting fault warns on every second check.
// Without protection the alarms warn but do not pause.
bool QueryThread::SettleVerdict(const SSettle& u, const SSettle& c)
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    const CExpPara& para = m_pExp->m_ExpPara;
    const CSetData& plan = m_pExp->m_SetData;

    // ---- uneven settlement ----
    if (u.bChecked[0] || u.bChecked[1] || u.bChecked[2]) {
        // Clearing m_strRun1 lets the next uneven spell be logged again; while one spell lasts it
        // is logged once.
        if (!u.bUneven) {
            tmp.m_nRun1 = 0;
            tmp.m_bRunFlag[2] = false;
            tmp.m_strRun1.clear();
        } else if (++tmp.m_nRun1 >= 2) {
            tmp.m_nRun1 = 0;
            emit SetWarning(Slot(), 1, 3);
            const QString text = tr("沉降不均报警.");
            if (text != tmp.m_strRun1) {
                for (int p = 0; p < 3; ++p) {
                    if (u.bChecked[p])
                        m_pExp->fnAddLog(3, text, 0, float(u.fSpread[p]));
                }
                tmp.m_strRun1 = text;
            }
            if (para.m_bProtect) {
                tmp.m_bRunFlag[2] = true;
                // Returning here means the limit check below is not made for this reading.
                SelfPause();
                return true;
            }
            tmp.m_bRunFlag[2] = false;
        }
    }

    // ---- settlement over the limit ----
    const double avg = c.fAvg;
    const double top = c.fTop;
    // The fixed 40 only writes a log entry. Warning and pause depend on the configured limit
    // further down.
    if (avg > 40.0 || top > 40.0) {
        const QString text = tr("沉降超值报警.");
        if (text != tmp.m_strRun2) {
            m_pExp->fnAddLog(3, text, 0, float(avg + 0.0052));
            tmp.m_strRun2 = text;
        }
    }
    const double limit = plan.m_fMaxChenJiang;
    if (avg > limit || top > limit) {
        if (++tmp.m_nRun2 >= 2) {
            tmp.m_nRun2 = 0;
            emit SetWarning(Slot(), 0, 3);
            if (para.m_bProtect) {
                tmp.m_bRunFlag[3] = true;
                SelfPause();
                return true;
            }
        }
    } else {
        tmp.m_nRun2 = 0;
        tmp.m_bRunFlag[3] = false;
    }
    return false;
}

// Copies everything the judging functions need into one value, so they depend on their arguments
// alone and JudgeStage can change its copy.
QueryThread::SJudge QueryThread::MakeJudge() const
{
    SJudge j;
    const CSetData& plan = m_pExp->m_SetData;
    j.nType = m_pExp->m_SetInit.m_nExpType;
    j.nGuiFan = plan.m_nGuiFan;
    j.bCustom = plan.m_bCustomGuiFan;
    j.strCode = gCtrlInfo.GetGuiFanCode(j.nType, j.nGuiFan);
    j.nWenCiShu = plan.m_nWenCiShu;
    j.nWenTime = plan.m_nWenTime;
    j.fWenDown = plan.m_fWenDown;
    j.nJiTime = plan.m_nJiTime;
    j.bQuick = plan.m_nQuick != 0;
    for (int k = 0; k < 9; ++k)
        j.nJiaZaiTime[k] = plan.m_nJiaZaiTime[k];
    j.fTarget = m_pExp->m_ExpParaTmp.m_fTarget;
    j.fDesign = m_pExp->m_SetInit.m_fDesignLoad;
    j.nDecimals = plan.m_nDecimals == 3 ? 3 : 2;
    const int channels = qBound(0, SENSORNUM, int(CHANNELS));
    for (int k = 0; k < channels; ++k) {
        // A gauge is judged only if the thread has it as present and the settings mark it as
        // judged.
        j.bUse[k] = m_bExist[k] && m_pExp->m_SetSensor.m_bExist[k];
        j.nGroup[k] = m_pExp->m_SetSensor.m_nYongTu[k];
    }
    j.bTwoGroups = m_pExp->JudgeSensorUp() == 1;
    return j;
}

// A time-based stage can end on any pass, so it is checked every time. Otherwise the result can
// change only with a new record, and passes without one return at once.
bool QueryThread::JudgeStage(bool recording, bool& timeBased)
{
    SJudge j = MakeJudge();
    timeBased = TimeBased(j);
    const QVector<Data_Struct> stored = StoredReadings(m_pExp);
    if (timeBased) {
        QDateTime now = RowTime(m_row.strTime);
        if (!now.isValid())
            now = ZevNow();
        const qint64 e = SecondsBetween(m_pExp->m_ExpParaTmp.m_tmStart, now);
        return TimeStageDone(j, stored, m_row, e, recording);
    }
    // Three rows are two records and the live row, the least that leaves one interval to look at.
    if (!recording || stored.size() < 3)
        return false;

    const int type = j.nType;
    if ((type == 4 || type == 5 || type == 6) && j.strCode.trimmed() == QLatin1String(kDbj15)) {
        // The limit depends on the load: for a design load of 500 it is 0.1 up to a target of
        // 500.05 and 0.25 above. It is set in j as well as in the plan, because j was copied
        // before this point and is what StableByRecords reads.
        const float limit = double(j.fTarget) <= double(j.fDesign) + 0.05 ? 0.1f : 0.25f;
        j.nWenCiShu = 1;
        j.fWenDown = limit;
        m_pExp->m_SetData.m_nWenCiShu = 1;
        m_pExp->m_SetData.m_fWenDown = limit;
        gCtrlInfo.SetGuiFanWen(type, j.nGuiFan, 0, 1, limit);
    }
    return StableByRecords(j, StageRecords(stored, j.fTarget));
}

// Closes a stage that was judged done and tells RunLoading whether another level follows. Anything
// but STAGE_NEXT ends the loading.
int QueryThread::EndStage(bool timeBased)
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if (timeBased) {
        QDateTime now = RowTime(m_row.strTime);
        if (!now.isValid())
            now = ZevNow();
        // The closing record is left out within a second of the stage start, where it would nearly
        // repeat the first one.
        if (SecondsBetween(tmp.m_tmStart, now) > 1)
            AddRow(true);
        StageMean(true);
    } else {
        m_pExp->m_nJiRecord = 0;
    }

    if (IsLastStage(tmp.m_fTarget, m_pExp->m_SetData.m_fMaxLoad)) {
        ShowState(STATE_LOADED);
        return STAGE_UNLOAD;
    }
    // The last-stage test above has to come first, so there is no step beyond the maximum load.
    m_pExp->NextJi(true);

    // In this mode the test pauses and asks before the next level. The stop is repeated about
    // every 200 ms until the pause ends.
    if (m_pExp->m_ExpPara.m_nLoadMode == 2) {
        SelfPause();
        tmp.m_bRunFlag[4] = true;
        emit SetMessageBox(Slot(), tr("本级已结束，现在是否进入下一级?"), 1);
        while (IsPaused()) {
            if (m_bFinish) {
                ShowState(STATE_COMPLETE);
                SendStop();
                // STAGE_NEXT is still returned after this; SendStageTarget then finds m_bFinish
                // set and ends the loading.
                break;
            }
            ShowState(STATE_PAUSED);
            SendStop();
            ZevSleep(200);
        }
    }
    return STAGE_NEXT;
}

// Returns 0 when the box accepted the command; callers treat anything else as a failed exchange.
int QueryThread::StartPump()
{
    return m_pExp->fnZuhe(3, m_pExp->m_SetData.m_nYaPing != 0);
}

// Tries up to three times with a second between tries. m_bRun13 is set only after a stop that
// returned 0, so it does not report a stopped pump on a failed exchange.
bool QueryThread::StopPump()
{
    for (int fails = 0;;) {
        if (m_pExp->fnZuhe(5, false) == 0) {
            m_pExp->m_ExpParaTmp.m_bRun13 = true;
            return true;
        }
        if (++fails >= kStopTries)
            return false;
        ZevSleep(1000);
    }
}

// Used by the pauses for alarms, pump time-outs and the end-of-stage question. The stop has to
// come before m_bPause, because the pause handling in the loops takes over once the flag is set.
void QueryThread::SelfPause()
{
    StopPump();
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    tmp.m_tmJi = ZevNow();
    m_bPause = true;
    ShowState(STATE_PAUSED);
    m_pExp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, true);
}
