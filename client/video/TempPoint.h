#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// One detected person of the camera's real-time information (28 bytes, little-endian):
// the box in measurement-frame pixels, the body temperature and a valid byte. The other
// bytes are the camera's and are kept as they came.
struct TempPoint
{
    uint16_t left;
    uint16_t top;
    uint16_t right;
    uint16_t bottom;
    uint8_t reserved0[4];
    float temperature; // degrees Celsius
    uint8_t reserved1[4];
    uint8_t valid;     // non-zero when the record holds a person
    uint8_t reserved2[7];

    static constexpr size_t kSize = 28;

    static TempPoint fromBytes(const uint8_t *p)
    {
        TempPoint t{};
        t.left = uint16_t(p[0] | p[1] << 8);
        t.top = uint16_t(p[2] | p[3] << 8);
        t.right = uint16_t(p[4] | p[5] << 8);
        t.bottom = uint16_t(p[6] | p[7] << 8);
        std::memcpy(t.reserved0, p + 8, 4);
        const uint32_t bits = uint32_t(p[12]) | uint32_t(p[13]) << 8 | uint32_t(p[14]) << 16 | uint32_t(p[15]) << 24;
        std::memcpy(&t.temperature, &bits, 4);
        std::memcpy(t.reserved1, p + 16, 4);
        t.valid = p[20];
        std::memcpy(t.reserved2, p + 21, 7);
        return t;
    }
};

static_assert(sizeof(TempPoint) == TempPoint::kSize, "TempPoint is 28 bytes");
static_assert(sizeof(float) == 4, "temperatures are 32-bit floats");
