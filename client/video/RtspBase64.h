#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Base64 with the RFC 4648 alphabet and "=" padding, as the RTSP Basic line uses it.
class RtspBase64
{
public:
    static QByteArray encode(const void *data, size_t length);

    // Decodes the complete groups of four characters (a shorter input gives nothing).
    // Characters outside the alphabet and "=" count as 0; with trim set, trailing zero
    // bytes are removed from the result.
    static QByteArray decode(const QByteArray &text, bool trim);
};
