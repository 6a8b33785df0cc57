#pragma once

#include <QByteArray>
#include <mutex>

// One request frame waiting in the send queue.
struct CmdPacketData
{
    QByteArray _byteArray; // slot buffer; it only grows
    int length = 0;        // bytes of the frame it holds
};

// Send queue of one camera command channel: many producers (request operations on any
// thread), one consumer (the channel thread). 64 slots, of which at most 63 hold waiting
// frames. Frames are copied in and out; one mutex guards everything (a standard mutex,
// which ThreadSanitizer understands).
class CmdPacketRing
{
public:
    static constexpr int kSlots = 64;
    static constexpr int kSlotBytes = 65536;
    static constexpr int kMaxFrame = 65535;

    CmdPacketRing();

    // Appends one frame. Returns false when it was refused: too long (logged), null or
    // empty (silent) or queue full (logged with the request code).
    bool WritePacket(const char *bytes, int length);
    bool WritePacket(const QByteArray &frame) { return WritePacket(frame.constData(), frame.size()); }

    // The oldest waiting frame, removed from the queue; an empty array when none waits.
    QByteArray ReadPacket();

    // Drops every waiting frame; slot sizes stay.
    void clear();
    // Resizes all slot buffers; the caller clears the queue first.
    void resizeSlots(int size);

    int count() const;
    // Size of the buffer of slot `index` (for tests of the growth rule).
    int slotCapacity(int index) const;

private:
    mutable std::mutex m_mutex;
    CmdPacketData m_slots[kSlots];
    int m_read = 0;
    int m_write = 0;
};
