// The colouring loops against the per-pixel loops they replaced, for every palette (and the
// indexes without one), every gray level, both channel orders and both output forms, at
// lengths that meet the 64-pixel steps and their tails. Every byte must be the same.
#include "PaletteLookup.h"
#include "PaletteTable.h"
#include "Palettes.h"
#include "PictureColouring.h"
#include "RawAgcHelper.h"
#include "qj_IRRawImgProcess.h"

#include <QImage>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The colours as the earlier loops took them: blue, green, red from the palette list.
bool referenceLut(int index, uint8_t *lut)
{
    if (index < 0 || index >= PaletteList.size() || PaletteList[index].size() != 256)
        return false;
    for (int v = 0; v < 256; ++v) {
        const QRgb c = PaletteList[index][v].rgb();
        lut[v * 3 + 0] = uint8_t(qBlue(c));
        lut[v * 3 + 1] = uint8_t(qGreen(c));
        lut[v * 3 + 2] = uint8_t(qRed(c));
    }
    return true;
}

// The earlier ApplyPalette / ApplyPaletteRange: one pixel at a time, gray copied to three
// channels where there is no palette.
std::vector<uint8_t> referenceBgr(const std::vector<uint8_t> &gray, int index, const uint8_t *levels)
{
    uint8_t lut[768];
    const bool coloured = referenceLut(index, lut);
    std::vector<uint8_t> out(gray.size() * 3);
    for (size_t i = 0; i < gray.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            const int e = levels ? levels[gray[i]] : gray[i];
            out[i * 3 + size_t(c)] = coloured ? lut[e * 3 + c] : gray[i];
        }
    return out;
}

std::vector<uint32_t> referenceRgb32(const std::vector<uint8_t> &gray, int index)
{
    uint8_t lut[768];
    const bool coloured = referenceLut(index, lut);
    std::vector<uint32_t> out(gray.size());
    for (size_t i = 0; i < gray.size(); ++i) {
        const int v = gray[i];
        out[i] = coloured ? qRgb(lut[v * 3 + 2], lut[v * 3 + 1], lut[v * 3]) : qRgb(v, v, v);
    }
    return out;
}

// The earlier raw processor and helper loop: entry bytes first, 1, last.
std::vector<uint8_t> referenceRow(const std::vector<uint8_t> &gray, const uint8_t *row, bool rgbOrder)
{
    std::vector<uint8_t> out(gray.size() * 3);
    for (size_t i = 0; i < gray.size(); ++i) {
        const uint8_t *e = row + gray[i] * 3;
        out[i * 3 + 0] = e[rgbOrder ? 2 : 0];
        out[i * 3 + 1] = e[1];
        out[i * 3 + 2] = e[rgbOrder ? 0 : 2];
    }
    return out;
}

// A picture holding every gray level, starting at `first`, wrapping round.
std::vector<uint8_t> levelsFrom(size_t count, int first)
{
    std::vector<uint8_t> g(count);
    for (size_t i = 0; i < count; ++i)
        g[i] = uint8_t(size_t(first) + i * 37);
    return g;
}

// Sizes: within one step, at the step, one past, several steps with tails, a whole frame.
const size_t kLengths[] = {0, 1, 2, 63, 64, 65, 127, 128, 129, 256, 300, 640 * 3 + 17};

class PaletteLookupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadPalettes(); }
};

} // namespace

TEST_F(PaletteLookupTest, EveryKernelGivesTheTableBytesForEveryLevel)
{
    using K = PaletteLookup::Kernel;
    int kernels = 0;
    for (K kernel : {K::Vbmi, K::Portable}) {
        if (!PaletteLookup::haveKernel(kernel))
            continue;
        ++kernels;
        for (int p = 0; p < PaletteCount; ++p) {
            for (bool reversed : {false, true}) {
                const PaletteLookup triples = PaletteLookup::fromTriples(PaletteRow(p), reversed);
                uint32_t words[256];
                for (int v = 0; v < 256; ++v)
                    words[v] = uint32_t(v * 0x01020304u) ^ (reversed ? 0xa5000000u : 0u) ^ uint32_t(p);
                const PaletteLookup wordLookup = PaletteLookup::fromWords(words);
                for (size_t n : kLengths) {
                    const std::vector<uint8_t> gray = levelsFrom(n, p * 11);
                    // One guard byte beyond each output: nothing past the picture is written.
                    std::vector<uint8_t> out(n * 3 + 1, 0xee);
                    triples.toTriplesWith(kernel, gray.data(), n, out.data());
                    const std::vector<uint8_t> want = referenceRow(gray, PaletteRow(p), reversed);
                    ASSERT_TRUE(std::equal(want.begin(), want.end(), out.begin()))
                        << "kernel " << int(kernel) << " palette " << p << " reversed " << reversed << " n " << n;
                    ASSERT_EQ(out[n * 3], 0xee) << n;
                    std::vector<uint32_t> wout(n + 1, 0xeeeeeeeeu);
                    wordLookup.toWordsWith(kernel, gray.data(), n, wout.data());
                    for (size_t i = 0; i < n; ++i)
                        ASSERT_EQ(wout[i], words[gray[i]]) << "kernel " << int(kernel) << " n " << n << " at " << i;
                    ASSERT_EQ(wout[n], 0xeeeeeeeeu) << n;
                }
            }
        }
    }
    EXPECT_GE(kernels, 1);
}

TEST_F(PaletteLookupTest, PictureColouringMatchesTheEarlierLoops)
{
    struct Window
    {
        int high, low;
    };
    const Window windows[] = {{200, 50}, {256, 0}, {0, 255}, {128, 127}};
    // Widths below, at and across a step; a region of a larger picture (rows not contiguous).
    for (int width : {1, 3, 64, 65, 640}) {
        const int height = 256 / width + 2;
        const std::vector<uint8_t> flat = levelsFrom(size_t(width) * size_t(height), width);
        cv::Mat whole(height, width + 5, CV_8UC1, cv::Scalar(9));
        cv::Mat gray = whole(cv::Rect(2, 0, width, height));
        for (int y = 0; y < height; ++y)
            std::memcpy(gray.ptr<uint8_t>(y), flat.data() + size_t(y) * size_t(width), size_t(width));
        for (int index = -1; index <= PaletteCount; ++index) {
            const cv::Mat bgr = ApplyPalette(gray, index);
            ASSERT_EQ(bgr.type(), CV_8UC3);
            const std::vector<uint8_t> want = referenceBgr(flat, index, nullptr);
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(0, std::memcmp(bgr.ptr<uint8_t>(y), want.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3))
                    << "palette " << index << " width " << width << " row " << y;

            for (const Window &w : windows) {
                uint8_t levels[256];
                for (int v = 0; v < 256; ++v)
                    levels[v] = v < w.low ? 0 : v >= w.high ? 255 : uint8_t(v);
                const cv::Mat ranged = ApplyPaletteRange(gray, index, w.high, w.low);
                const std::vector<uint8_t> wantRanged = referenceBgr(flat, index, levels);
                for (int y = 0; y < height; ++y)
                    ASSERT_EQ(0, std::memcmp(ranged.ptr<uint8_t>(y), wantRanged.data() + size_t(y) * size_t(width) * 3,
                                             size_t(width) * 3))
                        << "palette " << index << " window " << w.high << "/" << w.low << " width " << width;
            }

            QImage rgb32;
            ApplyPaletteRgb32(gray, index, &rgb32);
            ASSERT_EQ(rgb32.format(), QImage::Format_RGB32);
            const std::vector<uint32_t> wantWords = referenceRgb32(flat, index);
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(0, std::memcmp(rgb32.constScanLine(y), wantWords.data() + size_t(y) * size_t(width), size_t(width) * 4))
                    << "palette " << index << " width " << width << " row " << y;
        }
    }
}

TEST_F(PaletteLookupTest, RawFrameToRgb32MatchesStretchThenColour)
{
    // A raw frame over a wide span so the stretch gives every level, with odd widths.
    for (int width : {5, 64, 641}) {
        const int height = 37;
        std::vector<int16_t> raw(size_t(width) * size_t(height));
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = int16_t(1000 + int(i * 7919 % 6000));
        std::vector<uint16_t> histogram(16384);
        const cv::Mat gray = RawToGray8(raw.data(), width, height, histogram.data());
        const std::vector<uint8_t> flat(gray.datastart, gray.dataend);
        for (int index : {-1, 0, 2, 14}) {
            QImage picture;
            RawToRgb32(raw.data(), width, height, histogram.data(), index, &picture);
            const std::vector<uint32_t> want = referenceRgb32(flat, index);
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(0, std::memcmp(picture.constScanLine(y), want.data() + size_t(y) * size_t(width), size_t(width) * 4))
                    << "palette " << index << " width " << width << " row " << y;
        }
    }
}

TEST_F(PaletteLookupTest, RawProcessorAndHelperMatchTheEarlierLoops)
{
    const int width = 97, height = 5; // 485 pixels: every level, steps and a tail
    const std::vector<uint8_t> gray = levelsFrom(size_t(width) * height, 3);
    for (int p = 0; p < PaletteCount; ++p) {
        qj_IRRawImgProcess processor;
        ASSERT_EQ(processor.SetPalette(p), 1);
        RawAgcHelper helper;
        helper.Init();
        for (bool rgbOrder : {false, true}) {
            const std::vector<uint8_t> want = referenceRow(gray, PaletteRow(p), rgbOrder);
            const uint8_t *colour = processor.ApplyPalette(gray.data(), width, height, rgbOrder);
            ASSERT_NE(colour, nullptr);
            EXPECT_EQ(0, std::memcmp(colour, want.data(), want.size())) << "processor palette " << p << " rgb " << rgbOrder;
            if (p <= 8) { // the helper colours with the first nine palettes only
                ASSERT_EQ(helper.ApplyPalette(gray.data(), width, height, p, rgbOrder), 1);
                EXPECT_EQ(0, std::memcmp(helper.GetColour(), want.data(), want.size()))
                    << "helper palette " << p << " rgb " << rgbOrder;
            } else {
                EXPECT_EQ(helper.ApplyPalette(gray.data(), width, height, p, rgbOrder), 0);
            }
        }
    }
}
