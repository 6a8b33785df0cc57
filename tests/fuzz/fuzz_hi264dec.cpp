// The vendor decoder interface fed arbitrary bytes: the first byte picks the chunk sizes,
// every picture is read in full (so a wrong size or stride shows as an out-of-bounds read)
// and sometimes enhanced; the end of stream collects what is held back.
#include "Hi264Dec.h"

#include <cstddef>
#include <cstdint>

static unsigned touch(const Hi264DecPicture &p)
{
    unsigned sum = 0;
    for (uint32_t r = 0; r < p.height; ++r)
        for (uint32_t x = 0; x < p.width; ++x)
            sum += p.y[static_cast<size_t>(r) * p.lumaStride + x];
    for (uint32_t r = 0; r < (p.height + 1) / 2; ++r)
        for (uint32_t x = 0; x < (p.width + 1) / 2; ++x)
            sum += p.u[static_cast<size_t>(r) * p.chromaStride + x] + p.v[static_cast<size_t>(r) * p.chromaStride + x];
    return sum;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Hi264DecAttributes attributes{0, 0, 45, 36, 16, 0x30, nullptr, 0};
    Hi264DecHandle h = Hi264DecCreate(&attributes);
    if (!h)
        return 0;
    const size_t step = 1 + static_cast<size_t>(data[0]) * 64;
    const bool enhance = data[0] & 1;
    Hi264DecPicture pic{};
    volatile unsigned sink = 0;
    auto drain = [&](int r) {
        while (r == 0) {
            if (enhance)
                Hi264DecImageEnhance(h, &pic, 40);
            sink = sink + touch(pic);
            r = Hi264DecFrame(h, nullptr, 0, 0, &pic, 0);
        }
    };
    for (size_t at = 1; at < size; at += step) {
        const size_t n = size - at < step ? size - at : step;
        drain(Hi264DecFrame(h, data + at, static_cast<uint32_t>(n), 0, &pic, 0));
    }
    drain(Hi264DecFrame(h, nullptr, 0, 0, &pic, HI264DEC_END_OF_STREAM));
    Hi264DecDestroy(h);
    return 0;
}
