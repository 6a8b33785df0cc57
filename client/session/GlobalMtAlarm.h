#pragma once

#include <QMap>
#include <QString>

// The client's own whole-image alarm of one camera (interface numbering of the mode).
struct GlobalMtAlarm
{
    int mode = 0; // 0 none, 1 above high, 2 below low, 3 inside, 4 outside
    double high = 0.0;
    double low = 0.0;
    bool operator==(const GlobalMtAlarm &o) const { return mode == o.mode && high == o.high && low == o.low; }
};

// Camera IP text to its alarm; touched from the GUI thread only.
QMap<QString, GlobalMtAlarm> &GlobalMtAlarmMap();
