#pragma once
// The session controller of one video window: it plays one camera in the window (RTSP
// client, RTP receiver, ring, play thread, decoder, audio and the camera session), counts
// the traffic, keeps the overlay in step with the camera's measurement objects, records
// and forwards the window's camera commands.
#include "ChannelMtDialogView.h"
#include "ConnectParams.h"
#include "DecoderContainer.h"
#include "DecoderRecordThread.h"
#include "FFmpeg2MP4.h"
#include "Mp4FileRecorder.h"
#include "Mp4ThreadV1.h"
#include "MtItems.h"
#include "NoCommandSink.h"
#include "OverlayContainer.h"
#include "OverlayTypes.h"
#include "PtzMove.h"
#include "PyranoThread.h"
#include "RemoteConfigurationView.h"
#include "RtpAudioPackets.h"
#include "RtpAudioPlayThread.h"
#include "RtpAudioRecvThread.h"
#include "RtpDecodeh264.h"
#include "RtpPlayThread.h"
#include "RtpRingBuffer.h"
#include "RtpThread.h"
#include "RtspThread.h"
#include "StreamStats.h"
#include "WindowDecoderSession.h"
#include "WindowSessionDecoder.h"
#include "WindowStopper.h"
#include "WindowSettingsDialogs.h"
#include "VideoWindowController.h"
#include "VideoWindowDialogs.h"
#include "WindowStatus.h"
#include "WindowTiming.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QGraphicsSceneDraw;
class QTimer;
class VideoWindowView;
class WidgetOnlinePreview_GraphicsView;
class OpenglWidgetEx;

// The program-wide default storage root the system configuration starts from.
extern const char *const kDefaultStorageRoot;


class WOP_Control_videoPlayerContainer : public QObject,
                                         public DecoderContainer,
                                         public OverlayContainer,
                                         public VideoWindowController
{
    Q_OBJECT
public:
    // Window n's port blocks lie in [kPortBase + kPortSpan n, kPortBase + kPortSpan n + 99].
    static constexpr int kPortBase = 10000;
    static constexpr int kPortSpan = 100;
    static constexpr int kPortsPerWindow = 5;
    static constexpr int kDefaultCommandPort = 4321;
    // Starts on a new port block after the RTP receiver could not bind, before giving up.
    static constexpr int kRtpBindRetries = 3;

    WOP_Control_videoPlayerContainer();
    ~WOP_Control_videoPlayerContainer() override;

    void setTiming(const WindowTiming &timing);
    const WindowTiming &timing() const { return m_timing; }
    // The dialogs the window opens on its session (event, remote configuration, channel
    // measurement, camera settings); none until the live view hands them over.
    void setDialogs(const VideoWindowDialogs &dialogs);
    const VideoWindowDialogs &dialogs() const { return m_dialogs; }

    // Binding.
    void setVideoWindow(VideoWindowView *window);
    // The live view's window frame: it is the controller's view.
    void setVideoWindow(WidgetOnlinePreview_videoPlayerContainer *frame) override;
    QObject *object() override { return this; }
    void connectWindow(WidgetOnlinePreview_singleVideo *window) override;
    void connectHistory(WidgetOnlinePreview_multiVideo *grid) override;
    OverlayContainer *overlayContainer() override { return this; }
    QSize frameSize() const override;
    void setTileMapPos(float a1, float b1, float a2, float b2, bool enable) override
    {
        setTileMapPos(a1, b1, a2, b2, static_cast<unsigned char>(enable ? 1 : 0));
    }
    void setFaceCameraOption(PyranoThread *session) override;
    void AutoSaveDataFlow(bool on) override { m_session.SetAutoSaveDataFlow(on); }
    VideoWindowView *videoWindow() const { return m_window; }
    void attachVideoTile() override;

    // Play.
    void startPlay(const ConnectParams &params);
    // True while the threads of the last stop are still ending (a new start waits for them).
    bool isStopping() const { return m_stopper.stopping(); }
    // -1 when no block of five free ports is left for the window (the start is refused).
    int findUdpPorts(int windowIndex);
    // Fills host and port from "rtsp://a.b.c.d:port/path"; false for anything else.
    static bool parseRtspUrl(const QString &url, QString &host, int &port);
    void syncDeviceTime();

    QString currentDeviceIp() const { return m_request.host; }
    int commandPort() const;
    QString rtspUrl() const { return m_request.streamUrl; }
    const ConnectParams &playRequest() const { return m_request; }
    bool isPlayingDevice(const QString &url) const;
    // A start waiting for the last run's threads counts as started.
    bool isStreamStarted() const override { return m_pendingStart || m_rtsp.IsStarted(); }
    bool isStreamConnected() const { return m_rtsp.IsConnected(); }
    bool isDeviceConnected() const override { return m_session.IsConnected(); }
    bool isCommandChannelCamera() const { return m_session.IsConnected() && m_decoder.GetDeviceKind() == 1; }
    bool isVideoShown() const { return m_play.IsVideoShown(); }
    // A session being stopped counts as stopped.
    bool isSessionRunning() const { return m_session.sessionRunning(); }
    void frameSize(int &width, int &height) const;
    void videoSize(int &width, int &height) const;
    RtpDecodeh264 *decoder() override { return &m_decoder; }
    PyranoThread *pyranoThread() override { return &m_session; }
    WidgetOnlinePreview_GraphicsView *overlayDialog() const;
    QGraphicsSceneDraw *overlayScene() const;
    void setViewSize(int width, int height) override { m_decoder.SetVideoSize(width, height); }
    void setRtpLocalPort(int port) override { m_rtp.localPort = uint16_t(port); }
    void setPairedDecoder(RtpDecodeh264 *other) override;
    void resetVideoScale();
    int lastBasePort() const { return m_lastBasePort; }

    // The member threads, for their timing records and for tests.
    RtspThread &rtspClient() { return m_rtsp; }
    RtpThread &rtpReceiver() { return m_rtp; }
    RtpPlayThread &playThread() { return m_play; }
    Mp4ThreadV1 &mp4Recorder() { return m_mp4Recorder; }
    FFmpeg2MP4 &scheduledRecorder() { return *m_scheduledRecorder; }
    DecoderRecordThread &aviRecorder() { return m_aviRecorder; }
    RtpAudioRecvThread &audioReceiver() { return m_audioRecv; }

    // Statistics and channel text.
    StreamStats &streamStats() { return m_stats; }
    void updateChannelOsd() override;
    QString channelText() const { return m_channelText; }
    void setChannelOsdVisible(bool on);
    bool isChannelOsdShown() const;

    // Temperature refresh.
    void imageToViewMaps(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects,
                         QMap<int, QPointF> &pointMap, QMap<int, QLineF> &lineMap, QMap<int, QRectF> &rectMap);
    void scaleItemsToImage(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects,
                           int imageWidth, int imageHeight) const;
    void scaleItemsViewToFrame(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                               std::vector<RectInfo> &rects) const;
    void imageToViewLists(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects,
                          QList<QPointF> &pointList, QList<QLineF> &lineList, QList<QRectF> &rectList);
    void viewToImagePoint(PointInfo &item, int imageWidth, int imageHeight) const;
    void viewToImageLine(LineInfo &item, int imageWidth, int imageHeight) const;
    void viewToImageRect(RectInfo &item, int imageWidth, int imageHeight) const;
    bool initMtInfo(MT_IMG_INFO &info, MtObjectCount &count, MT_STALL_LENS_INFO &stallLens);
    void measuredItems(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects);
    void columnNames(QList<ValueColumn> &columns);
    bool spotPairImagePos(QPoint &first, QPoint &second);
    bool spotPairSensorPos(QPoint &first, QPoint &second, int width, int height);
    bool isMtObjectsChanged() const override;
    int dspTempUnit();
    double referenceTemp() { return m_session.GetReferenceTemp(); }
    bool isRawStreamMode() const { return m_decoder.IsRawStreamMode(); }
    // False once the camera's measurement data stayed away for the data-lost interval, true
    // again with its next packet.
    bool hasLiveMtData() const { return !m_mtDataLost; }
    void windowStatus(WindowStatus &status) const;

    // Reconnection.
    void startReconnectTimer();
    bool isReconnectTimerActive() const;
    int reconnectTries() const { return m_reconnectTries; }

    // Recording.
    bool IsRecording() const override;
    void checkScheduledRecording() override;
    bool isScheduledRecording() const override { return m_scheduledRecorder->IsRecording(); }
    void captureHumanImage() { m_session.CaptureHumanImage(); }
    void captureHumanVideo() { m_session.CaptureHumanVideo(); }
    void switchPanelRecording();

    // Where the window's camera commands go: commands() as they are, runningCommands() only
    // while the session runs.
    CameraCommands &commands() const { return m_session.commands(); }
    CameraCommands &runningCommands();

    // Camera operations that do more than send.
    void setColorRule(int palette);
    void setProbePoint(QPoint position, bool enable) override;
    void imageNote(QString &out);
    void setSpecialDebug(bool on);
    void setSessionWindowIndex(int index);
    void doPresetPD(PTZ_Move op, int address, int preset);
    void runPtzAsync(PTZ_Move op, int address, int preset);
    void doCruisePathIf(int path, bool enable);
    void setPtzSpeed(float speed);
    void showInfraredImageSetting();
    void rebootCamera();
    void setTempStreamEnabled(bool on);
    // Both false when nothing was handed on (session stopped, queue full).
    bool appendToCommandChannel(const char *bytes, int length);
    bool SendUpgradeFile(char *data, int length);
    void setHeating(bool on);
    void setBodyHighTemp(double t);
    void setReferenceSource(bool enable, double t);
    void playImageAlarmSound() override {}
    void exportCsv(int) {}
    void saveExcel() {}
    void setTileMapPos(float a1, float b1, float a2, float b2, unsigned char mode);
    void setTileFrameBuffering(bool on) override;
    void showChannelMtDialog();
    void tick() override {}
    void showCorrectMtDialog() {}
    void motionDetectionAll() {}

    // OverlayContainer: what the window's scene asks of the camera.
    QSize mtImageSize() const override;
    void setPointPosition(int number, const MT_POINT &record) override;
    void setLinePosition(int number, const MT_LINE &record) override;
    void setRectPosition(int number, const MT_RECT &record) override;
    void deletePoint(int number) override;
    void deleteLine(int number) override;
    void deleteRect(int number) override;
    void clearAllObjects() override;

public slots:
    void AllThreadReady();
    void StopVideo();
    void StopVideoNoGui();
    void StopVideoAndClearInfo() { StopVideo(); }
    void slot_EnableAudio(int serverRtpPort, int serverRtcpPort);

    void fpsChanged(int fps);
    void RawFpsChanged() {}
    void showRealVideo(bool) {}

    void UpdateTempData();
    void slot_UpdateTempObj2View();
    void slot_UpdateDevicePresetMarkers();
    void slot_UpdatePresetMarkers2View(int preset);

    void rtspConnectSuccess();
    void rtspThreadEnd();
    void rtspDisConnect();
    void rtspDeviceCannotConnect();
    void slotRtspError(QAbstractSocket::SocketError error);
    void rtpNoData() {}
    void slot_ReconnectDevice();
    void slot_CloseAndReplay();
    void slot_PerformCloseAndReplay();
    void AutoReconnect();
    void rtpBindFailed(int port);
    void slot_RetryOnNewPorts();

    void ScreenShotOnce();
    void slot_GetRawFrame() {}
    void slot_GetRawFrame(const QString &folder) override;
    void StartRecording();
    void StartRecording(int kind, const QString &base);
    void StopRecording();
    void StartRecording_Alarm(int kind, int number);
    void StopRecordVideo_Alarm() {}
    void slotEnableScheduledRecording(bool on);
    void OutputPyranoData();

    void slot_AutoFocus() override;
    void slot_SaveMtsFile(const QString &folder);
    void slot_GetMtsCount();
    void slot_OutputCameraReport();
    void SetDistance(float value);
    void SetRelativeHumidity(float value);
    void SetAtmosphericTemp(float) {}
    void SetExtOpticsTemp(float) {}
    void SetExtOpticsTrans(float) {}
    void SetAllMtFlag(float emissivity, float reflTemp, float distance);
    void SetImageMode(int mode);
    void slot_UpdateCruise2Device();
    void slot_DoCrusiePath(int path);
    void ShowGrayAndPot();
    void EnableAiMt(bool on);
    void motionDetection(bool) {}
    void pedestrianDetection(bool) {}
    void ResetWidthHeightScale(int width, int height);
    void slot_RemoteConfiguration();
    void exportMtCsv(const QString &) {}

signals:
    void signalAdd2History(QString path);
    void logMsg(QString ip, QString text);
    void signalAgcModeAndHistMaxMinTemper(int mode, float max, float min);
    void signalImgMaxMinTemper(float max, float min);
    void signal_UpdateStallValue(float min, float max);
    void signal_updateRulerIndex(int rule);
    void signal_updateMtcCount(int count);
    void signal_ClearVideoInfo();
    // The measurement data stopped: whatever shows the camera's temperatures clears them.
    void signal_MtDataLost();
    void signal_CloseTheSameDeviceWithout(int windowIndex, QString ip);
    void signalAlarmVideoMax(int value);

private:
    bool sessionRunning() const { return m_session.sessionRunning(); }
    QString logIp() const { return m_rtsp.connectParams().host; }
    void rebuildFromPresetMarkers(PresetMarkers &markers, bool logEach);
    void rebuildFromObjects(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                            std::vector<RectInfo> &rects, bool logEach);
    bool checkPass(QGraphicsSceneDraw &scene);
    void valuePass(QGraphicsSceneDraw &scene);
    void clientValues(QGraphicsSceneDraw &scene);
    void overlayIntoPicture();
    bool overlayShownAsDrawn(QGraphicsSceneDraw &scene, QSize size);
    void overlayChanged() { m_overlayStale = true; }
    void mtDataArrived();
    void adoptCameraCounts(const MtObjectCount &count);
    bool checkDataLost(QGraphicsSceneDraw &scene);
    void stopAll(bool clearTile);
    // Hands the threads asked to stop, and the session's wait when it is ending, to the stopper;
    // `release` and the session's finish run here once they have ended.
    void handToStopper(bool sessionEnding, std::initializer_list<QThread *> threads, std::function<void()> release);
    // Asks the scheduled recording to end without waiting for it: a run still ending is
    // handed over (freed once it has finished its file) and a fresh recorder takes its place.
    void stopScheduledRecording();
    // The part of a start that uses the stream threads again, once the last run's have ended.
    void startStreams();
    // The tile's human-detection, sound and IO alarms reach the session (once per tile).
    void connectTileAlarms(OpenglWidgetEx *tile);

    VideoWindowView *m_window = nullptr;
    ConnectParams m_request;
    int m_frameWidth = 640;
    int m_frameHeight = 480;

    // Order matters: what the threads share is built before them and destroyed after them.
    StreamStats m_stats;
    RtpRingBuffer m_ring;
    RtpAudioPackets m_audioPackets;
    DecoderRecordThread m_aviRecorder;
    RtpDecodeh264 m_decoder;
    PyranoThread m_session;
    NoCommandSink m_stoppedCommands;
    WindowSessionDecoder m_sessionDecoder{m_decoder, &m_aviRecorder};
    WindowDecoderSession m_decoderSession{m_session, [this](OpenglWidgetEx *tile) { connectTileAlarms(tile); }};
    VideoWindowDialogs m_dialogs;
    // The settings dialogs open on the session go before it.
    WindowSettingsDialogs m_settingsDialogs{m_session};
    std::unique_ptr<WindowSessionDecoder> m_pairedDecoder;
    Mp4FileRecorder m_fileRecorder;
    // On the heap: a run that is still ending goes on by itself (stopScheduledRecording).
    FFmpeg2MP4 *m_scheduledRecorder = new FFmpeg2MP4(this);
    Mp4ThreadV1 m_mp4Recorder;
    RtspThread m_rtsp;
    RtpThread m_rtp;
    RtpPlayThread m_play;
    RtpAudioRecvThread m_audioRecv;
    RtpAudioPlayThread m_audioPlay;
    // Waits for the stream threads after a stop; goes before them.
    WindowStopper m_stopper{kStopperLogRoundMs};
    // A start (the newest one asked for) waits for the last run's threads to end.
    bool m_pendingStart = false;
    static constexpr int kStopperLogRoundMs = 2000;

    WindowTiming m_timing;
    QTimer *m_refreshTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    int m_reconnectTries = 6;
    // Since the last measurement packet; invalid while none came in this run.
    QElapsedTimer m_mtDataClock;
    bool m_mtDataLost = false;
    // The overlay last drawn into the picture. It is drawn again only when the scene has
    // changed since, or its size or the outline setting, or the tile no longer shows it.
    QImage m_overlayImage;
    bool m_overlayStale = true;
    bool m_overlayOutline = false;
    QString m_channelText;
    int m_starting = 0;
    int m_lastBasePort = 0;
    // Starts made because the receiver could not bind, since it last bound; the port it failed on.
    int m_rtpBindRetries = 0;
    int m_rtpBindFailedPort = 0;
    bool m_rtpBindRetrying = false;
    // Dialogs open on this window; they use the session, so they go before it.
    std::unique_ptr<RemoteConfigurationView> m_remoteConfiguration;
    std::unique_ptr<ChannelMtDialogView> m_channelMtDialog;
};
