// Fuzz target: RTP datagrams, each behind a 16-bit big-endian length (RFC 4571 framing),
// fed to the MP4 recorder's H.264 assembler. Every unit it hands out must lie in bounds,
// and an access unit must be a chain of length-prefixed NAL units filling it exactly.
#include "H264FrameAssembler.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)installed;
    H264FrameAssembler assembler;
    volatile uint8_t sum = 0;

    size_t at = 0;
    while (at + 2 <= size) {
        const size_t n = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
        at += 2;
        const size_t take = n <= size - at ? n : size - at;
        std::vector<uint8_t> datagram(data + at, data + at + take);
        at += take;
        for (const auto &u : assembler.Push(datagram.empty() ? nullptr : datagram.data(),
                                            static_cast<int>(datagram.size()))) {
            if (u.length < 1)
                abort();
            for (int i = 0; i < u.length; ++i)
                sum = static_cast<uint8_t>(sum + u.data[i]);
            if (u.kind == H264FrameAssembler::KeyFrame || u.kind == H264FrameAssembler::Other) {
                int pos = 0;
                while (pos + 4 <= u.length) {
                    const uint32_t len = (uint32_t(u.data[pos]) << 24) | (uint32_t(u.data[pos + 1]) << 16)
                                         | (uint32_t(u.data[pos + 2]) << 8) | u.data[pos + 3];
                    if (len < 1 || len > static_cast<uint32_t>(u.length - pos - 4))
                        abort();
                    pos += 4 + static_cast<int>(len);
                }
                if (pos != u.length)
                    abort();
            }
        }
        if (!datagram.empty() && datagram[0] == 0xFF)
            assembler.WaitForKeyFrame();
    }
    return 0;
}
