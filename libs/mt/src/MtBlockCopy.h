// Reading a calibration block's header and directory and copying its sections into a
// handle. The block is untrusted: nothing at or past its total-size word is read.
#pragma once

#include <cstdint>

namespace mt {

constexpr uint32_t kHeaderSize = 36;
constexpr uint32_t kDirEntrySize = 8;

struct BlockView {
    const uint8_t *bytes = nullptr;
    uint32_t totalSize = 0; // the block's total-size word
    uint32_t dirCount = 0;  // directory count, cut to the model's maximum
};

struct SectionEntry {
    uint32_t type = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Checks that the header and the (cut) directory lie inside the block's total size.
bool openBlockView(const uint8_t *block, uint32_t maxDirEntries, BlockView &view);
SectionEntry sectionEntry(const BlockView &view, uint32_t index);
// A section is usable when it lies inside the block and is not longer than the handle.
bool sectionUsable(const BlockView &view, const SectionEntry &e, uint32_t handleSize);

// Copies the header words 8..28 and the cut directory count into the handle (the tag is
// written by the caller).
void copyHeader(const BlockView &view, uint8_t *handle);

// Copies n records of a section to their handle slots: stride = length / n, record k from
// offset + k * stride to slot + k * recordSize, min(stride, recordSize) bytes each; then
// writes the handle's directory entry `index` (type, slot, recordSize * n).
void copySection(const BlockView &view, const SectionEntry &e, uint32_t index, uint8_t *handle,
                 uint32_t slot, uint32_t recordSize, uint32_t n);

} // namespace mt
