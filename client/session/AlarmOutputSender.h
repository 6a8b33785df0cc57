#pragma once

#include <QString>

// Drives output 1 of an HTTP alarm-output device (`HttpAlarmOutCmd` of the events
// subsystem); blocks until done.
class AlarmOutputSender
{
public:
    virtual ~AlarmOutputSender() = default;
    virtual void SendAlarmOutCmd(const QString &deviceIp, const QString &user, const QString &password, bool on) = 0;
};
