#include "KRtspThread.h"

#include "OpenglWidgetEx.h"
#include "RadarFrameNumber.h"
#include "RadarSettings.h"
#include "ThreadStop.h"
#include "WidgetPanoramicImage.h"
#include "rtspview.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QImage>
#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr int kConnectTimeoutSeconds = 4;
constexpr int kProbeSliceMs = 20;

// Whether the camera's RTSP port takes a connection within the player's connect time-out,
// waiting in short slices so that a stop ends the wait at once. The player probes the same
// way but cannot be interrupted: a camera that drops the connection attempts would hold a
// stop (and the GUI thread waiting in it) for the whole time-out.
bool reachable(const QString &url, const std::atomic<bool> &run)
{
    const QUrl parsed(url);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(parsed.port(554)));
    if (::inet_pton(AF_INET, parsed.host().toLatin1().constData(), &addr.sin_addr) != 1)
        return true; // not an address the probe knows: the player decides
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
    if (!ok && errno == EINPROGRESS) {
        QElapsedTimer waited;
        waited.start();
        while (run.load() && waited.elapsed() < kConnectTimeoutSeconds * 1000) {
            pollfd pfd{fd, POLLOUT, 0};
            const int r = ::poll(&pfd, 1, kProbeSliceMs);
            if (r < 0 && errno != EINTR)
                break;
            if (r > 0) {
                int error = 0;
                socklen_t length = sizeof error;
                ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                break;
            }
        }
    }
    ::close(fd);
    return ok;
}

// Longest wait for the thread after a stop: the player's close and one radar request.
constexpr int kStopWaitMs = 5000;
} // namespace

KRtspThread::KRtspThread(QObject *parent)
    : QThread(parent)
{
}

KRtspThread::~KRtspThread()
{
    stopThread();
    joinBeforeDestruction(*this, kStopWaitMs, "KRtspThread");
}

void KRtspThread::setUrl(const QString &url)
{
    std::lock_guard<std::mutex> lock(m_urlLock);
    m_url = url;
}

QString KRtspThread::url() const
{
    std::lock_guard<std::mutex> lock(m_urlLock);
    return m_url;
}

void KRtspThread::startThread()
{
    if (m_runFlag.load() || isRunning())
        return;
    m_runFlag.store(true);
    start(QThread::InheritPriority);
}

void KRtspThread::stopThread()
{
    bool was;
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        was = m_runFlag.exchange(false);
    }
    // The player's waits are sliced, so its close returns promptly even mid-dialogue.
    if (was)
        stopThreadWithin(*this, kStopWaitMs, "KRtspThread");
}

void KRtspThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    m_runFlag.store(true);
    qDebug().noquote() << "Reruvere-VID: " << "Enter KRtspThread";
    RtspPlayerHandle handle = DUZ_RtspCreate();
    if (!handle) {
        m_runFlag.store(false);
    } else {
        const QString address = url();
        if (!address.isEmpty()) {
            qDebug().noquote() << "Reruvere-VID: Url " << address;
            if (m_videoTile) {
                const QByteArray utf8 = address.toUtf8();
                const QByteArray user = RadarSettings::user().toUtf8();
                const QByteArray password = RadarSettings::password().toUtf8();
                qDebug().noquote() << "Reruvere-VID: DUZ_RtspSetUserData " << static_cast<const void *>(this);
                DUZ_RtspSetUserData(handle, reinterpret_cast<intptr_t>(this));
                // Like the player's own failed probe, an unreachable camera leaves the thread
                // waiting without pictures until it is stopped; a stop during the probe ends
                // the run before the player opens.
                const bool up = reachable(address, m_runFlag);
                if (m_runFlag.load()) {
                    if (up)
                        DUZ_RtspOpen(handle, 0, utf8.constData(), kConnectTimeoutSeconds, user.constData(),
                                     password.constData(), 0, 1, &KRtspThread::onDecodedFrame, nullptr);
                    else
                        qDebug().noquote() << "Reruvere-VID: radar stream not reachable " << address;
                    qDebug().noquote() << "Reruvere-VID: Init Success Ready Play";
                    while (m_runFlag.load())
                        QThread::msleep(1);
                    qDebug().noquote() << "Reruvere-VID:  End Play";
                }
            }
        }
        m_runFlag.store(false);
        DUZ_RtspClose(handle);
        DUZ_RtspDestory(handle);
    }
    if (m_videoTile)
        m_videoTile->SetImage(QImage());
    qDebug().noquote() << "Reruvere-VID: " << "Leave KRtspThread";
}

void KRtspThread::onDecodedFrame(intptr_t userData, const unsigned char *rgb, int32_t width, int32_t height,
                                 int32_t byteCount, const uint32_t *)
{
    auto *thread = reinterpret_cast<KRtspThread *>(userData);
    if (!thread)
        return;
    thread->deliver(rgb, width, height, byteCount);
}

void KRtspThread::deliver(const unsigned char *rgb, int width, int height, int count)
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    if (!m_runFlag.load() || !isRunning())
        return;
    // The picture is read as width x height x 3 bytes: a shorter buffer is not one.
    if (!rgb || width <= 0 || height <= 0 || int64_t(count) < int64_t(width) * height * 3)
        return;
    if (m_videoTile)
        m_videoTile->SetRgbFrame(rgb, count, width, height);
    if (!m_panorama)
        return;
    const int n = decodeRadarFrameNumber(rgb, count, width);
    if (n < 1) {
        qDebug().noquote() << "error frameNo";
        return;
    }
    m_panorama->placeFrame(n - 1, rgb, width, height);
}
