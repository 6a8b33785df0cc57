/*
 * Converts image gray values to temperatures and back, working on a handle that is one flat byte
 * block of header, parameters, working tables and lens records. open copies the sections of a
 * calibration block into it and then derives the working tables from the current lens. The
 * conversions read these tables, so a changed input shows up only after the matching rebuild:
 * refresh for the gray curve, rebuildActive for the correction, rebuildDistance for the distance
 * gain. Temperatures are computed in tenths of a degree and transmissions in 1/1024.
 */
#include "MtModelB.h"

#include "MtBlockCopy.h"
#include "MtBytes.h"
#include "MtHandleFields.h"

namespace mt::b {
namespace {

constexpr uint32_t kTag = 0x11833727u;

// Handle layout: header and directory, parameter section, working-table section, lens
// records. Offsets are handle offsets.
constexpr uint32_t kParamSlot = 60, kParamSize = 384;
// The sections follow each other without gaps: 60 + 384 = 444 and 444 + 340 = 784. The lens
// records come last, so a handle with fewer lenses simply ends earlier.
constexpr uint32_t kWorkSlot = 444, kWorkSize = 340;
constexpr uint32_t kLensSlot = 784, kLensSize = 788;

// P_ and W_ are offsets from the start of the handle; the L_ offsets below need the base from
// lensAt added.
enum : uint32_t {
    P_LENS_COUNT = 64,
    P_CUR_LENS = 65,
    P_HUMIDITY = 66,
    P_MODE = 67,
    P_TINT_INDEX = 68,
    P_MF_ON = 69,
    P_USER_ON = 70,
    P_OFFSET_ON = 71,
    P_T_NORMAL = 88,
    P_T_SHUTTER = 100,
    P_AMBIENT = 112,
    P_BACKGROUND = 114,
    P_REF_GAIN = 116,
    P_RANGE_GAIN = 118,
    P_GRAY_CHANGE = 120,
    P_REF_TEMP = 122,
    P_REF_GRAY = 124,
    P_REF_CURVE_GRAY = 126,
    P_ACTIVE_N = 132,
    P_USER_OFFSET = 134,
    P_WDIST_N = 136,
    P_TRANS = 138,
    P_RESP_FACTOR = 140,
    P_DISTANCE = 172,
    P_EMISS = 180,
    P_EMISS_OFF = 184,
};
// Twenty curve points of 8 bytes, sixteen correction pairs of 4 and ten distance pairs of 4 fill
// 520 to 784 exactly, so no table can grow without moving the lens records.
enum : uint32_t { W_CURVE = 520, W_ACTIVE = 680, W_DIST = 744 };
// Offsets inside a lens record.
enum : uint32_t {
    L_NAME = 4,
    L_P1 = 20,
    L_P2 = 22,
    L_RANGE_N = 36,
    L_CUR_RANGE = 37,
    L_TDIFF_N = 38,
    L_DGAIN_N = 40,
    L_TDIFF_REF = 42,
    L_RISE = 44,
    L_RISE_GRAY = 46,
    L_RISE_N = 48,
    L_CURVE_N = 50,
    L_RESP_N = 52,
    L_CALI_N = 54,
    L_DCAL_N = 56,
    L_RISE_TAB = 186,
    L_CURVE = 212,
    L_RESP = 372,
    L_CALI = 444,
    L_RANGES = 516,
    L_MF_N = 564,
    L_USER_N = 566,
    L_MF = 568,
    L_USER = 632,
    L_DCAL = 696,
    L_TDIFF = 716,
    L_DGAIN = 748,
};
// Table capacities: every loop is bounded by these as well as by the stored counts.
constexpr uint32_t kCurveCap = 20, kCorrCap = 16, kDistCap = 10, kTdiffCap = 8, kRiseCap = 6,
                   kRespCap = 6, kCaliCap = 6, kDcalCap = 5, kRangeCap = 6;
// Limits of a result: -273.5 and 3500.0 degrees.
constexpr int32_t kMinTenths = -2735, kMaxTenths = 35000;

// Halves with rounding towards minus infinity, without right-shifting a negative value: -3 gives
// ~(2 >> 1) = -2.
int32_t sar1(int32_t v) { return v >= 0 ? (v >> 1) : int32_t(~(~uint32_t(v) >> 1)); }

uint32_t lensCount(const uint8_t *h) { return h[P_LENS_COUNT]; }
uint32_t curLens(const uint8_t *h) { return h[P_CUR_LENS]; }
// A lens selection is valid when the block has at most four lenses and the current one
// is among them (a four-lens block is legal and must convert).
bool validLens(const uint8_t *h) { return lensCount(h) <= kMaxLenses && curLens(h) < lensCount(h); }
uint32_t lensAt(uint32_t i) { return kLensSlot + kLensSize * i; }
uint32_t curLensBase(const uint8_t *h) { return lensAt(curLens(h)); }
// Reads the lens record, so the lens selection must have been checked first.
uint32_t curRange(const uint8_t *h) { return h[curLensBase(h) + L_CUR_RANGE]; }

int32_t tInternal(const uint8_t *h)
{
    // An index outside the six sensor readings falls back to the first one.
    uint32_t idx = h[P_TINT_INDEX];
    return rdS16(h, P_T_NORMAL + 2 * (idx < 6 ? idx : 0));
}

// Lookup of points (key_i, value_i) with ascending keys: extrapolation below the first
// point, the last value above the last point, linear interpolation between.
template <class Key, class Val>
int32_t lookup(uint32_t n, int32_t x, Key key, Val val)
{
    if (n == 0)
        return 0;
    if (n == 1)
        return val(0);
    // Below the first point the line through the first two is continued: with points (100, 500)
    // and (200, 700), x = 50 gives 500 + (-200 * -50) / -100 = 400. Equal or descending keys give
    // the first value instead, which also keeps the divisor from being zero.
    if (x <= key(0)) {
        if (key(0) < key(1))
            return add32(val(0), div32(mul32(sub32(val(0), val(1)), sub32(x, key(0))),
                                       sub32(key(0), key(1))));
        return val(0);
    }
    const uint32_t last = n - 1;
    // With ascending keys this returns the last value; the slope is used only when the last two
    // keys descend.
    if (x >= key(last)) {
        if (key(last) < key(last - 1))
            return add32(val(last), div32(mul32(sub32(val(last), val(last - 1)), sub32(x, key(last))),
                                          sub32(key(last), key(last - 1))));
        return val(last);
    }
    // The scan stops at the last point at the latest. For the points above, x = 150 ends at i = 1
    // and gives 700 + (-50 * -200) / -100 = 600.
    uint32_t i = 1;
    while (i < last && x > key(i))
        ++i;
    if (key(i - 1) < key(i))
        return add32(val(i), div32(mul32(sub32(x, key(i)), sub32(val(i - 1), val(i))),
                                   sub32(key(i - 1), key(i))));
    return val(i);
}

// The working curve has no count of its own: refresh copies as many points as the current lens's
// curve holds, so this count fits the table only after a refresh for that lens.
uint32_t workingCurveCount(const uint8_t *h) { return capped(rdU16(h, curLensBase(h) + L_CURVE_N), kCurveCap); }

// Takes temperature as the key, while curveTemp reads the same points with gray as the key; both
// columns therefore have to ascend.
int32_t curveGray(const uint8_t *h, int32_t t)
{
    return lookup(
        workingCurveCount(h), t, [&](uint32_t i) { return int32_t(rdS16(h, W_CURVE + 8 * i)); },
        [&](uint32_t i) { return rdS32(h, W_CURVE + 8 * i + 4); });
}

int16_t curveTemp(const uint8_t *h, int32_t g)
{
    return wrap16(lookup(
        workingCurveCount(h), g, [&](uint32_t i) { return rdS32(h, W_CURVE + 8 * i + 4); },
        [&](uint32_t i) { return int32_t(rdS16(h, W_CURVE + 8 * i)); }));
}

// Reads the calibration curve in the lens record itself. refresh builds the working curve from it,
// so curveGray cannot take its place there.
int32_t lensGray(const uint8_t *h, uint32_t L, int32_t t)
{
    return lookup(
        capped(rdU16(h, L + L_CURVE_N), kCurveCap), t,
        [&](uint32_t i) { return int32_t(rdS16(h, L + L_CURVE + 8 * i)); },
        [&](uint32_t i) { return rdS32(h, L + L_CURVE + 8 * i + 4); });
}

// Responsivity R(t) over the lens's responsivity table.
int32_t responsivity(const uint8_t *h, uint32_t L, int32_t t)
{
    // Entries are 12 bytes: the key temperature at 0 and the value at 8. refresh takes two further
    // temperatures of the first entry from 4 and 6.
    return lookup(
        capped(rdU16(h, L + L_RESP_N), kRespCap), t,
        [&](uint32_t i) { return int32_t(rdS16(h, L + L_RESP + 12 * i)); },
        [&](uint32_t i) { return rdS32(h, L + L_RESP + 12 * i + 8); });
}

// Recomputes rise, responsivity factor, working curve and computed reference gray of the
// current lens. Returns false when a divisor from the tables was zero; the values that
// could not be computed keep what they held.
bool refresh(uint8_t *h)
{
    // The steps depend on each other: the rise of step 1 and the factor of step 2 go into the
    // curve of step 3, and step 4 reads that new curve.
    bool ok = true;
    const uint32_t L = curLensBase(h);
    const int32_t tInt = tInternal(h);

    // 1. Temperature rise at the internal temperature and its gray change.
    {
        const uint32_t n = capped(rdU16(h, L + L_RISE_N), kRiseCap);
        auto k = [&](uint32_t i) { return int32_t(rdS16(h, L + L_RISE_TAB + 4 * i)); };
        auto r = [&](uint32_t i) { return int32_t(rdS16(h, L + L_RISE_TAB + 4 * i + 2)); };
        int32_t rise = 0;
        if (n == 1) {
            rise = r(0);
        } else if (n >= 2) {
            // i picks the upper end of the segment, and outside the table the end segment is
            // continued. With (100, 10) and (300, 30), an internal temperature of 200 gives 30 +
            // 20 * -100 / 200 = 20.
            uint32_t i = 1;
            if (n >= 3)
                while (i < n - 1 && tInt >= k(i))
                    ++i;
            const int32_t dk = sub32(k(i), k(i - 1));
            rise = dk ? add32(r(i), div32(mul32(sub32(r(i), r(i - 1)), sub32(tInt, k(i))), dk)) : r(i);
        }
        wrS16(h, L + L_RISE, rise);
        // Read back so that the sum below uses the rise as stored in 16 bits, the value the later
        // steps see.
        const int32_t rise16 = rdS16(h, L + L_RISE);
        // Uses the working curve as it stands before step 3 rewrites it; moving this line below
        // that step changes the result.
        wrS16(h, L + L_RISE_GRAY, sub32(curveGray(h, add32(tInt, rise16)), curveGray(h, tInt)));
    }
    const int32_t rise = rdS16(h, L + L_RISE);

    // 2. Responsivity factor from the calibration entries.
    const uint32_t nCali = rdU16(h, L + L_CALI_N);
    // The count is not capped here: with no entries, or more than six, the step is left out and
    // P_RESP_FACTOR keeps its value.
    if (nCali >= 1 && nCali <= kCaliCap) {
        // gB - gA is the gray span on the lens curve between two temperatures kept in the first
        // responsivity entry; each calibration entry is scaled to it.
        const int32_t gA = lensGray(h, L, rdS16(h, L + L_RESP + 4));
        const int32_t gB = lensGray(h, L, rdS16(h, L + L_RESP + 6));
        const int32_t refGain = rdU16(h, P_REF_GAIN);
        int32_t q[kCaliCap] = {};
        int32_t keys[kCaliCap] = {};
        bool complete = true;
        for (uint32_t k = 0; k < nCali; ++k) {
            const uint32_t E = L + L_CALI + 12 * k;
            const int32_t w = rdU16(h, E + 2);
            // A zero cannot be divided by, so the loop ends and the factor stays as it was; this
            // case leaves ok unchanged.
            if (w == 0) {
                complete = false;
                break;
            }
            const int32_t g1 = lensGray(h, L, rdS16(h, E + 4));
            const int32_t g2 = lensGray(h, L, rdS16(h, E + 6));
            const int32_t dg = sub32(g2, g1);
            if (dg == 0) {
                complete = false;
                ok = false;
                break;
            }
            // The value at offset 8 is scaled by refGain / w and then by the ratio of the two gray
            // spans. With refGain 2000, w 1000, value 50, gB - gA = 300 and dg = 100 this gives
            // 100, then 300.
            const int32_t rk = div32(mul32(div32(mul32(refGain, rdS32(h, E + 8)), w), sub32(gB, gA)), dg);
            int32_t ck = responsivity(h, L, rdS16(h, E));
            if (ck == 0)
                ck = 1;
            // The ratio of this result to the responsivity at the entry's temperature, in 1/1024.
            // A zero responsivity was replaced by one to keep the division defined.
            q[k] = div32(mul32(rk, 1024), ck);
            keys[k] = rdS16(h, E);
        }
        const int32_t dAB = sub32(gB, gA);
        if (complete && dAB == 0)
            ok = false;
        if (complete && dAB != 0) {
            // Above the last key the last ratio holds; below the first key the loop stops at i = 1
            // and continues the line of the first segment.
            int32_t qT = q[nCali - 1];
            if (nCali == 1) {
                qT = q[0];
            } else {
                for (uint32_t i = 1; i < nCali; ++i) {
                    if (tInt <= keys[i]) {
                        const int32_t dk = sub32(keys[i], keys[i - 1]);
                        qT = dk ? add32(q[i - 1], div32(mul32(sub32(tInt, keys[i - 1]), sub32(q[i], q[i - 1])), dk))
                                : q[i];
                        break;
                    }
                }
            }
            // Clearing the low ten bits rounds the product down to a multiple of 1024 before the
            // division, for example 4500 to 4096.
            const int32_t num = int32_t(uint32_t(mul32(qT, responsivity(h, L, tInt))) & ~1023u);
            wrU16(h, P_RESP_FACTOR, uint32_t(div32(num, dAB)));
        }
    }

    // 3. Working curve from the lens's calibration curve.
    const int32_t refGain = rdU16(h, P_REF_GAIN);
    // Without a reference gain there is no scale, so the old curve stays in place.
    if (refGain == 0) {
        ok = false;
    } else {
        // g0 is the gray at the internal temperature plus the rise, so the working curve is zero
        // there and its grays count up and down from that point.
        const int32_t g0 = lensGray(h, L, add32(tInt, rise));
        // d is the curve's scale in 1/1024. With equal gains and a factor of 2048, a point 100
        // above g0 becomes (100 * 2048) >> 10 = 200.
        const int32_t d = div32(mul32(rdU16(h, P_RANGE_GAIN), rdU16(h, P_RESP_FACTOR)), refGain);
        const uint32_t n = capped(rdU16(h, L + L_CURVE_N), kCurveCap);
        for (uint32_t i = 0; i < n; ++i) {
            wrS16(h, W_CURVE + 8 * i, rdS16(h, L + L_CURVE + 8 * i));
            wrS32(h, W_CURVE + 8 * i + 4, sar10(mul32(sub32(rdS32(h, L + L_CURVE + 8 * i + 4), g0), d)));
        }
    }

    // 4. Computed reference gray for the reference-source mode.
    if (h[P_MODE] == MT_MODE_REFERENCE_SOURCE)
        wrS16(h, P_REF_CURVE_GRAY, curveGray(h, rdS16(h, P_REF_TEMP)));
    return ok;
}

// Active correction table from the current lens's factory and user tables.
void rebuildActive(uint8_t *h)
{
    const uint32_t L = curLensBase(h);
    // The active table takes its points from the factory table, so with no factory points it is
    // empty and correct returns its input, whatever the user table holds.
    const uint32_t nF = capped(rdU16(h, L + L_MF_N), kCorrCap);
    const uint32_t nU = capped(rdU16(h, L + L_USER_N), kCorrCap);
    const bool mfOn = h[P_MF_ON] != 0, userOn = h[P_USER_ON] != 0;
    auto uc = [&](uint32_t i) { return int32_t(rdS16(h, L + L_USER + 4 * i)); };
    auto um = [&](uint32_t i) { return int32_t(rdS16(h, L + L_USER + 4 * i + 2)); };
    auto user = [&](int32_t x) -> int32_t {
        if (nU == 0)
            return x;
        if (nU == 1)
            return add32(x, sub32(uc(0), um(0)));
        uint32_t i = 1;
        while (i < nU - 1 && x > um(i))
            ++i;
        const int32_t d = sub32(um(i), um(i - 1));
        // Measured values within 0.4 degree of each other give no usable slope; the test also
        // excludes a zero divisor.
        if (d >= -4 && d <= 4)
            return x;
        // For user points (corrected 510, measured 500) and (1020, 1000), x = 750 gives 510 + 250
        // * 510 / 500 = 765.
        return wrap16(add32(uc(i - 1), div32(mul32(sub32(x, um(i - 1)), sub32(uc(i), uc(i - 1))), d)));
    };
    for (uint32_t i = 0; i < nF; ++i) {
        const int32_t fc = rdS16(h, L + L_MF + 4 * i);
        const int32_t fm = rdS16(h, L + L_MF + 4 * i + 2);
        // With the factory flag off both columns get the same value, so the table maps a
        // temperature to itself. With both flags on, the factory's corrected value goes through
        // the user table, which chains the two corrections into one.
        int32_t c = fc, m = fc;
        if (mfOn) {
            m = fm;
            if (userOn)
                c = user(fc);
        }
        wrS16(h, W_ACTIVE + 4 * i, c);
        wrS16(h, W_ACTIVE + 4 * i + 2, m);
    }
    wrU16(h, P_ACTIVE_N, nF);
}

// Correction of a temperature (tenths) through the active table; `inverse` swaps the
// roles of corrected and measured.
int32_t correct(const uint8_t *h, int32_t x, bool inverse)
{
    if (h[P_MF_ON] == 0 && h[P_USER_ON] == 0)
        return x;
    const uint32_t n = capped(rdU16(h, P_ACTIVE_N), kCorrCap);
    if (n == 0)
        return x;
    // Offset 0 of a pair is the corrected value and 2 the measured one. The pair (1010, 1000)
    // alone turns 1000 into 1010, and with inverse set 1010 into 1000.
    const uint32_t to = inverse ? 2 : 0, from = inverse ? 0 : 2;
    auto a = [&](uint32_t i) { return int32_t(rdS16(h, W_ACTIVE + 4 * i + to)); };
    auto b = [&](uint32_t i) { return int32_t(rdS16(h, W_ACTIVE + 4 * i + from)); };
    if (n == 1)
        return add32(x, sub32(a(0), b(0)));
    uint32_t i = 1;
    while (i < n - 1 && x > b(i))
        ++i;
    const int32_t d = sub32(b(i), b(i - 1));
    // Points too close for a slope: the offset of the lower one is applied.
    if (d >= -4 && d <= 4)
        return add32(x, sub32(a(i - 1), b(i - 1)));
    return add32(a(i - 1), div32(mul32(sub32(a(i), a(i - 1)), sub32(x, b(i - 1))), d));
}

// Working distance table from the lens's distance gain table and the first two distance
// calibration points. Returns false when a gain it divides by is zero (table kept).
bool rebuildDistance(uint8_t *h)
{
    const uint32_t L = curLensBase(h);
    const uint32_t n = capped(rdU16(h, L + L_DGAIN_N), kDistCap);
    auto dist = [&](uint32_t i) { return int32_t(rdU16(h, L + L_DGAIN + 4 * i)); };
    auto gain = [&](uint32_t i) { return int32_t(rdU16(h, L + L_DGAIN + 4 * i + 2)); };
    auto lensGain = [&](int32_t d) -> int32_t {
        if (n == 0)
            return 0;
        if (n == 1)
            return gain(0);
        // Finds the first distance above d, then keeps i between 1 and n - 1 so that a distance
        // outside the table continues the nearest segment.
        uint32_t i = 0;
        while (i < n && dist(i) <= d)
            ++i;
        if (i == 0)
            i = 1;
        if (i == n)
            i = n - 1;
        const int32_t dd = sub32(dist(i), dist(i - 1));
        if (dd == 0)
            return gain(i - 1);
        return add32(gain(i - 1), div32(mul32(sub32(gain(i), gain(i - 1)), sub32(d, dist(i - 1))), dd));
    };
    const int32_t d1 = rdU16(h, L + L_DCAL), v1 = rdU16(h, L + L_DCAL + 2);
    const int32_t d2 = rdU16(h, L + L_DCAL + 4), v2 = rdU16(h, L + L_DCAL + 6);
    // Two equal calibration distances give no slope; the working table stays as it is and this
    // counts as success.
    if (d2 == d1)
        return true;
    const int32_t l1 = lensGain(d1), l2 = lensGain(d2);
    // An empty gain table yields zero for both gains, so the case n = 0 ends here too.
    if (l1 == 0 || l2 == 0)
        return false;
    // a and bb are the calibrated value over the table gain at the two distances, in 1/1024.
    const int32_t a = div32(mul32(v1, 1024), l1);
    const int32_t bb = div32(mul32(v2, 1024), l2);
    for (uint32_t i = 0; i < n; ++i) {
        // The ratio is carried linearly to each table distance and multiplied by the gain there.
        // With a = 1024 at 10, bb = 2048 at 20 and a gain of 1000 at 15, the ratio is 5 * 1024 /
        // 10 + 1024 = 1536 and the result 1500.
        const int32_t g = sar10(mul32(add32(div32(mul32(sub32(dist(i), d1), sub32(bb, a)), sub32(d2, d1)), a), gain(i)));
        wrU16(h, W_DIST + 4 * i, uint32_t(dist(i)));
        wrU16(h, W_DIST + 4 * i + 2, uint32_t(g));
    }
    wrU16(h, P_WDIST_N, n);
    return true;
}

// Segment lookup with clamping used by the atmospheric transmission.
template <class Key, class Val>
int32_t clampedSegment(uint32_t n, int32_t x, Key key, Val val)
{
    // n must be at least 1, since key(n - 1) is read below; transmission checks this before
    // calling.
    if (n == 1)
        return val(0);
    // Unlike in lookup, x is first moved into the key range, so nothing is extrapolated at either
    // end.
    if (x < key(0))
        x = key(0);
    else if (x > key(n - 1))
        x = key(n - 1);
    uint32_t i = 1;
    while (i < n - 1 && !(key(i) > x))
        ++i;
    const int32_t dk = sub32(key(i), key(i - 1));
    if (dk == 0)
        return val(i);
    return add32(val(i), div32(mul32(sub32(val(i - 1), val(i)), sub32(key(i), x)), dk));
}

// Atmospheric transmission in 1/1024 for distance D and temperature difference t
// (tenths). False when the lens's reference index lies outside its table.
bool transmission(const uint8_t *h, int32_t D, int32_t t, int32_t &tau)
{
    const uint32_t n = capped(rdU16(h, P_WDIST_N), kDistCap);
    // 1024 stands for full transmission and is kept when there is no distance table.
    int32_t tauD = 1024;
    if (n > 0)
        tauD = clampedSegment(
            n, D, [&](uint32_t i) { return int32_t(rdU16(h, W_DIST + 4 * i)); },
            [&](uint32_t i) { return int32_t(rdU16(h, W_DIST + 4 * i + 2)); });
    const uint32_t L = curLensBase(h);
    const uint32_t ref = rdU16(h, L + L_TDIFF_REF);
    if (ref >= kTdiffCap)
        return false;
    const int32_t w = rdU16(h, L + L_TDIFF + 4 * ref + 2);
    // A reference factor of 1024 means no loss and would make the later divisor 1024 - w zero; the
    // transmission is then full at any distance.
    if (w == 1024) {
        tau = 1024;
        return true;
    }
    const uint32_t m = capped(rdU16(h, L + L_TDIFF_N), kTdiffCap);
    if (m == 0) { // no temperature-difference table: the distance part alone
        tau = wrap16(tauD);
        return true;
    }
    const int32_t f = clampedSegment(
        m, t, [&](uint32_t i) { return int32_t(rdS16(h, L + L_TDIFF + 4 * i)); },
        [&](uint32_t i) { return int32_t(rdU16(h, L + L_TDIFF + 4 * i + 2)); });
    // The distance loss is scaled by the loss at t over the loss at the reference index. With w =
    // 824, f = 924 and tauD = 904 the loss is 100 * 120 / 200 = 60, so tau is 964.
    tau = wrap16(sub32(1024, div32(mul32(sub32(1024, f), sub32(1024, tauD)), sub32(1024, w))));
    return true;
}

bool selectionUsable(const uint8_t *h)
{
    // The order matters: the range and the curve count are read through the current lens, which
    // validLens has to accept first.
    return validLens(h) && curRange(h) < kRangeCap && workingCurveCount(h) > 0;
}

int32_t upperTwice(const uint8_t *h)
{
    // A range entry holds the lower limit at 0, the upper at 2 and the gain at 6. Both conversions
    // cap temperatures at twice the upper limit, for example 800.0 degrees for a range up to
    // 400.0.
    return 2 * int32_t(rdS16(h, curLensBase(h) + L_RANGES + 8 * curRange(h) + 2));
}

int16_t emissivityFactor(const uint8_t *h)
{
    // The two parts are added before scaling and the fraction is cut off: 0.95 with no revision
    // gives 972.
    return wrap16(truncI32((rdF32(h, P_EMISS_OFF) + rdF32(h, P_EMISS)) * 1024.0f));
}

void copyTenths(uint8_t *h, uint32_t at, const float degrees[6])
{
    for (uint32_t i = 0; i < 6; ++i)
        wrS16(h, at + 2 * i, toTenths(degrees[i]));
}

// Entry count of a lens table: a lens outside the block is a bad lens, a count above the
// capacity is refused.
int tableOf(const uint8_t *h, uint32_t lens, uint32_t nField, uint32_t cap, uint32_t &count)
{
    if (lens > 3 || lens >= lensCount(h))
        return MT_RESULT_BAD_LENS;
    // The count is set even when it is then refused; the callers return before using it.
    count = rdU16(h, lensAt(lens) + nField);
    if (count > cap)
        return MT_RESULT_REFUSED;
    return MT_RESULT_OK;
}

// Gives the caller a lens table's entries of entrySize bytes as stored, and their count.
int copyLensTable(const uint8_t *h, uint32_t lens, uint32_t nField, uint32_t cap, uint32_t tableField,
                  uint32_t entrySize, void *out, int *count)
{
    uint32_t n;
    if (int rc = tableOf(h, lens, nField, cap, n); rc != MT_RESULT_OK)
        return rc;
    // out needs room for the table's capacity, since the caller learns the count only afterwards.
    std::memcpy(out, h + lensAt(lens) + tableField, entrySize * n);
    *count = int(n);
    return MT_RESULT_OK;
}

// Gives the caller a lens table of 32-bit words, and their count.
int readLensWords(const uint8_t *h, uint32_t lens, uint32_t nField, uint32_t cap, uint32_t tableField,
                  int32_t *out, int *count)
{
    uint32_t n;
    if (int rc = tableOf(h, lens, nField, cap, n); rc != MT_RESULT_OK)
        return rc;
    for (uint32_t i = 0; i < n; ++i)
        out[i] = rdS32(h, lensAt(lens) + tableField + 4 * i);
    *count = int(n);
    return MT_RESULT_OK;
}

int setTable(uint8_t *h, uint32_t nField, uint32_t tableField, const uint8_t *table, uint32_t length)
{
    // A length of 0 passes and empties the table; 64 bytes, sixteen pairs, is the most.
    if (table == nullptr || length > 4 * kCorrCap || length % 4 != 0)
        return MT_RESULT_BAD_TABLE;
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    const uint32_t L = curLensBase(h);
    const uint32_t n = length / 4;
    for (uint32_t i = 0; i < n; ++i) {
        wrS16(h, L + tableField + 4 * i, rdS16(table, 4 * i));
        wrS16(h, L + tableField + 4 * i + 2, rdS16(table, 4 * i + 2));
    }
    wrU16(h, L + nField, n);
    // The active table is derived from the lens tables, so it is rebuilt once the entries and the
    // count are in place.
    rebuildActive(h);
    return MT_RESULT_OK;
}

// Copies the entries of a table packet (entrySize bytes each after its 8-byte head) into the
// lens table at tableField and sets its count; false when the packet holds no entry or more
// than the capacity.
bool loadLensEntries(uint8_t *h, uint32_t L, const uint8_t *packet, uint32_t len, uint32_t entrySize, uint32_t cap,
                     uint32_t tableField, uint32_t nField)
{
    // len must be at least 8 or the subtraction wraps; loadTablePacket requires 9. A partial entry
    // at the end is ignored: 40 bytes with entries of 12 give 32 / 12 = 2.
    const uint32_t count = (len - 8) / entrySize;
    if (count == 0 || count > cap)
        return false;
    std::memcpy(h + L + tableField, packet + 8, entrySize * count);
    wrU16(h, L + nField, count);
    return true;
}

} // namespace

// Reads the lens count, copies the sections, checks the parameters and then derives the working
// tables; every failure leaves through refuse. A block with no lenses can still open, but calls
// that need a lens then return an error.
int open(uint8_t *h, const uint8_t *block)
{
    BlockView view;
    if (!openBlockView(block, 3, view))
        return refuse(h);
    // The lens count decides how many lens records a type-2 section holds, so it is taken
    // from the parameter section before any section is copied.
    uint32_t lenses = 0;
    bool haveParam = false;
    for (uint32_t i = 0; i < view.dirCount; ++i) {
        const SectionEntry e = sectionEntry(view, i);
        if (e.type == 0) {
            haveParam = true;
            // The count sits at byte 4 of the section, P_LENS_COUNT - kParamSlot = 64 - 60. An
            // offset past the block counts as no lenses.
            lenses = e.offset + 4 < view.totalSize ? block[e.offset + 4] : 0;
        }
    }
    if (!haveParam || lenses > kMaxLenses)
        return refuse(h);

    wrU32(h, 0, kTag);
    copyHeader(view, h);
    for (uint32_t i = 0; i < view.dirCount; ++i) {
        const SectionEntry e = sectionEntry(view, i);
        uint32_t slot, size, n;
        switch (e.type) {
        case 0: slot = kParamSlot; size = kParamSize; n = 1; break;
        case 1: slot = kWorkSlot; size = kWorkSize; n = 1; break;
        case 2: slot = kLensSlot; size = kLensSize; n = lenses; break;
        // Other section types are skipped, not refused.
        default: continue;
        }
        if (!sectionUsable(view, e, kMemSize))
            return refuse(h);
        copySection(view, e, i, h, slot, size, n);
        if (e.type == 0 && lensCount(h) > kMaxLenses)
            return refuse(h);
    }
    // For two lenses this is 784 + 2 * 788 = 2360.
    wrU32(h, H_MEM_SIZE, kLensSlot + kLensSize * lensCount(h));

    const float em = rdF32(h, P_EMISS), off = rdF32(h, P_EMISS_OFF);
    // The negated range tests also refuse a NaN, which fails every comparison.
    if (lensCount(h) > kMaxLenses || curLens(h) > 3 || h[P_TINT_INDEX] > 5 || !(em >= 0.01f && em <= 1.0f)
        || !(off >= -0.1f && off <= 0.1f))
        return refuse(h);
    // refresh and rebuildDistance can leave a table as it was loaded when a divisor is zero; open
    // succeeds all the same.
    if (validLens(h)) {
        rebuildActive(h);
        refresh(h);
        rebuildDistance(h);
    }
    return MT_RESULT_OK;
}

int getInstrumentInfo(const uint8_t *h, MtInstrumentInfo *info)
{
    // Checked before anything is written, so info is untouched on refusal; the range index must
    // also lie inside the six entries.
    if (!validLens(h) || curRange(h) >= kRangeCap)
        return MT_RESULT_REFUSED;
    const uint32_t L = curLensBase(h);
    const uint32_t R = L + L_RANGES + 8 * curRange(h);
    MtInstrumentInfo out;
    headerInfo(h, out);
    out.currentRange = h[L + L_CUR_RANGE];
    out.rangeCount = h[L + L_RANGE_N];
    out.currentLens = h[P_CUR_LENS];
    out.humidity = h[P_HUMIDITY];
    out.upperTemper = tenthsAt(h, R + 2);
    out.lowerTemper = tenthsAt(h, R);
    out.emissivity = rdF32(h, P_EMISS);
    out.ambientTemper = tenthsAt(h, P_AMBIENT);
    out.backgroundTemper = tenthsAt(h, P_BACKGROUND);
    out.distance = rdS32(h, P_DISTANCE);
    out.lensTransmission = float(rdU16(h, P_TRANS)) / 1024.0f;
    std::memcpy(info, &out, sizeof out);
    return MT_RESULT_OK;
}

int getDataVersion(const uint8_t *h)
{
    const uint32_t v = rdU32(h, H_VERSION);
    // The upper bound keeps the version positive as an int, since the return value is shared with
    // the result codes.
    return v >= 3000 && v <= 0x7fffffffu ? int(v) : MT_RESULT_REFUSED;
}

// Undoes the losses from the camera back to the object: gray shift and curve, air, lens,
// emissivity, user offset, then the correction table. temperature is written only on success.
// temperToGray walks the same path in reverse, so a change to a step here needs its counterpart
// there.
int grayToTemper(uint8_t *h, float *temperature, int16_t gray)
{
    if (!selectionUsable(h))
        return MT_RESULT_REFUSED;
    const int32_t bg = rdS16(h, P_BACKGROUND);
    const int32_t t1 = curveTemp(h, wrap16(int32_t(gray) + rdS16(h, P_GRAY_CHANGE)));
    int32_t tau;
    if (!transmission(h, rdS32(h, P_DISTANCE), sub32(t1, bg), tau) || tau == 0)
        return MT_RESULT_REFUSED;
    // Only the difference from the background is weakened by the air. With bg = 200, t1 = 300 and
    // tau = 512 the result is 200 + 100 * 1024 / 512 = 400.
    int32_t t2 = add32(bg, div32(mul32(sub32(t1, bg), 1024), tau));
    const int32_t trans = rdU16(h, P_TRANS);
    if (trans != 1024) {
        if (trans == 0)
            return MT_RESULT_REFUSED;
        const int32_t tw = sub32(tInternal(h), 8); // the lens sits 0.8 degree below the inside
        t2 = add32(tw, div32(mul32(sub32(t2, tw), 1024), trans));
    }
    const int32_t e = emissivityFactor(h);
    // The emissivity and its revision can add up to less than 1/1024, and e is a divisor below.
    if (e == 0)
        return MT_RESULT_REFUSED;
    if (t2 < kMinTenths)
        t2 = kMinTenths;
    // The reflected temperature is the mean of ambient and background, rounded down.
    const int32_t tr = wrap16(sar1(int32_t(rdS16(h, P_AMBIENT)) + bg));
    // Solves t2 = (e * t3 + (1024 - e) * tr) / 1024 for t3. With e = 512, t2 = 600 and tr = 200
    // this is (614400 - 102400) / 512 = 1000.
    int32_t t3 = div32(sub32(mul32(t2, 1024), mul32(tr, sub32(1024, e))), e);
    if (h[P_OFFSET_ON])
        t3 = add32(t3, rdS16(h, P_USER_OFFSET));
    if (t3 < kMinTenths)
        t3 = kMinTenths;
    const int32_t upper2 = upperTwice(h);
    if (t3 > upper2)
        t3 = upper2;
    // The correction can move the value past the limits again, so it is clamped once more below.
    int32_t t4 = correct(h, t3, false);
    if (t4 < kMinTenths)
        t4 = kMinTenths;
    if (t4 > kMaxTenths)
        t4 = kMaxTenths;
    *temperature = float(t4) / 10.0f;
    return MT_RESULT_OK;
}

int temperToGray(uint8_t *h, int16_t *gray, float temperature)
{
    if (!selectionUsable(h))
        return MT_RESULT_REFUSED;
    const int32_t bg = rdS16(h, P_BACKGROUND);
    // The correction is the last step of grayToTemper, so it is undone first.
    int32_t c = correct(h, toTenths(temperature), true);
    if (c < kMinTenths)
        c = kMinTenths;
    const int32_t upper2 = upperTwice(h);
    if (c > upper2)
        c = upper2;
    if (h[P_OFFSET_ON])
        c = sub32(c, rdS16(h, P_USER_OFFSET));
    const int32_t e = emissivityFactor(h);
    // Subtracting the user offset can take the value below the limit again.
    if (c < kMinTenths)
        c = kMinTenths;
    const int32_t tr = wrap16(sar1(int32_t(rdS16(h, P_AMBIENT)) + bg));
    // Multiplies where grayToTemper divides, so a zero emissivity or transmission needs no check
    // here. c = 1000, e = 512 and tr = 200 give (512000 + 102400) >> 10 = 600.
    int32_t l = sar10(add32(mul32(c, e), mul32(tr, sub32(1024, e))));
    const int32_t trans = rdU16(h, P_TRANS);
    if (trans != 1024) {
        const int32_t tw = sub32(tInternal(h), 8);
        l = add32(tw, sar10(mul32(sub32(l, tw), trans)));
    }
    int32_t tau;
    // The transmission is chosen from the difference before the air, while grayToTemper uses the
    // one behind it, so a round trip need not return the exact starting value.
    if (!transmission(h, rdS32(h, P_DISTANCE), sub32(l, bg), tau))
        return MT_RESULT_REFUSED;
    const int16_t m = wrap16(add32(bg, sar10(mul32(tau, sub32(l, bg)))));
    *gray = wrap16(sub32(curveGray(h, m), rdS16(h, P_GRAY_CHANGE)));
    return MT_RESULT_OK;
}

int areaGrayToTemper(uint8_t *h, float *temperature, const int16_t *frame, uint32_t x, uint32_t y)
{
    // Any width other than 640 is taken as a 384 by 288 frame.
    const bool wide = rdU32(h, H_IMAGE_WIDTH) == 640;
    const uint32_t w = wide ? 640 : 384, hgt = wide ? 480 : 288;
    if (x >= w || y >= hgt)
        return MT_RESULT_BAD_PIXEL;
    // Rows follow each other without padding: x = 10, y = 2 in a 384 wide frame is element 2 * 384
    // + 10 = 778.
    return grayToTemper(h, temperature, frame[size_t(y) * w + x]);
}

// Averaged with the background at the next conversion; no rebuild is needed.
int setAmbient(uint8_t *h, float v)
{
    return setTenthsField(h, P_AMBIENT, v);
}

int setBackground(uint8_t *h, float v)
{
    return setTenthsField(h, P_BACKGROUND, v);
}

int setLensTrans(uint8_t *h, float v)
{
    // 0.5 is stored as 512. A value that truncates to zero makes grayToTemper refuse.
    wrU16(h, P_TRANS, uint32_t(truncI32(v * 1024.0f)));
    return MT_RESULT_OK;
}

// In the unit of the lens's distance table; a value outside that table acts like its nearest end.
int setDistance(uint8_t *h, int v)
{
    wrS32(h, P_DISTANCE, v);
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

// Added to the emissivity before scaling, so it shifts the factor and does not replace it.
int setEmissRevise(uint8_t *h, float v)
{
    return setF32Field(h, P_EMISS_OFF, v);
}

// Takes effect only while P_OFFSET_ON is non-zero.
int setUserTemperRevise(uint8_t *h, float v)
{
    return setTenthsField(h, P_USER_OFFSET, v);
}

int setStallNum(uint8_t *h, int n)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    const uint32_t L = curLensBase(h);
    // Only the low byte counts, so 258 is taken as 2. The new count must stay above the current
    // range index, or that index would point past the last range.
    const uint32_t count = uint32_t(n) & 0xffu;
    if (count < 1 || count > 5 || count <= h[L + L_CUR_RANGE])
        return MT_RESULT_BAD_RANGE;
    h[L + L_RANGE_N] = uint8_t(count);
    return MT_RESULT_OK;
}

int setStallValue(uint8_t *h, int index)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    const uint32_t L = curLensBase(h);
    if (index < 0 || index >= int(kRangeCap) || index >= int(h[L + L_RANGE_N]))
        return MT_RESULT_BAD_RANGE;
    h[L + L_CUR_RANGE] = uint8_t(index);
    // The gain has to be in place before refresh, which scales the working curve by it.
    wrU16(h, P_RANGE_GAIN, rdU16(h, L + L_RANGES + 8 * uint32_t(index) + 6));
    refresh(h);
    return MT_RESULT_OK;
}

int setLensType(uint8_t *h, int lens)
{
    // A lens without a record in the block has no measuring ranges either.
    if (lens < 0 || lens > 3 || uint32_t(lens) >= lensCount(h) || lensCount(h) > kMaxLenses
        || h[lensAt(uint32_t(lens)) + L_RANGE_N] == 0)
        return MT_RESULT_BAD_LENS;
    // Set first, because the three rebuilds find their lens through this field.
    h[P_CUR_LENS] = uint8_t(lens);
    rebuildActive(h); // the correction tables belong to the lens as well
    refresh(h);
    rebuildDistance(h);
    return MT_RESULT_OK;
}

int setReferTemperGray(uint8_t *h, float temperature, int gray)
{
    wrS16(h, P_REF_TEMP, toTenths(temperature));
    wrS16(h, P_REF_GRAY, gray);
    // The shift is the curve gray stored by the last refresh minus the measured one: 1000 and 980
    // give 20, which grayToTemper adds to each gray.
    if (h[P_MODE] == MT_MODE_REFERENCE_SOURCE)
        wrS16(h, P_GRAY_CHANGE, sub32(rdS16(h, P_REF_CURVE_GRAY), rdS16(h, P_REF_GRAY)));
    return MT_RESULT_OK;
}

int setMtMode(uint8_t *h, int mode)
{
    if (mode > MT_MODE_REFERENCE_SOURCE)
        return MT_RESULT_BAD_MODE;
    wrU8(h, P_MODE, uint32_t(mode));
    // The shift belongs to the reference mode; for other modes it is cleared here so that grays
    // reach the curve unchanged.
    if (h[P_MODE] == MT_MODE_REFERENCE_SOURCE)
        wrS16(h, P_GRAY_CHANGE, sub32(rdS16(h, P_REF_CURVE_GRAY), rdS16(h, P_REF_GRAY)));
    else
        wrS16(h, P_GRAY_CHANGE, 0);
    return MT_RESULT_OK;
}

int mfTREnable(uint8_t *h, int on)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    wrU8(h, P_MF_ON, uint32_t(on));
    // Switching the factory table also drops the user one, so userTREnable has to be called after
    // this, not before.
    wrU8(h, P_USER_ON, 0);
    rebuildActive(h);
    return MT_RESULT_OK;
}

// The user table acts on top of the factory table, so this changes results only while P_MF_ON is
// set.
int userTREnable(uint8_t *h, int on)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    wrU8(h, P_USER_ON, uint32_t(on));
    rebuildActive(h);
    return MT_RESULT_OK;
}

// The number of pairs given here also becomes the size of the active table.
int setMfTR(uint8_t *h, const uint8_t *table, uint32_t length)
{
    return setTable(h, L_MF_N, L_MF, table, length);
}

int setUserTR(uint8_t *h, const uint8_t *table, uint32_t length)
{
    return setTable(h, L_USER_N, L_USER, table, length);
}

// A packet holds its length, a kind and, from byte 8, the data; the length counts the head as
// well. Refusals return 0, and the checks of each kind come before its writes, so a refused packet
// changes nothing.
int loadTablePacket(uint8_t *h, const uint8_t *packet)
{
    if (packet == nullptr)
        return 0;
    const uint32_t len = rdU32(packet, 0);
    const int32_t kind = rdS32(packet, 4);
    if (len < 9 || len > 256 || kind >= 5)
        return 0;
    // Kinds from 1 on write into the current lens record; kind 0 sets the lens list itself and so
    // works without a valid lens.
    if (kind >= 1 && !validLens(h))
        return 0;
    const uint32_t L = curLensBase(h);
    switch (kind) {
    case 0: {
        const uint32_t count = rdU16(packet, 8);
        // Two arrays of four words, at 12 and 20, come before the names at 28; four lenses need 28
        // + 64 = 92 bytes.
        if (count > kMaxLenses || len < 28 + 16 * count)
            return 0;
        for (uint32_t i = 0; i < count; ++i) {
            std::memcpy(h + lensAt(i) + L_NAME, packet + 28 + 16 * i, 16);
            wrU16(h, lensAt(i) + L_P1, rdU16(packet, 12 + 2 * i));
            wrU16(h, lensAt(i) + L_P2, rdU16(packet, 20 + 2 * i));
        }
        h[P_LENS_COUNT] = uint8_t(count);
        break;
    }
    case 1: {
        const uint32_t count = packet[8];
        if (count > kRangeCap || len < 12 + 8 * count)
            return 0;
        // Copies 6 of the 8 bytes of an entry, so the gain at offset 6 stays; setRangeGain sets
        // it.
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(h + L + L_RANGES + 8 * i, packet + 12 + 8 * i, 6);
        h[L + L_RANGE_N] = uint8_t(count);
        break;
    }
    case 2:
        if (!loadLensEntries(h, L, packet, len, 12, kCaliCap, L_CALI, L_CALI_N))
            return 0;
        break;
    case 3:
        if (!loadLensEntries(h, L, packet, len, 4, kRiseCap, L_RISE_TAB, L_RISE_N))
            return 0;
        break;
    case 4:
        if (!loadLensEntries(h, L, packet, len, 4, kDcalCap, L_DCAL, L_DCAL_N))
            return 0;
        break;
    default:
        break;
    }
    // Kinds 2 and 3 feed refresh and kind 4 feeds rebuildDistance. Neither runs here, so their
    // results change only when they next run.
    if (validLens(h))
        rebuildActive(h);
    return MT_RESULT_OK;
}

int setRangeGain(uint8_t *h, int range, int value)
{
    const uint32_t idx = uint32_t(range) & 0xffu;
    if (idx >= kRangeCap || !validLens(h))
        return 0;
    // Changes the lens record only; setStallValue copies the gain to P_RANGE_GAIN when the range
    // is selected.
    wrU16(h, curLensBase(h) + L_RANGES + 8 * idx + 6, uint32_t(value));
    rebuildActive(h);
    return MT_RESULT_OK;
}

// Replaces the selected range's gain until setStallValue sets it again; the working curve follows
// at the next refresh.
int setCurrentRangeGain(uint8_t *h, int value)
{
    if (value > 24000)
        return 0;
    wrU16(h, P_RANGE_GAIN, uint32_t(value));
    return MT_RESULT_OK;
}

int setGrayChange(uint8_t *h, int v)
{
    return setGrayChangeField(h, P_MODE, P_GRAY_CHANGE, v);
}

int setSensorNormal(uint8_t *h, const float degrees[6])
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    // The lens step of the conversions uses the new readings at once, but the rise and the working
    // curve need refreshInstrumentTemper.
    copyTenths(h, P_T_NORMAL, degrees);
    return MT_RESULT_OK;
}

int setSensorAfterShutter(uint8_t *h, const float degrees[6])
{
    copyTenths(h, P_T_SHUTTER, degrees);
    return MT_RESULT_OK;
}

int getTemperRange(const uint8_t *h, int index, float *lower, float *upper)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    const uint32_t L = curLensBase(h);
    if (index < 0 || index > 5 || index >= int(h[L + L_RANGE_N]))
        return MT_RESULT_BAD_RANGE;
    const uint32_t R = L + L_RANGES + 8 * uint32_t(index);
    *lower = tenthsAt(h, R);
    *upper = tenthsAt(h, R + 2);
    return MT_RESULT_OK;
}

int getAmbient(const uint8_t *h, float *v)
{
    return getTenthsField(h, P_AMBIENT, v);
}

int getBackground(const uint8_t *h, float *v)
{
    return getTenthsField(h, P_BACKGROUND, v);
}

int getDistance(const uint8_t *h, int *v)
{
    *v = rdS32(h, P_DISTANCE);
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
    return getTenthsField(h, P_USER_OFFSET, v);
}

int getStallNum(const uint8_t *h, char *v)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    *v = char(h[curLensBase(h) + L_RANGE_N]);
    return MT_RESULT_OK;
}

int getStallValue(const uint8_t *h, int *v)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    *v = int(curRange(h));
    return MT_RESULT_OK;
}

int getLensType(const uint8_t *h, int *v)
{
    *v = int(curLens(h));
    return MT_RESULT_OK;
}

// sizeof *points is used as the stored entry size, so MtCorrectPoint has to stay 4 bytes,
// corrected value first.
int getMfCorrectTable(const uint8_t *h, MtCorrectPoint *points, int *count, uint32_t lens)
{
    return copyLensTable(h, lens, L_MF_N, kCorrCap, L_MF, sizeof *points, points, count);
}

int getUserCorrectTable(const uint8_t *h, MtCorrectPoint *points, int *count, uint32_t lens)
{
    return copyLensTable(h, lens, L_USER_N, kCorrCap, L_USER, sizeof *points, points, count);
}

// MtDevTCaliEntry has to match the stored 12-byte entry for the same reason.
int getDevTCaliTable(const uint8_t *h, MtDevTCaliEntry *entries, int *count, uint32_t lens)
{
    return copyLensTable(h, lens, L_CALI_N, kCaliCap, L_CALI, sizeof *entries, entries, count);
}

// Each word holds one pair: the distance in its first two bytes and the calibrated value in the
// next two.
int getDistCaliTable(const uint8_t *h, int32_t *entries, int *count, uint32_t lens)
{
    return readLensWords(h, lens, L_DCAL_N, kDcalCap, L_DCAL, entries, count);
}

// Each word holds one pair, the internal temperature and then the rise, both in tenths.
int getStableRevTTable(const uint8_t *h, int32_t *entries, int *count, uint32_t lens)
{
    return readLensWords(h, lens, L_RISE_N, kRiseCap, L_RISE_TAB, entries, count);
}

int getLensInfo(const uint8_t *h, MtLensInfo *info)
{
    if (curLens(h) > 3)
        return MT_RESULT_REFUSED;
    // Limits the copying to the arrays' four lenses; lensCount is reported as stored, and array
    // entries from n on keep what the caller had in them.
    const uint32_t n = capped(lensCount(h), kMaxLenses);
    info->lensCount = uint16_t(lensCount(h));
    info->currentLens = uint16_t(curLens(h));
    for (uint32_t i = 0; i < n; ++i) {
        info->param1[i] = rdU16(h, lensAt(i) + L_P1);
        info->param2[i] = rdU16(h, lensAt(i) + L_P2);
        std::memcpy(info->name[i], h + lensAt(i) + L_NAME, 16);
    }
    return MT_RESULT_OK;
}

int getStallInfo(const uint8_t *h, MtStallInfo *info)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    const uint32_t L = curLensBase(h);
    MtStallInfo out;
    out.rangeCount = h[L + L_RANGE_N];
    out.currentRange = h[L + L_CUR_RANGE];
    out.lensCount = h[P_LENS_COUNT];
    out.currentLens = h[P_CUR_LENS];
    // Copies by the size of the destination, not by the range count, so entries past rangeCount
    // are passed on as stored.
    std::memcpy(out.ranges, h + L + L_RANGES, sizeof out.ranges);
    std::memcpy(info, &out, sizeof out);
    return MT_RESULT_OK;
}

// Call this after new sensor readings or a new range gain. A refusal with a valid lens means that
// a divisor was zero: what could be computed has been written and the rest keeps its old value.
int refreshInstrumentTemper(uint8_t *h)
{
    if (!validLens(h))
        return MT_RESULT_REFUSED;
    return refresh(h) ? MT_RESULT_OK : MT_RESULT_REFUSED;
}

} // namespace mt::b
