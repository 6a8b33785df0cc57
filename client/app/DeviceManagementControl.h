#pragma once

#include <functional>

class DeviceRegistry;
class QObject;

// What the shell asks of device management's controller (do-nothing defaults).
class DeviceManagementControl
{
public:
    virtual ~DeviceManagementControl() = default;

    // From now on the page shows and edits the program's registry of managed devices.
    virtual void useRegistry(DeviceRegistry *registry) { (void)registry; }
    // Runs `handler` in `context`'s thread while `context` lives, when a device search asks
    // for the device page (its flag).
    virtual void onFindQjDevice(QObject *context, std::function<void(bool)> handler)
    {
        (void)context;
        (void)handler;
    }
    virtual void addSelectedOnlineDevices() {}
};
