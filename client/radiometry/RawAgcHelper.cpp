/*
 * Turns raw frames into gray and coloured pictures in buffers the object keeps between frames.
 * Init has to come before the two conversions, which return 0 without it. Colouring reads the gray
 * picture the caller passes in, not the object's own gray buffer by itself.
 */
#include "RawAgcHelper.h"

#include "PaletteLookup.h"
#include "PaletteTable.h"
#include "RawAutoGain.h"

#include <algorithm>
#include <cstring>

void RawAgcHelper::Init()
{
    m_histogram.assign(RawHistogramBins, 0);
    m_gray.assign(size_t(MaxGrayPixels), 0);
    m_colour.assign(size_t(MaxGrayPixels), 0);
}

void RawAgcHelper::Free()
{
    // Swapping with an empty vector gives the memory back, which clear() would not; pointers
    // fetched earlier become invalid.
    std::vector<uint16_t>().swap(m_histogram);
    std::vector<uint8_t>().swap(m_gray);
    std::vector<uint8_t>().swap(m_colour);
}

int RawAgcHelper::ToGray8(const int16_t *frame, int width, int height)
{
    if (m_histogram.empty() || m_gray.empty() || !frame || width < 1 || height < 1
        || int64_t(width) * height > MaxGrayPixels)
        return 0;
    const size_t n = size_t(width) * size_t(height);
    const int mean = qj_RawAutoGainHistogram(frame, m_histogram.data(), width, height);
    int high = 0;
    int low = 0;
    if (!qj_RawAutoGainMap(m_histogram.data(), &high, &low)) {
        std::memset(m_gray.data(), 128, n);
        return 1;
    }
    // Working cuts mean high is above low, so the divisor is not zero. With high 500 and low 244
    // the factor is 1 and a pixel 10 above the mean becomes 138.
    const double factor = 256.0 / double(high - low);
    for (size_t i = 0; i < n; ++i) {
        const double v = factor * double(int(frame[i]) - mean) + 128.0;
        m_gray[i] = uint8_t(std::clamp(v, 0.0, 255.0));
    }
    return 1;
}

int RawAgcHelper::ApplyPalette(const uint8_t *gray, int width, int height, int palette, bool rgbOrder)
{
    // A 1024 x 768 frame passes the gray limit but is refused here, since three bytes a pixel
    // would overrun the colour buffer.
    if (!gray || width < 1 || height < 1 || palette < 0 || palette > 8 || m_colour.empty()
        || int64_t(width) * height > MaxColourPixels)
        return 0;
    const size_t n = size_t(width) * size_t(height);
    PaletteLookup::fromTriples(PaletteRow(palette), rgbOrder).toTriples(gray, n, m_colour.data());
    return 1;
}
