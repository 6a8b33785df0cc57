#pragma once

// Intervals of the raw-Ethernet search; tests may change them.
struct RawEthernetTiming
{
    int readTimeoutMs = 200;   // a read ends after this long without a frame
    int readLimitMs = 1500;    // reading on one adapter ends at the latest after this long

    static RawEthernetTiming &get();
};
