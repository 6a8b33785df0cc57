// Building blocks of the MP4 recorders: the A-law queue's full policy and the Annex-B
// access-unit builder (start codes split across pushes, 3- and 4-byte start codes, picture
// boundaries, parameter sets and SEI).
#include "AlawSampleQueue.h"
#include "H264AccessUnitBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The queue holds one entry fewer than kEntries. So kEntries + 3 pushes lose the last four, and
// the accepted ones come out unchanged and in order.
TEST(AlawSampleQueue, FullQueueDropsNewestAndKeepsOrder)
{
    AlawSampleQueue q;
    uint8_t b[3] = {0, 0, 0};
    for (int i = 0; i < AlawSampleQueue::kEntries + 3; ++i) {
        b[0] = static_cast<uint8_t>(i);
        q.Push(b, 3, static_cast<uint32_t>(i * 160));
    }
    EXPECT_EQ(q.Count(), AlawSampleQueue::kEntries - 1);
    EXPECT_EQ(q.Dropped(), 4u);
    std::vector<uint8_t> out;
    uint32_t ts = 0;
    for (int i = 0; i < AlawSampleQueue::kEntries - 1; ++i) {
        ASSERT_TRUE(q.Pop(out, ts));
        // out[0] is a single byte, so this comparison can hold only while kEntries is at most 257.
        EXPECT_EQ(out[0], i);
        EXPECT_EQ(ts, static_cast<uint32_t>(i * 160));
    }
    EXPECT_FALSE(q.Pop(out, ts));
    EXPECT_FALSE(q.Push(b, 0, 0));
    // The queue is empty by now, so the refusal is about length: kMaxPayload itself is already too
    // long. b has just 3 bytes, so the length has to be refused before anything is copied.
    EXPECT_FALSE(q.Push(b, AlawSampleQueue::kMaxPayload, 0));
}

TEST(AlawSampleQueue, ProducerAndConsumerOnTwoThreads)
{
    AlawSampleQueue q;
    constexpr int kCount = 20000;
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) {
            // Lengths run from 1 to 300 and the fill byte is i modulo 256, so i = 300 is one byte
            // of value 44. A mixed-up entry shows in its length or content.
            std::vector<uint8_t> p(1 + i % 300, static_cast<uint8_t>(i));
            // A refused push is retried, so a full queue slows the producer instead of losing a
            // sample, and the consumer can demand each timestamp in order.
            while (!q.Push(p.data(), static_cast<int>(p.size()), static_cast<uint32_t>(i)))
                std::this_thread::yield();
        }
    });
    std::vector<uint8_t> out;
    uint32_t ts = 0;
    for (int i = 0; i < kCount;) {
        if (!q.Pop(out, ts)) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(ts, static_cast<uint32_t>(i));
        ASSERT_EQ(out.size(), static_cast<size_t>(1 + i % 300));
        ASSERT_EQ(out.back(), static_cast<uint8_t>(i));
        ++i;
    }
    producer.join();
}

struct Collected
{
    std::vector<std::pair<bool, Bytes>> units;  // key, sample
    std::vector<Bytes> sps, pps;
};

// Feeds the stream in pieces and copies out what the callbacks receive. piece must not be 0, or
// the loop would not advance. Feed() holds back the last picture, so Finish() is needed to get it.
Collected run(const Bytes &stream, size_t piece)
{
    Collected c;
    H264AccessUnitBuilder b;
    b.onSps = [&](const uint8_t *n, int l) { c.sps.emplace_back(n, n + l); };
    b.onPps = [&](const uint8_t *n, int l) { c.pps.emplace_back(n, n + l); };
    b.onAccessUnit = [&](const H264AccessUnitBuilder::AccessUnit &u) { c.units.emplace_back(u.key, u.sample); };
    for (size_t at = 0; at < stream.size(); at += piece)
        b.Feed(stream.data() + at, std::min(piece, stream.size() - at));
    b.Finish();
    return c;
}

// Builds the expected sample: a 4-byte big-endian length replaces each start code. Just its lowest
// byte is filled in, so NAL units here must stay under 256 bytes. idrA and idrB give 00 00 00 03
// 65 88 10 00 00 00 03 65 08 20.
Bytes sample(std::initializer_list<Bytes> nals)
{
    Bytes s;
    for (const Bytes &n : nals) {
        s.insert(s.end(), {0, 0, 0, static_cast<uint8_t>(n.size())});
        s.insert(s.end(), n.begin(), n.end());
    }
    return s;
}

TEST(H264AccessUnitBuilder, SamePicturesWhateverThePieces)
{
    const Bytes sps = {0x67, 0x42, 0x00, 0x1E}, pps = {0x68, 0xCE, 0x3C};
    const Bytes sei = {0x06, 0x05, 0x02, 0x80};
    const Bytes idrA = {0x65, 0x88, 0x10}, idrB = {0x65, 0x08, 0x20};  // two slices: first_mb 0, then not
    const Bytes p1 = {0x41, 0x9A, 0x30}, p2 = {0x41, 0x9B, 0x40};
    Bytes stream = {0x55};  // garbage before the first start code
    for (const Bytes *n : {&sps, &pps, &sei, &idrA, &idrB, &p1, &p2}) {
        // Compared by address, not content. The short start code precedes both a slice that
        // continues a picture and one that begins the next, so its length can't be what decides
        // the boundary.
        if (n == &idrB || n == &p2)
            stream.insert(stream.end(), {0, 0, 1});  // 3-byte start code
        else
            stream.insert(stream.end(), {0, 0, 0, 1});
        stream.insert(stream.end(), n->begin(), n->end());
    }
    // The stream is 50 bytes long: pieces of 1 split every start code, while 1000 delivers all of
    // it in one call.
    for (size_t piece : {size_t(1), size_t(2), size_t(5), size_t(1000)}) {
        SCOPED_TRACE(piece);
        const Collected c = run(stream, piece);
        ASSERT_EQ(c.sps, std::vector<Bytes>{sps});
        ASSERT_EQ(c.pps, std::vector<Bytes>{pps});
        ASSERT_EQ(c.units.size(), 3u);
        EXPECT_EQ(c.units[0], std::make_pair(true, sample({idrA, idrB})));
        EXPECT_EQ(c.units[1], std::make_pair(false, sample({p1})));
        EXPECT_EQ(c.units[2], std::make_pair(false, sample({p2})));
    }
}

// Where pictures end in an Annex-B stream: H.264's access unit rules.
struct BuilderCase
{
    const char *name;
    std::vector<Bytes> nals;
    // False leaves out both the closing delimiter and Finish(), so the last picture stays pending.
    bool finish;
    std::vector<std::pair<bool, Bytes>> expected;
    size_t parameterSets;  // SPS handed out
};

class BuilderTable : public ::testing::TestWithParam<BuilderCase> {};

// The low five bits of the first byte are the NAL unit type: 0x67 is 7 (SPS), 0x65 is 5 (IDR
// slice, a key picture) and 0x41 is 1 (non-IDR slice).
const Bytes kSps = {0x67, 0x42, 0x00, 0x1E}, kPps = {0x68, 0xCE, 0x3C}, kSei = {0x06, 0x05, 0x02, 0x80};
const Bytes kAud = {0x09, 0xF0}, kEnd = {0x0A};
const Bytes kIdrA = {0x65, 0x88, 0x10}, kIdrB = {0x65, 0x08, 0x20};  // first_mb 0, then not
const Bytes kPA = {0x41, 0x9A, 0x30}, kPB = {0x41, 0x58, 0x40};  // first_mb 0, then 1
// Slice headers are Exp-Golomb coded. 0x58 starts 010 1 1: first macroblock 1, slice type 0,
// parameter set 0. 0x54 starts 010 1 010: the same, but parameter set 1, which is enough to begin
// a new picture.
const Bytes kPOther = {0x41, 0x54, 0x40};  // first_mb 1, but another picture parameter set (1)

TEST_P(BuilderTable, Pictures)
{
    const BuilderCase &c = GetParam();
    Bytes stream;
    for (const Bytes &n : c.nals) {
        stream.insert(stream.end(), {0, 0, 0, 1});
        stream.insert(stream.end(), n.begin(), n.end());
    }
    stream.insert(stream.end(), {0, 0, 0, 1, 0x09, 0xF0});  // the last unit needs its end
    Collected got;
    H264AccessUnitBuilder b;
    b.onSps = [&](const uint8_t *n, int l) { got.sps.emplace_back(n, n + l); };
    b.onAccessUnit = [&](const H264AccessUnitBuilder::AccessUnit &u) { got.units.emplace_back(u.key, u.sample); };
    // The 6 bytes held back are the closing delimiter: a 4-byte start code and the 2-byte unit.
    b.Feed(stream.data(), c.finish ? stream.size() : stream.size() - 6);
    if (c.finish)
        b.Finish();
    EXPECT_EQ(got.units, c.expected) << c.name;
    EXPECT_EQ(got.sps.size(), c.parameterSets) << c.name;
}

// Parameter sets or SEI between slices don't end a picture by themselves; the next slice's header
// decides. After repeated sets, kIdrB joins the open picture while a second kIdrA starts another.
// After a delimiter or an end of sequence, even a slice with a nonzero first_mb starts a new
// picture. Repeated SPS are handed out again, hence the count of 4.
INSTANTIATE_TEST_SUITE_P(
    H264AccessUnitBuilder, BuilderTable,
    ::testing::Values(
        BuilderCase{"single_slice", {kAud, kSps, kPps, kIdrA, kAud, kPA}, true,
                    {{true, sample({kIdrA})}, {false, sample({kPA})}}, 1},
        BuilderCase{"multi_slice", {kSps, kPps, kIdrA, kIdrB, kPA, kPB}, true,
                    {{true, sample({kIdrA, kIdrB})}, {false, sample({kPA, kPB})}}, 1},
        BuilderCase{"parameter_sets_per_slice",
                    {kAud, kSps, kPps, kSei, kSps, kPps, kIdrA, kSps, kPps, kIdrB, kSps, kPps, kIdrB, kAud, kPA, kPB},
                    true, {{true, sample({kIdrA, kIdrB, kIdrB})}, {false, sample({kPA, kPB})}}, 4},
        BuilderCase{"parameter_sets_then_next_picture", {kSps, kPps, kIdrA, kSps, kPps, kIdrA}, true,
                    {{true, sample({kIdrA})}, {true, sample({kIdrA})}}, 2},
        BuilderCase{"sei_between_slices", {kSps, kPps, kSei, kIdrA, kSei, kIdrB, kSei, kPA}, true,
                    {{true, sample({kIdrA, kIdrB})}, {false, sample({kPA})}}, 1},
        BuilderCase{"delimiter_ends_picture", {kSps, kPps, kIdrA, kAud, kPB, kAud, kPA}, true,
                    {{true, sample({kIdrA})}, {false, sample({kPB})}, {false, sample({kPA})}}, 1},
        BuilderCase{"end_of_sequence_ends_picture", {kSps, kPps, kIdrA, kEnd, kIdrB}, true,
                    {{true, sample({kIdrA})}, {true, sample({kIdrB})}}, 1},
        BuilderCase{"slice_header_decides", {kSps, kPps, kIdrA, kPB, kPOther}, true,
                    {{true, sample({kIdrA})}, {false, sample({kPB})}, {false, sample({kPOther})}}, 1},
        BuilderCase{"missing_end_waits", {kSps, kPps, kIdrA, kIdrB, kPA, kPB}, false,
                    {{true, sample({kIdrA, kIdrB})}}, 1}),
    [](const ::testing::TestParamInfo<BuilderCase> &i) { return std::string(i.param.name); });

TEST(H264AccessUnitBuilder, BytesWithoutStartCodeWait)
{
    H264AccessUnitBuilder b;
    int units = 0;
    b.onAccessUnit = [&](const H264AccessUnitBuilder::AccessUnit &) { ++units; };
    const Bytes none = {1, 2, 3, 4, 5};
    b.Feed(none.data(), none.size());
    EXPECT_EQ(units, 0);
    const Bytes p = {0, 0, 0, 1, 0x41, 0x9A, 0x01};
    b.Feed(p.data(), p.size());
    EXPECT_EQ(units, 0);  // the last unit may still grow
    EXPECT_GT(b.PendingBytes(), 0u);
    b.Finish();
    // The five stray bytes ahead of the start code add no unit of their own.
    EXPECT_EQ(units, 1);
}

} // namespace
