#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Test helper: builds reply transfer frames byte by byte from the wire layout.
namespace TransferFrames {

struct Header
{
    uint32_t code = 0;
    uint32_t frameSize = 44;
    uint32_t messageSize = 0;
    uint32_t total = 1;
    uint32_t current = 1;
    uint32_t offset = 0;
    uint32_t headerSize = 44;
    const char *tag = "QJDF";
};

inline void put32(std::vector<uint8_t> &v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

inline std::vector<uint8_t> header(const Header &h)
{
    std::vector<uint8_t> v(h.tag, h.tag + 4);
    const uint32_t words[] = {h.code, 0, 0, h.headerSize, h.frameSize, 0, h.messageSize, h.total, h.current, h.offset};
    for (uint32_t w : words)
        put32(v, w);
    return v;
}

// One frame: header plus piece bytes.
inline std::vector<uint8_t> frame(const Header &h, const uint8_t *piece, size_t length)
{
    std::vector<uint8_t> v = header(h);
    v.insert(v.end(), piece, piece + length);
    return v;
}

// The frames of one message, each at most maxFrame bytes.
inline std::vector<std::vector<uint8_t>> cut(uint32_t code, const std::vector<uint8_t> &message, size_t maxFrame = 2048)
{
    const size_t piece = maxFrame - 44;
    const size_t total = message.empty() ? 1 : (message.size() + piece - 1) / piece;
    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < total; ++i) {
        const size_t at = i * piece;
        const size_t n = std::min(piece, message.size() - at);
        Header h;
        h.code = code;
        h.frameSize = uint32_t(44 + n);
        h.messageSize = uint32_t(message.size());
        h.total = uint32_t(total);
        h.current = uint32_t(i + 1);
        h.offset = uint32_t(at);
        frames.push_back(frame(h, message.data() + at, n));
    }
    return frames;
}

inline std::vector<uint8_t> join(const std::vector<std::vector<uint8_t>> &frames)
{
    std::vector<uint8_t> all;
    for (const auto &f : frames)
        all.insert(all.end(), f.begin(), f.end());
    return all;
}

inline std::vector<uint8_t> pattern(size_t n, uint8_t seed = 7)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 131 + seed);
    return v;
}

} // namespace TransferFrames
