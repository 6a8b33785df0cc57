#pragma once

#include <cstdint>

// The crop of one panorama slot. Only left and right are used; the other two values keep
// the record's four-value shape.
struct PanoramaCrop
{
    int32_t left = 0;
    int32_t second = 0;
    int32_t right = 0;
    int32_t fourth = 0;
};
static_assert(sizeof(PanoramaCrop) == 16, "four 32-bit values");
