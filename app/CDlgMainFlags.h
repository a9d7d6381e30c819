#pragma once

#include "CExpParaTmp.h"

// The one-byte alarm flags of a test's working state that the main window
// resets for a new test and that its one-second tick turns into warnings, by
// their meaning. The acquisition loop sets the settlement and pressure flags;
// the window's own handlers set the others.
namespace CDlgMainFlags {

// Insufficient pressure (warning 2 while the protection switch is on), and
// the flag the loop sets and clears together with it.
inline bool& PressureLow(CExpParaTmp& t)
{
    return t.m_bRunFlag[0];
}
inline bool& PressureLowCompanion(CExpParaTmp& t)
{
    return t.m_bRunFlag[1];
}
// Uneven settlement (warning 1) and settlement over limit (warning 0).
inline bool& SettlementUneven(CExpParaTmp& t)
{
    return t.m_bRunFlag[2];
}
inline bool& SettlementOverLimit(CExpParaTmp& t)
{
    return t.m_bRunFlag[3];
}
// The stage-end question is waiting for the user (beep 101, three times).
inline bool& StageEndQuestion(CExpParaTmp& t)
{
    return t.m_bRunFlag[4];
}
// A record was taken (one beep 101, cleared by the tick).
inline bool& RecordBeep(CExpParaTmp& t)
{
    return t.m_bRunFlag[5];
}
// A new level began (one beep 103, cleared by the tick).
inline bool& StageChange(CExpParaTmp& t)
{
    return t.m_bNewJi;
}
// Pressure over limit (warning 4).
inline bool& PressureOverLimit(CExpParaTmp& t)
{
    return t.m_bRunFlag[6];
}
// A gauge needs resetting (warning 5).
inline bool& GaugeResetWarning(CExpParaTmp& t)
{
    return t.m_bRunFlag2;
}
// The loop stops the test when the load passes the maximum allowed load.
inline bool& StopAtMaximum(CExpParaTmp& t)
{
    return t.m_bFlags[0];
}

} // namespace CDlgMainFlags
