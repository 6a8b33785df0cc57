// Fuzz target of the interleaved-RTP ring: the input is a TCP byte stream, cut into pieces
// whose sizes come from the input itself; every packet taken must be a whole frame's payload
// within the size limit, and the ring's count of buffered bytes must stay consistent.
#include "InterleavedRtpRing.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

static bool rtpRule(const uint8_t *h)
{
    return h && (h[0] >> 6) == 2 && (h[0] & 0x10) == 0 && (h[1] & 0x7F) == 96;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static auto ring = std::make_unique<InterleavedRtpRing>(rtpRule);
    static std::vector<char> dest(InterleavedRtpRing::MaxPacket);
    ring->clear();
    const bool go = true;
    size_t pos = 0;
    unsigned pieceSeed = size ? data[0] : 1;
    while (pos < size) {
        pieceSeed = pieceSeed * 1103515245u + 12345u;
        const size_t piece = std::min<size_t>((pieceSeed >> 16) % 2100 + 1, size - pos);
        const int before = ring->buffered();
        const bool taken = ring->append(reinterpret_cast<const char *>(data + pos), int(piece));
        if (ring->buffered() != (taken ? before + int(piece) : before))
            std::abort();
        pos += piece;
        int len = 0;
        while (ring->takePacket(dest.data(), &len, &go)) {
            if (len < 2 || len > InterleavedRtpRing::MaxPacket
                || !rtpRule(reinterpret_cast<const uint8_t *>(dest.data())))
                std::abort();
        }
        if (ring->buffered() < 0 || ring->buffered() >= InterleavedRtpRing::Size)
            std::abort();
    }
    return 0;
}
