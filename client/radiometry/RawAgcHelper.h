#pragma once

#include <cstdint>
#include <vector>

// The video decoder's simple AGC for raw frames: histogram cuts, a linear map around the
// frame mean into its own gray buffer, and palette colouring into its colour buffer.
// Owned and used by one decoder thread.
class RawAgcHelper
{
public:
    static constexpr int MaxGrayPixels = 1048576;  // 1 MiB gray buffer
    static constexpr int MaxColourPixels = 349525; // 1 MiB colour buffer, 3 bytes a pixel

    // Allocates the histogram (32 KiB), the gray (1 MiB) and the colour (1 MiB) buffers.
    void Init();
    void Free();

    // 1 on success; 0 without buffers or frame, for a size below 1 or above 1,048,576
    // pixels. Each pixel becomes clamp(trunc(256 / (high - low) * (v - mean) + 128), 0, 255).
    // When the cuts fail (uniform or too small a frame) the picture is mid-gray (128).
    int ToGray8(const int16_t *frame, int width, int height);

    // Colours a gray picture with palette 0 to 8 of the palette table into the colour buffer,
    // B, G, R per pixel (R, G, B when rgbOrder is set). 0 for a null picture, a size below 1,
    // a palette outside 0 to 8, a frame larger than the colour buffer, or no buffers.
    int ApplyPalette(const uint8_t *gray, int width, int height, int palette, bool rgbOrder);

    const uint8_t *GetGray8() const { return m_gray.empty() ? nullptr : m_gray.data(); }
    const uint8_t *GetColour() const { return m_colour.empty() ? nullptr : m_colour.data(); }

private:
    std::vector<uint16_t> m_histogram;
    std::vector<uint8_t> m_gray;
    std::vector<uint8_t> m_colour;
};
