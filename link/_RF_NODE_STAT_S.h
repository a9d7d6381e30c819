#pragma once

#include <cstdint>

// One field-network answer of a data box, as the connect of a box leaves it in
// the data-box port's list (QCom::m_vecNodeStat): three 32-bit words.
struct _RF_NODE_STAT_S
{
    int32_t nAddr = 0;  // box address (the connect reply's address byte)
    uint32_t nID = 0;   // box ID (big-endian on the wire; 0x43000000 after a wired connect)
    int32_t nState = 0; // 0 after a radio connect reply, 1 after a wired connect
};
