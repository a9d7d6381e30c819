#pragma once

// The tests' way out of the three slots of pZEVExp. A warning player a window
// started runs for the whole process and copies alarm sounds out of the slots
// under their lock (CZEVExp::CopySlotSounds): a test leaves its slot through
// CZEVExp::TakeFromSlot, which waits for a copy under way, and only then goes.
#include "CZEVExp.h"

inline void DeleteSlotTests()
{
    for (int s = 0; s < 3; ++s)
        delete CZEVExp::TakeFromSlot(s);
}
