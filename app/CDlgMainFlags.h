#pragma once

#include "CExpParaTmp.h"
#include "QueryThread.h"

#include <atomic>

// The one-byte alarm flags of a test's working state that the main window
// resets for a new test and that its one-second tick turns into warnings, by
// their meaning. The acquisition loop sets the settlement and pressure flags;
// the window's own handlers set the others.
namespace CDlgMainFlags {

// Insufficient pressure (warning 2 while the protection switch is on), and
// the flag the loop sets and clears together with it.
inline std::atomic<bool>& PressureLow(CExpParaTmp& t)
{
    return t.m_bRunFlag[0];
}
inline std::atomic<bool>& PressureLowCompanion(CExpParaTmp& t)
{
    return t.m_bRunFlag[1];
}
// Uneven settlement (warning 1) and settlement over limit (warning 0).
inline std::atomic<bool>& SettlementUneven(CExpParaTmp& t)
{
    return t.m_bRunFlag[2];
}
inline std::atomic<bool>& SettlementOverLimit(CExpParaTmp& t)
{
    return t.m_bRunFlag[3];
}
// The stage-end question is waiting for the user (beep 101, three times).
inline std::atomic<bool>& StageEndQuestion(CExpParaTmp& t)
{
    return t.m_bRunFlag[4];
}
// A record was taken (one beep 101, cleared by the tick).
inline std::atomic<bool>& RecordBeep(CExpParaTmp& t)
{
    return t.m_bRunFlag[5];
}
// A new level began (one beep 103, cleared by the tick).
inline std::atomic<bool>& StageChange(CExpParaTmp& t)
{
    return t.m_bNewJi;
}
// Pressure over limit (warning 4).
inline std::atomic<bool>& PressureOverLimit(CExpParaTmp& t)
{
    return t.m_bRunFlag[6];
}
// A gauge needs resetting (warning 5).
inline std::atomic<bool>& GaugeResetWarning(CExpParaTmp& t)
{
    return t.m_bRunFlag2;
}
// The loop stops the test when the load passes the maximum allowed load.
inline std::atomic<bool>& StopAtMaximum(CExpParaTmp& t)
{
    return t.m_bFlags[0];
}

// The manual-unloading notice is pending (beep 101, three times); the loop
// sets it, the window clears it when the user has closed the notice.
inline std::atomic<bool>& ManualUnloadingBeep(CExpParaTmp& t)
{
    return t.m_bFlags[QueryThread::FLAG_XIEPROMPT];
}
// The unloading confirmation is open (beep 101, three times).
inline std::atomic<bool>& UnloadPromptBeep(CExpParaTmp& t)
{
    return t.m_bFlags[CExpParaTmp::FLAG_XIEZAIOPEN];
}
// A sensor or data-box battery notice is open (one beep 101 a tick).
inline std::atomic<bool>& SensorBeep(CExpParaTmp& t)
{
    return t.m_bFlags[CExpParaTmp::FLAG_SENSORADJUST];
}
// Working-state fields the test controls use, by meaning.
inline std::atomic<bool>& StopRequest(CExpParaTmp& t)
{
    return t.m_bPause;
}
inline std::atomic<bool>& PumpStopped(CExpParaTmp& t)
{
    return t.m_bRun13;
}
inline int& PumpTimerRestart(CExpParaTmp& t)
{
    return t.m_nRun10;
}
// The pressure filter's kept reading; negative: take the next as it comes.
inline float& PressureFilterKept(CExpParaTmp& t)
{
    return t.m_fRun16;
}
// Gauge resetting under way, and resume the test when it ends.
inline std::atomic<bool>& GaugeResetting(CExpParaTmp& t)
{
    return t.m_bTiaoBiaoState;
}
inline std::atomic<bool>& ResumeAfterReset(CExpParaTmp& t)
{
    return t.m_bTiaoBiao;
}

// Readings and log rows a recovery read from the test file, where the
// continuing test and its upload resume counting.
inline int& RecoveredReadings(CExpParaTmp& t)
{
    return t.m_nRun22;
}
inline int& RecoveredLogRows(CExpParaTmp& t)
{
    return t.m_nRun23;
}
} // namespace CDlgMainFlags
