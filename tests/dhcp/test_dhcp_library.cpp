// The exported interface in-process: auto-initialisation from "dhcp_ini.json" in the folder
// named by DUZ_DHCP_DIR, and the setters. The server itself is only ever started inside
// network namespaces (test_dhcp_netns.py).
#include "DUZ_SDK_DHCP.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void capture(const char *line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(line);
}

// Before any test runs: a private folder with a settings file, and the sink in place before
// the library's first call so the auto-initialisation lines are seen.
struct Folder
{
    fs::path path;
    Folder()
    {
        char tmpl[] = "/tmp/dhcp-lib-XXXXXX";
        path = ::mkdtemp(tmpl);
        ::setenv("DUZ_DHCP_DIR", path.c_str(), 1);
        std::ofstream(path / "dhcp_ini.json")
            << R"({"limit_mac":"00-11-22-33-44-55","ini_ip":"192.0.2.20","subnet mask":"255.255.255.128",)"
            << R"("router":"192.0.2.1","index":5,"limit_len":3})";
        DUZ_DhcpSetDebugSink(capture);
    }
    ~Folder() { fs::remove_all(path); }
} g_folder;

std::vector<uint8_t> bytes(const uint8_t *p, size_t n)
{
    return std::vector<uint8_t>(p, p + n);
}
}

TEST(DhcpLibrary, AutoInitialisationReadsTheSettingsFileAfterTheDefaults)
{
    const DhcpServerConfig *c = DUZ_GetDhcpConfig();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, DUZ_GetDhcpConfig());
    EXPECT_EQ(bytes(c->limit_mac, 6), (std::vector<uint8_t>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(c->limit_len, 3);
    EXPECT_EQ(bytes(c->ini_ip, 4), (std::vector<uint8_t>{192, 0, 2, 20}));
    EXPECT_EQ(bytes(c->subnet_mask, 4), (std::vector<uint8_t>{255, 255, 255, 128}));
    EXPECT_EQ(bytes(c->router, 4), (std::vector<uint8_t>{192, 0, 2, 1}));
    EXPECT_EQ(c->index, 5);

    std::lock_guard<std::mutex> lock(g_linesMutex);
    ASSERT_GE(g_lines.size(), 5u);
    EXPECT_EQ(g_lines[0], "DUZ-DHCP: Auto Ini\n");
    EXPECT_EQ(g_lines[1].rfind("DUZ-DHCP: Ini: Start Ip:     ", 0), 0u);
    EXPECT_EQ(g_lines[2].rfind("DUZ-DHCP: Ini: Sub Net Mask: ", 0), 0u);
    EXPECT_EQ(g_lines[3].rfind("DUZ-DHCP: Ini: Router:       ", 0), 0u);
    EXPECT_EQ(g_lines[4], "DUZ-DHCP: Ready Load json Ini File " + (g_folder.path / "dhcp_ini.json").string() + "\n");
}

TEST(DhcpLibrary, SetLimitMacTable)
{
    DhcpServerConfig *c = DUZ_GetDhcpConfig();
    const uint8_t start[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    const uint8_t given[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct
    {
        int32_t count;
        std::vector<uint8_t> mac;
        int32_t len;
    } cases[] = {
        {3, {1, 2, 3, 0xAA, 0xAA, 0xAA}, 3},
        {6, {1, 2, 3, 4, 5, 6}, 6},
        {8, {1, 2, 3, 4, 5, 6}, 9}, // above 6: six bytes, length unchanged
        {0, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, 0},
        {-1, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, 9}, // negative: nothing changes
    };
    for (const auto &k : cases) {
        std::memcpy(c->limit_mac, start, 6);
        c->limit_len = 9;
        EXPECT_EQ(DUZ_DhcpSetLimitMac(given, k.count), 0);
        EXPECT_EQ(bytes(c->limit_mac, 6), k.mac) << k.count;
        EXPECT_EQ(c->limit_len, k.len) << k.count;
    }
}

TEST(DhcpLibrary, AddressSettersChangeTheRecordAtOnce)
{
    const uint8_t ip[4] = {10, 0, 0, 7}, mask[4] = {255, 255, 0, 0}, router[4] = {10, 0, 0, 1};
    EXPECT_EQ(DUZ_DhcpSetStartingIp(ip), 0);
    EXPECT_EQ(DUZ_DhcpSetSubNetMask(mask), 0);
    EXPECT_EQ(DUZ_DhcpSetRouter(router), 0);
    const DhcpServerConfig *c = DUZ_GetDhcpConfig();
    EXPECT_EQ(bytes(c->ini_ip, 4), bytes(ip, 4));
    EXPECT_EQ(bytes(c->subnet_mask, 4), bytes(mask, 4));
    EXPECT_EQ(bytes(c->router, 4), bytes(router, 4));
    EXPECT_EQ(DUZ_DhcpSetStartingIp(nullptr), 0); // ignored, no crash
    EXPECT_EQ(bytes(c->ini_ip, 4), bytes(ip, 4));
}

TEST(DhcpLibrary, CloseWithoutServerAndCallbackRegistration)
{
    EXPECT_EQ(DUZ_DhcpIsOpen(), 0);
    EXPECT_EQ(DUZ_DhcpClose(), 0);
    EXPECT_EQ(DUZ_DhcpSetCallback([](const uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *) {}), 0);
    EXPECT_EQ(DUZ_DhcpSetCallback(nullptr), 0);
    // Nothing was written: files are saved only when a server thread ends.
    EXPECT_FALSE(fs::exists(g_folder.path / "dhcp_hisrory.json"));
}
