#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// Ring of stored-measurement packets between one producer (the packet dispatcher) and one
// consumer (the session loop). Lock-free single-producer/single-consumer: the producer
// alone moves the write index, the consumer alone the read index.
//
// Full policy: with 49 packets waiting a push is refused and counted in dropped(); the
// waiting packets are never overwritten. As a consequence the slot of the packet popped
// last is not reused before the next pop, so a popped buffer stays valid until then.
class MtPacketRing
{
public:
    static constexpr int kSlots = 50;
    static constexpr int kSlotBytes = 65536;
    static constexpr int kMaxPacket = 65535;

    MtPacketRing();
    ~MtPacketRing();
    MtPacketRing(const MtPacketRing &) = delete;
    MtPacketRing &operator=(const MtPacketRing &) = delete;

    // Producer side. Copies the packet in; false when refused (null, bad length, full).
    bool push(const void *bytes, int length);
    // Consumer side. Lends the oldest packet (nullptr and 0 when none waits).
    void pop(const uint8_t **buffer, int *length);
    // Consumer side: drops every waiting packet.
    void clear();

    // Waiting packets; from another thread only a hint.
    int count() const;
    // Packets refused because the ring was full.
    uint64_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    std::unique_ptr<uint8_t[]> m_buffers;
    int m_lengths[kSlots] = {};
    std::atomic<int> m_read{0};
    std::atomic<int> m_write{0};
    std::atomic<uint64_t> m_dropped{0};
};
