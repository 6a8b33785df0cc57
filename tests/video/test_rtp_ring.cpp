// Byte ring: wrap-around, the full policy (unread bytes are never overwritten) and the
// bounds of oversized writes. Also run under AddressSanitizer.
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>

namespace {

// Checks RtpRingBuffer as a plain byte queue and, in a few tests, through PushRtpPacket. Known
// patterns are written, read back and compared, with the sizes chosen relative to N so that the
// wrap, the exactly full ring and the refused write are each hit on purpose. A randomised test
// then runs the ring against a std::deque that serves as reference. The last tests cover Reset and
// the parsing of the SSRC text.
constexpr int N = RtpRingBuffer::kRingSize;

// The generator gives the same bytes for the same seed on each run, and different seeds keep
// blocks apart, so bytes from the wrong block are noticed.
Bytes pattern(size_t n, uint32_t seed)
{
    Bytes b(n);
    std::mt19937 gen(seed);
    for (auto &x : b)
        x = static_cast<uint8_t>(gen());
    return b;
}

// N is one more than the ring can hold, so one Read empties it.
Bytes readAll(RtpRingBuffer &ring)
{
    Bytes out(N);
    out.resize(static_cast<size_t>(ring.Read(out.data(), N)));
    return out;
}

TEST(RtpRing, EmptyReadGivesZero)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    uint8_t b[16];
    EXPECT_EQ(ring->Read(b, 16), 0);
    // A write of no bytes reports false, not success.
    EXPECT_FALSE(ring->Write(b, 0));
    EXPECT_EQ(ring->BufferedBytes(), 0);
}

TEST(RtpRing, WriteEndingAtStorageEndWrapsAndReadAcrossEndKeepsOrder)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    const Bytes first = pattern(1000, 1);
    // Writing and reading 1000 bytes moves both positions to 1000 and leaves the ring empty, which
    // sets up the wrap below.
    ASSERT_TRUE(ring->Write(first.data(), 1000));
    EXPECT_EQ(readAll(*ring), first);
    // Ends exactly at the end of the storage: the write position wraps to the start.
    const Bytes toEnd = pattern(N - 1000, 2);
    ASSERT_TRUE(ring->Write(toEnd.data(), static_cast<int>(toEnd.size())));
    // These 500 bytes land at the start of the storage while the N - 1000 before them are still
    // unread.
    const Bytes more = pattern(500, 3);
    ASSERT_TRUE(ring->Write(more.data(), 500));
    EXPECT_EQ(ring->BufferedBytes(), N - 1000 + 500);
    // Read in pieces that straddle the end.
    Bytes got(static_cast<size_t>(N - 1000 - 100));
    // Leaves the last 100 bytes before the storage end plus the 500 after the wrap, so the next
    // read of 600 has to cross the end.
    ASSERT_EQ(ring->Read(got.data(), static_cast<int>(got.size())), static_cast<int>(got.size()));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), toEnd.begin()));
    const Bytes rest = readAll(*ring);
    ASSERT_EQ(rest.size(), 600u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 100, toEnd.end() - 100));
    EXPECT_TRUE(std::equal(rest.begin() + 100, rest.end(), more.begin()));
}

TEST(RtpRing, OversizedWritesAreRefusedWithoutTouchingStorage)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    const Bytes big = pattern(static_cast<size_t>(N) + 4096, 4);
    EXPECT_FALSE(ring->WriteRaw(big.data(), N + 4096));
    EXPECT_FALSE(ring->WriteRaw(big.data(), N));      // the ring holds at most N - 1 bytes
    EXPECT_EQ(ring->BufferedBytes(), 0);
    ASSERT_TRUE(ring->WriteRaw(big.data(), N - 1));  // exactly full
    EXPECT_EQ(ring->FreeBytes(), 0);
    // The two refused writes are counted; the one that filled the ring is not.
    EXPECT_EQ(ring->DroppedWrites(), 2u);
}

TEST(RtpRing, FullRingKeepsUnreadBytes)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    LogCapture log;
    // Leaves N - 1 - (N - 10) = 9 bytes free, so 20 bytes are refused twice and 9 fit exactly. The
    // refused writes must not store a part of their data.
    const Bytes a = pattern(N - 10, 5);
    ASSERT_TRUE(ring->Write(a.data(), static_cast<int>(a.size())));
    const Bytes b = pattern(20, 6);
    EXPECT_FALSE(ring->Write(b.data(), 20));
    EXPECT_FALSE(ring->Write(b.data(), 20));
    EXPECT_EQ(log.lines().filter("RTP ring full").size(), 1);  // one line per overflow episode
    ASSERT_TRUE(ring->Write(b.data(), 9));
    Bytes expected = a;
    expected.insert(expected.end(), b.begin(), b.begin() + 9);
    EXPECT_EQ(readAll(*ring), expected);
}

TEST(RtpRing, DatagramThatDoesNotFitIsDroppedWholeAndItsFragmentsAfterIt)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    // N - 13 bytes in a ring that holds N - 1 leave 12 free.
    const Bytes fill = pattern(N - 1 - 12, 7);
    ASSERT_TRUE(ring->Write(fill.data(), static_cast<int>(fill.size())));
    // An FU-A start would need start code + header + 10 bytes = 15 > 12 free.
    const Bytes start = rtp(false, 96, 1, cat({{0x7C, 0x81}, repeat(0x22, 10)}));
    ring->PushRtpPacket(start.data(), static_cast<int>(start.size()));
    // The start code and header, 5 bytes, would have fitted alone; that all 12 are still free
    // shows that nothing of the unit was written.
    EXPECT_EQ(ring->FreeBytes(), 12);
    Bytes sink(fill.size());
    ASSERT_EQ(ring->Read(sink.data(), static_cast<int>(sink.size())), static_cast<int>(fill.size()));
    EXPECT_EQ(sink, fill);
    // The rest of the dropped unit must not be glued onto other data.
    const Bytes end = rtp(true, 96, 2, {0x7C, 0x41, 0x33});
    ring->PushRtpPacket(end.data(), static_cast<int>(end.size()));
    EXPECT_EQ(ring->BufferedBytes(), 0);
    EXPECT_EQ(ring->DroppedWrites(), 1u);
    EXPECT_EQ(ring->DroppedFragments(), 1u);
}

TEST(RtpRing, RandomWritesAndReadsMatchReference)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    std::mt19937 gen(42);
    std::deque<uint8_t> reference;
    Bytes scratch(400000);
    uint8_t counter = 0;
    for (int step = 0; step < 400; ++step) {
        const int n = static_cast<int>(gen() % 300000) + 1;
        for (int i = 0; i < n; ++i)
            scratch[static_cast<size_t>(i)] = counter++;
        // Taken before the write, so FreeBytes must predict exactly whether Write accepts the
        // block.
        const bool fits = n <= ring->FreeBytes();
        EXPECT_EQ(ring->Write(scratch.data(), n), fits);
        if (fits)
            reference.insert(reference.end(), scratch.begin(), scratch.begin() + n);
        else
            counter = static_cast<uint8_t>(counter - n);
        const int m = static_cast<int>(gen() % 300000);
        const int got = ring->Read(scratch.data(), m);
        ASSERT_EQ(got, std::min<int>(m, static_cast<int>(reference.size())));
        for (int i = 0; i < got; ++i) {
            ASSERT_EQ(scratch[static_cast<size_t>(i)], reference.front());
            reference.pop_front();
        }
        ASSERT_EQ(ring->BufferedBytes(), static_cast<int>(reference.size()));
    }
}

TEST(RtpRing, ResetForgetsPositionsAndParameterSets)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    const Bytes sps = rtp(false, 96, 1, {0x67, 1, 2});
    ring->PushRtpPacket(sps.data(), static_cast<int>(sps.size()));
    const Bytes slice = rtp(true, 96, 2, {0x41, 1});
    ring->PushRtpPacket(slice.data(), static_cast<int>(slice.size()));
    // The stored length includes the NAL header byte but no start code: 67 01 02 is 3.
    EXPECT_EQ(ring->SpsLength(), 3);
    ring->Reset();
    EXPECT_EQ(ring->SpsLength(), 0);
    EXPECT_EQ(ring->BufferedBytes(), 0);
    const Bytes idr = rtp(true, 96, 9, {0x65, 0x88});
    ring->PushRtpPacket(idr.data(), static_cast<int>(idr.size()));
    // The first two start codes stand for the forgotten SPS and PPS, now empty; the third belongs
    // to the IDR slice.
    EXPECT_EQ(readAll(*ring), cat({{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0x65, 0x88}}));
}

TEST(RtpRing, SsrcFromHexText)
{
    struct Row { const char *text; int value; };
    // The value has to fit a signed 32-bit int: 7fffffff is the largest accepted, and DEADBEEF
    // lies above it and gives 0.
    const Row rows[] = {{"1A2B3C4D", 0x1A2B3C4D}, {"7fffffff", 0x7FFFFFFF}, {"DEADBEEF", 0},
                        {"zz", 0}, {"", 0}, {"10", 16}};
    // One ring serves all rows, so text that cannot be used must overwrite the value of the row
    // before with 0, not keep it.
    RtpRingBuffer ring;
    for (const Row &r : rows) {
        LogCapture log;
        ring.SetSSRC(r.text);
        EXPECT_EQ(ring.GetSSRC(), r.value) << r.text;
        EXPECT_TRUE(log.contains(QString("Reruvere-VID: SetSSRC From RTSP %1 %2").arg(r.text).arg(r.value)))
            << log.lines().join('|').toStdString();
    }
}

} // namespace
