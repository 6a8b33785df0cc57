// The radar's sector reader on pictures of any size: the first two bytes give the width,
// the rest is the picture, copied into a block of exactly its size so a read past it shows.
#include "RadarFrameNumber.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int width = data[0] | (data[1] << 8);
    const size_t bytes = size - 2;
    std::unique_ptr<unsigned char[]> picture(new unsigned char[bytes ? bytes : 1]);
    if (bytes)
        std::memcpy(picture.get(), data + 2, bytes);
    QByteArray dump;
    const int n = decodeRadarFrameNumber(picture.get(), int(bytes), width, &dump);
    if (n < 0 || n > 10 || (n == 0 && !dump.isEmpty() && dump.size() != 80))
        std::abort();
    return 0;
}
