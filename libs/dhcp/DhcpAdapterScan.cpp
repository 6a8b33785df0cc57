#include "DhcpAdapterScan.h"

#include "DhcpAddress.h"
#include "DhcpAtomicFile.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sstream>

std::vector<DhcpAdapterScan::Gateway> DhcpAdapterScan::parseRouteTable(const std::string &text)
{
    std::vector<Gateway> out;
    std::istringstream in(text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) { // "Iface Destination Gateway Flags ..."
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string iface, dest, gw, flags, refcnt, use, metric, mask;
        if (!(fields >> iface >> dest >> gw >> flags >> refcnt >> use >> metric >> mask))
            continue;
        char *end = nullptr;
        const unsigned long destValue = std::strtoul(dest.c_str(), &end, 16);
        if (*end)
            continue;
        const unsigned long gwValue = std::strtoul(gw.c_str(), &end, 16);
        if (*end)
            continue;
        const unsigned long flagValue = std::strtoul(flags.c_str(), &end, 16);
        if (*end)
            continue;
        const unsigned long maskValue = std::strtoul(mask.c_str(), &end, 16);
        if (*end)
            continue;
        if (destValue != 0 || maskValue != 0 || gwValue == 0 || !(flagValue & RTF_GATEWAY)
            || !(flagValue & RTF_UP))
            continue;
        // The kernel prints the address as the host-order value of the network-order bytes.
        const uint32_t raw = static_cast<uint32_t>(gwValue);
        Gateway g;
        g.interfaceName = iface;
        std::memcpy(g.address, &raw, 4);
        out.push_back(g);
    }
    return out;
}

bool DhcpAdapterScan::apply(DhcpServerConfig &config)
{
    std::string routes;
    if (!DhcpAtomicFile::read("/proc/net/route", routes))
        return false;
    const std::vector<Gateway> gateways = parseRouteTable(routes);

    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;

    bool found = false;
    struct if_nameindex *names = if_nameindex();
    for (struct if_nameindex *n = names; n && n->if_index != 0; ++n) {
        // First IPv4 address of the adapter with its first default gateway.
        const ifaddrs *addr = nullptr;
        for (const ifaddrs *a = list; a; a = a->ifa_next)
            if (a->ifa_addr && a->ifa_netmask && a->ifa_addr->sa_family == AF_INET
                && std::strcmp(a->ifa_name, n->if_name) == 0) {
                addr = a;
                break;
            }
        if (!addr)
            continue;
        for (const Gateway &g : gateways) {
            if (g.interfaceName != n->if_name)
                continue;
            uint8_t mask[4];
            std::memcpy(mask, &reinterpret_cast<const sockaddr_in *>(addr->ifa_netmask)->sin_addr, 4);
            std::memcpy(config.router, g.address, 4);
            std::memcpy(config.subnet_mask, mask, 4);
            DhcpAddress::startAfterGateway(g.address, mask, config.ini_ip);
            found = true;
            break;
        }
    }
    if (names)
        if_freenameindex(names);
    freeifaddrs(list);
    return found;
}

std::vector<uint32_t> DhcpAdapterScan::localAddresses()
{
    std::vector<uint32_t> out;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs *a = list; a; a = a->ifa_next)
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET)
            out.push_back(ntohl(reinterpret_cast<const sockaddr_in *>(a->ifa_addr)->sin_addr.s_addr));
    freeifaddrs(list);
    return out;
}
