#include "DhcpSettingsFile.h"

#include "DhcpAtomicFile.h"
#include "DhcpDebug.h"
#include "DhcpText.h"

#include <cJSON.h>
#include <cstring>

std::string DhcpSettingsFile::toJson(const DhcpServerConfig &config)
{
    cJSON *root = cJSON_CreateObject();
    cJSON_AddStringToObject(root, "limit_mac", DhcpText::formatMac(config.limit_mac).c_str());
    cJSON_AddStringToObject(root, "ini_ip", DhcpText::formatIp(config.ini_ip).c_str());
    cJSON_AddStringToObject(root, "subnet mask", DhcpText::formatIp(config.subnet_mask).c_str());
    cJSON_AddStringToObject(root, "router", DhcpText::formatIp(config.router).c_str());
    cJSON_AddNumberToObject(root, "index", config.index);
    cJSON_AddNumberToObject(root, "limit_len", config.limit_len);
    char *printed = cJSON_Print(root);
    std::string text = printed ? printed : "";
    cJSON_free(printed);
    cJSON_Delete(root);
    return text;
}

namespace {
const char *stringMember(const cJSON *object, const char *name)
{
    const cJSON *item = cJSON_GetObjectItemCaseSensitive(object, name);
    return cJSON_IsString(item) ? item->valuestring : nullptr;
}

bool intMember(const cJSON *object, const char *name, int32_t &out)
{
    const cJSON *item = cJSON_GetObjectItemCaseSensitive(object, name);
    if (!cJSON_IsNumber(item))
        return false;
    const double v = item->valuedouble;
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}
}

bool DhcpSettingsFile::fromJson(const std::string &text, DhcpServerConfig &config)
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
    DhcpServerConfig next = config;
    int32_t index = 0;
    int32_t limitLen = 0;
    const bool ok = cJSON_IsObject(root)
        && DhcpText::parseMac(stringMember(root, "limit_mac"), next.limit_mac)
        && DhcpText::parseIp(stringMember(root, "ini_ip"), next.ini_ip)
        && DhcpText::parseIp(stringMember(root, "subnet mask"), next.subnet_mask)
        && DhcpText::parseIp(stringMember(root, "router"), next.router)
        && intMember(root, "index", index) && intMember(root, "limit_len", limitLen);
    cJSON_Delete(root);
    if (!ok)
        return false;
    next.index = index;
    next.limit_len = limitLen;
    config = next;
    return true;
}

void DhcpSettingsFile::load(const std::string &path, DhcpServerConfig &config)
{
    DhcpDebug::write("DUZ-DHCP: Ready Load json Ini File %s\n", path.c_str());
    std::string text;
    if (!DhcpAtomicFile::read(path, text)) {
        DhcpDebug::write("DUZ-DHCP: No json ini File %s\n", path.c_str());
        return;
    }
    fromJson(text, config);
}

bool DhcpSettingsFile::save(const std::string &path, const DhcpServerConfig &config)
{
    DhcpDebug::write("DUZ-DHCP: Ready Save json Ini File %s\n", path.c_str());
    return DhcpAtomicFile::write(path, toJson(config));
}
