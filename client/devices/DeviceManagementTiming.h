#pragma once

// Intervals of the device searches and the device-management operations; tests shrink them.
struct DeviceManagementTiming
{
    int lanSearchMs = 1000;        // listening of the own LAN search
    int lanSearchFixedMs = 3000;   // listening of its second form
    int onvifListenMs = 600;       // per local address; WS-Discovery answers may come 500 ms late
    int ipChangeAnswerMs = 1000;   // wait for the answer to a set-network datagram
    int onvifDetailsWaitMs = 30000; // longest wait for one device's ONVIF details (6 calls of 5 s)
    // Address-range probe: every address gets the same connect time-out (a shorter one misses
    // cameras behind a slower path), the connects run side by side, and the GUI thread looks
    // at the results in slices while it keeps the window alive.
    int tcpScanConnectMs = 600;
    int tcpScanParallel = 128;
    int tcpScanSliceMs = 5;
    // Refresh of the DHCP dialog's start button.
    int dhcpRefreshMs = 300;

    static DeviceManagementTiming &get();
};
