#include "OnvifText.h"

#include <cstdio>
#include <cstring>

namespace onvif {

bool storeText(char *buffer, const char *text)
{
    if (!buffer || !text)
        return false;
    const size_t n = strnlen(text, DUZ_ONVIF_TEXT_SIZE);
    if (n >= DUZ_ONVIF_TEXT_SIZE)
        return false;
    memcpy(buffer, text, n + 1);
    return true;
}

bool storeText(char *buffer, const std::string &text)
{
    if (!buffer || text.size() >= DUZ_ONVIF_TEXT_SIZE || text.find('\0') != std::string::npos)
        return false;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool parseHttpAddress(const char *addr, std::string *ip, uint8_t ipV4[4], int *port)
{
    if (!addr)
        return false;
    int a = 0, b = 0, c = 0, d = 0, p = 0;
    if (sscanf(addr, "http://%d.%d.%d.%d:%d/", &a, &b, &c, &d, &p) != 5) {
        if (sscanf(addr, "http://%d.%d.%d.%d/", &a, &b, &c, &d) != 4)
            return false;
        p = 80;
    }
    char text[64];
    snprintf(text, sizeof text, "%d.%d.%d.%d", a, b, c, d);
    *ip = text;
    ipV4[0] = static_cast<uint8_t>(a);
    ipV4[1] = static_cast<uint8_t>(b);
    ipV4[2] = static_cast<uint8_t>(c);
    ipV4[3] = static_cast<uint8_t>(d);
    *port = p;
    return true;
}

std::vector<std::string> splitString(const std::string &text, const std::string &delimiter)
{
    std::vector<std::string> items;
    if (delimiter.empty()) {
        if (!text.empty())
            items.push_back(text);
        return items;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(delimiter, start);
        const std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty())
            items.push_back(piece);
        if (at == std::string::npos)
            break;
        start = at + delimiter.size();
    }
    return items;
}

int decodeBlanks(std::string *text, bool all)
{
    int count = 0;
    size_t at = 0;
    while ((at = text->find("%20", at)) != std::string::npos) {
        text->replace(at, 3, " ");
        ++at;
        ++count;
        if (!all)
            break;
    }
    return count;
}

int selectedProfile(const OnvifDeviceRecord *rec)
{
    return (rec->profileIndex == 1 || rec->profileIndex == 2) ? rec->profileIndex : 0;
}

} // namespace onvif
