#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A byte ring that cuts RTP packets out of an RTSP byte stream carried over TCP, where each
// packet travels as an interleaved frame: '$', channel 0, a 16-bit big-endian length, then
// that many bytes of RTP packet. The stream is appended in whatever pieces TCP delivers;
// a packet is handed out only once all its bytes are in, bytes of a frame that is not
// complete yet stay buffered, and bytes not taken yet are never overwritten.
// No lock: one writer and one reader must not use a ring at the same time.
class InterleavedRtpRing
{
public:
    static constexpr int Size = 1 << 20;       // ring bytes; at most Size - 1 are buffered
    static constexpr int MaxPacket = 2047;     // longest RTP packet taken; the destination
                                               // of takePacket must hold this many bytes

    // Accepts the RTP header at the start of a candidate packet (the video reader passes
    // IsValidRtpHeader). Without one, the frame head alone decides.
    using HeaderCheck = bool (*)(const uint8_t *header);

    explicit InterleavedRtpRing(HeaderCheck headerCheck);

    // Copies `count` bytes in. Counts below 1 or above Size - 1 and a null pointer are
    // ignored. When the bytes do not fit beside the unread ones, the whole piece is dropped
    // with a log line and false is returned; the reader then finds the next frame head.
    bool append(const char *bytes, int count);

    // True with one RTP packet copied to `dest` (MaxPacket bytes of room) and its length in
    // *length. False when no complete packet is buffered (an incomplete frame stays), or
    // when *keepGoing is false (everything buffered is discarded).
    bool takePacket(char *dest, int *length, const bool *keepGoing);

    void clear();

    int buffered() const { return (m_write - m_read + Size) % Size; }

private:
    uint8_t at(int pos) const { return m_ring[size_t(pos % Size)]; }
    void copyOut(int from, int count, uint8_t *dest) const;

    std::vector<uint8_t> m_ring;
    int m_write = 0;
    int m_read = 0;
    HeaderCheck m_headerCheck;
};
