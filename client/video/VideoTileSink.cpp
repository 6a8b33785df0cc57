/*
 * Repacks four-byte B, G, R, x pixels as R, G, B for sinks that implement only SetRgbFrame.
 */
#include "VideoTileSink.h"

#include <vector>

void VideoTileSink::SetRgb32Frame(const uint8_t *bgrx, int width, int height)
{
    if (!bgrx || width < 1 || height < 1) {
        SetRgbFrame(nullptr, 1, width, height);
        return;
    }
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    uint8_t *out = rgb.data();
    const uint8_t *end = bgrx + size_t(width) * size_t(height) * 4;
    for (const uint8_t *p = bgrx; p != end; p += 4, out += 3) {
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
    }
    // The buffer ends with this call, so the sink must copy it.
    SetRgbFrame(rgb.data(), 1, width, height);
}
