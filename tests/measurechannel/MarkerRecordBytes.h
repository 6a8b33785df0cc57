#pragma once
// Camera polygon records (104 bytes) written byte by byte, as the camera sends them.
#include <cstdint>
#include <utility>
#include <vector>

namespace MarkerBytes {

inline void put16(std::vector<uint8_t> &b, size_t at, unsigned v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

inline std::vector<uint8_t> record(uint32_t valid, const std::vector<std::pair<unsigned, unsigned>> &vertices)
{
    std::vector<uint8_t> b(104, 0);
    for (int i = 0; i < 4; ++i)
        b[size_t(i)] = uint8_t(valid >> (8 * i));
    put16(b, 6, unsigned(vertices.size()));
    for (size_t i = 0; i < vertices.size() && i < 24; ++i) {
        put16(b, 8 + 4 * i, vertices[i].first);
        put16(b, 10 + 4 * i, vertices[i].second);
    }
    return b;
}

} // namespace MarkerBytes
