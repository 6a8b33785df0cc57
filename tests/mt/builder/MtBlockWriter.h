// Lays out a calibration block: 36-byte header, section directory, then the sections back
// to back, all little-endian. The total-size word is the real size of the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MtSection {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
};

class MtBlockWriter
{
public:
    uint32_t tag = 0;
    uint32_t version = 0;
    uint32_t word12 = 0;
    uint32_t word16 = 0;
    uint32_t word20 = 0;
    uint32_t word24 = 0;
    uint32_t imageWidth = 640;
    std::vector<MtSection> sections;

    std::vector<uint8_t> build() const;

    // Little-endian helpers for section contents and for patching built blocks in tests.
    static void putU8(std::vector<uint8_t> &b, size_t off, uint32_t v);
    static void putU16(std::vector<uint8_t> &b, size_t off, uint32_t v);
    static void putU32(std::vector<uint8_t> &b, size_t off, uint32_t v);
    static void putF32(std::vector<uint8_t> &b, size_t off, float v);
    static uint32_t getU32(const std::vector<uint8_t> &b, size_t off);
    static uint16_t getU16(const std::vector<uint8_t> &b, size_t off);
};
