// Feeds arbitrary datagrams to the ping's reply reading: byte 0 picks how they came, from a
// raw socket (the whole IPv4 datagram) or from a datagram ping socket (the ICMP message alone,
// put into the raw form with the TTL of byte 1), and byte 2 cuts the receive buffer as a
// smaller one would. The reading must stay inside the bytes received and take the TTL and the
// echoed time stamp from where the raw form has them.
#include "CPing.h"
#include "IcmpSocket.h"

#include <netinet/in.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const bool raw = data[0] & 1;
    const int ttl = data[1];
    const int bufferSize = 1 + data[2] % CPing::MaxReplySize;
    // Exactly sized copies, so reads past the bytes are caught.
    const std::vector<uint8_t> message(data + 3, data + size);
    const long n = long(message.size());
    std::vector<uint8_t> received(static_cast<size_t>(bufferSize));
    long got = 0;
    if (raw) {
        got = std::min<long>(n, bufferSize);
        if (got > 0)
            std::memcpy(received.data(), message.data(), size_t(got));
    } else {
        sockaddr_in sender {};
        sender.sin_family = AF_INET;
        sender.sin_addr.s_addr = htonl(0xC0000207); // 192.0.2.7
        got = IcmpSocket::toRawForm(message.data(), n, ttl, sender, received.data(), bufferSize);
        if (got != std::min<long>(n + 20, bufferSize))
            std::abort();
        if (got > 12 && std::memcmp(received.data() + 12, &sender.sin_addr, std::min<long>(4, got - 12)) != 0)
            std::abort();
    }
    received.resize(size_t(got));
    uint8_t seen = 0;
    const uint32_t stamp = CPing::parseEchoReply(received.empty() ? nullptr : received.data(), got, &seen);
    if (got > 8 && seen != (raw ? received[8] : uint8_t(ttl)))
        std::abort();
    if (got < 33 && stamp != 0)
        std::abort();
    if (!raw && got >= 33) {
        uint32_t echoed = 0;
        for (int i = 0; i < 4; ++i)
            echoed |= uint32_t(message[size_t(9 + i)]) << (8 * i);
        if (stamp != echoed)
            std::abort();
    }
    return 0;
}
