/*
 * Derives a contrast stretch from a sampled histogram and applies it in integer arithmetic. The
 * histogram step also gives the frame mean, the map step finds low and high cuts, and the
 * parameter step packs an offset with a gain in 1/256 gray level per raw step; the gray conversion
 * runs all three in that order for each frame. A separate step lays out a gray picture as planar
 * YUV 4:2:0.
 */
#include "RawAutoGain.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int BinOffset = 8192;
}

int qj_RawAutoGainHistogram(const int16_t *frame, uint16_t *histogram, int width, int height)
{
    if (!frame || !histogram)
        return 0;
    std::memset(histogram, 0, sizeof(uint16_t) * RawHistogramBins);
    int64_t sum = 0;
    int64_t count = 0;
    // Samples every second row and third column inside a border; a frame with at most 10 rows or
    // 20 columns gives no samples and a mean of 0.
    for (int y = 5; y < height - 5; y += 2) {
        const int16_t *row = frame + size_t(y) * size_t(width);
        for (int x = 10; x < width - 10; x += 3) {
            const int v = row[x];
            const int bin = std::clamp(v + BinOffset, 0, RawHistogramBins - 1);
            // Saturate rather than wrap: large frames can put more than 65,535 samples in a bin.
            if (histogram[bin] != 0xFFFF)
                ++histogram[bin];
            sum += v;
            ++count;
        }
    }
    return count ? int(sum / count) : 0;
}

int qj_RawAutoGainMap(const uint16_t *histogram, int *high, int *low)
{
    if (!histogram)
        return 0;
    // The start values are crossed, so with too few samples low stays at or above high and the
    // result is 0. The end bins, which collect clamped values, are counted in neither pass.
    int lowBin = 16382;
    int64_t count = 0;
    int64_t index = 0;
    for (int b = 2; b <= 16381; ++b) {
        count += histogram[b];
        index += int64_t(histogram[b]) * b;
        if (count > 199) {
            // The cut is the mean bin of the lowest 200 or more samples: 150 in bin 8200 and 100
            // in bin 8210 give 8204, which is raw 12.
            lowBin = int(index / count);
            break;
        }
    }
    int highBin = 2;
    count = 0;
    index = 0;
    for (int b = 16382; b >= 3; --b) {
        count += histogram[b];
        index += int64_t(histogram[b]) * b;
        if (count > 99) {
            highBin = int(index / count);
            break;
        }
    }
    if (lowBin >= highBin)
        return 0;
    if (high)
        *high = highBin - BinOffset;
    if (low)
        *low = lowBin - BinOffset;
    return 1;
}

uint32_t qj_RawAutoGainParams(int high, int low, int mean, int gainRequest, int mode)
{
    if (low >= high)
        return 0;
    // 65280 is 255 * 256, so this gain spreads the span over the gray range: cuts 500 and 200
    // allow 217, and a request of 256 is lowered to that.
    const int limit = 65280 / (high - low);
    int gain = gainRequest;
    if (gainRequest >= limit)
        gain = std::max(limit, 2);
    if (gain < 1)
        gain = 1; // a zero or negative request has no meaning as a divisor
    int offset = 0;
    switch (mode) {
    case 0:
    case 2:
        // Puts the midpoint of the cuts near gray 128: in the example the offset is 350 - 151 =
        // 199, and raw 350 maps to (151 * 217) >> 8 = 127.
        offset = ((high + low) >> 1) + (-32768 / gain);
        break;
    case 1:
    case 3:
        offset = mean + (-32768 / gain);
        break;
    default:
        offset = 0;
        break;
    }
    return (uint32_t(uint16_t(int16_t(offset))) << 16) | uint16_t(gain);
}

int qj_RawAutoGainToGray8(uint8_t *out, const int16_t *frame, int width, int height,
                          int gainRequest, int mode)
{
    if (!out || !frame || width < 1 || height < 1)
        return 0;
    std::vector<uint16_t> histogram(RawHistogramBins);
    const int mean = qj_RawAutoGainHistogram(frame, histogram.data(), width, height);
    int high = 0;
    int low = 0;
    if (!qj_RawAutoGainMap(histogram.data(), &high, &low))
        return 0;
    const uint32_t params =
        qj_RawAutoGainParams(high, low, mean, std::clamp(gainRequest, 128, 1024), mode);
    // The cast through int16_t restores the sign of an offset packed as unsigned bits.
    const int offset = int16_t(uint16_t(params >> 16));
    const int gain = int(params & 0xFFFFu);
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(std::clamp(((int(frame[i]) - offset) * gain) >> 8, 0, 255));
    return 1;
}

int qj_GrayToYuv420(uint8_t *destination, const uint8_t *gray, int width, int height)
{
    if (!destination || !gray || width < 1 || height < 1)
        return 0;
    // The destination must hold the gray bytes plus two quarter-size chroma planes, 460,800 bytes
    // for 640 x 480; chroma 128 is neutral, so the picture stays gray.
    const size_t n = size_t(width) * size_t(height);
    std::memcpy(destination, gray, n);
    if (n > 15)
        std::memset(destination + n, 128, 2 * (n / 4));
    return 1;
}
