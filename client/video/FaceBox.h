#pragma once

#include <cstddef>
#include <cstdint>

// A face box of the face-temperature camera (8 bytes): left, top, right, bottom.
struct FaceBox
{
    uint16_t left;
    uint16_t top;
    uint16_t right;
    uint16_t bottom;

    static constexpr size_t kSize = 8;
};

static_assert(sizeof(FaceBox) == FaceBox::kSize, "FaceBox is 8 bytes");
