// Read codes, options and queries on a channel fed through its reply table, and the picture
// and temperature processing of raw frames as tables of cases.
#include "ChannelData.h"
#include "ChannelDispatch.h"
#include "ChannelPackets.h"
#include "ChannelTestSupport.h"
#include "MtBlockPresets.h"

#include "DUZ_SDK_MT.h"
#include "LittleEndian.h"
#include "PaletteTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Drives a channel that is never opened: replies go straight into ChannelDispatch on the test's
// own thread, so results can be checked right after the call. It owns ch and must not be copied,
// or the context would be destroyed twice.
struct Channel
{
    CHANNEL_CONTEXT *ch = DUZ_ChannelCreate();
    // One converter serves all dispatches of a channel, so what it keeps carries over from frame
    // to frame.
    GrayConverter conv;
    ~Channel() { DUZ_ChannelDestory(ch); }
    void dispatch(uint32_t code, const std::vector<uint8_t> &m) { ChannelDispatch(ch, m.data(), m.size(), code, conv); }
    // Code 1 carries a raw frame without its dimensions; the byte count alone tells them. 640 x
    // 480 grays make 614400 bytes.
    void rawFrame(const std::vector<int16_t> &grays)
    {
        std::vector<uint8_t> m(grays.size() * 2);
        std::memcpy(m.data(), grays.data(), m.size());
        dispatch(1, m);
    }
};

std::vector<int16_t> ramp(int w, int h, int low, int high)
{
    std::vector<int16_t> g(size_t(w) * size_t(h));
    // (y * 7) % 13 shifts each row by 0 to 12 steps, so rows differ. The divisor w + 13 keeps
    // values below high: with 1000 to 3000 and w = 640, the largest shift at x = 639 gives 1000 +
    // 2000 * 651 / 653 = 2993.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g[size_t(y) * size_t(w) + size_t(x)] = int16_t(low + (high - low) * (x + y * 7 % 13) / (w + 13));
    return g;
}

TEST(ChannelReads, FramesAndPictures)
{
    Channel c;
    static std::vector<uint8_t> out(4u << 20);
    CHANNEL_FRAME_BUFFER fb{out.data(), 0, 0, 0};
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 1, &fb), 0);
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 17, &fb), 0); // and from now on pictures are made
    c.rawFrame(ramp(640, 480, 1000, 3000));
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 1, &fb), 1);
    EXPECT_EQ(fb.length, 614400);
    EXPECT_EQ(fb.width, 640);
    EXPECT_EQ(fb.height, 480);
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 1, &fb), 0); // each frame is read once
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 17, &fb), 1);
    EXPECT_EQ(fb.length, 640 * 480 * 3);
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 17, &fb), 0);
    // Frames of other sizes are ignored.
    c.dispatch(1, std::vector<uint8_t>(200000));
    // 200000 bytes match no accepted size, so the frame leaves nothing behind to read.
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 1, &fb), 0);
    // 384 x 288 grays make 221184 bytes, the second size accepted; the width read back shows that
    // the dimensions follow from the length.
    c.rawFrame(ramp(384, 288, 0, 500));
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 1, &fb), 1);
    EXPECT_EQ(fb.width, 384);
}

// Plain ints are enough here, as the callbacks run inside dispatch on the test's thread.
int g_raw, g_gray, g_rgb;
// Adds the result of the size check, so a call with wrong dimensions leaves the count at 0 and the
// test fails.
void countRaw(CHANNEL_CONTEXT *, const uint16_t *, int32_t len, int32_t w, int32_t h) { g_raw += len == 614400 && w == 640 && h == 480; }
void countGray(CHANNEL_CONTEXT *, const uint8_t *, int32_t len, int32_t, int32_t) { g_gray += len == 640 * 480; }
void countRgb(CHANNEL_CONTEXT *, const uint8_t *, int32_t len, int32_t, int32_t) { g_rgb += len == 640 * 480 * 3; }

TEST(ChannelReads, Camera7PicturesThroughThePipeline)
{
    Channel c;
    g_raw = g_gray = g_rgb = 0;
    DUZ_ChannelSetOpt(c.ch, 4, reinterpret_cast<void *>(&countRaw));
    DUZ_ChannelSetOpt(c.ch, 5, reinterpret_cast<void *>(&countGray));
    DUZ_ChannelSetOpt(c.ch, 6, reinterpret_cast<void *>(&countRgb));
    std::vector<uint8_t> dev(1704, 0);
    // The record has to be dispatched before the palette write and the frame, whose handling
    // depends on this byte.
    dev[178] = 7;
    c.dispatch(0x100F, dev);
    // Palette writes of this camera stay in the library: nothing is sent, the result is 0.
    uint8_t palette = 4;
    EXPECT_EQ(DUZ_ChannelWrite(c.ch, 1009, &palette), 0);
    // One byte was written, but the setting is kept as a 32-bit little-endian value, so the upper
    // three bytes must be 0 as well.
    EXPECT_EQ(LittleEndian::u32(c.ch->imgInfo + 72), 4u);
    c.rawFrame(ramp(640, 480, 1000, 3000));
    // All three callbacks have run by the time dispatch returns, once each for the one frame.
    EXPECT_EQ(g_raw, 1);
    EXPECT_EQ(g_gray, 1);
    EXPECT_EQ(g_rgb, 1);
    static std::vector<uint8_t> out(3u << 20);
    CHANNEL_FRAME_BUFFER fb{out.data(), 0, 0, 0};
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 17, &fb), 1);
    EXPECT_EQ(fb.length, 640 * 480 * 3);
    // The raw frame can still be read after the callbacks and after the picture: the two reads are
    // used up separately.
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 1, &fb), 1);
    EXPECT_EQ(fb.length, 614400);
}

TEST(ChannelReads, ObjectsSettingsAndLens)
{
    Channel c;
    // Fills the table with two objects for code 7 and one each for codes 8 and 9, so the valid
    // indexes are 0 and 1, 0, and 0.
    c.dispatch(4, ChannelPackets::realTime(2, 1, 1));
    struct IndexCase
    {
        int code;
        int32_t index;
        int32_t result;
    };
    for (const IndexCase &k : {IndexCase{7, -1, 0}, IndexCase{7, 2, 0}, IndexCase{7, 1, 1}, IndexCase{8, 0, 1},
                               IndexCase{8, 1, 0}, IndexCase{9, 0, 1}, IndexCase{9, 5, 0}}) {
        // Folds code and index into one number for the failure message: code 7 with index 1 prints
        // 701, with index -1 it prints 699.
        SCOPED_TRACE(k.code * 100 + k.index);
        // The index goes in through the first element of the same buffer that is handed over for
        // the answer.
        int32_t arg[32] = {k.index};
        EXPECT_EQ(DUZ_ChannelRead(c.ch, k.code, arg), k.result);
    }
    CHANNEL_MARKERS markers{};
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 23, &markers), 1);
    EXPECT_EQ(markers.points[1].stPt.x, 11);
    // The channel holds two points, so the third entry must be marked as unused.
    EXPECT_EQ(markers.points[2].CtrlFlag, 0u);
    uint8_t extra[108];
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 27, extra), 1);

    // Device record: video stream, raw settings, name.
    std::vector<uint8_t> dev(1704, 0);
    // Copies eight characters without a terminator; the zero-filled record supplies it, and the
    // string comparison below relies on that.
    std::memcpy(dev.data() + 140, "Camera-1", 8);
    dev[744 + 48] = 'f';
    ChannelPackets::put32(dev, 744 + 20, 3);
    ChannelPackets::put32(dev, 1040 + 8, 640);
    ChannelPackets::put32(dev, 1040 + 12, 480);
    c.dispatch(0x100F, dev);
    // Element 0 selects the stream on input: 0 is answered, while 2, set further down, is refused.
    int32_t video[5] = {0};
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 13, video), 1);
    EXPECT_EQ(video[1], 3);
    EXPECT_EQ(video[3], 2);
    video[0] = 2;
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 13, video), 0);
    int32_t raw[3];
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 15, raw), 1);
    // Comes from the value 640 put at offset 1040 + 8 of the record.
    EXPECT_EQ(raw[0], 640);
    char name[40];
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 10, name), 1);
    EXPECT_STREQ(name, "Camera-1");

    // Lens position with time-out 0: at once, from the kept DSP record.
    int32_t lens[3] = {0, 0, 0};
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 25, lens), 1);
    EXPECT_EQ(lens[0], 1);
    EXPECT_EQ(DUZ_ChannelRead(c.ch, 3, nullptr), 0);
}

TEST(ChannelReads, OptionsAndQueries)
{
    Channel c;
    // Longer than the option can hold: 300 characters are cut to 255, which leaves room for the
    // terminator in 256 bytes.
    const std::string longText(300, 'm');
    ASSERT_EQ(DUZ_ChannelSetOpt(c.ch, 0, const_cast<char *>(longText.c_str())), 1);
    char out[256] = {};
    ASSERT_EQ(DUZ_ChannelGetOpt(c.ch, 0, out), 1);
    // strnlen stops at 256, so even an unterminated answer would fail the comparison instead of
    // being read past its end.
    EXPECT_EQ(std::string(out, strnlen(out, 256)), std::string(255, 'm'));
    int32_t value = 41;
    EXPECT_EQ(DUZ_ChannelGetOpt(c.ch, 2, &value), 0);
    // The option keeps the address, not the number: value changes to 42 after the call, and 42 is
    // what comes back. The variable must therefore outlive its use by the channel.
    ASSERT_EQ(DUZ_ChannelSetOpt(c.ch, 2, &value), 1);
    value = 42;
    int32_t read = 0;
    ASSERT_EQ(DUZ_ChannelGetOpt(c.ch, 2, &read), 1);
    EXPECT_EQ(read, 42);
    EXPECT_EQ(DUZ_ChannelGetOpt(c.ch, 7, &read), 1);
    EXPECT_EQ(DUZ_ChannelGetOpt(c.ch, 3, &read), 0);
    EXPECT_EQ(DUZ_ChannelSetOpt(c.ch, 99, &read), 0);

    CHANNEL_LINK_START start{1, 1, 25, 0, 1234};
    EXPECT_EQ(DUZ_ChannelSetOpt(c.ch, 15, &start), 0); // not connected
    // Set by hand to get past the connection check without a camera, so that the next call reaches
    // the capability check.
    c.ch->connected = 1;
    EXPECT_EQ(DUZ_ChannelSetOpt(c.ch, 15, &start), 0); // no capability bit: stored, not started
    // The request is kept in links[0] although the call returned 0.
    EXPECT_EQ(c.ch->links[0].start.port, 1234);
    EXPECT_FALSE(c.ch->links[0].thread.joinable());
    CHANNEL_LINK_START stop{0, 0, 0, 0, 0};
    // Stopping a link that was never started succeeds, while a null argument and link number 3 are
    // refused.
    EXPECT_EQ(DUZ_ChannelPerform(c.ch, 1, &stop), 1);
    EXPECT_EQ(DUZ_ChannelPerform(c.ch, 1, nullptr), 0);
    EXPECT_EQ(DUZ_ChannelPerform(c.ch, 3, &stop), 0);
    // Taken back before query 1, which must report 0, and before the destructor runs on a channel
    // that has no connection.
    c.ch->connected = 0;
    // Starts at 5 to show that the query writes the flag even when it returns 0.
    int32_t flag = 5;
    EXPECT_EQ(DUZ_ChannelQuery(c.ch, 1, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(DUZ_ChannelQuery(c.ch, 7, &flag), 0);
    EXPECT_EQ(DUZ_ChannelQuery(nullptr, 0, &flag), 0);
    EXPECT_EQ(DUZ_ChannelRead(nullptr, 1, &flag), 0);
    EXPECT_EQ(DUZ_ChannelWrite(nullptr, 1011, nullptr), 0);
    EXPECT_EQ(DUZ_ChannelSetOpt(nullptr, 4, nullptr), 0);
    EXPECT_EQ(DUZ_ChannelGetOpt(nullptr, 0, out), 0);
    EXPECT_EQ(DUZ_ChannelPerform(nullptr, 0, &stop), 0);
}

TEST(GrayConverter, StretchTable)
{
    struct Case
    {
        const char *what;
        int low, high;
        int brightness, contrast;
        bool flat;
    };
    const Case cases[] = {
        {"flat frame", 2000, 2000, 0, 0, true},
        {"ramp", 1000, 3000, 0, 0, false},
        {"negative grays", -2000, -500, 0, 0, false},
        {"brighter", 1000, 3000, 40, 0, false},
        {"more contrast", 1000, 3000, 0, 130, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        GrayConverter conv;
        conv.brightness = k.brightness;
        conv.contrast = k.contrast;
        std::vector<int16_t> g(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                g[size_t(y) * 640 + size_t(x)] = int16_t(k.low + (k.high - k.low) * x / 639);
        // The cast passes the bits on unchanged: -2000 arrives as 63536.
        ASSERT_EQ(conv.GrayStretch(reinterpret_cast<const uint16_t *>(g.data()), 640, 480), 1);
        const uint8_t *p = conv.gray.data();
        if (k.flat) {
            // With low equal to high there is no range to stretch, and the whole picture must come
            // out as 0.
            EXPECT_EQ(*std::max_element(p, p + 640 * 480), 0);
            continue;
        }
        // Monotonic along the ramp, dark on the left, bright on the right.
        for (int x = 1; x < 640; ++x)
            EXPECT_LE(p[x - 1], p[x]);
        // Brightness lifts the dark end, so the limit moves with it: 30 normally, 70 for
        // brightness 40.
        EXPECT_LE(p[0], 30 + std::max(0, k.brightness));
        EXPECT_GE(p[639], 220);
        if (k.brightness) {
            // The middle of the ramp must rise by more than half the setting: above 128 + 20 = 148
            // for brightness 40.
            EXPECT_GT(p[320], 128 + k.brightness / 2);
        }
    }
}

TEST(GrayConverter, ColourTable)
{
    GrayConverter conv;
    // Holds both ends of the gray range, so the first and the last entry of a palette row are
    // looked up.
    const uint8_t picture[4] = {0, 1, 128, 255};
    for (int palette : {0, 4, 8}) {
        for (int order : {0, 1}) {
            SCOPED_TRACE(palette * 10 + order);
            ASSERT_EQ(conv.GrayToColour(palette, picture, 2, 2, order), 1);
            for (int i = 0; i < 4; ++i) {
                // A row has three bytes per gray, so gray 128 starts at byte 384.
                const uint8_t *e = PaletteRow(palette) + 3 * picture[i];
                const uint8_t *o = conv.rgb.data() + 3 * i;
                if (order == 0) {
                    EXPECT_TRUE(o[0] == e[0] && o[1] == e[1] && o[2] == e[2]);
                } else {
                    // Order 1 swaps the first and third byte of a pixel; the middle one stays.
                    EXPECT_TRUE(o[0] == e[2] && o[1] == e[1] && o[2] == e[0]);
                }
            }
        }
    }
    // 8 is the highest palette; 9, a negative number, a null picture and a zero width are all
    // refused with 0.
    EXPECT_EQ(conv.GrayToColour(9, picture, 2, 2, 0), 0);
    EXPECT_EQ(conv.GrayToColour(-1, picture, 2, 2, 0), 0);
    EXPECT_EQ(conv.GrayToColour(0, nullptr, 2, 2, 0), 0);
    EXPECT_EQ(conv.GrayToColour(0, picture, 0, 2, 0), 0);
}

int g_infrared;
void onInfrared(CHANNEL_CONTEXT *, const uint8_t *, int32_t, const float *, const uint16_t *, int32_t, int32_t)
{
    ++g_infrared;
}

TEST(ChannelTemperature, TableFrameMatchesPerPixel)
{
    for (const std::string &preset : {std::string("a-realistic")}) {
        SCOPED_TRACE(preset);
        Channel c;
        g_infrared = 0;
        DUZ_ChannelSetOpt(c.ch, 23, reinterpret_cast<void *>(&onInfrared));
        const std::vector<uint8_t> block = MtBlockPresets::make(preset);
        ASSERT_FALSE(block.empty());
        ASSERT_LT(block.size(), 10240u);
        c.dispatch(2, block);
        // Grays over the whole table, including multiples of 100 and the two ends.
        std::vector<int16_t> g(640 * 480);
        // 13001 consecutive pixels hit each value from -3000 to 10000 once, because 7919 and 13001
        // share no factor; 307200 pixels go round more than 23 times. The product passes 2.4
        // billion, too much for a signed 32-bit int, so it is formed in size_t.
        for (size_t i = 0; i < g.size(); ++i)
            g[i] = int16_t(-3000 + int((i * 7919) % 13001));
        c.rawFrame(g);
        ASSERT_EQ(g_infrared, 1);
        // Copied before read 18, so the comparison holds even if that read fills tempFrame anew.
        std::vector<float> table(c.ch->tempFrame.begin(), c.ch->tempFrame.begin() + long(g.size()));
        static std::vector<uint8_t> out(4u << 20);
        CHANNEL_FRAME_BUFFER fb{out.data(), 0, 0, 0};
        ASSERT_EQ(DUZ_ChannelRead(c.ch, 18, &fb), 1);
        ASSERT_EQ(fb.length, 640 * 480 * 4);
        const float *exact = reinterpret_cast<const float *>(out.data());
        float worst = 0;
        for (size_t i = 0; i < g.size(); ++i)
            worst = std::max(worst, std::fabs(exact[i] - table[i]));
        // The largest difference of any pixel decides, so one bad table entry is enough to fail.
        EXPECT_LE(worst, 0.05f);
        // A gray outside the table suppresses the infrared callback for that frame.
        g[12345] = 10001;
        c.rawFrame(g);
        EXPECT_EQ(g_infrared, 1);
    }
}

TEST(ChannelTemperature, ObjectsOnTheExactFrame)
{
    Channel c;
    c.dispatch(2, MtBlockPresets::make("b-simple"));
    c.rawFrame(ramp(640, 480, 1000, 3000));
    CHANNEL_MARKERS m{};
    m.points[0].CtrlFlag = 1, m.points[0].stPt = {10, 10};
    // x = 700 lies outside the 640 columns; the read has to clear the flag of this point and still
    // answer the other objects.
    m.points[1].CtrlFlag = 1, m.points[1].stPt = {700, 10};
    m.lines[0].CtrlFlag = 1, m.lines[0].StartPt = {0, 0}, m.lines[0].EndPt = {10, 0};
    m.rects[0].CtrlFlag = 1, m.rects[0].StartPt = {0, 0}, m.rects[0].EndPt = {4, 4};
    m.rects[1].CtrlFlag = 1, m.rects[1].StartPt = {5, 5}, m.rects[1].EndPt = {5, 9};
    ASSERT_EQ(DUZ_ChannelRead(c.ch, 24, &m), 1);
    // Taken after the read, so the expected values come from the frame the objects were measured
    // on.
    const float *t = c.ch->tempFrame.data();
    EXPECT_FLOAT_EQ(m.points[0].Temper, t[10 * 640 + 10]);
    EXPECT_EQ(m.points[1].CtrlFlag, 0u);
    float lmax = t[0], lmin = t[0], lsum = 0;
    // A line includes both end points: x from 0 to 10 is 11 pixels, hence the division by 11.
    for (int x = 0; x <= 10; ++x)
        lmax = std::max(lmax, t[x]), lmin = std::min(lmin, t[x]), lsum += t[x];
    EXPECT_FLOAT_EQ(m.lines[0].MaxTemper, lmax);
    EXPECT_FLOAT_EQ(m.lines[0].MinTemper, lmin);
    EXPECT_NEAR(m.lines[0].AvgTemper, lsum / 11, 1e-3);
    float amax = -1e9f, asum = 0;
    // A rectangle leaves out its end row and column: (0,0) to (4,4) covers 4 x 4 = 16 pixels. That
    // is also why the one from x = 5 to x = 5 is empty.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            amax = std::max(amax, t[y * 640 + x]), asum += t[y * 640 + x];
    EXPECT_FLOAT_EQ(m.rects[0].MaxTemper, amax);
    EXPECT_NEAR(m.rects[0].AvgTemper, asum / 16, 1e-3);
    EXPECT_EQ(m.rects[1].CtrlFlag, 0u); // zero width
}

} // namespace
