#pragma once

#include "AlarmOutputSender.h"

// The camera sessions' alarm-output switch: goes through the program's dispatcher, so a
// device's switches never overtake each other, and blocks until this one is done.
class HttpAlarmOutputSender : public AlarmOutputSender
{
public:
    void SendAlarmOutCmd(const QString &deviceIp, const QString &user, const QString &password, bool on) override;
};
