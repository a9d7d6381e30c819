// Unloading: the unloading choice, then automatic or manual stages.
//
// Hand-over point: only the entry and the unloading choice are here, then the
// live cycle holds until the test is finished; the unloading stages replace
// the hold.
#include "QueryThread.h"

#include "CZEVExp.h"

void QueryThread::RunUnloading()
{
    if (m_bFinish) {
        EndTest(STATE_ENDED, true);
        return;
    }
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    tmp.m_bNextData = false;
    tmp.m_bNextStep = false;
    tmp.m_bRun13 = true;
    m_bPause = true;
    emit SetEnterXieZai(Slot());
    while (m_bPause) {
        if (m_bFinish) {
            EndTest(STATE_COMPLETE, true, true);
            return;
        }
        PauseStep();
    }
    tmp.m_bRun0 = true;

    bool first = true;
    for (;;) {
        const int r = Cycle(tmp.m_fTarget, first, true);
        if (r == CYCLE_FINISH) {
            EndTest(STATE_COMPLETE, true);
            return;
        }
        if (r == CYCLE_READ)
            first = false;
    }
}
