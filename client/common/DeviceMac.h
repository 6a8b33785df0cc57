#pragma once

#include <cstdint>
#include <string>

// The process-wide copy of the station's adapter table (name, description, MAC of each
// adapter, at most twenty) and the MAC lookup by adapter name used by the raw-Ethernet search.
// Loading and lookups are serialised by one lock, so two search threads may use it at once.
void loadAdapterTable();

class DeviceMac
{
public:
    // Copies the MAC of the adapter named in `deviceName` (a packet-capture device name,
    // which embeds the adapter name) and answers 1; 0 with `mac` untouched when none matches.
    // An adapter whose name equals the text wins; otherwise the adapter name must occur in
    // the text as a whole name, never as the prefix of a longer one ("eth1" is not "eth10").
    static int GetMac(const std::string &deviceName, uint8_t mac[6]);
};
