#pragma once

#include <QString>

#include <functional>

// The alarm-output device dialog (`DialogAdditionTask` of the events subsystem).
class AdditionTaskDialogApi
{
public:
    virtual ~AdditionTaskDialogApi() = default;
    // Fills the form from the camera's alarm-output entry (an empty entry when there is none).
    virtual void LoadAlarmOutParams(const QString &cameraIp) = 0;
    // Shows the dialog and returns at once; `finished` runs once when the operator closes
    // it. Destroying the dialog closes it without calling `finished`.
    virtual void open(std::function<void()> finished) = 0;
};
