#pragma once
// Intervals the play thread uses; defaults are the system's values, tests shrink them.

struct RtpPlayTiming
{
    int hideAfterMs = 2000;  // hide the picture after this long without data
    // Longest sleep with nothing to do: data in the ring, a stop, or the hide time end it
    // earlier. Only a bound; nothing happens when it runs out.
    int idleWaitMs = 10000;
    int stopWaitMs = 3000;   // longest wait for the thread to end after a stop
};
