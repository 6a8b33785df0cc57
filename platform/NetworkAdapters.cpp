#include "NetworkAdapters.h"

#include <QFile>
#include <QStringList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>

#include <cstring>
#include <map>

namespace {

QString ipText(const sockaddr *sa)
{
    if (!sa || sa->sa_family != AF_INET)
        return QString();
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(sa)->sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

// Default gateways per interface from the routing table. /proc/thread-self follows the
// calling thread's network namespace, which matters for callers that switched namespace.
std::map<QString, QString> defaultGateways()
{
    std::map<QString, QString> result;
    QFile file(QStringLiteral("/proc/thread-self/net/route"));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    file.readLine(); // column titles
    while (!file.atEnd()) {
        const QStringList cols = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
        if (cols.size() < 3 || cols.at(1) != QLatin1String("00000000"))
            continue;
        bool ok = false;
        const uint32_t gw = cols.at(2).toUInt(&ok, 16); // in network order as the kernel prints it
        if (!ok || gw == 0 || result.count(cols.at(0)))
            continue;
        in_addr addr {};
        addr.s_addr = gw;
        result[cols.at(0)] = QString::fromLatin1(inet_ntoa(addr));
    }
    return result;
}

} // namespace

int NetworkAdapters::read(std::vector<NetworkAdapter> &out, int capacity)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return NoData;
    std::vector<NetworkAdapter> found;
    auto findOrAdd = [&found](const QString &name) -> NetworkAdapter & {
        for (auto &a : found)
            if (a.name == name)
                return a;
        found.push_back(NetworkAdapter {});
        found.back().name = name;
        return found.back();
    };
    for (ifaddrs *it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const QString name = QString::fromLocal8Bit(it->ifa_name);
        if (it->ifa_addr->sa_family == AF_PACKET) {
            const auto *ll = reinterpret_cast<const sockaddr_ll *>(it->ifa_addr);
            NetworkAdapter &a = findOrAdd(name);
            if (ll->sll_halen >= 6)
                std::memcpy(a.mac.data(), ll->sll_addr, 6);
        } else if (it->ifa_addr->sa_family == AF_INET) {
            NetworkAdapter &a = findOrAdd(name);
            if (a.ipv4.isEmpty()) {
                a.ipv4 = ipText(it->ifa_addr);
                a.mask = ipText(it->ifa_netmask);
            }
        }
    }
    freeifaddrs(list);
    if (int(found.size()) > capacity)
        return BufferOverflow;
    const auto gateways = defaultGateways();
    for (auto &a : found) {
        a.description = a.name; // Linux keeps no adapter description; the name stands for it
        const auto gw = gateways.find(a.name);
        if (gw != gateways.end())
            a.gateway = gw->second;
    }
    out = std::move(found);
    return Success;
}
