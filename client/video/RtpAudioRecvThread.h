#pragma once
// Receives the camera's RTP audio (G.711 A-law, payload type 97) on the window's base UDP
// port + 2, opens the firewall path with "hello Kxoio Audio" once the camera's audio port
// is known, and stores the decoded sound in the window's audio queue.
#include "LinkWakeup.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>

class RtpAudioPackets;
class RtpPacketRecorder;

class RtpAudioRecvThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kReceiveBufferSize = 1048576;

    explicit RtpAudioRecvThread(QObject *parent = nullptr);
    ~RtpAudioRecvThread() override;

    void SetServerAddress(const QString &address);
    QString GetServerAddress() const;
    void SetLocalPort(int port) { localPort = port; }
    void SetServerPorts(int rtpPort, int rtcpPort);
    void SetAudioPackets(RtpAudioPackets *packets) { queue = packets; }
    void SetMp4Recorder(RtpPacketRecorder *recorder) { mp4Recorder = recorder; }

    void BeginAudio();
    // Asks the thread to end and returns at once; StopAudio() waits for it.
    void RequestStop();
    void StopAudio();

    uint64_t ForeignDatagrams() const { return foreignDatagrams.load(); }

protected:
    void run() override;

private:
    mutable QMutex addressLock;
    QString serverAddress;
    int localPort = 0;
    std::atomic<int> serverRtpPort{0};
    std::atomic<int> serverRtcpPort{0};
    bool greetingPending = false;
    RtpAudioPackets *queue = nullptr;
    std::atomic<bool> running{false};
    RtpPacketRecorder *mp4Recorder = nullptr;
    std::atomic<uint64_t> foreignDatagrams{0};
    LinkWakeup wakeup; // a stop, or the camera's audio port to greet
};
