#include "RtpRingBuffer.h"

#include "RtpHeader.h"

#include <QDebug>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};
constexpr int kMinDatagram = 13;  // fixed header plus at least one payload byte
constexpr int kNalStapA = 24;
constexpr int kNalFuA = 28;
constexpr int kNalIdr = 5;
constexpr int kNalSps = 7;
constexpr int kNalPps = 8;

// first_mb_in_slice is the first field of a slice header, coded ue(v); a leading 1 bit
// codes 0, so the slice starts the picture. Parameter sets go only in front of that
// slice: between slices of one picture they would split it into two access units.
bool startsPicture(uint8_t firstSliceHeaderByte)
{
    return (firstSliceHeaderByte & 0x80) != 0;
}
}

RtpRingBuffer::RtpRingBuffer()
    // The ring is left unzeroed: only bytes written are ever read, and pages not yet written
    // cost neither time nor memory (zeroed, every window's ring was touched at start).
    : ringData(new uint8_t[kRingSize]),
      spsBuffer(new uint8_t[kParamSetSize]()),
      ppsBuffer(new uint8_t[kParamSetSize]())
{
}

RtpRingBuffer::~RtpRingBuffer() = default;

void RtpRingBuffer::Reset()
{
    writePos.store(0, std::memory_order_release);
    readPos.store(0, std::memory_order_release);
    spsLength = 0;
    ppsLength = 0;
    fragmentOpen = false;
    haveSequence = false;
    overflowing = false;
}

int RtpRingBuffer::BufferedBytes() const
{
    const int w = writePos.load(std::memory_order_acquire);
    const int r = readPos.load(std::memory_order_acquire);
    return (w - r + kRingSize) % kRingSize;
}

int RtpRingBuffer::FreeBytes() const
{
    return kRingSize - 1 - BufferedBytes();
}

void RtpRingBuffer::noteDropped(int n)
{
    droppedWrites.fetch_add(1, std::memory_order_relaxed);
    // One line per overflow episode: the reader has fallen more than the ring behind.
    if (!overflowing) {
        overflowing = true;
        qDebug().noquote() << "Reruvere-VID: Warning RTP ring full, dropped" << n << "bytes";
    }
}

void RtpRingBuffer::copyIn(const uint8_t *bytes, int n)
{
    // Called only after the caller has made sure n bytes are free.
    int w = writePos.load(std::memory_order_relaxed);
    const int room = kRingSize - w;
    if (n < room) {
        std::memcpy(ringData.get() + w, bytes, n);
        w += n;
    } else {
        std::memcpy(ringData.get() + w, bytes, room);
        std::memcpy(ringData.get(), bytes + room, n - room);
        w = n - room;
    }
    // Sequentially consistent: ordered before the producer's look at a sleeping reader.
    writePos.store(w, std::memory_order_seq_cst);
}

bool RtpRingBuffer::hasData() const
{
    return writePos.load(std::memory_order_seq_cst) != readPos.load(std::memory_order_relaxed);
}

bool RtpRingBuffer::WaitForData(int ms)
{
    return readerWakeup.wait(ms, [this] { return hasData(); });
}

bool RtpRingBuffer::Write(const uint8_t *bytes, int n)
{
    if (n < 1 || !bytes)
        return false;
    if (n > FreeBytes()) {
        noteDropped(n);
        return false;
    }
    copyIn(bytes, n);
    overflowing = false;
    readerWakeup.notify();
    return true;
}

bool RtpRingBuffer::WriteRaw(const uint8_t *bytes, int n)
{
    return Write(bytes, n);
}

int RtpRingBuffer::Read(uint8_t *destination, int maxLength)
{
    const int avail = BufferedBytes();
    if (avail < 1 || maxLength < 1)
        return 0;
    const int n = std::min(maxLength, avail);
    int r = readPos.load(std::memory_order_relaxed);
    const int toEnd = kRingSize - r;
    if (n < toEnd) {
        std::memcpy(destination, ringData.get() + r, n);
        r += n;
    } else {
        std::memcpy(destination, ringData.get() + r, toEnd);
        std::memcpy(destination + toEnd, ringData.get(), n - toEnd);
        r = n - toEnd;
    }
    readPos.store(r, std::memory_order_release);
    return n;
}

int RtpRingBuffer::put(const uint8_t *bytes, int n, Pass pass)
{
    if (n < 1)
        return 0;
    if (pass == Pass::Write)
        copyIn(bytes, n);
    return n;
}

int RtpRingBuffer::emitParameterSets(Pass pass)
{
    // Written even when a set has not arrived yet: the parser then meets an empty NAL unit.
    int n = put(kStartCode, 4, pass);
    n += put(spsBuffer.get(), spsLength, pass);
    n += put(kStartCode, 4, pass);
    n += put(ppsBuffer.get(), ppsLength, pass);
    return n;
}

void RtpRingBuffer::storeParameterSet(const uint8_t *nal, int length, int type)
{
    if (length < 1 || length >= kParamSetSize)
        return;  // longer sets than the buffer are ignored
    uint8_t *buffer = type == kNalSps ? spsBuffer.get() : ppsBuffer.get();
    std::memcpy(buffer, nal, length);
    buffer[length] = 0;
    (type == kNalSps ? spsLength : ppsLength) = length;
}

int RtpRingBuffer::singleNalUnit(const uint8_t *nal, int length, bool marker, Pass pass)
{
    const int type = nal[0] & 0x1F;
    if (type < 1 || type > 12)
        return 0;
    if ((type == kNalSps || type == kNalPps) && !marker) {
        storeParameterSet(nal, length, type);
        return 0;
    }
    int n = 0;
    if (type == kNalIdr && length >= 2 && startsPicture(nal[1]))
        n += emitParameterSets(pass);
    n += put(kStartCode, 4, pass);
    n += put(nal, length, pass);
    return n;
}

int RtpRingBuffer::depacketise(const uint8_t *d, int offset, int length, Pass pass)
{
    const uint8_t *p = d + offset;
    const bool marker = (d[1] & 0x80) != 0;
    const int type = p[0] & 0x1F;
    bool fragmentAfter = false;
    int n = 0;

    if (type == kNalFuA) {
        if (length >= 2) {
            const uint8_t fu = p[1];
            const bool start = fu & 0x80;
            const bool end = fu & 0x40;
            if (start && !end) {
                const uint8_t rebuilt = static_cast<uint8_t>((p[0] & 0xE0) | (fu & 0x1F));
                if ((fu & 0x1F) == kNalIdr && length >= 3 && startsPicture(p[2]))
                    n += emitParameterSets(pass);
                n += put(kStartCode, 4, pass);
                n += put(&rebuilt, 1, pass);
                n += put(p + 2, length - 2, pass);
                fragmentAfter = true;
            } else if (!start && fragmentOpen) {
                n += put(p + 2, length - 2, pass);
                fragmentAfter = !end;
            } else if (!start && pass == Pass::Write) {
                // A continuation whose start was lost: appending it would corrupt
                // whatever NAL unit the ring holds last.
                droppedFragments.fetch_add(1, std::memory_order_relaxed);
            }
        }
    } else if (type == kNalStapA) {
        // Aggregation packet: 16-bit sizes, each followed by one NAL unit.
        int at = 1;
        while (at + 2 <= length) {
            const int size = (p[at] << 8) | p[at + 1];
            at += 2;
            if (size < 1 || at + size > length) {
                if (pass == Pass::Write)
                    qDebug().noquote() << "Reruvere-VID: Warning rtp STAP-A unit size" << size << "beyond packet";
                break;
            }
            n += singleNalUnit(p + at, size, false, pass);
            at += size;
        }
    } else if (type == 0) {
        // Some cameras put a whole Annex-B unit, start code included, in the payload.
        if (length > 4 && std::memcmp(p, kStartCode, 4) == 0)
            n += put(p, length, pass);
    } else {
        n += singleNalUnit(p, length, marker, pass);
    }

    if (pass == Pass::Write)
        fragmentOpen = fragmentAfter;
    return n;
}

void RtpRingBuffer::PushRtpPacket(const uint8_t *datagram, int n)
{
    if (!datagram || n > kRingSize || n < kMinDatagram)
        return;
    if (!IsValidRtpHeader(datagram)) {
        qDebug().noquote() << "Error: RTP Packet Head\n";
        return;
    }
    int offset = 0;
    int length = 0;
    if (!RtpPayloadRange(datagram, n, &offset, &length)) {
        qDebug().noquote() << "Reruvere-VID: Warning rtp CSRC count or padding beyond packet";
        return;
    }

    const uint16_t sequence = static_cast<uint16_t>((datagram[2] << 8) | datagram[3]);
    if (haveSequence && sequence != static_cast<uint16_t>(lastSequence + 1))
        fragmentOpen = false;  // a lost or reordered packet ends the fragmented unit
    haveSequence = true;
    lastSequence = sequence;

    const int need = depacketise(datagram, offset, length, Pass::Count);
    if (need > FreeBytes()) {
        noteDropped(need);
        fragmentOpen = false;
        return;
    }
    depacketise(datagram, offset, length, Pass::Write);
    if (need > 0) {
        overflowing = false;
        readerWakeup.notify();
    }
}

void RtpRingBuffer::SetSSRC(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 16);
    const int stored = (ok && value >= INT_MIN && value <= INT_MAX) ? static_cast<int>(value) : 0;
    ssrc.store(stored, std::memory_order_relaxed);
    qDebug().noquote() << "Reruvere-VID: SetSSRC From RTSP" << text << stored;
}

void RtpRingBuffer::SetParameterSets(const QString &, const QString &)
{
}
