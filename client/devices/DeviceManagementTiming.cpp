#include "DeviceManagementTiming.h"

DeviceManagementTiming &DeviceManagementTiming::get()
{
    static DeviceManagementTiming timing;
    return timing;
}
