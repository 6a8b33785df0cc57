// The measurement packet ring: order, limits and its full policy (refuse the newest).
#include "MtPacketRing.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The number fills the first four bytes in host order and its low byte fills the rest, so both
// ends of a packet can be checked. The size must be at least 4. On a little-endian host
// packet(300) is 2C 01 00 00 followed by 2C bytes.
std::vector<uint8_t> packet(uint32_t number, size_t size = 16)
{
    std::vector<uint8_t> p(size, uint8_t(number));
    std::memcpy(p.data(), &number, sizeof number);
    return p;
}

uint32_t numberOf(const uint8_t *p)
{
    uint32_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

} // namespace

TEST(MtPacketRing, PushThreePopThree)
{
    MtPacketRing ring;
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(ring.push(packet(i, 10 + i).data(), int(10 + i)));
    for (uint32_t i = 0; i < 3; ++i) {
        const uint8_t *buffer = nullptr;
        int length = -1;
        ring.pop(&buffer, &length);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(length, int(10 + i));
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + length), packet(i, 10 + i));
    }
    // A non-null pointer and a length of -1 go in, so the checks prove that popping an empty ring
    // writes both outputs.
    const uint8_t *buffer = reinterpret_cast<const uint8_t *>(1);
    int length = -1;
    ring.pop(&buffer, &length);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(MtPacketRing, LengthLimits)
{
    MtPacketRing ring;
    std::vector<uint8_t> big(65536, 1);
    EXPECT_FALSE(ring.push(big.data(), 65536));
    EXPECT_TRUE(ring.push(big.data(), 65535));
    EXPECT_FALSE(ring.push(nullptr, 4));
    EXPECT_FALSE(ring.push(big.data(), -1));
    // Only the 65535-byte packet was stored. Pushes refused for their arguments do not count as
    // dropped, which is reserved for a full ring.
    EXPECT_EQ(ring.count(), 1);
    EXPECT_EQ(ring.dropped(), 0u);
}

TEST(MtPacketRing, FullRingRefusesTheNewest)
{
    MtPacketRing ring;
    for (uint32_t i = 0; i < 60; ++i)
        ring.push(packet(i).data(), 16);
    EXPECT_EQ(ring.count(), 49);
    // Of 60 pushes, numbers 0 to 48 fill the ring and 49 to 59 are refused, giving 11.
    EXPECT_EQ(ring.dropped(), 11u);
    for (uint32_t i = 0; i < 49; ++i) {
        const uint8_t *buffer = nullptr;
        int length = 0;
        ring.pop(&buffer, &length);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(numberOf(buffer), i) << "the first 49 packets survive, in order";
    }
    EXPECT_EQ(ring.count(), 0);
}

TEST(MtPacketRing, PoppedBufferStaysValidUntilTheNextPop)
{
    MtPacketRing ring;
    ring.push(packet(1000).data(), 16);
    const uint8_t *held = nullptr;
    int length = 0;
    ring.pop(&held, &length);
    // More packets than the ring holds are pushed, so a popped buffer that was open to reuse would
    // be overwritten here.
    for (uint32_t i = 0; i < 60; ++i)
        ring.push(packet(i).data(), 16);
    EXPECT_EQ(numberOf(held), 1000u);
}

TEST(MtPacketRing, ClearEmpties)
{
    MtPacketRing ring;
    for (uint32_t i = 0; i < 5; ++i)
        ring.push(packet(i).data(), 16);
    ring.clear();
    EXPECT_EQ(ring.count(), 0);
    const uint8_t *buffer = nullptr;
    int length = 1;
    ring.pop(&buffer, &length);
    EXPECT_EQ(buffer, nullptr);
    ring.push(packet(9).data(), 16);
    ring.pop(&buffer, &length);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(numberOf(buffer), 9u);
}

// One producer thread and one consumer thread: what is not refused arrives, in order.
TEST(MtPacketRing, ProducerAndConsumerThreads)
{
    constexpr uint32_t kPackets = 20000;
    MtPacketRing ring;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (uint32_t i = 0; i < kPackets; ++i) {
            ring.push(packet(i, 64).data(), 64);
            if (i % 32 == 0)
                std::this_thread::yield();
        }
        // Set after the last push, so a consumer that sees it knows that no packet can follow.
        done = true;
    });
    uint32_t received = 0;
    // Starts at -1 in a signed 64-bit type so that packet 0 passes the strictly increasing test.
    int64_t last = -1;
    bool ordered = true;
    for (;;) {
        const uint8_t *buffer = nullptr;
        int length = 0;
        ring.pop(&buffer, &length);
        if (!buffer) {
            // The flag must be read before the count. In the other order, a packet pushed between
            // the two reads could be left behind.
            if (done && ring.count() == 0)
                break;
            std::this_thread::yield();
            continue;
        }
        const uint32_t n = numberOf(buffer);
        // Gaps in the numbers are allowed because a full ring refuses packets. The last byte must
        // match the number too, which exposes a packet that was only partly written.
        if (int64_t(n) <= last || length != 64 || buffer[63] != uint8_t(n))
            ordered = false;
        last = n;
        ++received;
    }
    producer.join();
    EXPECT_TRUE(ordered);
    // Each packet was either received or counted as dropped, so a silent loss breaks the sum.
    EXPECT_EQ(received + ring.dropped(), kPackets);
}
