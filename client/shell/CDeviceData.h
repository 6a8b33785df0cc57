#pragma once

#include <QSharedPointer>

#include <atomic>

// The managed-device record. Only the fields the stream threads read so far; the rest of the
// record (names, credentials, ports, schedules, cruise paths, the "config" file) joins it here.
class CDeviceData
{
public:
    CDeviceData() = default;
    CDeviceData(const CDeviceData &other);
    CDeviceData &operator=(const CDeviceData &other);

    // 0 own RTSP client (RTP over UDP), 1 FFmpeg input over UDP, 2 FFmpeg input over TCP.
    // Read by stream threads while the GUI thread may change it, hence atomic.
    int streamMode() const { return m_streamMode.load(std::memory_order_relaxed); }
    void setStreamMode(int mode) { m_streamMode.store(mode, std::memory_order_relaxed); }

    int commandPort() const { return m_commandPort.load(std::memory_order_relaxed); }
    void setCommandPort(int port) { m_commandPort.store(port, std::memory_order_relaxed); }

private:
    std::atomic<int> m_streamMode{0};
    std::atomic<int> m_commandPort{4321};
};

// Shared by the device maps and the threads that play the device (thread-safe counts).
using PtrDeviceData = QSharedPointer<CDeviceData>;
