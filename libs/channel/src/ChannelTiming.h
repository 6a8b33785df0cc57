#pragma once

// Intervals of the channel library. Defaults are the cameras' protocol values; tests shrink
// them through the internal static build.
struct ChannelTiming
{
    int heartbeatMs = 3000;          // heart-beat period of the command link
    int minHeartbeatTimeoutS = 10;   // smallest effective reply time-out
    int connectRetryMs = 300;        // pause between connect attempts (ten of them)
    int listenerTimeoutMs = 5000;    // a listener link waits this long for the camera
    int searchMs = 1000;             // length of one LAN search
    int rebootPauseMs = 100;         // between the two requests of write code 1014
    int linkClosePauseMs = 100;      // after the closing stream attribute of a data-server link
    int measurePortBase = 20000;     // measurement port candidates: base + random(span)
    int measurePortSpan = 1000;
    bool checkUdpTable = true;       // skip ports that a UDP socket already holds
};

ChannelTiming &channelTiming();
