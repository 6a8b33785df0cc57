#pragma once

#include <cstdint>

// IPv4 address rules for the addresses the server hands out. Addresses are four bytes, most
// significant first, as in the configuration record.
class DhcpAddress
{
public:
    static uint32_t toUint(const uint8_t ip[4]);
    static void fromUint(uint32_t value, uint8_t out[4]);

    // True when the address is the network address or the broadcast address of its subnet.
    // Subnets with fewer than two host bits (/31, /32) have neither.
    static bool isNetworkOrBroadcast(const uint8_t ip[4], const uint8_t mask[4]);

    // The first address to hand out for a network whose gateway is gw: the gateway with its
    // last byte increased by one. When that lands on the network or broadcast address of the
    // gateway's subnet, the first host address that is not the gateway is taken instead.
    static void startAfterGateway(const uint8_t gw[4], const uint8_t mask[4], uint8_t out[4]);
};
