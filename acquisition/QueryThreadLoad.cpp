// Ordinary maintained-load loading, stage by stage.
//
// Hand-over point: only the least of the path is here (the live cycle at the
// current target until the test is finished or unloading is due); the stage
// loop with its ramp, holding, records, alarms, stability judging and stage
// end replaces it.
#include "QueryThread.h"

#include "CZEVExp.h"

void QueryThread::RunLoading()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    bool first = true;
    for (;;) {
        if (tmp.m_bRun0) {
            ShowState(STATE_LOADED);
            return;
        }
        const int r = Cycle(tmp.m_fTarget, first, true);
        if (r == CYCLE_FINISH) {
            ShowState(STATE_ENDED);
            SendStop();
            return;
        }
        if (r == CYCLE_READ)
            first = false;
    }
}
