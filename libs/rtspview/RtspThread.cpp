// The RTSP thread of a player: probe, connect, OPTIONS / DESCRIBE / SETUP / PLAY with Digest
// when asked, then keep-alive (UDP) or interleaved reception (TCP), TEARDOWN at the end.
#include "InterleaveReader.h"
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

// One request and its answer. It is true after a first 401 challenge too, so callers test `digest`
// afterwards.
bool exchange(int fd, RtspSession &s, RtspSession::Kind kind, bool reset, const std::atomic<bool> &run)
{
    if (!s.sendRequest(fd, kind, reset, &run))
        return false;
    pause(run);
    return s.readResponse(fd, kind, &run);
}

// An outgoing datagram from the local socket lets a stateful firewall or NAT on the way admit the
// camera's packets in return. A missing socket or an unreadable address is passed over silently.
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

}

int RtspPlayer::Rtsp_ThreadStaticEntryPoint(RtspPlayer *p)
{
    const int started = StartWinsock();
    std::atomic<bool> &run = p->rtspRun;
    RtspSession &s = p->session;
    // An absent camera ends the thread after about 3 s rather than the 20 s allowed for the
    // connect below.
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
        // The session outlives a run: with an old `digest` left set, acceptAnswer would take the
        // first 401 for wrong credentials.
        s.digest = false;
        s.leftover.clear();
        bool ok = exchange(fd, s, RtspSession::Options, true, run);
        // A challenge to OPTIONS repeats OPTIONS with credentials, again as CSeq 1, and leaves
        // DESCRIBE to the next test. Without one, DESCRIBE goes out here and is repeated only if
        // it is challenged itself. Either way SETUP follows an accepted DESCRIBE.
        if (ok && s.digest)
            ok = exchange(fd, s, RtspSession::Options, true, run);
        else if (ok)
            ok = exchange(fd, s, RtspSession::Describe, false, run);
        if (ok && s.digest)
            ok = exchange(fd, s, RtspSession::Describe, false, run);
        ok = ok && exchange(fd, s, RtspSession::Setup, false, run);
        // Sent before PLAY, so the way is open when the media start.
        if (ok && !s.interleaved) {
            sendFirewallDatagram(p->rtpSocket.load(), p->deviceAddress, s.serverRtpPort);
            sendFirewallDatagram(p->rtcpSocket.load(), p->deviceAddress, s.serverRtcpPort);
        }
        ok = ok && exchange(fd, s, RtspSession::Play, false, run);

        if (ok) {
            receiving = true;
            std::vector<uint8_t> buffer(kBuffer);
            InterleaveReader reader(&p->packets, &p->lastRtpTimestamp);
            // Interleaved bytes that came with the PLAY answer go in first, or the reader could
            // begin in mid-frame.
            if (s.interleaved && !s.leftover.empty())
                reader.feed(s.leftover.data(), s.leftover.size());
            int passes = 0;
            while (run.load()) {
                // An idle pass waits about 1 ms, so over UDP a keep-alive goes out after roughly
                // 300 ms of silence.
                if (!s.interleaved && ++passes >= 300) {
                    passes = 0;
                    if (!s.sendRequest(fd, RtspSession::GetParameter, false, &run))
                        break;
                }
                if (!RtspNet::waitSocket(fd, 1, false))
                    continue;
                // Over UDP the bytes are dropped, but reading them drains the keep-alive answers
                // and notices a closed connection.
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
        // No run flag is passed: after a stop it is already cleared, and the wait would fail
        // before anything was sent.
        RtspNet::sendAll(fd, teardown.data(), teardown.size());
    }
    if (fd >= 0)
        ::close(fd);
    if (started)
        CleanupWinsock();
    // Cleared here too, so the exports report the stream as ended when the camera closed it.
    run.store(false);
    rtspDebug("Exit Rtsp_ThreadStaticEntryPoint\n");
    return 1;
}
