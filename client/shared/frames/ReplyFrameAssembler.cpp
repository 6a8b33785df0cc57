/*
 * Rebuilds whole messages from a byte stream that arrives in chunks of any length. push appends
 * the bytes to a linear buffer, looks for the tag, checks the header behind it and passes the
 * piece to placePiece; a piece numbered 1 first claims a slot through takeSlotFor. A slot goes
 * from Free to Gathering to Complete, and pop returns it to Free. At most one slot is Gathering at
 * a time; m_current is its index, or -1. init must succeed before push accepts bytes.
 */
#include "ReplyFrameAssembler.h"

#include <QDebug>
#include <cstring>
#include <new>

namespace {

// Piece numbers start at 1, so the largest, 1,048,576, falls in byte 131,072 and needs the extra
// byte.
constexpr size_t kBitmapBytes = TRANS_FRAME_HEADER::kMaxMessage / 8 + 1;

// Returns the first tag position in from..lastStart, or SIZE_MAX. Three readable bytes must follow
// lastStart, because the comparison reads four.
size_t findTag(const uint8_t *data, size_t from, size_t lastStart)
{
    for (size_t i = from; i <= lastStart; ++i) {
        const uint8_t *p = static_cast<const uint8_t *>(
            std::memchr(data + i, TRANS_FRAME_HEADER::kTag[0], lastStart - i + 1));
        if (!p)
            return SIZE_MAX;
        i = size_t(p - data);
        if (std::memcmp(p, TRANS_FRAME_HEADER::kTag, 4) == 0)
            return i;
    }
    return SIZE_MAX;
}

// Remainder for each value of the leading CRC byte, computed at compile time. Entry 1 starts as
// 0x0100, reaches 0x8000 after seven shifts, and the eighth step folds in the polynomial to give
// 0x1021.
struct Crc16Table
{
    uint16_t entries[256];
    constexpr Crc16Table() : entries()
    {
        for (int i = 0; i < 256; ++i) {
            uint16_t crc = uint16_t(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
            entries[i] = crc;
        }
    }
};
constexpr Crc16Table kCrc16;

} // namespace

ReplyFrameAssembler::~ReplyFrameAssembler() { destroy(); }

int ReplyFrameAssembler::init()
{
    m_buffer.reset(new (std::nothrow) uint8_t[kRingBytes]);
    bool ok = bool(m_buffer);
    for (Slot &s : m_slots) {
        s.data.reset(new (std::nothrow) uint8_t[TRANS_FRAME_HEADER::kMaxMessage]);
        s.seen.reset(new (std::nothrow) uint8_t[kBitmapBytes]);
        ok = ok && s.data && s.seen;
        // Slots become Free before reset runs, so a repeated init does not count a half-gathered
        // message as abandoned.
        s.state = Free;
        s.bytes = s.pieces = s.replyCode = 0;
    }
    reset();
    if (!ok) {
        // Releases whatever was allocated; the null m_buffer then makes push return PushOverflow.
        destroy();
        return 2;
    }
    return 0;
}

int ReplyFrameAssembler::destroy()
{
    m_buffer.reset();
    for (Slot &s : m_slots) {
        s.data.reset();
        s.seen.reset();
        s.state = Free;
    }
    m_read = m_write = 0;
    m_current = -1;
    return 0;
}

// Complete slots are left alone, so pop can still deliver them after an overflow.
void ReplyFrameAssembler::reset()
{
    m_read = m_write = 0;
    // A message still being gathered cannot continue once its bytes are gone.
    if (m_current >= 0 && m_slots[m_current].state == Gathering) {
        m_slots[m_current].state = Free;
        ++m_abandoned;
    }
    m_current = -1;
}

bool ReplyFrameAssembler::headerUsable(const TRANS_FRAME_HEADER &h) const
{
    // Every size, count and offset is bounded before anything is read or written with it.
    const uint64_t piece = uint64_t(h.uTransFrameSize) - TRANS_FRAME_HEADER::kSize;
    // For a size below 44 the subtraction above wraps, but the size test fails before the last
    // clause uses the result. A message of 5,000 bytes may come as pieces of 2,004, 2,004 and 992
    // bytes at offsets 0, 2,004 and 4,008; the last one ends exactly at 5,000 and passes.
    return h.headerSize == TRANS_FRAME_HEADER::kSize
        && h.uTransFrameSize >= TRANS_FRAME_HEADER::kSize
        && h.uTransFrameSize <= TRANS_FRAME_HEADER::kMaxTransFrame
        && h.uDataFrameSize <= TRANS_FRAME_HEADER::kMaxMessage
        && h.uDataFrameTotal >= 1 && h.uDataFrameTotal <= TRANS_FRAME_HEADER::kMaxMessage
        && h.uDataFrameCurr >= 1 && h.uDataFrameCurr <= h.uDataFrameTotal
        && uint64_t(h.uDataInFrameOffset) + piece <= h.uDataFrameSize;
}

// Since a Gathering slot is freed first, the result is -1 just when all twelve slots are Complete.
// A repeated first piece also comes here and begins a fresh gathering.
int ReplyFrameAssembler::takeSlotFor(const TRANS_FRAME_HEADER &h)
{
    if (m_current >= 0 && m_slots[m_current].state == Gathering) {
        // A new message begins while the previous one still misses pieces: its bytes would
        // be incomplete, so it is dropped rather than handed out with stale content.
        qDebug().noquote().nospace() << "Reruvere-VID: Reply message dropped, missing pieces: code 0x"
                                     << QString::number(m_slots[m_current].replyCode, 16) << " "
                                     << m_slots[m_current].pieces << "/" << m_slots[m_current].total;
        m_slots[m_current].state = Free;
        ++m_abandoned;
    }
    m_current = -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot &s = m_slots[i];
        if (s.state != Free)
            continue;
        s.replyCode = h.replyCode;
        s.size = h.uDataFrameSize;
        s.total = h.uDataFrameTotal;
        s.pieces = 0;
        s.bytes = 0;
        s.lastSeen = false;
        // Clears just the bits this message can use: a total of 3 needs one byte, a total of 8
        // needs two, because piece 8 is bit 0 of byte 1.
        std::memset(s.seen.get(), 0, h.uDataFrameTotal / 8 + 1);
        s.state = Gathering;
        m_current = i;
        return i;
    }
    return -1;
}

// The header must have passed headerUsable, which keeps the bitmap index and the copy inside the
// slot's arrays. A piece that is ignored here still counts as consumed in push.
void ReplyFrameAssembler::placePiece(const TRANS_FRAME_HEADER &h, const uint8_t *piece)
{
    if (m_current < 0)
        return;
    Slot &s = m_slots[m_current];
    // Later pieces must belong to the message being gathered; a stray piece of another
    // message would otherwise be written into it.
    if (s.state != Gathering || s.replyCode != h.replyCode || s.size != h.uDataFrameSize
        || s.total != h.uDataFrameTotal)
        return;
    const uint32_t number = h.uDataFrameCurr;
    // Piece 10 is bit 2 of byte 1, mask 0x04.
    uint8_t &bits = s.seen[number / 8];
    const uint8_t mask = uint8_t(1u << (number % 8));
    if (bits & mask)
        return; // a repeated piece changes nothing
    bits |= mask;
    const uint32_t length = h.uTransFrameSize - uint32_t(TRANS_FRAME_HEADER::kSize);
    std::memcpy(s.data.get() + h.uDataInFrameOffset, piece, length);
    s.pieces += 1;
    s.bytes += length;
    if (number == s.total)
        s.lastSeen = true;
    // Pieces may arrive in any order after the first; the message is complete once the
    // last piece and every other piece are in.
    if (s.lastSeen && s.pieces == s.total) {
        // All piece numbers are in, but their lengths must also add up to the declared message
        // size.
        if (s.bytes == s.size) {
            s.state = Complete;
            s.completedAs = ++m_completions;
        } else {
            qDebug().noquote().nospace() << "Reruvere-VID: Reply message dropped, pieces hold "
                                         << s.bytes << " of " << s.size << " bytes";
            s.state = Free;
            ++m_abandoned;
        }
        m_current = -1;
    }
}

int ReplyFrameAssembler::push(const void *bytes, long count)
{
    if (!m_buffer)
        return PushOverflow;
    // Checked before any copy: the unread bytes and the new ones must fit together, which is what
    // lets the compaction below make enough room.
    if (!bytes || count < 0 || size_t(count) > kRingBytes - pending()) {
        reset();
        return PushOverflow;
    }
    // Unread bytes move to the front only when the tail is too short. With m_read 2,000,000,
    // m_write 2,097,000 and count 1,000, the 97,000 unread bytes move and m_write becomes 97,000.
    // m_write is adjusted before m_read is cleared, since it needs the old value.
    if (m_write + size_t(count) > kRingBytes) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_read, pending());
        m_write -= m_read;
        m_read = 0;
    }
    // A count of 0 with a non-null pointer still runs the loop below, so a frame held back by
    // PushSlotsFull can be retried once pop has freed a slot.
    if (count)
        std::memcpy(m_buffer.get() + m_write, bytes, size_t(count));
    m_write += size_t(count);

    const uint8_t *data = m_buffer.get();
    const size_t n = m_write;
    // b is the scan position; each way out of the loop sets m_read to the first byte worth
    // keeping.
    size_t b = m_read;
    bool consumed = false;
    bool logged = false;
    int result = PushConsumed;
    for (;;) {
        if (b >= n) {
            m_read = m_write = 0;
            result = PushConsumed;
            break;
        }
        // The length test keeps n - 5 from wrapping below zero.
        const size_t tag = n - b >= 5 ? findTag(data, b, n - 5) : SIZE_MAX;
        if (tag == SIZE_MAX) {
            // The last 4 bytes may be the start of a tag split across pushes.
            m_read = n - b >= 5 ? n - 4 : b;
            result = consumed ? PushWaiting : PushNoTag;
            break;
        }
        if (n - tag < TRANS_FRAME_HEADER::kSize) {
            m_read = tag;
            result = PushWaiting;
            break;
        }
        const TRANS_FRAME_HEADER h = TRANS_FRAME_HEADER::fromBytes(data + tag);
        if (!headerUsable(h)) {
            ++m_rejected;
            // One log line per push, while m_rejected counts each rejection.
            if (!logged) {
                qDebug().noquote().nospace()
                    << "Reruvere-VID: Transfer frame header rejected: size " << h.uTransFrameSize
                    << " message " << h.uDataFrameSize << " piece " << h.uDataFrameCurr << "/"
                    << h.uDataFrameTotal << " offset " << h.uDataInFrameOffset;
                logged = true;
            }
            // The size in a rejected header cannot be used to skip ahead, so the search resumes
            // right behind the tag and can still find a frame that starts within the claimed
            // length.
            b = tag + 4; // skip the tag and look for the next one
            continue;
        }
        if (n - tag < h.uTransFrameSize) {
            m_read = tag;
            result = PushWaiting;
            break;
        }
        // Runs after the whole frame is known to be buffered. Claiming a slot earlier would meet
        // the same first piece again on the next push and drop the message just begun.
        if (h.uDataFrameCurr == 1 && takeSlotFor(h) < 0) {
            m_read = tag;
            result = PushSlotsFull;
            break;
        }
        placePiece(h, data + tag + TRANS_FRAME_HEADER::kSize);
        b = tag + h.uTransFrameSize;
        m_read = b;
        consumed = true;
    }
    if (m_read == m_write)
        m_read = m_write = 0;
    return result;
}

int ReplyFrameAssembler::hasComplete() const
{
    for (const Slot &s : m_slots)
        if (s.state == Complete)
            return 1;
    return 0;
}

// With a null destination the slot stays Complete, so the next call reports the same message. On
// -1 neither output is written.
int ReplyFrameAssembler::pop(void *destination, uint32_t *length, uint32_t *replyCode)
{
    int first = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i].state == Complete && (first < 0 || m_slots[i].completedAs < m_slots[first].completedAs))
            first = i;
    }
    if (first < 0)
        return -1;
    Slot &s = m_slots[first];
    if (length)
        *length = s.bytes;
    if (replyCode)
        *replyCode = s.replyCode;
    if (destination) {
        std::memcpy(destination, s.data.get(), s.bytes);
        s.state = Free;
        s.bytes = 0;
        s.replyCode = 0;
    }
    return first;
}

// Expects exactly one frame, with no bytes before or after it. push does not use this; it relies
// on headerUsable, which also checks the piece number against the total and the end of the piece
// against the message size.
int ReplyFrameAssembler::checkHeader(const uint8_t *frame, size_t length)
{
    auto fail = [](const char *text) {
        qDebug().noquote() << text;
        return 0;
    };
    if (length > TRANS_FRAME_HEADER::kMaxTransFrame)
        return fail("Reruvere-VID: Check Failure: FrameHeader len > 2*1024");
    if (!frame || length < TRANS_FRAME_HEADER::kSize)
        return fail("Reruvere-VID: Check Failure: FrameHeader len < 44");
    const TRANS_FRAME_HEADER h = TRANS_FRAME_HEADER::fromBytes(frame);
    if (length != h.uTransFrameSize) {
        qDebug().noquote().nospace() << "Reruvere-VID: Check Failure: len != pHeadr->uTransFrameSize "
                                     << "Len:" << length << " pHeadr->uTransFrameSize" << h.uTransFrameSize;
        return 0;
    }
    if (std::memcmp(frame, TRANS_FRAME_HEADER::kTag, 4) != 0)
        return fail("Reruvere-VID: Check Failure: FrameHeader qjdf");
    if (h.headerSize != TRANS_FRAME_HEADER::kSize)
        return fail("Reruvere-VID: Check Failure: sizeof(****_FRAME_HEADER)");
    if (h.uTransFrameSize > TRANS_FRAME_HEADER::kMaxTransFrame)
        return fail("Reruvere-VID: Check Failure: uTransFrameSize > 2*1024");
    if (h.uDataFrameSize > TRANS_FRAME_HEADER::kMaxMessage)
        return fail("Reruvere-VID: Check Failure: uDataFrameSize > 1024*1024");
    if (h.uDataFrameTotal > TRANS_FRAME_HEADER::kMaxMessage)
        return fail("Reruvere-VID: Check Failure: uDataFrameTotal > 1024*1024");
    if (h.uDataFrameCurr > TRANS_FRAME_HEADER::kMaxMessage)
        return fail("Reruvere-VID: Check Failure: uDataFrameCurr > 1024*1024");
    if (h.uDataInFrameOffset > TRANS_FRAME_HEADER::kMaxMessage)
        return fail("Reruvere-VID: Check Failure: uDataInFrameOffset > 1024*1024");
    return 1;
}

// Returns 0 for null or empty input. The single byte 0x01 selects entry 1 and gives 0x1021.
uint16_t ReplyFrameAssembler::crc16(const void *bytes, long count)
{
    if (!bytes || count < 1)
        return 0;
    const auto *p = static_cast<const uint8_t *>(bytes);
    uint16_t crc = 0;
    for (long i = 0; i < count; ++i)
        crc = uint16_t((crc << 8) ^ kCrc16.entries[((crc >> 8) ^ p[i]) & 0xFF]);
    return crc;
}
