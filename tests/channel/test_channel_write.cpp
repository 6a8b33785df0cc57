// Write codes: the frames the camera simulator receives, byte for byte, against frames
// written out by hand from the request layout (FF, 00, u16 length, u32 code, payload,
// 8-bit sum, FF); refusals send nothing; concurrent writers never interleave.
#include "ChannelTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// Builds by hand the frames DUZ_ChannelWrite should send, then checks what the camera simulator
// recorded against them. The small byte helpers put together payloads, frame wraps them, and a
// table pairs each write code and argument with its return value and frames. Each test starts its
// own simulator and opens a channel before writing, so the login's requests also stand in the
// recording. Arrival is asynchronous, so the tests poll the recording until the awaited frames are
// there.
QByteArray frame(uint32_t code, const QByteArray &payload)
{
    QByteArray f;
    f.append(char(0xFF)).append(char(0));
    f.append(char(payload.size() & 0xFF)).append(char(payload.size() >> 8));
    for (int i = 0; i < 4; ++i)
        f.append(char((code >> (8 * i)) & 0xFF));
    f.append(payload);
    // The sum covers the payload only, not the header, and wraps at 256: 31 times 'N' (78) is
    // 2418, which goes out as 114. An empty payload sums to 0.
    uint8_t sum = 0;
    for (char c : payload)
        sum = uint8_t(sum + uint8_t(c));
    f.append(char(sum)).append(char(0xFF));
    return f;
}

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray a;
    for (int v : b)
        a.append(char(v));
    return a;
}

template <typename T>
QByteArray raw(const T &v)
{
    // Copies the value as it lies in memory, so u32 and f32 give the low byte first, as the frames
    // need, on a little-endian host.
    return QByteArray(reinterpret_cast<const char *>(&v), sizeof v);
}

QByteArray u16(int v) { return bytes({v & 0xFF, (v >> 8) & 0xFF}); }
QByteArray u32(uint32_t v) { return raw(v); }
QByteArray f32(float v) { return raw(v); }

// One row of the table. A refused write has result 0 and no frames; a row may also expect several
// frames, as the reboot does.
struct WriteCase
{
    const char *what;
    int32_t code;
    QByteArray argument;              // empty: null argument
    int32_t result;
    std::vector<QByteArray> frames;   // expected frames, in order
};

QByteArray pointRecord(bool enable, int x, int y)
{
    QByteArray r(60, 0);
    r[0] = char(enable ? 1 : 0);
    // Each replacement is as long as the range it replaces, so the record stays 60 bytes and the
    // untouched bytes stay zero.
    r.replace(4, 4, u16(x) + u16(y));
    r.replace(8, 2, u16(970));
    r.replace(12, 4, u32(50));
    return r;
}

// Serves both the line and the rect cases, whose records share this 84-byte layout; only the frame
// code differs.
QByteArray lineRecord(bool enable, int x0, int y0, int x1, int y1)
{
    QByteArray r(84, 0);
    r[0] = char(enable ? 1 : 0);
    r.replace(4, 8, u16(x0) + u16(y0) + u16(x1) + u16(y1));
    r.replace(12, 2, u16(970));
    r.replace(20, 4, u32(50));
    return r;
}

TEST(ChannelWrite, GoldenFrames)
{
    FastTiming fast;
    SimChannel s;
    // A camera that answers nothing but the records, so the login is quiet after it.
    ASSERT_TRUE(s.start({"--device-info", "caps=0x80,devType=5"}));
    ASSERT_EQ(s.open(2, 10, 1), 1);
    // The login's requests must be in before the first case counts frames, or they would be taken
    // for that case's output.
    ASSERT_TRUE(waitFor([&] { return s.requests().size() >= 3; }));

    const QByteArray name40(40, 'N');
    QByteArray setAll(28, 0);
    setAll.replace(12, 4, f32(0.95f));
    setAll.replace(20, 4, f32(23.5f));
    // The argument's third float, 12.5, travels as the integer 125, ten times its value.
    setAll.replace(24, 4, u32(125));
    // The fields are packed without alignment, so the 32-bit values start at offsets 1, 5, 9 and
    // 13. The 2 that leads the argument does not appear as such; the frame has 0x30 at offset 5.
    QByteArray alarm25(25, 0);
    alarm25[0] = 3;
    alarm25.replace(1, 4, u32(1));
    alarm25.replace(5, 4, u32(0x30));
    alarm25.replace(9, 4, f32(80.f));
    alarm25.replace(13, 4, f32(10.f));
    alarm25[17] = 1;
    QByteArray gray64(64, 0);
    gray64[12] = 7;
    gray64[13] = 9;
    gray64.replace(16, 4, u32(1234));
    // The argument gives 9 here, and the frame must carry 1.
    gray64.replace(20, 4, u32(1));
    gray64.replace(48, 4, f32(55.5f));
    QByteArray agc = bytes({2, 0}) + f32(1.5f) + f32(-2.5f);

    // The argument's layout differs from the frame's in most rows: a 32-bit index shrinks to one
    // leading byte, "rect off" replaces the given corners with 0, 0, 1, 1, and bit-rate modes 0
    // and 2 become 'c' and 'f' while 9 becomes 'v'. The preset row with 67 is refused and the one
    // with 68 is sent.
    const std::vector<WriteCase> cases = {
        {"raw frame rate", 1000, bytes({25}), 1, {frame(0x80000007, bytes({25}))}},
        {"raw data speed", 1002, bytes({3}), 1, {frame(0x80000013, bytes({3, 0}))}},
        {"JPEG on", 1004, {}, 1, {frame(0x80000101, bytes({2, 1}))}},
        {"JPEG off", 1053, {}, 1, {frame(0x80000101, bytes({0, 1}))}},
        {"no-op 1005", 1005, {}, 0, {}},
        {"device name cut to 31", 1013, name40 + QByteArray(1, 0), 1, {frame(0x8000002F, QByteArray(31, 'N'))}},
        {"all parameters", 1028, f32(0.95f) + f32(23.5f) + f32(12.5f), 1, {frame(10042, setAll)}},
        {"point", 1031, u32(2) + u16(10) + u16(20) + u16(1) + u16(0), 1,
         {frame(10028, QByteArray(1, 2) + pointRecord(true, 10, 20))}},
        {"line", 1032, u32(1) + u16(1) + u16(2) + u16(3) + u16(4) + u16(1) + u16(0), 1,
         {frame(10032, QByteArray(1, 1) + lineRecord(true, 1, 2, 3, 4))}},
        {"rect", 1033, u32(0) + u16(5) + u16(6) + u16(50) + u16(60) + u16(1) + u16(0), 1,
         {frame(10030, QByteArray(1, 0) + lineRecord(true, 5, 6, 50, 60))}},
        {"rect off", 1033, u32(4) + u16(5) + u16(6) + u16(50) + u16(60) + u16(0) + u16(0), 1,
         {frame(10030, QByteArray(1, 4) + lineRecord(false, 0, 0, 1, 1))}},
        {"negative index", 1031, u32(uint32_t(-1)) + u16(1) + u16(1) + u16(1) + u16(0), 0, {}},
        {"rect alarm", 1035, u32(2) + bytes({3, 0, 0, 0}) + u32(1) + f32(80.f) + f32(10.f), 1,
         {frame(10019, alarm25)}},
        {"alarm kind 4", 1035, u32(4) + bytes({3, 0, 0, 0}) + u32(1) + f32(80.f) + f32(10.f), 0, {}},
        {"preset check", 1040, u32(67) + u32(2) + bytes({0, 0, 0, 5}) + QByteArray("{}"), 0, {}},
        {"preset", 1040, u32(68) + u32(2) + bytes({0, 0, 0, 5}) + QByteArray("{}"), 1,
         {frame(0x80000036, QByteArray(1, 5) + QByteArray("{}"))}},
        {"bit-rate mode c", 1048, bytes({0, 1}), 1, {frame(0x80000025, bytes({'c', 1}))}},
        {"bit-rate mode f", 1048, bytes({2, 0}), 1, {frame(0x80000025, bytes({'f', 0}))}},
        {"bit-rate mode other", 1048, bytes({9, 0}), 1, {frame(0x80000025, bytes({'v', 0}))}},
        {"gray alarm count clamp", 1051, bytes({7, 9, 0, 0}) + f32(55.5f) + u32(1234) + u32(9), 1,
         {frame(10064, gray64)}},
        {"agc", 1074, u32(2) + f32(1.5f) + f32(-2.5f), 1, {frame(10005, agc)}},
        {"reboot", 1014, {}, 1, {frame(10052, bytes({1})), frame(0x8000000C, bytes({1}))}},
        {"unknown code", 4242, {}, 0, {}},
        {"null argument", 1000, {}, 0, {}},
    };

    double rebootCalled = 0; // seconds since the epoch, like camsim's record times
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended only once its marker had arrived, so this count already includes
        // it and the new case starts clean.
        const size_t before = s.frames().size();
        QByteArray arg = c.argument;
        // Shares arg's buffer until the non-const arg.data() below detaches it; a write through
        // that pointer would then change arg alone and the comparison would show it.
        const QByteArray original = arg;
        if (c.code == 1014)
            rebootCalled = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        EXPECT_EQ(DUZ_ChannelWrite(s.ch, c.code, arg.isEmpty() ? nullptr : arg.data()), c.result);
        EXPECT_EQ(arg, original); // the host's data is only read
        // A marker request after each case: everything before it has arrived.
        ASSERT_EQ(DUZ_ChannelWrite(s.ch, 1011, nullptr), 1);
        const QByteArray marker = frame(10009, {});
        const QByteArray heartbeat = frame(0x80000103, {});
        std::vector<QByteArray> got;
        // The list is rebuilt from scratch on each poll, without heartbeats, which no case causes.
        // Since the marker must come last, the reboot's delayed second frame has to arrive before
        // it too.
        ASSERT_TRUE(waitFor([&] {
            got.clear();
            std::vector<QByteArray> all = s.frames();
            for (size_t i = before; i < all.size(); ++i)
                if (all[i] != heartbeat)
                    got.push_back(all[i]);
            return !got.empty() && got.back() == marker;
        }));
        got.pop_back();
        EXPECT_EQ(got, c.frames);
    }

    // The second reboot frame goes 100 ms after the first, which goes at once. Measured from
    // the call: the arrival of the first can be late on a loaded machine, which would shorten
    // the gap seen between the two arrivals.
    std::vector<double> t;
    for (const QJsonObject &r : CamSim::records(s.recordPath)) {
        // Codes from 0x80000000 up do not fit a signed int, so the number is read as a double,
        // which holds 32 bits exactly.
        const uint32_t code = uint32_t(r.value("code").toDouble());
        if (r.value("kind").toString() == "request" && (code == 10052 || code == 0x8000000C))
            t.push_back(r.value("t").toDouble());
    }
    ASSERT_EQ(t.size(), 2u);
    EXPECT_LE(t[0], t[1]);
    EXPECT_GE(t[1] - rebootCalled, 0.099); // the clock's millisecond steps
}

TEST(ChannelWrite, ShowOsdFollowsTheNextDeviceRecord)
{
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0x80,devType=5"}));
    ASSERT_EQ(s.open(2, 10, 1), 1);
    ASSERT_TRUE(waitFor([&] { return s.requests().size() >= 3; }));
    int8_t enables[4] = {1, 0, -1, 1};
    ASSERT_EQ(DUZ_ChannelWrite(s.ch, 1073, enables), 1);
    std::vector<QByteArray> osd;
    ASSERT_TRUE(waitFor([&] {
        osd.clear();
        for (auto &r : s.requests())
            if (r.first == 0x80000017)
                osd.push_back(r.second);
        return osd.size() >= 4;
    }));
    ASSERT_EQ(osd.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(osd[size_t(i)].size(), 136);
        EXPECT_EQ(osd[size_t(i)].left(4), QByteArray("BVRQ"));
        EXPECT_EQ(osd[size_t(i)].mid(4, 4), u32(uint32_t(i)));
        EXPECT_EQ(osd[size_t(i)].mid(20, 4), u32(4));
        // The signed byte is widened with its sign: -1 must arrive as 0xFFFFFFFF, not as 255.
        EXPECT_EQ(osd[size_t(i)].mid(24, 4), u32(uint32_t(int32_t(enables[i]))));
    }
    // The device-record request went first, and the pending request is used once.
    const std::vector<uint32_t> codes = s.codes();
    // The count spans the whole connection, login included.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x8000000Fu), 2);
}

TEST(ChannelWrite, OversizedPayloadMakesNoFrame)
{
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0x80"}));
    ASSERT_EQ(s.open(2, 10, 1), 1);
    // A preset text of 64,502 bytes makes a 64,503-byte payload.
    std::vector<uint8_t> arg(12 + 64502, 'x');
    // The argument holds the check value at 0, the text length at 4, the preset number in byte 11
    // and the text from 12. That number adds one byte to the payload.
    const int32_t check = 68, length = 64502;
    std::memcpy(arg.data(), &check, 4);
    std::memcpy(arg.data() + 4, &length, 4);
    EXPECT_EQ(DUZ_ChannelWrite(s.ch, 1040, arg.data()), 0);
    const int32_t fits = 64501;
    std::memcpy(arg.data() + 4, &fits, 4);
    EXPECT_EQ(DUZ_ChannelWrite(s.ch, 1040, arg.data()), 1);
    // Judges the first preset frame found, so a frame from the refused call, one byte longer,
    // would make this fail.
    ASSERT_TRUE(waitFor([&] {
        for (auto &r : s.requests())
            if (r.first == 0x80000036)
                return r.second.size() == 64502;
        return false;
    }));
}

TEST(ChannelWrite, ConcurrentWritersNeverInterleave)
{
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0x80"}));
    ASSERT_EQ(s.open(2, 10, 1), 1);
    constexpr int kThreads = 8, kEach = 40;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Each writer fills its block with its own number, so bytes from two writers in one
            // payload would differ from the first byte.
            std::vector<uint8_t> block(192, uint8_t(i));
            for (int k = 0; k < kEach; ++k)
                EXPECT_EQ(DUZ_ChannelWrite(s.ch, 1041, block.data()), 1);
        });
    for (std::thread &t : threads)
        t.join();
    ASSERT_TRUE(waitFor([&] {
        int n = 0;
        for (auto &r : s.requests())
            n += r.first == 10057;
        // Demands exactly 320 frames: a lost or a doubled one keeps the wait from succeeding.
        return n == kThreads * kEach;
    }));
    int garbage = 0;
    for (const QJsonObject &r : CamSim::records(s.recordPath)) {
        garbage += r.value("kind").toString() == "garbage";
        if (uint32_t(r.value("code").toDouble()) == 10057) {
            const QByteArray p = QByteArray::fromHex(r.value("payload").toString().toLatin1());
            EXPECT_EQ(p, QByteArray(192, p[0])); // one writer's bytes only
            EXPECT_TRUE(r.value("sum_ok").toBool());
        }
    }
    EXPECT_EQ(garbage, 0);
}

} // namespace
