#pragma once

#include "DhcpLeaseTable.h"

#include <cstddef>
#include <cstdint>

// The fields of a client's request that the server uses.
struct DhcpRequest
{
    uint8_t xid[4];
    uint8_t secs[2];
    uint8_t chaddr[16];
    uint8_t cookie[4];
    uint8_t messageType; // 1 DHCPDISCOVER or 3 DHCPREQUEST
};

// Why a datagram was not taken.
enum class DhcpParseResult
{
    Ok,
    Empty,           // zero bytes
    TooShort,        // 240 bytes or fewer: no room for the first option
    BadHeader,       // op not 1, htype not 1 or hlen not 6
    BadCookie,       // bytes 236-239 are not 99.130.83.99
    NoMessageType,   // the first option is not option 53 of length 1
    UnsupportedType, // message type other than DHCPDISCOVER and DHCPREQUEST
};

// Reading client requests and building the server's 298-byte replies (RFC 2131 BOOTP layout,
// multi-byte numbers in network byte order).
class DhcpPacket
{
public:
    static constexpr size_t kReplySize = 298;
    static constexpr size_t kReceiveBufferSize = 10240;
    static constexpr uint8_t kDiscover = 1;
    static constexpr uint8_t kOffer = 2;
    static constexpr uint8_t kRequest = 3;
    static constexpr uint8_t kAck = 5;

    // Checks every field it reads against the n bytes received. Only the first option (offset
    // 240) is looked at for the message type.
    static DhcpParseResult parseRequest(const uint8_t *data, size_t n, DhcpRequest &out);
    static const char *describe(DhcpParseResult result);

    // True when the client passes the MAC-prefix filter (limitLen 1..6 compares that many
    // bytes; any other value answers every client).
    static bool passesFilter(const uint8_t chaddr[6], const uint8_t limitMac[6], int32_t limitLen);

    // DHCPOFFER (type 2) or DHCPACK (type 5) for the request with the lease's values.
    // serverId is option 54: the address of the interface the reply leaves through.
    static void buildReply(const DhcpRequest &request, const DhcpLease &lease, uint8_t type,
                           const uint8_t serverId[4], uint8_t out[kReplySize]);
};
