// The interleaved-RTP ring: packets cut exactly out of a byte stream fed in arbitrary pieces.
#include "InterleavedRtpRing.h"
#include "RtpRuleForTests.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Builds an RTP packet of `length` bytes, which must be at least 4 and is 12 or more for a full
// header. Byte 0 is version 2 without padding, extension or sources; byte 1 is type 96, with the
// marker bit on every eighth number, so 96 becomes 0xE0 for seq 8. The number goes high byte
// first.
QByteArray rtpPacket(int length, uint16_t seq, std::mt19937 &rng)
{
    QByteArray p(length, '\0');
    p[0] = char(0x80);
    p[1] = char(96 | ((seq & 7) == 0 ? 0x80 : 0));
    p[2] = char(seq >> 8);
    p[3] = char(seq);
    for (int i = 4; i < length; ++i)
        p[i] = char(rng() & 0xFF); // payload may well contain '$' and zero bytes
    return p;
}

// Puts the four-byte interleaved head before the payload: '$', the channel and the length, high
// byte first. A payload of 1,400 bytes gets 05 78. Two length bytes hold up to 65,535.
QByteArray frame(const QByteArray &payload, uint8_t channel = 0)
{
    QByteArray f;
    f.append('$');
    f.append(char(channel));
    f.append(char(payload.size() >> 8));
    f.append(char(payload.size() & 0xFF));
    return f + payload;
}

// Feeds `stream` in random pieces, taking packets after every piece.
std::vector<QByteArray> feedInPieces(InterleavedRtpRing &ring, const QByteArray &stream, std::mt19937 &rng,
                                     int maxPiece)
{
    std::vector<QByteArray> got;
    std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    const bool go = true;
    int pos = 0;
    while (pos < stream.size()) {
        const int piece = std::min<int>(int(rng() % uint32_t(maxPiece)) + 1, stream.size() - pos);
        EXPECT_TRUE(ring.append(stream.constData() + pos, piece));
        pos += piece;
        int len = 0;
        // One piece can complete several packets, so the ring is drained before the next append; a
        // ring left to fill would refuse it.
        while (ring.takePacket(dest.data(), &len, &go))
            got.emplace_back(dest.data(), len);
    }
    return got;
}

} // namespace

TEST(InterleavedRtpRing, CutsExactlyThePacketsFromRandomPieces)
{
    std::mt19937 rng(20240305);
    for (const int maxPiece : {1, 3, 7, 100, 1500, 70000}) {
        auto ring = std::make_unique<InterleavedRtpRing>(rtpVersion2Type96);
        std::vector<QByteArray> sent;
        // Text replies share the connection; the ring has to step over them to reach the first
        // '$'.
        QByteArray stream = "RTSP/1.0 200 OK\r\nCSeq: 4\r\nSession: 12345678\r\n\r\n";
        for (int i = 0; i < 600; ++i) {
            // The remainder runs from 0 to MaxPacket - 12, so lengths run from the bare 12-byte
            // RTP header to MaxPacket.
            const int len = 12 + int(rng() % (InterleavedRtpRing::MaxPacket - 11));
            sent.push_back(rtpPacket(len, uint16_t(i), rng));
            stream += frame(sent.back());
            if (i % 50 == 7) // an RTCP report on channel 1 in between
                stream += frame(QByteArray::fromHex("80c8000600000001aabbccdd00000000000000000000000000000000"), 1);
        }
        const auto got = feedInPieces(*ring, stream, rng, maxPiece);
        ASSERT_EQ(got.size(), sent.size()) << "pieces up to " << maxPiece;
        for (size_t i = 0; i < sent.size(); ++i)
            ASSERT_EQ(got[i], sent[i]) << "packet " << i << ", pieces up to " << maxPiece;
        EXPECT_EQ(ring->buffered(), 0);
    }
}

TEST(InterleavedRtpRing, PartialFrameWaitsForItsBytes)
{
    std::mt19937 rng(1);
    InterleavedRtpRing ring(rtpVersion2Type96);
    const QByteArray packet = rtpPacket(1400, 1, rng);
    const QByteArray f = frame(packet);
    std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    int len = -1;
    const bool go = true;
    // Cuts 1 to 3 split the four-byte head, 4 leaves the head alone, and 1,403 lacks just the last
    // payload byte.
    for (const int cut : {1, 2, 3, 4, 5, 6, 700, f.size() - 1}) {
        ring.clear();
        ASSERT_TRUE(ring.append(f.constData(), cut));
        EXPECT_FALSE(ring.takePacket(dest.data(), &len, &go)) << cut;
        EXPECT_EQ(ring.buffered(), cut) << "the incomplete frame stays, cut " << cut;
        ASSERT_TRUE(ring.append(f.constData() + cut, f.size() - cut));
        ASSERT_TRUE(ring.takePacket(dest.data(), &len, &go)) << cut;
        EXPECT_EQ(QByteArray(dest.data(), len), packet);
    }
}

TEST(InterleavedRtpRing, LengthsZeroAndAbove2047AreNeverTaken)
{
    std::mt19937 rng(2);
    InterleavedRtpRing ring(rtpVersion2Type96);
    const QByteArray good = rtpPacket(100, 9, rng);
    QByteArray stream;
    stream += QByteArray::fromHex("24000000");                 // length 0
    // 0x0800 is 2,048, one above the largest length taken; the filler holds no '$' that could pass
    // for a new frame.
    stream += QByteArray::fromHex("24000800") + QByteArray(2048, char(0x80)); // length 2,048
    stream += QByteArray::fromHex("2400000c") + QByteArray::fromHex("806100000000000000000000"); // PT 97
    stream += QByteArray::fromHex("2400000c") + QByteArray::fromHex("906000000000000000000000"); // extension
    // Read together with the good frame's first bytes, this head gives 0x2400, a length of 9,216.
    // Skipping that far would swallow the good frame, so the search has to go on at the next '$'.
    stream += QByteArray::fromHex("2401");                     // channel 1 head only
    stream += frame(good);
    ASSERT_TRUE(ring.append(stream.constData(), stream.size()));
    std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    int len = 0;
    const bool go = true;
    ASSERT_TRUE(ring.takePacket(dest.data(), &len, &go));
    EXPECT_EQ(QByteArray(dest.data(), len), good);
    EXPECT_FALSE(ring.takePacket(dest.data(), &len, &go));
}

TEST(InterleavedRtpRing, FullRingRefusesInsteadOfOverwriting)
{
    std::mt19937 rng(3);
    InterleavedRtpRing ring(rtpVersion2Type96);
    const QByteArray f = frame(rtpPacket(2000, 5, rng));
    int appended = 0;
    while (ring.append(f.constData(), f.size()))
        ++appended;
    // The ring holds at most Size - 1 bytes, and a frame of 2,004 bytes goes in whole or not at
    // all.
    EXPECT_EQ(appended, (InterleavedRtpRing::Size - 1) / f.size());
    const int before = ring.buffered();
    EXPECT_FALSE(ring.append(f.constData(), f.size()));
    EXPECT_EQ(ring.buffered(), before);
    // Every unread frame is still intact, across the wrap of the ring.
    std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    int len = 0, taken = 0;
    const bool go = true;
    while (ring.takePacket(dest.data(), &len, &go)) {
        ASSERT_EQ(QByteArray(dest.data(), len), f.mid(4));
        ++taken;
        // `taken` passes 10 once, so one batch of ten is added, into the space of the ten frames
        // just read.
        if (taken == 10) { // room again: the writer goes on across the ring's end
            for (int i = 0; i < 10; ++i)
                ASSERT_TRUE(ring.append(f.constData(), f.size()));
        }
    }
    EXPECT_EQ(taken, appended + 10);
}

TEST(InterleavedRtpRing, IgnoredAppendsAndClearedFlag)
{
    std::mt19937 rng(4);
    InterleavedRtpRing ring(rtpVersion2Type96);
    const QByteArray f = frame(rtpPacket(50, 1, rng));
    EXPECT_FALSE(ring.append(nullptr, 10));
    EXPECT_FALSE(ring.append(f.constData(), 0));
    EXPECT_FALSE(ring.append(f.constData(), -1));
    // Size is one byte more than the ring can hold, and far more than the 54 bytes of `f`, so the
    // length has to be refused before a byte is read.
    EXPECT_FALSE(ring.append(f.constData(), InterleavedRtpRing::Size));
    EXPECT_EQ(ring.buffered(), 0);
    ASSERT_TRUE(ring.append(f.constData(), f.size()));
    std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    int len = -7;
    const bool stop = false;
    EXPECT_FALSE(ring.takePacket(dest.data(), &len, &stop));
    EXPECT_EQ(len, -7);
    EXPECT_EQ(ring.buffered(), 0) << "a cleared flag discards what is buffered";
    EXPECT_FALSE(ring.takePacket(dest.data(), &len, nullptr));
}

TEST(InterleavedRtpRing, WithoutHeaderCheckTheFrameHeadDecides)
{
    InterleavedRtpRing ring(nullptr);
    // Two frames back to back: length 3 with ABC, then length 1 with 0xff. Both are shorter than
    // an RTP header, so they can come out only where no header rule applies.
    const QByteArray f = QByteArray::fromHex("2400000341424324000001ff");
    ASSERT_TRUE(ring.append(f.constData(), f.size()));
    std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    int len = 0;
    const bool go = true;
    ASSERT_TRUE(ring.takePacket(dest.data(), &len, &go));
    EXPECT_EQ(QByteArray(dest.data(), len), QByteArray("ABC"));
    ASSERT_TRUE(ring.takePacket(dest.data(), &len, &go));
    EXPECT_EQ(len, 1);
}
