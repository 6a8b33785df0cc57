#pragma once

#include <cstdint>

// The header rule the video reader hands the ring (RTP version 2, no extension, payload
// type 96), restated here so the ring's tests do not depend on the video subsystem.
inline bool rtpVersion2Type96(const uint8_t *header)
{
    return header && (header[0] >> 6) == 2 && (header[0] & 0x10) == 0 && (header[1] & 0x7F) == 96;
}
