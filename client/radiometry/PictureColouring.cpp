#include "PictureColouring.h"

#include "Palettes.h"
#include "RawAutoGain.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cstring>

GrayStretch GrayStretch::fromCuts(int high, int low)
{
    GrayStretch s;
    const int d = high - low;
    s.gain = int16_t(d) > 79 ? 220.0f / float(d) : 2.75f;
    s.offset = int16_t((high + low) / 2 - (5 * d) / 8);
    return s;
}

GrayStretch StretchForFrame(const int16_t *raw, int width, int height, uint16_t *histogram)
{
    qj_RawAutoGainHistogram(raw, histogram, width, height);
    int high = 0;
    int low = 0;
    if (qj_RawAutoGainMap(histogram, &high, &low))
        return GrayStretch::fromCuts(high, low);
    int64_t sum = 0;
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i)
        sum += raw[i];
    const int mean = n ? int(sum / int64_t(n)) : 0;
    return GrayStretch::fromCuts(mean + 40, mean - 40);
}

void RawToGray8Into(cv::Mat &target, const int16_t *raw, int width, int height, uint16_t *histogram)
{
    if (target.empty() || target.type() != CV_8UC1 || target.cols != width || target.rows != height)
        target.create(height, width, CV_8UC1);
    if (!raw || !histogram || width < 1 || height < 1)
        return;
    const GrayStretch s = StretchForFrame(raw, width, height, histogram);
    // The gain is fixed for the frame: the result of every possible raw value is tabled
    // once (64 K entries, the same float arithmetic), then each pixel is one look-up.
    static thread_local std::array<uint8_t, 65536> tableStore;
    uint8_t *const table = tableStore.data();
    for (int v = -32768; v < 32768; ++v)
        table[uint16_t(int16_t(v))] = s.map(int16_t(v));
    for (int y = 0; y < height; ++y) {
        const int16_t *in = raw + size_t(y) * size_t(width);
        uint8_t *out = target.ptr<uint8_t>(y);
        for (int x = 0; x < width; ++x)
            out[x] = table[uint16_t(in[x])];
    }
}

cv::Mat RawToGray8(const int16_t *raw, int width, int height, uint16_t *histogram)
{
    cv::Mat m;
    RawToGray8Into(m, raw, width, height, histogram);
    return m;
}

cv::Mat Raw16ToMat(const int16_t *raw, int width, int height)
{
    if (!raw || width < 1 || height < 1)
        return cv::Mat();
    return cv::Mat(height, width, CV_16SC1, const_cast<int16_t *>(raw)).clone();
}

namespace {

// Colour v of the palette as blue, green, red, for each of the 256 levels.
bool paletteLut(int index, std::array<uint8_t, 768> &lut)
{
    if (index < 0 || index >= PaletteList.size() || PaletteList[index].size() != 256)
        return false;
    const QVector<QColor> &colours = PaletteList[index];
    for (int v = 0; v < 256; ++v) {
        const QRgb c = colours[v].rgb();
        lut[size_t(v) * 3 + 0] = uint8_t(qBlue(c));
        lut[size_t(v) * 3 + 1] = uint8_t(qGreen(c));
        lut[size_t(v) * 3 + 2] = uint8_t(qRed(c));
    }
    return true;
}

// Gray levels through the palette: one table look-up per pixel, written as one 4-byte
// store (the fourth byte is overwritten by the next pixel; the last pixel is stored as 3).
cv::Mat colourWith(const cv::Mat &gray, const std::array<uint8_t, 768> &lut, const uint8_t *levels)
{
    uint32_t wide[256];
    for (int v = 0; v < 256; ++v) {
        const int e = levels ? levels[v] : v;
        wide[v] = uint32_t(lut[size_t(e) * 3]) | uint32_t(lut[size_t(e) * 3 + 1]) << 8
                  | uint32_t(lut[size_t(e) * 3 + 2]) << 16;
    }
    cv::Mat out(gray.rows, gray.cols, CV_8UC3);
    for (int y = 0; y < gray.rows; ++y) {
        const uint8_t *in = gray.ptr<uint8_t>(y);
        uint8_t *o = out.ptr<uint8_t>(y);
        const int last = gray.cols - 1;
        for (int x = 0; x < last; ++x)
            std::memcpy(o + 3 * x, &wide[in[x]], 4);
        if (last >= 0)
            std::memcpy(o + 3 * last, &wide[in[last]], 3);
    }
    return out;
}

cv::Mat grayToThree(const cv::Mat &gray)
{
    cv::Mat out;
    if (gray.empty())
        return out;
    if (gray.channels() == 1)
        cv::cvtColor(gray, out, cv::COLOR_GRAY2BGR);
    else
        out = gray.clone();
    return out;
}

} // namespace

cv::Mat ApplyPalette(const cv::Mat &gray, int index)
{
    std::array<uint8_t, 768> lut;
    if (gray.empty() || gray.type() != CV_8UC1 || !paletteLut(index, lut))
        return grayToThree(gray);
    return colourWith(gray, lut, nullptr);
}

cv::Mat ApplyPaletteRange(const cv::Mat &gray, int index, int high, int low)
{
    std::array<uint8_t, 768> lut;
    if (gray.empty() || gray.type() != CV_8UC1 || !paletteLut(index, lut))
        return grayToThree(gray);
    uint8_t levels[256];
    for (int v = 0; v < 256; ++v)
        levels[v] = v < low ? 0 : v >= high ? 255 : uint8_t(v);
    return colourWith(gray, lut, levels);
}

void RotateMat90(cv::Mat &picture, int direction)
{
    if (picture.empty())
        return;
    cv::Mat t;
    cv::transpose(picture, t);
    cv::flip(t, picture, direction == 0 ? 1 : 0);
}
