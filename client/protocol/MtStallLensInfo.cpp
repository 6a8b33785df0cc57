#include "MtStallLensInfo.h"

#include <cstring>

namespace {

int16_t readI16(const uint8_t *p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

void writeI16(uint8_t *p, int16_t v)
{
    p[0] = uint8_t(uint16_t(v) & 0xFF);
    p[1] = uint8_t(uint16_t(v) >> 8);
}

} // namespace

MT_STALL_LENS_INFO MT_STALL_LENS_INFO::fromBytes(const uint8_t *p)
{
    MT_STALL_LENS_INFO r{};
    r.LensNum = p[0];
    r.LensNo = p[1];
    r.StallNum = p[2];
    r.StallNo = p[3];
    for (int i = 0; i < 6; ++i) {
        r.StallMinX10[i] = readI16(p + 4 + 2 * i);
        r.StallMaxX10[i] = readI16(p + 16 + 2 * i);
    }
    std::memcpy(r.LensName, p + 28, sizeof(r.LensName));
    std::memcpy(r.reserved, p + 76, sizeof(r.reserved));
    return r;
}

void MT_STALL_LENS_INFO::toBytes(uint8_t *p) const
{
    p[0] = LensNum;
    p[1] = LensNo;
    p[2] = StallNum;
    p[3] = StallNo;
    for (int i = 0; i < 6; ++i) {
        writeI16(p + 4 + 2 * i, StallMinX10[i]);
        writeI16(p + 16 + 2 * i, StallMaxX10[i]);
    }
    std::memcpy(p + 28, LensName, sizeof(LensName));
    std::memcpy(p + 76, reserved, sizeof(reserved));
}

QString MT_STALL_LENS_INFO::lensName(int i) const
{
    if (i < 0 || i > 2)
        return QString();
    const char *name = reinterpret_cast<const char *>(LensName[i]);
    return QString::fromUtf8(name, int(strnlen(name, 16)));
}
