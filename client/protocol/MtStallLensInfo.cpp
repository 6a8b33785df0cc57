/*
 * Converts the 108-byte wire block to and from the struct, field by field; both directions repeat
 * the same offsets and must change together, and p must cover all 108 bytes.
 */
#include "MtStallLensInfo.h"

#include "LittleEndian.h"

#include <cstring>

MT_STALL_LENS_INFO MT_STALL_LENS_INFO::fromBytes(const uint8_t *p)
{
    MT_STALL_LENS_INFO r{};
    r.LensNum = p[0];
    r.LensNo = p[1];
    r.StallNum = p[2];
    r.StallNo = p[3];
    // Minima fill bytes 4 to 15 and maxima 16 to 27: for i = 5 the reads start at 14 and 26.
    for (int i = 0; i < 6; ++i) {
        r.StallMinX10[i] = LittleEndian::s16(p + 4 + 2 * i);
        r.StallMaxX10[i] = LittleEndian::s16(p + 16 + 2 * i);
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
        LittleEndian::putU16(p + 4 + 2 * i, uint16_t(StallMinX10[i]));
        LittleEndian::putU16(p + 16 + 2 * i, uint16_t(StallMaxX10[i]));
    }
    std::memcpy(p + 28, LensName, sizeof(LensName));
    std::memcpy(p + 76, reserved, sizeof(reserved));
}

QString MT_STALL_LENS_INFO::lensName(int i) const
{
    if (i < 0 || i > 2)
        return QString();
    const char *name = reinterpret_cast<const char *>(LensName[i]);
    // Without the bound of 16, a full name would run on into the next one.
    return QString::fromUtf8(name, int(strnlen(name, 16)));
}
