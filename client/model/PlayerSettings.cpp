/*
 * Resets a play settings record to the values its member initializers also give, and compares two
 * records field by field, so the pad bytes never count.
 */
#include "PlayerSettings.h"

// A default changed here must change in the struct too, or a reset record would differ from a new
// one.
void initPlayerSettings(PlayerSettings &record)
{
    record.bShowRtsp = true;
    record.bShowJpg = false;
    record.bShowRawFrame = false;
    record.bTransJpgOverTcp = true;
    record.bTransRawOverTcp = true;
    record.bTransTempOverTcp = true;
    record.nJpgFps = 1;
    record.nTempFps = 3;
}

bool operator==(const PlayerSettings &a, const PlayerSettings &b)
{
    return a.bShowRtsp == b.bShowRtsp && a.bShowJpg == b.bShowJpg
        && a.bShowRawFrame == b.bShowRawFrame && a.bTransJpgOverTcp == b.bTransJpgOverTcp
        && a.bTransRawOverTcp == b.bTransRawOverTcp && a.bTransTempOverTcp == b.bTransTempOverTcp
        && a.nJpgFps == b.nJpgFps && a.nTempFps == b.nTempFps;
}
