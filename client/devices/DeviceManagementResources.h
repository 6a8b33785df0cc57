#pragma once

// Registers the device-management page's pictures and probe templates compiled into this
// library (static libraries drop unreferenced resource objects); repeated calls do nothing.
void initDeviceManagementResources();
