#include "DhcpPacket.h"

#include <cstring>

namespace {
const uint8_t kMagicCookie[4] = {99, 130, 83, 99};
const size_t kOptionsOffset = 240;
}

DhcpParseResult DhcpPacket::parseRequest(const uint8_t *data, size_t n, DhcpRequest &out)
{
    if (n == 0 || !data)
        return DhcpParseResult::Empty;
    if (n <= kOptionsOffset)
        return DhcpParseResult::TooShort;
    if (data[0] != 1 || data[1] != 1 || data[2] != 6)
        return DhcpParseResult::BadHeader;
    if (std::memcmp(data + 236, kMagicCookie, 4) != 0)
        return DhcpParseResult::BadCookie;
    // Option 53 must be the first option: code, length 1, value. n > 240 guarantees the code.
    if (data[kOptionsOffset] != 53 || n < kOptionsOffset + 3 || data[kOptionsOffset + 1] != 1)
        return DhcpParseResult::NoMessageType;
    const uint8_t type = data[kOptionsOffset + 2];
    if (type != kDiscover && type != kRequest)
        return DhcpParseResult::UnsupportedType;

    std::memcpy(out.xid, data + 4, 4);
    std::memcpy(out.secs, data + 8, 2);
    std::memcpy(out.chaddr, data + 28, 16);
    std::memcpy(out.cookie, data + 236, 4);
    out.messageType = type;
    return DhcpParseResult::Ok;
}

const char *DhcpPacket::describe(DhcpParseResult result)
{
    switch (result) {
    case DhcpParseResult::Ok:
        return "ok";
    case DhcpParseResult::Empty:
        return "empty datagram";
    case DhcpParseResult::TooShort:
        return "datagram too short";
    case DhcpParseResult::BadHeader:
        return "not a BOOTREQUEST over Ethernet";
    case DhcpParseResult::BadCookie:
        return "wrong magic cookie";
    case DhcpParseResult::NoMessageType:
        return "first option is not the message type";
    case DhcpParseResult::UnsupportedType:
        return "message type not served";
    }
    return "unknown";
}

bool DhcpPacket::passesFilter(const uint8_t chaddr[6], const uint8_t limitMac[6], int32_t limitLen)
{
    if (limitLen < 1 || limitLen > 6)
        return true;
    return std::memcmp(chaddr, limitMac, size_t(limitLen)) == 0;
}

namespace {
uint8_t *putOption(uint8_t *p, uint8_t code, const uint8_t *value, uint8_t length)
{
    *p++ = code;
    *p++ = length;
    std::memcpy(p, value, length);
    return p + length;
}
}

void DhcpPacket::buildReply(const DhcpRequest &request, const DhcpLease &lease, uint8_t type,
                            const uint8_t serverId[4], uint8_t out[kReplySize])
{
    std::memset(out, 0, kReplySize);
    out[0] = 2; // BOOTREPLY
    out[1] = 1;
    out[2] = 6;
    out[3] = 0;
    std::memcpy(out + 4, request.xid, 4);
    std::memcpy(out + 8, request.secs, 2);
    // flags, ciaddr, siaddr, giaddr stay 0
    std::memcpy(out + 16, lease.ip, 4);
    std::memcpy(out + 28, request.chaddr, 16);
    // sname and file stay zero
    std::memcpy(out + 236, request.cookie, 4);

    static const uint8_t zero[4] = {0, 0, 0, 0};
    static const uint8_t day[4] = {0x00, 0x01, 0x51, 0x80}; // 86400 s
    uint8_t *p = out + 240;
    p = putOption(p, 53, &type, 1);
    p = putOption(p, 54, serverId, 4);
    p = putOption(p, 1, lease.subnet_mask, 4);
    p = putOption(p, 3, lease.router, 4);
    p = putOption(p, 6, zero, 4);
    p = putOption(p, 15, reinterpret_cast<const uint8_t *>("Duz Server"), 10);
    p = putOption(p, 51, day, 4);
    p = putOption(p, 58, day, 4);
    p = putOption(p, 59, day, 4);
    *p = 255;
}
