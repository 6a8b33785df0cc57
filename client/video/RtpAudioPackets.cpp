/*
 * Turns RTP datagrams of A-law sound into 16-bit samples and hands them from one thread to another
 * through a ring. Push checks a datagram, decodes it and moves the write position; Pop copies
 * bytes out and moves the read position. Each side stores only its own position while running,
 * which is why no lock is needed, and Reset breaks that rule by storing both.
 */
#include "RtpAudioPackets.h"

#include "RtpHeader.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kFixedHeaderBytes = 12;
}

RtpAudioPackets::RtpAudioPackets(QObject *parent) : QObject(parent) {}

RtpAudioPackets::~RtpAudioPackets() = default;

// Undoes the A-law bit toggling, then rebuilds the magnitude from segment and mantissa. For 0x2A,
// a is 0x7F, segment 7 and mantissa 15, so t is (240 + 264) << 6 = 32256, returned as -32256
// because the top bit is clear.
int16_t RtpAudioPackets::DecodeAlaw(uint8_t code)
{
    const int a = code ^ 0x55;
    const int segment = (a >> 4) & 7;
    const int mantissa = a & 0x0F;
    const int t = segment == 0 ? mantissa * 16 + 8 : (mantissa * 16 + 264) << (segment - 1);
    return static_cast<int16_t>((code & 0x80) ? t : -t);
}

int RtpAudioPackets::BufferedBytes() const
{
    const int w = writePos.load(std::memory_order_acquire);
    const int r = readPos.load(std::memory_order_acquire);
    // Adding the ring size keeps the difference positive after a wrap: w = 10 and r = kRingSize -
    // 6 give 16.
    return (w - r + kRingSize) % kRingSize;
}

void RtpAudioPackets::Push(const uint8_t *datagram, int length)
{
    // Made on the first call; until then Pop finds nothing buffered and does not touch it.
    if (!ring)
        ring.reset(new uint8_t[kRingSize]());
    if (length > kMaxDatagram) {
        qDebug().noquote() << "Reruvere-VID: Warning rtp Audio Len > 10*1024";
        return;
    }
    if (!datagram || length <= kFixedHeaderBytes) {
        qDebug().noquote() << "Reruvere-VID: Warning rtp Audio Len <= sizeof(RTP_FIXED_HEADER)";
        return;
    }
    if ((datagram[1] & 0x7F) != kAudioPayloadType) {
        qDebug().noquote() << "Reruvere-VID: Warning!  unknown rtp Audio  97?";
        return;
    }
    int offset = 0;
    int count = 0;
    if (!RtpPayloadRange(datagram, length, &offset, &count)) {
        qDebug().noquote() << "Reruvere-VID: Warning rtp Audio CSRC count or padding beyond packet";
        return;
    }

    const int bytes = count * 2;
    // One byte stays unused, since equal positions mean empty.
    const int free = kRingSize - 1 - BufferedBytes();
    if (bytes > free) {
        droppedDatagrams.fetch_add(1, std::memory_order_relaxed);
        if (!overflowing) {
            overflowing = true;
            qDebug().noquote() << "Reruvere-VID: Warning rtp Audio queue full, sound dropped";
        }
        return;
    }
    overflowing = false;
    int w = writePos.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        const auto sample = static_cast<uint16_t>(DecodeAlaw(datagram[offset + i]));
        ring[w] = static_cast<uint8_t>(sample & 0xFF);
        ring[w + 1] = static_cast<uint8_t>(sample >> 8);
        w = (w + 2) % kRingSize;  // the ring size is even, so a sample never straddles the end
    }
    writePos.store(w, std::memory_order_release);
}

bool RtpAudioPackets::Pop(uint8_t *destination, int n)
{
    if (n < 1 || BufferedBytes() < n)
        return false;
    int r = readPos.load(std::memory_order_relaxed);
    const int toEnd = kRingSize - r;
    if (n <= toEnd) {
        std::memcpy(destination, ring.get() + r, n);
    } else {
        std::memcpy(destination, ring.get() + r, toEnd);
        std::memcpy(destination + toEnd, ring.get(), n - toEnd);
    }
    readPos.store((r + n) % kRingSize, std::memory_order_release);
    return true;
}

void RtpAudioPackets::Reset()
{
    writePos.store(0, std::memory_order_release);
    readPos.store(0, std::memory_order_release);
    overflowing = false;
}
