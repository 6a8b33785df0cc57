#pragma once

// Messages a camera sends, built from their layouts for the dispatch tests and fuzz seeds.
#include <cstdint>
#include <cstring>
#include <vector>

namespace ChannelPackets {

inline void put32(std::vector<uint8_t> &m, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void putF(std::vector<uint8_t> &m, size_t at, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(m, at, v);
}

// A real-time measurement packet: 72-byte head, then the point, line and rect sections and
// the 260-byte image information. Point i has x = 10 + i.
inline std::vector<uint8_t> realTime(int points, int lines, int rects, uint32_t word2 = 0, uint32_t word3 = 0)
{
    const size_t head = 72, pOff = head, lOff = pOff + size_t(points) * 60, rOff = lOff + size_t(lines) * 84,
                 iOff = rOff + size_t(rects) * 84, xOff = iOff + 260;
    std::vector<uint8_t> m(xOff + 108, 0);
    put32(m, 8, word2);
    put32(m, 12, word3);
    put32(m, 16, 0), put32(m, 20, uint32_t(pOff)), put32(m, 24, uint32_t(points * 60));
    put32(m, 28, 1), put32(m, 32, uint32_t(lOff)), put32(m, 36, uint32_t(lines * 84));
    put32(m, 40, 2), put32(m, 44, uint32_t(rOff)), put32(m, 48, uint32_t(rects * 84));
    put32(m, 52, 3), put32(m, 56, uint32_t(iOff));
    put32(m, 68, uint32_t(xOff));
    for (int i = 0; i < points; ++i) {
        m[pOff + size_t(i) * 60] = 1;
        m[pOff + size_t(i) * 60 + 4] = uint8_t(10 + i);
    }
    // Image information: max/min/avg temperatures, digital size, alarm type 0 above 50.
    putF(m, iOff + 32, 60.f);
    putF(m, iOff + 36, 20.f);
    putF(m, iOff + 40, 30.f);
    m[iOff + 12] = 0x80, m[iOff + 13] = 0x02; // 640
    m[iOff + 14] = 0xE0, m[iOff + 15] = 0x01; // 480
    put32(m, iOff + 108, 0);
    putF(m, iOff + 116, 50.f);
    putF(m, iOff + 120, 0.f);
    for (size_t i = 0; i < 108; ++i)
        m[xOff + i] = uint8_t(i + 1);
    return m;
}

} // namespace ChannelPackets
