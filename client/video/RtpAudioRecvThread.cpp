#include "RtpAudioRecvThread.h"

#include "RtpAudioPackets.h"
#include "RtpCameraPeer.h"
#include "RtpPacketRecorder.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QHostAddress>
#include <QMutexLocker>
#include <QUdpSocket>

#include <memory>

namespace {
const char kGreeting[] = "hello Kxoio Audio";
constexpr int kGreetingBytes = 17;
static_assert(sizeof(kGreeting) - 1 == kGreetingBytes, "audio greeting is 17 bytes, no terminator");
// Longest wait for the thread to end after a stop: its blocking steps are short waits for
// datagrams, so it ends well within this.
constexpr int kStopWaitMs = 3000;
// Longest sleep with no datagram: a stop or the camera's port wakes it sooner.
constexpr int kIdleWaitMs = 1000;
}

RtpAudioRecvThread::RtpAudioRecvThread(QObject *parent) : QThread(parent) {}

RtpAudioRecvThread::~RtpAudioRecvThread()
{
    StopAudio();
    joinBeforeDestruction(*this, kStopWaitMs, "RtpAudioRecvThread");
}

void RtpAudioRecvThread::SetServerAddress(const QString &address)
{
    QMutexLocker lock(&addressLock);
    serverAddress = address;
}

QString RtpAudioRecvThread::GetServerAddress() const
{
    QMutexLocker lock(&addressLock);
    return serverAddress;
}

void RtpAudioRecvThread::SetServerPorts(int rtpPort, int rtcpPort)
{
    serverRtcpPort.store(rtcpPort);
    serverRtpPort.store(rtpPort);
    wakeup.wake(); // the greeting can go now
}

void RtpAudioRecvThread::BeginAudio()
{
    if (running.load())
        return;
    if (!stopThreadWithin(*this, kStopWaitMs, "RtpAudioRecvThread")) // a body on its way out by itself
        return;
    running.store(true);
    RtpCameraPeer::registerSocketTypes();
    start(QThread::InheritPriority);
}

void RtpAudioRecvThread::RequestStop()
{
    running.store(false);
    wakeup.wake();
}

void RtpAudioRecvThread::StopAudio()
{
    // Joins also a thread that ended by itself (failed bind), so the next start is not refused.
    RequestStop();
    stopThreadWithin(*this, kStopWaitMs, "RtpAudioRecvThread");
}

void RtpAudioRecvThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    QUdpSocket socket;
    const QString address = GetServerAddress();
    qDebug().noquote() << "Reruvere-VID: " << address << "RtpAudioRecvThread Task In :";
    // The run flag was set by BeginAudio(): setting it again here would undo a StopAudio()
    // that came before the thread began, and that stop would then wait forever.

    const bool bound = socket.bind(QHostAddress::Any, static_cast<quint16>(localPort), QUdpSocket::DontShareAddress);
    if (!bound)
        qWarning().noquote() << "Reruvere-VID: " + address + " Rtp Audio cannot bind local port" << localPort << ":"
                             << socket.errorString();
    if (bound && queue) {
        std::unique_ptr<char[]> buffer(new char[kReceiveBufferSize]);
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferSize);
        greetingPending = true;
        bool foreignLogged = false;

        while (running.load()) {
            const int cameraPort = serverRtpPort.load();
            if (greetingPending && cameraPort != 0) {
                RtpCameraPeer::sendOpener(socket, kGreeting, kGreetingBytes, GetServerAddress(), cameraPort);
                greetingPending = false;
                qDebug().noquote() << "Reruvere-VID: Pass firewall-Rtp Data(Audio)";
            }
            if (!socket.hasPendingDatagrams() && !wakeup.waitReadable(int(socket.socketDescriptor()), kIdleWaitMs))
                continue;
            QHostAddress sender;
            quint16 senderPort = 0;
            const qint64 n = socket.readDatagram(buffer.get(), kReceiveBufferSize, &sender, &senderPort);
            if (n <= 0)
                continue;

            // Sound only from the camera (its address, and its audio port once known).
            if (!RtpCameraPeer::isCamera(sender, senderPort, GetServerAddress(), cameraPort)) {
                foreignDatagrams.fetch_add(1);
                if (!foreignLogged) {
                    foreignLogged = true;
                    qDebug().noquote() << "Reruvere-VID: " << address << "Rtp Audio datagram from"
                                       << sender.toString() + ":" + QString::number(senderPort)
                                       << "dropped, not the camera";
                }
                continue;
            }
            queue->Push(reinterpret_cast<const uint8_t *>(buffer.get()), static_cast<int>(n));
            if (mp4Recorder)
                mp4Recorder->FeedAudioPacket(buffer.get(), static_cast<int>(n));
        }
    }
    qDebug().noquote() << "Reruvere-VID: " << address << "RtpAudioRecvThread Task Out :";
    running.store(false);
}
