#pragma once

#include <cstdint>

// The steps of the raw-frame pipeline, callable on their own. Frames are corrected 16-bit
// values (s16), width × height pixels, row after row. Every step works in place unless it
// says otherwise and allocates nothing; work buffers are handed in by the caller.
//
// Arithmetic that the steps keep "to 16 bits" saturates rather than wraps, so an extreme
// pixel never flips to the opposite end of the range.

namespace rawsteps {

constexpr int HistogramBins = 32768;
constexpr int HistogramCentreBin = 16384;
constexpr int HistogramBinLimit = 65530;

// Smallest frame the pipeline accepts: the 16-pixel stripe window, the 18-pixel header and
// the column stretch (10 dropped pixels) all need some width; the neighbourhoods need rows.
constexpr int MinWidth = 20;
constexpr int MinHeight = 3;

inline int16_t saturate16(int32_t v)
{
    return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// Non-uniformity correction: out[i] = gain[i] × (raw[i] − offset[i]) >> 14 (Q14 gains).
void correctNonUniformity(int16_t *out, const uint16_t *raw, const int16_t *gain,
                          const uint16_t *offset, int pixels);

// The first 18 pixels of row 0 carry the packet header; they take the values of row 1.
void removeHeader(int16_t *frame, int width, int height);

// Averages each pixel with the previous frame where their difference is below threshold,
// then stores the frame as the next previous frame.
void temporalFilter(int16_t *frame, int16_t *previous, int width, int height, int threshold);

// Every pixel marked non-zero in the map takes the value of its first unmarked neighbour in
// a fixed order per position; values are read as already replaced in scan order. The four
// corners stay as they are.
void replaceBadPixels(int16_t *frame, const uint16_t *map, int width, int height);

// Work buffers of the column-stripe removal: per-column sums and a window row (int32, width
// entries each) and a residual frame (s16, width × height).
struct StripeBuffers
{
    int32_t *columnSums;
    int32_t *window;
    int16_t *residual;
};

// Subtracts each column's mean residual against a 16-pixel running mean; residuals above 11
// (single hot or cold pixels) are left out.
void removeColumnStripes(int16_t *frame, int width, int height, int limit, const StripeBuffers &work);
void removeColumnStripesIf(int16_t *frame, int width, int height, int limit, const StripeBuffers &work, int on);

// Inner pixels become the integer mean of themselves and their four direct neighbours;
// copy is a work frame of the same size.
void smoothFrame(int16_t *frame, int16_t *copy, int width, int height);
void smoothFrameIf(int16_t *frame, int16_t *copy, int width, int height, int on);

// Drops the first 10 pixels of each row and refills the row to its width, doubling one pixel
// (preceded by the mean with its left neighbour) after every (width − 10) ÷ 10 copied ones.
// row is a work row of width entries.
void stretchColumns(int16_t *frame, int16_t *row, int width, int height);

// detail = clamp((strength × (pixel − mean of 8 neighbours)) >> 3, −40, 40) for inner pixels,
// 0 on the border and everywhere for strength 0.
void buildDetailLayer(int16_t *detail, const int16_t *frame, int width, int height, int strength);

struct AgcRange
{
    int minimum;
    int maximum;
    int centre;
};

// Plateau histogram equalisation: fills histogram (32,768 bins) and lut (32,768 entries)
// and returns the display range and the histogram centre.
AgcRange buildAgcLut(const int16_t *frame, int pixels, uint16_t *histogram, uint8_t *lut);

struct LinearStretch
{
    int offset;
    int gain; // Q8
};

// The linear stretch from the display range: gain 668 around the middle − 45 for spans of
// 89 or less, else 60,160 ÷ span (at least 128 in AGC mode 2).
LinearStretch linearStretch(const AgcRange &range, int agcMode);

// Grey values: the table (mode 0) or the linear stretch (modes 1 to 3), plus detail, in 0..255.
void mapToGrey(uint8_t *out, const int16_t *frame, const int16_t *detail, int pixels, int agcMode,
               const uint8_t *lut, int centre, const LinearStretch &stretch);

// Shifts the 10-entry history, appends the frame mean and pulls every grey value back by the
// difference to the history's mean. Returns that correction.
int stabiliseBrightness(uint8_t *grey, int pixels, int16_t history[10]);

} // namespace rawsteps
