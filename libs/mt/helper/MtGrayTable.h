// Whole-frame conversion for the client: a gray-to-temperature table of all 65,536 grays,
// built once per parameter set through the library's own single-value conversion, then
// applied to frames by lookup. Rebuild it after any setter call on the handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MtGrayTable
{
public:
    // Converts every gray with qj_MTLibGrayToTemper on the opened handle. Returns 1, or the
    // library's code for the first gray that does not convert (the table is then empty).
    int build(void *handle);
    bool isValid() const { return !m_table.empty(); }
    float temperature(int16_t gray) const { return m_table[uint16_t(gray)]; }
    // Temperatures of count grays; the table must be valid.
    void convert(const int16_t *grays, float *temperatures, size_t count) const;

    // The ways convert can take, fastest first; convert uses the first this processor has.
    // Every one gives the same temperatures (the table's values, copied). Hardware gathers
    // are not among them: on the processors measured they were slower than Sse41.
    enum class Kernel { Avx512Vbmi, Sse41, Sse2, Plain };
    static bool haveKernel(Kernel kernel);
    // convert through the given kernel, which this processor must have.
    void convertWith(Kernel kernel, const int16_t *grays, float *temperatures, size_t count) const;

private:
    std::vector<float> m_table; // indexed by the gray's 16 bits
    std::vector<uint8_t> m_planes; // byte p of every table value at p * 65536 + gray (Avx512Vbmi only)
};
