#pragma once

#include "CDeviceData.h"

#include <QList>

class QObject;

// What the shell asks of device management's controller (do-nothing defaults).
class DeviceManagementControl
{
public:
    virtual ~DeviceManagementControl() = default;

    // The object that emits managedDevice2TotalControl() and signal_FindQjDevice(bool).
    virtual QObject *signalSource() { return nullptr; }
    virtual QList<PtrDeviceData> getManagedDevices() const { return {}; }
    virtual void setManagedDevices(const QList<PtrDeviceData> &) {}
    virtual void refreshManagedTable() {}
    virtual void addSelectedOnlineDevices() {}
};
