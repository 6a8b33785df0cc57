// The command send queue: order, capacity, refusals and several producers at once.
#include "CmdPacketRing.h"
#include "LogCapture.h"
#include "PacketProto.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A request frame whose payload carries a producer id and a sequence number.
QByteArray request(uint32_t code, uint32_t producer, uint32_t sequence)
{
    // The payload is little-endian: producer in bytes 0 to 3, sequence in bytes 4 to 7, so
    // sequence 63 is stored as 3F 00 00 00.
    uint8_t payload[8];
    for (int i = 0; i < 4; ++i) {
        payload[i] = uint8_t(producer >> (8 * i));
        payload[4 + i] = uint8_t(sequence >> (8 * i));
    }
    // The buffer gets its full size first because qj_PacketMake receives a bare pointer and no
    // destination size. The 18 bytes are 8 of payload plus 10 of framing. The payload starts at
    // offset 8, which is why the consumer test reads the producer at 8 and the sequence at 12.
    QByteArray frame(18, '\0');
    qj_PacketMake(reinterpret_cast<uint8_t *>(frame.data()), payload, code, 0, sizeof payload);
    return frame;
}

// Reads a little-endian 32-bit value at a byte offset. There is no bounds check, so the caller
// must have at least four bytes from that offset. Each byte is widened before its shift, so a top
// byte of 0x80 or more does not overflow a signed int.
uint32_t word(const QByteArray &frame, int at)
{
    const auto *p = reinterpret_cast<const uint8_t *>(frame.constData()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

TEST(CmdPacketRing, EmptyQueueGivesNothing)
{
    CmdPacketRing ring;
    EXPECT_TRUE(ring.ReadPacket().isEmpty());
    EXPECT_EQ(ring.count(), 0);
}

TEST(CmdPacketRing, SixtyThreeWaitAndTheSixtyFourthIsRefused)
{
    LogCapture log;
    CmdPacketRing ring;
    for (uint32_t i = 0; i < 63; ++i)
        ASSERT_TRUE(ring.WritePacket(request(0x80000103, 0, i)));
    // The refused frame has a different code from the waiting ones, so the log line must name the
    // frame that was dropped rather than one already queued.
    EXPECT_FALSE(ring.WritePacket(request(0x8000000F, 0, 63)));
    EXPECT_EQ(log.count("Reruvere-VID: CmdPacketRing full, request dropped: code 0x8000000F COMMAND_GET_DEVICE_INFO"), 1)
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(ring.count(), 63);
    // The refusal must leave the queue untouched: the 63 accepted frames come back whole and in
    // order, with nothing after them.
    for (uint32_t i = 0; i < 63; ++i)
        EXPECT_EQ(ring.ReadPacket(), request(0x80000103, 0, i));
    EXPECT_TRUE(ring.ReadPacket().isEmpty());
}

TEST(CmdPacketRing, OrderKeptAcrossTheWrap)
{
    CmdPacketRing ring;
    // 70 rounds exceed the 63 frames the ring can hold, so slots have to be reused, although no
    // more than one frame waits at a time.
    for (uint32_t i = 0; i < 70; ++i) {
        ASSERT_TRUE(ring.WritePacket(request(1, 0, i)));
        ASSERT_EQ(ring.ReadPacket(), request(1, 0, i));
    }
    EXPECT_EQ(ring.count(), 0);
}

TEST(CmdPacketRing, LengthRulesAndSlotGrowth)
{
    LogCapture log;
    CmdPacketRing ring;
    const QByteArray big(70000, 'x');
    EXPECT_FALSE(ring.WritePacket(big));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("WritePacket len Out of range 65536")});
    log.clear();

    EXPECT_TRUE(ring.WritePacket(QByteArray(65535, 'y')));
    EXPECT_EQ(log.count("resize"), 0) << "a fresh slot holds 65,536 bytes";
    EXPECT_FALSE(ring.WritePacket("abc", 0));
    EXPECT_FALSE(ring.WritePacket(nullptr, 5));
    EXPECT_TRUE(log.lines().isEmpty()) << "empty and null writes are silent";

    // Clearing drops the 65,535-byte frame. After this and the resize, the next write lands in
    // slot 0, which the capacity checks below rely on.
    ring.clear();
    ring.resizeSlots(1000);
    EXPECT_TRUE(ring.WritePacket(QByteArray(2000, 'z')));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("cmdPacketData._byteArray.resize 2000")});
    // Growth is per slot and to the exact length: 2000 bytes do not fit in 1000, so slot 0 becomes
    // 2000 while slot 1 stays at 1000.
    EXPECT_EQ(ring.slotCapacity(0), 2000);
    EXPECT_EQ(ring.slotCapacity(1), 1000);
    EXPECT_EQ(ring.ReadPacket(), QByteArray(2000, 'z'));
}

TEST(CmdPacketRing, ClearDropsWaitingFrames)
{
    CmdPacketRing ring;
    for (uint32_t i = 0; i < 3; ++i)
        ring.WritePacket(request(1, 0, i));
    ring.clear();
    EXPECT_TRUE(ring.ReadPacket().isEmpty());
}

// Several producers and one consumer: nothing is lost or reordered per producer, and every
// frame is either received or refused with the full-queue line.
TEST(CmdPacketRing, SeveralProducersOneConsumer)
{
    constexpr uint32_t kProducers = 4;
    constexpr uint32_t kFrames = 10000;
    LogCapture log;
    CmdPacketRing ring;
    std::atomic<uint32_t> refused{0};
    std::atomic<uint32_t> producersDone{0};

    std::vector<std::thread> producers;
    for (uint32_t p = 0; p < kProducers; ++p) {
        // The producer id is captured by value because the loop variable changes while the threads
        // run. The rest is shared by reference and must outlive the joins below.
        producers.emplace_back([&, p] {
            for (uint32_t i = 0; i < kFrames; ++i) {
                // A refused frame is counted and not retried, so its sequence number is simply
                // missing at the consumer.
                if (!ring.WritePacket(request(0x80000103, p, i)))
                    refused.fetch_add(1);
                if (i % 64 == 0)
                    std::this_thread::yield();
            }
            // Counted after the producer's last write, so a total of four tells the consumer that
            // no further frame can arrive.
            producersDone.fetch_add(1);
        });
    }

    uint32_t received = 0;
    std::vector<int64_t> last(kProducers, -1);
    bool ordered = true;
    for (;;) {
        const QByteArray frame = ring.ReadPacket();
        if (frame.isEmpty()) {
            // The order of the two tests matters. Once all producers are done, a count of zero is
            // final; checking the count first would let a frame slip in between the tests and be
            // left behind.
            if (producersDone.load() == kProducers && ring.count() == 0)
                break;
            std::this_thread::yield();
            continue;
        }
        ++received;
        const uint32_t producer = word(frame, 8);
        const int64_t sequence = word(frame, 12);
        // The range test comes first so that a damaged producer id cannot index past the vector.
        // Sequences may skip refused frames, but a repeat or a step back fails: 5 then 7 passes, 5
        // then 5 does not.
        if (producer >= kProducers || sequence <= last[producer])
            ordered = false;
        else
            last[producer] = sequence;
    }
    for (auto &t : producers)
        t.join();

    EXPECT_TRUE(ordered);
    // Every one of the 40,000 frames must be accounted for, for example 39,900 received and 100
    // refused.
    EXPECT_EQ(received + refused.load(), kProducers * kFrames);
    EXPECT_EQ(uint32_t(log.count("CmdPacketRing full")), refused.load());
}
