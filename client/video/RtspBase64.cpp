#include "RtspBase64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint8_t decodeChar(char c)
{
    if (c >= 'A' && c <= 'Z')
        return uint8_t(c - 'A');
    if (c >= 'a' && c <= 'z')
        return uint8_t(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0; // "=" and anything else
}
} // namespace

QByteArray RtspBase64::encode(const void *data, size_t length)
{
    const uint8_t *in = static_cast<const uint8_t *>(data);
    QByteArray out;
    if (in == nullptr)
        return out;
    out.reserve(int((length + 2) / 3 * 4));
    size_t i = 0;
    for (; i + 2 < length; i += 3) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        out.append(kAlphabet[v >> 18]).append(kAlphabet[(v >> 12) & 63]);
        out.append(kAlphabet[(v >> 6) & 63]).append(kAlphabet[v & 63]);
    }
    if (i < length) {
        const bool two = i + 1 < length;
        const uint32_t v = uint32_t(in[i]) << 16 | (two ? uint32_t(in[i + 1]) << 8 : 0);
        out.append(kAlphabet[v >> 18]).append(kAlphabet[(v >> 12) & 63]);
        out.append(two ? kAlphabet[(v >> 6) & 63] : '=').append('=');
    }
    return out;
}

QByteArray RtspBase64::decode(const QByteArray &text, bool trim)
{
    QByteArray out;
    const int groups = text.size() / 4;
    out.reserve(groups * 3);
    for (int g = 0; g < groups; ++g) {
        const char *p = text.constData() + 4 * g;
        const uint32_t v = uint32_t(decodeChar(p[0])) << 18 | uint32_t(decodeChar(p[1])) << 12 |
                           uint32_t(decodeChar(p[2])) << 6 | decodeChar(p[3]);
        out.append(char(v >> 16)).append(char((v >> 8) & 0xff)).append(char(v & 0xff));
    }
    if (trim)
        while (!out.isEmpty() && out.back() == '\0')
            out.chop(1);
    return out;
}
