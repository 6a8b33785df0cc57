/*
 * Converts raw gray values to temperatures and back, using parameters kept at fixed offsets in one
 * memory area supplied by the caller. Opening writes a full set of defaults, lays the sections of
 * the input block over them, then derives the active correction tables, reference spans and range
 * terms. Setters change their fields and recompute what is derived from them here. The two
 * conversions run one chain of steps in opposite directions, and the data version decides where
 * path losses enter it. The area conversion and the reference-source correction reuse that chain
 * with special rules.
 */
#include "MtModelA.h"

#include "MtBlockCopy.h"
#include "MtBytes.h"
#include "MtHandleFields.h"
#include "MtModelALayout.h"
#include "MtRangeComp.h"

#include <cmath>
#include <initializer_list>

namespace mt::a {
namespace {

uint32_t curRange(const uint8_t *h) { return h[P_CUR_RANGE]; }
// Two limits apply: 2 is the number of range slots in the memory, P_RANGE_N the number in use.
// Index 1 with a count of 1 lies inside the memory and is still refused.
bool validRange(const uint8_t *h) { return curRange(h) < 2 && curRange(h) < h[P_RANGE_N]; }
uint32_t version(const uint8_t *h) { return rdU32(h, H_VERSION); }

constexpr float kDefaultCorrectionPoints[10] = {-15, 5, 35, 80, 130, 200, 350, 500, 800, 1200};

// R is the start of one range's slot. These values stay in force when the block carries no range
// section.
void writeDefaultRange(uint8_t *h, uint32_t R)
{
    wrU32(h, R, 2);
    h[R + R_G1_N] = 3;
    h[R + R_POLY_N] = 4;
    h[R + R_G2_N] = 3;
    h[R + R_G3_N] = 3;
    wrS16(h, R + R_LOW_REF, 5);
    wrS16(h, R + R_MID_REF, 50);
    wrS16(h, R + R_HIGH_REF, 100);
    wrS16(h, R + R_BASE, 500);
    wrS16(h, R + R_SPLIT, 50);
    wrS16(h, R + R_DRIFT, 0);
    wrS16(h, R + R_UP_SPAN, 2000);
    wrS16(h, R + R_UP_SPAN_REF, 2000);
    wrS16(h, R + R_LOW_SPAN, 1000);
    wrS16(h, R + R_LOW_SPAN_REF, 1000);
    wrS16(h, R + 36, 0);
    wrS16(h, R + 38, 2000);
    wrS16(h, R + 40, 1000);
    wrF32(h, R + 48, 0.0f);
    wrF32(h, R + R_TRANS_COPY, 1.0f); // copy of the default transmission
    wrF32(h, R + R_USER_OFFSET, 0.0f);
    wrF32(h, R + R_UPPER, 150.0f);
    wrF32(h, R + R_LOWER, -20.0f);
    // Ratios of 1.0 leave the counts unscaled in both conversions.
    for (uint32_t f : {R_UP_CUR_REF, R_UP_REF_CUR, R_LOW_CUR_REF, R_LOW_REF_CUR})
        wrF32(h, R + f, 1.0f);
    for (uint32_t k = 0; k < kG1Cap; ++k) {
        wrF32(h, R + R_G1_UP_COEF + 4 * k, 1.0f);
        wrF32(h, R + R_G1_LOW_COEF + 4 * k, 1.0f);
        wrF32(h, R + R_G1_VAL + 4 * k, 1.0f);
        wrU32(h, R + R_G1_CODE + 4 * k, 0x01010101u);
    }
    for (uint32_t j = 0; j < kPolyCap; ++j) {
        wrF32(h, R + R_POLY_T2S + 4 * j, 1.0f);
        wrF32(h, R + R_POLY_S2T + 4 * j, 1.0f);
    }
    for (uint32_t k = 0; k < kG2Cap; ++k) {
        wrF32(h, R + R_G2_COEF + 4 * k, 1.0f);
        wrF32(h, R + R_G2_VAL + 4 * k, 1.0f);
        wrU32(h, R + R_G2_CODE + 4 * k, 0x01010101u);
    }
    for (uint32_t k = 0; k < kG3Cap; ++k) {
        wrF32(h, R + R_G3_COEF + 4 * k, 1.0f);
        wrF32(h, R + R_G3_VAL + 4 * k, 1.0f);
        wrU32(h, R + R_G3_CODE + 4 * k, 0x01010101u);
    }
}

// Leaves h looking like a complete opened block, tag included, before any section has been read.
// That is why open has to call refuse on each later failure. h must have room for kMemSize bytes.
void writeDefaults(uint8_t *h)
{
    std::memset(h, 0, kMemSize);
    wrU32(h, 0, kTag);
    wrU32(h, 4, kMemSize);
    wrU32(h, 8, 1000);
    wrU32(h, 12, 1100);
    wrU32(h, 16, 1000);
    wrU32(h, 20, 10300);
    wrU32(h, 24, 100000);
    wrU32(h, 28, 0);
    wrU32(h, 32, 7);
    // Each entry is a type, an offset and a byte size. Offset and size are written as 16 bits, so
    // the layout must keep both below 65536. Types 4 and 5 hold two equal parts, hence the doubled
    // size.
    const uint32_t dir[7][3] = {{0, kParamSlot, kParamSize},         {1, kSensorSlot, kSensorSize},
                                {2, kLensFactorSlot, kLensFactorSize}, {3, kDistPointSlot, kDistPointSize},
                                {4, kDistFactorSlot, 2 * kDistFactorSize}, {5, kRangeSlot, 2 * kRangeSize},
                                {6, kCorrSlot, kCorrSize}};
    for (uint32_t i = 0; i < 7; ++i) {
        wrU32(h, kHeaderSize + 8 * i, dir[i][0]);
        wrU16(h, kHeaderSize + 8 * i + 4, dir[i][1]);
        wrU16(h, kHeaderSize + 8 * i + 6, dir[i][2]);
    }
    wrU32(h, P_DISTANCE, 30);
    wrF32(h, P_EMISS, 0.96f);
    wrF32(h, P_EMISS_OFF, 0.04f);
    wrF32(h, P_TRANS, 1.0f);
    wrU32(h, P_OFFSET_ON, 1);
    wrF32(h, P_AMBIENT, 0.0f);
    wrF32(h, P_BACKGROUND, 20.0f);
    h[P_CUR_RANGE] = 0;
    h[P_RANGE_N] = 2;
    h[P_LENS] = 0;
    h[P_UNUSED_123] = 2;
    h[P_DIST_N] = 10;
    h[P_SENSOR_N] = 6;
    h[P_HUMIDITY] = 50;
    h[P_MODE] = 0;
    wrF32(h, kLensFactorSlot, 1.0f);
    wrF32(h, kLensFactorSlot + 4, 1.0f);
    for (uint32_t i = 0; i < 10; ++i) {
        // The distances double from point to point: 20, 40, 80 and so on up to 10240 for i = 9.
        // With a factor of 1.0 at each point, distance has no effect by default.
        wrU32(h, kDistPointSlot + 4 * i, 20u << i);
        wrF32(h, kDistFactorSlot + 4 * i, 1.0f);
        wrF32(h, kDistFactorSlot + kDistFactorSize + 4 * i, 1.0f);
    }
    for (uint32_t r = 0; r < 2; ++r)
        writeDefaultRange(h, rangeAt(r));
    h[C_MF_ON] = 1;
    h[C_USER_ON] = 1;
    for (uint32_t r = 0; r < 2; ++r) {
        const uint32_t B = corrBlockAt(r);
        wrU16(h, B + CB_MF_N, 10);
        wrU16(h, B + CB_USER_N, 10);
        wrU16(h, B + CB_ACTIVE_N, 10);
        for (uint32_t i = 0; i < 10; ++i)
            for (uint32_t t : {CB_ACTIVE, CB_MF, CB_USER}) {
                // Corrected and measured values are equal at each point, so the default tables
                // return their input although both enable flags start at 1.
                wrF32(h, B + t + 8 * i, kDefaultCorrectionPoints[i]);
                wrF32(h, B + t + 8 * i + 4, kDefaultCorrectionPoints[i]);
            }
    }
}

// Correction through a table of n points (f32 pairs); `to` is the field returned, `from`
// the field searched (corrected 0, measured 4).
float correctWith(const uint8_t *h, uint32_t table, uint32_t n, float x, uint32_t to, uint32_t from)
{
    if (n == 0)
        return x;
    auto a = [&](uint32_t i) { return rdF32(h, table + 8 * i + to); };
    auto b = [&](uint32_t i) { return rdF32(h, table + 8 * i + from); };
    if (n == 1)
        return x + a(0) - b(0);
    // i stays within 1 .. n - 1, so an x outside the table extends the first or last segment
    // instead of being clamped. With measured 33 and 81, corrected 35 and 80, x = 57 gives 35 + 45
    // * 24 / 48 = 57.5.
    uint32_t i = 1;
    while (i < n - 1 && x > b(i))
        ++i;
    const float d = b(i) - b(i - 1);
    // Two points less than half a degree apart give no usable slope, and d may be 0; x then passes
    // uncorrected.
    if (d > -0.5f && d < 0.5f)
        return x;
    return a(i - 1) + (a(i) - a(i - 1)) * (x - b(i - 1)) / d;
}

// Merges both tables into the one that correct reads, so it must run after a change to either
// table or either flag. The active table has one point for each mf point; the user table only
// moves their corrected values.
void rebuildActive(uint8_t *h)
{
    const bool mfOn = h[C_MF_ON] != 0, userOn = h[C_USER_ON] != 0;
    for (uint32_t r = 0; r < 2; ++r) {
        const uint32_t B = corrBlockAt(r);
        const uint32_t nF = capped(rdU16(h, B + CB_MF_N), kCorrCap);
        const uint32_t nU = capped(rdU16(h, B + CB_USER_N), kCorrCap);
        for (uint32_t i = 0; i < nF; ++i) {
            const float fc = rdF32(h, B + CB_MF + 8 * i), fm = rdF32(h, B + CB_MF + 8 * i + 4);
            float c = fc, m = fc;
            // With mf off each pair is (fc, fc), an identity, so the user table has an effect only
            // while mf is on as well. With both on, an mf point 80/78 whose 80 the user table maps
            // to 81 becomes 81/78.
            if (mfOn) {
                m = fm;
                if (userOn)
                    c = correctWith(h, B + CB_USER, nU, fc, 0, 4);
            }
            wrF32(h, B + CB_ACTIVE + 8 * i, c);
            wrF32(h, B + CB_ACTIVE + 8 * i + 4, m);
        }
        wrU16(h, B + CB_ACTIVE_N, nF);
    }
}

float correct(const uint8_t *h, uint32_t range, float x, bool inverse)
{
    if (h[C_MF_ON] == 0 && h[C_USER_ON] == 0)
        return x;
    const uint32_t B = corrBlockAt(range);
    const uint32_t n = capped(rdU16(h, B + CB_ACTIVE_N), kCorrCap);
    // Swapping the searched and the returned field turns the table round: measured to corrected
    // for gray to temperature, corrected to measured for the way back.
    return inverse ? correctWith(h, B + CB_ACTIVE, n, x, 4, 0) : correctWith(h, B + CB_ACTIVE, n, x, 0, 4);
}

// Lens and distance factors exist for lenses 0 and 1; lenses 2 and 3 use 1.0.
float lensFactor(const uint8_t *h)
{
    const uint32_t lens = h[P_LENS];
    return lens < 2 ? rdF32(h, kLensFactorSlot + 4 * lens) : 1.0f;
}

// Factor at x over n >= 2 points (key_i, factor_i), x clamped to the first and last key:
// linear between the two points around x, the upper point's factor on a segment of zero
// width. Keys are integers, the differences are taken exactly before the float steps.
template <class Key, class Factor>
float clampedSegment(uint32_t n, int64_t x, Key key, Factor f)
{
    if (x < key(0))
        x = key(0);
    else if (x > key(n - 1))
        x = key(n - 1);
    // Stops at the first key above x, so an x equal to an inner key opens the next segment and
    // gets exactly that key's factor. The search relies on ascending keys.
    uint32_t i = 1;
    while (i < n - 1 && !(key(i) > x))
        ++i;
    const int64_t dk = key(i) - key(i - 1);
    if (dk == 0)
        return f(i);
    // Keys 20 and 40 with factors 1.0 and 0.9 give 0.9 + 0.1 * 10 / 20 = 0.95 at x = 30.
    return f(i) + (f(i - 1) - f(i)) * float(key(i) - x) / float(dk);
}

float distanceFactor(const uint8_t *h, uint32_t D)
{
    const uint32_t n = capped(h[P_DIST_N], 10);
    const uint32_t lens = h[P_LENS];
    auto f = [&](uint32_t i) { return lens < 2 ? rdF32(h, kDistFactorSlot + kDistFactorSize * lens + 4 * i) : 1.0f; };
    auto dist = [&](uint32_t i) { return int64_t(rdU32(h, kDistPointSlot + 4 * i)); };
    // clampedSegment needs two points, so smaller counts are answered here: an empty table means
    // no loss, a single point holds for every distance.
    if (n == 0)
        return 1.0f;
    if (n == 1)
        return f(0);
    return clampedSegment(n, D, dist, f);
}

// Scales the distance loss by the loss at temperature T relative to point 3, the middle of the
// seven. Where hv equals hf(3) the result is tauD itself. With hv = 0.90, hf(3) = 0.95 and tauD =
// 0.98 it is 1 - 0.10 * 0.02 / 0.05 = 0.96.
float atmosphere(const uint8_t *h, float T, uint32_t D)
{
    auto k = [&](uint32_t i) { return int64_t(rdS16(h, P_ATM_KEYS + 2 * i)); };
    auto hf = [&](uint32_t i) { return rdF32(h, P_ATM_FACTORS + 4 * i); };
    const float hv = clampedSegment(7, truncI32(T), k, hf);
    const float tauD = distanceFactor(h, D);
    const float den = 1.0f - hf(3);
    if (den == 0.0f) // no reference attenuation: the distance part alone
        return tauD;
    return 1.0f - (1.0f - hv) * (1.0f - tauD) / den;
}

// Takes a first estimate from the inverse polynomial and improves it with one step along the slope
// of the forward polynomial over 4 degrees. If t0 = 30 maps to 1010, 34 maps to 1050 and s is
// 1000, the result is 30 - 4 * 10 / 40 = 29. A flat or non-finite slope keeps the estimate.
float signalToTemp(const uint8_t *h, uint32_t range, float s)
{
    const float t0 = polyS2T(h, range, s);
    const float p0 = polyT2S(h, range, t0);
    const float den = polyT2S(h, range, t0 + 4.0f) - p0;
    if (den == 0.0f || !std::isfinite(den))
        return t0;
    return t0 - 4.0f * (p0 - s) / den;
}

// With everything left at its default this is the ordinary conversion, where the version alone
// picks the path.
struct GrayRules {
    bool direct = false;       // c = gc + g - base whatever the version
    bool noGrayChange = false; // gray change taken as 0
    bool hotArea = false;      // atmospheric step applied with hotDistance
    uint32_t hotDistance = 0;
};

// tempToGray undoes these steps in reverse order, so a change to one of them needs the matching
// change there. out is written only on success.
int grayToTemp(const uint8_t *h, int16_t g, const GrayRules &rules, float &out)
{
    if (!validRange(h))
        return MT_RESULT_REFUSED;
    const uint32_t r = curRange(h), R = rangeAt(r);
    const uint32_t v = version(h);
    const int32_t gc = rules.noGrayChange ? 0 : rdS16(h, P_GRAY_CHANGE);
    const int32_t base = rdS16(h, R + R_BASE);
    const float lambda = lensFactor(h), tauL = rdF32(h, P_TRANS);
    const uint32_t D = rdU32(h, P_DISTANCE);

    int32_t c;
    // From version 1102 on, path losses are removed further down, on the temperature. Older
    // versions divide them out of the counts here, so applying both would correct twice.
    if (v >= 1102 || rules.direct) {
        c = wrap16(gc + int32_t(g) - base);
    } else {
        const float tau = distanceFactor(h, D) * lambda * tauL;
        float x = float(int32_t(g) - base) / tau;
        if (v == 1101)
            x = x + float(gc);
        else
            x = x - float(rdS16(h, R + R_DRIFT));
        if (!std::isfinite(x))
            return MT_RESULT_REFUSED;
        c = wrap16(truncI32(x));
    }
    // Counts above and below the base have separate ratios, which bring them to the scale that the
    // polynomials expect.
    const float scaled = float(c) * (c >= 0 ? rdF32(h, R + R_UP_REF_CUR) : rdF32(h, R + R_LOW_REF_CUR));
    if (!std::isfinite(scaled))
        return MT_RESULT_REFUSED;
    const int32_t s = wrap16(truncI32(scaled));
    float T = signalToTemp(h, r, float(s));
    if (T < -273.0f)
        T = -273.0f;
    // The reading is taken as eps parts of the object and 1 - eps parts of reflection at tr, the
    // mean of ambient and background. With eps 0.8, tr 20 and a reading of 36, (36 - 20 * 0.2) /
    // 0.8 = 40. The defaults 0.96 + 0.04 make eps 1, which removes the reflected part.
    const float eps = rdF32(h, P_EMISS) + rdF32(h, P_EMISS_OFF);
    const float tr = (rdF32(h, P_AMBIENT) + rdF32(h, P_BACKGROUND)) * 0.5f;
    T = (T - tr * (1.0f - eps)) / eps;
    if (!std::isfinite(T)) // zero emissivity: the clamps below would hide it
        return MT_RESULT_REFUSED;
    if (rdU32(h, P_OFFSET_ON) != 0)
        T = T + rdF32(h, R + R_USER_OFFSET);
    // The cap is twice the range's upper limit, 300 for the default 150. It comes before the
    // atmospheric step, which uses T as its lookup key.
    const float upper2 = 2.0f * rdF32(h, R + R_UPPER);
    if (T < -273.0f)
        T = -273.0f;
    if (T > upper2)
        T = upper2;
    if (v >= 1102 || rules.hotArea) {
        // Losses pull the reading toward the background, so the difference from the background is
        // divided, not T itself. With tbg 20, T 36 and a total factor of 0.8 the result is 20 + 16
        // / 0.8 = 40.
        const float tbg = rdF32(h, P_BACKGROUND);
        T = (T - tbg) / (atmosphere(h, T, rules.hotArea ? rules.hotDistance : D) * lambda * tauL) + tbg;
        if (!std::isfinite(T))
            return MT_RESULT_REFUSED;
    }
    T = correct(h, r, T, false);
    if (T < -273.0f)
        T = -273.0f;
    if (T > 5000.0f)
        T = 5000.0f;
    // NaN passes both clamps above, since each comparison with it is false.
    if (!std::isfinite(T)) // a zero divisor from the parameters
        return MT_RESULT_REFUSED;
    out = T;
    return MT_RESULT_OK;
}

// Walks grayToTemp backwards. From version 1102 on, the atmospheric factor is looked up at the
// target temperature here but at the attenuated one there, so a round trip comes close without
// being exact.
int tempToGray(const uint8_t *h, float T, bool noChangeNoDrift, int16_t &out)
{
    if (!validRange(h))
        return MT_RESULT_REFUSED;
    const uint32_t r = curRange(h), R = rangeAt(r);
    const uint32_t v = version(h);
    const float lambda = lensFactor(h), tauL = rdF32(h, P_TRANS);
    const uint32_t D = rdU32(h, P_DISTANCE);
    const float tbg = rdF32(h, P_BACKGROUND);

    T = correct(h, r, T, true);
    if (v >= 1102)
        T = atmosphere(h, T, D) * lambda * tauL * (T - tbg) + tbg;
    if (rdU32(h, P_OFFSET_ON) != 0)
        T = T - rdF32(h, R + R_USER_OFFSET);
    const float eps = rdF32(h, P_EMISS) + rdF32(h, P_EMISS_OFF);
    const float tr = (rdF32(h, P_AMBIENT) + rdF32(h, P_BACKGROUND)) * 0.5f;
    const float tm = tr * (1.0f - eps) + eps * T;
    // There is no count yet whose sign could choose the ratio, so tm is compared with the range's
    // split temperature, 50 by default.
    const float ratio = tm >= float(rdS16(h, R + R_SPLIT)) ? rdF32(h, R + R_UP_CUR_REF) : rdF32(h, R + R_LOW_CUR_REF);
    const float G = polyT2S(h, r, tm) * ratio;
    const float tau = distanceFactor(h, D) * lambda * tauL;
    const float gc = noChangeNoDrift ? 0.0f : float(rdS16(h, P_GRAY_CHANGE));
    const float drift = noChangeNoDrift ? 0.0f : float(rdS16(h, R + R_DRIFT));
    const float base = float(rdS16(h, R + R_BASE));
    float gray;
    // Each branch solves its counterpart in grayToTemp for g. Version 1101 has x = (g - base) /
    // tau + gc there, hence (G - gc) * tau + base here; the base is added last because it is
    // subtracted before the division.
    if (v >= 1102)
        gray = G - gc + base;
    else if (v == 1101)
        gray = (G - gc) * tau + base;
    else
        gray = (drift + G) * tau + base;
    if (!std::isfinite(gray))
        return MT_RESULT_REFUSED;
    out = wrap16(truncI32(gray));
    return MT_RESULT_OK;
}

// Gray change from a reference source of known temperature (measurement mode 136).
void referenceCorrection(uint8_t *h, float tRef, int32_t gRef)
{
    int16_t g1, g2;
    float t1;
    GrayRules rules;
    rules.direct = true;
    rules.noGrayChange = true;
    if (tempToGray(h, tRef, true, g1) != MT_RESULT_OK || grayToTemp(h, g1, rules, t1) != MT_RESULT_OK
        || tempToGray(h, tRef + (tRef - t1), true, g2) != MT_RESULT_OK)
        return; // not computable: the gray change stays
    wrS16(h, P_GRAY_CHANGE, int32_t(g2) - gRef);
}

int setTable(uint8_t *h, uint32_t nField, uint32_t tableField, const uint8_t *table, uint32_t length)
{
    // A length of 0 with a non-null pointer is accepted and empties the table. A multiple of 4
    // that is not a multiple of 8 loses its trailing half point: 20 bytes give 2 points.
    if (table == nullptr || length > 8 * kCorrCap || length % 4 != 0)
        return MT_RESULT_BAD_TABLE;
    if (curRange(h) >= 2)
        return MT_RESULT_REFUSED;
    // Only the current range's table changes, so the range has to be selected before the table is
    // set.
    const uint32_t B = corrBlockAt(curRange(h));
    const uint32_t n = length / 8;
    for (uint32_t i = 0; i < n; ++i) {
        wrF32(h, B + tableField + 8 * i, rdF32(table, 8 * i));
        wrF32(h, B + tableField + 8 * i + 4, rdF32(table, 8 * i + 4));
    }
    wrU16(h, B + nField, n);
    rebuildActive(h);
    // The handle stays a complete block: its directory names the correction set.
    wrU32(h, kHeaderSize + 8 * 6, 6);
    wrU16(h, kHeaderSize + 8 * 6 + 4, kCorrSlot);
    wrU16(h, kHeaderSize + 8 * 6 + 6, kCorrSize);
    // The count is raised but never lowered: entry 6 is the seventh, so a smaller count would
    // leave it out.
    if (rdU32(h, 32) < 7)
        wrU32(h, 32, 7);
    return MT_RESULT_OK;
}

// The readings are stored in any case; the derived terms follow only when the current range is
// valid.
void storeSensors(uint8_t *h, uint32_t rawAt, uint32_t degAt, const int16_t raw[6], const float degrees[6])
{
    for (uint32_t i = 0; i < 6; ++i) {
        wrS16(h, rawAt + 2 * i, raw[i]);
        wrF32(h, degAt + 4 * i, degrees[i]);
    }
    if (validRange(h))
        evaluateTerms(h, curRange(h));
}

} // namespace

int open(uint8_t *h, const uint8_t *block)
{
    BlockView view;
    if (!openBlockView(block, 7, view))
        return refuse(h);
    // Defaults go in before any copying, so a section that the block lacks keeps usable values.
    writeDefaults(h);
    copyHeader(view, h);
    for (uint32_t i = 0; i < view.dirCount; ++i) {
        const SectionEntry e = sectionEntry(view, i);
        uint32_t slot, size, n = 1;
        switch (e.type) {
        case 0: slot = kParamSlot; size = kParamSize; break;
        case 1: slot = kSensorSlot; size = kSensorSize; break;
        case 2: slot = kLensFactorSlot; size = kLensFactorSize; break;
        case 3: slot = kDistPointSlot; size = kDistPointSize; break;
        case 4: slot = kDistFactorSlot; size = kDistFactorSize; n = 2; break;
        case 5: slot = kRangeSlot; size = kRangeSize; n = 2; break;
        case 6: slot = kCorrSlot; size = kCorrSize; break;
        // Unknown section types are skipped before the usability check, so they do not make the
        // block refused.
        default: continue;
        }
        if (!sectionUsable(view, e, kMemSize))
            return refuse(h);
        copySection(view, e, i, h, slot, size, n);
        if (e.type == 0) {
            // A range index or lens out of bounds falls back to 0, while a count that is too large
            // is cut to its capacity. The span loop below relies on P_RANGE_N being at most 2.
            if (h[P_CUR_RANGE] >= 2)
                h[P_CUR_RANGE] = 0;
            if (h[P_RANGE_N] > 2)
                h[P_RANGE_N] = 2;
            if (h[P_LENS] >= 4)
                h[P_LENS] = 0;
            if (h[P_DIST_N] > 10)
                h[P_DIST_N] = 10;
        }
    }
    for (uint32_t r = 0; r < 2; ++r) {
        const uint32_t R = rangeAt(r);
        // Capped ahead of the polynomial and term evaluation below, so that no count there exceeds
        // its table.
        h[R + R_G1_N] = uint8_t(capped(h[R + R_G1_N], kG1Cap));
        h[R + R_POLY_N] = uint8_t(capped(h[R + R_POLY_N], kPolyCap));
        h[R + R_G2_N] = uint8_t(capped(h[R + R_G2_N], kG2Cap));
        h[R + R_G3_N] = uint8_t(capped(h[R + R_G3_N], kG3Cap));
    }
    rebuildActive(h);
    for (uint32_t r = 0; r < h[P_RANGE_N]; ++r) {
        const uint32_t R = rangeAt(r);
        // The reference spans are signal differences from the mid reference temperature. They are
        // computed from the polynomials now in h, so values that the block brought in these two
        // fields are replaced.
        const float mid = polyT2S(h, r, float(rdS16(h, R + R_MID_REF)));
        wrS16(h, R + R_UP_SPAN_REF, truncI32(polyT2S(h, r, float(rdS16(h, R + R_HIGH_REF))) - mid));
        wrS16(h, R + R_LOW_SPAN_REF, truncI32(polyT2S(h, r, float(rdS16(h, R + R_LOW_REF))) - mid));
    }
    // Catches a range count of 0 and a current index not below the count. An opened handle
    // therefore starts with a valid range.
    if (!validRange(h))
        return refuse(h);
    evaluateTerms(h, curRange(h));
    return MT_RESULT_OK;
}

int getInstrumentInfo(const uint8_t *h, MtInstrumentInfo *info)
{
    if (curRange(h) >= 2)
        return MT_RESULT_REFUSED;
    const uint32_t R = rangeAt(curRange(h));
    MtInstrumentInfo out;
    headerInfo(h, out);
    out.currentRange = h[P_CUR_RANGE];
    out.rangeCount = h[P_RANGE_N];
    out.currentLens = h[P_LENS];
    out.humidity = h[P_HUMIDITY];
    out.upperTemper = rdF32(h, R + R_UPPER);
    out.lowerTemper = rdF32(h, R + R_LOWER);
    out.emissivity = rdF32(h, P_EMISS);
    out.ambientTemper = rdF32(h, P_AMBIENT);
    out.backgroundTemper = rdF32(h, P_BACKGROUND);
    out.distance = int32_t(rdU32(h, P_DISTANCE));
    // This is the current range's own copy; the conversions read P_TRANS instead.
    out.lensTransmission = rdF32(h, R + R_TRANS_COPY);
    std::memcpy(info, &out, sizeof out);
    return MT_RESULT_OK;
}

int getDataVersion(const uint8_t *h)
{
    // The version itself is the return value, so 3000 and above are answered with the refusal
    // code.
    const uint32_t v = version(h);
    return v < 3000 ? int(v) : MT_RESULT_REFUSED;
}

int grayToTemper(uint8_t *h, float *temperature, int16_t gray)
{
    float t;
    const int rc = grayToTemp(h, gray, GrayRules(), t);
    if (rc == MT_RESULT_OK)
        *temperature = t;
    return rc;
}

int temperToGray(uint8_t *h, int16_t *gray, float temperature)
{
    int16_t g;
    const int rc = tempToGray(h, temperature, false, g);
    if (rc == MT_RESULT_OK)
        *gray = g;
    return rc;
}

int areaGrayToTemper(uint8_t *h, float *temperature, const int16_t *frame, uint32_t x, uint32_t y)
{
    // Any width other than 640 is treated as a 384 by 288 frame.
    const bool wide = rdU32(h, H_IMAGE_WIDTH) == 640;
    const int32_t w = wide ? 640 : 384, hgt = wide ? 480 : 288;
    if (x >= uint32_t(w) || y >= uint32_t(hgt))
        return MT_RESULT_BAD_PIXEL;
    const int32_t g = frame[size_t(y) * size_t(w) + x];
    if (version(h) < 1300)
        return grayToTemper(h, temperature, int16_t(g));
    if (!validRange(h))
        return MT_RESULT_REFUSED;

    // Small hot areas look cooler from far away: count the hot pixels around (x, y) and
    // take the distance at which a spot of that size fills the reference pixel count.
    int32_t margin = g >= 0 ? (g >> 2) : -int32_t(~(~uint32_t(g) >> 2));
    if (margin < 0)
        margin = -margin;
    if (margin < 50)
        margin = 50;
    // Pixels count as hot down to a quarter of the gray value below it, or 50 if that is more:
    // 1000 gives a threshold of 750, -1000 gives -1250, and 100 gives 50.
    const int32_t threshold = wrap16(g - margin);
    // The window is clipped to the frame and its end bounds are exclusive, so a reach of 16 covers
    // at most 32 by 32 = 1024 pixels.
    auto count = [&](int32_t reach, int32_t step) {
        const int32_t r0 = int32_t(y) - reach > 0 ? int32_t(y) - reach : 0;
        const int32_t r1 = int32_t(y) + reach < hgt - 1 ? int32_t(y) + reach : hgt - 1;
        const int32_t c0 = int32_t(x) - reach > 0 ? int32_t(x) - reach : 0;
        const int32_t c1 = int32_t(x) + reach < w - 1 ? int32_t(x) + reach : w - 1;
        uint32_t k = 0;
        for (int32_t row = r0; row < r1; row += step)
            for (int32_t col = c0; col < c1; col += step)
                if (frame[size_t(row) * size_t(w) + size_t(col)] > threshold)
                    ++k;
        return k;
    };
    uint32_t k = count(16, 1);
    // More than a quarter of the small window is hot, so the spot may reach beyond it and a wider
    // window is counted. Step 2 in both directions samples one pixel in four, hence the factor 4.
    if (k > 256)
        k = 4 * count(70, 2);
    // k is a divisor below.
    if (k == 0)
        k = 1;
    const float scale = float(rdU32(h, P_HOT_SCALE));
    const float refCount = float(rdU32(h, P_HOT_REFCOUNT));
    // Fewer hot pixels mean a longer distance: with scale 10 and refCount 400, k = 100 gives 20
    // and k = 4 gives 100. If both parameters are still at their zero defaults, the minimum of 3
    // applies.
    uint32_t dEff = truncU32(scale * std::sqrt(refCount / float(k)));
    if (dEff < 3)
        dEff = 3;
    GrayRules rules;
    rules.direct = true;
    rules.hotArea = true;
    rules.hotDistance = dEff;
    float t;
    const int rc = grayToTemp(h, int16_t(g), rules, t);
    if (rc == MT_RESULT_OK)
        *temperature = t;
    return rc;
}

int setAmbient(uint8_t *h, float v)
{
    return setF32Field(h, P_AMBIENT, v);
}

int setBackground(uint8_t *h, float v)
{
    return setF32Field(h, P_BACKGROUND, v);
}

// Writes the value used by the conversions together with the current range's copy that
// getInstrumentInfo reports, so the two agree. Zero is accepted here, but grayToTemper then
// refuses because the loss factor becomes 0.
int setLensTrans(uint8_t *h, float v)
{
    if (!validRange(h))
        return MT_RESULT_REFUSED;
    wrF32(h, P_TRANS, v);
    wrF32(h, rangeAt(curRange(h)) + R_TRANS_COPY, v);
    return MT_RESULT_OK;
}

int setDistance(uint8_t *h, int v)
{
    wrU32(h, P_DISTANCE, uint32_t(v));
    return MT_RESULT_OK;
}

int setHumidity(uint8_t *h, int v)
{
    return setU8Field(h, P_HUMIDITY, v);
}

int setEmissivity(uint8_t *h, float v)
{
    return setEmissivityField(h, P_EMISS, v);
}

// Added to the emissivity in both conversions, and the sum is not limited: 0.96 with a revision of
// 0.04 works as 1.0.
int setEmissRevise(uint8_t *h, float v)
{
    return setF32Field(h, P_EMISS_OFF, v);
}

// Kept per range, so a switch of range brings in that range's own offset. It counts only while
// P_OFFSET_ON is nonzero.
int setUserTemperRevise(uint8_t *h, float v)
{
    if (!validRange(h))
        return MT_RESULT_REFUSED;
    wrF32(h, rangeAt(curRange(h)) + R_USER_OFFSET, v);
    return MT_RESULT_OK;
}

// Can only reduce the handle to a single range; 2 is refused. Just the low byte of n is compared,
// and a current range of 1 falls back to 0 because it would no longer be valid.
int setStallNum(uint8_t *h, int n)
{
    if (curRange(h) >= 2)
        return MT_RESULT_REFUSED;
    if ((uint32_t(n) & 0xffu) != 1)
        return MT_RESULT_BAD_RANGE;
    h[P_RANGE_N] = 1;
    if (curRange(h) >= 1)
        h[P_CUR_RANGE] = 0;
    return MT_RESULT_OK;
}

// The base gray and the spans are refreshed for the new range before its terms are evaluated.
// Their results are not checked here, so the switch itself reports success even if a refresh
// fails.
int setStallValue(uint8_t *h, int index)
{
    if (index < 0 || index >= 2 || index >= int(h[P_RANGE_N]))
        return MT_RESULT_BAD_RANGE;
    h[P_CUR_RANGE] = uint8_t(index);
    const uint32_t r = uint32_t(index);
    refreshBaseGray(h, r);
    refreshSpans(h, r);
    evaluateTerms(h, r);
    return MT_RESULT_OK;
}

int setLensType(uint8_t *h, int lens)
{
    if (lens < 0 || lens > 3)
        return MT_RESULT_BAD_LENS;
    h[P_LENS] = uint8_t(lens);
    return MT_RESULT_OK;
}

// The stored temperature is cut to tenths, 36.67 to 36.6, while the correction run here uses the
// full value. A later setMtMode works from the stored one.
int setReferTemperGray(uint8_t *h, float temperature, int gray)
{
    wrS16(h, P_REF_TEMP, toTenths(temperature));
    wrS16(h, P_REF_GRAY, gray);
    if (h[P_MODE] == MT_MODE_REFERENCE_SOURCE)
        referenceCorrection(h, temperature, gray);
    return MT_RESULT_OK;
}

// Entering the reference-source mode recomputes the gray change from the stored reference, so the
// reference may be set before or after the mode.
int setMtMode(uint8_t *h, int mode)
{
    if (mode >= 137)
        return MT_RESULT_BAD_MODE;
    wrU8(h, P_MODE, uint32_t(mode));
    if (h[P_MODE] == MT_MODE_REFERENCE_SOURCE)
        referenceCorrection(h, tenthsAt(h, P_REF_TEMP), rdS16(h, P_REF_GRAY));
    return MT_RESULT_OK;
}

// Clears the user flag as well, so userTREnable has to be called after this one.
int mfTREnable(uint8_t *h, int on)
{
    wrU8(h, C_MF_ON, uint32_t(on));
    wrU8(h, C_USER_ON, 0);
    rebuildActive(h);
    return MT_RESULT_OK;
}

int userTREnable(uint8_t *h, int on)
{
    wrU8(h, C_USER_ON, uint32_t(on));
    rebuildActive(h);
    return MT_RESULT_OK;
}

int setMfTR(uint8_t *h, const uint8_t *table, uint32_t length)
{
    return setTable(h, CB_MF_N, CB_MF, table, length);
}

int setUserTR(uint8_t *h, const uint8_t *table, uint32_t length)
{
    return setTable(h, CB_USER_N, CB_USER, table, length);
}

// Written as a negated test so that NaN is refused too. -2 is accepted, 2 is not.
int setTemperRise(uint8_t *h, float v)
{
    if (!(v >= -2.0f && v < 2.0f))
        return MT_RESULT_BAD_RISE;
    wrF32(h, P_RISE, v);
    return MT_RESULT_OK;
}

int setGrayChange(uint8_t *h, int v)
{
    return setGrayChangeField(h, P_MODE, P_GRAY_CHANGE, v);
}

int setSensorNormal(uint8_t *h, const int16_t raw[6], const float degrees[6])
{
    storeSensors(h, S_RAW_NORMAL, S_NORMAL, raw, degrees);
    return MT_RESULT_OK;
}

int setSensorAfterShutter(uint8_t *h, const int16_t raw[6], const float degrees[6])
{
    storeSensors(h, S_RAW_SHUTTER, S_SHUTTER, raw, degrees);
    return MT_RESULT_OK;
}

// Only the low byte of index counts: 256 reads range 0, while -1 becomes 255 and is refused.
int getTemperRange(const uint8_t *h, int index, float *lower, float *upper)
{
    const uint32_t idx = uint32_t(index) & 0xffu;
    if (idx >= 2 || idx >= h[P_RANGE_N])
        return MT_RESULT_BAD_RANGE;
    *lower = rdF32(h, rangeAt(idx) + R_LOWER);
    *upper = rdF32(h, rangeAt(idx) + R_UPPER);
    return MT_RESULT_OK;
}

int getAmbient(const uint8_t *h, float *v)
{
    return getF32Field(h, P_AMBIENT, v);
}

int getBackground(const uint8_t *h, float *v)
{
    return getF32Field(h, P_BACKGROUND, v);
}

int getDistance(const uint8_t *h, int *v)
{
    *v = int(rdU32(h, P_DISTANCE));
    return MT_RESULT_OK;
}

int getHumidity(const uint8_t *h, char *v)
{
    return getU8Field(h, P_HUMIDITY, v);
}

int getEmissivity(const uint8_t *h, float *v)
{
    return getF32Field(h, P_EMISS, v);
}

int getEmissRevise(const uint8_t *h, float *v)
{
    return getF32Field(h, P_EMISS_OFF, v);
}

int getUserTemperRevise(const uint8_t *h, float *v)
{
    if (!validRange(h))
        return MT_RESULT_REFUSED;
    *v = rdF32(h, rangeAt(curRange(h)) + R_USER_OFFSET);
    return MT_RESULT_OK;
}

int getStallNum(const uint8_t *h, char *v)
{
    if (curRange(h) > 1)
        return MT_RESULT_REFUSED;
    *v = char(h[P_RANGE_N]);
    return MT_RESULT_OK;
}

int getStallValue(const uint8_t *h, int *v)
{
    *v = int(curRange(h));
    return MT_RESULT_OK;
}

int getLensType(const uint8_t *h, int *v)
{
    *v = int(h[P_LENS]);
    return MT_RESULT_OK;
}

int refreshInstrumentTemper(uint8_t *h)
{
    if (!validRange(h))
        return MT_RESULT_REFUSED;
    return refreshSpans(h, curRange(h)) ? MT_RESULT_OK : MT_RESULT_REFUSED;
}

// The qualified call picks the overload that takes a range; its failure is reported here, unlike
// in setStallValue.
int refreshBaseGray(uint8_t *h)
{
    if (!validRange(h))
        return MT_RESULT_REFUSED;
    return mt::a::refreshBaseGray(h, curRange(h)) ? MT_RESULT_OK : MT_RESULT_REFUSED;
}

} // namespace mt::a
