#pragma once

// A serial port's two exchange timings in milliseconds.
struct Time_Struct
{
    int nSendWait = 800; // wait after sending a request before reading its reply
    int nRetryWait = 50; // pause after a failed receive attempt

    // The third value is accepted for the callers and has no effect.
    void SetTime(int sendWait, int retryWait, int = 0)
    {
        nSendWait = sendWait;
        nRetryWait = retryWait;
    }
};
