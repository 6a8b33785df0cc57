/*
 * Checks that a calibration block's header and directory fit its stated size, then copies header
 * words and section records into a handle. openBlockView must succeed first, because the other
 * functions read through the view it fills. An entry from sectionEntry must pass sectionUsable
 * before copySection uses it, since copySection checks neither the block's end nor the handle's.
 */
#include "MtBlockCopy.h"

#include "MtBytes.h"

namespace mt {

bool openBlockView(const uint8_t *block, uint32_t maxDirEntries, BlockView &view)
{
    view.bytes = block;
    view.totalSize = rdU32(block, 4);
    if (view.totalSize < kHeaderSize)
        return false;
    uint32_t count = rdU32(block, 32);
    view.dirCount = count > maxDirEntries ? maxDirEntries : count;
    // Summed in 64 bits so a large entry limit cannot wrap the result; three entries need 36 + 3 *
    // 8 = 60 bytes.
    return uint64_t(kHeaderSize) + uint64_t(kDirEntrySize) * view.dirCount <= view.totalSize;
}

SectionEntry sectionEntry(const BlockView &view, uint32_t index)
{
    const uint32_t at = kHeaderSize + kDirEntrySize * index;
    SectionEntry e;
    e.type = rdU32(view.bytes, at);
    e.offset = rdU16(view.bytes, at + 4);
    e.length = rdU16(view.bytes, at + 6);
    return e;
}

bool sectionUsable(const BlockView &view, const SectionEntry &e, uint32_t handleSize)
{
    return e.length <= handleSize && e.offset + e.length <= view.totalSize;
}

void copyHeader(const BlockView &view, uint8_t *handle)
{
    for (uint32_t off = 8; off <= 28; off += 4)
        wrU32(handle, off, rdU32(view.bytes, off));
    wrU32(handle, 32, view.dirCount);
}

void copySection(const BlockView &view, const SectionEntry &e, uint32_t index, uint8_t *handle,
                 uint32_t slot, uint32_t recordSize, uint32_t n)
{
    if (n > 0) {
        // With length 24 and n 2 the stride is 12: a recordSize of 8 drops 4 bytes per record,
        // while one of 16 leaves the last 4 bytes of each slot as they were.
        const uint32_t stride = e.length / n;
        const uint32_t bytes = stride < recordSize ? stride : recordSize;
        for (uint32_t k = 0; k < n; ++k)
            std::memmove(handle + slot + k * recordSize, view.bytes + e.offset + k * stride, bytes);
    }
    const uint32_t at = kHeaderSize + kDirEntrySize * index;
    wrU32(handle, at, e.type);
    wrU16(handle, at + 4, slot);
    wrU16(handle, at + 6, recordSize * n);
}

} // namespace mt
