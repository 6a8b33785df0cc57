#pragma once

#include <QString>

// The HTTP iris request of another maker's camera that the PTZ panel sends on the ONVIF route:
// level 60 opens, -60 closes, 0 stops. The answer is not awaited.
class PtzIrisClient
{
public:
    virtual ~PtzIrisClient() = default;
    virtual void Slot_SetIris(const QString &ip, const QString &user, const QString &password, int level) = 0;
};
