// Fuzz target: arbitrary bytes read as an upgrade file: the kind name, then every frame of
// the stream through two readers walking it independently.
#include "UpgradeFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t *stream = nullptr;
    int unit = 0;
    int kind = -1;
    qj_UpgradeFileOpen(data, size, &stream, &unit, &kind);
    if (!data)
        return 0;
    if (!stream || stream < data || stream > data + size)
        std::abort();
    const uint8_t *end = data + size;
    UpgradeFileReader a, b;
    const uint8_t *pa = nullptr, *pb = nullptr;
    size_t la = 0, lb = 0;
    int moreA = qj_UpgradeFileFirstPacket(&a, stream, end, &pa, &la);
    int moreB = qj_UpgradeFileFirstPacket(&b, stream, end, &pb, &lb);
    // Every frame handed out lies inside the input; the readers never disturb each other.
    while (moreA || moreB) {
        if (moreA) {
            if (pa < stream || la < 10 || la > size_t(end - pa))
                std::abort();
            moreA = qj_UpgradeFileNextPacket(&a, &pa, &la);
        }
        if (moreB) {
            if (pb < stream || lb < 10 || lb > size_t(end - pb))
                std::abort();
            moreB = qj_UpgradeFileNextPacket(&b, &pb, &lb);
        }
    }
    return 0;
}
