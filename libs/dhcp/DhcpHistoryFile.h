#pragma once

#include "DhcpLeaseTable.h"

#include <string>

// "dhcp_hisrory.json": the lease history, a JSON array of {"mac", "ip", "subnet mask",
// "router"} strings in lease-table order, written by cJSON's formatted printer. An empty table
// is saved as an empty file.
class DhcpHistoryFile
{
public:
    static std::string toJson(const DhcpLeaseTable &table);

    // Adds every well-formed element to the table (a later element for the same hardware
    // address replaces an earlier one) and skips the others. False when the text does not
    // parse as JSON.
    static bool fromJson(const std::string &text, DhcpLeaseTable &table);

    // The history load and save steps with their log lines. A file that does not parse is kept
    // as "<path>.bad" before the run's own history replaces it, so no remembered lease is lost.
    static void load(const std::string &path, DhcpLeaseTable &table);
    static bool save(const std::string &path, const DhcpLeaseTable &table);
};
