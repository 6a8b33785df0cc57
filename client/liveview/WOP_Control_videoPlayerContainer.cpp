// Construction, wiring and the small getters of the window session controller.
#include "WOP_Control_videoPlayerContainer.h"

#include "WidgetOnlinePreview_videoPlayerContainer.h"

#include "EventDialogView.h"

#include "OpenglWidgetEx.h"
#include "QGraphicsSceneDraw.h"
#include "VideoWindowView.h"
#include "WidgetOnlinePreview_GraphicsView.h"

#include <QDebug>
#include <QTimer>

const char *const kDefaultStorageRoot = "E:";

// Joins the members into one pipeline and connects their reports to this object. The RTSP, RTP and
// play threads share one ring, and the audio receiver and player share one packet store. The
// members are handed plain pointers to each other, so none of them may be used once this object is
// gone. The window is not known yet; setVideoWindow() connects it later.
WOP_Control_videoPlayerContainer::WOP_Control_videoPlayerContainer()
{
    m_refreshTimer = new QTimer(this);
    m_reconnectTimer = new QTimer(this);
    m_stats.reset();

    m_rtsp.SetRingBuffer(&m_ring);
    m_rtp.SetRingBuffer(&m_ring);
    m_play.SetRingBuffer(&m_ring);
    m_decoder.SetContainer(this);
    m_decoder.SetRecorder(&m_aviRecorder);
    m_play.SetDecoder(&m_decoder);
    m_play.SetPyranoThread(&m_session);
    m_ring.SetMp4FileRecorder(&m_fileRecorder);
    m_audioRecv.SetAudioPackets(&m_audioPackets);
    m_audioPlay.SetAudioPackets(&m_audioPackets);
    // The RTP receiver and the audio receiver get the same recorder, while the ring has a separate
    // one, m_fileRecorder.
    m_rtp.SetMp4Recorder(&m_mp4Recorder);
    m_audioRecv.SetMp4Recorder(&m_mp4Recorder);
    // The session renders into this window's decoder and tile; the decoder reads the
    // session's command channel.
    m_session.SetDecoder(&m_sessionDecoder);
    m_decoder.SetPyranoThread(&m_decoderSession);
    // The lambda looks into m_dialogs only when it is called, so an event dialog maker handed over
    // later by setDialogs() is still found.
    m_decoder.SetEventDialogFactory([this]() -> std::unique_ptr<EventDialogView> {
        if (!m_dialogs.eventDialog) {
            qInfo().noquote() << QStringLiteral("Reruvere-VID: the window was handed no event dialog");
            return nullptr;
        }
        return m_dialogs.eventDialog(&m_session);
    });

    // Queued connections deliver from the event loop of this object's thread, so the emitting code
    // does not wait for the receiver.
    connect(&m_mp4Recorder, &Mp4ThreadV1::signalAdd2History, this,
            &WOP_Control_videoPlayerContainer::signalAdd2History, Qt::QueuedConnection);
    connect(m_session.GetSeqRecorder(), &SeqVideoThread::signalAdd2History, this,
            &WOP_Control_videoPlayerContainer::signalAdd2History, Qt::QueuedConnection);
    // The play thread's ready signal is connected to AllThreadReady as well, so that slot is
    // entered for either thread and cannot take one call to mean that both are ready.
    connect(&m_rtp, &RtpThread::rtpThreadReady, this, &WOP_Control_videoPlayerContainer::AllThreadReady);
    connect(&m_rtp, &RtpThread::rtpNoData, this, &WOP_Control_videoPlayerContainer::rtpNoData);
    connect(&m_rtp, &RtpThread::rtpBindFailed, this, &WOP_Control_videoPlayerContainer::rtpBindFailed);
    // A ready RTP thread ends the run of failed binds, so the count starts again from zero. This
    // runs after AllThreadReady, because the receivers of a signal are called in the order they
    // were connected.
    connect(&m_rtp, &RtpThread::rtpThreadReady, this, [this] { m_rtpBindRetries = 0; });
    connect(&m_play, &RtpPlayThread::rtpPlayThreadReady, this, &WOP_Control_videoPlayerContainer::AllThreadReady);
    connect(&m_play, &RtpPlayThread::showRealVideo, this, &WOP_Control_videoPlayerContainer::showRealVideo);
    connect(&m_play, &RtpPlayThread::fpsChanged, this, &WOP_Control_videoPlayerContainer::fpsChanged);
    connect(&m_rtsp, &RtspThread::rtspConnectSuccess, this, &WOP_Control_videoPlayerContainer::rtspConnectSuccess,
            Qt::QueuedConnection);
    connect(&m_rtsp, &RtspThread::rtspThreadEnd, this, &WOP_Control_videoPlayerContainer::rtspThreadEnd);
    connect(&m_rtsp, &RtspThread::rtspDisConnect, this, &WOP_Control_videoPlayerContainer::rtspDisConnect);
    connect(&m_rtsp, &RtspThread::rtspDeviceCannotConnect, this,
            &WOP_Control_videoPlayerContainer::rtspDeviceCannotConnect);
    connect(&m_rtsp, &RtspThread::siganlRtspError, this, &WOP_Control_videoPlayerContainer::slotRtspError);
    connect(&m_rtsp, &RtspThread::signal_requestReconnectDevice, this,
            &WOP_Control_videoPlayerContainer::slot_ReconnectDevice);
    // This one goes from the RTSP object straight to the RTP object, without passing through the
    // controller.
    connect(&m_rtsp, &RtspThread::signal_Passfirewall, &m_rtp, &RtpThread::slot_Passfirewall);
    connect(&m_rtsp, &RtspThread::signal_EnableAudio, this, &WOP_Control_videoPlayerContainer::slot_EnableAudio);
    connect(&m_decoder, &RtpDecodeh264::ResetWidthHeightScale, this,
            &WOP_Control_videoPlayerContainer::ResetWidthHeightScale);
    connect(&m_decoder, &RtpDecodeh264::signalAdd2History, this, &WOP_Control_videoPlayerContainer::signalAdd2History);
    // Queued, so the slot never runs inside the decoder call that emits the signal.
    connect(&m_decoder, &RtpDecodeh264::signal_CloseAndReplay, this,
            &WOP_Control_videoPlayerContainer::slot_CloseAndReplay, Qt::QueuedConnection);
    // A signal connected to a signal is simply emitted again, so the window only needs to connect
    // to the controller and not to the session behind it.
    connect(&m_session, &PyranoThread::signalAgcModeAndHistMaxMinTemper, this,
            &WOP_Control_videoPlayerContainer::signalAgcModeAndHistMaxMinTemper, Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signal_UpdateStallValue, this,
            &WOP_Control_videoPlayerContainer::signal_UpdateStallValue, Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signalImgMaxMinTemper, this,
            &WOP_Control_videoPlayerContainer::signalImgMaxMinTemper, Qt::QueuedConnection);
    // Every measurement packet reports the image's range: it marks the data as live.
    connect(&m_session, &PyranoThread::signalImgMaxMinTemper, this, &WOP_Control_videoPlayerContainer::mtDataArrived,
            Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signal_updateRulerIndex, this,
            &WOP_Control_videoPlayerContainer::signal_updateRulerIndex, Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signalAdd2History, this, &WOP_Control_videoPlayerContainer::signalAdd2History,
            Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signal_UpdateTempObj2View, this,
            &WOP_Control_videoPlayerContainer::slot_UpdateTempObj2View, Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signal_RefreshPresetMarkers, this,
            &WOP_Control_videoPlayerContainer::slot_UpdatePresetMarkers2View, Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signal_queue_DevicePresetMarkers, this,
            &WOP_Control_videoPlayerContainer::slot_UpdateDevicePresetMarkers, Qt::QueuedConnection);
    // The session names no camera in its texts: the window adds the address it plays.
    connect(
        &m_session, &PyranoThread::logMsg, this,
        [this](const QString &text) {
            // The address is asked for when the queued call runs, so it is the session's address
            // at delivery, not at the time the text was emitted.
            QString ip;
            int port = 0;
            m_session.GetDeviceAddress(ip, port);
            emit logMsg(ip, text);
        },
        Qt::QueuedConnection);
    // StartRecording is overloaded, so qOverload has to name the form that takes the signal's
    // number and text.
    connect(&m_session, &PyranoThread::signal_requestStartRecording, this,
            qOverload<int, const QString &>(&WOP_Control_videoPlayerContainer::StartRecording), Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signal_StartRecordAlarmVideo, this,
            &WOP_Control_videoPlayerContainer::StartRecording_Alarm, Qt::QueuedConnection);
    connect(&m_session, &PyranoThread::signalAlarmVideoMax, this, &WOP_Control_videoPlayerContainer::signalAlarmVideoMax);
    connect(m_refreshTimer, &QTimer::timeout, this, &WOP_Control_videoPlayerContainer::UpdateTempData);
    connect(m_reconnectTimer, &QTimer::timeout, this, &WOP_Control_videoPlayerContainer::AutoReconnect);

    // The refresh timer runs from construction on, so UpdateTempData can be called before a window
    // is set or a stream is started. The reconnect timer is only created and connected here, not
    // started.
    m_refreshTimer->start(m_timing.refreshMs);

    // One counter object serves the RTP receiver, the decoder and the session; it was reset at the
    // top, before any of them could reach it.
    m_rtp.SetTrafficCounter(&m_stats);
    m_decoder.SetTrafficCounter(&m_stats);
    m_session.SetPlayerContainer(&m_stats);
}

// A window goes only with the live-view page, as the program ends, after close-all has asked
// every window's threads to stop, so their ends overlap. What is still running is waited for
// here within each thread's bound, in logged rounds: the decoder, session and ring the
// threads use are members of this object and the tile they paint is the frame's, and the
// recordings' files are to be whole before the process ends.
WOP_Control_videoPlayerContainer::~WOP_Control_videoPlayerContainer()
{
    // The timers go first, so that no refresh or reconnect can begin while the window is being
    // taken down.
    m_refreshTimer->stop();
    m_reconnectTimer->stop();
    StopVideoNoGui();
    m_rtsp.StopRTSP();
    // No file is left unfinished when the window goes.
    StopRecording();
    // The scheduled recorder and the ring's file recorder are separate objects, so each is stopped
    // by its own call besides StopRecording().
    m_scheduledRecorder->StopRecord();
    m_fileRecorder.Stop();
    // The window may outlive its controller: leave it no pointer to this one.
    if (QGraphicsSceneDraw *scene = overlayScene())
        if (scene->container() == this)
            scene->setContainer(nullptr);
    // The dialog keeps a container pointer of its own besides the scene's; setVideoWindow() set
    // both.
    if (WidgetOnlinePreview_GraphicsView *dialog = overlayDialog())
        dialog->setContainer(nullptr);
}

// Takes over new intervals and restarts the refresh timer with them at once. A refreshMs of zero
// or less leaves the periodic refresh off. The reconnect timer is not touched here, so if it is
// running it keeps the interval it was started with.
void WOP_Control_videoPlayerContainer::setTiming(const WindowTiming &timing)
{
    m_timing = timing;
    m_refreshTimer->stop();
    if (m_timing.refreshMs > 0)
        m_refreshTimer->start(m_timing.refreshMs);
}

// Keeps a copy of the makers and passes them on to the parts that open dialogs. It may come before
// or after setVideoWindow(): if the overlay is already there, its scene gets the item dialog maker
// and the sound here, otherwise setVideoWindow() hands them over from m_dialogs. The event dialog
// needs no step of its own, since the decoder's factory reads m_dialogs.
void WOP_Control_videoPlayerContainer::setDialogs(const VideoWindowDialogs &dialogs)
{
    m_dialogs = dialogs;
    m_settingsDialogs.setPeers(dialogs.settings);
    m_session.setAlarmPeers(dialogs.alarms);
    if (WidgetOnlinePreview_GraphicsView *overlay = overlayDialog()) {
        overlay->scene()->setItemDialogMaker(dialogs.itemProperties);
        overlay->scene()->setAlarmSound(dialogs.itemAlarmSound);
    }
}

// Ties the controller to its window and routes the overlay's requests: recording, screenshots and
// closing to this object, alarms and local parameters to the session, settings dialogs to
// m_settingsDialogs, events and attached pictures to the decoder. A null window, or one without an
// overlay dialog, is stored but nothing is connected. Call it once per dialog: except for the
// scene's changed signal, the connections are not unique, so a second call would deliver each
// request twice.
void WOP_Control_videoPlayerContainer::setVideoWindow(VideoWindowView *window)
{
    m_window = window;
    WidgetOnlinePreview_GraphicsView *dialog = overlayDialog();
    if (!dialog)
        return;
    using Self = WOP_Control_videoPlayerContainer;
    using Dlg = WidgetOnlinePreview_GraphicsView;
    dialog->setContainer(this);
    dialog->scene()->setContainer(this);
    // The changed signal only tells of changes made after it is connected, so whatever the scene
    // already holds has to count as stale from the start.
    m_overlayStale = true;
    connect(dialog->scene(), &QGraphicsScene::changed, this, &Self::overlayChanged, Qt::UniqueConnection);
    dialog->scene()->setItemDialogMaker(m_dialogs.itemProperties);
    dialog->scene()->setAlarmSound(m_dialogs.itemAlarmSound);
    connect(dialog, &Dlg::SignalScreenShotOnce, this, &Self::ScreenShotOnce);
    connect(dialog, &Dlg::SignalMotionDetection, this, &Self::motionDetection);
    connect(dialog, &Dlg::SignalPedestrianDetection, this, &Self::pedestrianDetection);
    connect(dialog, &Dlg::SignalOutputPyranoData, this, &Self::OutputPyranoData);
    // Both names are overloaded; qOverload pairs the forms without arguments here and the forms
    // with a number and a text in the next connection.
    connect(dialog, qOverload<>(&Dlg::SignalRecording), this, qOverload<>(&Self::StartRecording));
    connect(dialog, qOverload<int, QString>(&Dlg::SignalRecording), this,
            qOverload<int, const QString &>(&Self::StartRecording));
    connect(dialog, &Dlg::SignalStopRecording, this, &Self::StopRecording);
    // The order of these two connections matters: on a close request StopVideo runs first, and
    // only then does signal_ClearVideoInfo go out.
    connect(dialog, &Dlg::signal_closeVideo, this, &Self::StopVideo);
    connect(dialog, &Dlg::signal_closeVideo, this, &Self::signal_ClearVideoInfo);
    // The session receives these without a detour through the controller. The connection type is
    // automatic, so the slots run in the thread the session object belongs to.
    connect(dialog, &Dlg::signal_AlarmPoint, &m_session, &PyranoThread::slot_AlarmPoint);
    connect(dialog, &Dlg::signal_AlarmLine, &m_session, &PyranoThread::slot_AlarmLine);
    connect(dialog, &Dlg::signal_AlarmRect, &m_session, &PyranoThread::slot_AlarmRect);
    connect(dialog, &Dlg::signal_CaptureImage, &m_session, &PyranoThread::slot_AlarmCapture);
    connect(dialog, &Dlg::signal_MtAlarm, &m_session, &PyranoThread::slot_ShowDlg_MtAlarm);
    connect(dialog, &Dlg::signal_InfraredImageSetting, &m_settingsDialogs,
            &WindowSettingsDialogs::showMeasurementParameters);
    connect(dialog, &Dlg::signal_IrImageConfig, &m_settingsDialogs, &WindowSettingsDialogs::showImageConfig);
    connect(dialog, &Dlg::signal_InfraredVideoSetting, &m_settingsDialogs, &WindowSettingsDialogs::showVideoSetting);
    connect(dialog, &Dlg::signal_Switch_HaiKang_Warning, &m_session, &PyranoThread::slot_Do_AlarmOut);
    connect(dialog, &Dlg::signal_AdditionalTasks, &m_session, &PyranoThread::slot_Do_AdditionalTasks);
    connect(dialog, &Dlg::signal_LocalParams_Point, &m_session, &PyranoThread::slot_LocalParams_Point);
    connect(dialog, &Dlg::signal_LocalParams_Line, &m_session, &PyranoThread::slot_LocalParams_Line);
    connect(dialog, &Dlg::signal_LocalParams_Rect, &m_session, &PyranoThread::slot_LocalParams_Rect);
    connect(dialog, &Dlg::signal_StartRecordAlarmVideo, this, &Self::StartRecording_Alarm);
    connect(dialog, &Dlg::signal_StopRecordVideo, this, &Self::StopRecordVideo_Alarm);
    connect(dialog, &Dlg::signal_saveMtConfig, &m_session, &PyranoThread::slot_SaveConfig);
    // This goes to the decoder and not to the session, because the decoder holds the event dialog
    // factory set in the constructor; that factory binds the dialog to m_session.
    connect(dialog, &Dlg::signal_Event, &m_decoder, &RtpDecodeh264::slot_ShowDlg_Event);
    connect(dialog, &Dlg::signal_GoToSdCard, &m_session, &PyranoThread::slot_GoToSdCard);
    connect(dialog, &Dlg::signal_DestoryAttachImg, &m_decoder, &RtpDecodeh264::DestoryAttachImg);
    // The overlay can ask for a refresh at once, through the same slot the refresh timer calls.
    connect(dialog, &Dlg::signal_UpdateTempData, this, &Self::UpdateTempData);
}

// Leads the alarms of a video tile to the session. It can be called again for the same tile: a
// connection that already exists is refused, so an alarm still arrives once.
void WOP_Control_videoPlayerContainer::connectTileAlarms(OpenglWidgetEx *tile)
{
    // Combining the two enum values with | yields an integer, which connect() does not accept
    // without the cast back.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(tile, &OpenglWidgetEx::sigFindHumanAlarm, &m_session, &PyranoThread::CaptureHumanImage, queued);
    connect(tile, &OpenglWidgetEx::signal_SoundAlarmOpen, &m_session, &PyranoThread::slot_SoundAlarmOpen, queued);
    connect(tile, &OpenglWidgetEx::sigIOAlarm, &m_session, &PyranoThread::slot_humanIOAlarm, queued);
}

// Gives the decoder the window's tile to draw on. Without a window or a tile the decoder keeps
// what it had, so setVideoWindow() has to come first.
void WOP_Control_videoPlayerContainer::attachVideoTile()
{
    if (!m_window)
        return;
    if (OpenglWidgetEx *tile = m_window->videoTile())
        m_decoder.SetOpenglWidget(tile);
}

// Null before a window is set and also when the window has no overlay dialog, so callers must
// check the result.
WidgetOnlinePreview_GraphicsView *WOP_Control_videoPlayerContainer::overlayDialog() const
{
    return m_window ? m_window->overlayDialog() : nullptr;
}

// Covers a missing window and a missing dialog in one null result, so callers test a single
// pointer.
QGraphicsSceneDraw *WOP_Control_videoPlayerContainer::overlayScene() const
{
    WidgetOnlinePreview_GraphicsView *dialog = overlayDialog();
    return dialog ? dialog->scene() : nullptr;
}

// The port belongs to the device of the current request; while the request names no device, the
// default port stands in.
int WOP_Control_videoPlayerContainer::commandPort() const
{
    return m_request.device ? m_request.device->commandPort() : kDefaultCommandPort;
}

// Compares the exact stream address. While a start is pending the requested address decides,
// because the RTSP client may still hold the previous one: if the window played A and a start of B
// is pending, the answer is true for B and false for A. Otherwise the client must be started and
// hold this address.
bool WOP_Control_videoPlayerContainer::isPlayingDevice(const QString &url) const
{
    if (m_pendingStart)
        return m_request.streamUrl == url;
    return m_rtsp.IsStarted() && m_rtsp.connectParams().streamUrl == url;
}

void WOP_Control_videoPlayerContainer::setVideoWindow(WidgetOnlinePreview_videoPlayerContainer *frame)
{
    // The cast selects the VideoWindowView overload; without it the call would choose this same
    // function again and never end. A null frame stays null.
    setVideoWindow(static_cast<VideoWindowView *>(frame));
}

QSize WOP_Control_videoPlayerContainer::frameSize() const
{
    return QSize(m_frameWidth, m_frameHeight);
}

// A visible-light window's face boxes go to its infrared partner's camera session.
void WOP_Control_videoPlayerContainer::setFaceCameraOption(PyranoThread *partner)
{
    m_session.halvoCamera().SetOption(partner);
}

// Gives the same stored values as the QSize form, for callers that want two integers.
void WOP_Control_videoPlayerContainer::frameSize(int &width, int &height) const
{
    width = m_frameWidth;
    height = m_frameHeight;
}

// Reads the size from the decoder at each call, while frameSize() returns the members stored here,
// so the two need not agree.
void WOP_Control_videoPlayerContainer::videoSize(int &width, int &height) const
{
    width = m_decoder.FrameWidth();
    height = m_decoder.FrameHeight();
}

void WOP_Control_videoPlayerContainer::setPairedDecoder(RtpDecodeh264 *other)
{
    // The session also renders into the paired window's decoder.
    m_session.SetMirrorDecoder(nullptr);
    // Replacing the wrapper deletes the previous one, which is why the session was first told to
    // drop its mirror. The wrapper is owned here, but the other window's decoder is not: it has to
    // stay alive until the pairing is changed or ended with null.
    m_pairedDecoder.reset(other ? new WindowSessionDecoder(*other) : nullptr);
    // Without a partner get() returns null, so the session is left without a mirror.
    m_session.SetMirrorDecoder(m_pairedDecoder.get());
}

void WOP_Control_videoPlayerContainer::resetVideoScale()
{
    // Emits the decoder's own signal with its present size, so that whatever is connected to it
    // runs again as if the decoder had reported that size. Nothing is emitted while the RTSP
    // client is not started.
    if (m_rtsp.IsStarted())
        emit m_decoder.ResetWidthHeightScale(m_decoder.FrameWidth(), m_decoder.FrameHeight());
}

bool WOP_Control_videoPlayerContainer::isMtObjectsChanged() const
{
    // A session that is not running counts as unchanged and is not asked.
    return sessionRunning() && m_session.IsMtObjectsChanged();
}
