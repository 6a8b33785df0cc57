// The whole-frame helper: its table equals the single-value conversion for every gray.
#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"
#include "MtGrayTable.h"
#include "MtTestHandle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

TEST(MtGrayTable, EqualsTheSingleValueConversion)
{
    for (const char *preset : {"b-two-lens", "a-realistic", "a-v1100"}) {
        MtTestHandle t;
        ASSERT_EQ(t.open(MtBlockPresets::make(preset)), MT_RESULT_OK);
        MtGrayTable table;
        ASSERT_EQ(table.build(t.h()), MT_RESULT_OK) << preset;
        ASSERT_TRUE(table.isValid());
        std::vector<int16_t> frame(640 * 480 + 3);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = int16_t(uint16_t(i * 2654435761u >> 7));
        std::vector<float> out(frame.size());
        table.convert(frame.data(), out.data(), frame.size());
        for (size_t i = 0; i < frame.size(); ++i) {
            float v;
            ASSERT_EQ(qj_MTLibGrayToTemper(t.h(), &v, frame[i]), MT_RESULT_OK);
            ASSERT_EQ(out[i], v) << preset << " gray " << frame[i];
        }
    }
}

// Gray sequences for the kernels: every gray in order from each offset of a vector step (so
// the vector loops and the plain tail both meet every value), and the spreads that decide
// between a kernel's fast and general paths: noisy ramps up and down as a camera gives,
// steps of 64 grays spread exactly 255 and 256 apart, the top grays where a window cannot
// start at the lowest one, the wrap from -1 to 0, and scattered grays.
std::vector<std::pair<std::string, std::vector<int16_t>>> graySequences()
{
    std::vector<std::pair<std::string, std::vector<int16_t>>> cases;
    for (size_t offset : {size_t(0), size_t(1), size_t(7), size_t(15), size_t(63)}) {
        std::vector<int16_t> g(65536 + offset);
        for (size_t i = 0; i < g.size(); ++i)
            g[i] = int16_t(uint16_t(i - offset));
        cases.emplace_back("every gray from offset " + std::to_string(offset), g);
    }
    std::mt19937 rng(11);
    std::normal_distribution<float> noise(0.0f, 12.0f);
    for (float slope : {0.1f, -0.1f, 2.5f, -2.5f}) {
        std::vector<int16_t> ramp(640 * 480 + 5);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = int16_t(std::lround(float(i % 20000) * slope + (slope > 0 ? -3000.0f : 3000.0f) + noise(rng)));
        cases.emplace_back("noisy ramp through the wrap, slope " + std::to_string(slope), ramp);
    }
    for (int spread : {255, 256}) {
        std::vector<int16_t> g(64 * 400);
        for (size_t i = 0; i < g.size(); ++i) {
            const int start = int(i / 64) * 97 - 20000;
            g[i] = int16_t(start + ((i % 64) == 5 ? spread : int((i * 7) % 64)));
        }
        cases.emplace_back("steps spread " + std::to_string(spread), g);
    }
    std::vector<int16_t> top(64 * 64);
    for (size_t i = 0; i < top.size(); ++i)
        top[i] = int16_t(uint16_t(65535 - (i * 13) % 200));
    cases.emplace_back("the top grays", top);
    std::vector<int16_t> scattered(640 * 480 + 3);
    for (size_t i = 0; i < scattered.size(); ++i)
        scattered[i] = int16_t(uint16_t(i * 2654435761u >> 7));
    cases.emplace_back("scattered", scattered);
    return cases;
}

// Every kernel this processor has, bit for bit against the library's single-value conversion.
TEST(MtGrayTable, EveryKernelGivesTheSingleValueConversionForEveryGray)
{
    using K = MtGrayTable::Kernel;
    const auto sequences = graySequences();
    for (const char *preset : {"b-two-lens", "a-realistic"}) {
        MtTestHandle t;
        ASSERT_EQ(t.open(MtBlockPresets::make(preset)), MT_RESULT_OK);
        MtGrayTable table;
        ASSERT_EQ(table.build(t.h()), MT_RESULT_OK) << preset;
        std::vector<uint32_t> expected(65536);
        for (uint32_t u = 0; u < 65536; ++u) {
            float v;
            ASSERT_EQ(qj_MTLibGrayToTemper(t.h(), &v, int16_t(uint16_t(u))), MT_RESULT_OK);
            std::memcpy(&expected[u], &v, 4);
        }
        int kernels = 0;
        for (K kernel : {K::Avx512Vbmi, K::Sse41, K::Sse2, K::Plain}) {
            if (!MtGrayTable::haveKernel(kernel))
                continue;
            ++kernels;
            for (const auto &[name, grays] : sequences) {
                // One float past the end stays untouched.
                std::vector<float> out(grays.size() + 1, -1.0f);
                table.convertWith(kernel, grays.data(), out.data(), grays.size());
                for (size_t i = 0; i < grays.size(); ++i) {
                    uint32_t bits;
                    std::memcpy(&bits, &out[i], 4);
                    ASSERT_EQ(bits, expected[uint16_t(grays[i])])
                        << preset << " kernel " << int(kernel) << ", " << name << ", pixel " << i << " gray " << grays[i];
                }
                ASSERT_EQ(out.back(), -1.0f) << preset << " kernel " << int(kernel) << ", " << name;
            }
        }
        EXPECT_GE(kernels, 1);
    }
}

TEST(MtGrayTable, RefusedHandleLeavesNoTable)
{
    std::vector<uint8_t> untagged(3936, 0);
    MtGrayTable table;
    EXPECT_EQ(table.build(untagged.data()), MT_RESULT_REFUSED);
    EXPECT_FALSE(table.isValid());
}
