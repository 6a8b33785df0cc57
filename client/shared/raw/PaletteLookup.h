#pragma once

#include <cstddef>
#include <cstdint>

// Colouring of 8-bit gray levels through a 256-entry colour table, as three bytes per pixel
// (blue-green-red or red-green-blue pictures) or one 32-bit word per pixel (QImage RGB32).
// The table is kept as one 256-byte plane per output byte, so processors with byte permutes
// (AVX-512 VBMI) colour 64 pixels with a few register look-ups and write whole cache lines;
// other processors take a plain table loop. Both give the same bytes.
class PaletteLookup
{
public:
    // Output byte c of a pixel at level v is entries[3 * v + c] (or entries[3 * v + 2 - c]
    // when reversed is set: the other channel order of the same table).
    static PaletteLookup fromTriples(const uint8_t *entries, bool reversed = false);
    // Output word of a pixel at level v is words[v].
    static PaletteLookup fromWords(const uint32_t *words);

    enum class Kernel { Vbmi, Portable };
    static bool haveKernel(Kernel kernel);

    // count pixels to 3 * count bytes.
    void toTriples(const uint8_t *gray, size_t count, uint8_t *out) const;
    // count pixels to count words.
    void toWords(const uint8_t *gray, size_t count, uint32_t *out) const;
    // The same through the given kernel, which this processor must have.
    void toTriplesWith(Kernel kernel, const uint8_t *gray, size_t count, uint8_t *out) const;
    void toWordsWith(Kernel kernel, const uint8_t *gray, size_t count, uint32_t *out) const;

private:
    PaletteLookup() = default;
    void fillWide();

    alignas(64) uint8_t m_plane[4][256] = {}; // byte c of the output for each level
    uint32_t m_wide[256] = {};                // the four bytes of each level, little-endian
};
