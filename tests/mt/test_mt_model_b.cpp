// Measurement model B: hand-computed vectors that pin the integer rules (truncating
// division, arithmetic shift, 16-bit wrap, 32-bit products), setters and their codes,
// round trips with every correction on and off, lenses, and zero divisors.
#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"
#include "MtModelBBlock.h"
#include "MtTestHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Lens offsets in the handle of lens 0, and working-table offsets.
constexpr size_t kLens0 = 784;
// Working-curve entries are 8 bytes apart: a 16-bit temperature in tenths of a degree at +0 and a
// 32-bit gray at +4. The tests below therefore read the second point at +8 and +12.
constexpr size_t kWorkCurve = 520;

// One lens with the two-point curve (0.0 degrees, gray 1000) - (100.0 degrees, gray
// 11000), internal temperature 25.0 degrees, no rise: the working curve is
// (0, -2500) - (1000, 7500). Every correction off.
MtBParams tiny()
{
    // Temperatures in the parameter block are in tenths of a degree, and gains and transmissions
    // are scaled so that 1024 means 1.0. The range below runs from -20.0 to 150.0 degrees.
    MtBParams p;
    MtBLens l;
    l.curve = {{0, 1000}, {1000, 11000}};
    l.ranges = {{-200, 1500, 0, 1024}};
    // Both points carry the gain 1024, so interpolation gives 1024 at whatever distance is set and
    // the distance has no effect.
    l.distGain = {{1, 1024}, {10000, 1024}};
    l.tempDiff = {{0, 1024}};
    p.lenses.push_back(l);
    // The switch for the user offset is on, but the offset itself adds nothing until a test sets
    // one. This lets a test reach the offset through its setter alone.
    p.userOffsetOn = 1;
    return p;
}

// One expected conversion: the raw gray passed in and the temperature in degrees that must come
// out.
struct GrayCase {
    int16_t gray;
    float expected;
};

// Uses non-fatal checks, so one call reports each mismatching gray of its table. The text in what
// tells apart the several tables that one test may run on the same handle.
void expectGrays(MtTestHandle &t, std::initializer_list<GrayCase> cases, const char *what)
{
    for (const GrayCase &c : cases) {
        int rc;
        const float v = t.gray2t(c.gray, &rc);
        EXPECT_EQ(rc, MT_RESULT_OK) << what << " gray " << c.gray;
        EXPECT_FLOAT_EQ(v, c.expected) << what << " gray " << c.gray;
    }
}

// Largest temperature step of one gray around g (the model's resolution there).
float resolutionAt(MtTestHandle &t, int16_t g)
{
    // The model is piecewise linear with integer steps, so the change towards the lower and the
    // upper neighbour can differ; the larger of the two is returned.
    const float here = t.gray2t(g);
    float step = 0.0f;
    // Without these two guards the cast would wrap at the ends of the 16-bit range: -32768 - 1
    // becomes 32767, and the step would be the distance between the two ends of the curve.
    if (g > -32768)
        step = std::max(step, std::fabs(here - t.gray2t(int16_t(g - 1))));
    if (g < 32767)
        step = std::max(step, std::fabs(t.gray2t(int16_t(g + 1)) - here));
    return step;
}

} // namespace

// Opening the block already builds the working curve. The lens curve has gray 1000 + 10000 * 250 /
// 1000 = 3500 at 25.0 degrees; subtracting it from 1000 and 11000 gives -2500 and 7500. Gray 0
// thus stands for the internal temperature, and 10 grays make a tenth of a degree.
TEST(MtModelB, WorkingCurveAndIdentityConfiguration)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    EXPECT_EQ(t.s16(kWorkCurve), 0);
    EXPECT_EQ(t.s32(kWorkCurve + 4), -2500);
    EXPECT_EQ(t.s16(kWorkCurve + 8), 1000);
    EXPECT_EQ(t.s32(kWorkCurve + 12), 7500);
    expectGrays(t,
                {
                    {0, 25.0f},     // on the curve
                    {1, 25.1f},     // 1000 + (-7499 * -1000) / -10000: -749.9 truncates to -749
                    {-1, 25.0f},    // -750.1 truncates to -750
                    {7500, 100.0f}, // last point
                    {7600, 100.0f}, // above the last point: its temperature
                    {-2600, -1.0f}, // below the first point: extrapolated
                    {-2505, 0.0f},  // extrapolation -0.5 truncates to 0
                    {-32768, -273.5f},
                    {32767, 100.0f},
                },
                "identity");
}

// The emissivity and its offset are converted separately: 0.5 * 1024 = 512, and 0.04 * 1024 =
// 40.96 is cut to 40. Their sum is e = 552, and the reflected part gets the rest, 1024 - 552 =
// 472.
TEST(MtModelB, EmissivityAmbientAndShiftRules)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetEmissivity(t.h(), 0.5f), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetEmissRevise(t.h(), 0.04f), MT_RESULT_OK); // e = 552
    // T3 = (T2 * 1024 - 200 * 472) / 552
    expectGrays(t, {{0, 29.2f}, {-2500, -17.1f}}, "e 552"); // -171.01 truncates toward zero
    // Reflected temperature (ambient + background) >> 1 rounds toward minus infinity:
    // (-5 + -10) >> 1 = -8, so (256000 + 8 * 472) / 552 = 470.6.
    ASSERT_EQ(qj_MTLibSetAmbientTemper(t.h(), -0.5f), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetBackgroundTemper(t.h(), -1.0f), MT_RESULT_OK);
    // The case tells the shift from a division: with -15 / 2 = -7 the result would be (256000 + 7
    // * 472) / 552 = 469.7, that is 46.9 instead of 47.0.
    expectGrays(t, {{0, 47.0f}}, "reflected");

    // Temperature to gray: l = (-200 * 552 + 200 * 472) >> 10 = -15.625 -> -16 (shift),
    // curve gray(-16) = -2500 + (-10000 * -16) / -1000 = -2660.
    ASSERT_EQ(qj_MTLibSetAmbientTemper(t.h(), 20.0f), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetBackgroundTemper(t.h(), 20.0f), MT_RESULT_OK);
    int rc;
    // A truncating division would give l = -15 here and gray -2650, so this value pins the shift
    // in the inverse direction as well.
    EXPECT_EQ(t.t2gray(-20.0f, &rc), -2660);
    EXPECT_EQ(rc, MT_RESULT_OK);
    // Back to e = 1024, where the reflected part has the weight 0. 25.0 degrees then maps straight
    // to gray 0 of the working curve.
    qj_MTLibSetEmissivity(t.h(), 1.0f);
    qj_MTLibSetEmissRevise(t.h(), 0.0f);
    EXPECT_EQ(t.t2gray(25.0f), 0);
}

// The gray change is added to the raw gray before the curve lookup. 32766 + 1 = 32767 still fits
// and lies above the last point, while one gray more lands at the other end of the 16-bit range.
TEST(MtModelB, GrayChangeWrapsIn16Bits)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetGrayChange(t.h(), 1), MT_RESULT_OK);
    // 32767 + 1 wraps to -32768: far below the curve, clamped to -273.5.
    expectGrays(t, {{32767, -273.5f}, {32766, 100.0f}, {-1, 25.0f}}, "gray change 1");
    // Temperature to gray subtracts the gray change: 25.0 -> 0 - 1.
    EXPECT_EQ(t.t2gray(25.0f), -1);
    // 16-bit offset: 65537 is 1.
    ASSERT_EQ(qj_MTLibSetGrayChange(t.h(), 65537), MT_RESULT_OK);
    // The result also shows that a new gray change replaces the previous one; adding 1 to the 1
    // set before would give -2.
    EXPECT_EQ(t.t2gray(25.0f), -1);
}

TEST(MtModelB, ProductsWrapIn32Bits)
{
    // Lens curve (0, 0) - (100.0 degrees, 10,000,000): the interpolation product
    // (-750) * (-10,000,000) wraps in 32 bits, so the gray at the internal temperature
    // is 11,089,934 and the working curve (1,492,978, -1,089,934).
    MtBParams p = tiny();
    // True product 7,500,000,000, less 2 * 2^32, is -1,089,934,592; divided by -1000 and added to
    // 10,000,000 it gives 11,089,934.
    p.lenses[0].curve = {{0, 0}, {1000, 10000000}};
    MtTestHandle t;
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    // A second product wraps here. The difference 0 - 11,089,934 is multiplied by 1024 and shifted
    // right by 10: -11,356,092,416 wraps to 1,528,809,472, and the shift leaves 1,492,978. The
    // other point, -1,089,934 * 1024, still fits in 32 bits and comes through unchanged.
    EXPECT_EQ(t.s32(kWorkCurve + 4), 1492978);
    EXPECT_EQ(t.s32(kWorkCurve + 12), -1089934);
}

// The atmosphere term divides the excess over the ambient 20.0 degrees by tau. At gray 7500 the
// excess is 800 tenths and grows to 811. At gray 0 it is 50 tenths, and even with tau = 1009 the
// quotient 51200 / 1009 truncates back to 50, so 25.0 stays.
TEST(MtModelB, AtmosphereTransmissionUserOffsetAndCorrections)
{
    MtBParams p = tiny();
    p.lenses[0].distCal = {{1, 1024}, {100, 1024}};
    p.lenses[0].distGain = {{0, 1024}, {100, 512}};
    p.lenses[0].tempDiff = {{-1000, 900}, {0, 1000}, {1000, 800}};
    p.lenses[0].tempDiffRef = 1;
    p.distance = 50;
    MtTestHandle t;
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    // Working distance table: A = 1048576 / 1019 = 1029, B = 2048 -> gains 1019, 1024.
    EXPECT_EQ(t.u16(136), 2);
    // Entries of the working distance table are 4 bytes apart, with the gain in the 16 bits at +2.
    EXPECT_EQ(t.u16(744 + 2), 1019);
    EXPECT_EQ(t.u16(748 + 2), 1024);
    // Gray 7500: T1 = 1000, t = 800, f = 840, tauD = 1022, tau = 1024 - 368 / 24 = 1009,
    // T2 = 200 + 819200 / 1009 = 1011.
    expectGrays(t, {{7500, 101.1f}, {0, 25.0f}}, "atmosphere");

    MtTestHandle u;
    ASSERT_EQ(u.open(tiny().build()), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetLensTransCoff(u.h(), 0.5f), MT_RESULT_OK);
    // The lens is taken at 25.0 - 0.8: T2 = 242 + (8 * 1024) / 512 = 258.
    expectGrays(u, {{0, 25.8f}}, "transmission 512");
    qj_MTLibSetLensTransCoff(u.h(), 1.0f);
    // The offset is cut to whole tenths when it is set, so 1.55 adds 15 tenths: 250 + 15 = 265.
    // The getter below returns the stored tenths, 1.5, not the value passed in.
    ASSERT_EQ(qj_MTLibSetUserTemperRevise(u.h(), 1.55f), MT_RESULT_OK); // 15 tenths
    expectGrays(u, {{0, 26.5f}}, "user offset");
    float off;
    qj_MTLibGetUserTemperRevise(u.h(), &off);
    EXPECT_FLOAT_EQ(off, 1.5f);
    qj_MTLibSetUserTemperRevise(u.h(), 0.0f);

    // A point holds the corrected temperature first and the measured one second. This table adds
    // 10.0 degrees throughout: measured 0 becomes 100 and measured 1000 becomes 1100.
    const MtCorrectPoint factory[2] = {{100, 0}, {1100, 1000}};
    // Loading a table does not switch it on; the result stays at 25.0 until the enable call below.
    ASSERT_EQ(qj_MTLibSetMfTR(u.h(), factory, sizeof factory), MT_RESULT_OK);
    expectGrays(u, {{0, 25.0f}}, "tables off");
    ASSERT_EQ(qj_MTLibMfTREnable(u.h(), 1), MT_RESULT_OK);
    expectGrays(u, {{0, 35.0f}}, "factory table"); // 100 + 1000 * 250 / 1000
    EXPECT_EQ(u.t2gray(35.0f), 0);
    // A single user point is 1.0 degree at measured 0. With the factory table still on, the two
    // add up: 250 + 100 + 10 = 360.
    const MtCorrectPoint user[1] = {{10, 0}};
    ASSERT_EQ(qj_MTLibSetUserTR(u.h(), user, sizeof user), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibUserTREnable(u.h(), 1), MT_RESULT_OK);
    expectGrays(u, {{0, 36.0f}}, "one user point shifts every factory point");
    EXPECT_EQ(u.t2gray(36.0f), 0);
    ASSERT_EQ(qj_MTLibMfTREnable(u.h(), 1), MT_RESULT_OK); // turns the user table off
    expectGrays(u, {{0, 35.0f}}, "factory again");
    // Byte 70 is the switch of the user table. Enabling the factory table clears it, so a caller
    // who wants both must enable the factory table first and the user table second.
    EXPECT_EQ(u.u8(70), 0);
}

TEST(MtModelB, RefreshRiseAndResponsivity)
{
    MtBParams p = tiny();
    p.lenses[0].rise = {{0, 10}};
    MtTestHandle t;
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    // Rise 1.0 degree: G0 = gray(26.0) = 3600, working curve (-2600, 7400).
    EXPECT_EQ(t.s32(kWorkCurve + 4), -2600);
    expectGrays(t, {{0, 26.0f}}, "rise");
    ASSERT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    // The refresh stores its intermediate values in the lens record: the rise of 10 tenths, and
    // the gray it is worth on the lens curve, 3600 - 3500 = 100.
    EXPECT_EQ(t.s16(kLens0 + 44), 10);
    EXPECT_EQ(t.s16(kLens0 + 46), 100); // curve gray(26.0) - curve gray(25.0)

    // Internal temperatures take effect at the next refresh.
    const int16_t raw[6] = {};
    // The first sensor carries the internal temperature used here. After the refresh the rise is
    // added to it: 35.0 + 1.0 = 36.0 for gray 0.
    const float deg[6] = {35.0f, 0, 0, 0, 0, 0};
    ASSERT_EQ(qj_MTLibSetSensorTemperNormal(t.h(), raw, deg), MT_RESULT_OK);
    expectGrays(t, {{0, 26.0f}}, "before refresh");
    ASSERT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    expectGrays(t, {{0, 36.0f}}, "after refresh");

    // Responsivity: G_B - G_A = 10000, r = (1024 * 4 / 2) * 10000 / 10000 = 2048,
    // q = 2048 * 1024 / 2048 = 1024, factor = (1024 * 2048 & ~1023) / 10000 = 209.
    MtBParams q = tiny();
    q.lenses[0].responsivity = {{250, 1, 0, 1000, 2048}};
    q.lenses[0].calibration = {{250, 2, 0, 1000, 4}};
    MtTestHandle r;
    ASSERT_EQ(r.open(q.build()), MT_RESULT_OK);
    // The factor scales the working grays as (gray * factor) >> 10. The upper point becomes 7500 *
    // 209 = 1,567,500, shifted to 1530.
    EXPECT_EQ(r.u16(140), 209);
    EXPECT_EQ(r.s32(kWorkCurve + 4), -511); // -522500 >> 10 rounds down
    EXPECT_EQ(r.s32(kWorkCurve + 12), 1530);
    // A calibration entry with divisor 0 keeps the previous factor.
    q.lenses[0].calibration[0].divisor = 0;
    // A value that differs both from the computed 209 and from the neutral 1024 shows that the
    // factor from the block was kept, not recomputed or reset.
    q.respFactor = 777;
    MtTestHandle s;
    ASSERT_EQ(s.open(q.build()), MT_RESULT_OK);
    EXPECT_EQ(s.u16(140), 777);
}

TEST(MtModelB, ResultClamps)
{
    MtBParams p = tiny();
    p.lenses[0].ranges = {{-200, 20000, 0, 1024}};
    // The lens curve has gray -7173 at 25.0 degrees, so the working curve is (-3000, -2827) -
    // (20000, 17173), or 1.15 tenths per gray. Gray -4566 lies 1739 grays below the first point:
    // -3000 - 1999 = -4999 tenths, which is then clamped.
    p.lenses[0].curve = {{-3000, -10000}, {20000, 10000}};
    MtTestHandle t;
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(t.gray2t(-4566), -273.5f); // curve temperature -499.9 degrees
    EXPECT_FLOAT_EQ(t.gray2t(32767), 2000.0f);
    // The curve temperature is kept in 16 bits: -3000 - 34432 = -37432 wraps to 28104.
    EXPECT_FLOAT_EQ(t.gray2t(-32768), 2810.4f);
    // Twice the upper temperature of the range bounds the result before the corrections.
    p.lenses[0].ranges = {{-200, 500, 0, 1024}};
    MtTestHandle u;
    ASSERT_EQ(u.open(p.build()), MT_RESULT_OK);
    // The curve alone gives 2000.0 degrees, as above. With the upper temperature at 50.0 degrees
    // the bound is 2 * 500 = 1000 tenths.
    EXPECT_FLOAT_EQ(u.gray2t(32767), 100.0f);
    // A correction past 3500.0 degrees (extrapolated beyond the last point) is clamped.
    p.lenses[0].ranges = {{-200, 20000, 0, 1024}};
    // This table doubles the temperature. Measured 20000 becomes 40000, which does not fit in 16
    // bits, yet the result is the upper clamp, so the limit acts on the wider value. The range
    // must be wide again for this, or the earlier bound would stop the input at 1000 tenths.
    p.lenses[0].factory = {{0, 0}, {20000, 10000}};
    p.factoryOn = 1;
    MtTestHandle v;
    ASSERT_EQ(v.open(p.build()), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(v.gray2t(32767), 3500.0f);
}

TEST(MtModelB, SetterCodes)
{
    MtBParams p = MtBParams::simple();
    p.lenses.push_back(MtBParams::fullLens("NORANGE", 0));
    p.lenses[1].ranges.clear();
    MtTestHandle t;
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    // Range numbers start at 0, so with range 2 selected a count of 2 would leave the current
    // range outside the valid ones. That is why this selection comes before the count checks.
    ASSERT_EQ(qj_MTLibSetStallValue(t.h(), 2), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibSetStallNum(t.h(), 2), MT_RESULT_BAD_RANGE); // not above the current range
    EXPECT_EQ(qj_MTLibSetStallNum(t.h(), 0), MT_RESULT_BAD_RANGE);
    EXPECT_EQ(qj_MTLibSetStallNum(t.h(), 6), MT_RESULT_BAD_RANGE);
    EXPECT_EQ(qj_MTLibSetStallNum(t.h(), 3 + 256), MT_RESULT_OK); // low byte 3
    char n = 0;
    qj_MTLibGetStallNum(t.h(), &n);
    EXPECT_EQ(n, 3);
    // Range 3 equals the current count of 3 and is the first invalid number. The rejected calls
    // leave the handle usable, as the change to range 1 shows.
    EXPECT_EQ(qj_MTLibSetStallValue(t.h(), 3), MT_RESULT_BAD_RANGE);
    EXPECT_EQ(qj_MTLibSetStallValue(t.h(), -1), MT_RESULT_BAD_RANGE);
    ASSERT_EQ(qj_MTLibSetStallValue(t.h(), 1), MT_RESULT_OK);
    int cur = -1;
    qj_MTLibGetStallValue(t.h(), &cur);
    EXPECT_EQ(cur, 1);
    float lo, hi;
    EXPECT_EQ(qj_MTLibGetTemperRange(t.h(), 2, &lo, &hi), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(lo, 200.0f);
    EXPECT_FLOAT_EQ(hi, 1500.0f);
    EXPECT_EQ(qj_MTLibGetTemperRange(t.h(), 3, &lo, &hi), MT_RESULT_BAD_RANGE);

    // A lens without measuring ranges cannot be chosen; nothing changes.
    const std::vector<uint8_t> before(static_cast<uint8_t *>(t.mem()), static_cast<uint8_t *>(t.mem()) + t.size());
    EXPECT_EQ(qj_MTLibSetLensType(t.h(), 1), MT_RESULT_BAD_LENS);
    EXPECT_EQ(qj_MTLibSetLensType(t.h(), 4), MT_RESULT_BAD_LENS);
    EXPECT_EQ(qj_MTLibSetLensType(t.h(), 2), MT_RESULT_BAD_LENS); // no such lens in the block
    // The whole handle is compared, so a refused lens may not leave a changed lens number or
    // partly rebuilt working tables behind.
    EXPECT_EQ(std::memcmp(before.data(), t.mem(), t.size()), 0);

    EXPECT_EQ(qj_MTLibSetMtMode(t.h(), 137), MT_RESULT_BAD_MODE);
    ASSERT_EQ(qj_MTLibSetGrayChange(t.h(), 40), MT_RESULT_OK);
    EXPECT_EQ(t.s16(120), 40);
    // Changing the mode clears the gray change stored at 120; the 40 set in mode 0 must not carry
    // over into mode 5.
    ASSERT_EQ(qj_MTLibSetMtMode(t.h(), 5), MT_RESULT_OK);
    EXPECT_EQ(t.s16(120), 0);
    ASSERT_EQ(qj_MTLibSetGrayChange(t.h(), 40), MT_RESULT_OK); // ignored outside mode 0
    EXPECT_EQ(t.s16(120), 0);

    uint8_t table[68] = {};
    // A point takes 4 bytes and a table holds at most 16 of them. 68 bytes would be 17 points, and
    // 66 is not a multiple of 4; both are refused with the same code.
    EXPECT_EQ(qj_MTLibSetMfTR(t.h(), table, 68), MT_RESULT_BAD_TABLE);
    EXPECT_EQ(qj_MTLibSetMfTR(t.h(), table, 66), MT_RESULT_BAD_TABLE);
    for (int i = 0; i < 16; ++i) {
        // Fills the low bytes of the little-endian 16-bit fields; the high bytes stay 0 from the
        // initialization. Point i is corrected i, measured i + 1, so swapped fields would show up
        // in the getter.
        table[4 * i] = uint8_t(i);
        table[4 * i + 2] = uint8_t(i + 1);
    }
    EXPECT_EQ(qj_MTLibSetMfTR(t.h(), table, 64), MT_RESULT_OK);
    MtCorrectPoint pts[16];
    int count = 0;
    ASSERT_EQ(qj_MTLibGetMFCorrectTable(t.h(), pts, &count, 0), MT_RESULT_OK);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(pts[15].corrected, 15);
    EXPECT_EQ(pts[15].measured, 16);
    EXPECT_EQ(qj_MTLibGetMFCorrectTable(t.h(), pts, &count, 4), MT_RESULT_BAD_LENS);
    EXPECT_EQ(qj_MTLibSetTemperRise(t.h(), 5.0f), MT_RESULT_OK); // accepted and ignored
    EXPECT_EQ(qj_MTLibRealTimeRefreshBaseGray(t.h()), MT_RESULT_OK);

    // Emissivity is clamped to 0.01 ... 1.0.
    float e;
    qj_MTLibSetEmissivity(t.h(), 2.0f);
    qj_MTLibGetEmissivity(t.h(), &e);
    EXPECT_FLOAT_EQ(e, 1.0f);
    qj_MTLibSetEmissivity(t.h(), 0.001f);
    qj_MTLibGetEmissivity(t.h(), &e);
    EXPECT_FLOAT_EQ(e, 0.01f);
}

// The gray change in this mode is the computed reference gray minus the observed one. The working
// curve has gray -2500 + 10 * 350 = 1000 at 35.0 degrees, and 1000 - 900 = 100. An observed 900 is
// then shifted to 1000 and reads 35.0 again.
TEST(MtModelB, ReferenceSourceMode)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetReferTemperGray(t.h(), 35.0f, 900), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetMtMode(t.h(), MT_MODE_REFERENCE_SOURCE), MT_RESULT_OK);
    // The computed reference gray is that of the last refresh.
    ASSERT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    EXPECT_EQ(t.s16(126), 1000); // curve gray(350)
    // Set a second time because the setter takes the computed gray of the last refresh, and that
    // value is in place only now.
    ASSERT_EQ(qj_MTLibSetReferTemperGray(t.h(), 35.0f, 900), MT_RESULT_OK);
    EXPECT_EQ(t.s16(120), 100);
    expectGrays(t, {{900, 35.0f}}, "reference source");
}

TEST(MtModelB, TableAndLensGetters)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(MtBlockPresets::make("b-two-lens")), MT_RESULT_OK);
    MtLensInfo info;
    // The fill pattern makes untouched slots visible: the fields of lens 2 must still read 0xEEEE
    // after the call.
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(qj_MTLibGetLensInfo(t.h(), &info), MT_RESULT_OK);
    EXPECT_EQ(info.lensCount, 2);
    EXPECT_EQ(info.currentLens, 1);
    EXPECT_EQ(info.param1[1], 12);
    EXPECT_EQ(info.param2[1], 34);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(info.name[0]), 5), "LENS0");
    EXPECT_EQ(info.param1[2], 0xEEEE); // only existing lenses are written
    MtStallInfo stall;
    ASSERT_EQ(qj_MTLibGetStallInfo(t.h(), &stall), MT_RESULT_OK);
    EXPECT_EQ(stall.rangeCount, 3);
    EXPECT_EQ(stall.lensCount, 2);
    EXPECT_EQ(stall.currentLens, 1);
    // The range bounds are delivered as bytes; bytes 2 and 3 form a little-endian 16-bit value.
    EXPECT_EQ(stall.ranges[1][2] | stall.ranges[1][3] << 8, 6500);
    MtCorrectPoint pts[16];
    int count = 0;
    ASSERT_EQ(qj_MTLibGetUserCorrectTable(t.h(), pts, &count, 1), MT_RESULT_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(pts[0].measured, -10);
    int32_t ent[6];
    ASSERT_EQ(qj_MTLibGetDistCalliTable(t.h(), ent, &count, 0), MT_RESULT_OK);
    EXPECT_EQ(count, 2);
    // An entry is two 16-bit values packed in one 32-bit word, here 100 in the low half and 900 in
    // the high half.
    EXPECT_EQ(ent[1], 100 | 900 << 16);
    EXPECT_EQ(qj_MTLibGetStableRevTTable(t.h(), ent, &count, 2), MT_RESULT_BAD_LENS); // no lens 2
    MtDevTCaliEntry cali[6];
    EXPECT_EQ(qj_MTLibGetDevTCaliTable(t.h(), cali, &count, 0), MT_RESULT_OK);
    // An empty table of an existing lens is a success with count 0, unlike a lens number that does
    // not exist.
    EXPECT_EQ(count, 0);
}

TEST(MtModelB, FourLensBlockConvertsEveryGray)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(MtBlockPresets::make("b-four-lens")), MT_RESULT_OK);
    uint32_t size = 0;
    qj_MTLibGetMtDataMemSize(t.h(), &size);
    EXPECT_EQ(size, 3936u);
    for (int lens = 3; lens >= 0; --lens) {
        ASSERT_EQ(qj_MTLibSetLensType(t.h(), lens), MT_RESULT_OK) << lens;
        EXPECT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
        EXPECT_EQ(qj_MTLibMfTREnable(t.h(), 1), MT_RESULT_OK);
        EXPECT_EQ(qj_MTLibUserTREnable(t.h(), 1), MT_RESULT_OK);
        const int16_t raw[6] = {};
        const float deg[6] = {30, 30, 30, 30, 30, 30};
        // New sensor values wait for a refresh, so they do not affect the sweep right below; the
        // refresh in the next pass picks them up.
        EXPECT_EQ(qj_MTLibSetSensorTemperNormal(t.h(), raw, deg), MT_RESULT_OK);
        // The counter is an int because a 16-bit one could not pass 32767 and the loop would not
        // end. The fatal checks inside stop at the first bad gray instead of printing thousands of
        // failures.
        for (int g = -32768; g <= 32767; ++g) {
            float v;
            const int rc = qj_MTLibGrayToTemper(t.h(), &v, int16_t(g));
            ASSERT_EQ(rc, MT_RESULT_OK) << "lens " << lens << " gray " << g;
            ASSERT_TRUE(v >= -273.5f && v <= 3500.0f);
        }
    }
}

TEST(MtModelB, RoundTripsWithinResolution)
{
    // One row is one configuration. The switches and factors are applied on top of the preset
    // block, so a failing row name points at the correction involved.
    struct Setting {
        const char *name;
        const char *preset;
        int lens, range;
        bool factory, user, offset;
        float emissivity, emissOffset, transmission, ambient, background;
        int distance;
    } settings[] = {
        {"all off", "b-simple", 0, 0, false, false, false, 1.0f, 0.0f, 1.0f, 20.0f, 20.0f, 10},
        {"simple, range 1", "b-simple", 0, 1, false, false, false, 1.0f, 0.0f, 1.0f, 20.0f, 20.0f, 10},
        {"simple, range 2", "b-simple", 0, 2, false, false, false, 1.0f, 0.0f, 1.0f, 20.0f, 20.0f, 10},
        {"emissivity", "b-simple", 0, 0, false, false, false, 0.6f, 0.03f, 1.0f, 25.0f, 15.0f, 10},
        {"transmission", "b-simple", 0, 1, false, false, false, 1.0f, 0.0f, 0.8f, 20.0f, 20.0f, 10},
        {"user offset", "b-two-lens", 0, 0, false, false, true, 1.0f, 0.0f, 1.0f, 20.0f, 20.0f, 10},
        {"factory table", "b-two-lens", 1, 0, true, false, false, 1.0f, 0.0f, 1.0f, 20.0f, 20.0f, 10},
        {"factory and user", "b-two-lens", 1, 1, true, true, true, 0.9f, 0.02f, 1.0f, 20.0f, 20.0f, 10},
        {"distance and atmosphere", "b-two-lens", 0, 1, false, false, false, 1.0f, 0.0f, 1.0f, 0.0f, 10.0f, 400},
        {"everything", "b-four-lens", 2, 2, true, true, true, 0.85f, -0.05f, 0.9f, 30.0f, -10.0f, 200},
    };
    for (const Setting &s : settings) {
        MtTestHandle t;
        ASSERT_EQ(t.open(MtBlockPresets::make(s.preset)), MT_RESULT_OK) << s.name;
        // The lens comes first, since the measuring ranges belong to a lens.
        ASSERT_EQ(qj_MTLibSetLensType(t.h(), s.lens), MT_RESULT_OK) << s.name;
        ASSERT_EQ(qj_MTLibSetStallValue(t.h(), s.range), MT_RESULT_OK) << s.name;
        // Factory before user: enabling the factory table switches the user table off, so the
        // reverse order would lose it in the rows that use both.
        ASSERT_EQ(qj_MTLibMfTREnable(t.h(), s.factory), MT_RESULT_OK);
        ASSERT_EQ(qj_MTLibUserTREnable(t.h(), s.user), MT_RESULT_OK);
        t.putU8(71, s.offset ? 1 : 0); // user offset switch of the parameter section
        // The offset is set in each row, but counts only where the switch byte 71 is 1.
        qj_MTLibSetUserTemperRevise(t.h(), 0.7f);
        qj_MTLibSetEmissivity(t.h(), s.emissivity);
        qj_MTLibSetEmissRevise(t.h(), s.emissOffset);
        qj_MTLibSetLensTransCoff(t.h(), s.transmission);
        qj_MTLibSetAmbientTemper(t.h(), s.ambient);
        qj_MTLibSetBackgroundTemper(t.h(), s.background);
        qj_MTLibSetDistant(t.h(), s.distance);
        float lower, upper;
        ASSERT_EQ(qj_MTLibGetTemperRange(t.h(), s.range, &lower, &upper), MT_RESULT_OK);
        int checked = 0;
        float worst = 0.0f;
        // Dividing the range by 157 gives about 158 samples that mostly fall between whole tenths,
        // so the truncation of the input is exercised too. Rounding in the float sum may drop the
        // last sample, hence the looser count check after the loop.
        for (float temp = lower; temp <= upper; temp += (upper - lower) / 157.0f) {
            int rc1, rc2;
            const int16_t g = t.t2gray(temp, &rc1);
            const float back = t.gray2t(g, &rc2);
            ASSERT_EQ(rc1, MT_RESULT_OK) << s.name;
            ASSERT_EQ(rc2, MT_RESULT_OK) << s.name;
            // One gray step, the tenth lost by the input, and up to three truncated tenths
            // in the integer steps, magnified by emissivity and transmission.
            const float tolerance =
                resolutionAt(t, g) + 0.1f + 0.3f / ((s.emissivity + s.emissOffset) * s.transmission);
            // For the row "everything" the fixed part of the tolerance is 0.1 + 0.3 / (0.8 * 0.9)
            // = 0.52 degrees, to which the step of one gray is added.
            worst = std::max(worst, std::fabs(back - temp));
            EXPECT_NEAR(back, temp, tolerance) << s.name << " at " << temp << " gray " << g;
            ++checked;
        }
        EXPECT_GT(checked, 150) << s.name;
        std::printf("%-24s worst round-trip error %.3f degrees\n", s.name, double(worst));
    }
}

TEST(MtModelB, ZeroDivisorsGiveACodeNotACrash)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    int rc;
    // Lens transmission 0: gray to temperature would divide by it.
    qj_MTLibSetLensTransCoff(t.h(), 0.0f);
    // On refusal the output must stay untouched, so it starts with a value that the comparison
    // below can recognize.
    float sentinel = 123.0f, v = sentinel;
    EXPECT_EQ(qj_MTLibGrayToTemper(t.h(), &v, 100), MT_RESULT_REFUSED);
    EXPECT_EQ(v, sentinel);
    t.t2gray(30.0f, &rc);
    EXPECT_EQ(rc, MT_RESULT_OK); // the other direction only multiplies
    // Neutral again, so that the next refusal can come only from the emissivity.
    qj_MTLibSetLensTransCoff(t.h(), 1.0f);
    // Emissivity plus offset of 0.
    qj_MTLibSetEmissivity(t.h(), 0.01f);
    // 0.01 * 1024 is cut to 10 and -0.01 * 1024 to -10, so the sum used as divisor is exactly 0.
    // The emissivity clamp does not prevent this, because it applies before the offset is added.
    qj_MTLibSetEmissRevise(t.h(), -0.01f);
    EXPECT_EQ(qj_MTLibGrayToTemper(t.h(), &v, 100), MT_RESULT_REFUSED);
    qj_MTLibSetEmissRevise(t.h(), 0.0f);
    qj_MTLibSetEmissivity(t.h(), 1.0f);
    // A refusal leaves no lasting state: with valid factors the same handle converts again.
    EXPECT_EQ(qj_MTLibGrayToTemper(t.h(), &v, 100), MT_RESULT_OK);

    // Blocks with zero steps and gains: they open, and every gray gives a code and a
    // finite result.
    struct Case {
        const char *name;
        MtBParams p;
    };
    std::vector<Case> cases;
    MtBParams p = tiny();
    p.refGain = 0;
    cases.push_back({"reference gain 0", p});
    p = tiny();
    // Neighbouring points share their temperature, and the first two their gray as well, so
    // interpolation in either direction meets a difference of 0.
    p.lenses[0].curve = {{500, 100}, {500, 100}, {500, 200}};
    cases.push_back({"equal curve points", p});
    p = tiny();
    p.lenses[0].distCal = {{10, 1000}, {20, 1000}};
    // The working distance table is built from reciprocals, 1048576 / gain, so a gain of 0 is a
    // divisor already while the block is opened. The equal distances add a zero interpolation
    // step.
    p.lenses[0].distGain = {{5, 0}, {5, 0}};
    cases.push_back({"zero distance gains", p});
    p = tiny();
    p.lenses[0].distCal = {{10, 1000}, {20, 0}};
    p.lenses[0].distGain = {{5, 1024}, {30, 1024}};
    p.lenses[0].tempDiff = {{0, 2048}, {0, 2048}};
    cases.push_back({"atmosphere 0", p});
    p = tiny();
    // The two reference points of an entry coincide, 300 with 300 and 200 with 200, which makes
    // the difference G_B - G_A zero.
    p.lenses[0].responsivity = {{0, 1, 300, 300, 0}};
    p.lenses[0].calibration = {{0, 1, 200, 200, 5}};
    cases.push_back({"equal responsivity grays", p});
    p = tiny();
    p.lenses[0].curve.clear();
    cases.push_back({"no curve", p});
    for (Case &c : cases) {
        MtTestHandle u;
        ASSERT_EQ(u.open(c.p.build()), MT_RESULT_OK) << c.name;
        qj_MTLibRealTimeRefreshInstrumentTemper(u.h());
        // The step of 251 gives 262 grays across the 16-bit range. The same number, taken as
        // tenths of a degree, drives the inverse conversion from -3276.8 up to 3274.3, far outside
        // the measuring range.
        for (int g = -32768; g <= 32767; g += 251) {
            float out = 0;
            const int r = qj_MTLibGrayToTemper(u.h(), &out, int16_t(g));
            ASSERT_TRUE(r == MT_RESULT_OK || r == MT_RESULT_REFUSED) << c.name;
            if (r == MT_RESULT_OK) {
                // A NaN fails both comparisons, so this check covers non-finite results as well as
                // the clamps.
                EXPECT_TRUE(out >= -273.5f && out <= 3500.0f) << c.name;
            }
            int16_t gray;
            const int r2 = qj_MTLibTemperToGray(u.h(), &gray, float(g) / 10.0f);
            ASSERT_TRUE(r2 == MT_RESULT_OK || r2 == MT_RESULT_REFUSED) << c.name;
        }
    }
}

// A block without lenses still opens. The conversions and the refresh then answer with the refusal
// code, while choosing lens 0 gives the lens code, because that lens does not exist.
TEST(MtModelB, LensWithoutRecordsRefusesConversions)
{
    MtBParams p = MtBParams::simple();
    p.lenses.clear();
    MtTestHandle t;
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    int rc;
    t.gray2t(100, &rc);
    EXPECT_EQ(rc, MT_RESULT_REFUSED);
    t.t2gray(30.0f, &rc);
    EXPECT_EQ(rc, MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibSetLensType(t.h(), 0), MT_RESULT_BAD_LENS);
}

TEST(MtModelB, AreaConversionPicksThePixel)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    std::vector<int16_t> frame(640 * 480, 0);
    // Pixels are stored row by row, at y * width + x. The rest of the frame is gray 0 and would
    // read 25.0, so 100.0 proves that the last pixel was picked.
    frame[479 * 640 + 639] = 7500;
    float v = 0;
    ASSERT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &v, frame.data(), 639, 479), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(v, 100.0f);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &v, frame.data(), 0, 480), MT_RESULT_BAD_PIXEL);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &v, frame.data(), 640, 0), MT_RESULT_BAD_PIXEL);
    MtBParams p = tiny();
    // The row length comes from the block, and a width of 384 goes with 288 rows. A lookup with
    // 640 pixels per row would miss the marked pixel, and x = 384, valid in the wider frame, must
    // now be refused.
    p.imageWidth = 384;
    MtTestHandle u;
    ASSERT_EQ(u.open(p.build()), MT_RESULT_OK);
    std::vector<int16_t> small(384 * 288, 0);
    small[287 * 384 + 383] = -2600;
    ASSERT_EQ(qj_MTLibAreaMaxGrayToTemper(u.h(), &v, small.data(), 383, 287), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(v, -1.0f);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(u.h(), &v, small.data(), 384, 0), MT_RESULT_BAD_PIXEL);
}
