#include "DhcpHistoryFile.h"

#include "DhcpAtomicFile.h"
#include "DhcpDebug.h"
#include "DhcpText.h"

#include <cJSON.h>
#include <cstdio>

std::string DhcpHistoryFile::toJson(const DhcpLeaseTable &table)
{
    if (table.empty())
        return std::string();
    cJSON *root = cJSON_CreateArray();
    for (const DhcpLease &lease : table.leases()) {
        cJSON *item = cJSON_CreateObject();
        cJSON_AddStringToObject(item, "mac", DhcpText::formatMac(lease.mac).c_str());
        cJSON_AddStringToObject(item, "ip", DhcpText::formatIp(lease.ip).c_str());
        cJSON_AddStringToObject(item, "subnet mask", DhcpText::formatIp(lease.subnet_mask).c_str());
        cJSON_AddStringToObject(item, "router", DhcpText::formatIp(lease.router).c_str());
        cJSON_AddItemToArray(root, item);
    }
    char *printed = cJSON_Print(root);
    std::string text = printed ? printed : "";
    cJSON_free(printed);
    cJSON_Delete(root);
    return text;
}

bool DhcpHistoryFile::fromJson(const std::string &text, DhcpLeaseTable &table)
{
    // The files are UTF-8 (plain ASCII when we write them); a byte order mark, as Windows
    // editors write it, is not part of the JSON text.
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    cJSON *root = cJSON_ParseWithLength(text.data() + start, text.size() - start);
    if (!root) {
        const char *where = cJSON_GetErrorPtr();
        DhcpDebug::write("DUZ-DHCP: cJSON_Parse Error before: [%.64s]\n", where ? where : "");
        return false;
    }
    const cJSON *element = nullptr;
    if (cJSON_IsArray(root)) {
        cJSON_ArrayForEach(element, root)
        {
            const cJSON *mac = cJSON_GetObjectItemCaseSensitive(element, "mac");
            const cJSON *ip = cJSON_GetObjectItemCaseSensitive(element, "ip");
            const cJSON *mask = cJSON_GetObjectItemCaseSensitive(element, "subnet mask");
            const cJSON *router = cJSON_GetObjectItemCaseSensitive(element, "router");
            if (!cJSON_IsString(mac) || !cJSON_IsString(ip) || !cJSON_IsString(mask)
                || !cJSON_IsString(router))
                continue;
            DhcpDebug::write("DUZ-DHCP: cJSON_Config: %.32s: %.32s,%.32s,%.32s\n", mac->valuestring,
                             ip->valuestring, mask->valuestring, router->valuestring);
            DhcpLease lease;
            if (DhcpText::parseMac(mac->valuestring, lease.mac)
                && DhcpText::parseIp(ip->valuestring, lease.ip)
                && DhcpText::parseIp(mask->valuestring, lease.subnet_mask)
                && DhcpText::parseIp(router->valuestring, lease.router))
                table.store(lease);
        }
    }
    cJSON_Delete(root);
    return true;
}

void DhcpHistoryFile::load(const std::string &path, DhcpLeaseTable &table)
{
    DhcpDebug::write("DUZ-DHCP: Ready Load json File %s\n", path.c_str());
    std::string text;
    if (!DhcpAtomicFile::read(path, text)) {
        DhcpDebug::write("DUZ-DHCP: No json File %s\n", path.c_str());
        return;
    }
    if (text.empty())
        return; // a run without leases saved an empty file
    if (!fromJson(text, table)) {
        const std::string kept = path + ".bad";
        if (std::rename(path.c_str(), kept.c_str()) == 0)
            DhcpDebug::write("DUZ-DHCP: Unreadable json File kept as %s\n", kept.c_str());
    }
}

bool DhcpHistoryFile::save(const std::string &path, const DhcpLeaseTable &table)
{
    DhcpDebug::write("DUZ-DHCP: Ready Save json File %s\n", path.c_str());
    return DhcpAtomicFile::write(path, toJson(table));
}
