/*
 * Turns raw 16-bit frames into gray or coloured pictures. A histogram of the frame yields a low
 * and a high cut, these give a gain and an offset, and a table built from them maps each raw value
 * to one of 256 gray levels. The levels then pass through a palette, into OpenCV matrices in blue,
 * green, red order or directly into Qt RGB32 images. Without a usable palette the result stays
 * gray. The histogram belongs to the caller and is overwritten, while the stretch table is cached
 * per thread.
 */
#include "PictureColouring.h"

#include "PaletteLookup.h"
#include "Palettes.h"
#include "RawAutoGain.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QImage>

#include <array>
#include <cstring>
#include <vector>

GrayStretch GrayStretch::fromCuts(int high, int low)
{
    GrayStretch s;
    const int d = high - low;
    // A wide span is scaled to 220 levels; a span under 80 keeps the fixed gain 2.75, which equals
    // 220 / 80, so the gain does not jump at the limit and a flat scene is not stretched without
    // bound. Cuts 8200 and 8000 give gain 1.1 and offset 7975, placing the cuts near levels 27 and
    // 247.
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
    // Without cuts from the histogram, the stretch is centred on the frame's mean. The span of 80
    // gives gain 2.75 and an offset of mean - 50, so the mean lands at level 137.
    return GrayStretch::fromCuts(mean + 40, mean - 40);
}

void RawToGray8Into(cv::Mat &target, const int16_t *raw, int width, int height, uint16_t *histogram)
{
    // A target that already has the right size and type is reused, which saves an allocation for
    // each frame.
    if (target.empty() || target.type() != CV_8UC1 || target.cols != width || target.rows != height)
        target.create(height, width, CV_8UC1);
    if (!raw || !histogram || width < 1 || height < 1)
        return;
    const uint8_t *table = StretchTable(StretchForFrame(raw, width, height, histogram));
    for (int y = 0; y < height; ++y) {
        const int16_t *in = raw + size_t(y) * size_t(width);
        uint8_t *out = target.ptr<uint8_t>(y);
        for (size_t x = 0; x < size_t(width); ++x)
            out[x] = table[uint16_t(in[x])];
    }
}

// The returned table belongs to the calling thread and is overwritten by that thread's next call
// with a different stretch, so use it before asking for another.
const uint8_t *StretchTable(const GrayStretch &stretch)
{
    // One table per thread, rebuilt only when the gain or the offset change: successive
    // frames of a scene mostly keep their cut levels.
    struct Cache
    {
        std::array<uint8_t, 65536> table;
        float gain = -1.0f; // no stretch has a negative gain: the first call builds
        int16_t offset = 0;
    };
    static thread_local Cache cache;
    if (cache.gain != stretch.gain || cache.offset != stretch.offset) {
        // GrayStretch::map for every raw value, written so the compiler vectorises it:
        // clamping the product to 0..255 before the truncation gives the same levels.
        const float gain = stretch.gain;
        const int offset = stretch.offset;
        uint8_t *table = cache.table.data();
        for (int v = -32768; v < 32768; ++v) {
            float g = gain * float(v - offset);
            g = g < 0.0f ? 0.0f : g;
            g = g > 255.0f ? 255.0f : g;
            // The index is the raw value's bit pattern taken as unsigned, so -1 is stored at
            // 65535. Readers of the table must apply the same cast.
            table[uint16_t(v)] = uint8_t(int(g));
        }
        cache.gain = gain;
        cache.offset = stretch.offset;
    }
    return cache.table.data();
}

void RawMinMax(const int16_t *raw, size_t count, int16_t *minimum, int16_t *maximum)
{
    // With no values the outputs are left alone, so callers should initialise them first, as
    // RefreshTemperatures does with 0.
    if (!raw || count == 0)
        return;
    int16_t lo = raw[0];
    int16_t hi = raw[0];
    for (size_t i = 0; i < count; ++i) {
        const int16_t v = raw[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    *minimum = lo;
    *maximum = hi;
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
    // The matrix header only wraps the caller's memory; the clone gives the result its own pixels.
    // The cast is needed by the constructor, and the data is only read.
    return cv::Mat(height, width, CV_16SC1, const_cast<int16_t *>(raw)).clone();
}

namespace {

// Colour v of the palette as blue, green, red, for each of the 256 levels.
bool paletteLut(int index, std::array<uint8_t, 768> &lut)
{
    // A palette whose bitmap could not be loaded is an empty list, so the size test catches it as
    // well as an index out of range. The table is not filled in that case.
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

// Gray levels through the palette (after the optional level map), row by row.
cv::Mat colourWith(const cv::Mat &gray, const std::array<uint8_t, 768> &lut, const uint8_t *levels)
{
    std::array<uint8_t, 768> mapped;
    for (int v = 0; v < 256; ++v) {
        // The level map is folded into the colour table beforehand, so each pixel still needs only
        // one look-up, with or without a map.
        const int e = levels ? levels[v] : v;
        for (int c = 0; c < 3; ++c)
            mapped[size_t(v) * 3 + size_t(c)] = lut[size_t(e) * 3 + size_t(c)];
    }
    const PaletteLookup lookup = PaletteLookup::fromTriples(mapped.data());
    cv::Mat out(gray.rows, gray.cols, CV_8UC3);
    // Matrices without gaps between rows are handled as one long row; others, such as a view into
    // a larger picture, go row by row.
    if (gray.isContinuous() && out.isContinuous()) {
        lookup.toTriples(gray.ptr<uint8_t>(0), gray.total(), out.ptr<uint8_t>(0));
        return out;
    }
    for (int y = 0; y < gray.rows; ++y)
        lookup.toTriples(gray.ptr<uint8_t>(y), size_t(gray.cols), out.ptr<uint8_t>(y));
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

namespace {

// The 256 colours of a palette as Qt RGB32 words; gray levels for an index without palette.
void paletteWords(int index, uint32_t *words)
{
    std::array<uint8_t, 768> lut;
    const bool coloured = paletteLut(index, lut);
    for (int v = 0; v < 256; ++v)
        words[v] = coloured ? qRgb(lut[size_t(v) * 3 + 2], lut[size_t(v) * 3 + 1], lut[size_t(v) * 3]) : qRgb(v, v, v);
}

bool prepareRgb32(QImage *target, int width, int height)
{
    // An image that already fits is kept and painted over. A new one can be null when its memory
    // cannot be allocated, which the return value reports.
    if (target->format() != QImage::Format_RGB32 || target->width() != width || target->height() != height)
        *target = QImage(width, height, QImage::Format_RGB32);
    return !target->isNull();
}

} // namespace

void ApplyPaletteRgb32(const cv::Mat &gray, int index, QImage *target)
{
    if (!target || gray.empty() || gray.type() != CV_8UC1 || !prepareRgb32(target, gray.cols, gray.rows))
        return;
    uint32_t words[256];
    paletteWords(index, words);
    const PaletteLookup lookup = PaletteLookup::fromWords(words);
    // Fetching the writable pointer once detaches a shared image before the loop, so other holders
    // of the same image keep their pixels. Rows are then reached through the image's own line
    // length.
    uchar *const bits = target->bits();
    const size_t bytesPerLine = size_t(target->bytesPerLine());
    for (int y = 0; y < gray.rows; ++y)
        lookup.toWords(gray.ptr<uint8_t>(y), size_t(gray.cols), reinterpret_cast<uint32_t *>(bits + size_t(y) * bytesPerLine));
}

void RawToRgb32(const int16_t *raw, int width, int height, uint16_t *histogram, int index, QImage *target)
{
    if (!target || !raw || !histogram || width < 1 || height < 1 || !prepareRgb32(target, width, height))
        return;
    const uint8_t *table = StretchTable(StretchForFrame(raw, width, height, histogram));
    uint32_t words[256];
    paletteWords(index, words);
    const PaletteLookup lookup = PaletteLookup::fromWords(words);
    uchar *const bits = target->bits();
    const size_t bytesPerLine = size_t(target->bytesPerLine());
    // Each row stretched into a small gray row, then coloured: the stretch loop vectorises
    // apart from its look-ups, and the colouring takes its fast path.
    std::vector<uint8_t> levels(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const int16_t *in = raw + size_t(y) * size_t(width);
        for (size_t x = 0; x < size_t(width); ++x)
            levels[x] = table[uint16_t(in[x])];
        lookup.toWords(levels.data(), size_t(width), reinterpret_cast<uint32_t *>(bits + size_t(y) * bytesPerLine));
    }
}

cv::Mat ApplyPaletteRange(const cv::Mat &gray, int index, int high, int low)
{
    std::array<uint8_t, 768> lut;
    if (gray.empty() || gray.type() != CV_8UC1 || !paletteLut(index, lut))
        return grayToThree(gray);
    uint8_t levels[256];
    // Levels below low take the first colour, levels from high upwards the last, and those between
    // keep their own. With low 50 and high 200, 49 becomes 0, 50 and 199 stay, and 200 becomes
    // 255.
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
    // Transposing and then mirroring left to right turns the picture clockwise, for direction 0;
    // mirroring top to bottom turns it counter-clockwise, for other values. Width and height
    // change places, so 640 x 480 becomes 480 x 640.
    cv::flip(t, picture, direction == 0 ? 1 : 0);
}
