#pragma once

// What runs in a video window, read by the page controller every second for the
// analysis panel's task table.
struct WindowStatus
{
    bool recording = false;      // the window records a video file
    bool motionDetection = false; // first event switch
    bool regionalInvasion = false; // second event switch
    bool crossBorder = false;    // third event switch
    int cruisePath = -1;         // running cruise path, from 0; -1 when none
    bool seqRecording = false;   // a radiometric sequence is being written
};
