// Fuzz target: the readers of "dhcp_ini.json" and "dhcp_hisrory.json" and a write-back of what
// they accepted.
#include "DhcpHistoryFile.h"
#include "DhcpSettingsFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    DhcpServerConfig config{};
    if (DhcpSettingsFile::fromJson(text, config))
        DhcpSettingsFile::toJson(config);
    DhcpLeaseTable table;
    if (DhcpHistoryFile::fromJson(text, table))
        DhcpHistoryFile::toJson(table);
    return 0;
}
