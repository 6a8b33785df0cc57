// Fuzz target: the DHCP request reader, the log text of its verdict, and the reply built
// from whatever it accepts.
#include "DhcpPacket.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DhcpRequest request;
    const DhcpParseResult result = DhcpPacket::parseRequest(data, size, request);
    const char *why = DhcpPacket::describe(result);
    if (!why || !*why || std::strcmp(why, "unknown") == 0)
        std::abort();
    if (result != DhcpParseResult::Ok)
        return 0;
    const uint8_t limit[6] = {0x00, 0x11, 0x22, 0, 0, 0};
    DhcpPacket::passesFilter(request.chaddr, limit, 3);
    DhcpLease lease;
    std::memcpy(lease.mac, request.chaddr, 6);
    const uint8_t ip[4] = {192, 0, 2, 10}, mask[4] = {255, 255, 255, 0}, router[4] = {192, 0, 2, 1};
    std::memcpy(lease.ip, ip, 4);
    std::memcpy(lease.subnet_mask, mask, 4);
    std::memcpy(lease.router, router, 4);
    uint8_t reply[DhcpPacket::kReplySize];
    DhcpPacket::buildReply(request, lease, DhcpPacket::kOffer, router, reply);
    return 0;
}
