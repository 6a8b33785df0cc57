// The RTSP player's interleaved byte stream and depacketiser: any bytes, fed in pieces whose
// sizes come from the input, then drained as the play thread does.
#include "InterleaveReader.h"
#include "RtpPackets.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static RtpPackets *packets = new RtpPackets();
    packets->reset();
    std::atomic<uint32_t> timestamp{0};
    InterleaveReader reader(packets, &timestamp);
    size_t at = 0;
    while (at < size) {
        const size_t piece = 1 + data[at] % 97;
        const size_t n = piece < size - at ? piece : size - at;
        reader.feed(data + at, n);
        // The same bytes as one UDP datagram.
        packets->push(data + at, int(n));
        at += n;
    }
    uint8_t chunk[RtpPackets::kChunk];
    while (packets->read(chunk) > 0) {
    }
    return 0;
}
