// Feeds arbitrary packets to the raw-frame processor. The first four bytes give the width
// and height (little-endian u16 each); the processor gets a heap copy of exactly the frame
// words that follow, so no packet may make it read past the bytes given. Lens correction is
// exercised on the frame size the processor last saw.
#include "qj_IRRawImgProcess.h"

#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static qj_IRRawImgProcess *processor = [] {
        qInstallMessageHandler(quiet);
        return new qj_IRRawImgProcess;
    }();
    if (size < 4)
        return 0;
    int width = data[0] | (data[1] << 8);
    int height = data[2] | (data[3] << 8);
    const size_t words = (size - 4) / 2;
    // Sizes above the limits are passed as they are (they must be refused before any read);
    // others are cut to the words actually given.
    const bool oversize = width > qj_IRRawImgProcess::MaxWidth || height > qj_IRRawImgProcess::MaxHeight;
    if (!oversize && width > 0 && size_t(width) * size_t(height) > words)
        height = int(words / size_t(width));
    std::vector<uint16_t> frame(oversize ? 1 : std::max<size_t>(words, 1));
    std::memcpy(frame.data(), data + 4, std::min(words, frame.size()) * 2);
    if (oversize || width <= 0 || height <= 0) {
        if (processor->pushPacket(frame.data(), width, height) != 0)
            __builtin_trap();
        return 0;
    }
    frame.resize(size_t(width) * height);
    frame.shrink_to_fit();
    processor->pushPacket(frame.data(), width, height);

    // The per-pixel lens correction stays inside its tables for any frame size.
    if (words >= 2) {
        const int index = int(uint32_t(frame[0]) | (frame.size() > 1 ? uint32_t(frame[1]) << 16 : 0u));
        processor->CorrectPixel(1.0f, index);
        processor->CorrectPixel(1.0f, processor->width() * processor->height() - 1);
    }
    if ((data[0] & 7) == 0) {
        std::vector<float> values(size_t(width) * height, 20.0f);
        processor->CorrectPixels(values.data(), width, height);
    }
    processor->ApplyPalette(processor->GetPicture(), processor->width(), processor->height(), data[1] & 1);
    return 0;
}
