// LAN search: one probe to the cameras' multicast group, then one second of answers, each
// new well-formed answer handed to the host's callback.
#include "ChannelLog.h"
#include "ChannelPlatform.h"
#include "ChannelTiming.h"
#include "DUZ_SDK_CHANNEL.h"

#include "LittleEndian.h"
#include "SearchAnswer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint8_t kTag[4] = {'B', 'V', 'R', 'Q'};
constexpr size_t kBufferBytes = 256 * 1024;
constexpr int kMaxAnswered = 255;
const char kGroup[] = "239.255.255.255";

void SendSearchProbe()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<sockaddr *>(&any), sizeof any) == 0) {
        uint8_t probe[12] = {};
        std::memcpy(probe, kTag, 4);
        LittleEndian::putU16(probe + 6, 12);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(20007);
        inet_pton(AF_INET, kGroup, &to.sin_addr);
        sendto(fd, probe, sizeof probe, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
    close(fd);
}

} // namespace

bool SearchAnswerValid(const uint8_t *d, size_t n)
{
    if (n < 12 || std::memcmp(d, kTag, 4) != 0 || LittleEndian::u16(d + 4) != 0)
        return false;
    const size_t payload = LittleEndian::u16(d + 8);
    if (payload > n - 12)
        return false;
    uint16_t sum = 0;
    for (size_t i = 0; i < payload; ++i)
        sum = uint16_t(sum + d[12 + i]);
    return sum == LittleEndian::u16(d + 10);
}

void SearchAnswerConvert(uint8_t *payload)
{
    if (std::memcmp(payload + 116, kTag, 4) == 0) {
        std::memmove(payload + 124, payload + 128, 80);
        std::memset(payload + 204, 0, 16);
    }
}

namespace {

int SearchThread(CHANNEL_SEARCH_CB callback)
{
    ChannelLog("DUZ-SDK: Begin Search Device");
    if (!callback) {
        ChannelLog("DUZ-SDK: End Search Device");
        return 0;
    }
    // Room past the largest datagram for the terminator and for the 220-byte record.
    std::vector<uint8_t> buffer(kBufferBytes + 12 + 220 + 1);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool ready = fd >= 0;
    const int one = 1;
    if (ready)
        ready = setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0;
    if (ready) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        sa.sin_port = htons(20008);
        ready = bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
        if (!ready)
            ChannelLog("DUZ-SDK: Last Error = %d", errno);
    }
    if (ready) {
        const unsigned char loop = 0;
        setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
        ip_mreq group{};
        inet_pton(AF_INET, kGroup, &group.imr_multiaddr);
        group.imr_interface.s_addr = htonl(INADDR_ANY);
        ready = setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group) == 0;
        const int size = int(kBufferBytes);
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    if (ready) {
        SendSearchProbe();
        const uint32_t started = ChannelPlatform::tickMs();
        std::vector<std::string> answered;
        while (uint32_t(ChannelPlatform::tickMs() - started) < uint32_t(channelTiming().searchMs)) {
            if (!ChannelPlatform::waitReadable(fd, 1)) {
                continue;
            }
            std::memset(buffer.data(), 0, 12 + 220);
            sockaddr_in peer{};
            socklen_t plen = sizeof peer;
            const ssize_t n = recvfrom(fd, buffer.data(), kBufferBytes, 0, reinterpret_cast<sockaddr *>(&peer), &plen);
            if (n <= 0)
                break;
            buffer[size_t(n)] = 0;
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
            bool seen = false;
            for (const std::string &a : answered)
                seen = seen || a == text;
            // Only a valid answer marks its sender as answered, so a bad datagram never
            // hides the camera's good one.
            if (seen || !SearchAnswerValid(buffer.data(), size_t(n)))
                continue;
            if (int(answered.size()) < kMaxAnswered)
                answered.emplace_back(text);
            uint8_t *payload = buffer.data() + 12;
            SearchAnswerConvert(payload);
            callback(payload);
        }
    }
    if (fd >= 0)
        close(fd);
    ChannelLog("DUZ-SDK: End Search Device");
    return 1;
}

} // namespace

extern "C" int32_t DUZ_SearchDevice(CHANNEL_SEARCH_CB callback)
{
    try {
        std::thread(SearchThread, callback).detach();
    } catch (...) {
        return 0;
    }
    return 1;
}
