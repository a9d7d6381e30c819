#pragma once

#include <QDateTime>
#include <QThread>

#include <atomic>

class CZEVExp;

// Pre-loading of the shown test before it starts: the control box pumps up to
// the pre-load target, the load is held and topped up whenever it sags below
// 90 % of the target, and every reading goes into the test's tables. The
// pre-loading dialog owns the schedule (target, hold time, countdown), writes
// the target and hold time into the test before Start and drives the thread;
// one instance lives in m_pYuYaThread.
//
// Every pause stops the pump (retried until the box acknowledges it) and the
// end always sends the stop command. A failed reading is skipped: it is never
// recorded, reported or used to decide a pump command. The top-up seconds
// count from zero at every Start. Waits leave every running test its share of
// the bus.
class YuYaThread : public QThread
{
    Q_OBJECT

public:
    enum
    {
        CHANNELS = 16
    };

    // Where run() stands (m_nPhase).
    enum
    {
        PHASE_IDLE = 0,
        PHASE_TARGET = 1, // sending the target to the control box
        PHASE_PUMP = 2,   // pumping up to the target
        PHASE_HOLD = 3,   // holding, with top-ups
        PHASE_ENDED = 4
    };

    // What a holding reading asks for (HoldDecision()).
    enum
    {
        HOLD_WAIT = 0,        // nothing to do
        HOLD_TOPUP_BEGIN = 1, // the load has sagged: a top-up begins
        HOLD_TOPUP_PUMP = 2,  // the top-up goes on
        HOLD_TOPUP_END = 3    // the load is above the level again
    };

    explicit YuYaThread(QObject* parent = nullptr);
    // Finishes and waits for run() to return.
    ~YuYaThread() override;

    // Takes the shown test, clears pause, finish, topping-up and stop-sent,
    // resets the top-up seconds (here and in the test) and starts run(). A
    // run still going on is finished and waited for first.
    void Start();
    void Pause();
    void Continue();
    // Ends run() from any phase with a stop command.
    void Finish();
    // Total seconds of this run's top-ups (also in the test's top-up field).
    int GetBuZaiTime() const { return m_nBuZaiSeconds.load(); }
    int GetPhase() const { return m_nPhase.load(); }

    // ---- decisions, callable without a thread ----
    // Pumping up goes on while the load is below the target.
    static bool BelowTarget(double load, double target);
    // The hold rule for a reading at the current level load.
    static int HoldDecision(double load, double level, bool toppingUp);

    std::atomic<bool> m_bEnd; // run() has ended (true before the first Start)
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;
    std::atomic<bool> m_bBuZai;    // a top-up is in progress
    std::atomic<bool> m_bStopSent; // the stop of the current pause has been acknowledged
    QDateTime m_tmBuZai;           // start of the current top-up (thread only)

signals:
    // A measured load (kN) after each reading; -1 a top-up begins, -2 it ends.
    void SetCurHeZai(float value);
    void UpdateDataToView(int id, bool b);

protected:
    void run() override;

private:
    // The phases; each returns false when the finish flag ends the run.
    bool SendTarget();
    bool PumpUp();
    void Hold();
    void End();

    // A pause step: the pump is stopped once per pause, then 100 ms.
    void PauseStep();
    // Stop command, up to tries times; true when acknowledged.
    bool StopPump(int tries);
    // Pump command and its wait: 77 ms, 100 ms after a refused command.
    void PumpCommand(bool shielding);
    // A full reading without alarm into the buffers; false when it failed.
    bool FullReading();
    // The buffers as a reading of the tables (record for the first two of
    // the run), UpdateDataToView.
    void AddReading();
    // Sleeps up to ms (plus the running tests' share when share) in short
    // steps; false when finish or a pause came in.
    bool Nap(int ms, bool share);

    CZEVExp* m_pExp; // the test of this run
    int m_nRecords;  // readings still to be kept as records
    bool m_bExist[CHANNELS];
    float m_fWeiYi[CHANNELS];
    float m_fRaw[CHANNELS];
    float m_fLoad;
    float m_fYouYa;
    int m_nYouYa;
    std::atomic<int> m_nBuZaiSeconds;
    std::atomic<int> m_nPhase;
};
