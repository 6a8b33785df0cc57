// Fuzz target: arbitrary bytes pushed into the reply assembler in chunks, popping after
// each push. The first input byte chooses the chunk size.
#include "ReplyFrameAssembler.h"

#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct State
{
    ReplyFrameAssembler assembler;
    std::unique_ptr<uint8_t[]> out{new uint8_t[TRANS_FRAME_HEADER::kMaxMessage]};
    State()
    {
        qInstallMessageHandler(quiet);
        if (assembler.init() != 0)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static State state;
    ReplyFrameAssembler &a = state.assembler;
    uint32_t length = 0, code = 0;
    // Start from an empty assembler: pop what is left and drop pending bytes.
    while (a.pop(state.out.get(), &length, &code) >= 0) {
    }
    a.push(nullptr, -1);
    if (size == 0)
        return 0;
    const size_t chunk = (size_t(data[0]) + 1) * 16;
    for (size_t at = 1; at < size; at += chunk) {
        const size_t n = size - at < chunk ? size - at : chunk;
        a.push(data + at, long(n));
        if (a.pending() > ReplyFrameAssembler::kRingBytes)
            std::abort();
        while (a.pop(state.out.get(), &length, &code) >= 0)
            if (length > TRANS_FRAME_HEADER::kMaxMessage)
                std::abort();
    }
    ReplyFrameAssembler::checkHeader(data, size);
    ReplyFrameAssembler::crc16(data, long(size));
    return 0;
}
