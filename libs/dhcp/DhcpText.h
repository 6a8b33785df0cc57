#pragma once

#include <cstdint>
#include <string>

// The text forms of hardware and IPv4 addresses in the library's JSON files:
// "%02X-%02X-%02X-%02X-%02X-%02X" and "%d.%d.%d.%d".
class DhcpText
{
public:
    static std::string formatMac(const uint8_t mac[6]);
    static std::string formatIp(const uint8_t ip[4]);

    // Six hexadecimal fields of one or two digits joined by '-'. False (and out unchanged)
    // for anything else.
    static bool parseMac(const char *text, uint8_t out[6]);
    // Four decimal fields 0..255 joined by '.'. A field above 255 is not an address: false.
    static bool parseIp(const char *text, uint8_t out[4]);
};
