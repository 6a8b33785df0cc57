#pragma once

// Intervals and counts of the camera command channel. The defaults are the channel's real
// values; tests shrink them.
struct ChannelTiming
{
    int heartBeatMs = 3000;      // heart-beat grid
    int missLimit = 30;          // heart-beats without a reply before the channel gives up
    int connectTimeoutMs = 3000; // wait for a connection
    int retryPauseSteps = 100;   // pause after a failed attempt (or a connection the camera
                                 // dropped within one pause): steps of retryStepMs,
    int retryStepMs = 20;        // (a stop ends the pause at once)
    int sendGapMs = 0;           // least time between two queued frames (tests slow the channel)
    int stopWaitMs = 3000;       // longest wait for the channel's thread to end after a stop
};
