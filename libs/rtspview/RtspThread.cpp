// The RTSP thread of a player: probe, connect, OPTIONS / DESCRIBE / SETUP / PLAY with Digest
// when asked, then keep-alive (UDP) or interleaved reception (TCP), TEARDOWN at the end.
#include "RtspDebug.h"
#include "RtspNet.h"
#include "RtspPlayer.h"
#include "WinsockStartup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace {
constexpr int kBuffer = 65536;

// Up to 100 ms in steps of 10 ms, ended early by a stop.
void pause(const std::atomic<bool> &run)
{
    for (int i = 0; i < 10 && run.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool exchange(int fd, RtspSession &s, RtspSession::Kind kind, bool reset, const std::atomic<bool> &run)
{
    if (!s.sendRequest(fd, kind, reset, &run))
        return false;
    pause(run);
    return s.readResponse(fd, kind, &run);
}

void sendFirewallDatagram(int fd, const std::string &address, int port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    if (fd < 0 || inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1)
        return;
    static const char kText[] = "qsqus jkx";
    ::sendto(fd, kText, 9, 0, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
}

// Cuts interleaved frames ('$', channel, 16-bit length, bytes) out of the received bytes;
// anything else before a '$' is skipped. Returns false when the connection ended.
class InterleaveReader
{
public:
    explicit InterleaveReader(RtspPlayer *p) : player(p), buffer(2 * kBuffer + 8) {}

    void feed(const uint8_t *bytes, size_t n)
    {
        while (n > 0) {
            const size_t room = buffer.size() - used;
            const size_t take = n < room ? n : room;
            std::memcpy(buffer.data() + used, bytes, take);
            used += take;
            bytes += take;
            n -= take;
            cut();
        }
    }

private:
    void cut()
    {
        size_t at = 0;
        for (;;) {
            if (at < used && buffer[at] != '$') {
                const void *next = std::memchr(buffer.data() + at, '$', used - at);
                const size_t skip = next ? size_t(static_cast<const uint8_t *>(next) - buffer.data()) : used;
                if (!warned) {
                    rtspDebug("DUZ-RTSP: %zu bytes outside interleaved frames skipped\n", skip - at);
                    warned = true;
                }
                at = skip;
            }
            if (used - at < 4)
                break;
            const int channel = buffer[at + 1];
            const size_t length = (size_t(buffer[at + 2]) << 8) | buffer[at + 3];
            if (used - at < 4 + length)
                break;
            const uint8_t *packet = buffer.data() + at + 4;
            if (channel == 0) {
                if (length >= 12)
                    player->lastRtpTimestamp.store((uint32_t(packet[4]) << 24) | (uint32_t(packet[5]) << 16)
                                                   | (uint32_t(packet[6]) << 8) | packet[7]);
                player->packets.push(packet, int(length));
            }
            at += 4 + length;
        }
        std::memmove(buffer.data(), buffer.data() + at, used - at);
        used -= at;
    }

    RtspPlayer *player;
    std::vector<uint8_t> buffer;
    size_t used = 0;
    bool warned = false;
};
}

int RtspPlayer::Rtsp_ThreadStaticEntryPoint(RtspPlayer *p)
{
    const int started = StartWinsock();
    std::atomic<bool> &run = p->rtspRun;
    RtspSession &s = p->session;
    if (!RtspNet::probeReachable(p->deviceAddress, p->rtspPort, 3000, &run)) {
        rtspDebug("Rtsp_Thread -- Decie is not online  3s\n");
        if (started)
            CleanupWinsock();
        run.store(false);
        return 0;
    }

    bool receiving = false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && RtspNet::connectNonBlocking(fd, p->deviceAddress, p->rtspPort, 20000, &run)) {
        s.digest = false;
        s.leftover.clear();
        bool ok = exchange(fd, s, RtspSession::Options, true, run);
        if (ok && s.digest)
            ok = exchange(fd, s, RtspSession::Options, true, run);
        else if (ok)
            ok = exchange(fd, s, RtspSession::Describe, false, run);
        if (ok && s.digest)
            ok = exchange(fd, s, RtspSession::Describe, false, run);
        ok = ok && exchange(fd, s, RtspSession::Setup, false, run);
        if (ok && !s.interleaved) {
            sendFirewallDatagram(p->rtpSocket.load(), p->deviceAddress, s.serverRtpPort);
            sendFirewallDatagram(p->rtcpSocket.load(), p->deviceAddress, s.serverRtcpPort);
        }
        ok = ok && exchange(fd, s, RtspSession::Play, false, run);

        if (ok) {
            receiving = true;
            std::vector<uint8_t> buffer(kBuffer);
            InterleaveReader reader(p);
            if (s.interleaved && !s.leftover.empty())
                reader.feed(s.leftover.data(), s.leftover.size());
            int passes = 0;
            while (run.load()) {
                if (!s.interleaved && ++passes >= 300) {
                    passes = 0;
                    if (!s.sendRequest(fd, RtspSession::GetParameter, false, &run))
                        break;
                }
                if (!RtspNet::waitSocket(fd, 1, false))
                    continue;
                const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                if (s.interleaved)
                    reader.feed(buffer.data(), size_t(n));
            }
        }
    }
    if (receiving) {
        const std::string teardown = s.buildRequest(RtspSession::Teardown, false);
        RtspNet::sendAll(fd, teardown.data(), teardown.size());
    }
    if (fd >= 0)
        ::close(fd);
    if (started)
        CleanupWinsock();
    run.store(false);
    rtspDebug("Exit Rtsp_ThreadStaticEntryPoint\n");
    return 1;
}
