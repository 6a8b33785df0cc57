// One producer and one consumer thread on the video ring and on the audio queue, as the
// receiver and the player use them; run under ThreadSanitizer.
#include "RtpAudioPackets.h"
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

namespace {

TEST(RtpRingSpsc, ConsumerSeesProducerBytesInOrder)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    constexpr uint64_t total = 40ull * 1024 * 1024;  // about 13 laps of the ring
    std::atomic<bool> failed{false};

    std::thread producer([&] {
        std::mt19937 gen(1);
        Bytes chunk(70000);
        uint64_t sent = 0;
        while (sent < total) {
            const int n = static_cast<int>(std::min<uint64_t>(gen() % chunk.size() + 1, total - sent));
            for (int i = 0; i < n; ++i)
                chunk[static_cast<size_t>(i)] = static_cast<uint8_t>((sent + i) * 2654435761u >> 24);
            if (ring->Write(chunk.data(), n))
                sent += n;
            else
                std::this_thread::yield();
        }
    });
    std::thread consumer([&] {
        std::mt19937 gen(2);
        Bytes chunk(50000);
        uint64_t got = 0;
        while (got < total && !failed.load()) {
            const int n = ring->Read(chunk.data(), static_cast<int>(gen() % chunk.size()) + 1);
            for (int i = 0; i < n; ++i)
                if (chunk[static_cast<size_t>(i)] != static_cast<uint8_t>((got + i) * 2654435761u >> 24))
                    failed.store(true);
            got += n;
            if (n == 0)
                std::this_thread::yield();
        }
    });
    producer.join();
    consumer.join();
    EXPECT_FALSE(failed.load());
    EXPECT_EQ(ring->BufferedBytes(), 0);
}

TEST(RtpRingSpsc, DepacketiserAgainstConcurrentReader)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    constexpr int packets = 60000;
    std::atomic<bool> done{false};
    uint64_t expected = 0;
    std::thread producer([&] {
        Bytes payload = cat({{0x41}, repeat(0x5A, 1000)});
        for (int i = 0; i < packets; ++i) {
            const Bytes d = rtp(true, 96, static_cast<uint16_t>(i), payload);
            while (ring->FreeBytes() < 1005)
                std::this_thread::yield();
            ring->PushRtpPacket(d.data(), static_cast<int>(d.size()));
            expected += 1005;
        }
        done.store(true);
    });
    uint64_t got = 0;
    Bytes chunk(32768);
    bool bad = false;
    while (!done.load() || ring->BufferedBytes() > 0) {
        const int n = ring->Read(chunk.data(), 32768);
        for (int i = 0; i < n; ++i) {
            const uint64_t at = (got + i) % 1005;
            const uint8_t want = at < 3 ? 0 : at == 3 ? 1 : at == 4 ? 0x41 : 0x5A;
            bad |= chunk[static_cast<size_t>(i)] != want;
        }
        got += n;
    }
    producer.join();
    EXPECT_FALSE(bad);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(ring->DroppedWrites(), 0u);
}

TEST(AudioQueueSpsc, PlayerTakesWholePeriodsWhileReceiverPushes)
{
    RtpAudioPackets queue;
    constexpr int datagrams = 20000;
    std::atomic<bool> done{false};
    std::thread receiver([&] {
        for (int i = 0; i < datagrams; ++i) {
            Bytes payload(160);
            for (size_t k = 0; k < payload.size(); ++k)
                payload[k] = static_cast<uint8_t>(i + k);
            const Bytes d = rtp(false, 97, static_cast<uint16_t>(i), payload);
            while (queue.BufferedBytes() > RtpAudioPackets::kRingSize - 1000)
                std::this_thread::yield();
            queue.Push(d.data(), static_cast<int>(d.size()));
        }
        done.store(true);
    });
    const int period = 640;
    Bytes buf(period);
    uint64_t sample = 0;
    bool bad = false;
    while (!done.load() || queue.BufferedBytes() >= period) {
        if (!queue.Pop(buf.data(), period)) {
            std::this_thread::yield();
            continue;
        }
        for (int k = 0; k < period; k += 2, ++sample) {
            const int i = static_cast<int>(sample / 160);
            const uint8_t code = static_cast<uint8_t>(i + sample % 160);
            const int16_t want = RtpAudioPackets::DecodeAlaw(code);
            const int16_t have = static_cast<int16_t>(buf[k] | (buf[k + 1] << 8));
            bad |= want != have;
        }
    }
    receiver.join();
    EXPECT_FALSE(bad);
    EXPECT_EQ(sample, static_cast<uint64_t>(datagrams) * 160);
    EXPECT_EQ(queue.DroppedDatagrams(), 0u);
}

} // namespace
