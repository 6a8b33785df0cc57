#include "LinkSocket.h"

#include <QTime>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace LinkSocket {

int create(int type) { return ::socket(AF_INET, type | SOCK_CLOEXEC, 0); }

bool bindFirstFree(int fd, int first, int last, uint16_t *port)
{
    for (int p = first; p <= last; ++p) {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons(uint16_t(p));
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0) {
            if (port)
                *port = uint16_t(p);
            return true;
        }
    }
    return false;
}

bool pickFreePort(int type, int offset, uint16_t *port)
{
    constexpr int kFirstPort = 30000;
    constexpr int kPortSpan = 20000;
    constexpr int kLastPort = 59999;
    std::minstd_rand rng(unsigned(QTime(0, 0).secsTo(QTime::currentTime())));
    for (int p = kFirstPort + offset + int(rng() % kPortSpan); p <= kLastPort; ++p) {
        int fd = create(type);
        if (fd < 0)
            return false;
        uint16_t bound = 0;
        const bool ok = bindFirstFree(fd, p, p, &bound);
        closeSocket(fd);
        if (ok) {
            *port = bound;
            return true;
        }
    }
    return false;
}

bool connectWithin(int fd, const in_addr &address, uint16_t port, int ms)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr = address;
    a.sin_port = htons(port);
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    if (!ok && errno == EINPROGRESS && waitWritable(fd, ms)) {
        int error = 0;
        socklen_t len = sizeof error;
        ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    ::fcntl(fd, F_SETFL, flags);
    return ok;
}

static bool waitFor(int fd, short events, int ms)
{
    pollfd p {fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

bool waitReadable(int fd, int ms) { return waitFor(fd, POLLIN, ms); }

bool waitReadable(int fd, int ms, int wakeFd, bool *woken)
{
    // poll() skips entries with a negative descriptor.
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int r = 0;
    do
        r = ::poll(p, 2, ms);
    while (r < 0 && errno == EINTR);
    if (woken)
        *woken = r > 0 && (p[1].revents & POLLIN);
    return r > 0 && p[0].revents != 0;
}
bool waitWritable(int fd, int ms) { return waitFor(fd, POLLOUT, ms); }

int setReceiveBuffer(int fd, int bytes)
{
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int granted = 0;
    socklen_t len = sizeof granted;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &granted, &len);
    return granted;
}

bool resolve(const QString &host, in_addr *out)
{
    const QByteArray h = host.trimmed().toLatin1();
    if (h.isEmpty())
        return false;
    if (::inet_pton(AF_INET, h.constData(), out) == 1)
        return true;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    addrinfo *res = nullptr;
    if (::getaddrinfo(h.constData(), nullptr, &hints, &res) != 0 || !res)
        return false;
    *out = reinterpret_cast<const sockaddr_in *>(res->ai_addr)->sin_addr;
    ::freeaddrinfo(res);
    return true;
}

QString text(const in_addr &a)
{
    char buf[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

bool sendAll(int fd, const void *data, size_t length)
{
    const auto *p = static_cast<const char *>(data);
    while (length) {
        const ssize_t n = ::send(fd, p, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        length -= size_t(n);
    }
    return true;
}

void closeSocket(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace LinkSocket
