/*
 * Turns a PTZ button value into at most one ONVIF request. For stops and moves of the head or
 * zoom, the axis kind and any speeds go into the device record before the call that receives it;
 * focus speed is passed as an argument. Head moves leave the switch and take their signs from a
 * table.
 */
#include "OnvifPtzMove.h"

#include "PtzMove.h"

#include <algorithm>

namespace {

struct Direction
{
    int pan;
    int tilt;
};

// Pan and tilt signs of the eight head moves 1 .. 8.
const Direction kDirections[] = {
    {-1, +1}, {-1, 0}, {-1, -1}, {+1, +1}, {+1, 0}, {+1, -1}, {0, +1}, {0, -1}};

} // namespace

bool onvifPtzMove(OnvifDeviceRecord *record, int move, float speed)
{
    if (!record)
        return false;
    switch (move) {
    case PTZ_Stop:
    case PTZ_Zoom_Stop:
        // The kind tells the library which axes to stop: pan and tilt, or zoom.
        record->moveMode = move == PTZ_Stop ? 0 : 1;
        DUZ_Onvif_PTZ_Stop(record);
        return true;
    case PTZ_Zoom_In:
    case PTZ_Zoom_Out:
        record->moveMode = 1;
        // The record outlives the call, so speeds left by an earlier head move are cleared here.
        record->panSpeed = 0.0f;
        record->tiltSpeed = 0.0f;
        record->zoomSpeed = move == PTZ_Zoom_In ? speed : -speed;
        DUZ_Onvif_PTZ_ContinuousMove(record);
        return true;
    case PTZ_Focus_In:
        DUZ_Onvif_Image_Move(record, speed);
        return true;
    case PTZ_Focus_Out:
        DUZ_Onvif_Image_Move(record, -speed);
        return true;
    case PTZ_Focus_Stop:
        DUZ_Onvif_Image_Stop(record);
        return true;
    default:
        break;
    }
    if (move < PTZ_LeftTop || move > PTZ_Bottom)
        return false;
    // PTZ_LeftTop at speed 0.5 gives index 0: pan -0.5, tilt +0.5.
    const Direction d = kDirections[move - PTZ_LeftTop];
    record->moveMode = 0;
    record->zoomSpeed = 0.0f;
    record->panSpeed = static_cast<float>(d.pan) * speed;
    record->tiltSpeed = static_cast<float>(d.tilt) * speed;
    DUZ_Onvif_PTZ_ContinuousMove(record);
    return true;
}

float onvifPtzSpeed(int step)
{
    // Step 21 gives about 0.33; steps outside the range are clamped.
    return std::clamp(static_cast<float>(step) / 63.0f, 0.0f, 1.0f);
}
