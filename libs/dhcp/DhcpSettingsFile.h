#pragma once

#include "DUZ_SDK_DHCP.h"

#include <string>

// "dhcp_ini.json": the configuration record as one JSON object with the members "limit_mac",
// "ini_ip", "subnet mask", "router", "index" and "limit_len", written by cJSON's formatted
// printer.
class DhcpSettingsFile
{
public:
    static std::string toJson(const DhcpServerConfig &config);

    // Takes all six values at once, and only when all six keys are present with the right
    // type and every text reads correctly; otherwise config is left as it was.
    static bool fromJson(const std::string &text, DhcpServerConfig &config);

    // The settings load and save steps with their log lines.
    static void load(const std::string &path, DhcpServerConfig &config);
    static bool save(const std::string &path, const DhcpServerConfig &config);
};
