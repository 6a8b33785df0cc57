#include "CPing.h"

#include "IcmpSocket.h"
#include "NetworkHelpers.h"
#include "TickCount.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// Identifier and sequence are process-wide and move together; one lock keeps each request's
// pair consistent when several threads ping at once.
std::mutex &counterLock()
{
    static std::mutex lock;
    return lock;
}
uint16_t s_identifier = 1;
uint16_t s_sequence = 1;

void putLe16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void putLe32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

bool keepGoingNow(const bool *flag)
{
    return flag && __atomic_load_n(flag, __ATOMIC_ACQUIRE);
}

} // namespace

PingTiming &CPing::timing()
{
    static PingTiming t;
    return t;
}

CPing::CPing()
{
    // Windows needs its socket library started here; POSIX sockets need nothing.
    ready = true;
}

CPing::~CPing() = default;

uint16_t CPing::nextIdentifier()
{
    std::lock_guard<std::mutex> guard(counterLock());
    return s_identifier;
}

uint16_t CPing::checksum(const uint16_t *words, int length)
{
    // RFC 1071 over the bytes in memory order; an odd last byte is the low byte of a word.
    const auto *bytes = reinterpret_cast<const uint8_t *>(words);
    uint32_t sum = 0;
    int i = 0;
    for (; i + 1 < length; i += 2)
        sum += uint32_t(bytes[i]) | (uint32_t(bytes[i + 1]) << 8);
    if (i < length)
        sum += bytes[i];
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return uint16_t(~sum);
}

void CPing::buildEchoRequest(uint8_t out[RequestSize])
{
    uint16_t id, seq;
    {
        std::lock_guard<std::mutex> guard(counterLock());
        id = s_identifier++;
        seq = s_sequence++;
    }
    std::memset(out, 0, RequestSize);
    out[0] = 8; // echo request
    out[1] = 0;
    putLe16(out + 4, id);
    putLe16(out + 6, seq);
    out[8] = 0;
    putLe32(out + 9, tickCount32());
    for (int i = 0; i < 32; ++i)
        out[13 + i] = uint8_t(0x20 + i);
    // The words are summed as they lie in memory (little-endian), so store the sum the same way.
    uint16_t words[(RequestSize + 1) / 2] = {};
    std::memcpy(words, out, RequestSize);
    putLe16(out + 2, checksum(words, RequestSize));
}

bool CPing::sendEchoRequest(IcmpSocket &socket, const sockaddr_in &to)
{
    uint8_t request[RequestSize]; // one buffer per call, so pings on several threads never mix
    buildEchoRequest(request);
    return socket.sendTo(request, RequestSize, to) == RequestSize;
}

bool CPing::waitSocketReady(int socket, int timeoutMs, bool readFlag)
{
    return ::waitSocketReady(socket, timeoutMs, readFlag);
}

uint32_t CPing::receiveEchoReply(IcmpSocket &socket, sockaddr_in *from, uint8_t *ttl)
{
    uint8_t reply[MaxReplySize];
    const long n = socket.receive(reply, MaxReplySize, from);
    return parseEchoReply(reply, n, ttl);
}

uint32_t CPing::parseEchoReply(const uint8_t *reply, long n, uint8_t *ttl)
{
    if (n > 8 && ttl)
        *ttl = reply[8];
    if (n < 33)
        return 0;
    return uint32_t(reply[29]) | (uint32_t(reply[30]) << 8) | (uint32_t(reply[31]) << 16) | (uint32_t(reply[32]) << 24);
}

int CPing::pollReadable(int socket)
{
    pollfd p {socket, POLLIN, 0};
    // select with 500 microseconds; poll's finest step is 1 ms.
    return ::poll(&p, 1, 1);
}

void CPing::ping(const char *ip, char *buf, int bufSize, int *result, const bool *keepGoing)
{
    if (!ready || !ip || !result)
        return;
    IcmpSocket socket;
    if (!socket.isOpen())
        return;
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = 0;
    if (inet_pton(AF_INET, ip, &to.sin_addr) != 1) {
        // Not an address: nothing can answer.
        *result = 0;
        return;
    }
    const PingTiming t = timing();
    for (int attempt = 0; attempt < t.tries; ++attempt) {
        if (!keepGoingNow(keepGoing)) {
            *result = 0;
            return;
        }
        sendEchoRequest(socket, to);
        if (!waitSocketReady(socket.fd(), t.replyWaitMs, true))
            continue;
        sockaddr_in from {};
        const long n = (buf && bufSize > 0) ? socket.receive(reinterpret_cast<uint8_t *>(buf), bufSize, &from) : 0;
        if (n > 0 && std::strcmp(inet_ntoa(from.sin_addr), ip) == 0) {
            *result = 1;
            return;
        }
    }
    *result = 0;
}
