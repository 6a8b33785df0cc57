// Request frames: the byte examples, the payload limits and the checker's rules.
#include "PacketProto.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> v;
    for (int b : values)
        v.push_back(uint8_t(b));
    return v;
}

// Ten bytes of framing surround the payload: eight of header, the checksum and the end marker. The
// result is cut to the length the builder reports, so a refusal, reported as 0, yields an empty
// vector and fails any comparison with a frame.
std::vector<uint8_t> make(uint32_t code, const std::vector<uint8_t> &payload)
{
    std::vector<uint8_t> out(payload.size() + 10);
    const size_t n = qj_PacketMake(out.data(), payload.empty() ? nullptr : payload.data(), code, 0, payload.size());
    out.resize(n);
    return out;
}

std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 131 + 7);
    return v;
}

// Frame lengths of a stream of consecutive frames.
std::vector<size_t> frameLengths(const std::vector<uint8_t> &stream)
{
    std::vector<size_t> lengths;
    for (size_t at = 0; at + 10 <= stream.size();) {
        // The payload length is little-endian at bytes 2 and 3. F6 FB reads as 64502, which makes
        // a frame of 64512 bytes. The end marker is not checked here.
        const size_t n = size_t(stream[at + 2] | stream[at + 3] << 8) + 10;
        lengths.push_back(n);
        at += n;
    }
    return lengths;
}

} // namespace

TEST(PacketProto, ByteExamples)
{
    struct Case
    {
        const char *what;
        uint32_t code;
        std::vector<uint8_t> payload;
        std::vector<uint8_t> frame;
    };
    // Length and code are little-endian, so 10004 (0x2714) appears as 14 27 00 00. In the last
    // case 1 + 2 + 0xFF is 0x102, of which the checksum keeps 2.
    const Case cases[] = {
        {"heart-beat, no payload", 0x80000103, {}, bytes({0xFF, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00, 0x80, 0x00, 0xFF})},
        {"code 0, no payload", 0, {}, bytes({0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF})},
        {"palette byte 3", 10004, bytes({3}), bytes({0xFF, 0, 1, 0, 0x14, 0x27, 0, 0, 3, 3, 0xFF})},
        {"sum wraps at 8 bits", 0x80000005, bytes({1, 2, 0xFF}),
         bytes({0xFF, 0, 3, 0, 5, 0, 0, 0x80, 1, 2, 0xFF, 2, 0xFF})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(make(c.code, c.payload), c.frame);
    }
}

TEST(PacketProto, BuilderPayloadLimit)
{
    // Both buffers have room for the refused size as well, so a builder that wrongly accepted
    // 0xFC01 would fail the check without writing past the end.
    std::vector<uint8_t> payload(0xFC01, 0xAB), out(0xFC01 + 10);
    EXPECT_EQ(qj_PacketMake(out.data(), payload.data(), 7, 0, 0xFC00), 64522u);
    EXPECT_EQ(qj_PacketMake(out.data(), payload.data(), 7, 0, 0xFC01), 0u);
    EXPECT_EQ(qj_PacketMake(nullptr, payload.data(), 7, 0, 1), 0u);
    EXPECT_EQ(qj_PacketPack(out.data(), nullptr, 7, 0, 100), 10u) << "a null payload frames L = 0";
    EXPECT_EQ(qj_PacketFrameSize(5), 15u);
    // This is the payload size of a full split frame, 10 less than 64512, and so lower than the
    // 0xFC00 that the builder accepts.
    EXPECT_EQ(qj_PacketMaxPayload(), 64502u);
    EXPECT_EQ(qj_PacketCheckSum(nullptr, 4), 0);
}

TEST(PacketProto, LargestBuiltFramePassesTheChecker)
{
    // The builder's limit (0xFC00) and the checker's agree, so our own frames pass. The
    // checker reads the first payload word as a segmented-stream kind: 0 is a start frame.
    std::vector<uint8_t> payload(0xFC00, 0x11), out(0xFC00 + 10);
    payload[0] = payload[1] = 0;
    ASSERT_EQ(qj_PacketMake(out.data(), payload.data(), 7, 0, payload.size()), out.size());
    const uint8_t *start = nullptr;
    size_t length = 0;
    EXPECT_EQ(qj_PacketCheck(out.data(), out.size(), &start, &length), 1);
    EXPECT_EQ(length, out.size());
    EXPECT_EQ(start, out.data());
}

TEST(PacketProto, SegmentedStreamOf64501Bytes)
{
    // One byte more than a part frame can carry. A part holds 64500 bytes after its two-byte
    // number, so the last byte needs a second part of 13 bytes, and the six frames add up to
    // 64581.
    const std::vector<uint8_t> data = pattern(64501);
    std::vector<uint8_t> out(qj_PacketLargeSize(data.size()));
    ASSERT_EQ(qj_PacketMakeLarge(out.data(), data.data(), 20005, data.size()), 64581u);
    ASSERT_EQ(out.size(), 64581u);
    EXPECT_EQ(frameLengths(out), (std::vector<size_t>{12, 20, 64512, 13, 12, 12}));
    // info frame: kind 1, two parts, the total, reserved 0
    const uint8_t *info = out.data() + 12;
    // The total 64501 is 0xFBF5, stored low byte first as F5 FB 00 00.
    EXPECT_EQ(std::vector<uint8_t>(info + 8, info + 18), bytes({1, 0, 2, 0, 0xF5, 0xFB, 0, 0, 0, 0}));
    // every frame passes the checker, and the parts carry the data in order
    std::vector<uint8_t> gathered;
    for (size_t at = 0; at < out.size();) {
        size_t n = 0;
        ASSERT_EQ(qj_PacketCheck(out.data() + at, out.size() - at, nullptr, &n), 1) << "frame at " << at;
        const uint16_t kind = uint16_t(out[at + 8] | out[at + 9] << 8);
        // Kind 0 is the start frame and 1 the info frame, and part numbers begin at 2. Data runs
        // from byte 10, after the header and the number, up to the checksum and end marker in the
        // last two bytes.
        if (kind >= 2 && kind < 0xFF00)
            gathered.insert(gathered.end(), out.begin() + long(at) + 10, out.begin() + long(at + n) - 2);
        at += n;
    }
    EXPECT_EQ(gathered, data);
}

TEST(PacketProto, SegmentedStreamEdges)
{
    std::vector<uint8_t> out(qj_PacketLargeSize(0));
    EXPECT_EQ(qj_PacketMakeLarge(out.data(), nullptr, 1, 0), 56u) << "start, info, end, final";
    EXPECT_EQ(frameLengths(out), (std::vector<size_t>{12, 20, 12, 12}));
    EXPECT_EQ(qj_PacketMakeLarge(nullptr, out.data(), 1, 0), 0u);
    const std::vector<uint8_t> data = pattern(64500);
    out.assign(qj_PacketLargeSize(data.size()), 0);
    // Exactly 64500 bytes fill one part. The total shows that no empty second part follows.
    EXPECT_EQ(qj_PacketMakeLarge(out.data(), data.data(), 1, data.size()), 56u + 64512u);
}

TEST(PacketProto, Split)
{
    // One byte over the 64502 that a split frame carries, since these frames have no part number.
    // The rest goes into a frame of 11 bytes.
    const std::vector<uint8_t> data = pattern(64503);
    std::vector<uint8_t> out(qj_PacketSplitSize(data.size()));
    ASSERT_EQ(qj_PacketMakeSplit(out.data(), data.data(), 9, data.size()), 64512u + 11u);
    EXPECT_EQ(frameLengths(out), (std::vector<size_t>{64512, 11}));
    // plain frames: each checksum covers its whole payload
    EXPECT_EQ(out[64510], qj_PacketCheckSum(data.data(), 64502));
    // Index 9 of the second frame is its checksum, which for a one-byte payload equals that byte.
    EXPECT_EQ(out[64512 + 9], data[64502]);
    // Splitting nothing yields no frames at all, unlike the segmented stream, which still sends
    // its four control frames.
    EXPECT_EQ(qj_PacketMakeSplit(out.data(), data.data(), 9, 0), 0u);
    EXPECT_EQ(qj_PacketMakeSplit(out.data(), nullptr, 9, 5), 0u);
}

TEST(PacketProto, CheckerRules)
{
    const std::vector<uint8_t> data = bytes({0x10, 0x20, 0x30});
    std::vector<uint8_t> stream(qj_PacketLargeSize(data.size()));
    qj_PacketMakeLarge(stream.data(), data.data(), 5, data.size());
    const std::vector<uint8_t> start(stream.begin(), stream.begin() + 12);
    // The part frame begins after the 12-byte start and 20-byte info frames. It is 15 bytes long:
    // header, number 2, three data bytes, checksum at 13 and end marker at 14.
    const std::vector<uint8_t> part(stream.begin() + 32, stream.begin() + 32 + 15);

    struct Case
    {
        const char *what;
        std::vector<uint8_t> frame;
        size_t available; // 0: the whole frame
        int expected;
    };
    auto with = [](std::vector<uint8_t> f, size_t index, uint8_t value) {
        f[index] = value;
        return f;
    };
    // For a part frame the checker sums the data alone, 0x60. This value adds the part number 2
    // and gives 0x62, which must be refused.
    const uint8_t sumWithNumber = uint8_t(0x10 + 0x20 + 0x30 + 2);
    // The checker infers the frame's role from the first payload word. A start frame therefore
    // passes with any checksum, while the plain payload 7, 0, 9 is taken for part 7: its sum of 16
    // covers all three bytes, but the checker expects 9.
    const Case cases[] = {
        {"part frame as built", part, 0, 1},
        {"part checksum covering the part number", with(part, 13, sumWithNumber), 0, 0},
        {"start frame with a wrong checksum", with(start, 10, 0x55), 0, 1},
        {"flag 1", with(start, 1, 1), 0, 0},
        {"bad start marker", with(start, 0, 0xFE), 0, 0},
        {"bad end marker", with(start, 11, 0x00), 0, 0},
        {"length past the bytes received", start, 11, 0},
        {"fewer bytes than a header", start, 5, 0},
        {"payload over 0xFC00", with(with(make(1, {}), 2, 0x01), 3, 0xFC), 0, 0},
        {"one-byte payload has no kind", make(1, bytes({7})), 0, 1},
        {"plain frame whose first word looks like a part number", make(1, bytes({7, 0, 9})), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Recognisable values go in, so that a rejected frame can be shown to leave both outputs
        // alone.
        const uint8_t *s = reinterpret_cast<const uint8_t *>(1);
        size_t n = 12345;
        const size_t available = c.available ? c.available : c.frame.size();
        EXPECT_EQ(qj_PacketCheck(c.frame.data(), available, &s, &n), c.expected);
        if (!c.expected) {
            EXPECT_EQ(n, 12345u) << "outputs untouched on failure";
            EXPECT_EQ(s, reinterpret_cast<const uint8_t *>(1));
        }
    }
}

TEST(PacketProto, Dispatch)
{
    EXPECT_EQ(qj_PacketDispatch(make(0, bytes({1, 2})).data(), 12), 1);
    EXPECT_EQ(qj_PacketDispatch(make(1, {}).data(), 10), 1);
    EXPECT_EQ(qj_PacketDispatch(make(0x80000103, {}).data(), 10), 1);
    EXPECT_EQ(qj_PacketDispatch(make(0, bytes({1, 2})).data(), 11), 0) << "end marker past the bytes";
    EXPECT_EQ(qj_PacketDispatch(nullptr, 10), 0);
    auto broken = make(1, {});
    // Byte 9 is the end marker of a frame without payload.
    broken[9] = 0;
    EXPECT_EQ(qj_PacketDispatch(broken.data(), broken.size()), 0);
}
