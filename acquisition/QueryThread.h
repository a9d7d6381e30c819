#pragma once

#include "CAcqLoop.h"
#include "CSettingsGate.h"
#include "Data_Struct.h"

#include <QDateTime> // loading
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector> // loading

#include <atomic>

class CDlgMain;
class CZEVExp;

// The acquisition and control thread of one test. The test object creates it
// (not started) and deletes it; the main window starts it with Start() and
// steers it only through the pause and finish flags and the requests it writes
// into the test's working state. The thread answers through its eight signals,
// all emitted in this thread (queued calls in the GUI thread). Every signal
// carries values only (numbers, QString copies): nothing points into the
// thread's reading buffers, which the next cycle overwrites.
//
// run() is the frame: start phase (base readings), choice of path, the common
// reading cycle, pause steps and the end-of-test sequence. The three paths
// each live in a source file of their own:
//   QueryThreadLoad.cpp    RunLoading()    ordinary maintained-load loading
//   QueryThreadUnload.cpp  RunUnloading()  unloading choice and stages
//   QueryThreadCyclic.cpp  RunCyclic()     multi-cycle horizontal test
// They are built from the frame's building blocks below (readings, live row,
// pacing sleeps, pause step, EndTest).
//
// Working-state fields of the test (CZEVExp::m_ExpParaTmp) as the frame uses
// them; the paths use the same ones:
//   m_bRun0       unloading flag (set when unloading has begun / is due)
//   m_bJiaZai     stage-just-started flag
//   m_fTarget     control target (kN);  m_fCurJi current level load (kN)
//   m_bPause      stop-request flag (main window: pause, finish, upload);
//                 cleared by SendStop
//   m_bRun13      pump-stopped flag
//   m_bStartInit  control box needs its initial settings again (bus layer)
//   m_bRecoverBase link restored after a failure (bus layer; cleared by
//                 CZEVExp::GetRecoverBasev)
//   m_fBaseBak    stored base readings of a restored test
//   m_bNextData   forced-record request;  m_bNextStep next-level request
//   m_bPumpOK     pump-position confirmed;  m_nXieChoice unloading mode
//   m_nCurXie, m_nXieStep, m_nXieCount, m_nXieNum  the four unloading integers
// and of the test object: m_bRecover (restored for continuation),
// m_bRecoverFirst (resume-rebuild pending), m_bUseStore (recover values).
class QueryThread : public QThread, public CAcqLoop
{
    Q_OBJECT

public:
    enum
    {
        CHANNELS = 16
    };
    // text is one of the end messages (SetMessageBox type 0, translated).
    static bool IsEndMessage(const QString& text);

    // Status codes of SetShowExpStates that the thread itself sends.
    enum
    {
        STATE_LOADING = 0,
        STATE_HOLDING = 1,
        STATE_TOPUP = 2,
        STATE_LOADED = 3,
        STATE_UNLOADING = 4,
        STATE_COMPLETE = 5,
        STATE_PAUSED = 6,
        STATE_ENDED = 13
    };

    // Result of one common cycle (Cycle()).
    enum
    {
        CYCLE_READ = 0,   // a reading was taken and added as the live row
        CYCLE_FAILED = 1, // the reading failed; nothing was added
        CYCLE_PAUSED = 2, // a pause step was done instead
        CYCLE_FINISH = 3  // the finish flag is set: go to the phase's end
    };

    explicit QueryThread(QObject* parent = nullptr);
    ~QueryThread() override;

    // Clears finish and pause, then starts run() (nothing when still running).
    void Start();
    void Pause() override;
    void Continue();
    void Finish();
    // 1 while not paused, 0 while paused.
    int GetState() const override;
    // True while run() is active (set at its first step, cleared at its end).
    bool getThreadStart() const;
    // Sends one stop command to the control box when the main window has
    // requested one (stop-request flag), marks the pump stopped and clears the
    // request; otherwise nothing. Returns 1.
    int SendStop();

    CDlgMain* m_pDlgMain; // owner window; not used by the thread
    CZEVExp* m_pExp;      // the test; set by the test object's constructor
    std::atomic<bool> m_bRunning;
    QMutex m_mutex;
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;
    std::atomic<bool> m_bStart;
    // Held by run() except between two cycles; the window writes the test's
    // settings records only through it.
    CSettingsGate m_settingsGate;

signals:
    void UpdateDataToView(int id, bool b);
    void SetShowExpStates(int id, int i);
    void SetWarning(int id, int type, int num);
    void SetEnterXieZai(int id);
    void SetMessageBox(int id, QString msg, int type);
    void SetYaLiMax(int id);
    void SetLog(int id, QString key, float a, float b);
    void SetPumpStates(int id, bool isLoad);

protected:
    void run() override;

    // ---- phases, one source file each ----
    // Ordinary maintained-load loading, stage by stage (QueryThreadLoad.cpp).
    // Returns when loading is complete, the unloading flag is set, or the
    // finish flag is set; run() then hands over to RunUnloading(), which ends
    // the test (status 13 when the finish flag is already set).
    void RunLoading();
    // Unloading: the unloading choice, then automatic or manual stages
    // (QueryThreadUnload.cpp). Always ends the test through EndTest().
    void RunUnloading();
    // The one-way multi-cycle horizontal test (QueryThreadCyclic.cpp). Always
    // ends the test through EndTest() (its own order of end steps may use the
    // pieces of EndTest: ShowState, SendStop, MarkEnded, EndMessage).
    void RunCyclic();

    // ---- building blocks of the frame (QueryThreadBase.cpp) ----
    int Slot() const;
    void ShowState(int code);
    // Sleeps CDoc::GetIDRunNum() x perTest ms (the bus share of all tests).
    void SleepPace(int perTest = 200);
    // 1000 ms while the user is active (gbUserContorl), else 500 ms; first
    // lets a waiting settings writer in (the boundary between two cycles).
    void SleepUser();
    // Lets a waiting settings writer in (the head of a cycle), then re-sends
    // the control box's initial settings when the bus layer asked for it;
    // the mark is cleared only when that succeeds.
    void ReInitBox();
    // Settings boundary, status 6, SendStop, 200 ms.
    void PauseStep();
    // Full reading into the buffers (m_bExist, m_fValue, m_fRaw, m_fLoad,
    // m_fYouYa, m_nYouYa). With handle, restores the stored base readings when
    // due and post-processes it (CZEVExp::myhandledata). 0 or -1.
    int FullReading(bool fixAbnormal, bool decode, bool alarm, bool handle = true);
    // Quick pressure reading into m_fLoad, m_fYouYa, m_nYouYa. 0 or -1.
    int QuickReading();
    // Counts the cycle: a full reading on every 8th (or when forceFull), else
    // a quick one. A full reading or a failed full reading resets the count.
    int CycleReading(bool forceFull, bool alarm);
    // Live row from the buffers: level load, now, load, oil pressure and the
    // displacements of the first SENSORNUM channels.
    void FillRow(float level);
    // Adds m_row (a copy) to the tables as the live row or a record and emits
    // UpdateDataToView.
    void AddRow(bool record);
    // The common cycle: pacing, re-initialisation, user sleep, finish, pause,
    // reading, live row at the given level, UpdateDataToView.
    int Cycle(float level, bool forceFull, bool alarm, int pace = 200);

    // ---- end of a test ----
    // The whole end-of-test sequence: finish flag, status code, SendStop
    // (unless sendStop is false), test word 262, last reading dropped when
    // doubled, end message, service switches cleared, running flag cleared.
    // inChoice: the end came during the unloading choice (plain end message).
    void EndTest(int code, bool sendStop, bool inChoice = false);
    void MarkEnded();               // test word 262 and SetExpState
    void EndMessage(bool inChoice); // the end message (type 0)
    static void ClearServiceSwitches();
    bool Ended() const { return m_bEnded; }

    // ---- start phase ----
    // Base readings with a retry every 1000 ms while the box is silent;
    // false when the finish flag ended the retry.
    bool ReadBase();
    void SetBase();

    // Locals of run() that the phases share (one set per run).
    Data_Struct m_row;
    bool m_bExist[CHANNELS];
    float m_fValue[CHANNELS];
    float m_fRaw[CHANNELS];
    float m_fLoad;
    float m_fYouYa;
    int m_nYouYa;
    int m_nCycle;  // counted cycles since the last full reading
    bool m_bEnded; // the end-of-test sequence has run

    // ---- loading ----
    // Working-state fields of the loading path (besides the frame's list):
    //   m_pExp->m_nJiRecord  record index of the stage (-1 a new level)
    //   m_tmStart stage start time;  m_tmJi pause time (also set by the pause action)
    //   m_bRun11  top-up flag;  m_nRun9 over-limit latch (kN);  m_nRun10 top-up
    //             timer restart marker (0 or 1 restart, then -1)
    //   m_bRunFlag[0], [1]  pump time-out tick flags (ramp, top-up)
    //   m_bRunFlag[2]  uneven settlement tick flag;  [3] settlement over limit
    //   m_bRunFlag[4]  next-level question pending;  [5] stage change
    //   m_bFlags[0]    over-limit pause armed (set and cleared by the main window)
    //   m_nRun1, m_nRun2       uneven and over-limit counters of the alarms
    //   m_strRun1, m_strRun2   last uneven and last over-limit log texts
    // The stage record list and the averages lists are rebuilt from a copy of
    // the stored readings in every judging cycle and kept local: the working
    // state's lists are read by other threads without a lock.
public:
    // Everything stability judging needs of a test, so that the rules can be
    // checked on tables of readings without a running test.
    struct SJudge
    {
        int nType = 0;   // test type 0..10
        int nGuiFan = 0; // standard index within the type
        bool bCustom = false;
        QString strCode;       // the standard's code in the catalogue
        int nWenCiShu = 2;     // stability count
        int nWenTime = 60;     // stability time (min)
        float fWenDown = 0.1f; // stability limit (mm)
        int nJiTime = 60;      // holding time (min)
        bool bQuick = false;
        int nJiaZaiTime[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};
        float fTarget = 0; // control target (kN)
        float fDesign = 0; // design bearing capacity
        int nDecimals = 2;
        bool bUse[CHANNELS] = {};  // present in the reading and judged
        int nGroup[CHANNELS] = {}; // gauge group 0, 1, 2
        bool bTwoGroups = false;   // gauges judged per group (JudgeSensorUp)
    };

    // A settlement in whole hundredths (or thousandths with 3 decimals).
    static int SettleUnits(double mm, int decimals);
    // Loading record interval k (0-based; the ninth repeats), never negative.
    static int IntervalAt(const int* intervals, int k);
    // Nominal minutes of a stage of n records: intervals 1 .. n-1.
    static int NominalMinutes(const int* intervals, int n);
    // The stage's records: walking back from the second-to-last stored
    // reading while its level load is within 0.01 kN of the target.
    static QVector<Data_Struct> StageRecords(const QVector<Data_Struct>& stored, float target);
    // The time-based family applies (quick loading, horizontal standard 2).
    static bool TimeBased(const SJudge& j);
    // The time gate of the stability-based family at S nominal minutes.
    static bool GateOpen(const SJudge& j, int S);
    // Averages plan of the kind: entry at the first record, period, spacing.
    static void AveragePlan(const SJudge& j, bool& first, int& period, int& spacing);
    // The averages lists of a stage (one, or two for a self-balanced test
    // judged per group), in whole units.
    static QVector<QVector<int>> AverageLists(const SJudge& j, const QVector<Data_Struct>& stage);
    // Step 4: comparisons of entries `spacing` apart from the last one back;
    // a step succeeds only when it succeeds on every list.
    static bool CoreStable(const QVector<QVector<int>>& lists, int count, int limit, int spacing);
    // Increments that do not grow, count times, from the last entries back.
    static bool ConvergenceStable(const QVector<int>& x, int count);
    // Two consecutive hours within the limit (plate tests).
    static bool PlateStable(const QVector<int>& x, int limit);
    // The second difference of three group means is not positive, per group.
    static bool ConvergenceA(const SJudge& j, const QVector<Data_Struct>& stored, const Data_Struct& cur);
    static bool ConvergenceB(const SJudge& j, const QVector<Data_Struct>& stored, const Data_Struct& cur);
    static bool ConvergenceBStep(int index, int a, int b, int c, int d);
    // The stability-based family on a stage's records (gate and criterion).
    static bool StableByRecords(const SJudge& j, const QVector<Data_Struct>& stage);
    // The time-based family: e seconds since the stage start.
    static bool TimeStageDone(const SJudge& j, const QVector<Data_Struct>& stored, const Data_Struct& cur,
                              qint64 e, bool recording);
    // The stage at this target is the last loading stage.
    static bool IsLastStage(float target, float maxLoad);
    // Overshoot margin (kN) of a loading step.
    static int OvershootMargin(float step);

    // The schedule's record decision: e seconds since the last record at
    // record index `index`. true when the reading is a record; `back` is the
    // seconds its time is set back to the due time (1 to 4 s late), else 0.
    static bool RecordDue(qint64 e, int index, const int* intervals, int& back);

    // Position of a stage interrupted by a restart, from the stored readings.
    struct SResume
    {
        bool bResume = false; // false: the stage starts afresh
        int nIndex = 0;       // record index
        QDateTime tmStart;    // stage start
        QDateTime tmLast;     // last record time
    };
    static SResume ResumePosition(const QVector<Data_Struct>& stored, const QDateTime& now, bool quick,
                                  const int* intervals);

    // One gauge as the settlement alarms see it.
    struct SGauge
    {
        bool bPresent = false; // in this reading
        bool bLive = false;    // live flag of the test
        bool bUsed = false;    // in use
        bool bJudged = false;  // takes part in judging
        int nGroup = 0;
        float fValue = 0; // settlement (mm)
    };
    // What one cycle's settlements give: spreads of the (up to) three pairs
    // checked for uneven settlement, the mean of the judged gauges and the
    // mean of the pile-top gauges of a self-balanced test.
    struct SSettle
    {
        bool bChecked[3] = {false, false, false};
        double fSpread[3] = {0, 0, 0};
        bool bUneven = false; // a checked spread reaches the allowed value
        double fAvg = 0;
        double fTop = 0;
    };
    static SSettle CheckSettlement(const SGauge* gauges, int n, bool groups, bool selfBalanced,
                                   float allowedUneven);

protected:
    enum
    {
        STAGE_NEXT = 0,   // go on with the next stage
        STAGE_UNLOAD = 1, // loading is complete or unloading is due
        STAGE_FINISH = 2  // the finish flag ends the test
    };
    enum
    {
        HOLD_ON = 0,  // go on with the record decision
        HOLD_NEXT = 1 // the cycle ends here
    };
    // Waits until the control box has the stage's target (stage entry).
    int SendStageTarget();
    // Rebuilds the position of a stage interrupted by a restart.
    void ResumeStage();
    // The ramp to the target, the start of holding and the first record.
    // false when the reading at the start of holding failed.
    bool RampStage();
    // Holding and topping up of one cycle.
    int HoldStep();
    // The end of a top-up: pump stop (command 5), then holding (m_bRun13
    // set, m_bRun11 cleared, status holding); false, after 1000 ms, when the
    // box refused the stop.
    bool EndTopUp();
    // The record decision of one cycle: 1 the row is a record, 0 the live
    // row, -1 the cycle ends (protection pause or a failed pump command).
    int RecordDecision();
    // The settlement alarms; true when the cycle ends in a protection pause.
    // The first `channels` gauges of this cycle's reading: presence, live
    // switch, use, judging, group and displacement.
    void FillGauges(SGauge* gauges, int channels) const;
    bool SettlementAlarms();
    // The alarm rules on one cycle's settlements, shared with the cyclic
    // test: the uneven check on `u`, the over-limit checks on `c` (the
    // loading path passes the same totals for both); true when the cycle
    // ends in a protection pause.
    bool SettleVerdict(const SSettle& u, const SSettle& c);
    // Stability judging of one cycle; true when the stage is complete.
    bool JudgeStage(bool recording, bool& timeBased);
    // Closing a complete stage; STAGE_NEXT, STAGE_UNLOAD or STAGE_FINISH.
    int EndStage(bool timeBased);
    SJudge MakeJudge() const;
    // Pump start (command 3, not sent while pressure shielding is on).
    int StartPump();
    // Pump stop (command 5), retried every second until the box acknowledges
    // it or the link is lost (three failed exchanges in a row, each of which
    // raises warning 3). true when acknowledged.
    bool StopPump();
    // A pause the loop causes itself: pump stopped first, pause time, pause
    // flag, status 6, run word 291.
    void SelfPause();

    QDateTime m_tmLastRecord;           // time of the last record
    QDateTime m_tmRamp;                 // ramp start
    QDateTime m_tmPump;                 // pump start (time-out of the ramp)
    QDateTime m_tmBuZai;                // top-up start (time-out of a top-up)
    int m_nPaceLoad = 200;              // pacing per running test: 200 holding, 50 topping up
    bool m_bRampFull = false;           // the previous ramp step took a full reading
    bool m_bLeaveAfterRecord = false;   // unloading or finish came during the ramp
    bool m_bStableExist[CHANNELS] = {}; // stable-reading store of the last time-based stage
    float m_fStableValue[CHANNELS] = {};
    float m_fStageMean = 0;   // stage mean settlement (mm)
    float m_fStageSettle = 0; // settlement of the stage (mm)
    // ---- end loading ----

    // ---- unloading ----
    // Working-state fields of the unloading path (besides the frame's list):
    //   m_nXieChoice  unloading mode chosen by the user (0 manual, 1 automatic)
    //   m_nCurXie, m_nXieStep, m_nXieCount, m_nXieNum  target, step, stage
    //             number and steps of the plan, each truncated
    //   m_bFlags[FLAG_XIEPROMPT]  manual-unloading prompt pending (the main
    //             window clears it when the user closes a type-102 notice)
    //   m_bFlags[FLAG_XIEREACHED] the stage's target has been reached
    //   m_bFlags[FLAG_XIEEND]     the last stage is complete
public:
    enum
    {
        FLAG_XIEPROMPT = 11,
        FLAG_XIEREACHED = 12,
        FLAG_XIEEND = 14
    };

    // Who asked for a pause. Every owner sets the pause flag; a pause stays
    // until every owner that set it has lifted its own: the sensing thread's
    // borrow of the bus never lifts the user's pause or a protection pause
    // (one that stood before the borrow, or that the main window marked with
    // run word 291 during it), and Continue(PAUSE_USER) never ends a borrow.
    // PAUSE_USER is the owner of the plain Pause()/Continue(): the user, the
    // main window's answers and the thread's own pauses (protection,
    // questions, the unloading choice).
    enum
    {
        PAUSE_USER = 1,
        PAUSE_SENSE = 2,  // the sensing thread around its own exchanges
        PAUSE_RECOVER = 4 // the main window's automatic recovery
    };
    void Pause(int owner);
    void Continue(int owner);
    // The owners whose pause is standing (0 none).
    int PauseOwners() const;
    // Any owner's pause is standing: the test stands still.
    bool IsPaused() const;
    // The finish and pause flags in the waits of the unloading stages: a
    // finish ends the test with status complete (CYCLE_FINISH), a pause takes
    // the pause step (CYCLE_PAUSED), else CYCLE_READ.
    int XieFinishOrPause();
    // The next unloading stage: stage count up (at most the last), its target
    // and level (0 and the last stage once the plan reaches 0), plan logged.
    void XieNextStage();

    // The unloading step of a plan: maximum load / steps, with 0 or fewer
    // steps taken as one.
    static double UnloadStep(float maxLoad, int steps);
    // The record interval due after k records (1-based; the ninth repeats).
    static int XieInterval(const int* intervals, int k);
    // Scheduled minutes of a stage of n records: intervals 1 .. n-1.
    static int XieScheduled(const int* intervals, int n);
    // Records of the stage at the newest reading: neighbouring pairs counted
    // back from the newest until two level loads differ by 0.01 kN or more.
    static int XieStageRecords(const QVector<Data_Struct>& readings);
    // The rebound of the last stage is stable: the mean of the used channels
    // in the newest record and in the record three places earlier differ by
    // at most 0.01 mm (stable as well when that cannot be judged).
    static bool XieReboundStable(const QVector<Data_Struct>& readings, const bool* use);
    // Position of an unloading interrupted by a restart, from the readings.
    struct SXieResume
    {
        bool bFound = false; // an unloading stage was under way
        float fTarget = 0;   // level load of the newest reading
        float fStep = 0;     // older minus newer level load at the stage change
        int nStage = 0;      // completed unloading drops
        int nRecords = 0;    // records the current stage holds
        bool bTimes = false; // stage start and last record were found
        QDateTime tmStart;   // time of the stage's first reading
        QDateTime tmLast;    // time of the second newest reading
    };
    static SXieResume XieResumePosition(const QVector<Data_Struct>& readings, const QDateTime& now,
                                        const QString& testDate);

protected:
    // The parts of RunUnloading().
    // Entry and the unloading choice; false when the test ended there.
    bool XieChoice();
    void XieAuto();
    void XieManual();
    // The next automatic target; false when the test ended.
    bool XieAutoNext();
    // Target transmission (command 0) or a control-box command, repeated until
    // the box accepts it; false when the finish flag ended the test.
    bool XieSend(int command);
    // Drop phase of an automatic stage; false when the test ended.
    bool XieDrop();
    // Hold phase of a stage. XIE_NEXT: go on with the next stage; XIE_DONE:
    // the test has ended.
    int XieHold(bool manual);
    // One pass of holding the stage's target: the automatic hold unloads back
    // down to it (a correction) and stops the pump there; the manual one tops
    // up when the load has fallen a fifth of a step below it.
    void XieHoldAutomatic(double target);
    void XieHoldManual(double target, double band);
    // Wait phase of a manual stage; false when the test ended.
    bool XieWait();
    // Takes over the position of an interrupted unloading (once).
    void XieResume();
    void XieStoreInts();
    void XieLogPlan(int phase);
    bool XieLast() const { return m_nXieStage >= m_nXieSteps; }
    // The live row's level load: the target, 0 in the last stage when the
    // truncated target is 0 or less.
    float XieLevel() const;
    // A restored test at a target below 1 kN reads no load.
    void XieZeroIfRestored();
    // Measured load and oil pressure of the row written as 0 where the
    // stage holds at zero.
    void XieZeroRow(bool manual);
    // The stage-end rule; 0 running, 1 the stage ends, 2 the last stage ends.
    int XieStageEnd(bool manual);
    QString XiePromptText(bool overLimit);
    bool XieRebound() const;
    int XieSecondsSince(const QDateTime& t) const;
    QVector<Data_Struct> XieReadings() const;

    enum
    {
        XIE_NEXT = 0,
        XIE_DONE = 1
    };

    bool UserPauseMarked() const;
    std::atomic<int> m_nPauseOwners{0};    // owners other than PAUSE_USER
    std::atomic<bool> m_bPauseHeld{false}; // a pause stood when the first other owner came
    float m_fXieTarget = 0;                // control target of the stage (kN)
    float m_fXieLevel = 0;                 // the schedule's level before the 10 % rule (kN)
    double m_dXieStep = 0;                 // unloading step (kN)
    int m_nXieSteps = 1;                   // number of unloading steps, at least 1
    int m_nXieStage = 0;                   // 0 before the first stage, then 1 .. steps
    int m_nXieK = 1;                       // records the stage holds (the next interval due)
    bool m_bXieFirst = true;               // the stage's first record is pending
    bool m_bXieCorrect = false;            // hold mode: correcting (automatic) / topping up (manual)
    QDateTime m_tmXieStart;                // the stage's first record
    QDateTime m_tmXieLast;                 // the latest record
    // ---- end unloading ----

    // ---- cyclic ----
    // The one-way multi-cycle horizontal test (QueryThreadCyclic.cpp). Fields
    // of the test it uses besides the frame's and the loading path's:
    //   m_SetData.m_nCycle     cycles completed at the current level
    //   m_SetData.m_nCycleNum  cycles per level
    //   m_bFlags[FLAG_XIEPROMPT]  manual-unloading prompt pending
    //   m_bRun0  the user's request to unload ends the test while a cycle is
    //            loaded or waits; while a cycle unloads the thread holds it
    //            set (the bus layer then re-sends the zero target after a box
    //            restart) and clears it when the cycle is complete
public:
    // Pure helpers on stored readings (oldest first, the last one the live
    // row), public for tests.
    // Seconds from one time to another by time of day (past midnight
    // counted), 0 when either is unknown or the second is earlier.
    static int CycSeconds(const QDateTime& from, const QDateTime& to);
    // The trailing stored readings before the live row whose level load is
    // this one within 0.01 kN, oldest first.
    static QVector<Data_Struct> CycStageList(const QVector<Data_Struct>& stored, float level);
    // Index of the earliest reading of the trailing run whose level loads lie
    // not more than `below` kN under the newest one's; -1 without readings.
    static int CycRunStart(const QVector<Data_Struct>& stored, double below);
    // Index of the earliest reading of the trailing run whose level loads lie
    // not more than 0.5 kN above the newest one's; -1 without readings.
    static int CycZeroRunStart(const QVector<Data_Struct>& stored);
    // Pairs of neighbouring readings from the newest back whose level loads
    // agree within 0.01 kN.
    static int CycEqualPairs(const QVector<Data_Struct>& stored);

private:
    enum
    {
        CYC_WAIT = 0,  // wait for the start of a cycle
        CYC_HEAD = 1,  // loop head of a cycle (then a loaded pass)
        CYC_CHECK = 2, // end-of-hold check
        CYC_TAIL = 3,  // loop tail
        CYC_DONE = 4   // the test has ended
    };
    QVector<Data_Struct> CycReadings() const;
    // A stored time text, completed with the test date when it holds only a
    // time of day.
    QDateTime CycParseTime(const QString& text) const;
    QDateTime CycRowTime() const;
    void CycEntry();
    void CycCounterFromTable();
    // A reopened test whose newest cycle had ended counts that cycle.
    void CycCountCompleted();
    void CycResync();
    int CycWait();
    // Pump prompt: pump stopped, pause flag, then the prompt.
    void CycSelfWait(bool loading);
    int CycHead();
    int CycLoadedPass();
    int CycNextLevel();
    bool CycRecordDecision();
    // Settlement alarms of the loaded phase; true when the test paused.
    bool CycAlarms();
    int CycHoldEnd();
    // Closes a stage: its reading goes into the stable-reading store and the
    // mean of the judged gauges (of one direction when the gauges are
    // grouped) becomes the stage mean, its rise the stage's settlement. The
    // loading path stores the channels beyond the shown ones as they are, the
    // cyclic path clears them.
    void StageMean(bool storeUnshown);
    float CycLevelIncrement() const;
    int CycStartUnloading();
    // The unloading to zero of a cycle and its hold at zero, by hand and
    // automatically; each in its phases: confirmation and zero target, the
    // wait for the load to fall, the hold. Q is the plan's maximum load.
    void CycManual();
    bool CycManualConfirm(double Q);
    bool CycManualFall(double Q);
    void CycManualHold(bool completed, double Q);
    void CycAuto();
    bool CycAutoConfirm();
    void CycAutoFall(double Q);
    void CycAutoHold(double Q);
    // One turn of a hold at zero's loop: pacing, box restart, the user's
    // pause, then CycFinishOrPause.
    int CycZeroTurn();
    // The ends both holds at zero share; true when the hold is over.
    bool CycZeroHoldEnds(int seconds, int interval);
    void CycComplete();
    void CycAdvanceLevel();
    int CycTail();
    void CycEndTest();
    void CycZeroRow(double zeroBand);
    // The hold at zero of a resumed cycle has its opening record stored.
    bool CycZeroOpened() const;
    // Seconds the hold at zero has lasted: from the earliest reading of the
    // trailing run at zero to the live row; 0 without readings.
    int CycZeroSeconds() const;
    void CycSetXieInts();
    // The finish and pause flags in the waits of the unloading and the hold
    // at zero: a finish shows status complete and stops the box
    // (CYCLE_FINISH), a pause takes the pause step (CYCLE_PAUSED), else
    // CYCLE_READ.
    int CycFinishOrPause();
    // The zero target (0) or a control-box command, repeated until taken;
    // false when the finish flag ended the cycle.
    bool CycSendUntil(int command);
    QString CycPromptText(bool overLimit);

    bool m_bCycResume = false;          // reopened in the middle of a cycle
    float m_fCycLevel = 0;              // load of the level whose cycles run (kN)
    bool m_bCycEnd = false;             // the test ends at the loop tail
    bool m_bCycAdvance = false;         // a cycle has been completed
    bool m_bCycPassEnd = false;         // the pass goes to the loop tail
    int m_nCycPace = 200;               // pacing of the holds at zero
    float m_fCycIncrement = 0;          // level increment (logs, unloading step)
    bool m_bCycResumed = false;         // the unloading belongs to a resumed cycle
    int m_nCycResumedCount = 0;         // records the resumed hold had (1 or 2)
    QVector<Data_Struct> m_vecCycStage; // stage record list
    // ---- end cyclic ----
};
