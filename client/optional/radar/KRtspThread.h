#pragma once

#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>

class HaiSiTcpThead;
class OpenglWidgetEx;
class WidgetPanoramicImage;

// The radar's stream: plays the camera's RTSP stream through the player library (no
// window, RTP over UDP, RGB pictures to a callback) and hands each picture to the video
// tile and, by the sector number marked in it, to its panorama slot. Each run makes and
// destroys its own player.
class KRtspThread : public QThread
{
    Q_OBJECT
public:
    explicit KRtspThread(QObject *parent = nullptr);
    ~KRtspThread() override;

    void setUrl(const QString &url);
    QString url() const;
    void setCommandChannel(HaiSiTcpThead *channel) { m_commandChannel = channel; }
    HaiSiTcpThead *commandChannel() const { return m_commandChannel; }
    // Set on the GUI thread while the thread does not run.
    void setVideoTile(OpenglWidgetEx *tile) { m_videoTile = tile; }
    void setPanorama(WidgetPanoramicImage *panorama) { m_panorama = panorama; }

    void startThread();
    // Returns once `run` has ended; from the moment it is called no picture is placed.
    void stopThread();
    bool runFlag() const { return m_runFlag.load(); }

    // The player's decoded-picture callback; `userData` is the thread.
    static void onDecodedFrame(intptr_t userData, const unsigned char *rgb, int32_t width, int32_t height,
                               int32_t byteCount, const uint32_t *rtpTimestamp);

protected:
    void run() override;

private:
    void deliver(const unsigned char *rgb, int width, int height, int count);

    std::atomic<bool> m_runFlag{false};
    mutable std::mutex m_urlLock;
    QString m_url;
    OpenglWidgetEx *m_videoTile = nullptr;
    WidgetPanoramicImage *m_panorama = nullptr;
    HaiSiTcpThead *m_commandChannel = nullptr;
    // Held by the callback while it hands a picture on, and by the stop while it clears the
    // run flag: once the stop has the lock, no picture is on its way.
    std::mutex m_frameLock;
};
