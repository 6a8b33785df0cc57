// The reply table, called directly: each reply code leads to its line, record or callback;
// short, oversized and hostile replies are dropped with a line and read nothing outside.
#include "ChannelDispatch.h"
#include "ChannelPackets.h"
#include "ChannelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ChannelPackets::put32;
using ChannelPackets::putF;

// What the callbacks saw during one test. Serial and gray deliveries are kept as counts, markers
// as their lengths, and alarms as full copies.
struct Calls
{
    std::vector<std::pair<int, int>> commands;
    std::vector<RECT_ALARM_INFO> rects;
    std::vector<int> markers;
    int serial = 0;
    int grayAlarm36 = 0, grayHigh = 0, grayMulti = 0, grayHighProperty = 0;
    int events = 0, areas = 0;
    std::vector<std::array<int, 3>> mtData;
    CHANNEL_IMG_SUMMARY summary{};
};
// The callbacks get no user pointer, so they reach the current test's record through this global.
// Each Fixture points it at its own calls, which means one Fixture at a time.
Calls *g_calls;

void onCmd(CHANNEL_CONTEXT *, int32_t code, int32_t ok) { g_calls->commands.emplace_back(code, ok); }
// Copied, so later checks do not depend on the record outliving the callback.
void onRect(CHANNEL_CONTEXT *, const RECT_ALARM_INFO *i, int32_t) { g_calls->rects.push_back(*i); }
void onMarker(CHANNEL_CONTEXT *, const char *, int32_t len) { g_calls->markers.push_back(len); }
void onSerial(CHANNEL_CONTEXT *, const uint8_t *, int32_t, int32_t) { ++g_calls->serial; }
// One callback serves three kinds of alarm and a null pointer marks an absent kind, so each
// counter tells how often its kind was delivered.
void onGray(CHANNEL_CONTEXT *, const uint8_t *high, const uint8_t *alarm, const uint8_t *multi)
{
    g_calls->grayHigh += high != nullptr;
    g_calls->grayAlarm36 += alarm != nullptr;
    g_calls->grayMulti += multi != nullptr;
}
void onGrayHigh(CHANNEL_CONTEXT *, const uint8_t *) { ++g_calls->grayHighProperty; }
void onEvent(CHANNEL_CONTEXT *, const uint8_t *alarm, const uint8_t *areas)
{
    g_calls->events += alarm != nullptr;
    g_calls->areas += areas != nullptr;
}
void onMt(CHANNEL_CONTEXT *, const DUZ_MT_POINT *, int32_t p, const DUZ_MT_LINE *, int32_t l, const DUZ_MT_RECT *,
          int32_t r, const CHANNEL_IMG_SUMMARY *s)
{
    g_calls->mtData.push_back({p, l, r});
    g_calls->summary = *s;
}

// The channel is destroyed in the destructor body, before the members go, so the log hook and the
// call record are still there if closing it logs or calls back.
struct Fixture
{
    Calls calls;
    LogLines log;
    CHANNEL_CONTEXT *ch = DUZ_ChannelCreate();
    GrayConverter conv;
    Fixture()
    {
        g_calls = &calls;
        // The number selects the callback slot, and the function is passed as a plain pointer. The
        // compiler cannot check the pairing, so a wrong number would call a function through the
        // wrong signature.
        DUZ_ChannelSetOpt(ch, 8, reinterpret_cast<void *>(&onCmd));
        DUZ_ChannelSetOpt(ch, 24, reinterpret_cast<void *>(&onRect));
        DUZ_ChannelSetOpt(ch, 11, reinterpret_cast<void *>(&onMarker));
        DUZ_ChannelSetOpt(ch, 13, reinterpret_cast<void *>(&onSerial));
        DUZ_ChannelSetOpt(ch, 22, reinterpret_cast<void *>(&onGray));
        DUZ_ChannelSetOpt(ch, 21, reinterpret_cast<void *>(&onGrayHigh));
        DUZ_ChannelSetOpt(ch, 10, reinterpret_cast<void *>(&onEvent));
        DUZ_ChannelSetOpt(ch, 9, reinterpret_cast<void *>(&onMt));
        // Drops lines logged while setting up, because some cases expect an empty log.
        log.clear();
    }
    ~Fixture() { DUZ_ChannelDestory(ch); }
    // The message is copied into a buffer of exactly its length, so ASan sees any read past it.
    void dispatch(uint32_t code, const std::vector<uint8_t> &m)
    {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[m.size() ? m.size() : 1]);
        if (!m.empty())
            std::memcpy(exact.get(), m.data(), m.size());
        ChannelDispatch(ch, exact.get(), m.size(), code, conv);
    }
};

// A four-byte message, low byte first: 23456 is 0x5BA0 and becomes A0 5B 00 00.
std::vector<uint8_t> word(uint32_t v)
{
    std::vector<uint8_t> m(4);
    put32(m, 0, v);
    return m;
}

struct ResultCase
{
    uint32_t code;
    std::vector<uint8_t> message;
    const char *line;                    // expected line, or null for none
    std::vector<std::pair<int, int>> commands;
};

TEST(ChannelDispatch, ResultLinesAndCommandCallbacks)
{
    // In most rows a zero word means success. 0x1013 is the other way round: 23456 succeeds and 0
    // fails. 0x1014 succeeds even with an empty message, a three-byte word is dropped without a
    // line, and the unknown 0x4321 is silent. Just a few replies also report a command, and its
    // number differs from the reply code.
    const std::vector<ResultCase> cases = {
        {0x1005, word(0), "DUZ-SDK: RES_SET_IP_ADDR Success", {}},
        {0x1005, word(3), "DUZ-SDK: RES_SET_IP_ADDR Failure", {}},
        {0x1005, {0, 0, 0}, nullptr, {}},
        {0x1007, word(0), "DUZ-SDK: RES_SET_RAW_FRAME_RATE Success", {{1000, 1}}},
        {0x1007, word(1), "DUZ-SDK: RES_SET_RAW_FRAME_RATE Failure", {{1000, 0}}},
        {0x1012, word(0), "DUZ-SDK: RES_SET_UDP_PORT Success", {{1001, 1}}},
        {0x1013, word(23456), "DUZ-SDK: RES_SET_RAW_DATA_SPEED Success", {}},
        {0x1013, word(0), "DUZ-SDK: RES_SET_RAW_DATA_SPEED Failure", {}},
        {0x1014, {}, "DUZ-SDK: RES_GET_DEV_INFO ", {{1012, 1}}},
        {0x1100, word(0), "DUZ-SDK: RES_SET_ENCODE_JPEG Success", {}},
        {0x1110, word(2), "DUZ-SDK: RES_DO_CRUISE_PATH Failure", {}},
        {0x1113, word(0), "DUZ-SDK: RES_SET_CRUISE_PATH Success", {}},
        {0x101D, word(0), "DUZ-SDK: RES_PTZ_TO_RS485 Success", {}},
        {0x1102, word(0), nullptr, {}},
        {0x81, word(0), nullptr, {}},
        {0x4321, word(0), nullptr, {}},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.code);
        // A new fixture per row keeps lines and callbacks of one reply from satisfying the next.
        Fixture f;
        f.dispatch(c.code, c.message);
        // In the no-line branch front() is evaluated just when the check fails, so it is not
        // called on an empty vector.
        if (c.line)
            EXPECT_TRUE(f.log.contains(c.line));
        else
            EXPECT_TRUE(f.log.lines.empty()) << f.log.lines.front();
        // Compares the whole list, so an unexpected callback fails the row just as a missing one
        // does.
        EXPECT_EQ(f.calls.commands, c.commands);
    }
}

// One fixture serves all the steps, so counts add up and kept records persist. Several checks
// depend on this: a refused message must leave what an earlier one stored.
TEST(ChannelDispatch, RecordsAndAlarms)
{
    Fixture f;
    // DSP configuration: 163 bytes is refused, 164 kept.
    std::vector<uint8_t> dsp(164);
    // Each byte equals its own index, so a copy from a wrong offset would show.
    for (size_t i = 0; i < dsp.size(); ++i)
        dsp[i] = uint8_t(i);
    f.dispatch(0x1124, std::vector<uint8_t>(dsp.begin(), dsp.end() - 1));
    EXPECT_TRUE(f.log.contains("RES_DSPCONFIG len = sizeof() Error !"));
    EXPECT_EQ(f.ch->dspArrived.load(), 0);
    uint8_t out[164] = {};
    // The read succeeds before a valid record has come and gives zeros, which shows that the
    // refused 163 bytes were not partly stored.
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 21, out), 1);
    EXPECT_EQ(out[100], 0);
    f.dispatch(0x1124, dsp);
    EXPECT_EQ(f.ch->dspArrived.load(), 1);
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 21, out), 1);
    EXPECT_EQ(0, std::memcmp(out, dsp.data(), 164));
    // Exactly one entry: the short message reported no command.
    EXPECT_EQ(f.calls.commands, (std::vector<std::pair<int, int>>{{1055, 1}}));
    int32_t lens[3] = {7, 0, 0};
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 25, lens), 1);
    EXPECT_EQ(lens[0], 1);
    // Little-endian bytes 100 and 101: 100 + 101 * 256 = 25956.
    EXPECT_EQ(lens[1], 100 | (101 << 8));

    // Rect alarm digest.
    std::vector<uint8_t> rect(84, 0);
    // Corners (10, 20) and (31, 41). The centre is halved with the fraction dropped: 41 / 2 = 20
    // and 61 / 2 = 30. Temperatures lose their fraction too, so 45.7 becomes 45 and 99.9 becomes
    // 99.
    rect[4] = 10, rect[6] = 20, rect[8] = 31, rect[10] = 41;
    putF(rect, 32, 99.9f);
    put32(rect, 44, 0x00140015);
    putF(rect, 64, 45.7f);
    f.dispatch(0x1132, std::vector<uint8_t>(rect.begin(), rect.end() - 1));
    EXPECT_TRUE(f.calls.rects.empty());
    f.dispatch(0x1132, rect);
    ASSERT_EQ(f.calls.rects.size(), 1u);
    EXPECT_EQ(f.calls.rects[0].temper, 45);
    EXPECT_EQ(f.calls.rects[0].centreX, 20);
    EXPECT_EQ(f.calls.rects[0].centreY, 30);
    EXPECT_EQ(f.calls.rects[0].maxTemper, 99);
    EXPECT_EQ(f.calls.rects[0].maxPoint, 0x00140015u);
    // Temperatures beyond 16 bits and corners beyond the signed range stay in range.
    putF(rect, 64, 1e9f);
    putF(rect, 32, -1e9f);
    // The right edge becomes 65535, read as unsigned. The centre would be (10 + 65535) / 2 =
    // 32772, which is above the 16-bit signed maximum and must come out as 32767.
    rect[8] = 0xFF, rect[9] = 0xFF;
    f.dispatch(0x1132, rect);
    ASSERT_EQ(f.calls.rects.size(), 2u);
    EXPECT_EQ(f.calls.rects[1].temper, 32767);
    EXPECT_EQ(f.calls.rects[1].maxTemper, -32768);
    EXPECT_EQ(f.calls.rects[1].centreX, 32767);

    // Preset-marker JSON, good and bad.
    const std::string json = R"({"preset":7,"pts":[{"no":1,"x":2,"y":3}],"lis":[],"bxs":[]})";
    // This code carried a result word in the table test and carries JSON text here, so the handler
    // has to tell the two apart. The message has no terminator; its length is the only bound.
    f.dispatch(0x101D, std::vector<uint8_t>(json.begin(), json.end()));
    int32_t preset = 0;
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 16, &preset), 1);
    EXPECT_EQ(preset, 7);
    EXPECT_EQ(f.calls.markers, (std::vector<int>{int(json.size())}));
    // Cut off after a preset of 9. The read below must still give 7, so a failed parse may not
    // replace the kept preset.
    const std::string bad = R"({"preset":9,)";
    f.dispatch(0x1115, std::vector<uint8_t>(bad.begin(), bad.end()));
    EXPECT_TRUE(f.log.contains("DUZ-SDK: Parse Json Error"));
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 16, &preset), 1);
    EXPECT_EQ(preset, 7);

    // Texts and gray alarms.
    f.dispatch(0x1123, {'C', 'a', 'm'});
    char text[32];
    // The fill leaves no zero byte in the buffer, so the string comparison also proves that the
    // read adds a terminator to the three-byte name.
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 20, text), 1);
    EXPECT_STREQ(text, "Cam");
    f.dispatch(0x1123, std::vector<uint8_t>(32, 'L')); // too long: kept text stays
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 20, text), 1);
    EXPECT_STREQ(text, "Cam");
    // Each pair sits on a size limit: 35 bytes are refused and 36 taken, 27 refused and 28 taken.
    // The different fill values let the read of alarm[35] show which message was kept.
    f.dispatch(0x1122, std::vector<uint8_t>(35, 1));
    f.dispatch(0x1122, std::vector<uint8_t>(36, 2));
    f.dispatch(0x1125, std::vector<uint8_t>(27, 3));
    f.dispatch(0x1125, std::vector<uint8_t>(28, 3));
    f.dispatch(0x1126, std::vector<uint8_t>(4, 4));
    EXPECT_EQ(f.calls.grayAlarm36, 1);
    EXPECT_EQ(f.calls.grayHigh, 1);
    // The high-temperature alarm has two callback slots, 21 and 22, and each must have fired once.
    EXPECT_EQ(f.calls.grayHighProperty, 1);
    EXPECT_EQ(f.calls.grayMulti, 1);
    EXPECT_TRUE(f.log.contains("RES_GRAY_HIGHTEMP  len = sizeof() Error !"));
    uint8_t alarm[36];
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 19, alarm), 1);
    EXPECT_EQ(alarm[35], 2);

    // Serial bytes, one call each; firmware serial number.
    f.dispatch(0x111F, {1, 2, 3});
    EXPECT_EQ(f.calls.serial, 3);
    char serial[64];
    // Unlike the DSP record, the serial number cannot be read until it has arrived.
    EXPECT_EQ(DUZ_ChannelRead(f.ch, 22, serial), 0);
    std::vector<uint8_t> fw(136, 'S');
    f.dispatch(0x1018, fw);
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 22, serial), 1);
    // The message holds no zero byte, yet the text must end after 15 characters.
    EXPECT_EQ(std::string(serial), std::string(15, 'S'));

    // Events.
    std::vector<uint8_t> ev = word(0xABCD1000);
    ev.resize(16);
    f.dispatch(0x111B, ev);
    put32(ev, 0, 0xABCD1001);
    f.dispatch(0x111B, ev);
    put32(ev, 0, 0x12);
    f.dispatch(0x111B, ev);
    f.dispatch(0x111B, {1, 2});
    EXPECT_EQ(f.calls.events, 1);
    EXPECT_EQ(f.calls.areas, 1);
}

TEST(ChannelDispatch, RealTimePacketsBoundedByTheirLength)
{
    Fixture f;
    int32_t count = 0;
    // Before the first packet the read fails, and option 0 returns the reason as text.
    EXPECT_EQ(DUZ_ChannelRead(f.ch, 4, &count), 0);
    char message[256] = {};
    ASSERT_EQ(DUZ_ChannelGetOpt(f.ch, 0, message), 1);
    EXPECT_STREQ(message, "Temp. data has not arrived");

    // The layout is 72 head + 3 * 60 points + 2 * 84 lines + 84 rect + 260 image information + 108
    // trailing bytes = 872 bytes. The cases below each damage one word of this packet.
    std::vector<uint8_t> good = ChannelPackets::realTime(3, 2, 1);
    f.dispatch(4, good);
    ASSERT_EQ(f.calls.mtData.size(), 1u);
    EXPECT_EQ(f.calls.mtData[0], (std::array<int, 3>{3, 2, 1}));
    EXPECT_EQ(f.calls.summary.three, 3);
    EXPECT_EQ(f.calls.summary.alarmState, 1); // 60 above 50
    EXPECT_FLOAT_EQ(f.calls.summary.maxTemper, 60.f);
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 4, &count), 1);
    EXPECT_EQ(count, 3);

    struct Hostile
    {
        const char *what;
        int word;            // word to change
        uint32_t value;
        const char *line;
    };
    // Word numbers count 32-bit words of the head, so word 7 is the line tag at byte 28. Two
    // values aim at 32-bit wrap-around: rect offset 0xFFFFFFFF plus its 84 bytes wraps to 83, and
    // point offset 72 plus length 0xFFFFFFF0 wraps to 56. Both would look in range if added in 32
    // bits. The image information is moved to 872 - 100 = 772, leaving 100 bytes for the 260 it
    // needs.
    const Hostile cases[] = {
        {"line tag", 7, 5, "RealInfoHead Error!"},
        {"point section past the end", 5, 1u << 30, "section outside the packet"},
        {"point length past the end", 6, 0xFFFFFFF0u, "section outside the packet"},
        {"rect section wraps", 11, 0xFFFFFFFFu, "section outside the packet"},
        {"image information past the end", 14, uint32_t(good.size() - 100), "section outside the packet"},
    };
    for (const Hostile &h : cases) {
        SCOPED_TRACE(h.what);
        // Several cases expect the same text, so the log is emptied to make sure the line comes
        // from this packet.
        f.log.clear();
        std::vector<uint8_t> m = good;
        put32(m, size_t(h.word) * 4, h.value);
        f.dispatch(4, m);
        EXPECT_TRUE(f.log.contains(h.line));
        // Still the one call from the good packet: a damaged packet must be dropped whole, without
        // reporting the sections that were intact.
        EXPECT_EQ(f.calls.mtData.size(), 1u);
    }
    // Short packets, down to nothing.
    for (size_t n : {0u, 3u, 59u}) {
        // All three lengths are below the 72-byte head, so the head itself must not be read
        // without a length check.
        f.dispatch(4, std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        EXPECT_EQ(f.calls.mtData.size(), 1u);
    }
    // A later packet with more objects is reported whole.
    f.dispatch(4, ChannelPackets::realTime(5, 0, 2));
    ASSERT_EQ(f.calls.mtData.size(), 2u);
    EXPECT_EQ(f.calls.mtData[1], (std::array<int, 3>{5, 0, 2}));
    // The first word is input and selects point 4, the last of five. The point record follows at
    // byte 4, and its x is at byte 4 of the record, so the check reads byte 8 and expects 10 + 4 =
    // 14.
    int32_t point[16] = {4};
    ASSERT_EQ(DUZ_ChannelRead(f.ch, 7, point), 1);
    EXPECT_EQ(reinterpret_cast<uint8_t *>(point)[4 + 4], 14);
}

} // namespace
