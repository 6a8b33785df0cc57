// The command thread of a channel and the two threads of its measurement stream.
#include "ChannelThreads.h"

#include "ChannelContext.h"
#include "ChannelData.h"
#include "ChannelDispatch.h"
#include "ChannelLog.h"
#include "ChannelPlatform.h"
#include "ChannelTiming.h"
#include "LockedAssembler.h"

#include <algorithm>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kReceiveBytes = 1u << 20;

// A free local UDP port from 20000 + random(1000) upward; a private generator, so the
// host's own random sequence is left alone.
int chooseMeasurePort()
{
    static std::mutex lock;
    static std::mt19937 generator{std::random_device{}()};
    const ChannelTiming &timing = channelTiming();
    int candidate;
    {
        std::lock_guard<std::mutex> guard(lock);
        candidate = timing.measurePortBase + int(generator() % uint32_t(std::max(timing.measurePortSpan, 1)));
    }
    while (candidate < 40000) {
        if (!timing.checkUdpTable || !ChannelPlatform::udpPortInUse(candidate))
            return candidate;
        ++candidate;
    }
    return 0;
}

void MtUdpThread(CHANNEL_CONTEXT *ch)
{
    ChannelLog("DUZ-SDK: Enter Mt Udp Thread!");
    ch->measureSocket = -1;
    std::vector<uint8_t> buffer(2048);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool bound = false;
    if (fd >= 0) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        sa.sin_port = htons(uint16_t(ch->measurePort.load()));
        bound = bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
        if (!bound)
            ChannelLog("DUZ-SDK: Mt Udp bind Failure! port=%d", ch->measurePort.load());
    }
    if (bound) {
        ch->measureSocket = fd;
        const int size = 10485760;
        if (setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0)
            ChannelLog("DUZ-SDK: setsockopt udp socket SO_RCVBUF Error!");
        in_addr camera{};
        inet_pton(AF_INET, ch->address, &camera);
        while (ch->open) {
            if (!ChannelPlatform::waitReadable(fd, 1))
                continue;
            sockaddr_in peer{};
            socklen_t plen = sizeof peer;
            const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr *>(&peer), &plen);
            // Datagrams from the camera only.
            if (n > 0 && peer.sin_addr.s_addr == camera.s_addr) {
                if (LockedAssembler *a = ch->measureAssembler.load())
                    a->push(buffer.data(), long(n));
            }
        }
    }
    {
        std::lock_guard<std::mutex> guard(ch->measureSocketLock);
        ch->measureSocket = -1;
        if (fd >= 0)
            close(fd);
    }
    ch->open = 0;
    ChannelLog("DUZ-SDK: Leave Mt Udp Thread!");
}

void ProcessThread(CHANNEL_CONTEXT *ch)
{
    ChannelLog("DUZ-SDK: Enter Process Thread!");
    std::vector<uint8_t> message(kReceiveBytes);
    auto conv = std::make_unique<GrayConverter>();
    ch->rgbWanted = 0;
    while (ch->open) {
        uint32_t code = 0;
        long n = -1;
        if (LockedAssembler *a = ch->measureAssembler.load())
            n = a->pop(message.data(), &code);
        if (n > 0) {
            switch (code) {
            case 2:
                HandleMtParam(ch, message.data(), size_t(n));
                break;
            case 4:
                HandleRealTime(ch, message.data(), size_t(n), DataRoad::Process);
                break;
            case 1:
                HandleRawFrame(ch, message.data(), size_t(n), DataRoad::Process, *conv);
                break;
            case 0x111B:
                HandleEvent(ch, message.data(), size_t(n), DataRoad::Process);
                break;
            default:
                break;
            }
        }
        ChannelPlatform::sleepMs(1);
    }
    ChannelLog("DUZ-SDK: Leave Process Thread!");
}

} // namespace

void TcpThread(CHANNEL_CONTEXT *ch)
{
    const ChannelTiming &timing = channelTiming();
    ChannelLog("DUZ-SDK: Enter Tcp Thread!");
    ch->commandSocket = -1;
    ch->measureSocket = -1;
    ch->open = 1;
    ch->connected = 0;
    ch->tempDataFlag = 0;
    ch->mtParamFlag = 0;

    const int port = chooseMeasurePort();
    ch->measurePort = port;
    auto commandAssembler = std::make_unique<LockedAssembler>();
    auto measureAssembler = std::make_unique<LockedAssembler>();
    commandAssembler->assembler.init();
    measureAssembler->assembler.init();
    ch->commandAssembler = commandAssembler.get();
    ch->measureAssembler = measureAssembler.get();
    std::vector<uint8_t> buffer(kReceiveBytes);
    std::vector<uint8_t> message(kReceiveBytes);
    GrayConverter conv;

    while (port != 0 && ch->open) {
        // A socket whose connect failed cannot be reused: each attempt takes a new one.
        int fd = -1;
        ch->connected = 0;
        while (ch->open) {
            fd = ChannelPlatform::connectTcp(ch->address, ch->commandPort, 3000);
            if (fd >= 0) {
                ChannelLog("DUZ-SDK: Connect Success!");
                break;
            }
            ChannelLog("DUZ-SDK: Connect Failure!");
            for (int i = 0; i < 10 && ch->open; ++i)
                ChannelPlatform::sleepMs(timing.connectRetryMs);
        }
        if (fd < 0)
            break; // closing while still unconnected: no login on a dead socket
        ch->commandSocket = fd;
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            conv.brightness = ch->converter.brightness;
            conv.contrast = ch->converter.contrast;
        }
        ch->connected = 1;
        if (ch->capabilityMode != 1) {
            if (!ch->processThread.joinable())
                ch->processThread.start([ch] { ProcessThread(ch); });
            if (!ch->measureThread.joinable())
                ch->measureThread.start([ch] { MtUdpThread(ch); });
        }
        ch->loginPending = 1;
        ChannelWriteCode(ch, 1012, nullptr);
        ChannelWriteCode(ch, 1069, nullptr);
        ChannelWriteCode(ch, 1055, nullptr);
        uint32_t heartbeat = ChannelPlatform::tickMs();
        uint32_t replied = heartbeat;
        bool timedOut = false;
        bool peerClosed = false;
        while (ch->open) {
            if (ChannelPlatform::secondsSince(heartbeat) * 1000.f > float(timing.heartbeatMs)) {
                heartbeat = ChannelPlatform::tickMs();
                ChannelWriteCode(ch, 1008, nullptr);
            }
            if (peerClosed) {
                // Nothing more will come: wait for the reply age without polling a dead socket.
                ChannelPlatform::sleepMs(1);
            } else if (ChannelPlatform::waitReadable(fd, 1)) {
                const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    commandAssembler->push(buffer.data(), long(n));
                } else {
                    peerClosed = true;
                    ChannelLog("DUZ-SDK: Camera closed the connection");
                }
            }
            uint32_t code = 0;
            const long n = commandAssembler->pop(message.data(), &code);
            if (n >= 0) {
                replied = ChannelPlatform::tickMs();
                {
                    std::lock_guard<std::recursive_mutex> guard(ch->lock);
                    conv.brightness = ch->converter.brightness;
                    conv.contrast = ch->converter.contrast;
                }
                ChannelDispatch(ch, message.data(), size_t(n), code, conv);
            }
            const float age = ChannelPlatform::secondsSince(replied);
            ch->replyAge = age;
            if (ch->heartbeatTimeout < timing.minHeartbeatTimeoutS)
                ch->heartbeatTimeout = timing.minHeartbeatTimeoutS;
            if (ch->heartbeatMode == 1 && age > float(ch->heartbeatTimeout)) {
                ChannelLog("DUZ-SDK: Heart Break Time Out ! Auto Reconnect!");
                timedOut = true;
                break;
            }
            if (ch->heartbeatMode == 0 && age > float(ch->heartbeatTimeout)) {
                ChannelLog("DUZ-SDK: Heart Break Time Out !\n Exe Will Exit!");
                ch->open = 0;
                timedOut = true;
                break;
            }
        }
        if (timedOut && ch->cb.heartbeat)
            ch->cb.heartbeat(ch);
        {
            std::lock_guard<std::mutex> guard(ch->sendLock);
            ch->commandSocket = -1;
            close(fd);
        }
        ch->connected = 0;
    }

    ch->open = 0;
    ch->measureThread.joinBeforeDestruction(kThreadEndRoundMs);
    ch->processThread.joinBeforeDestruction(kThreadEndRoundMs);
    ch->commandAssembler = nullptr;
    ch->measureAssembler = nullptr;
    commandAssembler->assembler.destroy();
    measureAssembler->assembler.destroy();
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        ch->points.clear();
        ch->lines.clear();
        ch->rects.clear();
        ch->pointCount = ch->lineCount = ch->rectCount = 0;
        ch->rectAlarmRecord.clear();
        ch->rectAlarmInfo = RECT_ALARM_INFO{};
    }
    ch->tempDataFlag = 0;
    ch->mtParamFlag = 0;
    ChannelLog("DUZ-SDK: Leave Tcp Thread!");
}
