#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The range-and-lens part (108 bytes) of a camera's real-time information: lens and
// measuring-range counts with their current entries, up to six ranges (bounds in tenths
// of a degree Celsius) and up to three lens names. Bytes 76 to 107 are kept unread.
struct MT_STALL_LENS_INFO
{
    uint8_t LensNum;
    uint8_t LensNo;
    uint8_t StallNum;
    uint8_t StallNo;
    int16_t StallMinX10[6];
    int16_t StallMaxX10[6];
    uint8_t LensName[3][16]; // UTF-8, zero-terminated unless all 16 bytes are used
    uint8_t reserved[32];

    static constexpr size_t kSize = 108;
    static MT_STALL_LENS_INFO fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
    // Lens name i (0 to 2) up to its first zero byte.
    QString lensName(int i) const;
};
static_assert(sizeof(MT_STALL_LENS_INFO) == MT_STALL_LENS_INFO::kSize, "MT_STALL_LENS_INFO is 108 bytes");
