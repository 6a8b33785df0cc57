/*
 * Plays one RTSP stream on its own thread and hands decoded RGB pictures to the video tile and, if
 * there is one, to the panorama. run() opens the player and then only sleeps while the run flag is
 * set; pictures arrive through a static callback that finds the object again and calls deliver().
 * The run flag ends the loop and, together with the frame lock, shuts out late pictures. The URL
 * has its own lock and is read once per run, so a new one takes effect at the next start.
 */
#include "KRtspThread.h"

#include "OpenglWidgetEx.h"
#include "RadarFrameNumber.h"
#include "RadarSettings.h"
#include "WidgetPanoramicImage.h"
#include "rtspview.h"

#include <QDebug>
#include <QImage>

namespace {
constexpr int kConnectTimeoutSeconds = 4;
}

KRtspThread::KRtspThread(QObject *parent)
    : QThread(parent)
{
}

KRtspThread::~KRtspThread()
{
    stopThread();
    // stopThread() waits only if the flag was still set; this wait covers a run that cleared the
    // flag itself and is still closing its player.
    wait();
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
        // deliver() holds this lock for a whole picture, so once the flag is cleared here no
        // picture is half delivered and later ones are dropped. The lock is released before the
        // wait, so a callback blocked on it can finish.
        std::lock_guard<std::mutex> lock(m_frameLock);
        was = m_runFlag.exchange(false);
    }
    // The player's waits are sliced, so its close returns promptly even mid-dialogue.
    if (was)
        wait();
}

void KRtspThread::run()
{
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
                // Set before the open, because the callback can recover this object only from the
                // user data.
                DUZ_RtspSetUserData(handle, reinterpret_cast<intptr_t>(this));
                DUZ_RtspOpen(handle, 0, utf8.constData(), kConnectTimeoutSeconds, user.constData(),
                             password.constData(), 0, 1, &KRtspThread::onDecodedFrame, nullptr);
                qDebug().noquote() << "Reruvere-VID: Init Success Ready Play";
                while (m_runFlag.load())
                    QThread::msleep(1);
                qDebug().noquote() << "Reruvere-VID:  End Play";
            }
        }
        // Cleared before the close, so pictures that still arrive while the player shuts down are
        // ignored.
        m_runFlag.store(false);
        DUZ_RtspClose(handle);
        DUZ_RtspDestory(handle);
    }
    // An empty picture replaces the last frame, which would otherwise stay on the tile.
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
    // Frame numbers read from the picture start at 1 and panorama places at 0: number 1 goes to
    // place 0. Anything below 1 means no number was read, and the panorama skips that picture.
    const int n = decodeRadarFrameNumber(rgb, count, width);
    if (n < 1) {
        qDebug().noquote() << "error frameNo";
        return;
    }
    m_panorama->placeFrame(n - 1, rgb, width, height);
}
