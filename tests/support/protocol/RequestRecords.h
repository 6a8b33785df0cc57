#pragma once

// Records the request tables send, made the same way by the builder table and the channel
// tables: a cruise path of (preset, dwell) points and a four-point polygon.
#include "DeviceRecords.h"
#include "DspRecords.h"
#include "LittleEndian.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace RequestRecords {

inline PTZ_NET_CRUISEPOINT_t cruise(uint32_t id, uint32_t num, std::initializer_list<std::pair<int, int>> points = {})
{
    PTZ_NET_CRUISEPOINT_t c{};
    LittleEndian::putU32(c.bytes, id);
    LittleEndian::putU32(c.bytes + 4, num);
    int i = 0;
    for (const auto &p : points) {
        c.bytes[8 + 2 * i] = uint8_t(p.first);
        c.bytes[9 + 2 * i] = uint8_t(p.second);
        ++i;
    }
    return c;
}

inline MT_POLYGON polygon()
{
    MT_POLYGON p{};
    p.valid = 1;
    p.count = 4;
    for (int i = 0; i < 4; ++i)
        p.points[i] = {int16_t(2 * i + 1), int16_t(2 * i + 2)};
    return p;
}

} // namespace RequestRecords
