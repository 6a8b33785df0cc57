#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

// A picture's output buffer: grows on demand and never clears what it hands out, because
// its writers (the JPEG encoder, the block writer) set every byte they return. Its bytes can
// be handed to a background writer without a copy (shared); the next build then starts on a
// fresh block if the writer still holds the old one.
class OutputBuffer
{
public:
    // Writable after reserve(), until the bytes are shared again.
    uint8_t *data() { return m_data; }
    const uint8_t *data() const { return m_data; }
    size_t capacity() const { return size_t(m_bytes.size()); }

    // Makes room for at least `size` bytes, keeping the first `keep`; other bytes are left
    // as they are (new ones uninitialised).
    void reserve(size_t size, size_t keep)
    {
        if (!m_bytes.isDetached()) {
            QByteArray fresh;
            fresh.resize(int(size > capacity() ? size : capacity()));
            if (keep)
                std::memcpy(fresh.data(), m_bytes.constData(), keep < capacity() ? keep : capacity());
            m_bytes = fresh;
        } else if (size > capacity()) {
            m_bytes.resize(int(size));
        }
        m_data = reinterpret_cast<uint8_t *>(m_bytes.data()); // not shared here: no copy
    }

    // The buffer's bytes, shared (the first bytes written are what counts; the rest is spare).
    QByteArray shared() const { return m_bytes; }

private:
    QByteArray m_bytes;
    uint8_t *m_data = nullptr;
};
