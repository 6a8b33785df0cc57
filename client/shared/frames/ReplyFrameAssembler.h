#pragma once

#include "TransFrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Turns the byte stream of one camera connection back into whole messages: buffers the
// bytes, finds transfer frames by their tag, gathers the pieces of each message into one
// of twelve slots and hands out complete messages with their reply code.
// Used by one thread (the connection's), which pushes and pops.
class ReplyFrameAssembler
{
public:
    static constexpr size_t kRingBytes = 2 * 1024 * 1024;
    static constexpr int kSlots = 12;

    enum PushResult {
        PushConsumed = 0,   // every pending byte was consumed
        PushNoTag = 3,      // no tag in the pending bytes; all but the last 4 discarded
        PushWaiting = 4,    // the remaining bytes wait for more data
        PushSlotsFull = 6,  // a first piece found every slot complete; it waits in the buffer
        PushOverflow = 7,   // invalid arguments or no room: buffer emptied, new bytes dropped
    };

    ReplyFrameAssembler() = default;
    ~ReplyFrameAssembler();
    ReplyFrameAssembler(const ReplyFrameAssembler &) = delete;
    ReplyFrameAssembler &operator=(const ReplyFrameAssembler &) = delete;

    // 0, or 2 when the buffers cannot be allocated (then nothing may be pushed).
    int init();
    // Frees every buffer; always 0.
    int destroy();

    int push(const void *bytes, long count);
    // 1 when some slot holds a complete message.
    int hasComplete() const;
    // Takes the complete slot that completed first, so messages leave in the order they
    // were completed whatever slots they took: copies the message to `destination`
    // (room for 1 MiB) and frees the slot, or with a null destination only reports the
    // length. Returns the slot index, or -1 when nothing is complete.
    int pop(void *destination, uint32_t *length, uint32_t *replyCode);

    // Bytes waiting in the buffer (not yet consumed as frames).
    size_t pending() const { return m_write - m_read; }
    // Messages abandoned because a piece never arrived before the next message began.
    uint64_t abandoned() const { return m_abandoned; }
    // Frames whose header was rejected (skipped by their tag).
    uint64_t rejectedHeaders() const { return m_rejected; }

    // Validates one transfer frame of `length` bytes, logging the first rule it breaks.
    static int checkHeader(const uint8_t *frame, size_t length);
    // CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
    static uint16_t crc16(const void *bytes, long count);

private:
    enum SlotState : uint8_t { Free = 0, Gathering = 1, Complete = 2 };
    struct Slot
    {
        uint32_t replyCode = 0;
        uint32_t pieces = 0;     // distinct pieces received
        uint32_t bytes = 0;      // bytes gathered; the message length once complete
        uint32_t size = 0;       // uDataFrameSize of the message
        uint32_t total = 0;      // uDataFrameTotal of the message
        bool lastSeen = false;   // the piece numbered `total` arrived
        SlotState state = Free;
        uint64_t completedAs = 0; // order of completion, for handing messages out in order
        std::unique_ptr<uint8_t[]> data;   // 1 MiB
        std::unique_ptr<uint8_t[]> seen;   // one bit per piece number
    };

    void reset();
    bool headerUsable(const TRANS_FRAME_HEADER &h) const;
    void placePiece(const TRANS_FRAME_HEADER &h, const uint8_t *piece);
    int takeSlotFor(const TRANS_FRAME_HEADER &h);

    std::unique_ptr<uint8_t[]> m_buffer; // linear buffer of pending bytes [m_read, m_write)
    size_t m_read = 0;
    size_t m_write = 0;
    Slot m_slots[kSlots];
    int m_current = -1; // slot gathering the message begun by the most recent first piece
    uint64_t m_completions = 0;
    uint64_t m_abandoned = 0;
    uint64_t m_rejected = 0;
};
