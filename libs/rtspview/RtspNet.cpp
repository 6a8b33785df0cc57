/*
 * Provides URL parsing, bounded TCP connects and sends, and the choice of UDP ports. waitSocket
 * sits under the connects and sends: it polls in short slices, so a cleared run flag ends it
 * early. Port selection reads the kernel's UDP tables, picks a free triple and binds its first two
 * ports, marking refused triples until one works or the attempts run out. The local bind address
 * is the one shared state, guarded by its own mutex.
 */
#include "RtspNet.h"
#include "RtspDebug.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace RtspNet {

namespace {
std::mutex bindLock;
std::string bindAddress = "0.0.0.0";
constexpr int kSliceMs = 10;

bool fillAddress(const std::string &address, int port, sockaddr_in *sa)
{
    std::memset(sa, 0, sizeof *sa);
    sa->sin_family = AF_INET;
    sa->sin_port = htons(uint16_t(port));
    return inet_pton(AF_INET, address.c_str(), &sa->sin_addr) == 1;
}

bool portInTable(const char *path, int port)
{
    FILE *f = std::fopen(path, "r");
    if (!f)
        return false; // a table that cannot be read counts as not in use
    char line[512];
    bool found = false;
    if (std::fgets(line, sizeof line, f)) { // header
        while (!found && std::fgets(line, sizeof line, f)) {
            // "  sl: local_address:port rem_address:port ..." with hexadecimal ports
            const char *colon = std::strchr(line, ':');
            if (!colon)
                continue;
            // The first colon ends the slot number, the next one parts the local address from its
            // port. IPv6 addresses stand there without colons, so both tables parse alike. A port
            // text of 2710 reads as 10000.
            const char *local = colon + 1;
            while (*local == ' ')
                ++local;
            const char *portText = std::strchr(local, ':');
            if (!portText)
                continue;
            unsigned value = 0;
            if (std::sscanf(portText + 1, "%4x", &value) == 1 && int(value) == port)
                found = true;
        }
    }
    std::fclose(f);
    return found;
}
}

bool parseRtspUrl(const char *url, std::string *address, int *port)
{
    if (!url)
        return false;
    int a = -1, b = -1, c = -1, d = -1, p = -1;
    int used = 0;
    // %n is not counted, so five fields must match; a host name or a URL without a port fails
    // here. Matching proves no range: 256 in an address or port 70000 is caught below.
    if (std::sscanf(url, "rtsp://%3d.%3d.%3d.%3d:%5d%n", &a, &b, &c, &d, &p, &used) != 5)
        return false;
    for (int v : {a, b, c, d})
        if (v < 0 || v > 255)
            return false;
    if (p < 1 || p > 65535)
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", a, b, c, d);
    *address = text;
    *port = p;
    return true;
}

bool waitSocket(int fd, int ms, bool writable, const std::atomic<bool> *run)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // With ms = 25 the slices are about 10, 10 and 5 ms. A last poll of 0 ms follows before giving
    // up, so even ms = 0 looks at the socket once.
    for (;;) {
        if (run && !run->load())
            return false;
        const long long leftUs = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        // Rounded up: a wait of 1 ms really waits, so the callers' loops never spin.
        const int slice = leftUs <= 0 ? 0 : int(std::min<long long>((leftUs + 999) / 1000, kSliceMs));
        pollfd pfd{fd, short(writable ? POLLOUT : POLLIN), 0};
        const int r = ::poll(&pfd, 1, slice);
        // For reading, a hang-up or error counts as ready, so that the caller's recv reports it.
        if (r > 0)
            return (pfd.revents & (writable ? POLLOUT : (POLLIN | POLLHUP | POLLERR))) != 0;
        if (r < 0 && errno != EINTR)
            return false;
        if (slice == 0)
            return false;
    }
}

bool connectNonBlocking(int fd, const std::string &address, int port, int timeoutMs, const std::atomic<bool> *run)
{
    sockaddr_in sa;
    if (!fillAddress(address, port, &sa))
        return false;
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    int r = ::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
    bool ok = r == 0;
    // EINPROGRESS is the normal start of a non-blocking connect. Becoming writable only means that
    // the attempt finished, so SO_ERROR tells success from a refusal.
    if (!ok && errno == EINPROGRESS && waitSocket(fd, timeoutMs, true, run)) {
        int error = 0;
        socklen_t len = sizeof error;
        ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    if (::fcntl(fd, F_SETFL, flags) < 0)
        std::printf("ioctlsocket failed with error: %ld\n", long(errno));
    return ok;
}

bool probeReachable(const std::string &address, int port, int timeoutMs, const std::atomic<bool> *run)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = connectNonBlocking(fd, address, port, timeoutMs, run);
    ::close(fd);
    return ok;
}

bool isUdpPortListed(int port)
{
    return portInTable("/proc/net/udp", port) || portInTable("/proc/net/udp6", port);
}

int chooseRtpPorts(const std::function<bool(int)> &listed)
{
    for (int p = 10000; p < 60000; p += 3) {
        if (!listed(p) && !listed(p + 1) && !listed(p + 2))
            return p;
    }
    return 0;
}

namespace {
bool bindTo(int fd, const std::string &address, int port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1)
        return false;
    return ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
}

// A socket bound once cannot be bound again: a failed attempt starts with new ones.
bool renewUdpSocket(std::atomic<int> &fd)
{
    // The new descriptor is swapped in before the old one is closed, so `fd` never holds a closed
    // number; it becomes -1 when no socket can be made.
    const int old = fd.exchange(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (old >= 0)
        ::close(old);
    return fd.load() >= 0;
}
}

int bindRtpPorts(std::atomic<int> &rtp, std::atomic<int> &rtcp, const std::string &address,
                 const std::function<bool(int)> &listed)
{
    constexpr int kAttempts = 16;
    std::set<int> refused;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Refused ports count as listed: after 10000 fails, the search moves on to 10003 even if
        // the tables still show 10000 as free.
        const int port = chooseRtpPorts([&](int q) { return refused.count(q) != 0 || listed(q); });
        if (port == 0)
            return 0;
        if (bindTo(rtp.load(), address, port) && bindTo(rtcp.load(), address, port + 1))
            return port;
        rtspDebug("DUZ-RTSP: RTP ports %d-%d cannot be bound, trying the next free ones\n", port, port + 1);
        refused.insert(port);
        // Both are replaced, as RTP may already be bound when RTCP fails.
        if (!renewUdpSocket(rtp) || !renewUdpSocket(rtcp))
            return -1;
    }
    return -1;
}

bool sendAll(int fd, const char *bytes, size_t length, const std::atomic<bool> *run)
{
    size_t sent = 0;
    while (sent < length) {
        // The 1000 ms limit holds for each round, so a text sent in pieces may take longer in
        // total.
        if (!waitSocket(fd, 1000, true, run))
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which by default would end the process.
        const ssize_t n = ::send(fd, bytes + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

void setLocalBindAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a, b, c, d);
    std::lock_guard<std::mutex> lock(bindLock);
    bindAddress = text;
}

std::string localBindAddress()
{
    std::lock_guard<std::mutex> lock(bindLock);
    return bindAddress;
}

}
