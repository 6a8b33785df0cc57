#include "PacketCapture.h"

#include <pcap/pcap.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>

#include <cerrno>

static_assert(PacketCapture::kPermissionDenied == PCAP_ERROR_PERM_DENIED, "libpcap's permission code");

PacketCapture::~PacketCapture() { close(); }

bool PacketCapture::findAllDevices(std::vector<Device> &out, std::string &error)
{
    out.clear();
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t *all = nullptr;
    if (pcap_findalldevs(&all, errbuf) != 0) {
        error = errbuf;
        return false;
    }
    for (pcap_if_t *d = all; d; d = d->next) {
        Device device;
        device.name = d->name ? d->name : "";
        device.hasDescription = d->description != nullptr;
        device.description = d->description ? d->description : "";
        device.loopback = (d->flags & PCAP_IF_LOOPBACK) != 0;
        for (pcap_addr_t *a = d->addresses; a; a = a->next)
            if (a->addr && a->addr->sa_family == AF_INET && a->netmask) {
                device.netmask = reinterpret_cast<const sockaddr_in *>(a->netmask)->sin_addr.s_addr;
                device.hasNetmask = true;
                break;
            }
        out.push_back(device);
    }
    pcap_freealldevs(all);
    return true;
}

int PacketCapture::open(const std::string &device, int snapshotLength, bool promiscuous, int readTimeoutMs,
                        std::string &error)
{
    close();
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    pcap_t *p = pcap_create(device.c_str(), errbuf);
    if (!p) {
        error = errbuf;
        return PCAP_ERROR;
    }
    pcap_set_snaplen(p, snapshotLength);
    pcap_set_promisc(p, promiscuous ? 1 : 0);
    pcap_set_timeout(p, readTimeoutMs);
    // Without immediate mode frames wait in the kernel's buffer blocks and the read time-out
    // no longer measures silence on the link.
    pcap_set_immediate_mode(p, 1);
    const int rc = pcap_activate(p);
    if (rc < 0) {
        error = pcap_geterr(p);
        if (error.empty())
            error = pcap_statustostr(rc);
        pcap_close(p);
        return rc;
    }
    if (pcap_setdirection(p, PCAP_D_IN) != 0) {
        error = pcap_geterr(p);
        pcap_close(p);
        return PCAP_ERROR;
    }
    // libpcap's own read time-out does not end a read on this kernel interface in immediate
    // mode; reads poll the device's descriptor with the time-out instead.
    if (pcap_setnonblock(p, 1, errbuf) != 0 || pcap_get_selectable_fd(p) < 0) {
        error = errbuf[0] ? errbuf : "no selectable descriptor";
        pcap_close(p);
        return PCAP_ERROR;
    }
    m_readTimeoutMs = readTimeoutMs;
    m_pcap = p;
    return 0;
}

bool PacketCapture::isEthernet() const { return m_pcap && pcap_datalink(m_pcap) == DLT_EN10MB; }

PacketCapture::FilterResult PacketCapture::setFilter(const std::string &expression, uint32_t netmask)
{
    if (!m_pcap)
        return FilterCompileFailed;
    bpf_program program {};
    if (pcap_compile(m_pcap, &program, expression.c_str(), 1, netmask) < 0)
        return FilterCompileFailed;
    const int rc = pcap_setfilter(m_pcap, &program);
    pcap_freecode(&program);
    return rc < 0 ? FilterSetFailed : FilterOk;
}

bool PacketCapture::send(const uint8_t *frame, int length)
{
    return m_pcap && frame && length > 0 && pcap_sendpacket(m_pcap, frame, length) == 0;
}

int PacketCapture::next(const uint8_t **data, uint32_t *capturedLength)
{
    if (!m_pcap)
        return PCAP_ERROR;
    pcap_pkthdr *header = nullptr;
    const u_char *bytes = nullptr;
    int rc = pcap_next_ex(m_pcap, &header, &bytes);
    if (rc == 0) {
        // Nothing buffered: wait for the descriptor at most the read time-out, then read once.
        pollfd fd {pcap_get_selectable_fd(m_pcap), POLLIN, 0};
        int ready;
        do
            ready = ::poll(&fd, 1, m_readTimeoutMs);
        while (ready < 0 && errno == EINTR);
        if (ready < 0)
            return PCAP_ERROR;
        rc = ready == 0 ? 0 : pcap_next_ex(m_pcap, &header, &bytes);
    }
    if (rc == 1 && header && bytes) {
        *data = bytes;
        *capturedLength = header->caplen;
    } else {
        *data = nullptr;
        *capturedLength = 0;
    }
    return rc;
}

std::string PacketCapture::lastError() const { return m_pcap ? std::string(pcap_geterr(m_pcap)) : std::string(); }

void PacketCapture::close()
{
    if (m_pcap)
        pcap_close(m_pcap);
    m_pcap = nullptr;
}
