/*
 * Serialises a block in one pass: build() reserves the header and directory, then appends each
 * section and fills in its directory entry. The put helpers grow the buffer with zero bytes when a
 * write ends past it and never shrink it; the get helpers throw std::out_of_range instead.
 */
#include "MtBlockWriter.h"

#include <cstring>
#include <stdexcept>

void MtBlockWriter::putU8(std::vector<uint8_t> &b, size_t off, uint32_t v)
{
    if (b.size() < off + 1)
        b.resize(off + 1);
    b[off] = uint8_t(v);
}

void MtBlockWriter::putU16(std::vector<uint8_t> &b, size_t off, uint32_t v)
{
    if (b.size() < off + 2)
        b.resize(off + 2);
    b[off] = uint8_t(v);
    b[off + 1] = uint8_t(v >> 8);
}

void MtBlockWriter::putU32(std::vector<uint8_t> &b, size_t off, uint32_t v)
{
    if (b.size() < off + 4)
        b.resize(off + 4);
    for (int i = 0; i < 4; ++i)
        b[off + size_t(i)] = uint8_t(v >> (8 * i));
}

void MtBlockWriter::putF32(std::vector<uint8_t> &b, size_t off, float v)
{
    uint32_t u;
    // The bit pattern is copied unchanged, so putU32 can fix the byte order.
    std::memcpy(&u, &v, 4);
    putU32(b, off, u);
}

uint32_t MtBlockWriter::getU32(const std::vector<uint8_t> &b, size_t off)
{
    // Each byte is widened before the shift, as a promoted int would overflow at 24 bits.
    return uint32_t(b.at(off)) | uint32_t(b.at(off + 1)) << 8 | uint32_t(b.at(off + 2)) << 16
        | uint32_t(b.at(off + 3)) << 24;
}

uint16_t MtBlockWriter::getU16(const std::vector<uint8_t> &b, size_t off)
{
    return uint16_t(b.at(off) | b.at(off + 1) << 8);
}

std::vector<uint8_t> MtBlockWriter::build() const
{
    std::vector<uint8_t> out(36 + 8 * sections.size());
    putU32(out, 0, tag);
    putU32(out, 8, version);
    putU32(out, 12, word12);
    putU32(out, 16, word16);
    putU32(out, 20, word20);
    putU32(out, 24, word24);
    putU32(out, 28, imageWidth);
    putU32(out, 32, uint32_t(sections.size()));
    for (size_t i = 0; i < sections.size(); ++i) {
        const size_t at = 36 + 8 * i;
        // Offset and length are 16-bit fields, and 65536 would wrap to 0. The last section may
        // still end beyond 65535.
        if (out.size() > 0xffff || sections[i].bytes.size() > 0xffff)
            throw std::length_error("section beyond 16-bit offsets");
        putU32(out, at, sections[i].type);
        // The current end is this section's offset, so it must be read before the insert.
        putU16(out, at + 4, uint32_t(out.size()));
        putU16(out, at + 6, uint32_t(sections[i].bytes.size()));
        out.insert(out.end(), sections[i].bytes.begin(), sections[i].bytes.end());
    }
    putU32(out, 4, uint32_t(out.size()));
    return out;
}
