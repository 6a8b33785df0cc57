#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct pcap;

// Raw Ethernet frames through libpcap: the capture devices of the host, and one open device
// that sends frames and reads the incoming ones. A device is opened in immediate mode and
// sees only frames it receives, so a read returns as soon as a frame arrives and ends after
// the read time-out without one; the host's own frames never come back as answers.
class PacketCapture
{
public:
    struct Device
    {
        std::string name;
        std::string description;  // empty when the device has none
        bool hasDescription = false;
        bool loopback = false;
        uint32_t netmask = 0;     // network byte order; 0 when the device has no IPv4 address
        bool hasNetmask = false;
    };

    // pcap_activate's answer when the caller lacks the right to capture (CAP_NET_RAW).
    static constexpr int kPermissionDenied = -8;

    PacketCapture() = default;
    ~PacketCapture();
    PacketCapture(const PacketCapture &) = delete;
    PacketCapture &operator=(const PacketCapture &) = delete;

    // The capture devices in libpcap's order; false with `error` set when they cannot be read.
    static bool findAllDevices(std::vector<Device> &out, std::string &error);

    // Opens a device for sending and reading (snapshot length, promiscuous mode, read time-out
    // in ms). 0 on success, else libpcap's error code (kPermissionDenied among them) with
    // `error` set.
    int open(const std::string &device, int snapshotLength, bool promiscuous, int readTimeoutMs,
             std::string &error);
    bool isOpen() const { return m_pcap != nullptr; }
    bool isEthernet() const;
    // Compiles (optimised) and installs a filter; `stage` tells which step failed.
    enum FilterResult { FilterOk, FilterCompileFailed, FilterSetFailed };
    FilterResult setFilter(const std::string &expression, uint32_t netmask);
    bool send(const uint8_t *frame, int length);
    // pcap_next_ex: 1 with a frame (`data`, `capturedLength`), 0 after the read time-out, negative
    // on error. The frame stays valid until the next call.
    int next(const uint8_t **data, uint32_t *capturedLength);
    std::string lastError() const;
    void close();

private:
    pcap *m_pcap = nullptr;
    int m_readTimeoutMs = 0;
};
