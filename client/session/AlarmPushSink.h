#pragma once
// Temperature alarms handed on to whoever forwards them (the alarm web push): set on the GUI
// thread at start-up, cleared at exit; read by the sessions' threads. Without one the sessions
// gather nothing for it.
#include <QString>

#include <functional>
#include <memory>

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
void setAlarmPushSink(AlarmPushSink sink); // an empty sink stops the forwarding
// The sink as it is now (null when none): the caller's copy stays whole while the sink is
// replaced or cleared meanwhile.
std::shared_ptr<const AlarmPushSink> alarmPushSink();
