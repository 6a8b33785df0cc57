// The whole-frame helper: its table equals the single-value conversion for every gray.
#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"
#include "MtGrayTable.h"
#include "MtTestHandle.h"

#include <gtest/gtest.h>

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

TEST(MtGrayTable, RefusedHandleLeavesNoTable)
{
    std::vector<uint8_t> untagged(3936, 0);
    MtGrayTable table;
    EXPECT_EQ(table.build(untagged.data()), MT_RESULT_REFUSED);
    EXPECT_FALSE(table.isValid());
}
