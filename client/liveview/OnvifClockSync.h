#pragma once

#include "DUZ_SDK_Onvif.h"

// Sets the device's clock to this computer's time, run on the device handle's worker. A record
// without a device address sends nothing (and says so in the log). Returns whether it sent.
bool onvifSyncClock(OnvifDeviceRecord *record);
