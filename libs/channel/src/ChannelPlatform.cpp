#include "ChannelPlatform.h"

#include "ChannelLog.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ChannelPlatform {

uint32_t tickMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

float secondsSince(uint32_t t) { return float(uint32_t(tickMs() - t)) / 1000.f; }

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int waitReadable(int fd, int ms)
{
    if (fd < 0) {
        sleepMs(ms);
        return 0;
    }
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, ms);
    return r > 0 ? 1 : 0;
}

static bool tableHasPort(const char *path, int port)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return false;
    char line[512];
    bool found = false;
    if (fgets(line, sizeof line, f)) { // header
        while (fgets(line, sizeof line, f)) {
            unsigned slot = 0, localPort = 0;
            char local[128];
            if (sscanf(line, " %u: %127[0-9A-Fa-f]:%x", &slot, local, &localPort) == 3
                && int(localPort) == port) {
                found = true;
                break;
            }
        }
    }
    fclose(f);
    return found;
}

bool udpPortInUse(int port)
{
    return tableHasPort("/proc/net/udp", port) || tableHasPort("/proc/net/udp6", port);
}

static bool resolve(const char *address, int port, sockaddr_in &sa)
{
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    return inet_pton(AF_INET, address, &sa.sin_addr) == 1;
}

static bool connectWithin(int fd, const sockaddr_in &sa, int timeoutMs)
{
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        ChannelLog("DUZ-SDK:  IsOnline-  ioctlsocket failed with error: %d", errno);
    bool ok = false;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLOUT)) {
            int err = 0;
            socklen_t len = sizeof err;
            ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags);
    return ok;
}

bool isOnline(const char *address, int port, int timeoutMs)
{
    sockaddr_in sa;
    if (!resolve(address, port, sa))
        return false;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = connectWithin(fd, sa, timeoutMs);
    close(fd);
    return ok;
}

int connectTcp(const char *address, int port, int timeoutMs)
{
    sockaddr_in sa;
    if (!resolve(address, port, sa))
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (!connectWithin(fd, sa, timeoutMs)) {
        close(fd);
        return -1;
    }
    return fd;
}

long sendAll(int fd, const void *bytes, long count)
{
    if (fd < 0)
        return -1;
    long done = 0;
    const char *p = static_cast<const char *>(bytes);
    while (done < count) {
        ssize_t n = send(fd, p + done, size_t(count - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done > 0 ? done : -1;
        done += n;
    }
    return done;
}

} // namespace ChannelPlatform
