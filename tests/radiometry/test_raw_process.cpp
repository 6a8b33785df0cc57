// Raw frame processing: golden values of each pipeline step on small frames, the packet
// rules of the processor, and whole seeded packet streams compared byte for byte with the
// NumPy reference (raw_reference.py).
#include "RawPipelineSteps.h"
#include "qj_IRRawImgProcess.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace rawsteps;

namespace {

// Words 0 and 1 carry the frame number and the packet type, so width × height must be at least 2.
// A negative number keeps its bit pattern in the unsigned word. The rest holds one uniform value,
// which lets a test judge a whole table by a single index.
std::vector<uint16_t> packet(int width, int height, int16_t number, uint16_t type, uint16_t fill = 0)
{
    std::vector<uint16_t> p(size_t(width) * height, fill);
    p[0] = uint16_t(number);
    p[1] = type;
    return p;
}

// --- golden values per step ----------------------------------------------------------

struct NucCase
{
    // The result is (raw − offset) × gain >> 14, clamped to int16_t. 100 − 301 = −201, times 8,192
    // is −1,646,592, and the shift turns −100.5 into −101. The largest product, 65,535 × 32,767 =
    // 2,147,385,345, still fits an int32_t and shifts to 131,066, which is clamped to 32,767.
    uint16_t raw, offset;
    int16_t gain;
    int16_t expected;
};

TEST(RawSteps, NonUniformityCorrectionInQ14)
{
    const NucCase cases[] = {
        {1000, 200, 16384, 800},    // unity gain subtracts the offset
        {1000, 200, 8192, 400},     // gain 8192 halves
        {100, 300, 16384, -200},    // offset above raw goes negative
        {100, 301, 8192, -101},     // arithmetic shift rounds toward minus infinity
        {65535, 0, 32767, 32767},   // saturates instead of wrapping
        {0, 65535, 32767, -32768},
    };
    for (const NucCase &c : cases) {
        int16_t out = 0;
        correctNonUniformity(&out, &c.raw, &c.gain, &c.offset, 1);
        EXPECT_EQ(out, c.expected) << c.raw << " " << c.offset << " " << c.gain;
    }
}

TEST(RawSteps, HeaderRemovalCopiesEighteenPixelsOfRowOne)
{
    const int w = 20, h = 3;
    std::vector<int16_t> f(w * h);
    for (int i = 0; i < w * h; ++i)
        f[i] = int16_t(i);
    // Row 0 begins with the header words, so pixels of the row below stand in for them: pixel 0
    // becomes 20 and pixel 17 becomes 37. Width 20 leaves pixels 18 and 19 to show where the copy
    // ends.
    removeHeader(f.data(), w, h);
    for (int x = 0; x < 18; ++x)
        EXPECT_EQ(f[x], w + x);
    EXPECT_EQ(f[18], 18);
    EXPECT_EQ(f[19], 19);
}

TEST(RawSteps, TemporalFilterAveragesSmallDifferences)
{
    struct Case
    {
        int16_t previous, frame, expected;
    } cases[] = {
        {100, 111, 105}, // difference 11 averaged
        {100, 112, 112}, // 12 not
        {100, 89, 94},
        {100, 88, 88},
        {-5, 0, -3},     // the mean shifts toward minus infinity
    };
    for (const Case &c : cases) {
        int16_t f = c.frame, p = c.previous;
        // The threshold 12 is exclusive: a difference of 11 gives (100 + 111) >> 1 = 105, while a
        // difference of 12 lets the new pixel through unchanged. (−5 + 0) >> 1 is −3, where a
        // division would give −2.
        temporalFilter(&f, &p, 1, 1, 12);
        EXPECT_EQ(f, c.expected) << c.previous << " " << c.frame;
        // Because the output is written back, the filter is recursive: the next frame is compared
        // with a filtered value, not with the raw one.
        EXPECT_EQ(p, c.expected) << "the previous frame takes the filtered one";
    }
}

TEST(RawSteps, BadPixelsTakeTheFirstGoodNeighbour)
{
    const int w = 6, h = 5;
    struct Pos
    {
        int y, x;
    };
    struct Case
    {
        const char *what;
        std::vector<Pos> marked;
        Pos probe;
        int16_t expected;
    };
    // The value spells out its position, so a failing number names the pixel it came from: 121 is
    // row 2, column 1.
    const auto v = [](int y, int x) { return int16_t(100 + 10 * y + x); };
    // Marked neighbours are passed over by the map, even when they have already been repaired:
    // with (0,1) and (0,2) marked, the latter takes (0,3). When no good neighbour is left, the
    // left one serves after all, and by then it holds a good value: (2,1) got 120 from (2,0), so
    // (2,2) gets 120 too. This depends on working in place from left to right.
    const std::vector<Case> cases = {
        {"corner kept", {{0, 0}, {0, 5}, {4, 0}, {4, 5}}, {4, 5}, v(4, 5)},
        {"corner kept", {{0, 0}, {0, 5}, {4, 0}, {4, 5}}, {0, 0}, v(0, 0)},
        {"first row left", {{0, 2}}, {0, 2}, v(0, 1)},
        {"first row right", {{0, 1}, {0, 2}}, {0, 2}, v(0, 3)},
        {"first row all bad takes left", {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}, {0, 2}, v(0, 0)},
        {"first column above-right", {{2, 0}}, {2, 0}, v(1, 1)},
        {"first column right", {{2, 0}, {1, 1}}, {2, 0}, v(2, 1)},
        {"last column above", {{2, 5}, {2, 4}}, {2, 5}, v(1, 5)},
        {"inner left", {{2, 2}}, {2, 2}, v(2, 1)},
        {"inner above", {{2, 2}, {2, 1}}, {2, 2}, v(1, 2)},
        {"inner all eight bad takes the replaced left",
         {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}},
         {2, 2},
         v(2, 0)},
        {"last row right", {{4, 2}, {4, 1}, {3, 2}}, {4, 2}, v(4, 3)},
    };
    for (const Case &c : cases) {
        // The repair changes the frame in place, so frame and map are built anew for each case.
        std::vector<int16_t> f(w * h);
        std::vector<uint16_t> map(w * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f[y * w + x] = v(y, x);
        for (const Pos &p : c.marked)
            map[p.y * w + p.x] = 1;
        replaceBadPixels(f.data(), map.data(), w, h);
        EXPECT_EQ(f[c.probe.y * w + c.probe.x], c.expected) << c.what;
    }
}

TEST(RawSteps, ColumnStripesRemovedSpikesLeftOut)
{
    const int w = 32, h = 6;
    struct Case
    {
        const char *what;
        int column;
        int row; // -1: the whole column
        int add;
        int expectedAdd; // what is left of the addition afterwards
    } cases[] = {
        {"+5 column removed", 20, -1, 5, 0},
        {"+5 edge column removed", 3, -1, 5, 0},
        {"+8 column cut to the limit", 20, -1, 8, 2},
        {"+20 spike left out", 20, 3, 20, 20},
    };
    // Working memory supplied by the caller: one sum and one window entry per column, one residual
    // per pixel. It is not cleared between the cases, so a result must not depend on what an
    // earlier call left there.
    std::vector<int32_t> sums(w), window(w);
    std::vector<int16_t> residual(w * h);
    for (const Case &c : cases) {
        std::vector<int16_t> f(w * h, 1000);
        for (int y = 0; y < h; ++y)
            if (c.row < 0 || c.row == y)
                f[y * w + c.column] = int16_t(1000 + c.add);
        // The argument 6 limits the correction of a column, so +5 vanishes and +8 keeps 8 − 6 = 2.
        // The +20 spike must stay out of the column's estimate: averaged over six rows it would
        // count as about 3 and pull down five good pixels.
        removeColumnStripes(f.data(), w, h, 6, {sums.data(), window.data(), residual.data()});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixels outside the changed column or spike must still be exactly 1,000, so a
                // correction may not leak into the columns beside it.
                const bool touched = x == c.column && (c.row < 0 || c.row == y);
                EXPECT_EQ(f[y * w + x], 1000 + (touched ? c.expectedAdd : 0)) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(RawSteps, SmoothingIsTheTruncatedMeanOfFive)
{
    struct Case
    {
        int16_t centre, up, left, right, down, expected;
    } cases[] = {
        {10, 1, 2, 3, 4, 4},
        {-7, 0, 0, 0, 0, -1}, // toward zero
        {5, 5, 5, 5, 5, 5},
    };
    for (const Case &c : cases) {
        // In a 3 × 3 frame only the centre has all four neighbours. The 99s in the corners would
        // show in the result if the filter read them: (10 + 1 + 2 + 3 + 4) / 5 = 4 leaves no room
        // for them.
        std::vector<int16_t> f = {99, c.up, 99, c.left, c.centre, c.right, 99, c.down, 99};
        std::vector<int16_t> copy(9);
        smoothFrame(f.data(), copy.data(), 3, 3);
        EXPECT_EQ(f[4], c.expected);
        EXPECT_EQ(f[0], 99) << "border kept";
        EXPECT_EQ(f[1], c.up) << "border kept";
    }
}

TEST(RawSteps, AgcTableOfAFlatFrameFallsBackToTheWholeRange)
{
    const int n = 64 * 48;
    std::vector<int16_t> f(n, 1234);
    std::vector<uint16_t> hist(HistogramBins);
    std::vector<uint8_t> lut(HistogramBins);
    // The bin of a value is value − centre + 16384, so the flat frame fills the single bin 16384.
    const AgcRange r = buildAgcLut(f.data(), n, hist.data(), lut.data());
    EXPECT_EQ(r.centre, 1234);
    // The limits are the values of the first and last bin: 1234 − 16384 = −15150 and 1234 + 16383
    // = 17617.
    EXPECT_EQ(r.minimum, 1234 + 0 - 16384);
    EXPECT_EQ(r.maximum, 1234 + 32767 - 16384);
    // One plateau bin of 16: g = 18, mid level 18 / 25 + 64 = 64, g raised to 1,600.
    EXPECT_EQ(lut[0], 0);
    // In integers 3,520 / 1,600 is 2, so bins 1 and 16384 hold 62, while the two bins checked
    // above the centre hold 64.
    EXPECT_EQ(lut[16384], 64 - 16 * 220 / 1600);
    EXPECT_EQ(lut[1], 64 - 16 * 220 / 1600);
    EXPECT_EQ(lut[16385], 64);
    EXPECT_EQ(lut[32767], 64);
}

TEST(RawSteps, AgcRangeFromTheHistogramTails)
{
    // 2,000 pixels; the histogram sees every second one: 1,000 samples, values 0..999 once
    // each around a centre of 500-ish. Low passes 100 at the 100th value, high passes 400
    // at the 400th value from the top.
    const int n = 2000;
    std::vector<int16_t> f(n);
    // i / 2 gives each value to two adjacent pixels, so taking every second pixel still meets each
    // value once.
    for (int i = 0; i < n; ++i)
        f[i] = int16_t(5000 + (i / 2));
    std::vector<uint16_t> hist(HistogramBins);
    std::vector<uint8_t> lut(HistogramBins);
    const AgcRange r = buildAgcLut(f.data(), n, hist.data(), lut.data());
    // Samples of pixels 2, 4, ...: values 5001 .. 5999 (999 of them).
    EXPECT_EQ(r.minimum, 5001 + 99);
    // 5600 is the 400th sample from the top, as 5100 is the 100th from the bottom. The two tails
    // are cut at different counts, so the range does not lie evenly around the centre.
    EXPECT_EQ(r.maximum, 5999 - 399);
}

TEST(RawSteps, LinearStretchParameters)
{
    struct Case
    {
        int minimum, maximum, mode, offset, gain;
    } cases[] = {
        {1000, 1089, 1, (1000 + 1089) / 2 - 45, 668}, // span 89
        {1000, 1000, 0, 1000 - 45, 668},
        {-1089, -1000, 3, (-2089) / 2 - 45, 668},
        {1000, 1090, 1, 1000 - 9, 668},               // span 90: 60,160 ÷ 90
        {1000, 2000, 1, 1000 - 100, 60},
        {1000, 2000, 2, 1000 - 47, 128},              // mode 2: at least 128, span capped at 470
        {1000, 1200, 2, 1000 - 20, 300},
    };
    for (const Case &c : cases) {
        // The span, maximum − minimum, picks the rule. Below 90 the window is centred: (1000 +
        // 1089) / 2 − 45 = 999, with the fixed gain 668. From 90 on, the offset lies span / 10
        // below the minimum and the gain is 60,160 / span, so span 1,000 gives 900 and 60. Mode 2
        // treats that span as 470: offset 1000 − 47 = 953 and gain 128.
        const LinearStretch s = linearStretch({c.minimum, c.maximum, 0}, c.mode);
        // The negative case pins the rounding of the middle: −2089 / 2 is −1044, so the offset is
        // −1089. An arithmetic shift would give −1045 and an offset one lower.
        EXPECT_EQ(s.offset, c.offset) << c.minimum << ".." << c.maximum << " mode " << c.mode;
        EXPECT_EQ(s.gain, c.gain) << c.minimum << ".." << c.maximum << " mode " << c.mode;
    }
}

TEST(RawSteps, DetailLayer)
{
    struct Case
    {
        int strength;
        int16_t centre, around, expected;
    } cases[] = {
        {8, 10, 0, 10},
        {8, 100, 0, 40},   // limited to 40
        {8, -100, 0, -40},
        {16, 3, 0, 6},
        {0, 100, 0, 0},
        {8, 0, 7, -7},     // 8 × (0 − 56 >> 3) >> 3
    };
    for (const Case &c : cases) {
        // The layer starts at 99, so the 0 expected in its corner shows that the border is written
        // and not skipped.
        std::vector<int16_t> f(9, c.around), d(9, 99);
        f[4] = c.centre;
        // The detail is (8 × centre − sum of the eight neighbours) >> 3, then × strength >> 3,
        // limited to ±40. Strength 8 is therefore unity and 16 doubles: a difference of 3 becomes
        // 6.
        buildDetailLayer(d.data(), f.data(), 3, 3, c.strength);
        EXPECT_EQ(d[4], c.expected) << c.strength << " " << c.centre;
        EXPECT_EQ(d[0], 0);
    }
}

TEST(RawSteps, GreyValuesFromTableOrStretch)
{
    std::vector<uint8_t> lut(HistogramBins, 0);
    lut[16384] = 100;
    lut[16384 + 5] = 250;
    lut[0] = 1;
    lut[32767] = 2;
    const int16_t frame[] = {500, 505, 505, -32768, 32767};
    const int16_t detail[] = {-3, 10, 0, 0, 0};
    uint8_t out[5];
    // Mode 0 reads entry value − centre + 16384, here with centre 500: 505 finds 250 in entry
    // 16389, and detail 10 takes it to 260, clamped to 255. −32768 would give index −16884 and
    // 32767 index 48651, so the index has to be limited before the table is read. The {0, 0}
    // stretch plays no part.
    mapToGrey(out, frame, detail, 5, 0, lut.data(), 500, {0, 0});
    EXPECT_EQ(out[0], 97);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 250);
    EXPECT_EQ(out[3], 1) << "below the bins: bin 0";
    EXPECT_EQ(out[4], 2) << "above the bins: the last bin";

    const int16_t f2[] = {1000, 1010, 990, 30000};
    const int16_t d2[] = {0, 0, 0, 0};
    uint8_t o2[4];
    // Mode 1 computes (value − offset) × gain >> 8: 15 × 668 >> 8 = 39. 990 lies below the offset
    // 995 and ends at 0. 30000 gives 75,684 before the clamp; its low byte alone would be 164, a
    // middle grey instead of white.
    mapToGrey(o2, f2, d2, 4, 1, lut.data(), 0, {995, 668});
    EXPECT_EQ(o2[0], (5 * 668) >> 8);
    EXPECT_EQ(o2[1], (15 * 668) >> 8);
    EXPECT_EQ(o2[2], 0);
    EXPECT_EQ(o2[3], 255) << "far above the window stays white";
}

TEST(RawSteps, BrightnessStabiliser)
{
    int16_t history[10];
    std::fill(std::begin(history), std::end(history), int16_t(128));
    std::vector<uint8_t> grey(100, 138);
    // The frame's mean joins nine entries of the history before averaging: (9 × 128 + 138) / 10 =
    // 129. The correction 138 − 129 = 9 is returned and subtracted from the pixels.
    EXPECT_EQ(stabiliseBrightness(grey.data(), 100, history), 138 - (9 * 128 + 138) / 10);
    EXPECT_EQ(grey[0], 138 - 9);
    // The history takes the measured mean 138 and not the corrected 129, with the newest entry
    // last.
    EXPECT_EQ(history[9], 138);
    EXPECT_EQ(history[0], 128);
    std::vector<uint8_t> dark(100, 3);
    // The first call changed the history, so it is refilled. Now (9 × 128 + 3) / 10 = 115, and the
    // correction of −112 raises 3 to 115.
    std::fill(std::begin(history), std::end(history), int16_t(128));
    EXPECT_EQ(stabiliseBrightness(dark.data(), 100, history), 3 - (9 * 128 + 3) / 10);
    EXPECT_EQ(dark[0], 3 + 112) << "pulled back toward the history";
}

TEST(RawSteps, StretchColumnsDropsTenAndDoublesEveryTenth)
{
    const int w = 30, h = 1; // (30 − 10) ÷ 10 = 2: a doubled pixel after every two copied
    std::vector<int16_t> f(w), row(w);
    for (int x = 0; x < w; ++x)
        f[x] = int16_t(10 * x);
    stretchColumns(f.data(), row.data(), w, h);
    // Source pixels 10 to 29 become ten triples of pixel, mean, pixel. The first is 100, (100 +
    // 110) / 2 = 105, 110. Twenty pixels plus ten means fill the width of 30 again.
    const int16_t expected[] = {100, 105, 110, 120, 125, 130, 140, 145, 150, 160, 165, 170, 180, 185, 190,
                                200, 205, 210, 220, 225, 230, 240, 245, 250, 260, 265, 270, 280, 285, 290};
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(f[x], expected[x]) << x;
}

// --- the processor and its packets ------------------------------------------------------

class RawProcess : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each TEST_F, so these tests start from a fresh
    // processor: last shutter number 50, zero offsets and a size of 640 × 480.
    std::unique_ptr<qj_IRRawImgProcess> p = std::make_unique<qj_IRRawImgProcess>();
    static constexpr int W = 64, H = 48;

    // The ramp gives the gain control a range to work on, 8,003 to 8,582 with the default base.
    // The loop starts at 2 to leave the header words alone.
    std::vector<uint16_t> picture(int16_t number, uint16_t base = 8000)
    {
        std::vector<uint16_t> f = packet(W, H, number, qj_IRRawImgProcess::PictureFrame);
        for (int i = 2; i < W * H; ++i)
            f[i] = uint16_t(base + (i % W) * 7 + (i / W) * 3);
        return f;
    }
};

TEST_F(RawProcess, PictureFramesBeforeTheFirstShutterAreSkippedUpTo53)
{
    auto f53 = picture(53);
    // A return of 1 means that the packet was taken, not that a picture was made. 53 is within 3
    // of the initial shutter number 50 and is skipped; 54 is the first number past it.
    EXPECT_EQ(p->pushPacket(f53.data(), W, H), 1);
    // Word 0 of the stored raw frame is its number, which makes it a probe for the last processed
    // frame. Here 0 means none so far.
    EXPECT_EQ(p->lastAcceptedRawFrame()[0], 0) << "frame 53 not processed";
    auto f54 = picture(54);
    EXPECT_EQ(p->pushPacket(f54.data(), W, H), 1);
    EXPECT_EQ(p->lastAcceptedRawFrame()[0], 54);
    bool anyGrey = false;
    for (int i = 0; i < W * H; ++i)
        anyGrey |= p->GetPicture()[i] != 0;
    EXPECT_TRUE(anyGrey);
}

TEST_F(RawProcess, ShutterFramesAverageOnlyWhenConsecutive)
{
    auto s1 = packet(W, H, 100, qj_IRRawImgProcess::ShutterFrame, 1000);
    auto s2 = packet(W, H, 101, qj_IRRawImgProcess::ShutterFrame, 1101);
    p->pushPacket(s1.data(), W, H);
    // Index W + 5 lies in row 1, clear of the header words at the start of row 0.
    EXPECT_EQ(p->offsetTable()[W + 5], 1000);
    p->pushPacket(s2.data(), W, H);
    EXPECT_EQ(p->offsetTable()[W + 5], (1000 + 1101) / 2);
    EXPECT_EQ(p->shutterCount(), 2);
    EXPECT_EQ(p->lastShutterFrameNumber(), 101);

    // Within 3 of the last shutter: skipped, but the count restarts all the same.
    auto f104 = picture(104);
    // 104 − 101 = 3 is still skipped, while 105 − 101 = 4 passes. The count set back to 0 means
    // that the next shutter frame starts a new average instead of joining the old one.
    p->pushPacket(f104.data(), W, H);
    EXPECT_EQ(p->lastAcceptedRawFrame()[0], 0);
    EXPECT_EQ(p->shutterCount(), 0);
    auto f105 = picture(105);
    p->pushPacket(f105.data(), W, H);
    EXPECT_EQ(p->lastAcceptedRawFrame()[0], 105);

    auto s3 = packet(W, H, 110, qj_IRRawImgProcess::ShutterFrame, 2000);
    p->pushPacket(s3.data(), W, H);
    EXPECT_EQ(p->offsetTable()[W + 5], 2000) << "a picture frame in between restarts the average";
    EXPECT_EQ(p->shutterCount(), 1);

    // Frame number 0 restarts even right after a shutter frame.
    auto s4 = packet(W, H, 0, qj_IRRawImgProcess::ShutterFrame, 3000);
    p->pushPacket(s4.data(), W, H);
    // Had the average gone on from the frame before, this would read (2000 + 3000) / 2 = 2500.
    EXPECT_EQ(p->offsetTable()[W + 5], 3000);
    EXPECT_EQ(p->shutterCount(), 1);
}

TEST_F(RawProcess, CalibratedAfterMapGainsAndTwoShutters)
{
    auto s1 = packet(W, H, 10, qj_IRRawImgProcess::ShutterFrame, 1000);
    auto s2 = packet(W, H, 11, qj_IRRawImgProcess::ShutterFrame, 1000);
    // The header words count as map entries too: number 0 leaves pixel 0 good and the type word
    // marks pixel 1. With the pixel in row 3, column 7 that makes 2.
    auto map = packet(W, H, 0, qj_IRRawImgProcess::BadPixelMap);
    map[W * 3 + 7] = 1;
    auto gains = packet(W, H, 0, qj_IRRawImgProcess::GainTable, 16000);

    p->pushPacket(map.data(), W, H);
    EXPECT_EQ(p->badPixelCount(), 2) << "the packet type word marks pixel 1 as well";
    p->pushPacket(gains.data(), W, H);
    EXPECT_EQ(p->gainTable()[W], 16000);
    p->pushPacket(s1.data(), W, H);
    EXPECT_FALSE(p->IsCalibrated()) << "one shutter frame is not an average";
    p->pushPacket(s2.data(), W, H);
    EXPECT_TRUE(p->IsCalibrated());

    // The second processor gets the same shutter frames and the map, in another order but without
    // gains, so the gain table alone holds it back.
    qj_IRRawImgProcess other;
    other.pushPacket(s1.data(), W, H);
    other.pushPacket(s2.data(), W, H);
    other.pushPacket(map.data(), W, H);
    EXPECT_FALSE(other.IsCalibrated()) << "no gain table yet";
}

TEST_F(RawProcess, AuxiliaryTablesAreBounded)
{
    // Index 16 is ignored.
    auto bad = packet(W, H, 16, qj_IRRawImgProcess::AuxTable, 0x5555);
    // In a table packet word 0 is the table index and words 2 and 3 are the length in bytes, low
    // word first. Index 16 is one past the last table, yet the call still returns 1.
    bad[2] = 100;
    bad[3] = 0;
    EXPECT_EQ(p->pushPacket(bad.data(), W, H), 1);
    for (int i = 0; i < qj_IRRawImgProcess::AuxTableCount; ++i)
        EXPECT_EQ(p->auxTableLength(i), 0);

    // A length above 262,144 copies 262,144 bytes of a large enough packet.
    const int bw = 1024, bh = 768;
    auto big = packet(bw, bh, 3, qj_IRRawImgProcess::AuxTable, 0x0102);
    // 0x0007FFFF is 524,287 bytes and the packet holds 1,572,864, so the table size is the bound
    // that applies here.
    big[2] = 0xFFFF;
    big[3] = 0x0007;
    EXPECT_EQ(p->pushPacket(big.data(), bw, bh), 1);
    EXPECT_EQ(p->auxTableLength(3), qj_IRRawImgProcess::AuxTableBytes);
    // The low byte of a word comes first, so 0x0102 puts 0x02 at even and 0x01 at odd indices; the
    // last index, 262,143, is odd.
    EXPECT_EQ(p->auxTable(3)[0], 0x02);
    EXPECT_EQ(p->auxTable(3)[qj_IRRawImgProcess::AuxTableBytes - 1], 0x01);

    // A length beyond the packet is bounded by the bytes given.
    auto small = packet(20, 3, 15, qj_IRRawImgProcess::AuxTable, 0xABCD);
    small[2] = 1000;
    small[3] = 0;
    EXPECT_EQ(p->pushPacket(small.data(), 20, 3), 1);
    // 60 words are 120 bytes; less the 8 bytes of the four header words, 112 remain of the 1,000
    // asked for.
    EXPECT_EQ(p->auxTableLength(15), 20 * 3 * 2 - 8);
}

TEST_F(RawProcess, RefusedPacketsChangeNothing)
{
    // The buffer is a real shutter packet with number 100. If a case got through, the offsets
    // would become 1000 and the shutter number would leave 50, so the checks below have something
    // to detect.
    auto s = packet(1025, 768, 100, qj_IRRawImgProcess::ShutterFrame, 1000);
    struct Case
    {
        const char *what;
        const uint16_t *frame;
        int width, height;
    } cases[] = {
        {"null frame", nullptr, 640, 480},
        {"width 1,025", s.data(), 1025, 768},
        {"height 769", s.data(), 640, 769},
        {"width 0", s.data(), 0, 480},
        {"negative height", s.data(), 640, -1},
        {"too small for the pipeline", s.data(), 19, 3},
        {"too short for a header", s.data(), 1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(p->pushPacket(c.frame, c.width, c.height), 0) << c.what;
        EXPECT_EQ(p->offsetTable()[700], 0) << c.what;
        EXPECT_EQ(p->lastShutterFrameNumber(), 50) << c.what;
        EXPECT_EQ(p->width(), 640) << c.what;
        EXPECT_EQ(p->height(), 480) << c.what;
    }
    EXPECT_EQ(p->pushShutterFrame(s.data(), 1025, 768), 0);
    EXPECT_EQ(p->offsetTable()[700], 0);
    // The same buffer, one column narrower, is accepted: 1,024 × 768 is still within the limits,
    // and the refusal above came from the size, not the contents.
    EXPECT_EQ(p->pushShutterFrame(s.data(), 1024, 768), 1);
    EXPECT_EQ(p->offsetTable()[700], 1000);
}

TEST_F(RawProcess, SettingsAndTheirLimits)
{
    // The setter returns the strength in effect, not the one asked for.
    EXPECT_EQ(p->SetDetailStrength(20), 16);
    EXPECT_EQ(p->detailStrength(), 16);
    EXPECT_EQ(p->SetDetailStrength(16), 16);
    EXPECT_EQ(p->SetDetailStrength(0), 0);

    const struct
    {
        int mode, accepted, reported;
    } modes[] = {{0, 1, 1}, {1, 1, 3}, {2, 1, 3}, {3, 1, -1}};
    for (const auto &m : modes) {
        // GetAgcMode answers in another numbering than SetAgcMode takes: 1 and 2 both read back as
        // 3, and 3 as −1. The mode as set comes from agcMode(), which stays 3 after the refused 4.
        EXPECT_EQ(p->SetAgcMode(m.mode), m.accepted);
        EXPECT_EQ(p->GetAgcMode(), m.reported) << m.mode;
    }
    EXPECT_EQ(p->SetAgcMode(4), 0);
    EXPECT_EQ(p->agcMode(), 3);

    EXPECT_EQ(p->SetPalette(15), 0);
    EXPECT_EQ(p->SetPalette(1), 1);
    const uint8_t grey[] = {0, 255};
    // The last argument picks the byte order, false for blue first and true for red first. Bytes 3
    // to 5 belong to the second pixel, grey 255.
    const uint8_t *bgr = p->ApplyPalette(grey, 2, 1, false);
    ASSERT_NE(bgr, nullptr);
    EXPECT_EQ(bgr[3], 255);
    EXPECT_EQ(p->SetPalette(6), 1); // melted metal: entry 255 is ff f8 00
    bgr = p->ApplyPalette(grey, 2, 1, false);
    EXPECT_EQ(bgr[3], 0x00);
    EXPECT_EQ(bgr[5], 0xff);
    const uint8_t *rgb = p->ApplyPalette(grey, 2, 1, true);
    EXPECT_EQ(rgb[3], 0xff);
    EXPECT_EQ(rgb[4], 0xf8);
    EXPECT_EQ(rgb[5], 0x00);
    EXPECT_EQ(p->ApplyPalette(nullptr, 2, 1, true), nullptr);

    auto on = packet(W, H, 0, qj_IRRawImgProcess::ColumnStretchOn);
    EXPECT_FALSE(p->columnStretch());
    EXPECT_EQ(p->pushPacket(on.data(), W, H), 1);
    EXPECT_TRUE(p->columnStretch());
    EXPECT_TRUE(p->lensCorrection());

    // Word 15 lies among the 18 pixels that header removal replaces, so it has to be taken from
    // the raw data. Number 200 is far enough past the initial shutter number for the frame to be
    // processed.
    auto word = picture(200);
    word[15] = 0xBEEF;
    p->pushPacket(word.data(), W, H);
    EXPECT_EQ(p->GetFrameWord(), 0xBEEF);
}

// --- whole frames against the NumPy reference ----------------------------------------------

struct Stream
{
    std::vector<std::vector<uint16_t>> packets;
    int width, height;
};

// Shutter frames, gains and map come before the 14 pictures, so the processor is calibrated when
// they arrive. Another standard library may draw other numbers from the same seed; the comparison
// holds regardless, because the reference reads the very bytes that are pushed.
Stream seededStream(unsigned seed, int w, int h, bool stretch)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-25, 25);
    std::uniform_int_distribution<int> stripe(-9, 9);
    std::uniform_int_distribution<int> pick(0, w * h - 1);
    // Column offsets shared by shutter and picture frames, so that subtracting the offsets has a
    // fixed pattern to cancel; the noise is drawn anew for each pixel.
    std::vector<int> stripes(w);
    for (int &s : stripes)
        s = stripe(rng);
    Stream s{{}, w, h};
    const auto add = [&](std::vector<uint16_t> p) { s.packets.push_back(std::move(p)); };

    for (int k = 0; k < 2; ++k) {
        auto shutter = packet(w, h, int16_t(100 + k), qj_IRRawImgProcess::ShutterFrame);
        for (int i = 2; i < w * h; ++i)
            shutter[i] = uint16_t(5000 + stripes[i % w] + noise(rng));
        add(shutter);
    }
    auto gains = packet(w, h, 0, qj_IRRawImgProcess::GainTable);
    for (int i = 2; i < w * h; ++i)
        gains[i] = uint16_t(16384 + 20 * noise(rng));
    add(gains);
    auto map = packet(w, h, 0, qj_IRRawImgProcess::BadPixelMap);
    // A pixel may be drawn twice, so this marks at most w × h / 100 pixels, 61 in a 96 × 64 frame.
    // The lower bound 2 keeps the header words intact.
    for (int k = 0; k < w * h / 100; ++k)
        map[std::max(2, pick(rng))] = 1;
    // Nine bad pixels together leave the one in row 5, column 9 without a good neighbour, so the
    // repaired left value has to serve.
    for (int y = 4; y < 7; ++y)
        for (int x = 8; x < 11; ++x)
            map[y * w + x] = 1;
    // Three corners are marked; the fourth, pixel 0, is a header word.
    map[w - 1] = map[(h - 1) * w] = map[w * h - 1] = 1;
    add(map);
    if (stretch)
        add(packet(w, h, 0, qj_IRRawImgProcess::ColumnStretchOn));

    for (int n = 0; n < 14; ++n) {
        auto f = packet(w, h, int16_t(103 + n), qj_IRRawImgProcess::PictureFrame);
        // The disc moves three columns per frame, so pixels at its edge jump by about 900 or more
        // while the background changes only by noise. In the last frame its centre is in column
        // 49, inside the narrowest width of 64.
        const int cx = 10 + 3 * n, cy = h / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int i = y * w + x;
                if (i < 2)
                    continue;
                int v = 5200 + 4 * x + 3 * y + stripes[x] + noise(rng);
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 36)
                    v += 900 + 40 * n;
                f[i] = uint16_t(std::clamp(v, 0, 65535));
            }
        // A hot and a dead pixel the map does not know (the header words stay).
        f[std::max(2, pick(rng))] = 16383;
        f[std::max(2, pick(rng))] = 0;
        // Written last, so that neither random pixel above can replace word 15.
        f[15] = uint16_t(n);
        add(f);
    }
    return s;
}

std::string tempPath(const std::string &name)
{
    return std::string(MORAVEL_BINARY_DIR) + "/raw_reference_" + name;
}

TEST(RawReference, SeededStreamsMatchTheNumPyReferenceByteForByte)
{
    struct Config
    {
        unsigned seed;
        int width, height, agcMode, strength;
        bool stretch;
    } configs[] = {
        {1, 96, 64, 0, 8, false},
        {2, 96, 64, 1, 0, false},
        {3, 80, 60, 2, 16, true},
        {4, 64, 40, 3, 8, false},
        {5, 128, 96, 0, 20, true},
    };
    for (const Config &c : configs) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const Stream s = seededStream(c.seed, c.width, c.height, c.stretch);
        const std::string in = tempPath(std::to_string(c.seed) + ".in");
        const std::string out = tempPath(std::to_string(c.seed) + ".out");
        std::vector<uint8_t> ours;
        {
            // The inner scope closes the file, and so flushes it, before the Python process reads
            // it.
            std::ofstream file(in, std::ios::binary);
            qj_IRRawImgProcess proc;
            proc.SetAgcMode(c.agcMode);
            // The setter limits 20 to 16, but the reference is handed the 20 on its command line,
            // so it has to apply the same limit.
            proc.SetDetailStrength(c.strength);
            for (const auto &p : s.packets) {
                const uint32_t dims[2] = {uint32_t(c.width), uint32_t(c.height)};
                file.write(reinterpret_cast<const char *>(dims), sizeof dims);
                for (uint16_t v : p) {
                    const char le[2] = {char(v & 0xFF), char(v >> 8)};
                    file.write(le, 2);
                }
                // pushPacket returns 1 for skipped frames too, so a changed frame number is what
                // tells that a new picture exists. Without this check the skipped frames would add
                // pictures that the reference does not have.
                const int before = proc.lastAcceptedRawFrame()[0];
                ASSERT_EQ(proc.pushPacket(p.data(), c.width, c.height), 1);
                if (p[1] == qj_IRRawImgProcess::PictureFrame && proc.lastAcceptedRawFrame()[0] != before)
                    ours.insert(ours.end(), proc.GetPicture(), proc.GetPicture() + c.width * c.height);
            }
        }
        // 14 pictures less the two skipped ones: seed 1 gives 96 × 64 × 12 = 73,728 bytes.
        ASSERT_EQ(ours.size(), size_t(c.width) * c.height * 12) << "frames 103 and 104 are within 3 of the shutter";
        QProcess python;
        python.start(QStringLiteral(MORAVEL_PYTHON),
                     {QStringLiteral(MORAVEL_SOURCE_DIR "/tests/radiometry/raw_reference.py"), QString::fromStdString(in),
                      QString::fromStdString(out), QString::number(c.agcMode), QString::number(c.strength)});
        // The wait also returns false when the process could not be started, so a missing
        // interpreter fails here.
        ASSERT_TRUE(python.waitForFinished(120000)) << "not within 120 s";
        // The exit code means something only after a normal exit, hence this order.
        ASSERT_EQ(python.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        std::ifstream file(out, std::ios::binary);
        // The extra parentheses keep the line from being parsed as a function declaration.
        const std::vector<uint8_t> theirs((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(theirs.size(), ours.size());
        // The size itself stands for no difference. The equal sizes asserted above keep theirs[i]
        // within bounds, and a single index gives one message instead of one per byte.
        size_t firstDiff = ours.size();
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] != theirs[i]) {
                firstDiff = i;
                break;
            }
        EXPECT_EQ(firstDiff, ours.size()) << "first difference in frame " << firstDiff / (c.width * c.height)
                                           << " pixel " << firstDiff % (c.width * c.height);
        // A failed ASSERT above returns before this point and leaves both files in place; a
        // differing byte does not.
        std::remove(in.c_str());
        std::remove(out.c_str());
    }
}

} // namespace
