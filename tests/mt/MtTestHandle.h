// A measurement handle in exactly sized heap memory, so that any read or write past the
// model's working memory is caught by AddressSanitizer.
#pragma once

#include "DUZ_SDK_MT.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Opens a handle in a buffer the object owns, together with its own copy of the parameter block,
// so both stay valid as long as the object does. Call open before the conversions. The readers and
// writers work on the buffer itself, and an offset outside it throws.
class MtTestHandle
{
public:
    // The buffer is filled with a non-zero pattern, so a byte the library leaves unwritten does
    // not pass for zero.
    explicit MtTestHandle(size_t size = MT_NEED_MEM_SIZE) : m_mem(size, 0xA5) {}

    int open(const std::vector<uint8_t> &block)
    {
        // The block too lives in an exactly sized allocation.
        m_block = block;
        m_block.shrink_to_fit();
        void *h = nullptr;
        const int rc = qj_MTLibOpen(&h, m_mem.data(), uint32_t(m_mem.size()),
                                    reinterpret_cast<const MtParamData *>(m_block.data()));
        // After a failed open the handle is null, even if an earlier open succeeded.
        m_h = rc == MT_RESULT_OK ? h : nullptr;
        return rc;
    }
    void *h() const { return m_h; }
    void *mem() { return m_mem.data(); }
    size_t size() const { return m_mem.size(); }

    // Little-endian reads of the handle image at its documented offsets.
    uint8_t u8(size_t off) const { return m_mem.at(off); }
    // The lower byte comes first: 0x34 followed by 0x12 reads as 0x1234.
    uint16_t u16(size_t off) const { return uint16_t(m_mem.at(off) | m_mem.at(off + 1) << 8); }
    int16_t s16(size_t off) const { return int16_t(u16(off)); }
    uint32_t u32(size_t off) const { return uint32_t(u16(off)) | uint32_t(u16(off + 2)) << 16; }
    int32_t s32(size_t off) const { return int32_t(u32(off)); }
    float f32(size_t off) const
    {
        uint32_t u = u32(off);
        float f;
        // Copying the bits avoids an aliased or misaligned read.
        std::memcpy(&f, &u, 4);
        return f;
    }
    void putU8(size_t off, uint8_t v) { m_mem.at(off) = v; }
    void putU16(size_t off, uint16_t v)
    {
        m_mem.at(off) = uint8_t(v);
        m_mem.at(off + 1) = uint8_t(v >> 8);
    }
    void putF32(size_t off, float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i)
            m_mem.at(off + size_t(i)) = uint8_t(u >> (8 * i));
    }

    float gray2t(int16_t g, int *rc = nullptr) const
    {
        // A marker value that shows when the call wrote no result.
        float t = -999.0f;
        const int r = qj_MTLibGrayToTemper(m_h, &t, g);
        if (rc)
            *rc = r;
        return t;
    }
    int16_t t2gray(float t, int *rc = nullptr) const
    {
        int16_t g = -12345;
        const int r = qj_MTLibTemperToGray(m_h, &g, t);
        if (rc)
            *rc = r;
        return g;
    }

private:
    std::vector<uint8_t> m_mem;
    std::vector<uint8_t> m_block;
    void *m_h = nullptr;
};
