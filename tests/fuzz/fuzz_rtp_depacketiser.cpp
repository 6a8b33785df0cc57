// Fuzz target: a sequence of RTP datagrams, each behind a 16-bit big-endian length
// (RFC 4571 framing, as GStreamer's rtpstreampay writes them), fed to the H.264
// depacketiser and ring and to the audio queue, with reads in between so the ring wraps.
#include "RtpAudioPackets.h"
#include "RtpRingBuffer.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static RtpRingBuffer *ring = [] {
        qInstallMessageHandler(quiet);
        return new RtpRingBuffer;
    }();
    static RtpAudioPackets audio;
    static std::vector<uint8_t> sink(65536);
    ring->Reset();
    audio.Reset();

    size_t at = 0;
    while (at + 2 <= size) {
        const size_t n = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
        at += 2;
        const size_t take = n <= size - at ? n : size - at;
        // An exact-size copy, so a read past the datagram is caught.
        std::vector<uint8_t> datagram(data + at, data + at + take);
        at += take;
        ring->PushRtpPacket(datagram.empty() ? nullptr : datagram.data(), static_cast<int>(datagram.size()));
        audio.Push(datagram.empty() ? nullptr : datagram.data(), static_cast<int>(datagram.size()));
        const int want = take > 0 ? datagram[0] * 97 : 0;
        ring->Read(sink.data(), want);
        audio.Pop(sink.data(), want & ~1);
    }
    ring->WriteRaw(data, static_cast<int>(size));
    while (ring->Read(sink.data(), static_cast<int>(sink.size())) > 0) {
    }
    return 0;
}
