// Stream statistics, the channel text and the reactions to lost streams.
#include "WOP_Control_videoPlayerContainer.h"

#include "UiTextTable.h"
#include "WidgetOnlinePreview_GraphicsView.h"

#include <QDebug>
#include <QTimer>

void WOP_Control_videoPlayerContainer::updateChannelOsd()
{
    WidgetOnlinePreview_GraphicsView *dialog = overlayDialog();
    if (!dialog)
        return;
    m_stats.setSuspended(true);
    const int videoFrames = m_stats.videoFrameCount.load();
    const int videoWidth = m_stats.videoWidth.load();
    const int videoHeight = m_stats.videoHeight.load();
    const int videoKb = int(m_stats.videoReceivedBytes.load() * (1.0f / 1024.0f));
    const int tempFrames = m_stats.streamFrameCount.load();
    const int tempWidth = m_stats.streamWidth.load();
    const int tempHeight = m_stats.streamHeight.load();
    const int tempKb = int(m_stats.streamReceivedBytes.load() * (1.0f / 1024.0f));
    m_channelText = QString("%1[%2 FPS][%3 K/S][%4*%5]\n%6[%7 FPS][%8 K/S][%9*%10]")
                        .arg(UiTextTable::text(349)) // "Video"
                        .arg(videoFrames)
                        .arg(videoKb)
                        .arg(videoWidth)
                        .arg(videoHeight)
                        .arg(UiTextTable::text(783)) // "Temp."
                        .arg(tempFrames)
                        .arg(tempKb)
                        .arg(tempWidth)
                        .arg(tempHeight);
    dialog->setChannelOsdText(m_channelText);
    m_stats.zero();
    m_stats.setSuspended(false);
}

void WOP_Control_videoPlayerContainer::setChannelOsdVisible(bool on)
{
    if (WidgetOnlinePreview_GraphicsView *dialog = overlayDialog())
        dialog->setChannelOsdVisible(on);
}

bool WOP_Control_videoPlayerContainer::isChannelOsdShown() const
{
    WidgetOnlinePreview_GraphicsView *dialog = overlayDialog();
    return dialog && dialog->isChannelOsdShown();
}

void WOP_Control_videoPlayerContainer::fpsChanged(int fps)
{
    if (WidgetOnlinePreview_GraphicsView *dialog = overlayDialog())
        dialog->setFps(fps);
}

void WOP_Control_videoPlayerContainer::rtspConnectSuccess()
{
    if (m_reconnectTimer->isActive()) {
        m_reconnectTimer->stop();
        m_reconnectTries = 6;
        qDebug().noquote() << "Reruvere-VID: " << logIp() << " Rtsp Connect Success";
    }
    emit logMsg(logIp(), UiTextTable::text(346)); // "Online"
    m_decoder.ResetOpenglWidget();
}

void WOP_Control_videoPlayerContainer::rtspThreadEnd()
{
    // The last run's client, ended after its stop: the stopper ends the rest, and a start
    // waiting for it has nothing running yet.
    if (m_starting == 1 || m_pendingStart || m_stopper.stopping())
        return;
    // The receiver, the play thread, the MP4 recording of the stream and the session end with
    // the client, waited for on the stopper's worker; the play thread's decoder is released
    // here once they have ended.
    const bool sessionEnding = m_session.requestStop();
    m_mp4Recorder.RequestStop();
    m_rtp.RequestStop();
    m_play.RequestStop();
    handToStopper(sessionEnding, {&m_rtp, &m_play, &m_mp4Recorder}, [this] { m_play.StopPlay(); });
}

void WOP_Control_videoPlayerContainer::rtspDisConnect()
{
    if (m_session.IsConnected() && sessionRunning())
        m_session.SetReconnectFlag(true);
    emit logMsg(logIp(), UiTextTable::text(347)); // "Offline"
}

void WOP_Control_videoPlayerContainer::rtspDeviceCannotConnect()
{
    emit logMsg(logIp(), UiTextTable::text(348)); // "Connect failed"
}

void WOP_Control_videoPlayerContainer::slotRtspError(QAbstractSocket::SocketError error)
{
    emit logMsg(logIp(), QString("-RTSP %1").arg(int(error)));
}

void WOP_Control_videoPlayerContainer::slot_ReconnectDevice()
{
    // A reconnect request that no stream thread answers by itself arms the reconnect
    // timer; the window then starts again while its RTSP client stays stopped.
    if (!m_reconnectTimer->isActive() && !m_request.host.isEmpty())
        startReconnectTimer();
}

void WOP_Control_videoPlayerContainer::slot_CloseAndReplay()
{
    qDebug().noquote() << "Reruvere-VID: "
                       << "Close And Replay for some reason! After 2 sec------------------------Tip!";
    QTimer::singleShot(m_timing.replayDelayMs, this, &WOP_Control_videoPlayerContainer::slot_PerformCloseAndReplay);
}

void WOP_Control_videoPlayerContainer::slot_PerformCloseAndReplay()
{
    const ConnectParams request = m_request;
    StopVideo();
    startPlay(request);
}

void WOP_Control_videoPlayerContainer::rtpBindFailed(int port)
{
    if (port != m_request.localRtpPort || m_request.host.isEmpty())
        return; // a report of an earlier start
    if (m_rtpBindRetries >= kRtpBindRetries) {
        qWarning().noquote() << "Reruvere-VID: " + logIp() + " RTP port" << port << "busy after" << m_rtpBindRetries
                             << "new port blocks; window stopped";
        StopVideo();
        emit logMsg(logIp(), UiTextTable::text(348)); // "Connect failed"
        return;
    }
    ++m_rtpBindRetries;
    m_rtpBindFailedPort = port;
    qWarning().noquote() << "Reruvere-VID: " + logIp() + " RTP port" << port << "busy; starting again on a new port block";
    QTimer::singleShot(m_timing.replayDelayMs, this, &WOP_Control_videoPlayerContainer::slot_RetryOnNewPorts);
}

void WOP_Control_videoPlayerContainer::slot_RetryOnNewPorts()
{
    // Stopped or started again meanwhile: nothing left to retry.
    if (m_request.host.isEmpty() || m_request.localRtpPort != m_rtpBindFailedPort || m_rtp.isRunning())
        return;
    const ConnectParams request = m_request;
    m_rtpBindRetrying = true;
    StopVideo();
    startPlay(request);
    m_rtpBindRetrying = false;
}

void WOP_Control_videoPlayerContainer::AutoReconnect()
{
    if (m_reconnectTries > 0 && !m_rtsp.IsStarted()) {
        --m_reconnectTries;
        const ConnectParams request = m_request;
        startPlay(request);
        emit logMsg(logIp(), QString("Reconn.%1").arg(6 - m_reconnectTries));
        return;
    }
    m_reconnectTimer->stop();
    m_reconnectTries = 6;
}

void WOP_Control_videoPlayerContainer::startReconnectTimer()
{
    m_reconnectTries = 6;
    m_reconnectTimer->stop();
    m_reconnectTimer->start(m_timing.reconnectMs);
}

bool WOP_Control_videoPlayerContainer::isReconnectTimerActive() const { return m_reconnectTimer->isActive(); }
