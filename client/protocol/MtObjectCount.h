#pragma once

#include <cstdint>

// Header of a measurement-object table: valid flag (low byte of `flags`) and the counts.
struct MtObjectCount
{
    uint16_t flags = 0;
    uint16_t points = 10;
    uint16_t lines = 10;
    uint16_t rects = 10;

    bool valid() const { return (flags & 0xFF) != 0; }
    void setValid(bool on) { flags = on ? uint16_t((flags & 0xFF00) | 1) : uint16_t(flags & 0xFF00); }
    void setDefault() { *this = MtObjectCount{}; }
    void clear() { flags = points = lines = rects = 0; }
};
static_assert(sizeof(MtObjectCount) == 8, "MtObjectCount is 8 bytes");
