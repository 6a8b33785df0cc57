#include "DhcpServer.h"

#include "DhcpAdapterScan.h"
#include "DhcpDebug.h"
#include "DhcpHistoryFile.h"
#include "DhcpLibrary.h"
#include "DhcpSettingsFile.h"
#include "DhcpText.h"
#include "WaitPumpingMessages.h"
#include "WinsockStartup.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {
timespec micros(long us)
{
    timespec ts;
    ts.tv_sec = us / 1000000;
    ts.tv_nsec = (us % 1000000) * 1000;
    return ts;
}
}

DhcpServer::DhcpServer(DhcpLibrary &library, DhcpServerTiming timing)
    : m_library(library)
    , m_timing(timing)
{
}

DhcpServer::~DhcpServer()
{
    stop();
}

bool DhcpServer::start()
{
    m_state = 0;
    m_thread = std::thread([this] { run(); });
    std::unique_lock<std::mutex> lock(m_stateMutex);
    m_stateChanged.wait(lock, [this] { return m_state != 0; });
    const bool listening = m_state == 1;
    lock.unlock();
    if (!listening)
        WaitPumpingMessages(m_thread);
    return listening;
}

void DhcpServer::stop()
{
    m_running.store(false);
    WaitPumpingMessages(m_thread);
}

void DhcpServer::announce(int state)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state = state;
    m_stateChanged.notify_all();
}

void DhcpServer::run()
{
    m_running.store(true);
    StartWinsock();
    DhcpDebug::write("DUZ-DHCP: Enter DhcpEntryPoint\n");
    m_table = DhcpLeaseTable();

    const std::string historyPath = m_library.filePath("dhcp_hisrory.json");
    if (!historyPath.empty())
        DhcpHistoryFile::load(historyPath, m_table);

    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool listening = false;
    if (sock < 0) {
        DhcpDebug::write("DUZ-DHCP: socket(AF_INET , SOCK_DGRAM , 0)  Failure\n");
    } else {
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // Learn the interface of every request so the reply leaves through it.
        ::setsockopt(sock, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(67);
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        if (::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            DhcpDebug::write("DUZ-DHCP: bind  Failure\n");
        else
            listening = true;
    }

    if (listening) {
        m_library.updateConfig([](DhcpServerConfig &c) { c.index = 0; });
        announce(1);
        serve(sock);
    } else {
        m_running.store(false);
    }

    if (!historyPath.empty())
        DhcpHistoryFile::save(historyPath, m_table);
    DhcpDebug::write("DUZ-DHCP: Leave DhcpEntryPoint\n");
    m_library.saveSettings();
    if (sock >= 0)
        ::close(sock);
    CleanupWinsock();
    m_running.store(false);
    if (!listening)
        announce(2);
}

void DhcpServer::serve(int sock)
{
    std::vector<uint8_t> storage(DhcpPacket::kReceiveBufferSize);
    uint8_t *const buffer = storage.data();
    const size_t bufferSize = storage.size();
    while (m_running.load()) {
        pollfd pfd{sock, POLLIN, 0};
        const timespec wait = micros(m_timing.pollMicros);
        if (::ppoll(&pfd, 1, &wait, nullptr) > 0 && (pfd.revents & POLLIN)) {
            sockaddr_in from{};
            iovec iov{buffer, bufferSize};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
            msghdr msg{};
            msg.msg_name = &from;
            msg.msg_namelen = sizeof from;
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(sock, &msg, MSG_TRUNC);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                DhcpDebug::write("DUZ-DHCP: recv frome failed\n");
                break;
            }
            Origin origin{0, {0, 0, 0, 0}};
            for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    origin.ifindex = info.ipi_ifindex;
                    std::memcpy(origin.localAddr, &info.ipi_spec_dst, 4);
                }
            char sender[INET_ADDRSTRLEN] = "?";
            ::inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
            if (n == 0) {
                // Any host can send an empty datagram: it is no reason to stop serving.
                DhcpDebug::write("DUZ-DHCP: Drop datagram from %s: %s\n", sender,
                                 DhcpPacket::describe(DhcpParseResult::Empty));
            } else if ((msg.msg_flags & MSG_TRUNC) || size_t(n) > bufferSize) {
                DhcpDebug::write("DUZ-DHCP: Drop datagram from %s: %zd bytes, larger than %zu\n", sender,
                                 n, bufferSize);
            } else {
                handle(sock, buffer, size_t(n), origin);
            }
        }
        const timespec pause = micros(m_timing.loopSleepMicros);
        ::nanosleep(&pause, nullptr);
    }
}

void DhcpServer::handle(int sock, const uint8_t *data, size_t n, const Origin &origin)
{
    DhcpRequest request;
    const DhcpParseResult parsed = DhcpPacket::parseRequest(data, n, request);
    // Validity first: the filter reads chaddr, which only a complete request holds.
    if (parsed != DhcpParseResult::Ok) {
        DhcpDebug::write("DUZ-DHCP: Drop datagram of %zu bytes: %s\n", n, DhcpPacket::describe(parsed));
        return;
    }
    const DhcpServerConfig config = m_library.configSnapshot();
    if (!DhcpPacket::passesFilter(request.chaddr, config.limit_mac, config.limit_len))
        return; // clients outside the prefix are silently left to other servers

    const uint8_t *mac = request.chaddr;
    uint8_t reply[DhcpPacket::kReplySize];
    if (request.messageType == DhcpPacket::kDiscover) {
        const DhcpLease *lease = m_table.find(mac);
        if (!lease) {
            DhcpServerConfig now = m_library.configSnapshot();
            lease = m_table.createLease(mac, now, DhcpAdapterScan::localAddresses());
            if (!lease) {
                DhcpDebug::write("DUZ-DHCP: No free address for %s\n", DhcpText::formatMac(mac).c_str());
                return;
            }
            m_library.updateConfig([](DhcpServerConfig &c) { ++c.index; });
        }
        DhcpPacket::buildReply(request, *lease, DhcpPacket::kOffer, origin.localAddr, reply);
        pollfd pfd{sock, POLLOUT, 0};
        const timespec wait = micros(m_timing.writableWaitMicros);
        if (::ppoll(&pfd, 1, &wait, nullptr) <= 0 || !(pfd.revents & POLLOUT))
            return;
        const bool sent = sendReply(sock, reply, origin);
        DhcpDebug::write("DUZ-DHCP:  Sendto Offer %s\n", sent ? "Success" : "Failure");
        return;
    }

    // DHCPREQUEST: only a client with a lease is answered.
    const DhcpLease *lease = m_table.find(mac);
    if (!lease)
        return;
    pollfd pfd{sock, POLLOUT, 0};
    const timespec wait = micros(m_timing.writableWaitMicros);
    if (::ppoll(&pfd, 1, &wait, nullptr) <= 0 || !(pfd.revents & POLLOUT))
        return;
    DhcpPacket::buildReply(request, *lease, DhcpPacket::kAck, origin.localAddr, reply);
    const bool sent = sendReply(sock, reply, origin);
    DhcpDebug::write("DUZ-DHCP:  Sendto Ack %s\n", sent ? "Success" : "Failure");
    if (sent) {
        const DhcpLease copy = *lease;
        if (DhcpAckCallback callback = m_library.callback())
            callback(request.chaddr, copy.ip, copy.subnet_mask, copy.router);
    }
}

bool DhcpServer::sendReply(int sock, const uint8_t *reply, const Origin &origin)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(68);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    iovec iov{const_cast<uint8_t *>(reply), DhcpPacket::kReplySize};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr msg{};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    if (origin.ifindex > 0) {
        // A limited broadcast otherwise leaves through the default route's interface.
        std::memset(control, 0, sizeof control);
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr *c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = origin.ifindex;
        std::memcpy(&info.ipi_spec_dst, origin.localAddr, 4);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    const ssize_t n = ::sendmsg(sock, &msg, 0);
    return n == ssize_t(DhcpPacket::kReplySize);
}
