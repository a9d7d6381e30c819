#pragma once

#include <QMutex>

#include <atomic>

// Turns between a test's acquisition loop, which reads the test's settings
// records all through a cycle, and the window, which writes them when the
// set-up dialog is confirmed. The loop holds the gate for the length of a
// cycle and lets a waiting writer in only between two cycles (and while it
// stands paused), so each cycle sees the old settings or the new ones, never
// a mixture, and never a record half copied.
//
// Loop side: Enter() when the loop starts, Boundary() between cycles,
// Leave() when it returns. Writer side: Write(ms), then Done().
class CSettingsGate
{
public:
    CSettingsGate() = default;
    CSettingsGate(const CSettingsGate&) = delete;
    CSettingsGate& operator=(const CSettingsGate&) = delete;

    void Enter();
    void Leave();
    // Lets a waiting writer through, then takes the gate back.
    void Boundary();

    // Waits up to ms milliseconds of the clock for the loop's next boundary;
    // true with the gate held (call Done()), false when the loop did not come
    // to one in time. Never called from the loop's own thread.
    bool Write(int ms);
    void Done();

private:
    void Take();
    void Give();

    QMutex m_mutex;
    std::atomic<int> m_nWanted{0};
    bool m_bLoopHolds = false; // the loop's thread only
};
