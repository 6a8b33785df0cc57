// "dhcp_ini.json" and "dhcp_hisrory.json": exact text written, what is taken when read, and
// how the files are replaced.
#include "DhcpAtomicFile.h"
#include "DhcpHistoryFile.h"
#include "DhcpSettingsFile.h"
#include "DhcpText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
DhcpServerConfig sample()
{
    DhcpServerConfig c{};
    const uint8_t mac[6] = {0xCC, 0x0A, 0, 0, 0, 0xFF};
    std::memcpy(c.limit_mac, mac, 6);
    c.limit_len = 2;
    const uint8_t ini[4] = {192, 168, 7, 2}, mask[4] = {255, 255, 255, 0}, router[4] = {192, 168, 7, 1};
    std::memcpy(c.ini_ip, ini, 4);
    std::memcpy(c.subnet_mask, mask, 4);
    std::memcpy(c.router, router, 4);
    c.index = 3;
    return c;
}

struct TempDir
{
    fs::path path;
    TempDir()
    {
        char tmpl[] = "/tmp/dhcp-files-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}

TEST(DhcpText, ParseTables)
{
    struct
    {
        const char *text;
        bool ok;
    } macs[] = {{"CC-00-00-00-00-00", true}, {"cc-0a-b-00-00-ff", true}, {"CC-00-00-00-00", false},
                {"CC:00:00:00:00:00", false}, {"CCC-00-00-00-00-00", false}, {"", false}, {"GG-00-00-00-00-00", false}};
    for (const auto &c : macs) {
        uint8_t out[6];
        EXPECT_EQ(DhcpText::parseMac(c.text, out), c.ok) << c.text;
    }
    struct
    {
        const char *text;
        bool ok;
    } ips[] = {{"192.168.7.2", true}, {"0.0.0.0", true}, {"255.255.255.255", true}, {"1.2.3", false},
               {"300.1.1.1", false}, {"1..2.3", false}, {"a.b.c.d", false}, {"1.2.3.4444", false}};
    for (const auto &c : ips) {
        uint8_t out[4];
        EXPECT_EQ(DhcpText::parseIp(c.text, out), c.ok) << c.text;
    }
    EXPECT_EQ(DhcpText::parseMac(nullptr, nullptr), false);
}

TEST(DhcpSettingsFile, WritesTheSixMembersInOrderFormatted)
{
    EXPECT_EQ(DhcpSettingsFile::toJson(sample()),
              "{\n"
              "\t\"limit_mac\":\t\"CC-0A-00-00-00-FF\",\n"
              "\t\"ini_ip\":\t\"192.168.7.2\",\n"
              "\t\"subnet mask\":\t\"255.255.255.0\",\n"
              "\t\"router\":\t\"192.168.7.1\",\n"
              "\t\"index\":\t3,\n"
              "\t\"limit_len\":\t2\n"
              "}");
}

TEST(DhcpSettingsFile, RoundTrip)
{
    DhcpServerConfig read{};
    ASSERT_TRUE(DhcpSettingsFile::fromJson(DhcpSettingsFile::toJson(sample()), read));
    const DhcpServerConfig s = sample();
    EXPECT_EQ(0, std::memcmp(&read, &s, sizeof s));
}

TEST(DhcpSettingsFile, TakesNothingFromAnIncompleteOrMalformedFile)
{
    const std::string good = R"({"limit_mac":"00-11-22-33-44-55","ini_ip":"10.0.0.5","subnet mask":"255.0.0.0",
                                 "router":"10.0.0.1","index":4,"limit_len":3})";
    const char *bad[] = {
        R"({"limit_mac":"00-11-22-33-44-55","ini_ip":"10.0.0.5","subnet mask":"255.0.0.0","router":"10.0.0.1","index":4})",
        R"({"limit_mac":"00-11-22-33-44","ini_ip":"10.0.0.5","subnet mask":"255.0.0.0","router":"10.0.0.1","index":4,"limit_len":3})",
        R"({"limit_mac":"00-11-22-33-44-55","ini_ip":"10.0.5","subnet mask":"255.0.0.0","router":"10.0.0.1","index":4,"limit_len":3})",
        R"({"limit_mac":"00-11-22-33-44-55","ini_ip":"10.0.0.5","subnet mask":"255.0.0.0","router":"10.0.0.300","index":4,"limit_len":3})",
        R"({"limit_mac":"00-11-22-33-44-55","ini_ip":"10.0.0.5","subnet mask":"255.0.0.0","router":"10.0.0.1","index":"4","limit_len":3})",
        R"({"limit_mac":"00-11-22-33-44-55","ini_ip":"10.0.0.5","subnet mask":"255.0.0.0","router":"10.0.0.1","index":4,"limit_len":1e12})",
        R"(["limit_mac"])",
        R"({"limit_mac":)",
        "",
    };
    for (const char *text : bad) {
        DhcpServerConfig c = sample();
        EXPECT_FALSE(DhcpSettingsFile::fromJson(text, c)) << text;
        const DhcpServerConfig s = sample();
        EXPECT_EQ(0, std::memcmp(&c, &s, sizeof s)) << text;
    }
    // A UTF-8 byte order mark in front (a file saved by a Windows editor) reads the same.
    for (const std::string &text : {good, "\xEF\xBB\xBF" + good}) {
        DhcpServerConfig c = sample();
        ASSERT_TRUE(DhcpSettingsFile::fromJson(text, c));
        EXPECT_EQ(DhcpText::formatMac(c.limit_mac), "00-11-22-33-44-55");
        EXPECT_EQ(DhcpText::formatIp(c.ini_ip), "10.0.0.5");
        EXPECT_EQ(DhcpText::formatIp(c.subnet_mask), "255.0.0.0");
        EXPECT_EQ(DhcpText::formatIp(c.router), "10.0.0.1");
        EXPECT_EQ(c.index, 4);
        EXPECT_EQ(c.limit_len, 3);
    }
}

TEST(DhcpHistoryFile, RoundTripInTableOrderAndSkipsBadEntries)
{
    const std::string text = R"([
        {"mac":"02-00-00-00-00-02","ip":"192.0.2.11","subnet mask":"255.255.255.0","router":"192.0.2.1"},
        {"mac":"02-00-00-00-00-01","ip":"192.0.2.10","subnet mask":"255.255.255.0","router":"192.0.2.1"},
        {"mac":"02-00-00-00-00-03","ip":"192.0.2.999","subnet mask":"255.255.255.0","router":"192.0.2.1"},
        {"mac":"02-00-00-00-00-04","ip":"192.0.2.14","router":"192.0.2.1"},
        {"mac":"02-00-00-00-00-05","ip":"192.0.2.15","subnet mask":"255.255.255.0","router":5},
        "text",
        {"mac":"02-00-00-00-00-02","ip":"192.0.2.12","subnet mask":"255.255.255.0","router":"192.0.2.1"}
    ])";
    DhcpLeaseTable table;
    ASSERT_TRUE(DhcpHistoryFile::fromJson(text, table));
    ASSERT_EQ(table.size(), 2u);
    const uint8_t second[6] = {2, 0, 0, 0, 0, 2};
    EXPECT_EQ(table.find(second)->ip[3], 12); // the later entry replaced the earlier
    EXPECT_EQ(DhcpHistoryFile::toJson(table),
              "[{\n"
              "\t\t\"mac\":\t\"02-00-00-00-00-01\",\n"
              "\t\t\"ip\":\t\"192.0.2.10\",\n"
              "\t\t\"subnet mask\":\t\"255.255.255.0\",\n"
              "\t\t\"router\":\t\"192.0.2.1\"\n"
              "\t}, {\n"
              "\t\t\"mac\":\t\"02-00-00-00-00-02\",\n"
              "\t\t\"ip\":\t\"192.0.2.12\",\n"
              "\t\t\"subnet mask\":\t\"255.255.255.0\",\n"
              "\t\t\"router\":\t\"192.0.2.1\"\n"
              "\t}]");
    EXPECT_EQ(DhcpHistoryFile::toJson(DhcpLeaseTable()), "");
    DhcpLeaseTable withBom;
    ASSERT_TRUE(DhcpHistoryFile::fromJson("\xEF\xBB\xBF" + text, withBom));
    EXPECT_EQ(withBom.size(), 2u);
    DhcpLeaseTable none;
    EXPECT_FALSE(DhcpHistoryFile::fromJson("[{", none));
    EXPECT_TRUE(none.empty());
}

TEST(DhcpHistoryFile, UnreadableHistoryIsKeptAsideNotLost)
{
    TempDir dir;
    const fs::path path = dir.path / "dhcp_hisrory.json";
    { std::ofstream(path) << "[{\"mac\": broken"; }
    DhcpLeaseTable table;
    DhcpHistoryFile::load(path.string(), table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(slurp(dir.path / "dhcp_hisrory.json.bad"), "[{\"mac\": broken");
    EXPECT_FALSE(fs::exists(path));

    // A missing file and an empty one (saved by a run without leases) leave the table empty.
    DhcpHistoryFile::load(path.string(), table);
    DhcpHistoryFile::save(path.string(), table);
    EXPECT_EQ(fs::file_size(path), 0u);
    DhcpHistoryFile::load(path.string(), table);
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(fs::exists(dir.path / "dhcp_hisrory.json.tmp"));
}

TEST(DhcpAtomicFile, ReplacesByRenameAndLeavesNoTemporary)
{
    TempDir dir;
    const fs::path path = dir.path / "dhcp_ini.json";
    { std::ofstream(path) << "old"; }
    fs::create_hard_link(path, dir.path / "link");
    ASSERT_TRUE(DhcpAtomicFile::write(path.string(), "new contents"));
    EXPECT_EQ(slurp(path), "new contents");
    EXPECT_EQ(slurp(dir.path / "link"), "old"); // the old file was not rewritten in place
    EXPECT_FALSE(fs::exists(dir.path / "dhcp_ini.json.tmp"));
    EXPECT_FALSE(DhcpAtomicFile::write((dir.path / "missing" / "x.json").string(), "x"));

    std::string out;
    EXPECT_TRUE(DhcpAtomicFile::read(path.string(), out));
    EXPECT_EQ(out, "new contents");
    EXPECT_FALSE(DhcpAtomicFile::read(path.string(), out, 4)); // larger than allowed
    EXPECT_FALSE(DhcpAtomicFile::read((dir.path / "none").string(), out));
}
