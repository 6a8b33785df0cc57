#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// The 12-byte header shared by LAN search requests and answers:
//   "BVRQ" | u16 0 | u16 total length | u16 payload length | u16 sum16(payload)
class LanSearchFrame
{
public:
    static constexpr size_t kHeaderSize = 12;
    static constexpr const char *kGroup = "239.255.255.255";
    static constexpr uint16_t kPort = 20008;

    // The search request: the header alone (12 bytes).
    static QByteArray request();
    // A datagram with the header in front of `payload` (what a camera answers).
    static QByteArray answer(const QByteArray &payload);
    // Whether a received datagram of `size` bytes is an answer (tag, zero word, lengths
    // matching the bytes received, checksum).
    static bool isAnswer(const uint8_t *data, size_t size);
    static bool isAnswer(const QByteArray &d)
    {
        return isAnswer(reinterpret_cast<const uint8_t *>(d.constData()), size_t(d.size()));
    }
    // Sum of the bytes modulo 65,536.
    static uint16_t checksum(const uint8_t *data, size_t size);
};
