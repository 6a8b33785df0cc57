// Byte size of a 16-bit raw frame from the width and height a camera states. The sides come
// from 16-bit fields of the camera's records, so their product overflows int: the size is
// reckoned in 64 bits, and a side no sensor has makes no size at all.
#pragma once

#include <cstdint>

namespace RawFrameSize {

// Longest side taken from a camera; 8,192 x 8,192 x 2 bytes is 128 MiB.
constexpr int kMaxSide = 8192;

// The frame's bytes, or -1 when a side is below 1 or above kMaxSide.
constexpr int64_t bytes(int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return -1;
    return width * height * 2;
}

static_assert(bytes(640, 480) == 614400, "a 640 x 480 frame");
static_assert(bytes(kMaxSide, kMaxSide) == int64_t(1) << 27, "the largest frame");
static_assert(bytes(32768, 32768) == -1 && bytes(0, 480) == -1, "sides out of range");

} // namespace RawFrameSize
