#include "DeviceManagementResources.h"

#include <QtGlobal>

#include <mutex>

static void registerDeviceManagementResources() { Q_INIT_RESOURCE(devices); }

void initDeviceManagementResources()
{
    static std::once_flag once;
    std::call_once(once, registerDeviceManagementResources);
}
