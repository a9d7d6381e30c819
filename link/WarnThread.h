#pragma once

#include <QMutex>
#include <QThread>

#include <atomic>

// The warning player: every alarm and audible notice of the instrument. Any
// thread raises a warning with OnWarning; the player's own thread sounds it on
// the beeper with the alarm sounds of that test and, for each repetition, tells
// the main window (SetWarning) that the warning is on and then off. Each
// repetition plays a copy of the sounds taken at its start
// (CZEVExp::CopySlotSounds); the test itself is never touched while it sounds.
//
// Only one warning plays at a time. A request that finds another one pending or
// playing is dropped without notice: standing alarms come back because their
// raisers repeat them.
//
// The loop's work is in PlayPending(), so that a test can play one warning
// step by step on its own thread and clock without starting the player.
class WarnThread : public QThread
{
    Q_OBJECT

public:
    explicit WarnThread(QObject* parent = nullptr);
    // Stops the loop and waits for it (a player is normally kept for the
    // program's whole run; tests delete theirs).
    ~WarnThread() override;

    // Plays the pending warning, if there is one, and clears the mark.
    // Returns true when a warning was taken (even one of count 0).
    bool PlayPending();
    // Pending or playing.
    bool IsPending() const { return m_bPending.load(std::memory_order_acquire); }
    // Ends run() after the current pass; for the owner's shutdown.
    void Quit();

    int m_nCount;                 // repetitions of the pending warning
    int m_nKind;                  // kind of the pending warning
    int m_nTest;                  // test slot 0-2: selects the alarm sounds
    std::atomic<bool> m_bPending; // a warning is pending or playing
    QMutex m_mutex;               // held by the player for one whole play

signals:
    void SetWarning(int id, int type, bool value);

public slots:
    // Never waits for the player; callable from any thread.
    void OnWarning(int id, int type, int num);

protected:
    void run() override;

private:
    // One repetition's sound (or its silent stand-in).
    void Sound(int test, int kind);

    // Guards the claim of the mark together with the three fields, so the
    // player never sees the mark before the fields it announces.
    QMutex m_mutexRequest;
    std::atomic<bool> m_bQuit;
};
