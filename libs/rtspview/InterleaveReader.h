#pragma once
// Cuts interleaved frames ('$', channel, 16-bit big-endian length, bytes) out of the bytes
// the RTSP connection delivers in any pieces. RTP of channel 0 goes to the packet queue and
// sets the last RTP timestamp; other channels are consumed. Anything before a '$' (stray
// bytes, an answer text) is skipped, so the reader finds the next frame again.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class RtpPackets;

class InterleaveReader
{
public:
    InterleaveReader(RtpPackets *packets, std::atomic<uint32_t> *lastTimestamp);
    void feed(const uint8_t *bytes, size_t n);

private:
    void cut();

    RtpPackets *packets;
    std::atomic<uint32_t> *lastTimestamp;
    std::vector<uint8_t> buffer; // room for one whole frame and a read beside it
    size_t used = 0;
    bool warned = false;
};
