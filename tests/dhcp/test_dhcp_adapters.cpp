// Default gateways read from the routing table text.
#include "DhcpAdapterScan.h"

#include <gtest/gtest.h>

TEST(DhcpAdapterScan, DefaultGatewaysFromRouteTable)
{
    const std::string text =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\tFE00000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"   // default via 10.0.0.254
        "eth0\t0000000A\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"   // on-link network
        "eth1\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"     // default without gateway
        "eth2\t0000A8C0\t0107A8C0\t0003\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"     // not a default route
        "eth3\t00000000\t0107A8C0\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"     // no RTF_GATEWAY flag
        "broken line\n"
        "eth4\t00000000\tZZ\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"; // via 192.168.1.1
    const auto gateways = DhcpAdapterScan::parseRouteTable(text);
    ASSERT_EQ(gateways.size(), 2u);
    EXPECT_EQ(gateways[0].interfaceName, "eth0");
    EXPECT_EQ(std::vector<uint8_t>(gateways[0].address, gateways[0].address + 4),
              (std::vector<uint8_t>{10, 0, 0, 254}));
    EXPECT_EQ(gateways[1].interfaceName, "wlan0");
    EXPECT_EQ(std::vector<uint8_t>(gateways[1].address, gateways[1].address + 4),
              (std::vector<uint8_t>{192, 168, 1, 1}));
    EXPECT_TRUE(DhcpAdapterScan::parseRouteTable("").empty());
}
