#include "MtGrayTable.h"

#include "DUZ_SDK_MT.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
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

#if defined(__SSE2__) && defined(__x86_64__)
namespace {
// Four temperatures of the four grays packed in a 64-bit value, stored as one vector.
inline void store4(float *out, const float *table, uint64_t grays)
{
    _mm_storeu_ps(out, _mm_setr_ps(table[uint16_t(grays)], table[uint16_t(grays >> 16)],
                                   table[uint16_t(grays >> 32)], table[uint16_t(grays >> 48)]));
}
} // namespace
#endif

void MtGrayTable::convert(const int16_t *grays, float *temperatures, size_t count) const
{
    const float *table = m_table.data();
    size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    // Sixteen grays per step: two vector loads, the indexes taken from 64-bit lanes in
    // general registers, four table values gathered into each vector store. This keeps
    // the memory operations near one table read per pixel.
    for (; i + 16 <= count; i += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grays + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grays + i + 8));
        const uint64_t a = uint64_t(_mm_cvtsi128_si64(lo));
        const uint64_t b = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lo, lo)));
        const uint64_t c = uint64_t(_mm_cvtsi128_si64(hi));
        const uint64_t d = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(hi, hi)));
        store4(temperatures + i, table, a);
        store4(temperatures + i + 4, table, b);
        store4(temperatures + i + 8, table, c);
        store4(temperatures + i + 12, table, d);
    }
#endif
    for (; i < count; ++i)
        temperatures[i] = table[uint16_t(grays[i])];
}
