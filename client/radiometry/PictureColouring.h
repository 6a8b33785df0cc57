#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

class QImage;

// Stretch of a raw frame to 8-bit gray and colouring with a palette.

// Gain and offset of the stretch from the low and high cut levels (raw units):
// gain 220 / (high - low) when the span, as a signed 16-bit value, is above 79, else 2.75;
// offset (high + low) / 2 - 5 * (high - low) / 8 in integers, stored as 16 bits.
struct GrayStretch
{
    float gain = 2.75f;
    int16_t offset = 0;

    static GrayStretch fromCuts(int high, int low);
    // v = gain * (raw - offset), truncated toward zero and clamped to 0..255.
    uint8_t map(int16_t raw) const
    {
        const float v = gain * float(int(raw) - int(offset));
        return v >= 255.0f ? uint8_t(255) : v <= 0.0f ? uint8_t(0) : uint8_t(int(v));
    }
};

// The stretch of a frame: its histogram cuts, or, when the frame gives none (uniform or too
// small to sample), a fixed window of 80 raw steps around the frame's mean.
GrayStretch StretchForFrame(const int16_t *raw, int width, int height, uint16_t *histogram);

// Stretches the frame (height rows of width values) to a new 8-bit single-channel picture.
// `histogram` is the caller's buffer of 16,384 counters, reused frame after frame.
cv::Mat RawToGray8(const int16_t *raw, int width, int height, uint16_t *histogram);
// The same into `target`, re-created only when it is not already 8-bit, one channel, that size.
void RawToGray8Into(cv::Mat &target, const int16_t *raw, int width, int height, uint16_t *histogram);

// The stretch's gray level for every raw value, indexed by the raw value as 16 unsigned
// bits. The table belongs to the calling thread and stays valid until its next call.
const uint8_t *StretchTable(const GrayStretch &stretch);

// Smallest and largest of `count` raw values; the outputs are left alone when there are none.
void RawMinMax(const int16_t *raw, size_t count, int16_t *minimum, int16_t *maximum);

// A new 16-bit signed single-channel picture holding a copy of the values.
cv::Mat Raw16ToMat(const int16_t *raw, int width, int height);

// A new 3-channel picture (blue, green, red) with gray level v replaced by colour v of
// palette `index` of PaletteList; a gray three-channel picture when the index is not 0 to 14
// or the palette is not loaded.
cv::Mat ApplyPalette(const cv::Mat &gray, int index);

// The colours of ApplyPalette written into `target` as QImage::Format_RGB32 (the form Qt
// paints on and the picture encoder reads); the target is re-created only when its size or
// format differ.
void ApplyPaletteRgb32(const cv::Mat &gray, int index, QImage *target);

// RawToGray8 and ApplyPaletteRgb32 in one pass, without the gray picture between them.
void RawToRgb32(const int16_t *raw, int width, int height, uint16_t *histogram, int index, QImage *target);

// As ApplyPalette, with a manual window: levels below `low` take colour 0, levels at or
// above `high` colour 255, the others their own colour (not re-stretched).
cv::Mat ApplyPaletteRange(const cv::Mat &gray, int index, int high, int low);

// A quarter turn in place: clockwise when `direction` is 0, counter-clockwise otherwise.
void RotateMat90(cv::Mat &picture, int direction);
