#include "LanSearchSocket.h"

#include "LanSearchFrame.h"

#include <QDebug>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void logError(const char *what)
{
    qDebug().noquote().nospace() << "Reruvere-VID: LAN search " << what << " failed: " << std::strerror(errno);
}

} // namespace

LanSearchSocket::~LanSearchSocket() { close(); }

bool LanSearchSocket::open(const QString &adapter, uint16_t port, const QString &group)
{
    close();
    in_addr groupAddr{}, adapterAddr{};
    adapterAddr.s_addr = htonl(INADDR_ANY);
    if (inet_pton(AF_INET, group.toLatin1().constData(), &groupAddr) != 1
        || (!adapter.isEmpty() && inet_pton(AF_INET, adapter.toLatin1().constData(), &adapterAddr) != 1)) {
        qDebug().noquote() << "Reruvere-VID: LAN search: bad address" << adapter << group;
        return false;
    }
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        logError("socket");
        return false;
    }
    const int on = 1, off = 0;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    ip_mreq membership{};
    membership.imr_multiaddr = groupAddr;
    membership.imr_interface = adapterAddr;
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        logError("bind");
        close();
        return false;
    }
    if (::setsockopt(m_fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        logError("group membership");
        close();
        return false;
    }
    ::setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_IF, &adapterAddr, sizeof adapterAddr);
    ::setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof off);
    m_port = port;
    m_group = groupAddr.s_addr;
    return true;
}

void LanSearchSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool LanSearchSocket::sendRequest()
{
    if (m_fd < 0)
        return false;
    const QByteArray request = LanSearchFrame::request();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_port);
    to.sin_addr.s_addr = m_group;
    if (::sendto(m_fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to)
        != request.size()) {
        logError("send");
        return false;
    }
    return true;
}

bool LanSearchSocket::receiveAnswer(int timeoutMs, QByteArray *answer, QString *sender)
{
    if (m_fd < 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    QByteArray buffer(65536, '\0');
    for (;;) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno != EINTR) {
            logError("poll");
            return false;
        }
        if (ready <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer.data(), size_t(buffer.size()), 0,
                                     reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (n < 0)
            continue;
        if (!LanSearchFrame::isAnswer(reinterpret_cast<const uint8_t *>(buffer.constData()), size_t(n)))
            continue; // not an answer: ignored
        if (answer)
            *answer = buffer.left(int(n));
        if (sender) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            *sender = QString::fromLatin1(text);
        }
        return true;
    }
}
