/*
 * Stores, parses and checks the texts that pass between devices and the records. Copies into a
 * record go through storeText, which takes a text whole or leaves the buffer alone. Number parsing
 * rests on readNumber, which stops at a caller's limit and serves both address checks and
 * readDecimal. The parsers report failure by returning false and write their results only on
 * success. The functions keep no state between calls.
 */
#include "OnvifText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace onvif {

// The buffer must hold DUZ_ONVIF_TEXT_SIZE bytes. A text that does not fit with its terminator is
// refused, not shortened.
bool storeText(char *buffer, const char *text)
{
    if (!buffer || !text)
        return false;
    // strnlen stops at the buffer size, so an unterminated source is not read beyond it; n then
    // equals the size and the text is refused.
    const size_t n = strnlen(text, DUZ_ONVIF_TEXT_SIZE);
    if (n >= DUZ_ONVIF_TEXT_SIZE)
        return false;
    memcpy(buffer, text, n + 1);
    return true;
}

bool storeText(char *buffer, const std::string &text)
{
    // A zero byte inside the string is refused, because readers of the buffer would see the text
    // end there.
    if (!buffer || text.size() >= DUZ_ONVIF_TEXT_SIZE || text.find('\0') != std::string::npos)
        return false;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

namespace {

// Reads decimal digits at *p into value (bounded by limit); false when there are none or the
// number exceeds the limit.
bool readNumber(const char **p, long limit, long *value)
{
    // Works on a copy of the position, so a failure leaves the caller's pointer and value
    // unchanged.
    const char *s = *p;
    long v = 0;
    int digits = 0;
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + (*s - '0');
        // Tested after every digit, which stops a long run of digits early. With limit 255, "300"
        // gives 3, 30, then 300 and fails.
        if (v > limit)
            return false;
        ++s;
        ++digits;
    }
    if (digits == 0)
        return false;
    *p = s;
    *value = v;
    return true;
}

} // namespace

// Skips leading blanks and tabs, accepts one sign and ignores what follows the digits: " -5x"
// gives -5. A sign without digits fails.
bool readDecimal(const char *text, int *value)
{
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    long v = 0;
    if (!readNumber(&text, 2147483647L, &v))
        return false;
    *value = static_cast<int>(negative ? -v : v);
    return true;
}

// Accepts numeric IPv4 hosts only and compares the scheme with case. Text after the address and
// port is not examined.
bool parseHttpAddress(const char *addr, std::string *ip, uint8_t ipV4[4], int *port)
{
    // "http://a.b.c.d:port/..." or "http://a.b.c.d/..." (port 80). Each number must be a real
    // address byte (0-255) and the port 1-65535: an address such as 300.1.1.1 is not
    // folded into another one.
    static const char prefix[] = "http://";
    if (!addr || strncmp(addr, prefix, sizeof prefix - 1) != 0)
        return false;
    const char *p = addr + sizeof prefix - 1;
    long n[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != '.')
            return false;
        if (!readNumber(&p, 255, &n[i]))
            return false;
    }
    long portValue = 80;
    // A colon with no digit after it is not taken as a port, and 80 stays.
    if (*p == ':' && p[1] >= '0' && p[1] <= '9') {
        ++p;
        if (!readNumber(&p, 65535, &portValue) || portValue == 0)
            return false;
    }
    char text[32];
    // Rebuilt from the parsed numbers, so leading zeros disappear: a part written 010 becomes 10.
    snprintf(text, sizeof text, "%ld.%ld.%ld.%ld", n[0], n[1], n[2], n[3]);
    *ip = text;
    for (int i = 0; i < 4; ++i)
        ipV4[i] = static_cast<uint8_t>(n[i]);
    *port = static_cast<int>(portValue);
    return true;
}

// Wider than parseHttpAddress: the scheme may be in either case, and host names and bracketed IPv6
// hosts pass. It checks the form only and resolves nothing.
bool isUsableServiceAddress(const std::string &addr)
{
    static const char scheme[] = "http://";
    const size_t schemeLength = sizeof scheme - 1;
    if (addr.size() <= schemeLength || strncasecmp(addr.c_str(), scheme, schemeLength) != 0)
        return false;
    size_t at = schemeLength;
    const size_t hostStart = at;
    if (addr[at] == '[') {
        ++at;
        while (at < addr.size() && (isxdigit(static_cast<unsigned char>(addr[at])) || addr[at] == ':' || addr[at] == '.'))
            ++at;
        // Rejects empty brackets and a missing closing one.
        if (at == hostStart + 1 || at >= addr.size() || addr[at] != ']')
            return false;
        ++at;
    } else {
        while (at < addr.size() &&
               (isalnum(static_cast<unsigned char>(addr[at])) || addr[at] == '-' || addr[at] == '.' || addr[at] == '_'))
            ++at;
        if (at == hostStart)
            return false;
    }
    if (at < addr.size() && addr[at] == ':') {
        ++at;
        const char *p = addr.c_str() + at;
        const char *const digits = p;
        long port = 0;
        if (!readNumber(&p, 65535, &port) || port == 0)
            return false;
        // readNumber moved p past the digits; the distance brings the index level with it.
        at += static_cast<size_t>(p - digits);
    }
    if (at == addr.size())
        return true;
    if (addr[at] != '/')
        return false;
    for (; at < addr.size(); ++at) {
        // Admits printable ASCII without the blank. Bytes above 127 fail whether char is signed
        // (negative) or unsigned (above '~').
        if (addr[at] <= ' ' || addr[at] > '~')
            return false;
    }
    return true;
}

std::vector<std::string> splitString(const std::string &text, const std::string &delimiter)
{
    std::vector<std::string> items;
    // An empty delimiter would be found at the same position forever, so the text is returned as
    // one item.
    if (delimiter.empty()) {
        if (!text.empty())
            items.push_back(text);
        return items;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(delimiter, start);
        const std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // Empty pieces are dropped, so two delimiters in a row, or one at either end, add no item.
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
        // Steps past the blank just written, so the search goes on in text not yet seen.
        ++at;
        ++count;
        if (!all)
            break;
    }
    return count;
}

// Any index other than 1 or 2 selects profile 0, which keeps the result within the record's three
// profiles. rec must not be null.
int selectedProfile(const OnvifDeviceRecord *rec)
{
    return (rec->profileIndex == 1 || rec->profileIndex == 2) ? rec->profileIndex : 0;
}

} // namespace onvif
