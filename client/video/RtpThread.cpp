#include "RtpThread.h"

#include "RtpCameraPeer.h"
#include "RtpPacketRecorder.h"
#include "RtpRingBuffer.h"
#include "StreamStats.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QHostAddress>
#include <QMutexLocker>
#include <QUdpSocket>

#include <memory>

namespace {
const char kHello[] = "hello Kxoio";
constexpr int kHelloBytes = 11;
static_assert(sizeof(kHello) - 1 == kHelloBytes, "firewall datagram is 11 bytes, no terminator");
// Longest wait for the thread to end after a stop: its blocking steps are short waits for
// datagrams, so it ends well within this.
constexpr int kStopWaitMs = 3000;
// Longest sleep without datagrams; a stop or a firewall request ends it at once.
constexpr int kIdleWaitMs = 1000;
}

RtpThread::RtpThread(QObject *parent) : QThread(parent) {}

RtpThread::~RtpThread()
{
    StopRTP();
    joinBeforeDestruction(*this, kStopWaitMs, "RtpThread");
}

void RtpThread::SetServerAddress(const QString &host)
{
    QMutexLocker lock(&addressLock);
    serverAddress = host;
}

QString RtpThread::GetServerAddress() const
{
    QMutexLocker lock(&addressLock);
    return serverAddress;
}

void RtpThread::BeginRTP()
{
    if (running.load())
        return;
    // Not running but not yet finished: the body is on its way out after a failed bind.
    if (!stopThreadWithin(*this, kStopWaitMs, "RtpThread"))
        return;
    sessionConnected.store(true);
    bound.store(false, std::memory_order_release);
    running.store(true);
    qDebug().noquote() << "Reruvere-VID: RtpThread::BeginRTP----";
    RtpCameraPeer::registerSocketTypes();
    start(QThread::InheritPriority);
}

void RtpThread::RequestStop()
{
    running.store(false);
    wakeup.wake();
}

void RtpThread::StopRTP()
{
    RequestStop();
    if (!stopThreadWithin(*this, kStopWaitMs, "RtpThread"))
        return;
    if (mp4Recorder)
        mp4Recorder->StopRecord();
}

void RtpThread::slot_Passfirewall(int serverRtp, int serverRtcp)
{
    serverRtpPort.store(serverRtp, std::memory_order_relaxed);
    serverRtcpPort.store(serverRtcp, std::memory_order_relaxed);
    helloPending.store(1, std::memory_order_release);
    wakeup.wake();
}

void RtpThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    QUdpSocket socket;
    qDebug().noquote() << "Reruvere-VID: " << deviceIp << " Rtp Task In :" << QThread::currentThreadId();
    // A request made before the thread started belongs to an earlier session.
    helloPending.store(0, std::memory_order_relaxed);
    wakeup.clear(); // a stop since the start has cleared `running`

    if (socket.bind(QHostAddress::Any, localPort, QUdpSocket::DontShareAddress)) {
        std::unique_ptr<char[]> buffer(new char[kReceiveBufferSize]);
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferSize);
        bound.store(true, std::memory_order_release);
        emit rtpThreadReady();
        bool foreignLogged = false;

        while (running.load()) {
            if (helloPending.load(std::memory_order_acquire) != 0) {
                const int port = serverRtpPort.load(std::memory_order_relaxed);
                const QString host = GetServerAddress();
                if (port != 0 && !host.isEmpty()) {
                    RtpCameraPeer::sendOpener(socket, kHello, kHelloBytes, host, port);
                    helloPending.store(0, std::memory_order_relaxed);
                    qDebug().noquote() << "Reruvere-VID: Pass firewall-Rtp Data";
                }
            }
            if (!socket.hasPendingDatagrams() && !wakeup.waitReadable(int(socket.socketDescriptor()), kIdleWaitMs))
                continue;
            QHostAddress sender;
            quint16 senderPort = 0;
            const qint64 n = socket.readDatagram(buffer.get(), kReceiveBufferSize, &sender, &senderPort);
            if (n <= 0)
                continue;

            // Only the camera's stream is taken; its RTP port is known once the SETUP
            // answer has told it.
            if (!RtpCameraPeer::isCamera(sender, senderPort, GetServerAddress(),
                                         serverRtpPort.load(std::memory_order_relaxed))) {
                foreignDatagrams.fetch_add(1);
                if (!foreignLogged) {
                    foreignLogged = true;
                    qDebug().noquote() << "Reruvere-VID: " + deviceIp + " Rtp datagram from"
                                       << sender.toString() + ":" + QString::number(senderPort)
                                       << "dropped, not the camera";
                }
                continue;
            }

            if (streamStats && !streamStats->isSuspended())
                streamStats->videoReceivedBytes += static_cast<float>(n);
            if (ringBuffer)
                ringBuffer->PushRtpPacket(reinterpret_cast<const uint8_t *>(buffer.get()), static_cast<int>(n));
            if (mp4Recorder && mp4Recorder->IsRecording() && mp4Recorder->IsRecorderRunning())
                mp4Recorder->FeedVideoPacket(buffer.get(), static_cast<int>(n));
        }
    } else {
        qWarning().noquote() << "Reruvere-VID: " + deviceIp + " Rtp cannot bind local port"
                             << localPort << ":" << socket.errorString();
        running.store(false);
        emit rtpBindFailed(int(localPort));
    }
    bound.store(false, std::memory_order_release);
    running.store(false);
    qDebug().noquote() << "Reruvere-VID: " << deviceIp << " Rtp Task Out ";
}
