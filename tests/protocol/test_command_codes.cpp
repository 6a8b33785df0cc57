// Request codes and their names for the send log.
#include "CommandCodes.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

// Looks up codes at the edges of the number ranges and in the gaps inside them: 14 has a name and
// 15 has none, and 10065 and 10066 are nameless between two named neighbours.
TEST(CommandCodes, Names)
{
    struct Case
    {
        uint32_t code;
        const char *name; // nullptr: no name
    };
    const Case cases[] = {
        {0, "COMMAND_TRANS_ORIDATA"},
        {14, "COMMAND_CONNECT_INIT"},
        {15, nullptr},
        {10000, "COMMAND_TRANS_END"},
        {10064, "COMMAND_SET_FUNCTION_HT_ALARM_PARA"},
        {10065, nullptr},
        {10066, nullptr},
        {10067, "COMMAND_SET_DFOV_FOV_SWITCH"},
        {10071, nullptr},
        {20000, "COMMAND_SET_END"},
        {20005, "COMMAND_UPDATE_DSP1_MT_PARAM_DATA"},
        {0x80000000u, "COMMAND_DSP1_END"},
        {0x8000000Fu, "COMMAND_GET_DEVICE_INFO"},
        {0x80000038u, "COMMAND_GET_ALL_PRESET_NAMES"},
        {0x80000039u, nullptr},
        {0x8000003Au, nullptr},
        {0x80000103u, "COMMAND_HEARTBEAT_PACKET"},
        {0x80000104u, "COMMAND_SYNC_DSP"},
        {0x80000105u, nullptr},
        {0xFFFFFFFFu, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const char *name = deviceCommandName(c.code);
        // The text is compared when a name is expected, since equal names need not share an
        // address. A code without a name must give a null pointer, not an empty string.
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr);
    }
}

TEST(CommandCodes, EveryNamedCodeOnceAndFamiliesInRange)
{
    std::set<std::string> names;
    const uint32_t *codes = deviceCommandCodes();
    for (int i = 0; i < kDeviceCommandNameCount; ++i) {
        const uint32_t c = codes[i];
        // This has to be an ASSERT: the next line builds a std::string from the name, which is
        // undefined for a null pointer.
        ASSERT_NE(deviceCommandName(c), nullptr) << c;
        names.insert(deviceCommandName(c));
        // These are the outer bounds of each family, not a list of named codes: 10065 lies inside
        // the second range and still has no name.
        const bool inFamily = c <= 14 || (c >= 10000 && c <= 10070) || (c >= 20000 && c <= 20005)
            || (c >= 0x80000000u && c <= 0x80000038u) || (c >= 0x80000100u && c <= 0x80000104u);
        EXPECT_TRUE(inFamily) << c;
        if (i) {
            // Strictly rising neighbours prove that the list is sorted and holds no code twice.
            EXPECT_LT(codes[i - 1], c);
        }
    }
    EXPECT_EQ(kDeviceCommandNameCount, 152);
    // The set drops duplicates, so two codes sharing one name would leave 151 here.
    EXPECT_EQ(names.size(), 152u);
}

// Maps a request code to the code its reply carries, for example 0x8000000F to 0x100F. Zero means
// that there is no reply code, so callers must not treat it as a code to wait for.
TEST(CommandCodes, ReplyCodes)
{
    EXPECT_EQ(deviceReplyCode(COMMAND_SET_IP_ADDR), 0x1005u);
    EXPECT_EQ(deviceReplyCode(COMMAND_GET_DEVICE_INFO), 0x100Fu);
    EXPECT_EQ(deviceReplyCode(COMMAND_PTZ_TO_RS485), 0x101Du);
    EXPECT_EQ(deviceReplyCode(COMMAND_BEGIN_UPGRADE), 0u);
    EXPECT_EQ(deviceReplyCode(COMMAND_SET_MAC_VALUE - 2), 0u);
}
