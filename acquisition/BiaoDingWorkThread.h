#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>

class CZEVExp;

// Live readings of the one sensor being calibrated, for the calibration
// screen: a displacement for the displacement kinds, or oil pressure, load and
// raw value for the pressure kinds, about twenty times a second. It reads the
// test shown in the main window (on the calibration screen, the screen's own
// test object) and writes nothing into it.
//
// The bus is taken per exchange inside the exchanges; between passes the
// thread leaves every running test its share of the bus.
class BiaoDingWorkThread : public QThread
{
    Q_OBJECT

public:
    enum
    {
        CHANNELS = 16
    };

    // Calibration kinds (m_nMode).
    enum
    {
        MODE_GRID = 0,      // capacitive-grid displacement
        MODE_FREQUENCY = 1, // frequency-type displacement
        MODE_OIL = 2,       // oil-pressure sensor
        MODE_FORCE = 3      // force sensor
    };

    explicit BiaoDingWorkThread(QObject* parent = nullptr);
    // Finishes and waits for run() to return.
    ~BiaoDingWorkThread() override;

    // Stores the kind, clears finish and pause and starts the loop (a loop
    // that is still running simply goes on with the new kind).
    void Start(int mode);
    void Pause();
    void Continue();
    void Finish();
    // Finish, then waits until run() has returned: the reading in progress
    // ends first, so nothing it uses (the test's tables, the line) is touched
    // under it. True when the thread was running.
    bool Stop();

    // ---- the step of run(), callable without starting the thread ----
    // One reading of the test for the kind and its signal. 1 a value was
    // reported, 0 nothing to report (unknown kind), -1 an error message.
    int ReadOnce(CZEVExp* exp, int mode);

    std::atomic<bool> m_bRun; // true while run() executes (from Start on)
    std::atomic<int> m_nMode;
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;

signals:
    void SetBDValue(float value1, float value2, int value3);
    void SetBDErrorMsg(QString msg);

protected:
    void run() override;

private:
    static CZEVExp* ShownTest();
    // Ends run() unless a Start came in after the finish.
    bool EndRun();
    // Sleeps up to ms in short steps; returns early on finish (and, with
    // wakeOnContinue, when the pause is lifted).
    void Nap(int ms, bool wakeOnContinue);

    QMutex m_mutexRun; // Start and the end of run()
};
