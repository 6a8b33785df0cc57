#pragma once
// Intervals and settings the play thread uses; defaults are the system's values, tests
// shrink them.
#include <functional>

struct RtpPlayTiming
{
    int hideAfterMs = 2000;  // hide the picture after this long without data
    // Longest sleep with nothing to do: data in the ring, a stop, or the hide time end it
    // earlier. Only a bound; nothing happens when it runs out.
    int idleWaitMs = 10000;
    int stopWaitMs = 3000;   // longest wait for the thread to end after a stop
    // The program-wide "enablePlaySettings" switch (PlaySettings group, default false), read
    // when a run starts; unset, as the program runs, it is read from the published settings.
    std::function<bool()> enablePlaySettings;
};
