#pragma once
// Helpers shared by the RTP tests: datagram building, log capture, waiting, free UDP ports.
#include "LogCapture.h"
#include "WaitUntil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes repeat(uint8_t value, size_t n)
{
    return Bytes(n, value);
}

// An RTP version 2 datagram with the given marker bit, payload type and sequence number.
inline Bytes rtp(bool marker, int payloadType, uint16_t sequence, const Bytes &payload,
                 uint8_t firstByte = 0x80)
{
    Bytes d(12 + payload.size());
    const uint8_t header[12] = {firstByte, static_cast<uint8_t>((marker ? 0x80 : 0) | (payloadType & 0x7F)),
                                static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence & 0xFF),
                                0, 0, 0x0B, 0xB8, 0x12, 0x34, 0x56, 0x78};
    std::copy(header, header + 12, d.begin());
    std::copy(payload.begin(), payload.end(), d.begin() + 12);
    return d;
}

// Polls `condition` every 2 ms until it holds or `ms` have passed; its last answer.
TestWait::Outcome waitFor(const std::function<bool()> &condition, int ms = 3000);

// A UDP port that was free a moment ago (bound to 0 and released).
quint16 freeUdpPort();

// Whether some socket of this machine has bound the UDP port, read from /proc/net/udp and
// udp6, so that asking never takes the port from the receiver that is about to bind it.
bool udpPortBound(quint16 port);
