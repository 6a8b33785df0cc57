// The system-information samplers of the title-bar gauges, on fixture /proc, /sys and /etc
// trees: bounded parsing of the files, 64-bit differences, the counter wrap.
#include "SystemInfo.h"
#include "SystemTreeFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {
using Fixture = SystemTreeFixture;

}

TEST(SystemInfo, CpuLoadWithinOneTickKeepsTheEarlierSample)
{
    // Over these totals, 100 + 100 busy of 1000 ticks gives the 20.0 expected first.
    Fixture fx;
    fx.cpu(100, 100, 800);
    EXPECT_DOUBLE_EQ(cpuLoad(), 20.0); // since start-up
    EXPECT_DOUBLE_EQ(cpuLoad(), 0.0);  // no time has passed
    fx.cpu(200, 100, 900);              // 100 user, 100 idle
    // Taken against the sample before: 100 busy of 200 new ticks is 50. Measured from start-up it
    // would be 300 of 1200, or 25.
    EXPECT_DOUBLE_EQ(cpuLoad(), 50.0);
}

TEST(SystemInfo, NetworkWithoutAnInterfaceListIsMinusOne)
{
    Fixture fx;
    // -1 keeps "cannot be read" apart from 0.0, which the first sample of a readable interface
    // gives.
    EXPECT_DOUBLE_EQ(networkLoad(), -1.0);
}

TEST(SystemInfo, OsNameAndNowText)
{
    Fixture fx;
    char buffer[64];
    osName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "unknown OperatingSystem.");
    fx.write("/etc/os-release", "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    osName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Debian GNU/Linux 12 (bookworm)");
    char now[27];
    // 26 characters and the closing null fill the 27-byte buffer exactly.
    EXPECT_EQ(nowText(now), 0);
    EXPECT_EQ(strlen(now), 26u);
    EXPECT_EQ(std::string(now, 7), "Now is ");
    // The result is signed, second argument minus first: 40 - 100 = -60.
    EXPECT_EQ(fileTimeDiff(100, 40), -60);
}

TEST(SystemInfo, NetworkCounterWrapAndUnknownSpeed)
{
    Fixture fx;
    fx.iface("eth0", 1, "up", "0x1003", "100", 0xFFFFFF00ull);
    EXPECT_DOUBLE_EQ(networkLoad(), 0.0); // the first sample
    // The counter goes from 256 below 2^32 to 1,249,744 above it, a difference of exactly
    // 1,250,000. Those 10,000,000 bits are 10 percent of the link's 100 Mbit.
    fx.iface("eth0", 1, "up", "0x1003", "100", 0x100000000ull + 1250000 - 256);
    EXPECT_NEAR(networkLoad(), 10.0, 1e-9); // 1,250,000 octets in a second of 100 Mbit/s
    fx.iface("eth0", 1, "up", "0x1003", "-1", 5);
    EXPECT_DOUBLE_EQ(networkLoad(), 0.0);
    fx.iface("eth0", 1, "up", "0x1003", "-1", 50000);
    EXPECT_DOUBLE_EQ(networkLoad(), 0.0); // no link speed: no value
}

TEST(SystemInfo, DamagedFilesGiveNoReading)
{
    Fixture fx;
    struct Case { QByteArray meminfo; int load; };
    // Load is the share of memory not available, so 100 of 100 available gives 0 and none gives
    // 100. A missing or unreadable figure, a zero total or more available than the total gives -1.
    const Case cases[] = {
        {"", -1}, {"MemTotal: 0 kB\nMemAvailable: 0 kB\n", -1}, {"MemTotal: 100 kB\n", -1},
        {"MemTotal: 100 kB\nMemAvailable: 101 kB\n", -1}, {"MemTotal: x\nMemAvailable: y\n", -1},
        {"MemTotal: 100 kB\nMemAvailable: 100 kB\n", 0}, {"MemTotal: 100 kB\nMemAvailable: 0 kB\n", 100},
    };
    for (const Case &c : cases) {
        fx.write("/proc/meminfo", c.meminfo);
        EXPECT_EQ(memoryLoad(), c.load) << c.meminfo.toStdString();
    }
    fx.write("/proc/stat", "intr 1 2 3\ncpu\n");
    // A `cpu` line without figures reads as 0.0, not as the -1 that memoryLoad() gives for damaged
    // input.
    EXPECT_DOUBLE_EQ(cpuLoad(), 0.0);
}
