#include "MtGrayTable.h"

#include "DUZ_SDK_MT.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MT_GRAY_TABLE_X86 1
#endif

int MtGrayTable::build(void *handle)
{
    std::vector<float> table(65536);
    for (uint32_t u = 0; u < 65536; ++u) {
        const int rc = qj_MTLibGrayToTemper(handle, &table[u], int16_t(uint16_t(u)));
        if (rc != MT_RESULT_OK) {
            m_table.clear();
            m_planes.clear();
            return rc;
        }
    }
    // The byte planes only where the kernel that reads them can run.
    std::vector<uint8_t> planes;
    if (haveKernel(Kernel::Avx512Vbmi)) {
        planes.resize(4 * 65536);
        for (uint32_t u = 0; u < 65536; ++u) {
            uint32_t bits;
            std::memcpy(&bits, &table[u], 4);
            for (uint32_t p = 0; p < 4; ++p)
                planes[p * 65536 + u] = uint8_t(bits >> (8 * p));
        }
    }
    m_table.swap(table);
    m_planes.swap(planes);
    return MT_RESULT_OK;
}

namespace {

void convertPlain(const float *__restrict table, const int16_t *__restrict grays, float *__restrict out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = table[uint16_t(grays[i])];
}

#ifdef MT_GRAY_TABLE_X86
// Sixteen grays per step: two vector loads, the indexes taken from 64-bit lanes in general
// registers (a 32-bit half holds two grays), four table values per vector store. This
// keeps the memory operations near one table read per pixel.
inline void store4(float *out, const float *table, uint64_t q)
{
    const uint32_t a = uint32_t(q), b = uint32_t(q >> 32);
    _mm_storeu_ps(out, _mm_setr_ps(table[a & 0xffffu], table[a >> 16], table[b & 0xffffu], table[b >> 16]));
}

size_t convertSse2(const float *__restrict table, const int16_t *__restrict grays, float *__restrict out, size_t count)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grays + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grays + i + 8));
        store4(out + i, table, uint64_t(_mm_cvtsi128_si64(lo)));
        store4(out + i + 4, table, uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lo, lo))));
        store4(out + i + 8, table, uint64_t(_mm_cvtsi128_si64(hi)));
        store4(out + i + 12, table, uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(hi, hi))));
    }
    return i;
}

// With SSE4.1 each table value is loaded straight into its vector lane.
__attribute__((target("sse4.1"))) inline void insert4(float *out, const float *table, uint64_t q)
{
    const uint32_t a = uint32_t(q), b = uint32_t(q >> 32);
    __m128 v = _mm_load_ss(table + (a & 0xffffu));
    v = _mm_insert_ps(v, _mm_load_ss(table + (a >> 16)), 0x10);
    v = _mm_insert_ps(v, _mm_load_ss(table + (b & 0xffffu)), 0x20);
    v = _mm_insert_ps(v, _mm_load_ss(table + (b >> 16)), 0x30);
    _mm_storeu_ps(out, v);
}

__attribute__((target("sse4.1"))) size_t convertSse41(const float *__restrict table, const int16_t *__restrict grays, float *__restrict out,
                                                      size_t count)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grays + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grays + i + 8));
        insert4(out + i, table, uint64_t(_mm_cvtsi128_si64(lo)));
        insert4(out + i + 4, table, uint64_t(_mm_extract_epi64(lo, 1)));
        insert4(out + i + 8, table, uint64_t(_mm_cvtsi128_si64(hi)));
        insert4(out + i + 12, table, uint64_t(_mm_extract_epi64(hi, 1)));
    }
    return i;
}

// With AVX-512 VBMI the table is read as four byte planes, 64 pixels a step. Neighbouring
// pixels of a thermal picture differ little, so the 64 grays of a step mostly lie within 256
// of each other. That window of the table, 256 bytes of each plane, stays in sixteen vector
// registers, and two byte permutes and a blend per plane give all 64 bytes of that plane at
// once: no table read per pixel. The index permute takes the pixels in the order in which
// the unpacking that joins the planes puts them back, so the floats come out in order.
//
// The window follows the picture: a step that leaves it moves it by half its width (loading
// only the registers that come in), else it is loaded anew, a quarter below the step's first
// gray or at its lowest. A step across an edge, whose grays spread over 256 or more, goes
// through the lane loads. (Trying moves by a quarter or three quarters as well, choosing
// moves from the step's lowest and highest gray, or taking both sides of an edge from two
// windows were all slower on a noisy picture: the reductions and branches cost more than the
// loads they save.)
#define MT_VBMI_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#define MT_VBMI_INLINE MT_VBMI_TARGET __attribute__((always_inline)) inline

namespace vbmi {

constexpr uint32_t kPlane = 65536;
constexpr uint32_t kLastBase = kPlane - 256;

struct Window {
    __m512i r[16]; // plane p, grays base + 64 j .. + 63 in r[4 p + j]
    uint32_t base;
};

MT_VBMI_INLINE uint16_t minWord(__m512i v)
{
    const __m256i h = _mm256_min_epu16(_mm512_maskz_extracti64x4_epi64(0xff, v, 0), _mm512_maskz_extracti64x4_epi64(0xff, v, 1));
    const __m128i q = _mm_min_epu16(_mm256_castsi256_si128(h), _mm256_extracti128_si256(h, 1));
    return uint16_t(_mm_cvtsi128_si32(_mm_minpos_epu16(q)));
}

// The step's pixels as offsets into a window at base: lane n of a is pixel n, of b pixel 32 + n.
struct Offsets {
    __m512i a, b;
    MT_VBMI_INLINE Offsets(__m512i grays0, __m512i grays1, uint32_t base)
    {
        const __m512i origin = _mm512_set1_epi16(short(base));
        a = _mm512_sub_epi16(grays0, origin);
        b = _mm512_sub_epi16(grays1, origin);
    }
    // Bit n: pixel n lies in the window.
    MT_VBMI_INLINE uint64_t inside() const
    {
        const __m512i last = _mm512_set1_epi16(255);
        return uint64_t(_mm512_cmple_epu16_mask(a, last)) | uint64_t(_mm512_cmple_epu16_mask(b, last)) << 32;
    }
    // Some pixel lies below the window (by less than half the gray range: the offset is negative).
    MT_VBMI_INLINE bool below() const { return (_mm512_movepi16_mask(a) | _mm512_movepi16_mask(b)) != 0; }
};

MT_VBMI_INLINE void load(Window &w, const uint8_t *planes, uint32_t base)
{
    w.base = base;
#pragma GCC unroll 16
    for (int q = 0; q < 16; ++q)
        w.r[q] = _mm512_loadu_si512(planes + (q >> 2) * kPlane + base + 64 * (q & 3));
}

// Moves the window by K registers of 64 grays when the step then lies inside it.
template <int K> MT_VBMI_INLINE bool slide(Window &w, const uint8_t *planes, __m512i g0, __m512i g1)
{
    const int64_t base = int64_t(w.base) + 64 * K;
    if (base < 0 || base > int64_t(kLastBase) || ~Offsets(g0, g1, uint32_t(base)).inside() != 0)
        return false;
    w.base = uint32_t(base);
#pragma GCC unroll 4
    for (int p = 0; p < 4; ++p) {
        __m512i *r = w.r + 4 * p;
        const uint8_t *plane = planes + p * kPlane + w.base;
        if (K > 0) {
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j)
                r[j] = j + K < 4 ? r[j + K] : _mm512_loadu_si512(plane + 64 * j);
        } else {
#pragma GCC unroll 4
            for (int j = 3; j >= 0; --j)
                r[j] = j + K >= 0 ? r[j + K] : _mm512_loadu_si512(plane + 64 * j);
        }
    }
    return true;
}

// A new window at the step's lowest gray, when its grays lie within 256 of each other.
MT_VBMI_INLINE bool loadAtLowest(Window &w, const uint8_t *planes, __m512i g0, __m512i g1)
{
    const uint32_t low = minWord(_mm512_min_epu16(g0, g1));
    const uint32_t high = 0xffffu - minWord(_mm512_xor_si512(_mm512_max_epu16(g0, g1), _mm512_set1_epi16(-1)));
    if (high - low >= 256)
        return false;
    load(w, planes, low < kLastBase ? low : kLastBase);
    return true;
}

// A new window a quarter below the step's first gray, when the step lies inside it.
MT_VBMI_INLINE bool guess(Window &w, const uint8_t *planes, int16_t first, __m512i g0, __m512i g1)
{
    const uint32_t u = uint16_t(first);
    const uint32_t base = u < 64 ? 0 : u - 64 < kLastBase ? u - 64 : kLastBase;
    if (~Offsets(g0, g1, base).inside() != 0)
        return false;
    load(w, planes, base);
    return true;
}

// The 64 temperatures of a step from the window; pixels outside it get some table value.
MT_VBMI_INLINE void lookUp(const Window &w, const Offsets &o, __m512i order, __m512i out[4])
{
    const __m512i index = _mm512_permutex2var_epi8(o.a, order, o.b);
    const __mmask64 upper = _mm512_movepi8_mask(index);
    __m512i plane[4];
#pragma GCC unroll 4
    for (int p = 0; p < 4; ++p) {
        const __m512i *r = w.r + 4 * p;
        plane[p] = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(r[0], index, r[1]), _mm512_permutex2var_epi8(r[2], index, r[3]));
    }
    const __m512i lo01 = _mm512_unpacklo_epi8(plane[0], plane[1]), hi01 = _mm512_unpackhi_epi8(plane[0], plane[1]);
    const __m512i lo23 = _mm512_unpacklo_epi8(plane[2], plane[3]), hi23 = _mm512_unpackhi_epi8(plane[2], plane[3]);
    out[0] = _mm512_unpacklo_epi16(lo01, lo23);
    out[1] = _mm512_unpackhi_epi16(lo01, lo23);
    out[2] = _mm512_unpacklo_epi16(hi01, hi23);
    out[3] = _mm512_unpackhi_epi16(hi01, hi23);
}

MT_VBMI_INLINE void store(float *out, const __m512i v[4])
{
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        _mm512_storeu_si512(out + 16 * q, v[q]);
}

} // namespace vbmi

MT_VBMI_TARGET size_t convertVbmi(const float *__restrict table, const uint8_t *__restrict planes, const int16_t *__restrict grays,
                                  float *__restrict out, size_t count)
{
    using namespace vbmi;
    // Byte P = 16 L + 4 q + j of the index serves pixel 16 q + 4 L + j: the word unpacking
    // leaves 128-bit lane L of its q-th result with that pixel's bytes.
    alignas(64) uint8_t indexOrder[64];
    for (int p = 0; p < 64; ++p)
        indexOrder[p] = uint8_t(2 * (16 * ((p & 15) >> 2) + 4 * (p >> 4) + (p & 3)));
    const __m512i order = _mm512_load_si512(indexOrder);
    Window w;
    load(w, planes, 0);
    __m512i v[4];
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i g0 = _mm512_loadu_si512(grays + i);
        const __m512i g1 = _mm512_loadu_si512(grays + i + 32);
        Offsets o(g0, g1, w.base);
        const uint64_t inside = o.inside();
        if (~inside == 0) {
            lookUp(w, o, order, v);
            store(out + i, v);
            continue;
        }
        const bool moved = o.below() ? slide<-2>(w, planes, g0, g1) : slide<2>(w, planes, g0, g1);
        if (moved || guess(w, planes, grays[i], g0, g1) || loadAtLowest(w, planes, g0, g1)) {
            lookUp(w, Offsets(g0, g1, w.base), order, v);
            store(out + i, v);
        } else {
            convertSse41(table, grays + i, out + i, 64);
        }
    }
    return i;
}

MtGrayTable::Kernel fastestKernel()
{
    static const MtGrayTable::Kernel fastest = [] {
        for (MtGrayTable::Kernel k : {MtGrayTable::Kernel::Avx512Vbmi, MtGrayTable::Kernel::Sse41, MtGrayTable::Kernel::Sse2})
            if (MtGrayTable::haveKernel(k))
                return k;
        return MtGrayTable::Kernel::Plain;
    }();
    return fastest;
}
#endif

} // namespace

bool MtGrayTable::haveKernel(Kernel kernel)
{
    switch (kernel) {
#ifdef MT_GRAY_TABLE_X86
    case Kernel::Avx512Vbmi:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    case Kernel::Sse41:
        return __builtin_cpu_supports("sse4.1");
    case Kernel::Sse2:
        return true;
#endif
    case Kernel::Plain:
        return true;
    default:
        return false;
    }
}

void MtGrayTable::convertWith(Kernel kernel, const int16_t *grays, float *temperatures, size_t count) const
{
    const float *table = m_table.data();
    size_t done = 0;
#ifdef MT_GRAY_TABLE_X86
    switch (kernel) {
    case Kernel::Avx512Vbmi:
        done = convertVbmi(table, m_planes.data(), grays, temperatures, count);
        break;
    case Kernel::Sse41:
        done = convertSse41(table, grays, temperatures, count);
        break;
    case Kernel::Sse2:
        done = convertSse2(table, grays, temperatures, count);
        break;
    case Kernel::Plain:
        break;
    }
#else
    (void)kernel;
#endif
    convertPlain(table, grays + done, temperatures + done, count - done);
}

void MtGrayTable::convert(const int16_t *grays, float *temperatures, size_t count) const
{
#ifdef MT_GRAY_TABLE_X86
    convertWith(fastestKernel(), grays, temperatures, count);
#else
    convertWith(Kernel::Plain, grays, temperatures, count);
#endif
}
