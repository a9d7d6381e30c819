// The frame's exchanges with the data box and the control box, all through
// the test object's bus exchanges (each takes the bus lock itself).
//
// Stand-in until the test object's bus exchanges are built: every reading
// fails (a silent box) and no command is sent.
#include "QueryThread.h"

#include "CZEVExp.h"

int QueryThread::FullReading(bool fixAbnormal, bool decode, bool alarm, bool handle)
{
    Q_UNUSED(fixAbnormal);
    Q_UNUSED(decode);
    Q_UNUSED(alarm);
    Q_UNUSED(handle);
    return -1;
}

int QueryThread::QuickReading()
{
    return -1;
}

void QueryThread::ReInitBox()
{
}

int QueryThread::SendStop()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if (tmp.m_bPause) {
        tmp.m_bRun13 = true;
        tmp.m_bPause = false;
    }
    return 1;
}
