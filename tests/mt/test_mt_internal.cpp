// Model B operations that have no export (the table packet, range gain values), tested
// against the library's own code linked statically.
#include "MtBlockPresets.h"
#include "MtModelB.h"
#include "MtModelBBlock.h"
#include "MtTestHandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kLens0 = 784;

std::vector<uint8_t> packet(uint32_t length, int32_t kind, std::vector<uint8_t> payload = {})
{
    std::vector<uint8_t> p(length < 8 ? 8 : length, 0);
    for (int i = 0; i < 4; ++i) {
        p[size_t(i)] = uint8_t(length >> (8 * i));
        p[4 + size_t(i)] = uint8_t(uint32_t(kind) >> (8 * i));
    }
    for (size_t i = 0; i < payload.size() && 8 + i < p.size(); ++i)
        p[8 + i] = payload[i];
    return p;
}

uint8_t *bytes(MtTestHandle &t) { return static_cast<uint8_t *>(t.h()); }

} // namespace

TEST(MtModelBInternal, TablePacketKinds)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(MtBlockPresets::make("b-two-lens")), MT_RESULT_OK);
    struct Case {
        const char *name;
        std::vector<uint8_t> p;
        int expected;
    } cases[] = {
        {"too short", packet(8, 2), 0},
        {"too long", packet(257, 2), 0},
        {"kind 5", packet(20, 5), 0},
        {"negative kind", packet(20, -1), 1},
        {"kind 2 without entries", packet(19, 2), 0},
        {"kind 2 with seven entries", packet(8 + 7 * 12, 2), 0},
        {"kind 3 with seven points", packet(8 + 7 * 4, 3), 0},
        {"kind 4 with six points", packet(8 + 6 * 4, 4), 0},
        {"kind 1 with seven ranges", packet(80, 1, {7}), 0},
        {"kind 0 with five lenses", packet(200, 0, {5}), 0},
        {"kind 0 shorter than its lenses", packet(60, 0, {3}), 0},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> before(bytes(t), bytes(t) + t.size());
        EXPECT_EQ(mt::b::loadTablePacket(bytes(t), c.p.data()), c.expected) << c.name;
        if (c.expected == 0) {
            EXPECT_EQ(std::memcmp(before.data(), bytes(t), t.size()), 0) << c.name;
        }
    }
    const size_t lens1 = kLens0 + 788; // the current lens of the preset
    // Kind 2: responsivity calibration entries of the current lens.
    std::vector<uint8_t> cali(24, 0);
    cali[2] = 3; // divisor of entry 0
    cali[12 + 8] = 9;
    ASSERT_EQ(mt::b::loadTablePacket(bytes(t), packet(8 + 24, 2, cali).data()), 1);
    EXPECT_EQ(t.u16(lens1 + 54), 2);
    EXPECT_EQ(t.u16(lens1 + 444 + 2), 3);
    EXPECT_EQ(t.s32(lens1 + 444 + 12 + 8), 9);
    // Kind 3: rise table; kind 4: distance calibration points.
    ASSERT_EQ(mt::b::loadTablePacket(bytes(t), packet(8 + 8, 3, {0xfa, 0, 5, 0, 0x2c, 1, 7, 0}).data()), 1);
    EXPECT_EQ(t.u16(lens1 + 48), 2);
    EXPECT_EQ(t.s16(lens1 + 186), 250);
    EXPECT_EQ(t.s16(lens1 + 190 + 2), 7);
    ASSERT_EQ(mt::b::loadTablePacket(bytes(t), packet(8 + 20, 4, {1, 0, 2, 0}).data()), 1);
    EXPECT_EQ(t.u16(lens1 + 56), 5);
    // Kind 1: ranges without their gain values.
    const uint16_t gainBefore = t.u16(lens1 + 516 + 6);
    ASSERT_EQ(mt::b::loadTablePacket(
                  bytes(t), packet(12 + 16, 1, {2, 0, 0, 0, 0x9c, 0xff, 0xe8, 3, 0, 0, 0x34, 0x12}).data()),
              1);
    EXPECT_EQ(t.u8(lens1 + 36), 2);
    EXPECT_EQ(t.s16(lens1 + 516), -100);
    EXPECT_EQ(t.s16(lens1 + 518), 1000);
    EXPECT_EQ(t.u16(lens1 + 516 + 6), gainBefore);
    // Kind 0: names and parameters of the first lenses, and the lens count.
    std::vector<uint8_t> lenses(84, 0);
    lenses[0] = 1;       // count 1
    lenses[4] = 0x11;    // parameter 1 of lens 0
    lenses[12] = 0x22;   // parameter 2 of lens 0
    std::memcpy(&lenses[20], "WIDE", 4);
    ASSERT_EQ(mt::b::loadTablePacket(bytes(t), packet(92, 0, lenses).data()), 1);
    EXPECT_EQ(t.u8(64), 1);
    EXPECT_EQ(t.u16(kLens0 + 20), 0x11);
    EXPECT_EQ(t.u16(kLens0 + 22), 0x22);
    EXPECT_EQ(std::memcmp(bytes(t) + kLens0 + 4, "WIDE", 4), 0);
    // The current lens (1) is no longer in the block: the conversions refuse.
    int rc;
    t.gray2t(100, &rc);
    EXPECT_EQ(rc, MT_RESULT_REFUSED);
}

TEST(MtModelBInternal, RangeGainValues)
{
    MtTestHandle t;
    ASSERT_EQ(t.open(MtBlockPresets::make("b-simple")), MT_RESULT_OK);
    EXPECT_EQ(mt::b::setRangeGain(bytes(t), 6, 900), 0);
    EXPECT_EQ(mt::b::setRangeGain(bytes(t), 2 + 256, 900), 1); // low byte 2
    EXPECT_EQ(t.u16(kLens0 + 516 + 16 + 6), 900);
    EXPECT_EQ(mt::b::setCurrentRangeGain(bytes(t), 24001), 0);
    EXPECT_EQ(mt::b::setCurrentRangeGain(bytes(t), 2048), 1);
    EXPECT_EQ(t.u16(118), 2048);
    // Takes effect at the next refresh: the working curve doubles its grays.
    const float before = t.gray2t(1000);
    ASSERT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    EXPECT_LT(t.gray2t(1000), before);
    // Selecting a range copies its gain value and refreshes.
    ASSERT_EQ(qj_MTLibSetStallValue(t.h(), 2), MT_RESULT_OK);
    EXPECT_EQ(t.u16(118), 900);
}
