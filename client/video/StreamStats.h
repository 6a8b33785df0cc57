#pragma once
// Per-window stream statistics of the window controller. The receiving and decoding
// threads add to the video counters; the window reads them for its status line.
struct StreamStats
{
    bool suspended = false;  // while set, counters are not updated
    int videoFrameCount = 0;
    int videoWidth = 0;
    int videoHeight = 0;
    float videoReceivedBytes = 0.0f;
    float streamReceivedBytes = 0.0f;
    int streamFrameCount = 0;
    int streamWidth = 0;
    int streamHeight = 0;

    bool isSuspended() const { return suspended; }
};
