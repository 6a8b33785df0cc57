#include "IcmpSocket.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

IcmpSocket::IcmpSocket()
{
    m_fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_fd >= 0) {
        m_raw = true;
        return;
    }
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_fd >= 0) {
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    }
}

IcmpSocket::~IcmpSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

long IcmpSocket::sendTo(const uint8_t *message, int size, const sockaddr_in &to)
{
    if (m_fd < 0 || !message || size <= 0)
        return -1;
    return ::sendto(m_fd, message, size_t(size), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
}

long IcmpSocket::receive(uint8_t *buf, int size, sockaddr_in *from)
{
    if (m_fd < 0 || !buf || size <= 0)
        return -1;
    sockaddr_in sender {};
    if (m_raw) {
        socklen_t len = sizeof sender;
        const long n = ::recvfrom(m_fd, buf, size_t(size), 0, reinterpret_cast<sockaddr *>(&sender), &len);
        if (from)
            *from = sender;
        return n;
    }
    // Datagram ping socket: the ICMP message alone, the TTL in a control message.
    uint8_t message[1500];
    iovec iov {message, sizeof message};
    alignas(cmsghdr) char control[64];
    msghdr msg {};
    msg.msg_name = &sender;
    msg.msg_namelen = sizeof sender;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const long n = ::recvmsg(m_fd, &msg, 0);
    if (from)
        *from = sender;
    if (n <= 0)
        return n;
    int ttl = 0;
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL)
            std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
    return toRawForm(message, n, ttl, sender, buf, size);
}

long IcmpSocket::toRawForm(const uint8_t *message, long n, int ttl, const sockaddr_in &sender, uint8_t *buf, int size)
{
    constexpr int kIpHeader = 20;
    uint8_t ip[kIpHeader] = {};
    const long total = n + kIpHeader;
    ip[0] = 0x45;
    ip[2] = uint8_t(total >> 8);
    ip[3] = uint8_t(total);
    ip[8] = uint8_t(ttl);
    ip[9] = IPPROTO_ICMP;
    std::memcpy(ip + 12, &sender.sin_addr, 4);
    const long copyHead = std::min<long>(kIpHeader, size);
    std::memcpy(buf, ip, size_t(copyHead));
    const long copyBody = std::min<long>(n, size - copyHead);
    if (copyBody > 0)
        std::memcpy(buf + copyHead, message, size_t(copyBody));
    return copyHead + std::max<long>(copyBody, 0);
}
