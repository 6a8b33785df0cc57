#pragma once

#include "MtRecords.h"

#include <QByteArray>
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

// Interface alarm mode (0 none, 1 above high, 2 below low, 3 inside, 4 outside) to the
// camera protocol's (0 above high, 1 below low, 2 inside, 3 outside, 4 none).
int guiToProtocolAlarmMode(int guiMode);

// Mode 1 and the record's maximum strictly above high.
bool isGlobalAlarmRaised(const MT_IMG_INFO &info, const GlobalMtAlarm &alarm);

// "AlarmData.bin" in the application folder: loads into / saves GlobalMtAlarmMap.
QString alarmDataFilePath();
// Reads the file's entries into the table; a file that does not read whole is kept as
// "AlarmData.bin.bad" by the next writeAlarmData, before it writes the new one.
void readAlarmData();
void writeAlarmData();
constexpr qint64 kAlarmDataMaxBytes = 16 * 1024 * 1024;  // read of the file at most
// Reads entries of the file format from bytes into `map` (entries already there stay);
// false for a wrong marker. Stops at the end of the data whatever the count says. When the
// data is not exactly what the header announces, `damage` (if given) says why.
bool readAlarmDataBytes(const QByteArray &bytes, QMap<QString, GlobalMtAlarm> &map, QString *damage = nullptr);
QByteArray alarmDataBytes(const QMap<QString, GlobalMtAlarm> &map);
