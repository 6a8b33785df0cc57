// Fuzz target: the real-time information block reader and the record readers.
#include "MtRecords.h"
#include "RealInfoBlock.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RealInfoBlock block;
    if (RealInfoBlock::read(data, size, block)) {
        // Parts may overlap, but each lies inside the block, and the block inside the input.
        if (block.head.length > size || block.points.size() * MT_POINT::kSize > block.head.length
            || block.lines.size() * MT_LINE::kSize > block.head.length
            || block.rects.size() * MT_RECT::kSize > block.head.length)
            std::abort();
    }
    if (size >= MT_IMG_INFO::kSize) {
        uint8_t back[MT_IMG_INFO::kSize];
        MT_IMG_INFO::fromBytes(data).toBytes(back);
        MT_POINT::fromBytes(data).toBytes(back);
        MT_LINE::fromBytes(data).toBytes(back);
    }
    return 0;
}
