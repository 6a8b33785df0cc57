/*
 * Copies packets into fixed slots of one heap block and lends them out in order. Each side touches
 * a slot first and then stores its own index with release, so the other side's acquire load also
 * sees the slot's bytes and length.
 */
#include "MtPacketRing.h"

#include <cstring>

MtPacketRing::MtPacketRing() : m_buffers(new uint8_t[size_t(kSlots) * kSlotBytes]) {}

MtPacketRing::~MtPacketRing() = default;

bool MtPacketRing::push(const void *bytes, int length)
{
    if (!bytes || length < 0 || length > kMaxPacket)
        return false;
    const int write = m_write.load(std::memory_order_relaxed);
    const int next = (write + 1) % kSlots;
    // One slot stays free so that equal indices can only mean empty: with read 0 and write 49,
    // next is 0 and the push is refused.
    if (next == m_read.load(std::memory_order_acquire)) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    std::memcpy(m_buffers.get() + size_t(write) * kSlotBytes, bytes, size_t(length));
    m_lengths[write] = length;
    m_write.store(next, std::memory_order_release);
    return true;
}

void MtPacketRing::pop(const uint8_t **buffer, int *length)
{
    const int read = m_read.load(std::memory_order_relaxed);
    if (read == m_write.load(std::memory_order_acquire)) {
        *buffer = nullptr;
        *length = 0;
        return;
    }
    *buffer = m_buffers.get() + size_t(read) * kSlotBytes;
    *length = m_lengths[read];
    m_read.store((read + 1) % kSlots, std::memory_order_release);
}

void MtPacketRing::clear()
{
    // Done by the consumer: the read index catches up with the producer's write index.
    m_read.store(m_write.load(std::memory_order_acquire), std::memory_order_release);
}

int MtPacketRing::count() const
{
    const int write = m_write.load(std::memory_order_acquire);
    const int read = m_read.load(std::memory_order_acquire);
    // Adding kSlots keeps the result from going negative after a wrap: write 2 and read 48 give 4.
    return (write - read + kSlots) % kSlots;
}
