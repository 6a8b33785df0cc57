#pragma once

#include "LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The 64-byte request record of the customer pan-tilt housing (payload of
// COMMAND_SET_KoreanDambira), little-endian; every byte zero but the fields a sub-command uses.
struct PTZ_INFO_t
{
    static constexpr size_t kSize = 64;
    uint8_t bytes[kSize];

    PTZ_INFO_t() { std::memset(bytes, 0, kSize); }

    void setSubCommand(int32_t v) { LittleEndian::putU32(bytes + 0, uint32_t(v)); }
    void setDirection(int32_t v) { LittleEndian::putU32(bytes + 4, uint32_t(v)); }
    void setAction(int32_t v) { LittleEndian::putU32(bytes + 8, uint32_t(v)); }
    void setPreset(int32_t v) { LittleEndian::putU32(bytes + 12, uint32_t(v)); }
    void setPanSpeed(int v) { bytes[16] = uint8_t(v); }
    void setTiltSpeed(int v) { bytes[17] = uint8_t(v); }
    void setChannel(int32_t v) { LittleEndian::putU32(bytes + 24, uint32_t(v)); }
    void setFanSetPoint(int v) { bytes[28] = uint8_t(v); }
    void setHeaterSetPoint(int v) { bytes[29] = uint8_t(v); }
    // Row 0 tilt, 1 pan, 2 zoom, 3 focus.
    void setPosition(int row, int16_t v) { LittleEndian::putU16(bytes + 32 + 2 * row, uint16_t(v)); }
    void setZoomMode(int32_t v) { LittleEndian::putU32(bytes + 40, uint32_t(v)); }
};
static_assert(sizeof(PTZ_INFO_t) == PTZ_INFO_t::kSize, "PTZ_INFO_t crosses the wire as 64 bytes");

// Sub-commands of the housing (first word of PTZ_INFO_t and of its answer).
enum PtzInfoSubCommand : int32_t {
    PtzSubStop = 0,
    PtzSubMove = 1,
    PtzSubPresetSet = 2,
    PtzSubPresetGo = 3,
    PtzSubPresetClear = 4,
    PtzSubZoom = 10,
    PtzSubFocus = 11,
    PtzSubResetCamera = 12,
    PtzSubAux = 13,
    PtzSubTempAux = 14,
    PtzSubAbsolute = 15,
    PtzSubPresentPos = 16,
    PtzSubMinPos = 17,
    PtzSubMaxPos = 18,
    PtzSubZoomMode = 19,
};
