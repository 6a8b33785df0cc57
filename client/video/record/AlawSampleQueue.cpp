/*
 * A ring over fixed slots in which Push moves only writeIndex and Pop and Clear move only
 * readIndex, so neither side needs a lock. Each index is stored with release after the slot was
 * used and loaded with acquire by the other side.
 */
#include "AlawSampleQueue.h"

#include <cstring>

AlawSampleQueue::AlawSampleQueue() : entries(kEntries) {}

bool AlawSampleQueue::Push(const uint8_t *data, int length, uint32_t timestamp)
{
    if (!data || length < 1 || length >= kMaxPayload)
        return false;
    const int w = writeIndex.load(std::memory_order_relaxed);
    // One slot stays free to tell full from empty, so 25 slots hold at most 24 payloads.
    const int next = (w + 1) % kEntries;
    if (next == readIndex.load(std::memory_order_acquire)) {
        dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    Entry &e = entries[static_cast<size_t>(w)];
    std::memcpy(e.data.data(), data, static_cast<size_t>(length));
    e.length = length;
    e.timestamp = timestamp;
    writeIndex.store(next, std::memory_order_release);
    return true;
}

bool AlawSampleQueue::Pop(std::vector<uint8_t> &out, uint32_t &timestamp)
{
    const int r = readIndex.load(std::memory_order_relaxed);
    if (r == writeIndex.load(std::memory_order_acquire))
        return false;
    const Entry &e = entries[static_cast<size_t>(r)];
    out.assign(e.data.begin(), e.data.begin() + e.length);
    timestamp = e.timestamp;
    readIndex.store((r + 1) % kEntries, std::memory_order_release);
    return true;
}

void AlawSampleQueue::Clear()
{
    readIndex.store(writeIndex.load(std::memory_order_acquire), std::memory_order_release);
}

int AlawSampleQueue::Count() const
{
    // Adding kEntries handles wrap-around: write 2 and read 23 give (2 - 23 + 25) % 25 = 4.
    return (writeIndex.load(std::memory_order_acquire) - readIndex.load(std::memory_order_acquire) + kEntries)
           % kEntries;
}
