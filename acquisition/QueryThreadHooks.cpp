#include "CZEVExp.h"
#include "QueryThread.h"

// Every program that links the acquisition layer gives its tests an
// acquisition thread: the layer's library tells the linker to keep this file
// (zev_acquisition_hooks, see acquisition/CMakeLists.txt), and the
// registration below runs before main.
extern "C" const int zev_acquisition_hooks = 1;

namespace {

void Attach(CZEVExp* exp)
{
    auto* thread = new QueryThread(nullptr);
    thread->m_pExp = exp;
    thread->m_bRunning = false;
    exp->m_pQueryThread = thread;
}

// The owner has finished and waited for the thread; the thread object only
// waits once more before it goes.
void Detach(CZEVExp* exp)
{
    delete exp->m_pQueryThread;
    exp->m_pQueryThread = nullptr;
}

CAcqLoop* LoopOf(QueryThread* thread)
{
    return thread;
}

[[maybe_unused]] const bool gRegistered = (CZEVExp::SetAcquisitionHooks({&Attach, &Detach}, &LoopOf), true);

} // namespace
