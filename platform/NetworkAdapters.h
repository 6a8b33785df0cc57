#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The station's network adapters as the Windows adapter table describes them, read on Linux
// from getifaddrs (names, hardware addresses, IPv4 address and mask) and the routing table
// of the caller's network namespace (default gateway). Loopback is not an adapter.
struct NetworkAdapter
{
    QString name;         // interface name, also what packet capture calls the device
    QString description;  // the name (Linux keeps no adapter description)
    std::array<uint8_t, 6> mac {};
    QString ipv4;         // first IPv4 address, empty when none
    QString mask;         // its netmask
    QString gateway;      // default gateway through this interface, empty when none
};

namespace NetworkAdapters {

constexpr int Success = 0;
constexpr int BufferOverflow = 111;   // ERROR_BUFFER_OVERFLOW: more adapters than fit
constexpr int NoData = 232;           // ERROR_NO_DATA: the interfaces could not be read

// Fills `out` with at most `capacity` adapters in interface order. Returns Success, or
// BufferOverflow (out holds nothing) when there are more, or NoData when reading failed.
int read(std::vector<NetworkAdapter> &out, int capacity);

} // namespace NetworkAdapters
