#pragma once

// The PTZ command values the PTZ panels emit and the camera session forwards: head moves,
// zoom, focus and iris, presets, rail units, serial-port presets and zone scans.
enum PTZ_Move : int {
    PTZ_Stop = 0,
    PTZ_LeftTop = 1,
    PTZ_Left = 2,
    PTZ_LeftBottom = 3,
    PTZ_RightTop = 4,
    PTZ_Right = 5,
    PTZ_RightBottom = 6,
    PTZ_Top = 7,
    PTZ_Bottom = 8,
    PTZ_Zoom_In = 9,
    PTZ_Zoom_Out = 10,
    PTZ_Zoom_Stop = 11,
    PTZ_Focus_In = 12,
    PTZ_Aperture_In = 13,
    PTZ_Focus_Out = 14,
    PTZ_Aperture_Out = 15,
    PTZ_Focus_Stop = 16,
    PTZ_Focus_Auto = 17,
    PTZ_GoTo_Preset = 18,
    PTZ_Save_Preset = 19,
    PTZ_Delete_Preset = 20,
    // 21 .. 32: rail-unit auxiliaries on and off; 33 .. 35: serial-port presets.
    PTZ_Zone_Scan_On = 36,
    PTZ_Zone_Scan_Off = 37,
    PTZ_DeleteAllPreset_Onvif = 38,
    PTZ_IniAllPreset_Onvif = 39,
};
