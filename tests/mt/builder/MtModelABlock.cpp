/*
 * Builds the byte form of a model A block from plain fields. MtAParams::build() copies the header
 * words and takes the payloads from sections(), which calls rangeRecord() for each of the two
 * ranges and putFloatPairs() for the correction tables; MtBlockWriter then adds the directory.
 * Every payload is allocated at its full size and zero-filled first, so bytes that no field covers
 * stay zero. realistic() replaces the flat defaults with a consistent response, whose inverse
 * comes from fitInverse().
 */
#include "MtModelABlock.h"

#include <cmath>

namespace {
using W = MtBlockWriter;
// Ten points for the default correction tables, where corrected equals measured.
const float kIdentity[10] = {-15, 5, 35, 80, 130, 200, 350, 500, 800, 1200};

// A term group of a range record: coefficients, values and codes, n of each.
template <size_t N>
void putGroup(std::vector<uint8_t> &b, size_t coefAt, size_t valAt, size_t codeAt, const std::array<float, N> &coef,
              const std::array<float, N> &val, const std::array<uint32_t, N> &code)
{
    for (size_t k = 0; k < N; ++k) {
        W::putF32(b, coefAt + 4 * k, coef[k]);
        W::putF32(b, valAt + 4 * k, val[k]);
        W::putU32(b, codeAt + 4 * k, code[k]);
    }
}

// Pairs of floats (corrected, measured), 8 bytes an entry, at most 16 entries.
void putFloatPairs(std::vector<uint8_t> &b, size_t at, const std::vector<std::pair<float, float>> &pairs)
{
    // The cap keeps a long table inside its 128-byte slot, so it can't overwrite the table that
    // follows.
    for (size_t i = 0; i < pairs.size() && i < 16; ++i) {
        W::putF32(b, at + 8 * i, pairs[i].first);
        W::putF32(b, at + 4 + 8 * i, pairs[i].second);
    }
}

std::vector<uint8_t> rangeRecord(const MtARange &r)
{
    // The record size is fixed: the last group starts its codes at 488 and holds eight 4-byte
    // values, which ends exactly at 520. A write past that would grow the vector and shift the
    // second range.
    std::vector<uint8_t> b(520, 0);
    W::putU32(b, 0, 2);
    W::putU8(b, 4, r.g1Count);
    W::putU8(b, 5, r.polyCount);
    W::putU8(b, 6, r.g2Count);
    W::putU8(b, 7, r.g3Count);
    W::putU8(b, 8, r.shutterSensor);
    // The order here is the byte layout, two bytes each from offset 16 to 35. Reordering the list
    // moves fields, and the loop bound must follow its length.
    const int16_t s16[] = {r.lowRef, r.midRef, r.highRef, r.baseGray, r.split, r.drift,
                           r.upSpan, r.upSpanRef, r.lowSpan, r.lowSpanRef};
    for (size_t i = 0; i < 10; ++i)
        W::putU16(b, 16 + 2 * i, uint16_t(s16[i]));
    W::putF32(b, 44, r.shutterTemper);
    W::putF32(b, 52, r.transCopy);
    W::putF32(b, 124, r.userOffset);
    W::putF32(b, 128, r.upper);
    W::putF32(b, 132, r.lower);
    W::putF32(b, 136, r.upCurRef);
    W::putF32(b, 140, r.upRefCur);
    W::putF32(b, 144, r.lowCurRef);
    W::putF32(b, 148, r.lowRefCur);
    for (size_t k = 0; k < 5; ++k) {
        W::putF32(b, 152 + 4 * k, r.g1Up[k]);
        W::putF32(b, 172 + 4 * k, r.g1Low[k]);
        W::putF32(b, 192 + 4 * k, r.g1Val[k]);
        W::putU32(b, 212 + 4 * k, r.g1Code[k]);
    }
    for (size_t j = 0; j < 6; ++j) {
        W::putF32(b, 232 + 4 * j, r.t2s[j]);
        W::putF32(b, 256 + 4 * j, r.s2t[j]);
    }
    // Twelve entries take 48 bytes per array, so the arrays start at 280, 328 and 376, and the
    // next group follows at 424 with arrays of 32 bytes.
    putGroup(b, 280, 328, 376, r.g2Coef, r.g2Val, r.g2Code);
    putGroup(b, 424, 456, 488, r.g3Coef, r.g3Val, r.g3Code);
    return b;
}

// Least-squares cubic through samples of the inverse of s = 20 T + 0.01 T^2.
std::array<float, 4> fitInverse()
{
    // Normal equations as an augmented matrix: four columns of power sums and a fifth for the
    // right-hand side. Doubles are needed because the entries run from the sample count, 381, up
    // to sums of s to the sixth power, where s reaches 18900.
    double m[4][5] = {};
    for (int t = -60; t <= 700; t += 2) {
        // The signal rises steadily over the sampled span, so each s belongs to one temperature.
        // At 25 degrees it is 500 + 6.25 = 506.25.
        const double s = 20.0 * t + 0.01 * t * t;
        double p[4] = {1, s, s * s, s * s * s};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j)
                m[i][j] += p[i] * p[j];
            m[i][4] += p[i] * t;
        }
    }
    // Forward elimination without row swaps; the matrix is symmetric and positive definite for
    // distinct samples, so the pivots do not vanish.
    for (int c = 0; c < 4; ++c) {
        for (int r = c + 1; r < 4; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 5; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    double x[4];
    // Back substitution runs from the last row up, since each row needs the unknowns after it. The
    // constant term ends up in x[0].
    for (int r = 3; r >= 0; --r) {
        double v = m[r][4];
        for (int k = r + 1; k < 4; ++k)
            v -= m[r][k] * x[k];
        x[r] = v / m[r][r];
    }
    return {float(x[0]), float(x[1]), float(x[2]), float(x[3])};
}
} // namespace

MtARange::MtARange()
{
    // The empty braces in the header zero these arrays, so the non-zero defaults are set here.
    g2Coef.fill(1.0f);
    g2Val.fill(1.0f);
    g2Code.fill(0x01010101u);
    g3Coef.fill(1.0f);
    g3Val.fill(1.0f);
    g3Code.fill(0x01010101u);
}

MtAParams::MtAParams()
{
    // The header gives distFactors no initial value, so without this loop the factors would be
    // indeterminate.
    for (auto &f : distFactors)
        f.fill(1.0f);
    for (int r = 0; r < 2; ++r)
        for (float v : kIdentity) {
            factory[size_t(r)].emplace_back(v, v);
            user[size_t(r)].emplace_back(v, v);
        }
}

std::vector<MtSection> MtAParams::sections() const
{
    std::vector<MtSection> out;
    // The index into include is also the section type. With all seven present the payloads total
    // 2144 bytes, and the block is 36 + 56 + 2144 = 2236 bytes long.
    if (include[0]) {
        std::vector<uint8_t> p(116, 0);
        W::putU32(p, 0, distance);
        W::putF32(p, 4, emissivity);
        W::putF32(p, 8, emissOffset);
        W::putF32(p, 12, transmission);
        W::putU32(p, 16, userOffsetOn);
        W::putF32(p, 20, ambient);
        W::putF32(p, 24, background);
        W::putU8(p, 28, currentRange);
        W::putU8(p, 29, rangeCount);
        W::putU8(p, 30, lens);
        // A constant, as MtAParams has no field for this byte.
        W::putU8(p, 31, 2);
        W::putU8(p, 32, distCount);
        W::putU8(p, 33, sensorCount);
        W::putU8(p, 34, humidity);
        W::putU8(p, 35, mode);
        W::putU16(p, 36, uint16_t(grayChange));
        // Keys and factors are parallel arrays in separate places: 2-byte keys at 38 to 51, 4-byte
        // factors at 88 to 115, the end of the section.
        for (size_t i = 0; i < 7; ++i) {
            W::putU16(p, 38 + 2 * i, uint16_t(atmKeys[i]));
            W::putF32(p, 88 + 4 * i, atmFactors[i]);
        }
        W::putU16(p, 52, uint16_t(refTemper));
        W::putU16(p, 54, uint16_t(refGray));
        W::putU32(p, 56, hotScale);
        W::putU32(p, 60, hotRefCount);
        W::putF32(p, 84, rise);
        out.push_back({0, p});
    }
    if (include[1]) {
        std::vector<uint8_t> s(72, 0);
        for (size_t i = 0; i < 6; ++i) {
            W::putU16(s, 2 * i, uint16_t(rawNormal[i]));
            W::putU16(s, 12 + 2 * i, uint16_t(rawShutter[i]));
            W::putF32(s, 24 + 4 * i, normal[i]);
            W::putF32(s, 48 + 4 * i, shutter[i]);
        }
        out.push_back({1, s});
    }
    if (include[2]) {
        std::vector<uint8_t> s(8, 0);
        W::putF32(s, 0, lensFactors[0]);
        W::putF32(s, 4, lensFactors[1]);
        out.push_back({2, s});
    }
    if (include[3]) {
        std::vector<uint8_t> s(40, 0);
        for (size_t i = 0; i < 10; ++i)
            W::putU32(s, 4 * i, distPoints[i]);
        out.push_back({3, s});
    }
    if (include[4]) {
        std::vector<uint8_t> s(80, 0);
        for (size_t l = 0; l < 2; ++l)
            for (size_t i = 0; i < 10; ++i)
                W::putF32(s, 40 * l + 4 * i, distFactors[l][i]);
        out.push_back({4, s});
    }
    if (include[5]) {
        // Both range records are always written back to back, 1040 bytes, whatever rangeCount
        // says.
        MtSection s{5, rangeRecord(ranges[0])};
        const std::vector<uint8_t> r1 = rangeRecord(ranges[1]);
        s.bytes.insert(s.bytes.end(), r1.begin(), r1.end());
        out.push_back(s);
    }
    if (include[6]) {
        std::vector<uint8_t> s(788, 0);
        W::putU8(s, 0, factoryOn);
        W::putU8(s, 1, userOn);
        for (size_t r = 0; r < 2; ++r) {
            // Each range takes 392 bytes after the 4-byte flag area: 8 bytes for the counts, then
            // three tables of 128. Range 1 therefore starts at 396 and ends at 788.
            const size_t B = 4 + 392 * r;
            W::putU16(s, B, uint32_t(factory[r].size()));
            W::putU16(s, B + 2, uint32_t(user[r].size()));
            W::putU16(s, B + 4, uint32_t(factory[r].size()));
            putFloatPairs(s, B + 8, factory[r]); // the active table starts as the factory table
            putFloatPairs(s, B + 136, factory[r]);
            putFloatPairs(s, B + 264, user[r]);
        }
        out.push_back({6, s});
    }
    return out;
}

std::vector<uint8_t> MtAParams::build() const
{
    MtBlockWriter w;
    w.tag = 0x88833727u;
    w.version = version;
    w.word12 = word12;
    w.word16 = word16;
    w.word20 = word20;
    w.word24 = word24;
    w.imageWidth = imageWidth;
    w.sections = sections();
    return w.build();
}

MtAParams MtAParams::realistic()
{
    MtAParams p;
    p.atmFactors = {0.99f, 0.985f, 0.98f, 0.975f, 0.97f, 0.96f, 0.95f};
    // Only lens 0 gets falling factors; lens 1 keeps the constructor's 1.0.
    p.distFactors[0] = {1.0f, 0.99f, 0.98f, 0.97f, 0.95f, 0.93f, 0.9f, 0.85f, 0.8f, 0.75f};
    p.factoryOn = 0;
    p.userOn = 0;
    const std::array<float, 4> inv = fitInverse();
    for (size_t r = 0; r < 2; ++r) {
        MtARange &g = p.ranges[r];
        g.polyCount = 4;
        // Coefficients run from the constant upwards, so this is 0 + 20 T + 0.01 T^2, the same
        // formula fitInverse() samples. Change both together or s2t no longer undoes t2s.
        g.t2s = {0.0f, 20.0f, 0.01f, 0.0f, 0.0f, 0.0f};
        g.s2t = {inv[0], inv[1], inv[2], inv[3], 0.0f, 0.0f};
        g.upper = r == 0 ? 150.0f : 650.0f;
        g.lower = r == 0 ? -20.0f : 0.0f;
        // Spans follow sensor 0 and equal the reference spans at 25 degrees.
        g.g1Count = 2;
        g.g1Code = {0xffu, 0x00000001u, 0, 0, 0};
        // 1075 is the response at 100 degrees minus that at 50, 2100 - 1025. Taking off 25 * 2
        // leaves 1025, and the slope of 2 brings it back to 1075 at 25 degrees.
        g.g1Up = {1075.0f - 25.0f * 2.0f, 2.0f, 0, 0, 0};
        // Likewise the response at 5 degrees minus that at 50: 100.25 - 1025 = -924.75.
        g.g1Low = {-924.75f + 25.0f * 1.5f, -1.5f, 0, 0, 0};
        g.g1Val = {1.0f, 25.0f, 0, 0, 0};
        // Base gray 500 at 25 degrees, 3 grays per degree of sensor 0.
        g.g2Count = 2;
        g.g2Code.fill(0);
        g.g2Code[0] = 0xffu;
        g.g2Code[1] = 0x00000001u;
        g.g2Coef.fill(0.0f);
        // 425 + 3 * 25 = 500, which matches the default baseGray.
        g.g2Coef[0] = 425.0f;
        g.g2Coef[1] = 3.0f;
        g.g2Val.fill(1.0f);
        // Drift: twice the difference of sensors 1 and 0.
        g.g3Count = 2;
        g.g3Code.fill(0);
        g.g3Code[0] = 0xffu;
        g.g3Code[1] = 0x0001000bu; // kind 11, a = 0, b = 1
        g.g3Coef.fill(0.0f);
        g.g3Coef[1] = 2.0f;
        g.g3Val.fill(0.0f);
        g.upSpanRef = 1075;
        // The field is a 16-bit integer, so the reference drops the fraction of -924.75.
        g.lowSpanRef = -924;
    }
    return p;
}
