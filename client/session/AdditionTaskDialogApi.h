#pragma once

#include <QString>

// The alarm-output device dialog (`DialogAdditionTask` of the events subsystem).
class AdditionTaskDialogApi
{
public:
    virtual ~AdditionTaskDialogApi() = default;
    // Fills the form from the camera's alarm-output entry (an empty entry when there is none).
    virtual void LoadAlarmOutParams(const QString &cameraIp) = 0;
    virtual int exec() = 0;
};
