/*
 * Keeps the state words of a test as atomics reached by kind number. GetState and SetState both go
 * through Word, which yields null for an unknown kind, and SetState can announce a store by
 * signal.
 */
#include "CThreadStates.h"

CThreadStates::CThreadStates(QObject* parent) : QThread(parent)
{
    SetDefault();
}

void CThreadStates::SetDefault()
{
    // With 256 + 16 * kind + sub-state, 257 is kind 0 with sub-state 1, and 352 is kind 6 with
    // sub-state 0.
    m_nExpState = 257;
    m_nLinkState = 272;
    m_nRunState = 288;
    m_nSpareState = 304;
    m_nGPSState = 336;
    m_nGPRSState = 320;
    m_nSenseState = 352;
}

std::atomic<int>* CThreadStates::Word(int kind)
{
    switch (kind) {
    case KIND_EXP:
        return &m_nExpState;
    case KIND_LINK:
        return &m_nLinkState;
    case KIND_RUN:
        return &m_nRunState;
    case KIND_SPARE:
        return &m_nSpareState;
    case KIND_GPRS:
        return &m_nGPRSState;
    case KIND_GPS:
        return &m_nGPSState;
    case KIND_SENSE:
        return &m_nSenseState;
    default:
        return nullptr;
    }
}

int CThreadStates::GetState(int kind) const
{
    std::atomic<int>* word = const_cast<CThreadStates*>(this)->Word(kind);
    return word ? word->load() : 256;
}

void CThreadStates::SetState(int kind, int value, bool notify)
{
    std::atomic<int>* word = Word(kind);
    if (!word)
        return;
    if (kind == KIND_GPRS && value == 322) {
        // Compare and store in one step: no other writer may slip in between
        // the check for an ended upload and the store.
        int old = word->load();
        // A failed exchange reloads old with the current value, so the next pass tests for 324
        // again before it retries. The early return also skips the signal.
        do {
            if (old == 324)
                return;
        } while (!word->compare_exchange_weak(old, value));
    } else {
        word->store(value);
    }
    // Emitted after the store, so a directly connected slot that reads the word finds the new
    // value or a later one.
    if (notify)
        emit SetExpState();
}
