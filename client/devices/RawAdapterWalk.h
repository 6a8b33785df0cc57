#pragma once

#include <cstdint>
#include <functional>

class PacketCapture;
class QElapsedTimer;

// Walks the host's Ethernet capture devices for the raw-Ethernet search and the raw
// set-network command: every device that opens, is Ethernet (not loopback), takes the answer
// filter and whose own MAC the adapter table knows is handed to `work` with that MAC, then
// closed. Missing capture rights end the walk with one log line.
class RawAdapterWalk
{
public:
    using Work = std::function<void(PacketCapture &device, const uint8_t ownMac[6])>;

    // False when no device could be listed or the capture right is missing; `timer`, when
    // given, stamps the elapsed times of the log lines.
    static bool run(const Work &work, const QElapsedTimer *timer = nullptr);
};
