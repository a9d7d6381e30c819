#pragma once

#include <cstdint>

// A serial port's receive pool: the frame being assembled. The count is 8 bits
// wide on purpose: a frame that would reach 256 bytes wraps it to 0 and is
// abandoned, so no frame exceeds 255 bytes and bufData is never overrun.
struct RX_DATA_POOL
{
    enum
    {
        BUFSIZE = 300,
        MAXFRAME = 255
    };

    unsigned char bufData[BUFSIZE];
    int16_t nMode;  // the mode Init was given; kept, not read
    uint8_t nCount; // bytes held, from offset 0
    int nWrite;     // where the next byte goes (index into bufData)
};
