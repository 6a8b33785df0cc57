/*
 * Turns raw 16-bit frames into 8-bit grey pictures in steps that work on buffers owned by the
 * caller. The first steps correct the frame: gain and offset, header, noise, bad pixels and column
 * stripes. From the corrected frame come a histogram table, a linear window and a detail layer,
 * which mapToGrey combines into grey values. The state carried from one frame to the next is the
 * previous frame and the brightness history, both passed in. The table and the centre used by
 * mapToGrey must come from the same buildAgcLut call.
 */
#include "RawPipelineSteps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The whole-frame loops get an AVX2 version next to the baseline one, chosen at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define RAW_FRAME_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define RAW_FRAME_LOOP
#endif

namespace rawsteps {

// A gain of 16384 is 1.0, so raw 5000 with offset 4800 gives 200, and a gain of 24576 (1.5) gives
// 300. The shifted product can reach about 131,000 in magnitude, hence the saturation. The shift
// rounds negative results down.
RAW_FRAME_LOOP
void correctNonUniformity(int16_t *out, const uint16_t *raw, const int16_t *gain,
                          const uint16_t *offset, int pixels)
{
    for (int i = 0; i < pixels; ++i) {
        const int32_t diff = int32_t(raw[i]) - int32_t(offset[i]);
        // |gain × diff| < 2^31 for every s16 gain and u16 difference.
        out[i] = saturate16((int32_t(gain[i]) * diff) >> 14);
    }
}

void removeHeader(int16_t *frame, int width, int height)
{
    // The replacement values come from row 1, so a single row has no source.
    if (height < 2)
        return;
    // Limiting the copy to the width keeps it inside row 0 and keeps source and destination from
    // overlapping.
    std::memcpy(frame, frame + width, sizeof(int16_t) * size_t(std::min(width, 18)));
}

// The filtered value is what gets stored, so a steady scene keeps averaging over many frames:
// previous 100 and new 108 give 104, and the next frame is compared with 104. The limits are
// strict: at threshold 12 a difference of 11 is averaged, while 12 passes unchanged and restarts
// the average there, so moving edges do not smear.
RAW_FRAME_LOOP
void temporalFilter(int16_t *frame, int16_t *previous, int width, int height, int threshold)
{
    const int pixels = width * height;
    for (int i = 0; i < pixels; ++i) {
        const int32_t s = frame[i];
        const int32_t p = previous[i];
        const int32_t d = s - p;
        const int32_t v = (d < threshold && d > -threshold) ? (s + p) >> 1 : s;
        frame[i] = int16_t(v);
        previous[i] = int16_t(v);
    }
}

namespace {
struct Offset
{
    int dy, dx;
};
constexpr Offset Left{0, -1}, Right{0, 1}, Above{-1, 0}, Below{1, 0};
constexpr Offset AboveLeft{-1, -1}, AboveRight{-1, 1}, BelowLeft{1, -1}, BelowRight{1, 1};

// The order within each list is the order of preference. A list names only neighbours that exist
// at its position, which is why fill needs no bounds checks.
constexpr Offset FirstRow[] = {Left, Right, Below, BelowLeft, BelowRight};
constexpr Offset FirstColumn[] = {AboveRight, Right, Below, BelowRight};
constexpr Offset Inner[] = {Left, Above, Right, Below, AboveLeft, AboveRight, BelowLeft, BelowRight};
constexpr Offset LastColumn[] = {Left, Above, Below, AboveLeft, BelowLeft};
constexpr Offset LastRow[] = {Left, Above, Right, AboveLeft, AboveRight};

// If every listed neighbour is marked too, the fallback is copied regardless of its mark. Left and
// Above come earlier in the scan, so they normally hold a replaced value by then; a marked corner
// is the exception, as corners are not replaced.
template <size_t N>
void fill(int16_t *frame, const uint16_t *map, int width, int y, int x, const Offset (&order)[N], Offset fallback)
{
    for (const Offset &o : order) {
        const int j = (y + o.dy) * width + x + o.dx;
        if (map[j] == 0) {
            frame[y * width + x] = frame[j];
            return;
        }
    }
    frame[y * width + x] = frame[(y + fallback.dy) * width + x + fallback.dx];
}
} // namespace

void replaceBadPixels(int16_t *frame, const uint16_t *map, int width, int height)
{
    // Smaller frames would lack the neighbours that the lists assume.
    if (width < 3 || height < 3)
        return;
    for (int y = 0; y < height; ++y) {
        const uint16_t *row = map + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            // Tests four map entries at once, since marked pixels are usually few. The condition
            // keeps the read inside the row, and memcpy allows any alignment. Adding 3 plus the
            // loop's own increment moves on by four; if one of the four is marked, the scan
            // advances by a single pixel instead.
            if (x + 4 <= width) {
                uint64_t four;
                std::memcpy(&four, row + x, sizeof four);
                if (four == 0) {
                    x += 3;
                    continue;
                }
            }
            if (row[x] == 0)
                continue;
            const bool lastColumn = x == width - 1;
            if (y == 0) {
                if (x != 0 && !lastColumn)
                    fill(frame, map, width, y, x, FirstRow, Left);
            } else if (y == height - 1) {
                if (x != 0 && !lastColumn)
                    fill(frame, map, width, y, x, LastRow, Left);
            } else if (x == 0) {
                fill(frame, map, width, y, x, FirstColumn, Above);
            } else if (lastColumn) {
                fill(frame, map, width, y, x, LastColumn, Left);
            } else {
                fill(frame, map, width, y, x, Inner, Left);
            }
        }
    }
}

// Works in two passes: the first measures residuals for all inner rows, the second subtracts. The
// frame stays unchanged during the first pass, so the column means do not depend on corrections
// already made.
RAW_FRAME_LOOP
void removeColumnStripes(int16_t *frame, int width, int height, int limit, const StripeBuffers &work)
{
    if (width < 16 || height < 3)
        return;
    int32_t *sums = work.columnSums;
    int16_t *residual = work.residual;
    std::fill(sums, sums + width, 0);
    std::fill(residual, residual + width, 0);
    // The first and last rows are not measured, yet the second pass reads their residuals. They
    // must be cleared because the buffer still holds the previous frame's values.
    std::fill(residual + size_t(height - 1) * width, residual + size_t(height) * width, 0);

    int32_t *window = work.window;
    for (int y = 1; y < height - 1; ++y) {
        const int16_t *p = frame + size_t(y) * width;
        int16_t *r = residual + size_t(y) * width;
        // Sums of 16 pixels starting at each column, built by doubling: 2, 4, 8, 16 wide.
        const int sums16 = width - 15;
        // Each pass runs upwards and adds an entry further right that the same pass has not yet
        // changed, so no second buffer is needed. At width 20 the valid 16-pixel sums are
        // window[0] to window[4], the last covering columns 4 to 19.
        for (int j = 0; j < width - 1; ++j)
            window[j] = int32_t(p[j]) + p[j + 1];
        for (int j = 0; j < width - 3; ++j)
            window[j] += window[j + 2];
        for (int j = 0; j < width - 7; ++j)
            window[j] += window[j + 4];
        for (int j = 0; j < sums16; ++j)
            window[j] += window[j + 8];
        // The outer eight columns on either side have no centred window, so they are compared with
        // the first or last full one. Their residuals are clamped to the limit, however large they
        // are.
        const int32_t firstMean = window[0] / 16;
        const int32_t lastMean = window[width - 16] / 16;

        for (int j = 0; j < 8; ++j) {
            const int32_t g = std::clamp(p[j] - firstMean, -limit, limit);
            r[j] = int16_t(g);
            sums[j] += g;
        }
        // Column j is compared with the mean of columns j − 7 .. j + 8.
        for (int j = 8; j < width - 8; ++j) {
            const int32_t g = p[j] - window[j - 7] / 16;
            const int32_t a = g < 0 ? -g : g;
            const int32_t cut = g < 0 ? -limit : limit;
            // With limit 6, a residual of 4 stays 4, 9 becomes 6 and -9 becomes -6, while 12
            // counts as 0 so that a single outlier does not shift the column's mean.
            const int32_t v = a <= limit ? g : (a <= 11 ? cut : 0);
            r[j] = int16_t(v);
            sums[j] += v;
        }
        for (int j = std::max(8, width - 8); j < width; ++j) {
            const int32_t g = std::clamp(p[j] - lastMean, -limit, limit);
            r[j] = int16_t(g);
            sums[j] += g;
        }
    }

    // Only the inner rows were summed; the height check at the top keeps this at 1 or more. The
    // division truncates, so a column whose sum is smaller than the row count gets no correction.
    const int32_t rows = height - 2;
    for (int j = 0; j < width; ++j)
        sums[j] /= rows;

    for (int y = 0; y < height; ++y) {
        int16_t *p = frame + size_t(y) * width;
        const int16_t *r = residual + size_t(y) * width;
        for (int j = 0; j < width; ++j) {
            // With a column mean of 4, a pixel residual of 2 takes off 2 and a residual of 6 takes
            // off 4. With a mean of -4, a residual of -2 takes off -2.
            const int32_t mean = sums[j];
            const int32_t res = r[j];
            // Where the pixel's own residual is smaller than the column's, only that is taken.
            const int32_t s = ((res >= 1 && res < mean) || (res <= 0 && mean < res)) ? res : mean;
            p[j] = saturate16(p[j] - s);
        }
    }
}

void removeColumnStripesIf(int16_t *frame, int width, int height, int limit, const StripeBuffers &work, int on)
{
    if (on)
        removeColumnStripes(frame, width, height, limit, work);
}

RAW_FRAME_LOOP
void smoothFrame(int16_t *frame, int16_t *copy, int width, int height)
{
    if (width < 3 || height < 3)
        return;
    // The sums read from the copy, because the row above in frame has already been smoothed.
    // Border pixels are not written and keep their values.
    std::memcpy(copy, frame, sizeof(int16_t) * size_t(width) * height);
    for (int y = 1; y < height - 1; ++y) {
        const int16_t *c = copy + size_t(y) * width;
        const int16_t *u = c - width;
        const int16_t *d = c + width;
        int16_t *o = frame + size_t(y) * width;
        for (int x = 1; x < width - 1; ++x)
            o[x] = int16_t((int32_t(c[x]) + c[x - 1] + c[x + 1] + u[x] + d[x]) / 5);
    }
}

void smoothFrameIf(int16_t *frame, int16_t *copy, int width, int height, int on)
{
    if (on)
        smoothFrame(frame, copy, width, height);
}

void stretchColumns(int16_t *frame, int16_t *row, int width, int height)
{
    // Below 20 columns the interval would be 0, the counter would not match it, and the row would
    // not be refilled.
    if (width < 20)
        return;
    // At width 640 this is 63: the 630 remaining pixels contain 10 intervals, and the 10 doubled
    // pixels bring the row back to 640.
    const int every = (width - 10) / 10;
    for (int y = 0; y < height; ++y) {
        int16_t *p = frame + size_t(y) * width;
        // The write position catches up with the read position towards the end of the row, so the
        // source must be a copy.
        std::memcpy(row, p, sizeof(int16_t) * size_t(width));
        int out = 0;
        int copied = 0;
        for (int m = 10; m < width && out < width; ++m) {
            p[out++] = row[m];
            if (++copied == every) {
                copied = 0;
                // The row may already be full after the ordinary copy; there is then no room for
                // the doubled pixel.
                if (out < width) {
                    p[out - 1] = int16_t((int32_t(row[m]) + row[m - 1]) / 2);
                    p[out++] = row[m];
                }
            }
        }
    }
}

// Strength counts in eighths, so 8 adds the plain difference. At strength 16 a pixel of 110 among
// neighbours averaging 100 gives (16 * 10) >> 3 = 20.
RAW_FRAME_LOOP
void buildDetailLayer(int16_t *detail, const int16_t *frame, int width, int height, int strength)
{
    const size_t pixels = size_t(width) * height;
    if (strength == 0 || width < 3 || height < 3) {
        std::fill(detail, detail + pixels, 0);
        return;
    }
    // The border has no full neighbourhood, and mapToGrey adds detail to every pixel, so old
    // values here would show up in the picture.
    std::fill(detail, detail + width, 0);
    std::fill(detail + pixels - width, detail + pixels, 0);
    for (int y = 1; y < height - 1; ++y) {
        const int16_t *c = frame + size_t(y) * width;
        const int16_t *u = c - width;
        const int16_t *d = c + width;
        int16_t *o = detail + size_t(y) * width;
        o[0] = 0;
        o[width - 1] = 0;
        for (int x = 1; x < width - 1; ++x) {
            const int32_t sum = int32_t(u[x - 1]) + u[x] + u[x + 1] + c[x - 1] + c[x + 1] + d[x - 1] + d[x] + d[x + 1];
            // Saturating the product to 16 bits first would not change the clamped result.
            const int32_t v = (strength * (c[x] - (sum >> 3))) >> 3;
            o[x] = int16_t(std::clamp(v, -40, 40));
        }
    }
}

AgcRange buildAgcLut(const int16_t *frame, int pixels, uint16_t *histogram, uint8_t *lut)
{
    AgcRange range{0, 0, 0};
    int64_t total = 0;
    int count = 0;
    // The centre is the mean of a sample, every eighth pixel and at most 65,536 of them.
    for (int i = 4; i < pixels && count < 65536; i += 8, ++count)
        total += frame[i];
    const int centre = count ? int(total / count) : 0;
    range.centre = centre;

    std::memset(histogram, 0, sizeof(uint16_t) * HistogramBins);
    // Places the frame mean in the middle bin. mapToGrey computes the same shift from the returned
    // centre.
    const int base = HistogramCentreBin - centre;
    for (int i = 2; i < pixels; i += 2) {
        // The spread of a 16-bit frame can exceed the bins on both sides.
        const int bin = std::clamp(base + frame[i], 0, HistogramBins - 1);
        // Stops short of 65,535 so that the 16-bit count cannot wrap to 0 in a uniform frame.
        if (histogram[bin] < HistogramBinLimit)
            ++histogram[bin];
    }

    // Finds the bin at which 100 samples have been counted from below, and further down the one at
    // which 400 have been counted from above. Bin 0 and the last bin are left out of their own
    // search, because they also collect clamped values.
    int low = HistogramBins;
    int running = 1;
    for (int b = 1; b < HistogramBins; ++b) {
        running += histogram[b];
        if (running > 100) {
            low = b;
            break;
        }
    }
    int high = -1;
    running = 1;
    for (int b = HistogramBins - 2; b >= 0; --b) {
        running += histogram[b];
        if (running > 400) {
            high = b;
            break;
        }
    }
    // Reached with too few samples or with nearly uniform frames, where both searches can stop in
    // the same bin. The full range then stands in, which keeps the span positive.
    if (high < 0 || low >= high) {
        low = 0;
        high = HistogramBins - 1;
    }
    range.minimum = centre + low - HistogramCentreBin;
    range.maximum = centre + high - HistogramCentreBin;

    // Plateau: the histogram keeps the limited bins from here on.
    int g = 2;
    for (int b = 0; b < HistogramBins; ++b) {
        // Capping at 16 keeps a large even area from taking most of the grey levels. It must
        // follow the range search, which needs the real counts.
        if (histogram[b] > 16)
            histogram[b] = 16;
        g += histogram[b];
    }
    int median = 0;
    running = 2;
    for (int b = 0; b < HistogramBins; ++b) {
        running += histogram[b];
        if (running >= g / 2) {
            median = b;
            break;
        }
    }
    int mid = 128;
    // Few filled bins mean little contrast, so the output range is kept narrow. With g = 400, mid
    // is 80 and the divisor is 1600, so 200 counts on either side reach about 53 and 113 instead
    // of spreading noise over the full scale. At 1599, mid is 127, which joins smoothly to 128.
    if (g <= 1599) {
        mid = g / 25 + 64;
        g = 1600;
    }

    lut[0] = 0;
    int t = 0;
    // Grey values run outwards from the median using cumulative counts. With half the counts on
    // each side, the dark end reaches about 128 - 110 = 18, and the bright end 128 + 132, which is
    // clamped to 255.
    for (int b = median; b >= 1; --b) {
        t += histogram[b];
        lut[b] = uint8_t(std::max(0, mid - t * 220 / g));
    }
    t = 0;
    for (int b = median + 1; b < HistogramBins; ++b) {
        t += histogram[b];
        lut[b] = uint8_t(std::min(255, mid + t * 265 / g));
    }
    return range;
}

LinearStretch linearStretch(const AgcRange &range, int agcMode)
{
    const int span = range.maximum - range.minimum;
    // Fixing the gain keeps sensor noise in flat scenes from being stretched further. The switch
    // is seamless, as 60160 / 90 is also 668.
    if (span <= 89)
        return {(range.maximum + range.minimum) / 2 - 45, 668};
    // A range of 1000 to 1200 gives gain 300 and offset 980, so pixel 1000 maps to 23 and pixel
    // 1200 to 257, which mapToGrey clamps to 255. In mode 2 the margin below the minimum is at
    // most 47.
    LinearStretch s{0, 60160 / span};
    if (agcMode == 2) {
        s.gain = std::max(s.gain, 128);
        s.offset = range.minimum - std::min(span, 470) / 10;
    } else {
        s.offset = range.minimum - span / 10;
    }
    return s;
}

RAW_FRAME_LOOP
void mapToGrey(uint8_t *out, const int16_t *frame, const int16_t *detail, int pixels, int agcMode,
               const uint8_t *lut, int centre, const LinearStretch &stretch)
{
    if (agcMode == 0) {
        const int base = HistogramCentreBin - centre;
        for (int i = 0; i < pixels; ++i) {
            const int k = std::clamp(frame[i] + base, 0, HistogramBins - 1);
            out[i] = uint8_t(std::clamp(lut[k] + detail[i], 0, 255));
        }
        return;
    }
    // 32-bit products: a pixel far above the window shows white, never wraps to black.
    for (int i = 0; i < pixels; ++i) {
        const int32_t v = (((int32_t(frame[i]) - stretch.offset) * stretch.gain) >> 8) + detail[i];
        out[i] = uint8_t(std::clamp(v, 0, 255));
    }
}

// The new mean is part of the history it is compared with. After ten entries of 128, a frame mean
// of 138 gives 1290 / 10 = 129, so 9 is subtracted. The history keeps the uncorrected 138, so a
// lasting change comes through gradually over ten frames instead of as a jump.
RAW_FRAME_LOOP
int stabiliseBrightness(uint8_t *grey, int pixels, int16_t history[10])
{
    int64_t sum = 0;
    for (int i = 0; i < pixels; ++i)
        sum += grey[i];
    const int t = pixels ? int(sum / pixels) : 0;
    int historySum = 0;
    for (int k = 0; k < 9; ++k) {
        history[k] = history[k + 1];
        historySum += history[k];
    }
    history[9] = int16_t(t);
    historySum += t;
    const int correction = t - historySum / 10;
    if (correction != 0) {
        for (int i = 0; i < pixels; ++i)
            grey[i] = uint8_t(std::clamp(grey[i] - correction, 0, 255));
    }
    return correction;
}

} // namespace rawsteps
