// Data links of a channel: the camera's data server, a listener the camera connects to, or
// UDP datagrams; each link has a receiving thread and a parse thread with its own assembler.
#include "DataLinks.h"

#include "ChannelContext.h"
#include "ChannelDispatch.h"
#include "ChannelLog.h"
#include "ChannelPlatform.h"
#include "ChannelTiming.h"
#include "ChannelWrite.h"
#include "LockedAssembler.h"

#include "DeviceRecords.h"
#include "LittleEndian.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kReceiveBytes = 1u << 20;
constexpr int kSocketBuffer = 1 << 20;

struct ParseThread
{
    JoinableWorker thread{"channel link parser"};
    std::atomic<int> run{0};

    void start(CHANNEL_CONTEXT *ch, LockedAssembler *assembler)
    {
        run = 1;
        thread.start([this, ch, assembler] {
            std::vector<uint8_t> message(kReceiveBytes);
            GrayConverter conv;
            while (run) {
                uint32_t code = 0;
                const long n = assembler->pop(message.data(), &code);
                if (n > 0)
                    ChannelDispatch(ch, message.data(), size_t(n), code, conv);
                else
                    ChannelPlatform::sleepMs(1);
            }
        });
    }
    void stop()
    {
        run = 0;
        // The parser works on the link thread's assembler to its end.
        thread.joinBeforeDestruction(kThreadEndRoundMs);
    }
};

void streamAttr(uint8_t out[6], int kind, int open, int transport, int rate, int port)
{
    out[0] = uint8_t(kind);
    out[1] = uint8_t(open);
    out[2] = uint8_t(transport);
    out[3] = uint8_t(rate);
    out[4] = uint8_t((port >> 8) & 0xFF);
    out[5] = uint8_t(port & 0xFF);
}

bool sendAttrOn(int fd, const uint8_t attr[6])
{
    std::vector<uint8_t> frame;
    const size_t n = ChannelPacketMake(attr, 0x8000003A, frame, 6);
    return ChannelPlatform::sendAll(fd, frame.data(), long(n)) == long(n);
}

// Receives until the run flag clears, the peer closes or (TCP) the command link drops.
void receiveLoop(CHANNEL_LINK *link, CHANNEL_CONTEXT *ch, int fd, LockedAssembler &assembler, bool tcp)
{
    std::vector<uint8_t> buffer(kReceiveBytes);
    while (link->run) {
        if (tcp && !ch->connected) {
            ChannelLog("DUZ-SDK: Capability Set Thread Break, TCP Success Connect == 0");
            break;
        }
        if (!ChannelPlatform::waitReadable(fd, 1))
            continue;
        const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        assembler.push(buffer.data(), long(n));
    }
}

int bindFrom21000(CHANNEL_LINK *link, int fd)
{
    for (int port = 21000; port <= 65534; ++port) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        sa.sin_port = htons(uint16_t(port));
        link->port = port;
        if (bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0)
            return port;
    }
    ChannelLog("DUZ-SDK:  Bind Failure");
    return 0;
}

void dataServerMode(CHANNEL_LINK *link, CHANNEL_CONTEXT *ch, const char *name)
{
    LockedAssembler assembler;
    assembler.assembler.init();
    ParseThread parse;
    parse.start(ch, &assembler);
    ChannelLog("DUZ-SDK:  [DataServer] Ready connect %s:%d", ch->address, ch->commandPort);
    const int fd = ChannelPlatform::connectTcp(ch->address, ch->commandPort, 3000);
    uint8_t attr[6];
    if (fd >= 0) {
        ChannelLog("DUZ-SDK: [DataServer] Success connect\n ");
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof kSocketBuffer);
        streamAttr(attr, link->kind, 1, 2, link->frameRate, link->port);
        if (sendAttrOn(fd, attr))
            ChannelLog("DUZ-SDK RTW_SetDataStreamAttr Tcp Open Success");
        receiveLoop(link, ch, fd, assembler, true);
        ChannelLog("DUZ-SDK:  [DataServer]  Stop Recv Data LinkTypeStr=%s", name);
    } else {
        ChannelLog("DUZ-SDK: Capability Set:  clientSocket Create Failure! LinkTypeStr=%s", name);
    }
    parse.stop();
    if (fd >= 0) {
        streamAttr(attr, link->kind, 0, 2, link->frameRate, link->port);
        if (sendAttrOn(fd, attr))
            ChannelLog("DUZ-SDK RTW_SetDataStreamAttr Tcp Close Success");
        ChannelPlatform::sleepMs(channelTiming().linkClosePauseMs);
        close(fd);
    }
    ChannelLog("DUZ-SDK: [DataServer] leave \n ");
    assembler.assembler.destroy();
}

// The camera's address as the command link knows it; a peer from elsewhere is refused.
bool peerIsCamera(CHANNEL_CONTEXT *ch, const sockaddr_in &peer)
{
    in_addr camera{};
    return inet_pton(AF_INET, ch->address, &camera) == 1 && camera.s_addr == peer.sin_addr.s_addr;
}

void listenerMode(CHANNEL_LINK *link, CHANNEL_CONTEXT *ch, const char *name)
{
    LockedAssembler assembler;
    assembler.assembler.init();
    ParseThread parse;
    parse.start(ch, &assembler);
    int accepted = -1;
    int lfd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port = 0;
    if (lfd < 0) {
        ChannelLog("DUZ-SDK: Capability Set:  ListenSocket Create Failure! LinkTypeStr=%s", name);
    } else if ((port = bindFrom21000(link, lfd)) != 0) {
        ChannelLog("DUZ-SDK: Capability Set:  ListenSocket bind Success! listenPort=%d,LinkTypeStr=%s", port, name);
        if (listen(lfd, 5) != 0) {
            ChannelLog("DUZ-SDK: Capability Set:  ListenSocket listen Failure! listenPort=%d,LinkTypeStr=%s", port, name);
        } else {
            ChannelLog("DUZ-SDK: Capability Set:  ListenSocket listen Success! listenPort=%d,LinkTypeStr=%s", port, name);
            const uint32_t started = ChannelPlatform::tickMs();
            uint8_t attr[6];
            streamAttr(attr, link->kind, 1, 1, link->frameRate, port);
            ChannelWriteCode(ch, 1103, attr);
            while (link->run) {
                if (ChannelPlatform::secondsSince(started) * 1000.f > float(channelTiming().listenerTimeoutMs)) {
                    ChannelLog("DUZ-SDK: Capability Set: ListenSocket Time Out! LinkTypeStr=%s", name);
                    break;
                }
                if (!ChannelPlatform::waitReadable(lfd, 100))
                    continue;
                sockaddr_in peer{};
                socklen_t plen = sizeof peer;
                accepted = accept4(lfd, reinterpret_cast<sockaddr *>(&peer), &plen, SOCK_CLOEXEC);
                if (accepted < 0)
                    break;
                char text[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
                if (!peerIsCamera(ch, peer)) {
                    ChannelLog("DUZ-SDK: Capability Set: refused peer %s, LinkTypeStr=%s", text, name);
                    close(accepted);
                    accepted = -1;
                    continue;
                }
                ChannelLog("DUZ-SDK: Capability Set Device Ip:%s\n, LinkTypeStr=%s", text, name);
                setsockopt(accepted, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof kSocketBuffer);
                ChannelLog("DUZ-SDK: Capability Set Ready Recv Data LinkTypeStr=%s", name);
                close(lfd);
                lfd = -1;
                receiveLoop(link, ch, accepted, assembler, true);
                ChannelLog("DUZ-SDK: Capability Set Stop Recv Data LinkTypeStr=%s", name);
                break;
            }
        }
    }
    parse.stop();
    if (accepted >= 0)
        close(accepted);
    if (lfd >= 0)
        close(lfd);
    uint8_t attr[6];
    streamAttr(attr, link->kind, 0, link->tcp, link->frameRate, link->port);
    ChannelWriteCode(ch, 1103, attr);
    assembler.assembler.destroy();
}

void udpMode(CHANNEL_LINK *link, CHANNEL_CONTEXT *ch, const char *name)
{
    LockedAssembler assembler;
    assembler.assembler.init();
    ParseThread parse;
    parse.start(ch, &assembler);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int port = 0;
    if (fd >= 0 && (port = bindFrom21000(link, fd)) != 0) {
        ChannelLog("DUZ-SDK: Capability Set By UDP: bind Success! listenPort=%d,  LinkTypeStr=%s", port, name);
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof kSocketBuffer);
        ChannelLog("DUZ-SDK: Capability Set By UDP Ready Recv Data By UDP LinkTypeStr=%s", name);
        uint8_t attr[6];
        streamAttr(attr, link->kind, 1, 0, link->frameRate, port);
        ChannelWriteCode(ch, 1103, attr);
        // Datagrams from the camera only; no pause between datagrams, so a full-rate raw
        // stream keeps up.
        std::vector<uint8_t> buffer(kReceiveBytes);
        in_addr camera{};
        inet_pton(AF_INET, ch->address, &camera);
        while (link->run) {
            if (!ChannelPlatform::waitReadable(fd, 1))
                continue;
            sockaddr_in peer{};
            socklen_t plen = sizeof peer;
            const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr *>(&peer), &plen);
            if (n <= 0)
                break;
            if (peer.sin_addr.s_addr != camera.s_addr)
                continue;
            assembler.push(buffer.data(), long(n));
        }
        streamAttr(attr, link->kind, 0, 0, link->frameRate, port);
        ChannelWriteCode(ch, 1103, attr);
        ChannelLog("DUZ-SDK: Capability Set Stop Recv Data By UDP LinkTypeStr=%s", name);
    }
    parse.stop();
    if (fd >= 0)
        close(fd);
    assembler.assembler.destroy();
}

void KThreadEntryPoint(CHANNEL_LINK *link)
{
    CHANNEL_CONTEXT *ch = link->channel;
    const char *name = LinkName(link->kind);
    ChannelLog("DUZ-SDK: Enter Capability Set");
    uint32_t caps = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (ch->haveDeviceInfo)
            caps = LittleEndian::u32(ch->deviceInfo.data() + DEVICE_INFO::kOffsetCapabilities);
    }
    if (link->tcp && (caps & 0x80))
        dataServerMode(link, ch, name);
    else if (link->tcp)
        listenerMode(link, ch, name);
    else
        udpMode(link, ch, name);
    link->run = 0;
    ChannelLog("DUZ-SDK: Leave KThreadEntryPoint");
}

} // namespace

const char *LinkName(int kind)
{
    switch (kind) {
    case 0:
        return "DATA_LINK_TEMPERATURE";
    case 1:
        return "DATA_LINK_RAW_FRAME";
    case 2:
        return "DATA_LINK_JPEG";
    default:
        return "Unknown";
    }
}

void StopDataLink(CHANNEL_LINK *link)
{
    link->run = 0;
    if (!link->thread.isCurrentThread())
        link->thread.joinBeforeDestruction(kThreadEndRoundMs);
}

bool DataLinkRunning(CHANNEL_LINK *link) { return link->thread.joinable() && link->run; }

void StartDataLink(CHANNEL_LINK *link, CHANNEL_CONTEXT *ch)
{
    StopDataLink(link);
    if (!link->start.enable)
        return;
    link->tcp = link->start.transport != 0;
    link->frameRate = link->start.frameRate;
    link->channel = ch;
    link->run = 1;
    link->thread.start([link] { KThreadEntryPoint(link); });
}
