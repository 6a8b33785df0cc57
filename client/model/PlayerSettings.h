#pragma once

#include <cstdint>

// The play settings of one video window: which of the camera's streams the window shows
// and how the JPEG, raw-frame and temperature streams travel. The program holds four,
// `PlaySettings`, one per video window 0 to 3; camera sessions copy one as a whole, so
// the record keeps its 16-byte layout (six one-byte flags, two pad bytes, two int32).
struct PlayerSettings
{
    bool bShowRtsp = true;
    bool bShowJpg = false;
    bool bShowRawFrame = false;
    bool bTransJpgOverTcp = true;
    bool bTransRawOverTcp = true;
    bool bTransTempOverTcp = true;
    int32_t nJpgFps = 1;
    int32_t nTempFps = 3;
};
static_assert(sizeof(bool) == 1, "PlayerSettings flags are one byte each");
static_assert(sizeof(PlayerSettings) == 16, "PlayerSettings is a 16-byte record");

// Puts every field of `record` back to its default.
void initPlayerSettings(PlayerSettings &record);

bool operator==(const PlayerSettings &a, const PlayerSettings &b);
inline bool operator!=(const PlayerSettings &a, const PlayerSettings &b) { return !(a == b); }
