// The RTP thread of a player over UDP: picks a free port triple, binds the RTP and RTCP
// sockets, starts the RTSP thread and hands the camera's datagrams to the packet queue.
#include "RtspDebug.h"
#include "RtspNet.h"
#include "RtspPlayer.h"
#include "WinsockStartup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {
constexpr int kReceive = 1048576;
}

int RtspPlayer::Rtp_ThreadStaticEntryPoint(RtspPlayer *p)
{
    const int started = StartWinsock();
    p->rtpSocket.store(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    p->rtcpSocket.store(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    std::vector<uint8_t> buffer;
    in_addr camera{};
    inet_pton(AF_INET, p->deviceAddress.c_str(), &camera);
    bool foreignLogged = false;

    if (p->rtpSocket.load() >= 0 && p->rtcpSocket.load() >= 0) {
        buffer.resize(kReceive);
        const int port = RtspNet::bindRtpPorts(p->rtpSocket, p->rtcpSocket, RtspNet::localBindAddress());
        const int rtp = p->rtpSocket.load();
        if (port == 0) {
            rtspDebug("DUZ-RTSP: no free UDP port triple below 60000\n");
        } else if (port < 0) {
            rtspDebug("DUZ-RTSP: no RTP port pair could be bound\n");
        } else if (p->rtpRun.load()) {
            p->localPorts[0].store(port);
            p->localPorts[1].store(port + 1);
            p->localPorts[2].store(port + 2);
            p->session.clientRtpPort = port;
            p->rtspRun.store(true);
            p->rtspThread.start([p] { Rtsp_ThreadStaticEntryPoint(p); });
            int size = kReceive;
            ::setsockopt(rtp, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);

            while (p->rtpRun.load()) {
                if (!RtspNet::waitSocket(rtp, 1, false))
                    continue;
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                const ssize_t n = ::recvfrom(rtp, buffer.data(), buffer.size(), 0,
                                             reinterpret_cast<sockaddr *>(&from), &fromLength);
                if (n < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                if (n <= 0)
                    break;
                // Only the camera's datagrams count; anyone else could inject pictures.
                if (from.sin_addr.s_addr != camera.s_addr) {
                    if (!foreignLogged) {
                        char text[INET_ADDRSTRLEN] = "";
                        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
                        rtspDebug("DUZ-RTSP: datagram from %s (not the camera) dropped\n", text);
                        foreignLogged = true;
                    }
                    continue;
                }
                if (n >= 12)
                    p->lastRtpTimestamp.store((uint32_t(buffer[4]) << 24) | (uint32_t(buffer[5]) << 16)
                                              | (uint32_t(buffer[6]) << 8) | buffer[7]);
                p->packets.push(buffer.data(), int(n));
            }
        }
    }
    // The sockets stay open: the RTSP thread may still send its firewall datagrams from
    // them. stopThreads closes them once both threads have ended.
    if (started)
        CleanupWinsock();
    p->rtpRun.store(false);
    for (auto &port : p->localPorts)
        port.store(0);
    rtspDebug("Exit Rtp_ThreadStaticEntryPoint\n");
    return 1;
}
