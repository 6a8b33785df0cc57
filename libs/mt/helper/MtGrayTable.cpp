#include "MtGrayTable.h"

#include "DUZ_SDK_MT.h"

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
            return rc;
        }
    }
    m_table.swap(table);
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

MtGrayTable::Kernel fastestKernel()
{
    static const MtGrayTable::Kernel fastest = [] {
        for (MtGrayTable::Kernel k : {MtGrayTable::Kernel::Sse41, MtGrayTable::Kernel::Sse2})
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
