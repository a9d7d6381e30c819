#include "WarnThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CZEVExp.h"

#include <QMutexLocker>

namespace {

const int kIdleMs = 200;      // how often an idle player looks for a request
const int kGapMs = 300;       // pause after each repetition
const int kSilentMs = 1000;   // stand-in for a switched-off alarm sound
const int kTripleGapMs = 200; // between the three beeps of a level change

CZEVExp* TestOfSlot(int slot)
{
    if (slot < 0 || slot > 2)
        return nullptr;
    return pZEVExp[slot];
}

} // namespace

WarnThread::WarnThread(QObject* parent)
    : QThread(parent), m_nCount(3), m_nKind(0), m_nTest(0), m_bPending(false), m_bQuit(false)
{
}

WarnThread::~WarnThread()
{
    Quit();
    ZevWaitThread(this);
}

void WarnThread::Quit()
{
    m_bQuit.store(true);
}

void WarnThread::OnWarning(int id, int type, int num)
{
    // The capture note is written before the claim and outside every lock of
    // the player: a bus exchange calls this while it holds the bus lock, and
    // the debug log's own lock may only be taken below the bus lock. The pile
    // number is read under the test's data lock (a leaf): the upload thread
    // renames the pile when a platform refuses its number.
    if (gbZhuaBao && type == 3) {
        if (CZEVExp* test = TestOfSlot(id))
            gCtrlInfo.SaveDebugInfo(QStringLiteral("Com Link Error!"), test->PileNumber(),
                                    test->m_bRecover.load());
    }

    QMutexLocker lock(&m_mutexRequest);
    if (m_bPending.load(std::memory_order_acquire))
        return;
    m_nTest = id;
    m_nKind = type;
    m_nCount = num;
    m_bPending.store(true, std::memory_order_release);
}

void WarnThread::Sound(int test, int kind)
{
    // This repetition's sounds, copied at its start: meanwhile the GUI thread
    // may edit them, or delete the test and put another one in its slot.
    CSetBeep sounds;
    const bool exists = CZEVExp::CopySlotSounds(test, sounds);
    if (kind >= 0 && kind <= 3) {
        const CSetBeep::Entry& e = sounds.m_Entry[kind + 1];
        if (exists && e.m_bOn)
            SetBeep(e.m_nFreq, e.m_nTime);
        else
            ZevSleep(kSilentMs);
        return;
    }
    const CSetBeep::Entry& common = sounds.m_Entry[0];
    const bool on = exists && common.m_bOn;
    if (kind == 103) {
        if (!on) {
            ZevSleep(kSilentMs);
            return;
        }
        for (int k = 0; k < 3; ++k) {
            if (k > 0)
                ZevSleep(kTripleGapMs);
            SetBeep(common.m_nFreq, common.m_nTime);
        }
        return;
    }
    if (on)
        SetBeep(common.m_nFreq, common.m_nTime);
}

bool WarnThread::PlayPending()
{
    if (!m_bPending.load(std::memory_order_acquire))
        return false;

    QMutexLocker play(&m_mutex);
    int test, kind, count;
    {
        QMutexLocker lock(&m_mutexRequest);
        test = m_nTest;
        kind = m_nKind;
        count = m_nCount;
    }
    for (int k = 0; k < count; ++k) {
        emit SetWarning(test, kind, true);
        Sound(test, kind);
        emit SetWarning(test, kind, false);
        ZevSleep(kGapMs);
    }
    {
        QMutexLocker lock(&m_mutexRequest);
        m_bPending.store(false, std::memory_order_release);
    }
    return true;
}

void WarnThread::run()
{
    while (!m_bQuit.load()) {
        if (!PlayPending()) {
            ZevSleep(kIdleMs);
            continue;
        }
        ZevSleep(kIdleMs);
    }
}
