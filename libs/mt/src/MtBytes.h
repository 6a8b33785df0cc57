// Little-endian field access on byte memory (calibration blocks and handles) and the
// exact integer rules of the models: 32-bit wrapping products, truncating division,
// arithmetic shifts, 16-bit wrap and saturating float-to-integer conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mt {

inline uint8_t rdU8(const uint8_t *p, size_t off) { return p[off]; }
inline uint16_t rdU16(const uint8_t *p, size_t off)
{
    return uint16_t(unsigned(p[off]) | (unsigned(p[off + 1]) << 8));
}
inline int16_t rdS16(const uint8_t *p, size_t off) { return int16_t(rdU16(p, off)); }
inline uint32_t rdU32(const uint8_t *p, size_t off)
{
    return uint32_t(p[off]) | (uint32_t(p[off + 1]) << 8) | (uint32_t(p[off + 2]) << 16)
        | (uint32_t(p[off + 3]) << 24);
}
inline int32_t rdS32(const uint8_t *p, size_t off) { return int32_t(rdU32(p, off)); }
inline float rdF32(const uint8_t *p, size_t off)
{
    uint32_t u = rdU32(p, off);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

inline void wrU8(uint8_t *p, size_t off, uint32_t v) { p[off] = uint8_t(v); }
inline void wrU16(uint8_t *p, size_t off, uint32_t v)
{
    p[off] = uint8_t(v);
    p[off + 1] = uint8_t(v >> 8);
}
inline void wrS16(uint8_t *p, size_t off, int32_t v) { wrU16(p, off, uint32_t(v)); }
inline void wrU32(uint8_t *p, size_t off, uint32_t v)
{
    p[off] = uint8_t(v);
    p[off + 1] = uint8_t(v >> 8);
    p[off + 2] = uint8_t(v >> 16);
    p[off + 3] = uint8_t(v >> 24);
}
inline void wrS32(uint8_t *p, size_t off, int32_t v) { wrU32(p, off, uint32_t(v)); }
inline void wrF32(uint8_t *p, size_t off, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    wrU32(p, off, u);
}

// A stored count cut to a table's capacity.
inline uint32_t capped(uint32_t n, uint32_t cap) { return n < cap ? n : cap; }

// Two's-complement wrap of a wide value to 32 and 16 bits (no signed overflow).
inline int32_t wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
inline int16_t wrap16(int64_t v) { return int16_t(uint16_t(uint64_t(v))); }
inline int32_t add32(int32_t a, int32_t b) { return wrap32(int64_t(a) + b); }
inline int32_t sub32(int32_t a, int32_t b) { return wrap32(int64_t(a) - b); }
inline int32_t mul32(int32_t a, int32_t b) { return wrap32(int64_t(a) * b); }
// Truncating division; the caller guarantees b != 0. INT32_MIN / -1 wraps.
inline int32_t div32(int32_t a, int32_t b) { return b == -1 ? wrap32(-int64_t(a)) : a / b; }
// Arithmetic shift right (rounds toward minus infinity).
inline int32_t sar10(int32_t v) { return v >= 0 ? (v >> 10) : int32_t(~(~uint32_t(v) >> 10)); }

// Truncation toward zero, saturating at the 32-bit limits; NaN gives 0.
inline int32_t truncI32(float f)
{
    if (!(f == f))
        return 0;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f < -2147483648.0f)
        return INT32_MIN;
    return int32_t(f);
}
inline uint32_t truncU32(float f)
{
    if (!(f > 0.0f))
        return 0;
    if (f >= 4294967296.0f)
        return UINT32_MAX;
    return uint32_t(f);
}

} // namespace mt
