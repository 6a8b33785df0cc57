#include "DhcpLeaseTable.h"

#include "DhcpAddress.h"

#include <algorithm>
#include <cstring>

int64_t DhcpLeaseTable::key(const uint8_t mac[6])
{
    uint64_t value = 0;
    for (int i = 5; i >= 0; --i)
        value = (value << 8) | mac[i];
    return static_cast<int64_t>(value);
}

const DhcpLease *DhcpLeaseTable::find(const uint8_t mac[6]) const
{
    auto it = m_leases.find(key(mac));
    return it == m_leases.end() ? nullptr : &it->second;
}

void DhcpLeaseTable::store(const DhcpLease &lease)
{
    m_leases[key(lease.mac)] = lease;
}

bool DhcpLeaseTable::holds(const uint8_t ip[4]) const
{
    for (const auto &entry : m_leases)
        if (std::memcmp(entry.second.ip, ip, 4) == 0)
            return true;
    return false;
}

std::vector<DhcpLease> DhcpLeaseTable::leases() const
{
    std::vector<DhcpLease> out;
    out.reserve(m_leases.size());
    for (const auto &entry : m_leases)
        out.push_back(entry.second);
    return out;
}

const DhcpLease *DhcpLeaseTable::createLease(const uint8_t mac[6], const DhcpServerConfig &config,
                                             const std::vector<uint32_t> &localAddresses)
{
    for (int tries = 0; tries < 255; ++tries) {
        DhcpLease lease;
        std::memcpy(lease.mac, mac, 6);
        std::memcpy(lease.ip, config.ini_ip, 3);
        lease.ip[3] = uint8_t((int(config.ini_ip[3]) + m_cursor) % 255);
        std::memcpy(lease.subnet_mask, config.subnet_mask, 4);
        std::memcpy(lease.router, config.router, 4);
        m_cursor = (m_cursor + 1) % 255;

        if (DhcpAddress::isNetworkOrBroadcast(lease.ip, lease.subnet_mask))
            continue;
        if (std::memcmp(lease.ip, lease.router, 4) == 0)
            continue;
        const uint32_t ip = DhcpAddress::toUint(lease.ip);
        if (std::find(localAddresses.begin(), localAddresses.end(), ip) != localAddresses.end())
            continue;
        if (holds(lease.ip))
            continue;
        store(lease);
        return find(mac);
    }
    return nullptr;
}
