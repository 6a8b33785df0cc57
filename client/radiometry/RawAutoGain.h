#pragma once

#include <cstdint>

// Light ways of turning a raw frame (signed 16-bit values of about 14 significant bits,
// -8,192 to 8,191) into 8-bit gray from a sampled histogram: robust low and high cuts, an
// integer gain and offset.

constexpr int RawHistogramBins = 16384;

// Clears the histogram (16,384 bins; value v counts in bin v + 8,192, clamped to 0 and
// 16,383) and fills it from a sample of the frame: rows 5, 7, 9, ... below height - 5 and
// in each columns 10, 13, 16, ... below width - 10. Returns the integer mean of the sampled
// values (0 for an empty sample, or when a pointer is null).
int qj_RawAutoGainHistogram(const int16_t *frame, uint16_t *histogram, int width, int height);

// Low cut (mean of the lowest 200 samples from bin 2 up) and high cut (mean of the highest
// 100 samples from bin 16,382 down), as raw values. 0 when the histogram is null or the low
// cut is not below the high cut; the outputs are then not written.
int qj_RawAutoGainMap(const uint16_t *histogram, int *high, int *low);

// Offset in the upper 16 bits, gain (Q8) in the lower 16 bits; 0 when low >= high.
// Modes 0 and 2 centre the range, 1 and 3 the mean, other modes use offset 0.
uint32_t qj_RawAutoGainParams(int high, int low, int mean, int gainRequest, int mode);

// Histogram, cuts and parameters as above, then out = clamp(((v - offset) * gain) >> 8,
// 0, 255) for every pixel; the gain request is limited to 128..1,024. 1 on success, 0 for
// a null buffer, a frame too small to sample or failing cuts.
int qj_RawAutoGainToGray8(uint8_t *out, const int16_t *frame, int width, int height,
                          int gainRequest, int mode);

// Copies the gray picture as the luminance plane and, above 15 pixels, appends two chroma
// planes of width * height / 4 bytes of 128. 1 on success, 0 for null buffers.
int qj_GrayToYuv420(uint8_t *destination, const uint8_t *gray, int width, int height);
