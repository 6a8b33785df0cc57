#pragma once

#include "CDeviceData.h"

#include <QList>

#include <functional>

class QObject;

// What the shell asks of device management's controller (do-nothing defaults).
class DeviceManagementControl
{
public:
    virtual ~DeviceManagementControl() = default;

    // Runs `handler` in `context`'s thread while `context` lives: after each change of the
    // managed-device list, and when a device search asks for the device page (its flag).
    virtual void onManagedDevicesChanged(QObject *context, std::function<void()> handler)
    {
        (void)context;
        (void)handler;
    }
    virtual void onFindQjDevice(QObject *context, std::function<void(bool)> handler)
    {
        (void)context;
        (void)handler;
    }
    virtual QList<PtrDeviceData> getManagedDevices() const { return {}; }
    virtual void setManagedDevices(const QList<PtrDeviceData> &) {}
    virtual void refreshManagedTable() {}
    virtual void addSelectedOnlineDevices() {}
};
