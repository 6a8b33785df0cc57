#pragma once
// The intervals of a window session controller; the defaults are the working values, tests
// shrink them (a refresh of 0 stops the automatic refresh, so a test drives the ticks).
struct WindowTiming
{
    int refreshMs = 300;        // temperature refresh of the overlay
    int reconnectMs = 30000;    // automatic reconnect attempts
    int replayDelayMs = 2000;   // close and replay after a decoder error
    // Temperatures shown for the camera are cleared after this long without measurement
    // data, the interval after which its picture is hidden.
    int dataLostMs = 2000;
};
