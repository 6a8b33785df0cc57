// The lease table: order, new addresses and the addresses that are never handed out.
#include "DhcpLeaseTable.h"

#include "DhcpAddress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
DhcpServerConfig config(std::vector<uint8_t> start, std::vector<uint8_t> mask, std::vector<uint8_t> router)
{
    DhcpServerConfig c{};
    std::memcpy(c.ini_ip, start.data(), 4);
    std::memcpy(c.subnet_mask, mask.data(), 4);
    std::memcpy(c.router, router.data(), 4);
    return c;
}

std::vector<int> lastBytes(DhcpLeaseTable &table, const DhcpServerConfig &c, int count,
                           const std::vector<uint32_t> &local = {})
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        const uint8_t mac[6] = {0x02, 0, 0, 0, uint8_t(i >> 8), uint8_t(i)};
        const DhcpLease *lease = table.createLease(mac, c, local);
        out.push_back(lease ? lease->ip[3] : -1);
    }
    return out;
}
}

TEST(DhcpLeaseTable, OrderIsTheAddressReadLittleEndian)
{
    DhcpLeaseTable table;
    const uint8_t macs[3][6] = {{0x01, 0, 0, 0, 0, 0x02}, {0xFF, 0, 0, 0, 0, 0x01}, {0x00, 0, 0, 0, 0, 0x02}};
    for (const auto &mac : macs) {
        DhcpLease lease{};
        std::memcpy(lease.mac, mac, 6);
        table.store(lease);
    }
    const auto leases = table.leases();
    ASSERT_EQ(leases.size(), 3u);
    EXPECT_EQ(leases[0].mac[0], 0xFF); // sixth byte 01 sorts first
    EXPECT_EQ(leases[1].mac[0], 0x00);
    EXPECT_EQ(leases[2].mac[0], 0x01);
}

TEST(DhcpLeaseTable, NewLeasesCountFromTheStartAddress)
{
    struct Case
    {
        const char *name;
        DhcpServerConfig cfg;
        int count;
        std::vector<int> expected;
    } cases[] = {
        {"start .2", config({192, 168, 7, 2}, {255, 255, 255, 0}, {192, 168, 7, 1}), 2, {2, 3}},
        // In a /16 an address ending in 0 is a host: the modulo-255 wrap of the counter applies.
        {"wrap in /16", config({10, 1, 2, 250}, {255, 255, 0, 0}, {10, 1, 0, 1}), 7, {250, 251, 252, 253, 254, 0, 1}},
        // In a /24 the network address .0 and the router .1 are passed over.
        {"wrap in /24", config({192, 168, 7, 250}, {255, 255, 255, 0}, {192, 168, 7, 1}), 7,
         {250, 251, 252, 253, 254, 2, 3}},
        // Start on the broadcast address: (255 + 0) mod 255 = 0 is the network, .1 the router.
        {"start .255", config({192, 168, 7, 255}, {255, 255, 255, 0}, {192, 168, 7, 1}), 2, {2, 3}},
        // A /25 has its broadcast at .127 and network at .128.
        {"/25", config({192, 168, 7, 126}, {255, 255, 255, 128}, {192, 168, 7, 1}), 3, {126, 129, 130}},
    };
    for (auto &c : cases) {
        DhcpLeaseTable table;
        EXPECT_EQ(lastBytes(table, c.cfg, c.count), c.expected) << c.name;
    }
}

TEST(DhcpLeaseTable, HeldAndLocalAddressesAreNotHandedOut)
{
    const DhcpServerConfig c = config({192, 0, 2, 10}, {255, 255, 255, 0}, {192, 0, 2, 1});
    DhcpLeaseTable table;
    DhcpLease remembered = {{0x02, 0, 0, 0, 0, 0xAA}, {192, 0, 2, 11}, {255, 255, 255, 0}, {192, 0, 2, 1}};
    table.store(remembered); // from the history of an earlier run
    const uint8_t own[4] = {192, 0, 2, 13};
    EXPECT_EQ(lastBytes(table, c, 3, {DhcpAddress::toUint(own)}), (std::vector<int>{10, 12, 14}));
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table.find(remembered.mac)->ip[3], 11);
}

TEST(DhcpLeaseTable, FullPoolGivesNoLease)
{
    const DhcpServerConfig c = config({10, 0, 5, 0}, {255, 255, 0, 0}, {10, 0, 1, 1});
    DhcpLeaseTable table;
    const auto got = lastBytes(table, c, 256);
    EXPECT_EQ(got[254], 254);
    EXPECT_EQ(got[255], -1);
    EXPECT_EQ(table.size(), 255u);
}

TEST(DhcpAddress, NetworkAndBroadcast)
{
    struct
    {
        std::vector<uint8_t> ip, mask;
        bool special;
    } cases[] = {
        {{192, 168, 7, 0}, {255, 255, 255, 0}, true},   {{192, 168, 7, 255}, {255, 255, 255, 0}, true},
        {{192, 168, 7, 1}, {255, 255, 255, 0}, false},  {{10, 1, 2, 0}, {255, 255, 0, 0}, false},
        {{10, 1, 255, 255}, {255, 255, 0, 0}, true},    {{192, 168, 7, 127}, {255, 255, 255, 128}, true},
        {{192, 168, 7, 1}, {255, 255, 255, 254}, false}, {{192, 168, 7, 0}, {255, 255, 255, 255}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DhcpAddress::isNetworkOrBroadcast(c.ip.data(), c.mask.data()), c.special)
            << int(c.ip[3]) << "/" << int(c.mask[3]);
}

TEST(DhcpAddress, StartAfterGateway)
{
    struct
    {
        std::vector<uint8_t> gw, mask, start;
    } cases[] = {
        {{192, 168, 7, 1}, {255, 255, 255, 0}, {192, 168, 7, 2}},
        {{10, 0, 0, 254}, {255, 255, 255, 0}, {10, 0, 0, 1}},     // .255 would be the broadcast
        {{10, 0, 1, 255}, {255, 255, 0, 0}, {10, 0, 1, 0}},       // a host in a /16
        {{10, 0, 0, 255}, {255, 255, 0, 0}, {10, 0, 0, 1}},       // 10.0.0.0 is the /16 network
        {{10, 0, 0, 1}, {255, 255, 255, 0}, {10, 0, 0, 2}},
        {{172, 16, 0, 126}, {255, 255, 255, 128}, {172, 16, 0, 1}},
    };
    for (const auto &c : cases) {
        uint8_t out[4];
        DhcpAddress::startAfterGateway(c.gw.data(), c.mask.data(), out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 4), c.start) << int(c.gw[3]);
    }
}
