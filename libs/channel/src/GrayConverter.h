#pragma once

#include <cstdint>
#include <vector>

// Stretches raw 16-bit frames to 8-bit pictures (sampled histogram, brightness and contrast)
// and colours them through the first nine palettes.
struct GrayConverter
{
    std::vector<uint16_t> histogram;   // 16384 bins
    std::vector<uint8_t> gray;         // 1 MiB 8-bit picture
    std::vector<uint8_t> rgb;          // 1 MiB... grown to w*h*3 when needed
    int32_t brightness = 0;
    int32_t contrast = 0;

    GrayConverter();
    // 1 on success (a flat frame gives an all-zero picture); 0 for sizes the buffers miss.
    int GrayStretch(const uint16_t *frame, int width, int height);
    // Colours `picture` (rows x columns) into `rgb`; 0 for null, non-positive sizes or p > 8.
    int GrayToColour(int palette, const uint8_t *picture, int rows, int columns, int byteOrder);
};
