// Measurement model A and its range compensation: defaults, hand-computed vectors of the
// float rules, term codes, spans, base gray, hot-area conversion, reference source, round
// trips in the three data-version variants, and zero divisors.
#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"
#include "MtBlockWriter.h"
#include "MtModelABlock.h"
#include "MtTestHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t kRange0 = 412;

// Linear response signal = 10 T, its exact inverse, atmospheric factors whose fourth is
// 0.975, distance factors 1.0: every correction neutral.
MtAParams tiny(uint32_t version = 1102)
{
    MtAParams p;
    p.version = version;
    p.atmFactors = {0.99f, 0.985f, 0.98f, 0.975f, 0.97f, 0.96f, 0.95f};
    for (MtARange &r : p.ranges) {
        r.polyCount = 2;
        r.t2s = {0.0f, 10.0f, 0, 0, 0, 0};
        r.s2t = {0.0f, 0.1f, 0, 0, 0, 0};
    }
    return p;
}

float g2t(MtTestHandle &t, int16_t g)
{
    int rc;
    const float v = t.gray2t(g, &rc);
    EXPECT_EQ(rc, MT_RESULT_OK) << "gray " << g;
    return v;
}

void setSensors(MtTestHandle &t, std::initializer_list<float> normal, bool afterShutter = false)
{
    const int16_t raw[6] = {};
    float deg[6] = {};
    std::copy(normal.begin(), normal.end(), deg);
    if (afterShutter)
        ASSERT_EQ(qj_MTLibSetSensorTemperAfterShutter(t.h(), raw, deg), MT_RESULT_OK);
    else
        ASSERT_EQ(qj_MTLibSetSensorTemperNormal(t.h(), raw, deg), MT_RESULT_OK);
}

} // namespace

TEST(MtModelA, HeaderOnlyBlockOpensIntoTheDefaults)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(MtBlockPresets::make("a-header-only")), MT_RESULT_OK);
    float v;
    qj_MTLibGetEmissivity(t.h(), &v);
    EXPECT_FLOAT_EQ(v, 0.96f);
    qj_MTLibGetEmissRevise(t.h(), &v);
    EXPECT_FLOAT_EQ(v, 0.04f);
    qj_MTLibGetBackgroundTemp(t.h(), &v);
    EXPECT_FLOAT_EQ(v, 20.0f);
    qj_MTLibGetAmbientTemper(t.h(), &v);
    EXPECT_FLOAT_EQ(v, 0.0f);
    int d = 0;
    qj_MTLibGetDistant(t.h(), &d);
    EXPECT_EQ(d, 30);
    char n = 0;
    qj_MTLibGetStallNum(t.h(), &n);
    EXPECT_EQ(n, 2);
    qj_MTLibGetHumidity(t.h(), &n);
    EXPECT_EQ(n, 50);
    EXPECT_FLOAT_EQ(t.f32(284), 1.0f); // lens factors
    EXPECT_FLOAT_EQ(t.f32(288), 1.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(t.f32(332 + 4 * size_t(i)), 1.0f); // distance factors of both lenses
    EXPECT_EQ(t.u32(292 + 36), 10240u);
    for (size_t rec : {kRange0, kRange0 + 520}) {
        EXPECT_FLOAT_EQ(t.f32(rec + 136), 1.0f); // span ratios
        EXPECT_FLOAT_EQ(t.f32(rec + 148), 1.0f);
        EXPECT_EQ(t.s16(rec + 22), 500);          // base gray
    }
    float lo, hi;
    ASSERT_EQ(qj_MTLibGetTemperRange(t.h(), 1, &lo, &hi), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(lo, -20.0f);
    EXPECT_FLOAT_EQ(hi, 150.0f);
    // The default correction set: ten identity points in every table.
    EXPECT_EQ(t.u16(1452 + 4 + 4), 10);
    EXPECT_FLOAT_EQ(t.f32(1452 + 4 + 136 + 8 * 9), 1200.0f);
}

TEST(MtModelA, FloatRulesOnATinyBlock)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    EXPECT_NEAR(g2t(t, 1000), 50.0f, 1e-4); // c = 1000 - 500, T = 500 / 10
    EXPECT_NEAR(g2t(t, 500), 0.0f, 1e-4);
    int rc;
    EXPECT_EQ(t.t2gray(50.0f, &rc), 1000);

    // Emissivity 0.5 with reflected (10 + 30) / 2: T = (50 - 20 * 0.5) / 0.5 = 80.
    qj_MTLibSetEmissivity(t.h(), 0.5f);
    qj_MTLibSetEmissRevise(t.h(), 0.0f);
    qj_MTLibSetAmbientTemper(t.h(), 10.0f);
    qj_MTLibSetBackgroundTemper(t.h(), 30.0f);
    EXPECT_NEAR(g2t(t, 1000), 80.0f, 1e-4);
    EXPECT_EQ(t.t2gray(80.0f), 1000);

    // The 16-bit signal wraps: 32767 - (-100) = 32867 -> -32669, far below -273.
    MtAParams p = tiny();
    p.ranges[0].baseGray = -100;
    MtTestHandle w(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(w.open(p.build()), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(g2t(w, 32767), -273.0f);
    EXPECT_NEAR(g2t(w, 2899), 299.9f, 1e-3); // signal 2999
    EXPECT_FLOAT_EQ(g2t(w, 3099), 300.0f);   // 319.9, clamped at 2 x 150
    EXPECT_FLOAT_EQ(g2t(w, 3200), 300.0f);
}

TEST(MtModelA, OneSecantStepOfWidthFour)
{
    // P(T) = 10 T + 0.1 T^2, Q(s) = s / 10: s = 1000 gives T0 = 100,
    // T = 100 - 4 (2000 - 1000) / (2121.6 - 2000) = 67.105.
    MtAParams p = tiny();
    p.ranges[0].polyCount = 3;
    p.ranges[0].t2s = {0.0f, 10.0f, 0.1f, 0, 0, 0};
    p.ranges[0].s2t = {0.0f, 0.1f, 0.0f, 0, 0, 0};
    p.factoryOn = 0;
    p.userOn = 0;
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    EXPECT_NEAR(g2t(t, 1500), 67.10526f, 2e-4);
}

TEST(MtModelA, VersionVariantsOfTheSignal)
{
    // Lens transmission 0.8: versions up to 1101 divide the gray by it and truncate.
    for (uint32_t v : {1100u, 1101u}) {
        MtAParams p = tiny(v);
        p.transmission = 0.8f;
        p.factoryOn = 0;
        p.userOn = 0;
        MtTestHandle t(MT_MODEL_A_MEM_SIZE);
        ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
        EXPECT_NEAR(g2t(t, 503), 0.3f, 1e-4) << v;  // 3 / 0.8 = 3.75 -> 3
        EXPECT_NEAR(g2t(t, 497), -0.3f, 1e-4) << v; // -3.75 truncates toward zero: -3
    }
    // Version 1101 adds the gray change after the division, 1100 subtracts the drift.
    MtAParams p = tiny(1101);
    p.grayChange = 40;
    p.ranges[0].drift = 40;
    p.transmission = 0.8f;
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    EXPECT_NEAR(g2t(t, 900), 54.0f, 1e-4); // 400 / 0.8 + 40 = 540
    EXPECT_EQ(t.t2gray(54.0f), 900);       // (540 - 40) * 0.8 + 500
    p.version = 1100;
    MtTestHandle u(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(u.open(p.build()), MT_RESULT_OK);
    EXPECT_NEAR(g2t(u, 900), 46.0f, 1e-4); // 500 - 40
    EXPECT_EQ(u.t2gray(46.0f), 900);       // (40 + 460) * 0.8 + 500
    p.version = 1102;
    MtTestHandle w(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(w.open(p.build()), MT_RESULT_OK);
    // 40 + 900 - 500 = 440 without division; the transmission acts in the atmospheric
    // step instead: (44 - 20) / 0.8 + 20.
    EXPECT_NEAR(g2t(w, 900), 50.0f, 1e-4);
}

TEST(MtModelA, DistanceAndAtmosphere)
{
    MtAParams p = tiny();
    p.distFactors[0] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    // Distance 30: tauD = 0.9 + 0.1 * 10 / 20 = 0.95. At 50 degrees h = 0.965,
    // tauA = 1 - 0.035 * 0.05 / 0.025 = 0.93; T = (50 - 20) / 0.93 + 20.
    EXPECT_NEAR(g2t(t, 1000), 30.0f / 0.93f + 20.0f, 2e-4);
    // Lens 1 has its own factors (1.0), lenses 2 and 3 use 1.0.
    for (int lens : {1, 2, 3}) {
        ASSERT_EQ(qj_MTLibSetLensType(t.h(), lens), MT_RESULT_OK);
        EXPECT_NEAR(g2t(t, 1000), 50.0f, 1e-4) << lens;
    }
    EXPECT_EQ(qj_MTLibSetLensType(t.h(), 4), MT_RESULT_BAD_LENS);
    EXPECT_EQ(qj_MTLibSetLensType(t.h(), -1), MT_RESULT_BAD_LENS);
    // With 8 distance points the distance is clamped to the eighth and the last segment
    // is (6, 7): far away the factor is the eighth point's.
    qj_MTLibSetLensType(t.h(), 0);
    t.putU8(124, 8);
    qj_MTLibSetDistant(t.h(), 100000);
    const float tauA = 1.0f - 0.035f * (1.0f - 0.3f) / 0.025f;
    EXPECT_NEAR(g2t(t, 1000), 30.0f / tauA + 20.0f, 1e-2);
}

TEST(MtModelA, ClampAtTwiceTheUpperTemperature)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    // Signal 3500 is 350 degrees; the range's upper temperature is 150.
    EXPECT_FLOAT_EQ(g2t(t, 4000), 300.0f);
    qj_MTLibSetUserTemperRevise(t.h(), 2.5f);
    EXPECT_FLOAT_EQ(g2t(t, 4000), 300.0f); // the clamp follows the user offset
    EXPECT_NEAR(g2t(t, 1000), 52.5f, 1e-4);
    t.putU8(108, 0); // user offset switch off
    EXPECT_NEAR(g2t(t, 1000), 50.0f, 1e-4);
}

TEST(MtModelA, CorrectionTables)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(tiny().build()), MT_RESULT_OK);
    const float factory[4] = {10.0f, 0.0f, 110.0f, 100.0f}; // corrected, measured
    ASSERT_EQ(qj_MTLibSetMfTR(t.h(), factory, sizeof factory), MT_RESULT_OK);
    EXPECT_EQ(t.u32(36 + 48), 6u);
    EXPECT_EQ(t.u32(32), 7u);
    ASSERT_EQ(qj_MTLibMfTREnable(t.h(), 1), MT_RESULT_OK);
    EXPECT_NEAR(g2t(t, 1000), 60.0f, 1e-4);
    EXPECT_EQ(t.t2gray(60.0f), 1000);
    const float user[2] = {5.0f, 0.0f}; // one point: +5
    ASSERT_EQ(qj_MTLibSetUserTR(t.h(), user, sizeof user), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibUserTREnable(t.h(), 1), MT_RESULT_OK);
    EXPECT_NEAR(g2t(t, 1000), 65.0f, 1e-4);
    ASSERT_EQ(qj_MTLibMfTREnable(t.h(), 1), MT_RESULT_OK); // user table off again
    EXPECT_NEAR(g2t(t, 1000), 60.0f, 1e-4);
    ASSERT_EQ(qj_MTLibMfTREnable(t.h(), 0), MT_RESULT_OK);
    EXPECT_NEAR(g2t(t, 1000), 50.0f, 1e-4);
    uint8_t big[136] = {};
    EXPECT_EQ(qj_MTLibSetMfTR(t.h(), big, 136), MT_RESULT_BAD_TABLE);
    EXPECT_EQ(qj_MTLibSetMfTR(t.h(), big, 126), MT_RESULT_BAD_TABLE);
    EXPECT_EQ(qj_MTLibSetMfTR(t.h(), big, 128), MT_RESULT_OK);
    EXPECT_EQ(t.u16(1452 + 4), 16);
}

TEST(MtModelA, SetterAndGetterCodes)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(MtBlockPresets::make("a-realistic")), MT_RESULT_OK);
    float e;
    qj_MTLibSetEmissivity(t.h(), 2.0f);
    qj_MTLibGetEmissivity(t.h(), &e);
    EXPECT_FLOAT_EQ(e, 1.0f);
    qj_MTLibSetEmissivity(t.h(), 0.001f);
    qj_MTLibGetEmissivity(t.h(), &e);
    EXPECT_FLOAT_EQ(e, 0.01f);
    EXPECT_EQ(qj_MTLibSetTemperRise(t.h(), -2.0f), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibSetTemperRise(t.h(), 1.99f), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibSetTemperRise(t.h(), 2.0f), MT_RESULT_BAD_RISE);
    EXPECT_EQ(qj_MTLibSetTemperRise(t.h(), NAN), MT_RESULT_BAD_RISE);
    EXPECT_FLOAT_EQ(t.f32(176), 1.99f);
    EXPECT_EQ(qj_MTLibSetMtMode(t.h(), 137), MT_RESULT_BAD_MODE);
    EXPECT_EQ(qj_MTLibSetStallNum(t.h(), 2), MT_RESULT_BAD_RANGE);
    ASSERT_EQ(qj_MTLibSetStallValue(t.h(), 1), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibSetStallNum(t.h(), 1), MT_RESULT_OK);
    int cur = -1;
    qj_MTLibGetStallValue(t.h(), &cur);
    EXPECT_EQ(cur, 0);
    char count = 0;
    qj_MTLibGetStallNum(t.h(), &count);
    EXPECT_EQ(count, 1);
    float lo, hi;
    EXPECT_EQ(qj_MTLibGetTemperRange(t.h(), 1, &lo, &hi), MT_RESULT_BAD_RANGE);
    EXPECT_EQ(qj_MTLibGetTemperRange(t.h(), 2, &lo, &hi), MT_RESULT_BAD_RANGE);
    EXPECT_EQ(qj_MTLibSetStallValue(t.h(), 1), MT_RESULT_BAD_RANGE);
    // A current range outside the table refuses what needs it.
    t.putU8(120, 2);
    EXPECT_EQ(qj_MTLibSetStallNum(t.h(), 1), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibGetStallNum(t.h(), &count), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibSetLensTransCoff(t.h(), 0.9f), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibSetUserTemperRevise(t.h(), 0.9f), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibGetUserTemperRevise(t.h(), &e), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibRealTimeRefreshBaseGray(t.h()), MT_RESULT_REFUSED);
    int rc;
    t.gray2t(100, &rc);
    EXPECT_EQ(rc, MT_RESULT_REFUSED);
    t.putU8(120, 0);
    // Table and lens getters belong to model B.
    MtCorrectPoint pts[16];
    int n;
    EXPECT_EQ(qj_MTLibGetMFCorrectTable(t.h(), pts, &n, 0), MT_RESULT_REFUSED);
    MtLensInfo li;
    EXPECT_EQ(qj_MTLibGetLensInfo(t.h(), &li), MT_RESULT_REFUSED);
    MtStallInfo si;
    EXPECT_EQ(qj_MTLibGetStallInfo(t.h(), &si), MT_RESULT_REFUSED);
    // Transmission reaches the current range's copy, reported in the instrument info.
    ASSERT_EQ(qj_MTLibSetLensTransCoff(t.h(), 0.9f), MT_RESULT_OK);
    MtInstrumentInfo info;
    ASSERT_EQ(qj_MtGetInstrumentInfo(t.h(), &info), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(info.lensTransmission, 0.9f);
}

TEST(MtModelA, TermCodes)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(MtBlockPresets::make("a-header-only")), MT_RESULT_OK);
    auto putCode = [&](size_t slot, uint32_t code) {
        for (int i = 0; i < 4; ++i)
            t.putU8(kRange0 + 212 + 4 * slot + size_t(i), uint8_t(code >> (8 * i)));
    };
    auto val = [&](size_t slot) { return t.f32(kRange0 + 192 + 4 * slot); };
    for (size_t k = 0; k < 5; ++k)
        t.putF32(kRange0 + 192 + 4 * k, -7.0f);
    putCode(0, 0x00000302u); // kind 2 on sensor 3: N3 squared
    putCode(1, 0x030201ffu); // kind 255: 1.0 whatever the indexes
    putCode(2, 0x00000000u); // kind 0: unchanged
    putCode(3, 0x0002010du); // kind 13: (N2 - N1)^3
    putCode(4, 0x00000615u); // kind 21 with a = 6 = the sensor count: stops
    const float g2before = t.f32(kRange0 + 328);
    setSensors(t, {10, 20, 30, 40, 50, 60});
    EXPECT_FLOAT_EQ(val(0), 1600.0f);
    EXPECT_FLOAT_EQ(val(1), 1.0f);
    EXPECT_FLOAT_EQ(val(2), -7.0f);
    EXPECT_FLOAT_EQ(val(3), 1000.0f);
    EXPECT_FLOAT_EQ(val(4), -7.0f);
    EXPECT_FLOAT_EQ(t.f32(kRange0 + 328), g2before); // group 2 never reached
    ASSERT_EQ(qj_MTLibSetTemperRise(t.h(), 1.5f), MT_RESULT_OK);

    // The other families; after-shutter temperatures S = 1 ... 6.
    putCode(4, 0x000000ffu);
    setSensors(t, {1, 2, 3, 4, 5, 6}, true);
    const struct {
        uint32_t code;
        float expected;
    } table[] = {
        {0x00000201u, 30.0f},          // kind 1: N2
        {0x00030216u, 35.0f * 35.0f},  // kind 22: ((N2 + N3) * 0.5)^2
        {0x0504031fu, 50.0f},          // kind 31: (N5 + N4 + N3) / 3
        {0x00000233u, 3.0f},           // kind 51: S2
        {0x00000335u, 4.0f * 4 * 4},   // kind 53: S3^3
        {0x0004013du, 3.0f},           // kind 61: S4 - S1
        {0x00050248u, 4.5f * 4.5f},    // kind 72: ((S2 + S5) * 0.5)^2
        {0x05040351u, 5.0f},           // kind 81: (S5 + S4 + S3) / 3
        {0x0000022au, 1.5f * 1.5f},    // kind 42 in version 1102: rise^2
    };
    for (const auto &c : table) {
        putCode(0, c.code);
        setSensors(t, {10, 20, 30, 40, 50, 60});
        EXPECT_FLOAT_EQ(val(0), c.expected) << std::hex << c.code;
    }
}

TEST(MtModelA, TemperatureDifferenceTermFollowsTheVersion)
{
    for (uint32_t v : {1100u, 1101u}) {
        MtAParams p;
        p.version = v;
        p.rise = 1.5f;
        p.ranges[0].g1Code[0] = 0x00000229u; // kind 41 on sensor 2
        MtTestHandle t(MT_MODEL_A_MEM_SIZE);
        ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
        setSensors(t, {0, 0, 3.0f, 0, 0, 0}, true);
        setSensors(t, {0, 0, 7.0f, 0, 0, 0});
        EXPECT_FLOAT_EQ(t.f32(kRange0 + 192), v == 1100 ? 4.0f : 1.5f) << v;
    }
}

TEST(MtModelA, SpansDriftAndBaseGray)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(MtBlockPresets::make("a-header-only")), MT_RESULT_OK);
    setSensors(t, {10, 20.6f, 30, 40, 50, 60});
    // Default codes (N1), coefficients 1.0, three terms in groups 1 and 3.
    ASSERT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    EXPECT_EQ(t.s16(kRange0 + 28), 61); // trunc(3 x 20.6)
    EXPECT_EQ(t.s16(kRange0 + 32), 61);
    EXPECT_EQ(t.s16(kRange0 + 26), 61);
    const float refUp = float(t.s16(kRange0 + 30));
    EXPECT_EQ(refUp, 30582.0f); // P(100) - P(50) = 882550, kept in 16 bits
    EXPECT_EQ(t.s16(kRange0 + 34), 3677); // P(5) - P(50) = -127395, kept in 16 bits
    EXPECT_NEAR(t.f32(kRange0 + 136), 61.8f / refUp, 1e-7);
    EXPECT_NEAR(t.f32(kRange0 + 140), refUp / 61.8f, 1e-2);
    // Header word 16 = 1000: base gray unchanged, drift 0.
    ASSERT_EQ(qj_MTLibRealTimeRefreshBaseGray(t.h()), MT_RESULT_OK);
    EXPECT_EQ(t.s16(kRange0 + 22), 500);
    EXPECT_EQ(t.s16(kRange0 + 26), 0);

    MtAParams p;
    p.word16 = 1;
    p.include = {true, true, true, true, true, true, true};
    MtTestHandle u(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(u.open(p.build()), MT_RESULT_OK);
    setSensors(u, {10, 20.6f, 30, 40, 50, 60});
    ASSERT_EQ(qj_MTLibRealTimeRefreshBaseGray(u.h()), MT_RESULT_OK);
    EXPECT_EQ(u.s16(kRange0 + 22), 61); // trunc(3 x 20.6)
    // Method 3 subtracts ratio x P(S_sel), with S_sel the after-shutter sensor 0.
    p.word16 = 3;
    p.ranges[0].polyCount = 2;
    p.ranges[0].t2s = {0.0f, 2.0f, 0, 0, 0, 0};
    MtTestHandle w(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(w.open(p.build()), MT_RESULT_OK);
    setSensors(w, {10, 20.6f, 30, 40, 50, 60});
    setSensors(w, {12.0f, 0, 0, 0, 0, 0}, true);
    ASSERT_EQ(qj_MTLibRealTimeRefreshBaseGray(w.h()), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(w.f32(kRange0 + 44), 12.0f);
    EXPECT_EQ(w.s16(kRange0 + 22), 37); // trunc(61.8 - 1.0 x 24): 12 < split 50, lower ratio 1.0
}

TEST(MtModelA, RangeSelectionRunsBaseGraySpansAndTerms)
{
    MtAParams p = MtAParams::realistic();
    p.word16 = 1;
    p.ranges[1].g2Coef[0] = 600.0f;
    p.ranges[1].g2Val[1] = 25.0f;
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    setSensors(t, {30, 30, 30, 30, 30, 30});
    ASSERT_EQ(qj_MTLibSetStallValue(t.h(), 1), MT_RESULT_OK);
    const size_t r1 = kRange0 + 520;
    // Base gray and spans use range 1's term values from its last evaluation (those of
    // the block: sensor 0 at 25), then the terms are evaluated (sensor 0 at 30).
    EXPECT_EQ(t.s16(r1 + 22), 675);                    // 600 + 3 x 25
    EXPECT_FLOAT_EQ(t.f32(r1 + 136), 1075.0f / 1075.0f); // span at 25 equals the reference
    EXPECT_FLOAT_EQ(t.f32(r1 + 192 + 4), 30.0f);
    ASSERT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    EXPECT_NEAR(t.f32(r1 + 136), 1085.0f / 1075.0f, 1e-6);
    EXPECT_EQ(t.s16(r1 + 26), 0); // drift: 2 x (N1 - N0) = 0
}

TEST(MtModelA, HotAreaConversion)
{
    std::vector<int16_t> frame(640 * 480, 600);
    MtAParams p = MtAParams::realistic();
    p.hotScale = 40;
    p.hotRefCount = 25;
    p.distFactors[0] = {1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f};
    p.version = 1299;
    MtTestHandle old(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(old.open(p.build()), MT_RESULT_OK);
    frame[100 * 640 + 200] = 2500;
    float area = 0, single = 0;
    ASSERT_EQ(qj_MTLibAreaMaxGrayToTemper(old.h(), &area, frame.data(), 200, 100), MT_RESULT_OK);
    EXPECT_EQ(area, g2t(old, 2500));

    p.version = 1300;
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    auto atDistance = [&](int d) {
        qj_MTLibSetDistant(t.h(), d);
        const float v = g2t(t, 2500);
        qj_MTLibSetDistant(t.h(), 30);
        return v;
    };
    // One hot pixel: distance trunc(40 x sqrt(25)) = 200.
    ASSERT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &area, frame.data(), 200, 100), MT_RESULT_OK);
    single = area;
    EXPECT_EQ(area, atDistance(200));
    // A 3 x 3 spot: trunc(40 x sqrt(25 / 9)) = 66.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            frame[size_t(100 + dy) * 640 + size_t(200 + dx)] = 2500;
    ASSERT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &area, frame.data(), 200, 100), MT_RESULT_OK);
    EXPECT_EQ(area, atDistance(66));
    EXPECT_LT(area, single); // a larger spot needs less distance compensation
    // A hot frame: more than 256 in the small window, 4 x 70 x 70 in the large one:
    // trunc(40 x sqrt(25 / 19600)) = 1, at least 3.
    std::fill(frame.begin(), frame.end(), int16_t(2500));
    ASSERT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &area, frame.data(), 320, 240), MT_RESULT_OK);
    EXPECT_EQ(area, atDistance(3));
    // Corners and the far edges.
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &area, frame.data(), 0, 0), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &area, frame.data(), 639, 479), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(t.h(), &area, frame.data(), 640, 0), MT_RESULT_BAD_PIXEL);
    p.imageWidth = 384;
    MtTestHandle s(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(s.open(p.build()), MT_RESULT_OK);
    std::vector<int16_t> small(384 * 288, 2500);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(s.h(), &area, small.data(), 383, 287), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(s.h(), &area, small.data(), 384, 0), MT_RESULT_BAD_PIXEL);
    EXPECT_EQ(qj_MTLibAreaMaxGrayToTemper(s.h(), &area, small.data(), 0, 288), MT_RESULT_BAD_PIXEL);
}

TEST(MtModelA, ReferenceSourceCorrection)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(MtBlockPresets::make("a-realistic")), MT_RESULT_OK);
    const int16_t g40 = t.t2gray(40.0f);
    const int16_t measured = int16_t(g40 + 25); // the camera has drifted by 25 grays
    ASSERT_EQ(qj_MTLibSetMtMode(t.h(), MT_MODE_REFERENCE_SOURCE), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibSetReferTemperGray(t.h(), 40.0f, measured), MT_RESULT_OK);
    EXPECT_EQ(t.s16(144), 400);
    EXPECT_EQ(t.s16(146), measured);
    EXPECT_NEAR(t.s16(128), -25, 1);
    EXPECT_NEAR(g2t(t, measured), 40.0f, 0.1f);
    // Slot 51 is ignored outside mode 0; mode 0 keeps the gray change as it was.
    qj_MTLibSetGrayChange(t.h(), 3);
    EXPECT_NEAR(t.s16(128), -25, 1);
    ASSERT_EQ(qj_MTLibSetMtMode(t.h(), 0), MT_RESULT_OK);
    EXPECT_NEAR(t.s16(128), -25, 1);
    qj_MTLibSetGrayChange(t.h(), 3);
    EXPECT_EQ(t.s16(128), 3);
    // Choosing mode 136 again applies the stored reference.
    ASSERT_EQ(qj_MTLibSetMtMode(t.h(), MT_MODE_REFERENCE_SOURCE), MT_RESULT_OK);
    EXPECT_NEAR(t.s16(128), -25, 1);
}

TEST(MtModelA, RoundTripsWithinResolution)
{
    // The atmospheric step uses the factor at the object temperature one way and at the
    // apparent temperature the other way, so a table that changes with temperature is not
    // exactly invertible; the round trips use a table with the same factor at every key
    // (its effect is pinned in DistanceAndAtmosphere).
    struct Setting {
        const char *name;
        uint32_t version;
        int range;
        int lens;
        bool tables;
        float emissivity, offset, transmission, userOffset;
        int distance;
        bool sensorsMove;
    } settings[] = {
        {"v1102 plain", 1102, 0, 0, false, 1.0f, 0.0f, 1.0f, 0.0f, 20, false},
        {"v1102 everything", 1102, 1, 1, true, 0.7f, 0.05f, 0.85f, 1.5f, 900, true},
        {"v1101 plain", 1101, 0, 0, false, 1.0f, 0.0f, 1.0f, 0.0f, 20, false},
        {"v1101 everything", 1101, 1, 0, true, 0.8f, -0.02f, 0.9f, -2.0f, 300, true},
        {"v1100 plain", 1100, 0, 3, false, 1.0f, 0.0f, 1.0f, 0.0f, 20, false},
        {"v1100 everything", 1100, 1, 1, true, 0.6f, 0.0f, 0.95f, 0.5f, 5000, true},
        {"v1300 everything", 1300, 0, 2, true, 0.9f, 0.0f, 0.9f, 0.0f, 100, true},
    };
    for (const Setting &s : settings) {
        MtAParams p = MtAParams::realistic();
        p.version = s.version;
        p.atmFactors.fill(0.97f);
        p.lensFactors = {1.0f, 0.9f};
        p.distFactors[1] = {1.0f, 0.97f, 0.94f, 0.91f, 0.88f, 0.85f, 0.82f, 0.79f, 0.76f, 0.73f};
        MtTestHandle t(MT_MODEL_A_MEM_SIZE);
        ASSERT_EQ(t.open(p.build()), MT_RESULT_OK) << s.name;
        ASSERT_EQ(qj_MTLibSetLensType(t.h(), s.lens), MT_RESULT_OK) << s.name;
        ASSERT_EQ(qj_MTLibSetStallValue(t.h(), s.range), MT_RESULT_OK) << s.name;
        if (s.tables) {
            const float factory[6] = {-10.0f, -12.0f, 100.0f, 101.0f, 700.0f, 690.0f};
            const float user[4] = {0.0f, 0.5f, 800.0f, 800.0f};
            ASSERT_EQ(qj_MTLibSetMfTR(t.h(), factory, sizeof factory), MT_RESULT_OK);
            ASSERT_EQ(qj_MTLibSetUserTR(t.h(), user, sizeof user), MT_RESULT_OK);
            ASSERT_EQ(qj_MTLibMfTREnable(t.h(), 1), MT_RESULT_OK);
            ASSERT_EQ(qj_MTLibUserTREnable(t.h(), 1), MT_RESULT_OK);
        }
        if (s.sensorsMove) {
            setSensors(t, {31, 30, 30, 30, 30, 30});
            ASSERT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
        }
        qj_MTLibSetEmissivity(t.h(), s.emissivity);
        qj_MTLibSetEmissRevise(t.h(), s.offset);
        ASSERT_EQ(qj_MTLibSetLensTransCoff(t.h(), s.transmission), MT_RESULT_OK);
        ASSERT_EQ(qj_MTLibSetUserTemperRevise(t.h(), s.userOffset), MT_RESULT_OK);
        qj_MTLibSetDistant(t.h(), s.distance);
        qj_MTLibSetAmbientTemper(t.h(), 15.0f);
        qj_MTLibSetBackgroundTemper(t.h(), 22.0f);
        float lower, upper;
        ASSERT_EQ(qj_MTLibGetTemperRange(t.h(), s.range, &lower, &upper), MT_RESULT_OK);
        float worst = 0.0f;
        for (float temp = lower; temp <= upper; temp += (upper - lower) / 211.0f) {
            int rc1, rc2;
            const int16_t g = t.t2gray(temp, &rc1);
            const float back = t.gray2t(g, &rc2);
            ASSERT_EQ(rc1, MT_RESULT_OK) << s.name;
            ASSERT_EQ(rc2, MT_RESULT_OK) << s.name;
            // One gray step in temperature at this gray; the gray, the signal and the
            // scaled signal are each truncated, so up to three steps.
            const float step = std::max(std::fabs(t.gray2t(int16_t(g + 1)) - back),
                                        std::fabs(back - t.gray2t(int16_t(g - 1))));
            EXPECT_NEAR(back, temp, 3.0f * step + 0.02f) << s.name << " at " << temp;
            worst = std::max(worst, std::fabs(back - temp));
        }
        std::printf("%-18s worst round-trip error %.3f degrees\n", s.name, double(worst));
    }
}

TEST(MtModelA, ZeroDivisorsGiveACodeNotACrash)
{
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(MtBlockPresets::make("a-v1100")), MT_RESULT_OK);
    float v = 123.0f;
    qj_MTLibSetEmissivity(t.h(), 0.01f);
    qj_MTLibSetEmissRevise(t.h(), -0.01f);
    EXPECT_EQ(qj_MTLibGrayToTemper(t.h(), &v, 1000), MT_RESULT_REFUSED);
    EXPECT_EQ(v, 123.0f);
    qj_MTLibSetEmissRevise(t.h(), 0.0f);
    qj_MTLibSetLensTransCoff(t.h(), 0.0f); // the signal is divided by it in version 1100
    EXPECT_EQ(qj_MTLibGrayToTemper(t.h(), &v, 1000), MT_RESULT_REFUSED);
    int16_t g = 77;
    EXPECT_EQ(qj_MTLibTemperToGray(t.h(), &g, NAN), MT_RESULT_REFUSED);
    EXPECT_EQ(g, 77);

    // Zero spans and flat polynomials: the refresh answers 4 and keeps the ratios, every
    // gray converts to a finite value.
    MtAParams p = MtAParams::realistic();
    for (MtARange &r : p.ranges) {
        r.t2s = {5, 0, 0, 0, 0, 0};
        r.g1Up.fill(0.0f);
        r.g1Low.fill(0.0f);
    }
    MtTestHandle u(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(u.open(p.build()), MT_RESULT_OK);
    EXPECT_EQ(u.s16(kRange0 + 30), 0);
    EXPECT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(u.h()), MT_RESULT_REFUSED);
    EXPECT_FLOAT_EQ(u.f32(kRange0 + 136), 1.0f);
    // Reference factor 1.0 in the atmospheric table: the distance part alone.
    MtAParams q = MtAParams::realistic();
    q.atmFactors[3] = 1.0f;
    MtTestHandle w(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(w.open(q.build()), MT_RESULT_OK);
    for (MtTestHandle *h : {&u, &w}) {
        for (int gray = -32768; gray <= 32767; gray += 173) {
            int rc;
            const float out = h->gray2t(int16_t(gray), &rc);
            ASSERT_EQ(rc, MT_RESULT_OK) << gray;
            EXPECT_TRUE(out >= -273.0f && out <= 5000.0f) << gray;
            h->t2gray(out, &rc);
            ASSERT_EQ(rc, MT_RESULT_OK) << gray;
        }
    }
    // A not-a-number emissivity is refused at conversion.
    qj_MTLibSetEmissRevise(w.h(), NAN);
    int rc;
    w.gray2t(1000, &rc);
    EXPECT_EQ(rc, MT_RESULT_REFUSED);
}
