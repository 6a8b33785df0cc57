#pragma once
// One player's 3 MiB queue of Annex-B H.264 between its receiving thread (the producer) and
// its play thread (the consumer): the video subsystem's lock-free ring and depacketiser.
// Packets that do not fit are dropped whole, so unread bytes are never overwritten.
#include "RtpRingBuffer.h"

#include <cstdint>

class RtpPackets
{
public:
    static constexpr int kChunk = 4096; // the most one read hands to the decoder

    RtpPackets();
    void reset() { ring.Reset(); }
    // Depacketises one RTP packet (single NAL unit, STAP-A, FU-A; CSRC and padding skipped).
    void push(const uint8_t *packet, int length) { ring.PushRtpPacket(packet, length); }
    // Appends Annex-B bytes as they are; false when they do not fit beside the unread ones.
    bool write(const uint8_t *bytes, int count) { return ring.Write(bytes, count); }
    // Copies up to kChunk bytes into `destination`.
    int read(uint8_t *destination) { return ring.Read(destination, kChunk); }
    int buffered() const { return ring.BufferedBytes(); }

private:
    RtpRingBuffer ring;
};
