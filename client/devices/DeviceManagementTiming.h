#pragma once

// Intervals of the device searches and the device-management operations; tests shrink them.
struct DeviceManagementTiming
{
    int lanSearchMs = 1000;        // listening of the own LAN search
    int lanSearchFixedMs = 3000;   // listening of its second form
    int onvifListenMs = 600;       // per local address; WS-Discovery answers may come 500 ms late
    int ipChangeAnswerMs = 1000;   // wait for the answer to a set-network datagram
    int onvifDetailsWaitMs = 30000; // longest wait for one device's ONVIF details (6 calls of 5 s)

    static DeviceManagementTiming &get();
};
