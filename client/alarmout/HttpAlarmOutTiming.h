#pragma once

// The waits of one alarm-output switch and of the preset call; the defaults are the working
// values, tests shrink them and point the switch at a port of their own.
struct HttpAlarmOutTiming
{
    int connectWaitMs = 1000; // each connection to the device
    int readWaitMs = 1000;    // each wait for reply bytes
    int budgetMs = 3000;      // from the first request written to the final answer
    int presetTimeoutMs = 5000; // the whole preset call, login included
    int port = 80;            // the devices' HTTP port
    int psiaRequestMs = 10000; // each PSIA request (pan, preset, iris, focus) until it is aborted
    // How long a session waits for its switch, the device's earlier switches included; past
    // it the switch goes on without the session. Also the rounds of the dispatcher's last wait.
    int senderWaitMs = 10000;
};
