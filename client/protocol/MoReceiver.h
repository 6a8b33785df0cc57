#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Receiver of the measurement-object conversation: finds fragment frames in the byte
// stream and gathers them into messages, per channel 1..5, in fixed slot queues.
//
// Fragment frame (little-endian): FF | channel | u16 L (whole frame) | u16 message id |
// u16 fragment | L - 10 data bytes (at most 1,280) | sum8(data) | FF. Fragment 0 is the
// message header frame (byte 14 is FF, bytes 8-9 hold the frame count, header included);
// data fragment a carries message bytes (a - 1) x 1,280 onward.
class MoReceiver
{
public:
    static constexpr int kChannels = 5;
    static constexpr size_t kStreamBytes = 900000;
    static constexpr size_t kFragmentData = 1280;
    static constexpr size_t kHeaderBytes = 16;

    MoReceiver() = default;
    MoReceiver(const MoReceiver &) = delete;
    MoReceiver &operator=(const MoReceiver &) = delete;

    // Allocates every buffer; false when memory is short.
    bool init();

    // Appends stream bytes and files every complete frame. 0 when the bytes did not fit.
    int pushStream(const uint8_t *bytes, size_t count);
    // Files one datagram whole as a complete message of `channel`. False when dropped.
    bool fileDatagram(int channel, const uint8_t *bytes, size_t count);

    // The newest complete message not held by a reader; marked held. nullptr when none.
    const uint8_t *takeNewest(int channel, size_t *length);
    // Releases a message taken with takeNewest; it stays complete.
    void release(int channel, const uint8_t *data);
    // Channel 3's rotating take: the next complete slot, made incomplete at once.
    const uint8_t *takeRotating(int channel, size_t *length);
    // 1 when a message arrived on the channel since the previous call.
    int hasNew(int channel);
    // Clears every slot not held and the arrival counter.
    void reset(int channel);
    // Makes the newest complete message of the channel incomplete (consumed).
    void consume(int channel, const uint8_t *data);

    static size_t slotCount(int channel);
    static size_t slotSize(int channel);

private:
    struct Slot
    {
        std::unique_ptr<uint8_t[]> data;
        uint8_t header[kHeaderBytes] = {};
        uint64_t arrival = 0;
        size_t bytes = 0;
        uint16_t fragments = 0;
        uint16_t frameCount = 0;
        bool open = false;     // a header frame began it
        bool complete = false;
        bool held = false;
        std::unique_ptr<uint8_t[]> seen; // one bit per data fragment
    };
    struct Queue
    {
        std::unique_ptr<Slot[]> slots;
        size_t count = 0;
        size_t size = 0;
        int current = -1;
        uint64_t arrivals = 0;
        uint64_t lastSeen = 0;
        size_t rotating = 0;
    };

    void fileFrame(const uint8_t *frame, size_t length);
    Queue *queue(int channel);
    Slot *findByData(Queue &q, const uint8_t *data);

    std::unique_ptr<uint8_t[]> m_stream;
    size_t m_write = 0;
    Queue m_queues[kChannels];
};
