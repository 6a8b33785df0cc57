#pragma once

// Intervals of the kind-0 measurement loop; tests shrink them.
struct TcpSessionTiming
{
    int connectWaitMs = 100;   // one connection attempt
    int connectSliceMs = 10;   // ... taken in slices; a stop is seen between them
    int retryStepMs = 20;      // pause after a failed attempt: steps of this length ...
    int retrySteps = 100;      // ... at most this many (2 s)
    int requestPauseMs = 30;   // after the device-information and the save request
    int receiveSliceMs = 20;   // readiness wait of one measurement pass; a stop ends it early
};
