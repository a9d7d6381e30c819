#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

class CZEVExp;
class QueryThread;

// Sensor detection of the shown test's data box: which displacement channels
// are connected, then live readings of all channels for as long as a
// detection sheet or the calibration screen is open. One instance lives in
// m_pSenseThread; the main window builds it with no calibration kind, the
// calibration screen builds its own and sets m_nBDKind right after.
//
// Before the test has started a pass also switches the channels it finds on
// in the test's sensor set-up, so a new test is configured by a detection.
// While the test runs (run word 290) every pass borrows the bus from the
// test's acquisition thread: it pauses it under its own pause owner, waits
// until it stands, makes its two exchanges, writes the test's fields and
// gives the pause back; it never lifts a pause somebody else set. After a
// borrow it waits for the acquisition thread's next reading before it
// borrows again, and with tests running it leaves each of them its share of
// the bus, so detection never starves a running test of its readings.
//
// Signals carry copies of the pass's values. The latest successful pass can
// also be read with GetLive().
class SenseThread : public QThread
{
    Q_OBJECT

public:
    enum
    {
        CHANNELS = 16
    };

    // Calibration kinds (m_nBDKind).
    enum
    {
        KIND_NONE = -1,
        KIND_GRID = 0,      // capacitive-grid displacement
        KIND_FREQUENCY = 1, // frequency-type displacement
        KIND_OIL = 2,       // oil-pressure sensor
        KIND_FORCE = 3      // force sensor
    };

    // Result of one pass (Pass()).
    enum
    {
        PASS_DROPPED = 0, // finish or a new start came first: nothing to report
        PASS_OK = 1,
        PASS_FAILED = -1 // the full reading failed
    };

    // One pass's readings, copied out of the thread's buffers.
    struct SLive
    {
        bool bValid = false; // a pass has succeeded since the last Start
        bool bExist[CHANNELS] = {};
        float fWeiYi[CHANNELS] = {}; // displacements (mm)
        float fRaw[CHANNELS] = {};   // raw readings (frequency in Hz for frequency gauges)
        float fLoad = 0;             // kN
        float fYouYa = 0;            // MPa
        int nYouYa = 0;              // raw pressure-sensor value
    };

    explicit SenseThread(QObject* parent = nullptr);
    // Finishes and waits for run() to return.
    ~SenseThread() override;

    // Mode 0: end after the first successful pass; any other: keep running.
    // A start while the previous run is still finishing its last pass turns
    // that run into a fresh one, so the caller always gets a new SetSense.
    void Start(int mode);
    void Finish();
    void UpDate();
    // 1 while run() executes (from Start on), else 0.
    int GetRun() const;
    SLive GetLive() const;

    // ---- the steps of run(), callable without starting the thread ----
    // One pass on a test: borrow the bus when it runs, presence and full
    // reading, the test's live values and channel flags, give the bus back.
    int Pass(CZEVExp* exp, SLive& live);
    // The channel flags of a pass over the first SENSORNUM channels (the
    // caller holds the bus lock).
    static void UpdateChannelFlags(CZEVExp* exp, const bool* detected, const float* weiyi);
    // The calibration reading of an update pass for the kind.
    void CalibrationReading(int kind, const SLive& live);
    // The calibration channel for kind 0 or 1: the first detected channel
    // (kind 1: the one equal to bdChannel unless that is negative); -1 none.
    static int CalibrationChannel(int kind, const bool* detected, int bdChannel);

    std::atomic<bool> m_bFinish;
    std::atomic<bool> m_bUpdate;
    std::atomic<int> m_nMode;
    std::atomic<bool> m_bRun;
    std::atomic<int> m_nBDKind;

signals:
    // Detection result: true with copies of the presence flags and the
    // displacements, or false with two empty lists after a failed reading.
    void SetSense(bool value, QVector<bool> tempportstat, QVector<float> tempweiyi);
    void UpdateValue(bool value, QVector<bool> tempportstat, QVector<float> tempweiyi);
    void SetBDValue(float value1, float value2, int value3);
    void SetBDErrorMsg(QString msg);

protected:
    void run() override;

private:
    // The shown test, or null.
    static CZEVExp* ShownTest();
    // Ends run() when nothing asked for more: the finish flag, or for a
    // finished mode-0 run no new Start since generation gen (-1: finish only).
    bool EndRun(int gen);
    // The run was asked for a fresh pass since gen (a new Start).
    bool Restarted(int gen) const { return m_nGen.load() != gen; }
    // Pauses the running test's acquisition thread and waits until it stands.
    void Borrow(QueryThread* qt);
    // Lifts our own pause only.
    void GiveBack(QueryThread* qt);
    // Waits for the acquisition thread's first reading after a borrow.
    void WaitForReading(QueryThread* qt, int gen);
    // The pause between passes: 10 ms, or each running test's bus share.
    void PaceNext(int gen);
    // Sleeps up to ms in short steps; false when finish or a new start came.
    bool Nap(int ms, int gen);

    static QVector<bool> Flags(const SLive& live);
    static QVector<float> Values(const SLive& live);

    mutable QMutex m_mutexLive; // guards m_live
    SLive m_live;
    QMutex m_mutexRun;         // Start and the end of run()
    std::atomic<int> m_nGen;   // counts Start calls
    std::atomic<int> m_nStood; // the borrowed thread's pause steps seen
    std::atomic<int> m_nRead;  // the borrowed thread's readings seen
    QMetaObject::Connection m_conStood;
    QMetaObject::Connection m_conRead;
};
