// The frame's exchanges with the data box and the control box, all through
// the test object's bus exchanges (each takes the bus lock itself; the thread
// holds no lock of its own across them).
#include "QueryThread.h"

#include "CZEVExp.h"

int QueryThread::FullReading(bool fixAbnormal, bool decode, bool alarm, bool handle)
{
    bool exist[CHANNELS];
    float value[CHANNELS];
    float raw[CHANNELS];
    float load = 0;
    float youYa = 0;
    int ad = 0;
    for (int k = 0; k < CHANNELS; ++k) {
        exist[k] = false;
        value[k] = 0;
        raw[k] = 0;
    }
    if (m_pExp->myCombo(exist, value, raw, load, youYa, ad, fixAbnormal, decode, alarm) == -1)
        return -1;
    for (int k = 0; k < CHANNELS; ++k) {
        m_bExist[k] = exist[k];
        m_fValue[k] = value[k];
        m_fRaw[k] = raw[k];
    }
    m_fLoad = load;
    m_fYouYa = youYa;
    m_nYouYa = ad;
    if (!handle)
        return 0;

    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if ((m_pExp->m_bRecover || tmp.m_bRecoverBase) && m_pExp->m_bUseStore) {
        float base[CHANNELS];
        for (int k = 0; k < CHANNELS; ++k)
            base[k] = m_pExp->m_ExpPara.m_fBase[k];
        m_pExp->GetRecoverBasev(m_bExist, base);
    }
    m_pExp->myhandledata(m_bExist, m_fValue, m_fLoad, true, false, false);
    return 0;
}

int QueryThread::QuickReading()
{
    float load = 0;
    float youYa = 0;
    int ad = 0;
    if (m_pExp->myCombo(load, youYa, ad, false, true) == -1)
        return -1;
    m_fLoad = load;
    m_fYouYa = youYa;
    m_nYouYa = ad;
    return 0;
}

void QueryThread::ReInitBox()
{
    // The head of every path's cycle: a waiting settings writer comes in here.
    m_settingsGate.Boundary();
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if (tmp.m_bStartInit.exchange(false) && m_pExp->SendInit() < 0)
        tmp.m_bStartInit = true;
}

int QueryThread::SendStop()
{
    CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
    if (tmp.m_bPause.exchange(false)) {
        // One stop per request, however long the pause lasts; the result is
        // not examined (the next request sends again).
        m_pExp->fnZuhe(5, false);
        tmp.m_bRun13 = true;
    }
    return 1;
}
