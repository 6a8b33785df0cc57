#pragma once

#include "DUZ_SDK_Onvif.h"

// Goes to (PTZ_GoTo_Preset) or overwrites (PTZ_Save_Preset) the preset the device lists at
// `preset`, reading the list first; other ops, presets out of range and presets the device
// does not list send nothing after the list. Runs on the device handle's worker, the only
// thread that writes the record's preset buffers. Returns whether the preset was sent.
bool onvifPresetJob(OnvifDeviceRecord *record, int op, int preset);
