#pragma once

#include "DUZ_SDK_DHCP.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// One remembered lease.
struct DhcpLease
{
    uint8_t mac[6];
    uint8_t ip[4];
    uint8_t subnet_mask[4];
    uint8_t router[4];
};

// The leases of one server run: loaded from the history file at the start, written back at
// the end. Ordered by the hardware address read as a little-endian number (sixth byte most
// significant), which is the order of the history file.
class DhcpLeaseTable
{
public:
    static int64_t key(const uint8_t mac[6]);

    const DhcpLease *find(const uint8_t mac[6]) const;
    void store(const DhcpLease &lease); // replaces a lease of the same hardware address
    bool holds(const uint8_t ip[4]) const;
    std::vector<DhcpLease> leases() const;
    bool empty() const { return m_leases.empty(); }
    size_t size() const { return m_leases.size(); }

    // Creates and stores a lease for a client without one. The candidates are the first three
    // bytes of the start address followed by (last byte + n) modulo 255 for n = 0, 1, 2, ...
    // counted over the run. A candidate is passed over when it is the network or broadcast
    // address of the subnet, the router, one of this computer's addresses (localAddresses,
    // most significant byte first) or already leased to another client (also one remembered
    // from an earlier run). Returns null when all 255 candidates are taken.
    const DhcpLease *createLease(const uint8_t mac[6], const DhcpServerConfig &config,
                                 const std::vector<uint32_t> &localAddresses);

private:
    std::map<int64_t, DhcpLease> m_leases;
    int m_cursor = 0; // candidates consumed in this run
};
