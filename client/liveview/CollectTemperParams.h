#pragma once

#include <QString>

// The record of the grid's unattended collection: timers in ms, a stop flag and the folder of
// the captured pictures. The unnamed ints are kept and not read.
struct CollectTemperParams
{
    int autoFocusPeriodMs = 0;
    int reserved1 = 0;
    int capturePeriodMs = 0;
    int reserved2 = 0;
    int reserved3 = 0;
    int reserved4 = 0;
    int reserved5 = 0;
    int stopFlag = 0; // the timers start only when 0
    QString captureFolder;
};
