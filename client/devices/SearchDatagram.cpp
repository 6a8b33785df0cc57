#include "SearchDatagram.h"

#include <cstring>

namespace {
uint16_t u16At(const char *p) { return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); }
void putU16(char *p, uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
} // namespace

uint16_t SearchDatagram::checksum(const QByteArray &body)
{
    uint16_t sum = 0;
    for (char c : body)
        sum = uint16_t(sum + uint8_t(c));
    return sum;
}

QByteArray SearchDatagram::build(uint16_t command, const QByteArray &body)
{
    QByteArray d(kHeaderSize, '\0');
    std::memcpy(d.data(), "BVRQ", 4);
    putU16(d.data() + 4, command);
    putU16(d.data() + 6, uint16_t(kHeaderSize + body.size()));
    putU16(d.data() + 8, uint16_t(body.size()));
    putU16(d.data() + 10, checksum(body));
    return d + body;
}

bool SearchDatagram::isValidAnswer(const QByteArray &d)
{
    if (d.size() < kHeaderSize || std::memcmp(d.constData(), "BVRQ", 4) != 0)
        return false;
    const char *p = d.constData();
    const int total = u16At(p + 6);
    const int body = u16At(p + 8);
    if (u16At(p + 4) != Search || total != d.size() || total - body != kHeaderSize)
        return false;
    if (u16At(p + 10) != checksum(d.mid(kHeaderSize)))
        return false;
    return body >= kHeadSize;
}
