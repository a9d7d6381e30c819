#include "CSettingsGate.h"

#include "CClock.h"

namespace {

const int kPollMs = 10;

} // namespace

void CSettingsGate::Take()
{
    // Through the clock: a test clock counts the waiting loop as asleep.
    if (!m_mutex.tryLock())
        CClock::Get()->Lock(&m_mutex);
}

void CSettingsGate::Give()
{
    m_mutex.unlock();
    CClock::Get()->Unlocked(&m_mutex);
}

void CSettingsGate::Enter()
{
    Take();
    m_bLoopHolds = true;
}

void CSettingsGate::Leave()
{
    m_bLoopHolds = false;
    Give();
}

void CSettingsGate::Boundary()
{
    // A loop that never entered (a run() of its own, in a test) has nothing to hand over.
    if (!m_bLoopHolds || m_nWanted.load() == 0)
        return;
    Give();
    // The writer polls; the gate stays free until it has it or gave up.
    while (m_nWanted.load() > 0)
        ZevSleep(kPollMs);
    Take();
}

bool CSettingsGate::Write(int ms)
{
    ++m_nWanted;
    const qint64 until = ZevMsecs() + ms;
    bool held = m_mutex.tryLock();
    while (!held && ZevMsecs() < until) {
        ZevSleep(kPollMs);
        held = m_mutex.tryLock();
    }
    --m_nWanted;
    return held;
}

void CSettingsGate::Done()
{
    Give();
}
