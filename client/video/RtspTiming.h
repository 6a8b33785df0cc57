#pragma once

// Every interval of the RTSP client and the FFmpeg stream input. The defaults are the
// working values; tests shrink them.
struct RtspTiming
{
    // Own client
    int connectWaitMs = 1000;      // TCP connect wait
    int connectFailSleepMs = 20;   // after a failed connect: this many ms ...
    int connectFailSleepTurns = 100; // ... this many times (2 s)
    int answerWaitMs = 10;         // one wait for answer bytes ...
    int answerTurns = 100;         // ... this many turns at most (about 1 s)
    int keepAliveMs = 6200;        // playing: GET_PARAMETER this long after the last one
    int pauseSleepMs = 30;         // after an attempt: this many ms ...
    int pauseTurns = 100;          // ... this many times (3 s)
    int teardownWriteWaitMs = 200; // how long TEARDOWN may take to leave the socket

    // FFmpeg input
    int ffmpegSilenceMs = 10000;          // read loop ends after this long without a packet
    long long ffmpegSocketTimeoutUs = 2000000; // libavformat "timeout" option
    int ffmpegReadSleepMs = 1;            // sleep after a read turn that got no packet
    int ffmpegRetryPauseMs = 1000;        // pause before retrying a failed open

    // Longest wait for the thread to end after a stop: above the longest blocking step
    // (the FFmpeg socket time-out).
    int stopWaitMs = 5000;
};
