/*
 * Answers the dialogs' questions by reading the program's globals at the moment of each call, with
 * no lock taken here. Slot, Beep and ThreadsEnded first look for a replacement function and use
 * the globals only when none is set. The three replacements are held in static variables, so one
 * that is set stays in force for every later caller until it is set again.
 */
#include "CInputServices.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "QueryThread.h"
#include "SenseThread.h"

namespace {

// Built on first use and returned by reference, so the setter and Slot work on the same object
// whatever the start-up order.
CInputServices::SlotProvider& Provider()
{
    static CInputServices::SlotProvider provider;
    return provider;
}

CInputServices::BeepHook& Hook()
{
    static CInputServices::BeepHook hook;
    return hook;
}

CInputServices::ThreadsEndedProbe& Probe()
{
    static CInputServices::ThreadsEndedProbe probe;
    return probe;
}

} // namespace

QFont CInputServices::DisplayFont(int number)
{
    const QFont* fonts[7] = {&gCtrlInfo.m_font1, &gCtrlInfo.m_font2, &gCtrlInfo.m_font3, &gCtrlInfo.m_font4,
                             &gCtrlInfo.m_font5, &gCtrlInfo.m_font6, &gCtrlInfo.m_font7};
    // A number outside 1 to 7 falls back to the first font: 0 and 8 both give m_font1.
    return *fonts[(number >= 1 && number <= 7) ? number - 1 : 0];
}

int CInputServices::ButtonSize()
{
    return gCtrlInfo.m_nLayout4;
}

int CInputServices::LayoutFlag()
{
    return gCtrlInfo.m_bBigLayout;
}

int CInputServices::ShownTest()
{
    return gCtrlInfo.m_nCurExp;
}

QString CInputServices::JackFolderPath()
{
    return gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strQianFolder;
}

void CInputServices::Beep(int tone, int ms)
{
    // The hook replaces the beep entirely, including its wait.
    if (Hook()) {
        Hook()(tone, ms);
        return;
    }
    SetBeep(tone, ms);
}

CInputServices::SlotState CInputServices::Slot(int slot)
{
    // Checked before the provider is asked, so a replacement is called with 0, 1 or 2 only.
    if (slot < 0 || slot > 2)
        return SlotState();
    if (Provider())
        return Provider()(slot);
    SlotState state;
    // An empty slot returns the struct's defaults, with bPresent false.
    CZEVExp* test = pZEVExp[slot];
    if (!test)
        return state;
    state.bPresent = true;
    state.bSoundOn = test->m_SetBeep.m_Entry[0].m_bOn;
    // The data-box battery level as the frame decoder stores it.
    state.nBattery = test->m_ExpParaTmp.m_nBattery[0];
    state.nUploadWord = test->m_ThreadStates.GetState(CThreadStates::KIND_GPRS);
    state.nLinkWord = test->m_ThreadStates.GetState(CThreadStates::KIND_LINK);
    state.nSenseWord = test->m_ThreadStates.GetState(CThreadStates::KIND_SENSE);
    return state;
}

bool CInputServices::ThreadsEnded()
{
    if (Probe())
        return Probe()();
    for (CZEVExp* test : pZEVExp) {
        if (!test)
            continue;
        // A thread object that does not exist counts as ended; one running thread in one slot is
        // enough for false.
        if (test->m_pQueryThread && test->m_pQueryThread->m_bRunning)
            return false;
        if (test->m_pGPRSWorkThread && test->m_pGPRSWorkThread->m_bRunning)
            return false;
    }
    return !(m_pSenseThread && m_pSenseThread->GetRun() != 0);
}

void CInputServices::SetSlotProvider(SlotProvider provider)
{
    Provider() = std::move(provider);
}

void CInputServices::SetBeepHook(BeepHook hook)
{
    Hook() = std::move(hook);
}

void CInputServices::SetThreadsEndedProbe(ThreadsEndedProbe probe)
{
    Probe() = std::move(probe);
}
