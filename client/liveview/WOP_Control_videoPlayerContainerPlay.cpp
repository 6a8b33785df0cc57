// Start and stop of play: URL check, port search, hand-over to the stream threads, audio
// and the clock synchronisation job.
#include "WOP_Control_videoPlayerContainer.h"

#include "OnvifClockSync.h"
#include "OpenglWidgetEx.h"
#include "PictureShownLog.h"
#include "ProgramSettings.h"
#include "QGraphicsSceneDraw.h"
#include "VideoWindowView.h"

#include <QDebug>
#include <QRegularExpression>

#include <initializer_list>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool WOP_Control_videoPlayerContainer::parseRtspUrl(const QString &url, QString &host, int &port)
{
    // "rtsp://%d.%d.%d.%d:%d/%s": four numbers, a port and a path of at least one character.
    static const QRegularExpression pattern(
        QStringLiteral("^rtsp://(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3}):(\\d{1,5})/(\\S)"));
    const QRegularExpressionMatch m = pattern.match(url);
    if (!m.hasMatch())
        return false;
    int octets[4];
    for (int i = 0; i < 4; ++i) {
        octets[i] = m.captured(i + 1).toInt();
        if (octets[i] > 255)  // not an address
            return false;
    }
    const int p = m.captured(5).toInt();
    if (p < 1 || p > 65535)
        return false;
    host = QString("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
    port = p;
    return true;
}

int WOP_Control_videoPlayerContainer::findUdpPorts(int windowIndex)
{
    const int first = kPortBase + kPortSpan * windowIndex;
    for (int candidate = first; candidate <= first + kPortSpan - kPortsPerWindow; candidate += kPortsPerWindow) {
        if (candidate == m_lastBasePort)
            continue;
        int fds[kPortsPerWindow];
        int bound = 0;
        for (; bound < kPortsPerWindow; ++bound) {
            fds[bound] = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fds[bound] < 0)
                break;
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(uint16_t(candidate + bound));
            a.sin_addr.s_addr = htonl(INADDR_ANY);
            if (::bind(fds[bound], reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
                ::close(fds[bound]);
                break;
            }
        }
        for (int i = 0; i < bound; ++i)
            ::close(fds[i]);
        if (bound == kPortsPerWindow) {
            m_lastBasePort = candidate;
            return candidate;
        }
    }
    qDebug().noquote() << "Reruvere-VID: Warning!Warning!Warning!Warning!Warning!Warning!Warning!Warning!--- Can not "
                          "find valid udp Port";
    return -1;
}

void WOP_Control_videoPlayerContainer::startPlay(const ConnectParams &params)
{
    if (!m_window || m_starting == 1)
        return;
    m_starting = 1;
    if (!m_rtpBindRetrying)
        m_rtpBindRetries = 0;
    QGraphicsSceneDraw *scene = overlayScene();
    if (scene) {
        scene->deleteAllItem();
        scene->objectCount()->clear();
    }
    StopVideo();

    m_request = params;
    QString host;
    int rtspPort = 0;
    if (!parseRtspUrl(m_request.streamUrl, host, rtspPort)) {
        m_request.host.clear();
        m_starting = 0;
        return;
    }
    m_request.host = host;
    m_request.rtspPort = rtspPort;
    if (PictureShownLog *log = PictureShownLog::Global())
        log->NotePlay(host);

    const int n = m_window->windowIndex();
    const int base = findUdpPorts(n);
    if (base < 0) {
        // No port block: refuse rather than share ports with another window.
        m_request.host.clear();
        m_starting = 0;
        return;
    }
    qDebug().noquote() << "Reruvere-VID: Find UDP Port:"
                       << "LocalPort:" << base << base + 1 << base + 2 << base + 3 << base + 4;
    m_request.localRtpPort = base;

    // The stream threads are used again: the last run's end first, without holding the GUI
    // thread for them (at once when they have ended). A newer start while waiting takes this
    // one's place.
    m_pendingStart = true;
    m_stopper.whenStopped(this, [this] { startStreams(); });

    emit signal_CloseTheSameDeviceWithout(n, host);
    if (autoSyncWithPcTime)
        syncDeviceTime();
    m_starting = 0;
}

void WOP_Control_videoPlayerContainer::startStreams()
{
    if (!std::exchange(m_pendingStart, false) || !m_window)
        return;  // stopped while waiting
    // Ended already: this only resets the client's state.
    m_rtsp.StopRTSP();
    if (QGraphicsSceneDraw *scene = overlayScene())
        scene->deleteAllItem();

    const QString host = m_request.host;
    const int n = m_window->windowIndex();
    const int base = m_request.localRtpPort;
    m_stats.reset();
    m_rtp.localPort = uint16_t(base);

    const PtrDeviceData &device = m_request.device;
    const QString model = device ? device->modelName : QString();
    m_rtp.SetServerAddress(host);
    m_rtp.SetDeviceIp(host);
    m_rtp.SetDeviceModel(model);
    m_play.SetDeviceIp(host);
    m_play.SetDeviceModel(model);
    m_play.SetDeviceType(device ? device->deviceType : -1);

    m_rtsp.SetConnectParams(m_request);
    m_ring.Reset();
    m_decoder.SetDeviceKind(commandPort());
    m_decoder.ResetOpenglWidget();

    m_session.SetLocalUdpPort(base + 4);
    m_session.SetManagedDevice(device);
    m_session.SetMtcRecordDir(model);
    m_session.SetReferenceTemp(device ? double(device->referenceTemp) : 30.0);
    m_session.halvoCamera().SetLoginInfo(host, m_request.userName, m_request.password);

    m_audioPackets.Reset();
    m_audioRecv.SetServerAddress(host);
    m_audioRecv.SetLocalPort(base + 2);
    m_audioPlay.SetDeviceIp(host);
    // The window's own play settings go to its session before anything plays.
    if (n >= 0 && n < PlaySettingsCount)
        m_session.SetDataLinkParams(PlaySettings[n], device && device->dataLinksOverTcp);

    if (!m_rtsp.IsFFmpegMode()) {
        m_rtp.BeginRTP();
        m_play.BeginPlay();
    } else {
        m_play.BeginPlay();
        if (!m_rtsp.IsStarted())
            m_rtsp.BeginRTSP();
        if (!sessionRunning()) {
            m_session.SetDeviceAddress(host, commandPort());
            m_session.startSession();
        }
    }
}

void WOP_Control_videoPlayerContainer::AllThreadReady()
{
    // A report of the last run, queued before its stop: the waiting start begins afresh.
    if (m_rtsp.IsFFmpegMode() || m_pendingStart)
        return;
    // The play thread's report can come first, before the RTP port is bound (or found busy):
    // the set-up names that port, so it waits for the receiver's own report.
    if (!m_rtp.isRunning() || !m_rtp.IsBound())
        return;
    m_request.localRtpPort = m_rtp.localPort;
    if (!m_play.isRunning())
        return;
    if (m_request.host.isEmpty())
        return;  // stopped while the ready report was queued
    if (!m_rtsp.IsStarted())
        m_rtsp.BeginRTSP();
    if (!sessionRunning()) {
        m_session.SetDeviceAddress(m_request.host, commandPort());
        m_session.startSession();
    }
}

void WOP_Control_videoPlayerContainer::stopAll(bool clearTile)
{
    m_pendingStart = false;
    // The session and the stream threads are asked to stop at once and waited for on the
    // stopper's worker: a connect on FFmpeg's side sees the stop only within its own polling
    // step, and the GUI thread is not held for it. What their stops release afterwards is
    // released here, on the thread they belong to, once they have ended; the next start waits
    // for that.
    const bool sessionEnding = m_session.requestStop();
    m_rtsp.RequestStop();
    m_rtp.RequestStop();
    m_play.RequestStop();
    m_audioRecv.RequestStop();
    m_audioPlay.RequestStop();
    handToStopper(sessionEnding, {&m_rtsp, &m_rtp, &m_play, &m_audioRecv, &m_audioPlay, &m_mp4Recorder}, [this] {
        m_rtp.StopRTP();
        m_play.StopPlay();
        m_audioRecv.StopAudio();
        m_audioPlay.StopPlay();
    });
    m_request.host.clear();
    if (clearTile && m_window)
        if (OpenglWidgetEx *tile = m_window->videoTile())
            tile->ResetImage();
}

void WOP_Control_videoPlayerContainer::handToStopper(bool sessionEnding, std::initializer_list<QThread *> threads,
                                                     std::function<void()> release)
{
    std::vector<QThread *> running;
    for (QThread *thread : threads)
        if (thread->isRunning())
            running.push_back(thread);
    // The session's end comes back here too: what it keeps of the camera belongs to this thread.
    auto finish = [this, release = std::move(release)] {
        release();
        m_session.finishStop();
    };
    if (running.empty() && !sessionEnding && !m_stopper.stopping()) {
        finish();
        return;
    }
    std::function<void()> wait;
    if (sessionEnding)
        wait = [session = &m_session] { session->waitForStop(); };
    m_stopper.stop(std::move(running), std::move(wait), this, std::move(finish));
}

void WOP_Control_videoPlayerContainer::StopVideo()
{
    // A window that stops or changes camera ends its recordings, so no file mixes cameras.
    // The MP4 recorder is waited for with the stream threads.
    m_mp4Recorder.RequestStop();
    StopRecording();
    stopAll(true);
}

void WOP_Control_videoPlayerContainer::StopVideoNoGui()
{
    m_mp4Recorder.RequestStop();
    StopRecording();
    stopAll(false);
}

void WOP_Control_videoPlayerContainer::slot_EnableAudio(int serverRtpPort, int serverRtcpPort)
{
    m_audioRecv.SetServerPorts(serverRtpPort, serverRtcpPort);
    m_audioRecv.BeginAudio();
    m_audioPlay.BeginPlay();
}

void WOP_Control_videoPlayerContainer::syncDeviceTime()
{
    // On the device's ONVIF queue, behind its moves and presets; the job carries nothing of
    // the window, so a closed window cannot dangle.
    if (m_request.device && m_request.device->onvif)
        m_request.device->onvif->post([](OnvifDeviceRecord *record) { onvifSyncClock(record); });
}
