#pragma once

// Intervals of the measurement session; tests shrink them.
struct SessionTiming
{
    int startDelayStepMs = 10;    // start-up delay: steps of this length ...
    int startDelaySteps = 100;    // ... at most this many (about one second)
    int reconnectStepMs = 30;     // reconnect gap after a session loop returns ...
    int reconnectSteps = 100;     // ... (3 s)
    int firstPublishMs = 1500;    // first publication of the object table after the first packet
    int receiveWaitMs = 200;      // readiness wait of the UDP pass; a stop or request ends it early
    int stopWaitMs = 5000;        // longest wait for the session thread to end after a stop
};
