#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>

class JpgPlusImg;

// The 256-byte head of a ".seq" file, kept as its raw little-endian image so that reserved
// bytes survive a rewrite unchanged. Frames follow it back to back, each one a measurement
// block without a JPEG in front, the block length (u32 at block offset 12) being the stride.
struct SeqFileHeader
{
    static constexpr size_t Size = 256;
    static constexpr uint32_t Magic1 = 9084; // 0x237C
    static constexpr uint32_t Magic2 = 8369; // 0x20B1
    static constexpr size_t OffMagic1 = 0, OffMagic2 = 4, OffWidth = 12, OffHeight = 16, OffFrameCount = 24;
    static constexpr size_t OffPalette = 36, OffEmissivity = 40, OffReflected = 44, OffDistance = 48;

    uint8_t bytes[Size];

    int32_t width() const;
    int32_t height() const;
    int32_t frameCount() const;
    int32_t palette() const;
    float emissivity() const;
    float reflected() const;
    int32_t distance() const; // tenths of a metre
    void setWidth(int32_t v);
    void setHeight(int32_t v);
    void setFrameCount(int32_t v);
    void setPalette(int32_t v);
    void setEmissivity(float v);
    void setReflected(float v);
    void setDistance(int32_t v);
};
static_assert(sizeof(SeqFileHeader) == 256, "sequence file header is 256 bytes");

// Zeroes the 256 bytes and writes the two magic words; nothing for a null pointer.
void InitSeqFileHeader(void *header);
// True when the first two little-endian words are 9084 and 8369; false for null.
bool IsSeqFileHeader(const uint8_t *header);
// True when the bytes are longer than the header and start with a sequence header.
bool IsSeqFileData(const QByteArray &bytes);
// The same for a file held in memory, with two diagnostic lines.
bool IsSeqVideoFile(const uint8_t *data, int64_t size);

// Palette, emissivity, reflected temperature and distance of the header applied to a frame
// just decoded: the palette only when 0 to 8, the other three only when the emissivity > 0.
void ApplySeqHeader(const SeqFileHeader &header, JpgPlusImg *frame);

// Walks the blocks back to back from `start` while each one is a measurement block that lies
// wholly inside the `size` readable bytes and whose length moves the position forward; stops
// at the first position that is not such a block or at `stopAt` (a position at or past it is
// not listed). `listed` gets each block's position and length and returns false to stop.
// Returns the number of blocks listed.
int64_t ListSeqBlocks(const uint8_t *data, int64_t size, int64_t start, int64_t stopAt,
                      const std::function<bool(int64_t position, uint32_t length)> &listed);

// First position p >= 0 where a whole block header (1,024 bytes) lies inside the data and
// passes the measurement block test; -1 when none.
int64_t FindSeqBlock(const uint8_t *data, int64_t size);

// The block length word at offset 12 of a block.
uint32_t SeqBlockLength(const uint8_t *block);
