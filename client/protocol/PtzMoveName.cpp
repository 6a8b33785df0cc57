#include "PtzMoveName.h"

const char *ptzMoveName(int move)
{
    static const char *const low[] = {
        "PTZ_Stop", "PTZ_LeftTop", "PTZ_Left", "PTZ_LeftBottom", "PTZ_RightTop", "PTZ_Right",
        "PTZ_RightBottom", "PTZ_Top", "PTZ_Bottom", "PTZ_Zoom_In", "PTZ_Zoom_Out", "PTZ_Zoom_Stop",
        "PTZ_Focus_In", "PTZ_Aperture_In", "PTZ_Focus_Out", "PTZ_Aperture_Out", "PTZ_Focus_Stop",
        "PTZ_Focus_Auto", "PTZ_GoTo_Preset", "PTZ_Save_Preset", "PTZ_Delete_Preset"};
    static const char *const high[] = {
        "PTZ_Zone_Scan_On", "PTZ_Zone_Scan_Off", "PTZ_DeleteAllPreset_Onvif", "PTZ_IniAllPreset_Onvif"};
    if (move >= 0 && move <= 20)
        return low[move];
    if (move >= 36 && move <= 39)
        return high[move - 36];
    return nullptr;
}
