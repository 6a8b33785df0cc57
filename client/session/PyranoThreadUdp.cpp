// The kind-1 UDP measurement stream: one pass of the session thread and the packet dispatcher.
#include "PyranoThread.h"

#include "RawFrameSize.h"
#include "ReplyFrameAssembler.h"
#include "SessionDecoder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QVector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

// Writes one MTS chunk as "<folder>/<ip>-<n>.MTC"; a file that cannot be written is logged.
void writeMtcChunk(const QString &ip, const QString &folder, int index, const QByteArray &chunk)
{
    const QString path = QDir::fromNativeSeparators(folder) + QStringLiteral("/%1-%2.MTC").arg(ip).arg(index + 1);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(chunk) != chunk.size())
        qWarning() << "Reruvere-VID: cannot write" << path;
}

} // namespace

// Binds the session's measurement port. The session thread does this before the command
// channel starts, so the port is open before the camera is told to send to it: the
// calibration block comes once, at the start of the stream, and a datagram that reaches a
// port not yet bound is gone.
int PyranoThread::openUdpSocket()
{
    const uint16_t port = m_localUdpPort.load();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        qWarning() << "Reruvere-VID: UDP session: cannot bind local port" << port << "; session stopped";
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    int size = kReceiveBufferRequest;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    return fd;
}

void PyranoThread::runUdpSession(int fd)
{
    ReplyFrameAssembler assembler;
    if (assembler.init() != 0) {
        qWarning() << "Reruvere-VID: UDP session: no memory for the frame assembler";
        if (fd >= 0)
            ::close(fd);
        return;
    }
    std::unique_ptr<char[]> receive(new char[kReceiveBytes]);
    std::unique_ptr<char[]> packet(new char[kPacketBytes]);
    qDebug() << "Reruvere-VID: Warning [OriImgSize < 2M ]";
    resetSessionState();
    m_passes.fetch_add(1); // after the reset: what callers set from here on stays
    if (fd < 0) {
        m_running.store(false);
        return;
    }

    const uint16_t port = m_localUdpPort.load();
    int effective = 0;
    socklen_t len = sizeof effective;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &effective, &len);
    qDebug() << "Reruvere-VID: UDP session on port" << port << "receive buffer" << effective << "bytes (asked"
             << kReceiveBufferRequest << ")";
    {
        std::lock_guard<std::mutex> lock(m_statsMutex);
        m_stats.receiveBuffer = effective;
    }
    m_alarms.clearCaptureHold();

    QString ip;
    int commandPort = 0;
    GetDeviceAddress(ip, commandPort);
    in_addr cameraAddr{};
    const bool cameraKnown = ::inet_pton(AF_INET, ip.toLatin1().constData(), &cameraAddr) == 1;

    while (m_running.load()) {
        if (m_firewallPassPending.load()) {
            const int passPort = m_firewallPassPort.load();
            if (passPort > 0 && passPort < 65536 && cameraKnown) {
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_addr = cameraAddr;
                to.sin_port = htons(uint16_t(passPort));
                static const char kPass[] = "qsqus jkx";
                const ssize_t sent = ::sendto(fd, kPass, 9, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
                qDebug() << "Reruvere-VID: Pass firewall- Temp Data " << sent;
            }
            m_firewallPassPending.store(false);
        }
        expireAlarmCaptureHold();

        // A bounded slice, so the hold-offs above expire at most a slice late; a stop or a
        // request ends it at once.
        pollfd pfd[2] = {{fd, POLLIN, 0}, {m_wakeup.fd(), POLLIN, 0}};
        const int ready = ::poll(pfd, m_wakeup.fd() >= 0 ? 2 : 1, m_timing.receiveWaitMs);
        if (ready > 0 && (pfd[1].revents & POLLIN))
            m_wakeup.clear();
        const bool readable = ready > 0 && (pfd[0].revents & POLLIN);
        if (readable) {
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            if (!m_tempStreamEnabled.load()) {
                ::recv(fd, discardBuffer(), kDiscardBytes, MSG_TRUNC);
                std::lock_guard<std::mutex> lock(m_statsMutex);
                ++m_stats.discarded;
                continue;
            }
            const ssize_t n = ::recvfrom(fd, receive.get(), kReceiveBytes, MSG_TRUNC,
                                         reinterpret_cast<sockaddr *>(&from), &fromLen);
            if (n > 0 && (!cameraKnown || from.sin_addr.s_addr != cameraAddr.s_addr)) {
                std::lock_guard<std::mutex> lock(m_statsMutex);
                ++m_stats.foreignDatagrams;
            } else if (n > kReceiveBytes) {
                qWarning() << "Reruvere-VID: UDP datagram of" << n << "bytes over" << kReceiveBytes << "dropped";
            } else if (n > 0) {
                {
                    std::lock_guard<std::mutex> lock(m_statsMutex);
                    ++m_stats.datagrams;
                }
                assembler.push(receive.get(), long(n));
            }
            uint32_t length = 0, type = 0;
            while (m_running.load() && assembler.hasComplete()) {
                if (assembler.pop(packet.get(), &length, &type) < 0)
                    break;
                {
                    std::lock_guard<std::mutex> lock(m_statsMutex);
                    ++m_stats.packets;
                }
                buildMeasureObjects(type, packet.get(), int(length));
            }
        }
        if (m_mtsSavePending.load())
            drainMtsSave();
    }
    ::close(fd);
    assembler.destroy();
}

// Hands copies of every waiting MTS chunk to the session's writer, then empties the queue; the
// session loop never waits for the disk.
void PyranoThread::drainMtsSave()
{
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    QVector<QPair<int, QByteArray>> chunks;
    QString folder;
    int n = 0;
    {
        std::lock_guard<std::mutex> lock(m_mtsMutex);
        folder = m_mtsSavePath;
        n = m_packetRing.count();
        for (int i = 0; i < n; ++i) {
            const uint8_t *data = nullptr;
            int length = 0;
            m_packetRing.pop(&data, &length);
            if (data && length > 0)
                chunks.append({i, QByteArray(reinterpret_cast<const char *>(data), length)});
        }
        m_packetRing.clear();
    }
    m_mtsSavePending.store(false);
    if (!chunks.isEmpty()) {
        m_writer.post([ip, folder, chunks] {
            for (const auto &c : chunks)
                writeMtcChunk(ip, folder, c.first, c.second);
        });
    }
    qDebug() << "Save Rec Files " << n;
}

void PyranoThread::buildMeasureObjects(uint32_t type, const char *data, int length)
{
    if (!data || length <= 0)
        return;
    switch (type) {
    case 1:
        dispatchRaw(data, length);
        break;
    case 2: {
        if (length > kMaxCalibration)
            qDebug() << "Reruvere-VID:  Error : PACKET_MTPARADATA: size: " << length;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_image.SetMtData(data, length);
        if (!m_analysisBusy.load())
            m_mtParamData = QByteArray(data, length);
        break;
    }
    case 3: {
        std::lock_guard<std::mutex> lock(m_mtsMutex);
        if (length > MtPacketRing::kMaxPacket || !m_packetRing.push(data, length))
            qWarning() << "Reruvere-VID: MTS chunk of" << length << "bytes not queued";
        break;
    }
    case 4: {
        SessionDecoder *d = decoder();
        if (!(d && d->IsRawStreamMode()))
            checkRealInfo(data, length);
        break;
    }
    case kPacketJpeg:
        if (SessionDecoder *d = decoder())
            d->renderJpegFrame(data, length);
        break;
    case kPacketEvent:
        processEventPacket(data, length);
        break;
    default:
        break;
    }
}

void PyranoThread::dispatchRaw(const char *data, int length)
{
    SessionDecoder *d = decoder();
    int w = 0, h = 0;
    if (length == kRawBytes640) {
        w = 640;
        h = 480;
    } else if (length == kRawBytes384) {
        w = 384;
        h = 288;
    }
    if (d && d->IsRawAgcMode()) {
        if (w) {
            int rule = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                rule = int(m_imgInfo.enColorRule);
            }
            d->renderRawFrameAgc(data, w, h, rule);
        }
    } else if (d && d->IsRawStreamMode() && w) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool busy = m_analysisBusy.load();
        if (d->renderRawFrame(data, w, h, &m_rawFrame, busy)) {
            m_rawFrameWidth = w;
            m_rawFrameHeight = h;
            if (!m_objectCount.valid()) {
                createTableLocked(10, 10, 10);
                qDebug() << "Reruvere-VID: Construct MT_POINT MT_LINE MT_RECT";
            }
            m_imageWidth = w;
            m_imageHeight = h;
            m_image.SetSize(w, h);
            m_recordings.recorder().SetImageSize(w, h);
            if (!busy && m_rawFrame.size() >= length)
                storeRawFrameLocked(m_rawFrame.constData(), length);
            m_hasNewMtData.store(true);
            return;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    storeRawFrameLocked(data, length);
    m_hasNewMtData.store(true);
}

char *PyranoThread::discardBuffer()
{
    if (!m_discardBuffer)
        m_discardBuffer.reset(new char[kDiscardBytes]);
    return m_discardBuffer.get();
}

void PyranoThread::storeRawFrame(const char *data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    storeRawFrameLocked(data, length);
}

void PyranoThread::storeRawFrameLocked(const char *data, int length)
{
    m_rawFrameCount.fetch_add(1);
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    if (w == 0 || h == 0) {
        if (length != kRawBytes640)
            return;
        w = 640;
        h = 480;
    }
    const int64_t expected = RawFrameSize::bytes(w, h);
    if (expected < 0) {
        if (w != m_refusedRawWidth || h != m_refusedRawHeight) {
            qWarning() << "Reruvere-VID: raw frames of the stated size" << w << "x" << h << "dropped";
            m_refusedRawWidth = w;
            m_refusedRawHeight = h;
        }
        return;
    }
    if (length < expected)
        return;
    const int bytes = int(expected);
    m_image.SetRawData(data, bytes);
    m_lastRawFrameMs.store(m_clock->nowMs());
    addFrameStats(bytes, 1, w, h);
    saveRequestedRawFrameLocked();
    if (m_recordings.recorder().isRunning() && m_image.IsValid()) {
        int blockLength = 0;
        const uint8_t *block = m_image.BuildMeasureBlock(&blockLength, nullptr);
        if (block && blockLength > 0)
            m_recordings.recorder().PushFrame(block, blockLength);
    }
}
