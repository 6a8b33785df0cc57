#pragma once

#include "DUZ_SDK_Onvif.h"

// One ONVIF pan-tilt, zoom or focus move of the live view's PTZ buttons, run on the device
// handle's worker: `move` is a PTZ_Move value, `speed` the velocity magnitude 0.0 .. 1.0.
// Values without an ONVIF meaning (iris, auto focus, presets, rail units) send nothing.
// Returns whether a request was sent.
bool onvifPtzMove(OnvifDeviceRecord *record, int move, float speed);

// The panel's speed step 0 .. 63 as an ONVIF velocity 0.0 .. 1.0.
float onvifPtzSpeed(int step);
