#pragma once

#include <QByteArray>
#include <QMap>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <mutex>

// The managed-device record. Only the fields the stream threads and the command channel use
// so far; the rest of the record (names, credentials, ports, schedules, the "config" file)
// joins it here.
class CDeviceData
{
public:
    static constexpr int kPresetNames = 255;   // preset indices 0..254
    static constexpr int kCruisePaths = 8;     // path indices 0..7
    static constexpr int kCruisePathBytes = 136;

    CDeviceData();
    CDeviceData(const CDeviceData &other);
    CDeviceData &operator=(const CDeviceData &other);

    // 0 own RTSP client (RTP over UDP), 1 FFmpeg input over UDP, 2 FFmpeg input over TCP.
    // Read by stream threads while the GUI thread may change it, hence atomic.
    int streamMode() const { return m_streamMode.load(std::memory_order_relaxed); }
    void setStreamMode(int mode) { m_streamMode.store(mode, std::memory_order_relaxed); }

    int commandPort() const { return m_commandPort.load(std::memory_order_relaxed); }
    void setCommandPort(int port) { m_commandPort.store(port, std::memory_order_relaxed); }

    // Index of the channel to play (1: the camera's second stream).
    int selectedChannel() const { return m_selectedChannel.load(std::memory_order_relaxed); }
    void setSelectedChannel(int channel) { m_selectedChannel.store(channel, std::memory_order_relaxed); }

    // Preset names by preset index (number - 1). The camera's command channel writes them
    // on its own thread while pages read them, so both sides go through one lock and
    // readers get copies.
    QString presetName(int index) const;
    void setPresetName(int index, const QString &name);
    QMap<int, QString> presetNames() const;

    // The camera's cruise paths (index 0..7), each the 136-byte wire record; replaced and
    // read whole under the same lock.
    QByteArray cruisePath(int index) const;
    bool setCruisePath(int index, const QByteArray &record);

    // The cruise path the cruise editor filled for the camera's command channel to send (the
    // 136-byte wire record: path number, point count, points). All zeros until set, which
    // the channel refuses to send.
    QByteArray cruisePathToSend() const;
    bool setCruisePathToSend(const QByteArray &record);

private:
    std::atomic<int> m_streamMode{0};
    std::atomic<int> m_commandPort{4321};
    std::atomic<int> m_selectedChannel{0};

    mutable std::mutex m_ptzMutex;
    QMap<int, QString> m_presetNames;
    QByteArray m_cruisePaths[kCruisePaths];
    QByteArray m_cruisePathToSend{kCruisePathBytes, '\0'};
};

// Shared by the device maps and the threads that play the device (thread-safe counts).
using PtrDeviceData = QSharedPointer<CDeviceData>;
