#pragma once
// Temperature alarms handed on to whoever forwards them (the alarm web push): installed once
// at start-up, before sessions run; without one the sessions gather nothing for it.
#include <QString>

#include <functional>

struct AlarmPush
{
    QString ip;      // the camera's address
    QString name;    // its display name
    QString model;   // its model text
    float temperature = 0; // Celsius, the alarming hottest point
    int x = 0;       // that point in the picture
    int y = 0;
};

using AlarmPushSink = std::function<void(const AlarmPush &alarm)>;
void setAlarmPushSink(AlarmPushSink sink);
const AlarmPushSink &alarmPushSink();
