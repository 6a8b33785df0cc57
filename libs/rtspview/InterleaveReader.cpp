#include "InterleaveReader.h"

#include "RtpPackets.h"
#include "RtspDebug.h"

#include <cstring>

InterleaveReader::InterleaveReader(RtpPackets *q, std::atomic<uint32_t> *timestamp)
    : packets(q), lastTimestamp(timestamp), buffer(2 * 65536 + 8)
{
}

void InterleaveReader::feed(const uint8_t *bytes, size_t n)
{
    while (n > 0) {
        const size_t room = buffer.size() - used;
        const size_t take = n < room ? n : room;
        std::memcpy(buffer.data() + used, bytes, take);
        used += take;
        bytes += take;
        n -= take;
        cut();
    }
}

void InterleaveReader::cut()
{
    size_t at = 0;
    for (;;) {
        if (at < used && buffer[at] != '$') {
            const void *next = std::memchr(buffer.data() + at, '$', used - at);
            const size_t skip = next ? size_t(static_cast<const uint8_t *>(next) - buffer.data()) : used;
            if (!warned) {
                rtspDebug("DUZ-RTSP: %zu bytes outside interleaved frames skipped\n", skip - at);
                warned = true;
            }
            at = skip;
        }
        if (used - at < 4)
            break;
        const int channel = buffer[at + 1];
        const size_t length = (size_t(buffer[at + 2]) << 8) | buffer[at + 3];
        if (used - at < 4 + length)
            break;
        const uint8_t *packet = buffer.data() + at + 4;
        if (channel == 0) {
            if (length >= 12)
                lastTimestamp->store((uint32_t(packet[4]) << 24) | (uint32_t(packet[5]) << 16)
                                     | (uint32_t(packet[6]) << 8) | packet[7]);
            packets->push(packet, int(length));
        }
        at += 4 + length;
    }
    std::memmove(buffer.data(), buffer.data() + at, used - at);
    used -= at;
}
