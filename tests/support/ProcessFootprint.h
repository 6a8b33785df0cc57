#pragma once

#include <QtGlobal>

// What a process holds right now, from /proc: threads, memory mappings, virtual and resident
// size. Tests compare two readings to see that repeated work gives its resources back.
struct ProcessFootprint
{
    int threads = 0;
    int mappings = 0;
    qint64 virtualKb = 0;
    qint64 residentKb = 0;
    qint64 peakResidentKb = 0; // the most resident since the start or the last resetPeak

    // The calling process; pid 0 means "self".
    static ProcessFootprint read(qint64 pid = 0);
    // Starts the calling process's peak afresh from what it holds now; false when the kernel
    // refused.
    static bool resetPeak();
    // False under ThreadSanitizer: its shadow of every byte touched counts in the resident
    // size, so a resident figure there tells nothing of what the program holds.
    static bool residentIsWhatIsHeld();
};
