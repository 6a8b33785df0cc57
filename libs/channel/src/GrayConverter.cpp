#include "GrayConverter.h"

#include "PaletteTable.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kBins = 16384;
constexpr size_t kPictureBytes = 1u << 20;
}

GrayConverter::GrayConverter() : histogram(kBins), gray(kPictureBytes), rgb(3 * kPictureBytes) {}

int GrayConverter::GrayStretch(const uint16_t *frame, int w, int h)
{
    if (!frame || w <= 20 || h <= 11 || size_t(w) * size_t(h) > gray.size())
        return 0;
    std::fill(histogram.begin(), histogram.end(), 0);
    // Sampled as signed grays: bins are gray + 8192.
    long long sum = 0;
    long samples = 0;
    const int rows = (h - 11) / 2 + 1;
    std::vector<uint32_t> counts(kBins, 0);
    for (int r = 0; r < rows; ++r) {
        const int y = 5 + 2 * r;
        const int16_t *row = reinterpret_cast<const int16_t *>(frame) + size_t(y) * size_t(w);
        for (int x = 10; x < w - 10; x += 3) {
            int g = row[x];
            int bin = std::clamp(g + 8192, 0, kBins - 1);
            ++counts[size_t(bin)];
            sum += g;
            ++samples;
        }
    }
    for (int i = 0; i < kBins; ++i)
        histogram[size_t(i)] = uint16_t(std::min<uint32_t>(counts[size_t(i)], 0xFFFF));
    const double mean = samples ? double(sum) / double(samples) : 0.0;

    double low = 16382, high = 2;
    {
        long covered = 0;
        double weighted = 0;
        for (int b = 2; b < kBins; ++b) {
            covered += long(counts[size_t(b)]);
            weighted += double(b) * double(counts[size_t(b)]);
            if (covered >= 200) {
                low = weighted / double(covered);
                break;
            }
        }
    }
    {
        long covered = 0;
        double weighted = 0;
        for (int b = 16382; b >= 0; --b) {
            covered += long(counts[size_t(b)]);
            weighted += double(b) * double(counts[size_t(b)]);
            if (covered >= 100) {
                high = weighted / double(covered);
                break;
            }
        }
    }
    const size_t n = size_t(w) * size_t(h);
    if (low >= high) {
        std::memset(gray.data(), 0, n);
        return 1;
    }
    low -= 8192;
    high -= 8192;
    const double gain = 256.0 / (high - low) * (double(contrast) / 130.0 + 1.0);
    const int16_t *px = reinterpret_cast<const int16_t *>(frame);
    for (size_t i = 0; i < n; ++i) {
        const double v = gain * (double(px[i]) - mean) + 128.0 + double(brightness);
        gray[i] = uint8_t(int(std::clamp(v, 0.0, 255.0)));
    }
    return 1;
}

int GrayConverter::GrayToColour(int palette, const uint8_t *picture, int rows, int columns, int byteOrder)
{
    if (!picture || rows <= 0 || columns <= 0 || palette < 0 || palette > 8)
        return 0;
    const size_t n = size_t(rows) * size_t(columns);
    if (n * 3 > rgb.size())
        return 0;
    const uint8_t *table = PaletteRow(palette);
    uint8_t *out = rgb.data();
    if (byteOrder == 0) {
        for (size_t i = 0; i < n; ++i)
            std::memcpy(out + 3 * i, table + 3 * picture[i], 3);
    } else {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t *e = table + 3 * picture[i];
            out[3 * i] = e[2];
            out[3 * i + 1] = e[1];
            out[3 * i + 2] = e[0];
        }
    }
    return 1;
}
