#pragma once
// Per-window receiver of the camera's RTP video over UDP (own RTSP client mode). Feeds
// every datagram from the camera to the window's depacketiser and ring, counts it and
// copies it to the MP4 recorder while that records; sends the firewall-opening datagram
// "hello Kxoio" from its bound port to the camera's RTP port when asked. It sleeps until a
// datagram, that request or a stop.
#include "LinkWakeup.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>

class RtpRingBuffer;
class RtpPacketRecorder;
struct StreamStats;

class RtpThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kReceiveBufferSize = 1048576;

    explicit RtpThread(QObject *parent = nullptr);
    ~RtpThread() override;

    void SetRingBuffer(RtpRingBuffer *ring) { ringBuffer = ring; }
    // The camera's address (the RTSP host, dotted IPv4): destination of the firewall
    // datagram and the only sender whose datagrams are taken.
    void SetServerAddress(const QString &host);
    QString GetServerAddress() const;
    void SetDeviceIp(const QString &ip) { deviceIp = ip; }
    void SetDeviceModel(const QString &model) { deviceModel = model; }
    QString GetDeviceModel() const { return deviceModel; }
    void SetTrafficCounter(StreamStats *stats) { streamStats = stats; }
    void SetMp4Recorder(RtpPacketRecorder *recorder) { mp4Recorder = recorder; }
    void SetSessionConnected(bool connected) { sessionConnected.store(connected); }
    bool IsSessionConnected() const { return sessionConnected.load(); }

    // Starts the receiver; a thread that already ended by itself (a failed bind) is joined
    // first, so the window can start again at once.
    void BeginRTP();
    // Ends the receiver and always joins its thread, also one that ended by itself.
    // Asks the thread to end and returns at once; StopRTP() waits for it.
    void RequestStop();
    void StopRTP();

    // Local UDP port to bind; the owner sets it before BeginRTP.
    uint16_t localPort = 10000;
    // True from the bind of `localPort` until the run ends: the RTSP set-up may name the port.
    bool IsBound() const { return bound.load(std::memory_order_acquire); }

    // Datagrams dropped because they came from another sender than the camera.
    uint64_t ForeignDatagrams() const { return foreignDatagrams.load(); }

public slots:
    void slot_Passfirewall(int serverRtp, int serverRtcp);
    void slot_EnableAudio(int, int) {}

signals:
    void rtpThreadReady();
    void rtpNoData();
    // The local port could not be bound; the thread has ended without receiving.
    void rtpBindFailed(int localPort);

protected:
    void run() override;

private:
    RtpRingBuffer *ringBuffer = nullptr;
    std::atomic<int> serverRtpPort{0};
    std::atomic<int> serverRtcpPort{0};
    std::atomic<int> helloPending{0};
    std::atomic<bool> running{false};
    std::atomic<bool> bound{false};
    LinkWakeup wakeup; // a stop or a firewall datagram to send
    std::atomic<bool> sessionConnected{false};
    QString deviceIp;
    QString deviceModel;
    mutable QMutex addressLock;
    QString serverAddress;
    StreamStats *streamStats = nullptr;
    RtpPacketRecorder *mp4Recorder = nullptr;
    std::atomic<uint64_t> foreignDatagrams{0};
};
