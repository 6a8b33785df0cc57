#pragma once

#include "DUZ_SDK_DHCP.h"

#include <cstdint>
#include <string>
#include <vector>

// Takes start address, mask and router from the computer's network adapters: for every
// adapter (in interface-index order) that has an IPv4 address and a default gateway, the
// router becomes the gateway, the mask the address's mask and the start address the one after
// the gateway (DhcpAddress::startAfterGateway). The last such adapter wins. Addresses and
// masks come from getifaddrs, gateways from the routing table (/proc/net/route).
class DhcpAdapterScan
{
public:
    struct Gateway
    {
        std::string interfaceName;
        uint8_t address[4];
    };

    // Default routes with a non-zero gateway, in table order, from the text of
    // /proc/net/route. Lines that do not read are skipped.
    static std::vector<Gateway> parseRouteTable(const std::string &text);

    // The scan; returns false (config unchanged) when no adapter has a gateway or the
    // adapter list cannot be read.
    static bool apply(DhcpServerConfig &config);

    // Every IPv4 address of this computer, most significant byte first in the value.
    static std::vector<uint32_t> localAddresses();
};
