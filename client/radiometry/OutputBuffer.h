#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// A picture's output buffer: grows on demand and never clears what it hands out, because
// its writers (the JPEG encoder, the block writer) set every byte they return.
class OutputBuffer
{
public:
    uint8_t *data() { return m_data.get(); }
    const uint8_t *data() const { return m_data.get(); }
    size_t capacity() const { return m_capacity; }

    // Makes room for at least `size` bytes; the first `keep` bytes survive a move to a
    // larger block, new bytes are left uninitialised.
    void reserve(size_t size, size_t keep)
    {
        if (size <= m_capacity)
            return;
        std::unique_ptr<uint8_t[]> grown(new uint8_t[size]);
        if (keep && m_data)
            std::memcpy(grown.get(), m_data.get(), keep < m_capacity ? keep : m_capacity);
        m_data = std::move(grown);
        m_capacity = size;
    }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_capacity = 0;
};
