#pragma once
// Single-producer single-consumer queue of A-law payloads between the audio receiver and
// the MP4 recorder: 25 entries of up to 10240 bytes, each with its RTP timestamp. A full
// queue drops the newest payload and counts it; an entry being read is never overwritten.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class AlawSampleQueue
{
public:
    static constexpr int kEntries = 25;
    static constexpr int kMaxPayload = 10240;

    AlawSampleQueue();

    // Producer: false when the length is outside 1..10239 or the queue is full.
    bool Push(const uint8_t *data, int length, uint32_t timestamp);
    // Consumer: the oldest entry, copied out; false when empty.
    bool Pop(std::vector<uint8_t> &out, uint32_t &timestamp);
    // Consumer: forget everything queued.
    void Clear();
    int Count() const;
    uint64_t Dropped() const { return dropped.load(std::memory_order_relaxed); }

private:
    struct Entry
    {
        std::array<uint8_t, kMaxPayload> data;
        int length = 0;
        uint32_t timestamp = 0;
    };
    std::vector<Entry> entries;
    std::atomic<int> writeIndex{0};
    std::atomic<int> readIndex{0};
    std::atomic<uint64_t> dropped{0};
};
