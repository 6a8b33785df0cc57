#include "DhcpText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

std::string DhcpText::formatMac(const uint8_t mac[6])
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
    return buf;
}

std::string DhcpText::formatIp(const uint8_t ip[4])
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    return buf;
}

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}

bool DhcpText::parseMac(const char *text, uint8_t out[6])
{
    if (!text)
        return false;
    uint8_t bytes[6];
    const char *p = text;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            if (*p != '-')
                return false;
            ++p;
        }
        int digits = 0;
        int value = 0;
        while (digits < 2 && hexValue(*p) >= 0) {
            value = value * 16 + hexValue(*p);
            ++p;
            ++digits;
        }
        if (digits == 0)
            return false;
        bytes[i] = static_cast<uint8_t>(value);
    }
    std::memcpy(out, bytes, 6);
    return true;
}

bool DhcpText::parseIp(const char *text, uint8_t out[4])
{
    if (!text)
        return false;
    uint8_t bytes[4];
    const char *p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != '.')
                return false;
            ++p;
        }
        int digits = 0;
        int value = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            if (++digits > 3)
                return false;
            value = value * 10 + (*p - '0');
            ++p;
        }
        if (digits == 0 || value > 255)
            return false;
        bytes[i] = static_cast<uint8_t>(value);
    }
    std::memcpy(out, bytes, 4);
    return true;
}
