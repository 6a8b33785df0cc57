#pragma once

#include <QByteArray>

#include <cstdint>

// The own search protocol's datagram: a 12-byte little-endian header ("BVRQ", command,
// total length, body length, 16-bit sum of the body bytes) and the body.
class SearchDatagram
{
public:
    static constexpr int kHeaderSize = 12;
    static constexpr int kHeadSize = 136; // smallest body of a device-information answer
    enum Command : uint16_t { Search = 0, SetNetwork = 1, SetName = 2 };

    static uint16_t checksum(const QByteArray &body);
    static QByteArray build(uint16_t command, const QByteArray &body);
    // The search request: the header alone, 12 bytes.
    static QByteArray searchRequest() { return build(Search, QByteArray()); }
    // True for a well-formed device-information answer: tag, command 0, both lengths and
    // the checksum agree with the datagram, and the body holds the 136-byte head.
    static bool isValidAnswer(const QByteArray &datagram);
};
