#include "NetworkHelpers.h"

#include "UiTextTable.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QStringList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Fixed hardware addresses of two VMware host virtual adapters, compared as Qt writes them.
const char *const kSkippedHardwareAddresses[] = {"00:50:56:C0:00:01", "00:50:56:C0:00:08"};

bool interfaceCounts(const QNetworkInterface &iface)
{
    const auto flags = iface.flags();
    if (!(flags & QNetworkInterface::IsRunning) || (flags & QNetworkInterface::IsLoopBack) || !iface.isValid())
        return false;
    const QString hw = iface.hardwareAddress();
    for (const char *skipped : kSkippedHardwareAddresses)
        if (hw == QLatin1String(skipped))
            return false;
    return true;
}

template <typename Fn>
void forEachCountedInterface(Fn fn)
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (!interfaceCounts(iface))
            continue;
        QVector<QString> ipv4;
        for (const QNetworkAddressEntry &entry : iface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                ipv4.append(entry.ip().toString());
        fn(iface.name(), ipv4);
    }
}

bool setNonBlocking(int fd, bool on)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

struct ErrorInfo
{
    int32_t code;
    char text[64];
};
static_assert(sizeof(ErrorInfo) == 68, "error-text record: 32-bit code and 64-byte text");

const ErrorInfo kErrorInfo[16] = {
    {0, "OK!"},
    {2, "Upgrade Recv Data Timeout!"},
    {3, "Upgrade Data Recv Error!"},
    {4, "Upgrade Write Error!"},
    {5, "Upgrade Get Firmware Error!"},
    {6, "Malloc Failed!"},
    {7, "File Header Error!"},
    {8, "Upgrade Stop!"},
    {9, "Device Info Size Error!"},
    {10, "Device Info Version is not Matched!"},
    {11, "Device Info Type is not Mached!"},
    {12, "Device Info Data Error!"},
    {13, "No SD Card!"},
    {14, "Open SD Card File Failed!"},
    {15, "Input Param Error!"},
    {16, "Write Error!"},
};

} // namespace

bool waitForConnectedWhile(QAbstractSocket &socket, int timeoutMs, const std::function<bool()> &keepWaiting,
                           int sliceMs)
{
    QElapsedTimer waited;
    waited.start();
    const qint64 slice = sliceMs > 0 ? sliceMs : 1;
    while (keepWaiting()) {
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0)
            return false;
        if (socket.waitForConnected(int(qMin(slice, left))))
            return true;
        if (socket.state() == QAbstractSocket::UnconnectedState)
            return false; // refused or unreachable
    }
    return false;
}

bool connectWithTimeout(const char *ip, uint16_t port, int timeoutMs)
{
    if (!ip)
        return false;
    in_addr addr {};
    if (inet_pton(AF_INET, ip, &addr) != 1)
        return false; // not a dotted quad: nothing to connect to
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (!setNonBlocking(fd, true))
        std::printf("ioctlsocket failed with error: %ld\n", long(errno));
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr = addr;
    bool connected = false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        // Wait for the outcome. A refused or failed connect also makes the socket writable on
        // Linux, so the socket's own error decides; poll takes the whole time-out in ms.
        pollfd p {fd, POLLOUT, 0};
        int n;
        do {
            n = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
        } while (n < 0 && errno == EINTR);
        if (n == 1 && (p.revents & (POLLOUT | POLLERR | POLLHUP))) {
            int err = 0;
            socklen_t len = sizeof err;
            connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0
                        && (p.revents & POLLOUT);
        }
    }
    ::close(fd);
    return connected;
}

bool waitSocketReady(int socket, int timeoutMs, bool readFlag)
{
    if (socket < 0)
        return false;
    pollfd p {socket, short(readFlag ? POLLIN : POLLOUT), 0};
    const int wait = timeoutMs < 0 ? 0 : (timeoutMs > 1000 ? 1000 : timeoutMs);
    const int n = ::poll(&p, 1, wait);
    return n >= 1 && (p.revents & (readFlag ? POLLIN : POLLOUT));
}

void localIpv4Addresses(QVector<QString> &addresses)
{
    addresses.clear();
    forEachCountedInterface([&addresses](const QString &, const QVector<QString> &ipv4) { addresses += ipv4; });
}

void localInterfaceAddressMap(QMap<QString, QVector<QString>> &map)
{
    map.clear();
    forEachCountedInterface([&map](const QString &name, const QVector<QString> &ipv4) { map[name] += ipv4; });
}

bool isSameNetworkSegment(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    if (pa.size() != 4 || pb.size() != 4)
        return false;
    return pa.at(0) == pb.at(0) && pa.at(1) == pb.at(1) && pa.at(2) == pb.at(2);
}

QString networkSegmentText(const QString &deviceIp)
{
    QVector<QString> local;
    localIpv4Addresses(local);
    const int dot = deviceIp.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString prefix = deviceIp.left(dot + 1);
        for (const QString &ip : local)
            if (ip.startsWith(prefix))
                return UiTextTable::text(733); // "Same network segment"
    }
    return UiTextTable::text(734); // "Different network segments"
}

const char *errorInfoText(int code)
{
    for (const ErrorInfo &e : kErrorInfo)
        if (e.code == code)
            return e.text;
    return "No Find Error Info!";
}
