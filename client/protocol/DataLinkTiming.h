#pragma once

// Intervals of the camera data links. The defaults are the links' real values; tests
// shrink them. Every wait sleeps in poll() until data, a stop (or a changed stream rate) or
// the interval's end.
struct DataLinkTiming
{
    int idleWaitMs = 2000;         // longest sleep of a receive loop; data, a stop or a change end it
    int acceptTimeoutMs = 5000;    // the camera's connection to the link's TCP server
    int channelWaitMs = 1000;      // data server: wait for the command channel to connect
    int connectTimeoutMs = 3000;   // data server: connecting to the camera
    int heartBeatMs = 3000;        // data server: heart-beat grid
    int silenceMs = 3000;          // data server: no bytes for this long ends the connection
    int reconnectPauseMs = 2000;   // data server: pause before connecting again
    int closeLingerMs = 100;       // pause between the close request and closing the socket
    int firstPort = 30000;         // TCP-server and UDP links bind the first free port from here
    int stopWaitMs = 3000;         // longest wait for the link's thread to end after a stop
};
