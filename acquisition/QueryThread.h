#pragma once

#include "Data_Struct.h"

#include <QMutex>
#include <QString>
#include <QThread>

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
class QueryThread : public QThread
{
    Q_OBJECT

public:
    enum
    {
        CHANNELS = 16
    };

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
    void Pause();
    void Continue();
    void Finish();
    // 1 while not paused, 0 while paused.
    int GetState() const;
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
    // 1000 ms while the user is active (gbUserContorl), else 500 ms.
    void SleepUser();
    // Re-sends the control box's initial settings when the bus layer asked
    // for it; the mark is cleared only when that succeeds.
    void ReInitBox();
    // Status 6, SendStop, 200 ms.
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
    void MarkEnded();                 // test word 262 and SetExpState
    void EndMessage(bool inChoice);   // the end message (type 0)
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
};
