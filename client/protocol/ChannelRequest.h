#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// One request of the command channel as a value: its code and payload. The frame is what
// goes on the wire; building it needs neither a channel nor a socket.
struct ChannelRequest
{
    uint32_t code = 0;
    QByteArray payload;

    ChannelRequest() = default;
    ChannelRequest(uint32_t requestCode, const void *data = nullptr, size_t length = 0);

    // The framed request; empty when the payload is too long to frame.
    QByteArray frame() const;
    bool operator==(const ChannelRequest &other) const { return code == other.code && payload == other.payload; }
};
