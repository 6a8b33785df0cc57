#include "MtGrayTable.h"

#include "DUZ_SDK_MT.h"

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

void MtGrayTable::convert(const int16_t *grays, float *temperatures, size_t count) const
{
    const float *table = m_table.data();
    size_t i = 0;
    // Unrolled so that the independent lookups overlap.
    for (; i + 4 <= count; i += 4) {
        const float t0 = table[uint16_t(grays[i])];
        const float t1 = table[uint16_t(grays[i + 1])];
        const float t2 = table[uint16_t(grays[i + 2])];
        const float t3 = table[uint16_t(grays[i + 3])];
        temperatures[i] = t0;
        temperatures[i + 1] = t1;
        temperatures[i + 2] = t2;
        temperatures[i + 3] = t3;
    }
    for (; i < count; ++i)
        temperatures[i] = table[uint16_t(grays[i])];
}
