// The whole-frame helper: its table equals the single-value conversion for every gray.
#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"
#include "MtGrayTable.h"
#include "MtTestHandle.h"

#include <gtest/gtest.h>

#include <cstring>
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

// Every gray through every kernel this processor has, starting at each offset of a 16-gray
// step so the vector loops and the plain tail both meet every value, bit for bit against
// the library's single-value conversion.
TEST(MtGrayTable, EveryKernelGivesTheSingleValueConversionForEveryGray)
{
    using K = MtGrayTable::Kernel;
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
        std::vector<int16_t> grays(65536 + 16);
        std::vector<float> out(grays.size());
        int kernels = 0;
        for (K kernel : {K::Sse41, K::Sse2, K::Plain}) {
            if (!MtGrayTable::haveKernel(kernel))
                continue;
            ++kernels;
            for (size_t offset : {size_t(0), size_t(1), size_t(7), size_t(15)}) {
                for (size_t i = 0; i < grays.size(); ++i)
                    grays[i] = int16_t(uint16_t(i - offset));
                const size_t count = 65536 + offset;
                table.convertWith(kernel, grays.data(), out.data(), count);
                for (size_t i = 0; i < count; ++i) {
                    uint32_t bits;
                    std::memcpy(&bits, &out[i], 4);
                    ASSERT_EQ(bits, expected[uint16_t(grays[i])])
                        << preset << " kernel " << int(kernel) << " offset " << offset << " gray " << grays[i];
                }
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
