// The one-way multi-cycle horizontal test: every level in several cycles of
// loading, holding, unloading to zero and holding at zero.
//
// Hand-over point: only the least of the path is here (the live cycle at the
// current target until the test is finished or unloading is asked for, which
// ends this path); the cycle frame and its phases replace it.
#include "QueryThread.h"

#include "CZEVExp.h"

void QueryThread::RunCyclic()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    bool first = true;
    for (;;) {
        if (tmp.m_bRun0)
            break;
        const int r = Cycle(tmp.m_fTarget, first, true);
        if (r == CYCLE_FINISH)
            break;
        if (r == CYCLE_READ)
            first = false;
    }
    EndTest(STATE_ENDED, true);
}
