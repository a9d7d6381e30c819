// Building blocks of the acquisition frame that every path uses: pacing
// sleeps, the pause step, the live row and the common reading cycle.
#include "QueryThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

int QueryThread::Slot() const
{
    return m_pExp ? m_pExp->m_nID : 0;
}

void QueryThread::ShowState(int code)
{
    emit SetShowExpStates(Slot(), code);
}

void QueryThread::SleepPace(int perTest)
{
    // Every running test waits its share, so two or three tests leave the
    // bus free for each other and for the GUI thread's own exchanges.
    const int n = gCtrlInfo.GetIDRunNum();
    if (n > 0 && perTest > 0)
        ZevSleep(n * perTest);
}

void QueryThread::SleepUser()
{
    // Every path's cycle takes this sleep once: the place between two cycles.
    m_settingsGate.Boundary();
    ZevSleep(gbUserContorl ? 1000 : 500);
}

void QueryThread::PauseStep()
{
    m_settingsGate.Boundary();
    ShowState(STATE_PAUSED);
    SendStop();
    ZevSleep(200);
}

void QueryThread::FillRow(float level)
{
    m_row.fKongZai = level;
    m_row.strTime = ZevNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_row.fHeZai = m_fLoad;
    m_row.fYouYa = m_fYouYa;
    const int n = qBound(0, SENSORNUM, int(CHANNELS));
    for (int k = 0; k < n; ++k)
        m_row.fWeiYi[k] = m_fValue[k];
}

void QueryThread::AddRow(bool record)
{
    // The store takes its own copy of the row and of the presence flags.
    bool exist[CHANNELS];
    for (int k = 0; k < CHANNELS; ++k)
        exist[k] = m_bExist[k];
    m_pExp->fnAddDataBoth(exist, m_row, record);
    emit UpdateDataToView(Slot(), false);
}

int QueryThread::CycleReading(bool forceFull, bool alarm)
{
    ++m_nCycle;
    if (forceFull || m_nCycle >= 8) {
        m_nCycle = 0;
        return FullReading(true, true, alarm, true);
    }
    return QuickReading();
}

int QueryThread::Cycle(float level, bool forceFull, bool alarm, int pace)
{
    SleepPace(pace);
    ReInitBox();
    SleepUser();
    if (m_bFinish)
        return CYCLE_FINISH;
    if (m_bPause) {
        PauseStep();
        return CYCLE_PAUSED;
    }
    if (CycleReading(forceFull, alarm) == -1)
        return CYCLE_FAILED;
    FillRow(level);
    AddRow(false);
    return CYCLE_READ;
}
