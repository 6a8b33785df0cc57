/*
 * Maps 8-bit levels through a 256-entry palette to three or four bytes a pixel. The palette is
 * held twice: as byte planes, read by the AVX-512 kernels, and as packed words built from them by
 * fillWide, read by the portable loops. The vector kernels handle whole blocks of 64 pixels and
 * return how many they did; the portable loops finish the rest. Both copies must agree, or pixels
 * would differ between a block and its tail.
 */
#include "PaletteLookup.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PALETTE_LOOKUP_X86 1
#endif

PaletteLookup PaletteLookup::fromTriples(const uint8_t *entries, bool reversed)
{
    PaletteLookup p;
    // Plane 3 is not written here and keeps its initial contents. With reversed set, the first and
    // third bytes of an entry trade places: channel 0 of entry 1 comes from byte 5.
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 3; ++c)
            p.m_plane[c][v] = entries[3 * v + (reversed ? 2 - c : c)];
    p.fillWide();
    return p;
}

PaletteLookup PaletteLookup::fromWords(const uint32_t *words)
{
    PaletteLookup p;
    // Plane 0 takes the lowest byte: 0xAABBCCDD puts 0xDD in plane 0 and 0xAA in plane 3.
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 4; ++c)
            p.m_plane[c][v] = uint8_t(words[v] >> (8 * c));
    p.fillWide();
    return p;
}

// Must run after the planes are filled, and again if they ever change.
void PaletteLookup::fillWide()
{
    for (int v = 0; v < 256; ++v)
        m_wide[v] = uint32_t(m_plane[0][v]) | uint32_t(m_plane[1][v]) << 8 | uint32_t(m_plane[2][v]) << 16
                    | uint32_t(m_plane[3][v]) << 24;
}

namespace {

// Three bytes a pixel, each written as one 4-byte store whose fourth byte the next pixel
// overwrites; the last pixel is stored as 3 so nothing past the output is touched.
void triplesPortable(const uint32_t *wide, const uint8_t *gray, size_t count, uint8_t *out)
{
    // A pixel count that is a multiple of 64 leaves nothing for this loop after the vector kernel,
    // and count - 1 would wrap.
    if (count == 0)
        return;
    for (size_t i = 0; i + 1 < count; ++i)
        std::memcpy(out + 3 * i, &wide[gray[i]], 4);
    std::memcpy(out + 3 * (count - 1), &wide[gray[count - 1]], 3);
}

void wordsPortable(const uint32_t *wide, const uint8_t *gray, size_t count, uint32_t *out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = wide[gray[i]];
}

#ifdef PALETTE_LOOKUP_X86
// Lets these functions use the instructions without enabling them for the whole file; they may run
// only where haveKernel reports Vbmi.
#define PALETTE_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The 256-byte plane as four registers.
struct Plane
{
    __m512i t0, t1, t2, t3;
};

// These are aligned loads, so each plane must start on a 64-byte boundary.
PALETTE_VBMI inline Plane loadPlane(const uint8_t *p)
{
    return {_mm512_load_si512(p), _mm512_load_si512(p + 64), _mm512_load_si512(p + 128), _mm512_load_si512(p + 192)};
}

// Byte v of the plane for each of the 64 levels: two 128-byte permutes chosen by bit 7.
PALETTE_VBMI inline __m512i lookUp(const Plane &p, __m512i levels)
{
    // The permute looks at the low seven bits alone. Level 200 gives 72, which picks byte 8 of the
    // second register: t1 for low, t3 for high. Bit 7 is set, so the blend keeps the high result,
    // byte 128 + 64 + 8 = 200.
    const __m512i low = _mm512_permutex2var_epi8(p.t0, levels, p.t1);
    const __m512i high = _mm512_permutex2var_epi8(p.t2, levels, p.t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(levels), low, high);
}

// Index vectors and channel masks that spread 64 pixels of three planes over three output
// registers: output byte q of the 192 is channel q % 3 of pixel q / 3.
struct TripleLayout
{
    alignas(64) uint8_t index[3][64];
    uint64_t mask[3][3]; // [register][channel]
    TripleLayout()
    {
        for (int j = 0; j < 3; ++j) {
            for (int c = 0; c < 3; ++c)
                mask[j][c] = 0;
            for (int p = 0; p < 64; ++p) {
                // Register 1, byte 0 is output byte 64: channel 1 of pixel 21. The three masks of
                // a register cover its 64 bytes without overlap.
                const int q = 64 * j + p;
                index[j][p] = uint8_t(q / 3);
                mask[j][q % 3] |= uint64_t(1) << p;
            }
        }
    }
};

// Returns the pixels converted, a multiple of 64: for 100 it does 64 and leaves 36 to the caller.
PALETTE_VBMI size_t triplesVbmi(const uint8_t (*planes)[256], const uint8_t *gray, size_t count, uint8_t *out)
{
    static const TripleLayout layout;
    const Plane p0 = loadPlane(planes[0]), p1 = loadPlane(planes[1]), p2 = loadPlane(planes[2]);
    __m512i index[3];
    for (int j = 0; j < 3; ++j)
        index[j] = _mm512_load_si512(layout.index[j]);
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i levels = _mm512_loadu_si512(gray + i);
        const __m512i c0 = lookUp(p0, levels), c1 = lookUp(p1, levels), c2 = lookUp(p2, levels);
        for (int j = 0; j < 3; ++j) {
            // The first permute zeroes the bytes of the other channels; the next two fill them in
            // and keep what is there.
            __m512i o = _mm512_maskz_permutexvar_epi8(layout.mask[j][0], index[j], c0);
            o = _mm512_mask_permutexvar_epi8(o, layout.mask[j][1], index[j], c1);
            o = _mm512_mask_permutexvar_epi8(o, layout.mask[j][2], index[j], c2);
            // Three stores write exactly the 192 bytes of this block, so nothing past the output
            // is touched.
            _mm512_storeu_si512(out + 3 * i + 64 * j, o);
        }
    }
    return i;
}

PALETTE_VBMI size_t wordsVbmi(const uint8_t (*planes)[256], const uint8_t *gray, size_t count, uint32_t *out)
{
    // Output register k holds pixels 16k to 16k + 15, byte c of each from plane c.
    alignas(64) static const auto index = [] {
        struct { uint8_t v[4][64]; } x{};
        for (int k = 0; k < 4; ++k)
            for (int p = 0; p < 64; ++p)
                x.v[k][p] = uint8_t(16 * k + p / 4);
        return x;
    }();
    const Plane p0 = loadPlane(planes[0]), p1 = loadPlane(planes[1]), p2 = loadPlane(planes[2]),
                p3 = loadPlane(planes[3]);
    __m512i idx[4];
    for (int k = 0; k < 4; ++k)
        idx[k] = _mm512_loadu_si512(index.v[k]);
    // Each mask selects every fourth byte, shifted by the channel number.
    const __mmask64 m0 = 0x1111111111111111ull, m1 = m0 << 1, m2 = m0 << 2, m3 = m0 << 3;
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i levels = _mm512_loadu_si512(gray + i);
        const __m512i c0 = lookUp(p0, levels), c1 = lookUp(p1, levels), c2 = lookUp(p2, levels),
                      c3 = lookUp(p3, levels);
        for (int k = 0; k < 4; ++k) {
            __m512i o = _mm512_maskz_permutexvar_epi8(m0, idx[k], c0);
            o = _mm512_mask_permutexvar_epi8(o, m1, idx[k], c1);
            o = _mm512_mask_permutexvar_epi8(o, m2, idx[k], c2);
            o = _mm512_mask_permutexvar_epi8(o, m3, idx[k], c3);
            // out counts 32-bit words, so a register advances it by 16.
            _mm512_storeu_si512(out + i + 16 * k, o);
        }
    }
    return i;
}
#endif

// The processor is queried on the first call and the answer kept.
PaletteLookup::Kernel fastestKernel()
{
    static const PaletteLookup::Kernel fastest = PaletteLookup::haveKernel(PaletteLookup::Kernel::Vbmi)
                                                     ? PaletteLookup::Kernel::Vbmi
                                                     : PaletteLookup::Kernel::Portable;
    return fastest;
}

} // namespace

bool PaletteLookup::haveKernel(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Vbmi:
#ifdef PALETTE_LOOKUP_X86
        // Must test the same features that PALETTE_VBMI enables.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
               && __builtin_cpu_supports("avx512vbmi");
#else
        return false;
#endif
    case Kernel::Portable:
        return true;
    }
    return false;
}

// Vbmi may be passed only if haveKernel accepts it, as it is not checked again here. Builds
// without the vector code run the portable loop for either kernel.
void PaletteLookup::toTriplesWith(Kernel kernel, const uint8_t *gray, size_t count, uint8_t *out) const
{
    size_t done = 0;
#ifdef PALETTE_LOOKUP_X86
    if (kernel == Kernel::Vbmi)
        done = triplesVbmi(m_plane, gray, count, out);
#else
    (void)kernel;
#endif
    triplesPortable(m_wide, gray + done, count - done, out + 3 * done);
}

void PaletteLookup::toWordsWith(Kernel kernel, const uint8_t *gray, size_t count, uint32_t *out) const
{
    size_t done = 0;
#ifdef PALETTE_LOOKUP_X86
    if (kernel == Kernel::Vbmi)
        done = wordsVbmi(m_plane, gray, count, out);
#else
    (void)kernel;
#endif
    // Here both offsets are in pixels, since each output element is a whole word; the triple
    // version needs 3 * done.
    wordsPortable(m_wide, gray + done, count - done, out + done);
}

void PaletteLookup::toTriples(const uint8_t *gray, size_t count, uint8_t *out) const
{
    toTriplesWith(fastestKernel(), gray, count, out);
}

void PaletteLookup::toWords(const uint8_t *gray, size_t count, uint32_t *out) const
{
    toWordsWith(fastestKernel(), gray, count, out);
}
