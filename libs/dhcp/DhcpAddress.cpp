#include "DhcpAddress.h"

uint32_t DhcpAddress::toUint(const uint8_t ip[4])
{
    return (uint32_t(ip[0]) << 24) | (uint32_t(ip[1]) << 16) | (uint32_t(ip[2]) << 8) | ip[3];
}

void DhcpAddress::fromUint(uint32_t value, uint8_t out[4])
{
    out[0] = uint8_t(value >> 24);
    out[1] = uint8_t(value >> 16);
    out[2] = uint8_t(value >> 8);
    out[3] = uint8_t(value);
}

bool DhcpAddress::isNetworkOrBroadcast(const uint8_t ip[4], const uint8_t mask[4])
{
    const uint32_t m = toUint(mask);
    const uint32_t host = ~m;
    if (host < 3) // /31 and /32 (and odd masks with one host bit) have no such addresses
        return false;
    const uint32_t bits = toUint(ip) & host;
    return bits == 0 || bits == host;
}

void DhcpAddress::startAfterGateway(const uint8_t gw[4], const uint8_t mask[4], uint8_t out[4])
{
    uint8_t start[4] = {gw[0], gw[1], gw[2], uint8_t(gw[3] + 1)};
    if (isNetworkOrBroadcast(start, mask)) {
        const uint32_t network = toUint(gw) & toUint(mask);
        uint32_t first = network + 1;
        if (first == toUint(gw))
            ++first;
        fromUint(first, start);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = start[i];
}
