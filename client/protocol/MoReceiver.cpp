#include "MoReceiver.h"

#include "LittleEndian.h"
#include "PacketProto.h"

#include <cstring>
#include <new>

namespace {

struct ChannelShape
{
    size_t slots;
    size_t size;
};
// 1 raw frames, 2 calibration blocks, 3 stored-measurement chunks, 4 real-time blocks,
// 5 large packets.
constexpr ChannelShape kShapes[MoReceiver::kChannels] = {
    {5, 614400}, {4, 10240}, {40, 204800}, {10, 102400}, {4, 1228800}};

// Longest frame a data fragment may be (1,280 data bytes).
constexpr size_t kMaxFragmentFrame = MoReceiver::kFragmentData + 10;
// A frame shorter than this that is not yet complete is waited for.
constexpr size_t kWaitLimit = 1500;

} // namespace

size_t MoReceiver::slotCount(int channel) { return channel >= 1 && channel <= kChannels ? kShapes[channel - 1].slots : 0; }
size_t MoReceiver::slotSize(int channel) { return channel >= 1 && channel <= kChannels ? kShapes[channel - 1].size : 0; }

bool MoReceiver::init()
{
    m_stream.reset(new (std::nothrow) uint8_t[kStreamBytes]);
    if (!m_stream)
        return false;
    m_write = 0;
    for (int c = 0; c < kChannels; ++c) {
        Queue &q = m_queues[c];
        q.count = kShapes[c].slots;
        q.size = kShapes[c].size;
        q.slots.reset(new (std::nothrow) Slot[q.count]);
        if (!q.slots)
            return false;
        for (size_t i = 0; i < q.count; ++i) {
            q.slots[i].data.reset(new (std::nothrow) uint8_t[q.size]);
            q.slots[i].seen.reset(new (std::nothrow) uint8_t[q.size / kFragmentData / 8 + 2]);
            if (!q.slots[i].data || !q.slots[i].seen)
                return false;
        }
    }
    return true;
}

MoReceiver::Queue *MoReceiver::queue(int channel)
{
    if (channel < 1 || channel > kChannels || !m_queues[channel - 1].slots)
        return nullptr;
    return &m_queues[channel - 1];
}

int MoReceiver::pushStream(const uint8_t *bytes, size_t count)
{
    if (!m_stream || !bytes || count > kStreamBytes - m_write)
        return 0;
    std::memcpy(m_stream.get() + m_write, bytes, count);
    m_write += count;

    const uint8_t *s = m_stream.get();
    size_t scan = 0;
    while (m_write - scan > 3) {
        if (s[scan] != 0xFF) {
            ++scan;
            continue;
        }
        const size_t pending = m_write - scan;
        const size_t length = LittleEndian::u16(s + scan + 2);
        if (pending < length) {
            if (length < kWaitLimit)
                break; // wait for the rest of the frame
            ++scan;
            continue;
        }
        if (length < 10) {
            ++scan;
            continue;
        }
        const uint8_t *f = s + scan;
        const uint16_t fragment = LittleEndian::u16(f + 6);
        bool accepted;
        if (fragment != 0)
            accepted = f[length - 1] == 0xFF && f[length - 2] == qj_PacketCheckSum(f + 8, length - 10);
        else
            // the header frame keeps 16 bytes, so it must hold them
            accepted = length >= kHeaderBytes && f[14] == 0xFF;
        if (!accepted) {
            ++scan;
            continue;
        }
        fileFrame(f, length);
        scan += length;
    }
    // Keep the bytes not yet consumed (at most a frame waiting for its rest) at the start.
    std::memmove(m_stream.get(), m_stream.get() + scan, m_write - scan);
    m_write -= scan;
    return 1;
}

void MoReceiver::fileFrame(const uint8_t *f, size_t length)
{
    Queue *q = queue(f[1]);
    if (!q)
        return;
    const uint16_t fragment = LittleEndian::u16(f + 6);
    if (fragment == 0) {
        // The next slot after the one last used that no reader holds; a complete but
        // unread message there is overwritten.
        for (size_t k = 1; k <= q->count; ++k) {
            const size_t i = (size_t(q->current < 0 ? -1 : q->current) + k) % q->count;
            Slot &slot = q->slots[i];
            if (slot.held)
                continue;
            std::memcpy(slot.header, f, kHeaderBytes);
            slot.frameCount = LittleEndian::u16(f + 8);
            slot.fragments = 1;
            slot.bytes = 0;
            slot.open = true;
            slot.complete = false;
            std::memset(slot.seen.get(), 0, q->size / kFragmentData / 8 + 2);
            q->current = int(i);
            if (slot.fragments >= slot.frameCount) {
                slot.complete = true;
                slot.open = false;
                slot.arrival = ++q->arrivals;
            }
            return;
        }
        return; // every slot held: dropped
    }
    if (length > kMaxFragmentFrame || q->current < 0)
        return;
    const uint16_t id = LittleEndian::u16(f + 4);
    Slot *slot = nullptr;
    Slot &current = q->slots[q->current];
    if (current.open && LittleEndian::u16(current.header + 4) == id) {
        slot = &current;
    } else {
        for (size_t i = 0; i < q->count; ++i) {
            Slot &s = q->slots[i];
            if (s.open && !s.held && LittleEndian::u16(s.header + 4) == id) {
                slot = &s;
                break;
            }
        }
    }
    if (!slot || fragment >= slot->frameCount)
        return;
    const size_t data = length - 10;
    const size_t offset = size_t(fragment - 1) * kFragmentData;
    if (offset + data > q->size)
        return;
    // A repeated fragment would otherwise count twice and complete a message with a gap.
    uint8_t &bits = slot->seen[fragment / 8];
    const uint8_t mask = uint8_t(1u << (fragment % 8));
    if (bits & mask)
        return;
    bits |= mask;
    std::memcpy(slot->data.get() + offset, f + 8, data);
    slot->fragments += 1;
    slot->bytes += data;
    if (slot->fragments >= slot->frameCount) {
        slot->complete = true;
        slot->open = false;
        slot->arrival = ++q->arrivals;
    }
}

bool MoReceiver::fileDatagram(int channel, const uint8_t *bytes, size_t count)
{
    Queue *q = queue(channel);
    if (!q || !bytes || count > q->size)
        return false;
    for (size_t k = 1; k <= q->count; ++k) {
        const size_t i = (size_t(q->current < 0 ? -1 : q->current) + k) % q->count;
        Slot &slot = q->slots[i];
        if (slot.held)
            continue;
        std::memcpy(slot.data.get(), bytes, count);
        slot.bytes = count;
        slot.open = false;
        slot.complete = true;
        slot.arrival = ++q->arrivals;
        q->current = int(i);
        return true;
    }
    return false;
}

const uint8_t *MoReceiver::takeNewest(int channel, size_t *length)
{
    Queue *q = queue(channel);
    if (!q)
        return nullptr;
    Slot *best = nullptr;
    for (size_t i = 0; i < q->count; ++i) {
        Slot &s = q->slots[i];
        if (s.complete && !s.held && (!best || s.arrival > best->arrival))
            best = &s;
    }
    if (!best)
        return nullptr;
    best->held = true;
    if (length)
        *length = best->bytes;
    return best->data.get();
}

MoReceiver::Slot *MoReceiver::findByData(Queue &q, const uint8_t *data)
{
    for (size_t i = 0; i < q.count; ++i)
        if (q.slots[i].data.get() == data)
            return &q.slots[i];
    return nullptr;
}

void MoReceiver::release(int channel, const uint8_t *data)
{
    if (Queue *q = queue(channel))
        if (Slot *s = findByData(*q, data))
            s->held = false;
}

void MoReceiver::consume(int channel, const uint8_t *data)
{
    if (Queue *q = queue(channel))
        if (Slot *s = findByData(*q, data)) {
            s->held = false;
            s->complete = false;
        }
}

const uint8_t *MoReceiver::takeRotating(int channel, size_t *length)
{
    Queue *q = queue(channel);
    if (!q)
        return nullptr;
    for (size_t k = 0; k < q->count; ++k) {
        const size_t i = (q->rotating + k) % q->count;
        Slot &s = q->slots[i];
        if (s.complete && !s.held) {
            s.complete = false;
            q->rotating = (i + 1) % q->count;
            if (length)
                *length = s.bytes;
            return s.data.get();
        }
    }
    return nullptr;
}

int MoReceiver::hasNew(int channel)
{
    Queue *q = queue(channel);
    if (!q || q->arrivals == q->lastSeen)
        return 0;
    q->lastSeen = q->arrivals;
    return 1;
}

void MoReceiver::reset(int channel)
{
    Queue *q = queue(channel);
    if (!q)
        return;
    for (size_t i = 0; i < q->count; ++i) {
        Slot &s = q->slots[i];
        if (s.held)
            continue;
        s.complete = false;
        s.open = false;
        s.arrival = 0;
        s.bytes = 0;
        s.fragments = 0;
    }
    q->arrivals = 0;
    q->lastSeen = 0;
}
