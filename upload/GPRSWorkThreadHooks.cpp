#include "CZEVExp.h"
#include "GPRSWorkThread.h"

// Every program that links the upload layer gives its tests an upload thread:
// the layer's library tells the linker to keep this file
// (zev_upload_hooks, see upload/CMakeLists.txt), and the registration below
// runs before main.
extern "C" const int zev_upload_hooks = 1;

namespace {

void Attach(CZEVExp* exp)
{
    auto* thread = new GPRSWorkThread(nullptr);
    thread->m_pExp = exp;
    thread->m_bRunning = false;
    exp->m_pGPRSWorkThread = thread;
}

void Detach(CZEVExp* exp)
{
    delete exp->m_pGPRSWorkThread;
    exp->m_pGPRSWorkThread = nullptr;
}

[[maybe_unused]] const bool gRegistered = (CZEVExp::SetUploadHooks({&Attach, &Detach}), true);

} // namespace
