#pragma once

#include <cstdint>

struct sockaddr_in;

// An ICMP socket for echo requests. As root (or with CAP_NET_RAW) it is a raw socket, which
// delivers whole IPv4 datagrams; otherwise it falls back to the kernel's datagram ping socket
// (net.ipv4.ping_group_range), whose receives carry only the ICMP message. Receives are
// normalised to the raw form: a 20-byte IPv4 header (with the reply's TTL, protocol and
// addresses) in front of the ICMP message, so callers parse one layout.
// Note: on a datagram ping socket the kernel replaces the echo identifier with its own.
class IcmpSocket
{
public:
    IcmpSocket();
    ~IcmpSocket();
    IcmpSocket(const IcmpSocket &) = delete;
    IcmpSocket &operator=(const IcmpSocket &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool isRaw() const { return m_raw; }
    int fd() const { return m_fd; }

    // Sends one ICMP message; the result of sendto.
    long sendTo(const uint8_t *message, int size, const sockaddr_in &to);
    // Receives one datagram in the raw form (above) into buf; the byte count, 0 or -1.
    long receive(uint8_t *buf, int size, sockaddr_in *from);
    // The raw form of the n-byte ICMP message a datagram ping socket received, with the TTL
    // and sender of its control message and address, cut to size bytes (size > 0); the bytes
    // written.
    static long toRawForm(const uint8_t *message, long n, int ttl, const sockaddr_in &sender, uint8_t *buf, int size);

private:
    int m_fd = -1;
    bool m_raw = false;
};
