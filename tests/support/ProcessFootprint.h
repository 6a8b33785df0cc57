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

    // The calling process; pid 0 means "self".
    static ProcessFootprint read(qint64 pid = 0);
};
