// The snapshot encoder on pictures of any size and content: the output stays within the
// documented bound and the encoder reads nothing outside the picture (exact allocations).
#include "JpegEncoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const bool redFirst = data[2] & 1;
    std::vector<uint8_t> picture(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = size > 3 ? data[3 + i % (size - 3)] : 0;
    std::vector<uint8_t> out(size_t(JpegEncoder::bound(width, height)));
    static JpegEncoder encoder;
    const long n = encoder.encode(out.data(), picture.data(), width, height, redFirst);
    if (n <= 0 || n > long(out.size()) || out[size_t(n) - 1] != 0xD9)
        __builtin_trap();
    return 0;
}
