/*
 * Checks automatic gain for raw 16-bit frames, from histogram to 8-bit gray, YUV and palette
 * colour. The histogram call fills a caller-supplied bin array and returns the mean, the map call
 * turns those bins into high and low cuts, and the parameter call packs gain and offset into one
 * word. The helper test runs on buffers held by the object, so Init has to precede conversion and
 * Free ends their use.
 */
#include "PaletteTable.h"
#include "RawAgcHelper.h"
#include "RawAutoGain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// Values depend on the column alone, so all rows are identical and the first row is enough to
// check a result. The cast wraps if base + x * step leaves the int16_t range.
std::vector<int16_t> ramp(int w, int h, int base, int step)
{
    std::vector<int16_t> f(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[size_t(y * w + x)] = int16_t(base + x * step);
    return f;
}
} // namespace

TEST(RawAutoGain, TooSmallOrUniformFramesGiveNoCuts)
{
    std::vector<uint16_t> hist(RawHistogramBins);
    int high = 7, low = 7;
    for (auto [w, h] : {std::pair{40, 10}, std::pair{20, 40}}) {
        const auto f = ramp(w, h, 100, 10);
        EXPECT_EQ(qj_RawAutoGainHistogram(f.data(), hist.data(), w, h), 0);
        EXPECT_EQ(qj_RawAutoGainMap(hist.data(), &high, &low), 0);
    }
    // A single level still has a valid mean, but no spread to cut, so only the map call reports
    // failure.
    const std::vector<int16_t> uniform(640 * 480, 1234);
    EXPECT_EQ(qj_RawAutoGainHistogram(uniform.data(), hist.data(), 640, 480), 1234);
    EXPECT_EQ(qj_RawAutoGainMap(hist.data(), &high, &low), 0);
    EXPECT_EQ(high, 7); // untouched on failure
    EXPECT_EQ(qj_RawAutoGainHistogram(nullptr, hist.data(), 640, 480), 0);
    EXPECT_EQ(qj_RawAutoGainMap(nullptr, &high, &low), 0);
}

TEST(RawAutoGain, CutsOfARamp)
{
    std::vector<uint16_t> hist(RawHistogramBins);
    // The exact mean is -2000 + 639 * 10 / 2 = 1195, inside the bounds checked below.
    const auto f = ramp(640, 480, -2000, 10); // -2000 .. 4390
    const int mean = qj_RawAutoGainHistogram(f.data(), hist.data(), 640, 480);
    int high = 0, low = 0;
    ASSERT_EQ(qj_RawAutoGainMap(hist.data(), &high, &low), 1);
    EXPECT_LT(low, -1800);
    EXPECT_GT(high, 4100);
    EXPECT_GT(mean, 1000);
    EXPECT_LT(mean, 1400);
}

TEST(RawAutoGain, Params)
{
    struct Case
    {
        int high, low, mean, request, mode;
        int gain, offset;
    };
    // Mode 0 centres on the midpoint of the cuts, mode 1 on the mean; the offset is that centre
    // minus 32768 / gain, e.g. 500 - 32768 / 32 = -524. Mode 7 yields offset 0.
    const Case cases[] = {
        {1000, -1000, 0, 1024, 0, 32, -1024}, // gain limited to 65,280 / 2,000
        {1000, -1000, 500, 1024, 1, 32, 500 - 1024},
        {1000, -1000, 0, 16, 0, 16, -2048},   // below the limit: as requested
        {100000, 0, 0, 1024, 0, 2, 50000 - 16384}, // limit 0 -> at least 2
        {1000, -1000, 0, 1024, 7, 32, 0},
    };
    for (const Case &c : cases) {
        const uint32_t p = qj_RawAutoGainParams(c.high, c.low, c.mean, c.request, c.mode);
        EXPECT_EQ(int(p & 0xFFFF), c.gain);
        // Both sides are narrowed because the offset has just 16 bits: 50000 - 16384 = 33616 is
        // stored as -31920.
        EXPECT_EQ(int(int16_t(uint16_t(p >> 16))), int(int16_t(c.offset)));
    }
    EXPECT_EQ(qj_RawAutoGainParams(5, 5, 0, 256, 0), 0u);
}

TEST(RawAutoGain, ToGray8CentresTheRange)
{
    const auto f = ramp(640, 480, -2000, 10);
    std::vector<uint8_t> out(f.size());
    ASSERT_EQ(qj_RawAutoGainToGray8(out.data(), f.data(), 640, 480, 256, 0), 1);
    EXPECT_LE(out[0], 5);     // the low cut averages the lowest samples
    EXPECT_GE(out[639], 250);
    // Column 320 holds 1200, next to the ramp's midpoint of 1195, hence a level near 128.
    EXPECT_NEAR(out[320], 128, 12);
    EXPECT_EQ(qj_RawAutoGainToGray8(nullptr, f.data(), 640, 480, 256, 0), 0);

    // 32 luma bytes are followed by 16 chroma bytes, which are 128 for neutral colour.
    std::vector<uint8_t> yuv(size_t(8 * 4) * 3 / 2, 0);
    std::vector<uint8_t> gray(32, 9);
    ASSERT_EQ(qj_GrayToYuv420(yuv.data(), gray.data(), 8, 4), 1);
    EXPECT_EQ(yuv[31], 9);
    EXPECT_EQ(yuv[32], 128);
    EXPECT_EQ(yuv[47], 128);
}

TEST(RawAgcHelper, GrayAndPalette)
{
    RawAgcHelper agc;
    const auto f = ramp(640, 480, 0, 10);
    EXPECT_EQ(agc.ToGray8(f.data(), 640, 480), 0); // no buffers yet
    agc.Init();
    ASSERT_EQ(agc.ToGray8(f.data(), 640, 480), 1);
    EXPECT_EQ(agc.GetGray8()[0], 0);
    EXPECT_EQ(agc.GetGray8()[639], 255);

    ASSERT_EQ(agc.ApplyPalette(agc.GetGray8(), 640, 480, 8, false), 1);
    const uint8_t *amber255 = PaletteRow(8) + 255 * 3;
    EXPECT_EQ(0, std::memcmp(agc.GetColour() + 639 * 3, amber255, 3));
    ASSERT_EQ(agc.ApplyPalette(agc.GetGray8(), 640, 480, 8, true), 1);
    // With the last argument true the channel order is reversed, so the entry's third byte comes
    // first.
    EXPECT_EQ(agc.GetColour()[639 * 3], amber255[2]);

    // Palette 9 is refused and leaves the colour buffer as it was.
    const std::vector<uint8_t> before(agc.GetColour(), agc.GetColour() + 640 * 480 * 3);
    EXPECT_EQ(agc.ApplyPalette(agc.GetGray8(), 640, 480, 9, false), 0);
    EXPECT_EQ(0, std::memcmp(before.data(), agc.GetColour(), before.size()));
    // A frame larger than the colour buffer holds is refused, not written past its end.
    std::vector<uint8_t> big(1024 * 768, 1);
    EXPECT_EQ(agc.ApplyPalette(big.data(), 1024, 768, 1, false), 0);
    // The frame has only 640 * 480 samples, so the size must be rejected before any are read.
    EXPECT_EQ(agc.ToGray8(f.data(), 2048, 1024), 0);

    const std::vector<int16_t> uniform(640 * 480, 50);
    // Unlike the map call, the helper succeeds on a uniform frame and gives mid-gray.
    ASSERT_EQ(agc.ToGray8(uniform.data(), 640, 480), 1);
    EXPECT_EQ(agc.GetGray8()[1000], 128);
    agc.Free();
    EXPECT_EQ(agc.GetGray8(), nullptr);
}
