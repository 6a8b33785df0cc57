#pragma once

#include <cstdint>

class IcmpSocket;
struct sockaddr_in;

// Intervals of the ping; tests shrink them.
struct PingTiming
{
    int tries = 4;          // echo requests per ping
    int replyWaitMs = 200;  // wait for an answer after each request
};

// Answers whether a device at an IPv4 address replies to an ICMP echo request.
class CPing
{
public:
    static constexpr int RequestSize = 45;
    static constexpr int MaxReplySize = 321;

    CPing();
    virtual ~CPing();

    bool isReady() const { return ready; }

    // Writes 1 to *result when `ip` answered, 0 when it did not answer in the tries or
    // *keepGoing was cleared (by another thread, say); leaves *result untouched when no ICMP
    // socket can be opened. Blocks for at most tries x replyWaitMs plus the sends.
    void ping(const char *ip, char *buf, int bufSize, int *result, const bool *keepGoing);

    // Builds the next echo request into `out` (45 bytes): takes the current identifier and
    // sequence, then advances both process-wide counters.
    static void buildEchoRequest(uint8_t out[RequestSize]);
    // The values the next request will carry (identifier and sequence move together).
    static uint16_t nextIdentifier();

    bool sendEchoRequest(IcmpSocket &socket, const sockaddr_in &to);
    bool waitSocketReady(int socket, int timeoutMs, bool readFlag);
    // Receives one datagram; stores its TTL and returns the echoed time stamp (bytes 29..32),
    // or 0 when nothing or too little was received.
    uint32_t receiveEchoReply(IcmpSocket &socket, sockaddr_in *from, uint8_t *ttl);
    // The same from the n bytes of a datagram in the raw form (n may be 0 or -1).
    static uint32_t parseEchoReply(const uint8_t *reply, long n, uint8_t *ttl);
    int pollReadable(int socket);
    static uint16_t checksum(const uint16_t *words, int length);

    static PingTiming &timing();

private:
    bool ready = false;
};
