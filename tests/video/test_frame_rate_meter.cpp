// The measured picture rate and the rate a recording is stamped with.
#include "FrameRateMeter.h"

#include <gtest/gtest.h>

namespace {

struct MeterCase
{
    const char *name;
    int pictures;
    int intervalMs;
    // How long after the newest picture the rate is asked for; 0 asks at that picture's own time.
    int64_t askAfterLastMs;
    double expected;  // -1: no rate
};

class FrameRateMeterCases : public ::testing::TestWithParam<MeterCase> {};

TEST_P(FrameRateMeterCases, RateOverTheLastSeconds)
{
    const MeterCase c = GetParam();
    FrameRateMeter m;
    int64_t t = 1000;
    for (int i = 0; i < c.pictures; ++i, t += c.intervalMs)
        m.AddPicture(t);
    // The loop leaves t one interval past the newest picture. With no pictures, last becomes 1000
    // - 40 = 960, which does not matter because an empty meter answers -1 for any time.
    const int64_t last = t - c.intervalMs;
    if (c.expected < 0)
        EXPECT_EQ(m.Rate(last + c.askAfterLastMs), -1) << c.name;
    else
        EXPECT_NEAR(m.Rate(last + c.askAfterLastMs), c.expected, 0.05) << c.name;
}

// The expected rate is 1000 / intervalMs: 66 ms gives 15.15 and 33 ms gives 30.3. Thirteen
// pictures at 40 ms span just 480 ms, too short for a rate.
INSTANTIATE_TEST_SUITE_P(
    FrameRateMeter, FrameRateMeterCases,
    ::testing::Values(MeterCase{"none", 0, 40, 0, -1}, MeterCase{"one", 1, 40, 0, -1},
                      MeterCase{"half_a_second", 13, 40, 0, -1}, MeterCase{"fifteen", 46, 66, 0, 15.15},
                      MeterCase{"twenty_five", 60, 40, 0, 25.0}, MeterCase{"thirty", 100, 33, 10, 30.3},
                      // Only the last three seconds count, so an old burst is forgotten.
                      MeterCase{"long_stream", 600, 100, 0, 10.0},
                      MeterCase{"stream_stopped", 60, 40, 2000, -1}));

TEST(FrameRateMeter, OldBurstIsForgotten)
{
    FrameRateMeter m;
    for (int i = 0; i < 300; ++i)
        m.AddPicture(1000 + i);  // 1000 pictures/s for 0.3 s
    for (int i = 1; i <= 40; ++i)
        m.AddPicture(1300 + 100 * i);  // then 10/s for 4 s
    // The last picture came at 1300 + 100 * 40 = 5300 and the burst ended at 1299, so the three
    // seconds before 5300 hold the slow pictures alone.
    EXPECT_NEAR(m.Rate(5300), 10.0, 0.05);
    m.Reset();
    EXPECT_EQ(m.Rate(5300), -1);
}

struct ChoiceCase
{
    int recordRate;
    double measured;
    int expected;
};

class RecordingRateCases : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RecordingRateCases, MeasuredWinsWhenKnown)
{
    const ChoiceCase c = GetParam();
    EXPECT_EQ(FrameRateMeter::RecordingRate(c.recordRate, c.measured), c.expected);
}

// A measured 15.2 beats the configured 108 and is rounded to 15. A measured 0.2 would round to 0,
// so the configured 25 stays, as it does for -1.
INSTANTIATE_TEST_SUITE_P(FrameRateMeter, RecordingRateCases,
                         ::testing::Values(ChoiceCase{108, 15.2, 15}, ChoiceCase{25, 24.8, 25},
                                           ChoiceCase{30, -1, 30}, ChoiceCase{0, -1, 0}, ChoiceCase{0, 29.6, 30},
                                           ChoiceCase{25, 0.2, 25}));

} // namespace
