#pragma once

#include "CameraSession.h"
#include "ChannelOwnerSession.h"
#include "EventAreaRecords.h"
#include "MeasurementReader.h"
#include "PictureEnhancement.h"
#include "RtpPlaySession.h"
#include "SessionSettings.h"

#include "GlobalMtAlarm.h"
#include "HaiSiTcpThead.h"
#include "MtItems.h"
#include "MtObjectCount.h"
#include "MtRecords.h"
#include "PlayerSettings.h"
#include "PtzMove.h"
#include "SessionAlarms.h"
#include "SessionAnalysis.h"
#include "SessionAttachments.h"
#include "SessionControl.h"
#include "SessionDiagnostics.h"
#include "SessionLinks.h"
#include "SessionMeasurement.h"
#include "SessionPtz.h"
#include "SessionRecordings.h"
#include "SessionRunState.h"
#include "SessionStop.h"
#include "SessionTcpLoop.h"
#include "SessionUdpLoop.h"
#include "SessionWriter.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QThread>
#include <QVector>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class DataBaseThread;
class FaceCameraApi;
struct MT_STALL_LENS_INFO;
class MtcFrameRing;
class MutiDataThread;
struct PresetMarkers;
struct QJ_SENSE_RECT;
class SessionClock;
class SessionDecoder;
struct SessionTiming;
struct StreamStats;
class UpgradeTcpThread;

// The measurement and control session of one video window. Device kind 1 runs the embedded
// command channel and receives the camera's UDP measurement stream; kind 2 only hands the
// window to the face camera. The packet dispatcher is entered from the session thread, the
// three data links and the command channel; the measurement state it shares with the GUI
// thread is SessionMeasurement's, which readers get as an immutable snapshot.
class PyranoThread : public QThread,
                     public ChannelOwnerSession,
                     public RtpPlaySession,
                     public CameraSession,
                     private MeasurementReader,
                     private SessionSettings,
                     private PictureEnhancement,
                     private EventAreaRecords
{
    Q_OBJECT
public:
    static constexpr int kRawBytes640 = 640 * 480 * 2;
    static constexpr int kRawBytes384 = 384 * 288 * 2;
    static constexpr int kMaxCalibration = 10240;
    static constexpr int kReceiveBytes = 2048;
    static constexpr int kPacketBytes = 2 * 1024 * 1024;
    static constexpr int kReceiveBufferRequest = 4 * 1024 * 1024;
    static constexpr int kDiscardBytes = 1024 * 1024;
    static constexpr uint32_t kPacketJpeg = 0x1101;
    static constexpr uint32_t kPacketEvent = 0x111B;

    explicit PyranoThread(QObject *parent = nullptr);
    ~PyranoThread() override;

    // Wiring, set by the window controller before the session starts.
    void SetDecoder(SessionDecoder *decoder) { m_attached.setDecoder(decoder); }
    void SetMirrorDecoder(SessionDecoder *decoder) { m_attached.setMirrorDecoder(decoder); }
    void SetFaceCamera(FaceCameraApi *camera) { m_control.setFaceCamera(camera); }
    void SetManagedDevice(const PtrDeviceData &device);
    void SetTiming(const SessionTiming &timing) { m_run.setTiming(timing); }
    // The window controller's stream statistics: the measurement stream's frames go there.
    void SetPlayerContainer(StreamStats *stats) { m_attached.setStreamStats(stats); }

    // While a stop is still in flight (requestStop without its finishStop yet), the start is
    // kept and follows that stop's finishStop; a later stop cancels it.
    void startSession();
    // Stops the session and waits for it within the bounds: requestStop, waitForStop and the
    // finish, in a row (also ending any stop still in flight). False when the session thread's
    // bound ran out: it still runs, and what would race with it is skipped.
    bool stopSession();
    // The same stop in three steps, for a caller that must not wait on the GUI thread.
    // On the GUI thread, returns at once: takes the run flag, closes the face camera, wakes the
    // session thread and asks its links to stop. True when something still runs for
    // waitForStop; false when nothing did (the stop is then waited for already).
    bool requestStop();
    // On any thread but the session's: waits for the links, the session thread, the end of its
    // run and the file writer's queue, each within its bound. False when the session thread's
    // bound ran out (it still runs). Callers take turns.
    bool waitForStop();
    // Back on the GUI thread after the wait: keeps the camera's global alarm rule (a map only
    // the GUI thread touches) and lets a start asked for meanwhile follow, unless the session
    // thread still runs. With several stops in flight, the last one's finish does this.
    void finishStop();
    // A stop asked for and not finished yet.
    bool isStopping() const { return m_stop.stopping(); }
    void resetSessionState();

    // Address and ports.
    void SetDeviceAddress(const QString &ip, int port) { m_links.setAddress(ip, port); }
    void GetDeviceAddress(QString &ip, int &port) const { m_links.address(ip, port); }
    void SetLocalUdpPort(int port);
    uint16_t localUdpPort() const { return m_udpLoop.localPort(); }

    // Transport flags.
    bool IsConnected() const;
    void SetTempStreamEnabled(int on) { m_udpLoop.setTempStreamEnabled(on != 0); }
    bool IsTempStreamEnabled() const { return m_udpLoop.tempStreamEnabled(); }
    bool IsHaiSiDevice() const;
    void SetReconnectFlag(char on) { m_tcpLoop.setReconnectFlag(on != 0); }
    bool reconnectFlag() const { return m_tcpLoop.reconnectFlag(); }
    void SaveMtsFile(const QString &folder);
    int GetMtsCount() const;

    // ChannelOwnerSession: the packet dispatcher and what the channel reads back.
    void buildMeasureObjects(uint32_t type, const char *data, int length) override;
    void processEventPacket(const char *data, int length) override { m_alarms.processEventPacket(data, length); }
    uint16_t GetDevicePointCount() override;
    double GetReferenceTemp() override;
    HaiSiTcpThead *GetHaiSiTcpThead() override { return &m_commandChannel; }
    UpgradeTcpThread *GetUpgradeTcpThread() const { return m_links.upgradeServer(); }

    void SetReferenceTemp(double celsius);

    // The window's play settings; the play thread reads what to show on its own thread.
    void SetPlayerSettings(const PlayerSettings &settings);
    PlayerSettings GetPlayerSettings() const;
    PlaySourceFlags GetPlaySourceFlags() const override;

    // Hand-over of measurement objects between the overlay and the camera. Kind 1 sends
    // them through the command channel at once, in list (deletions: ascending) order.
    void SetMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                      const std::vector<RectInfo> &rects);
    void DeleteMtObjects(const std::set<int> &points, const std::set<int> &lines, const std::set<int> &rects);
    // The published camera table for the overlay: objects switched on and inside the image;
    // the others are switched off in the published table.
    void GetMtObjectsForView(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                             std::vector<RectInfo> &rects);
    // Fills the item's measurement record from the published camera record of its index when
    // the positions agree within one pixel on each axis; false (item unchanged) otherwise.
    bool GetDevicePointInfo(PointInfo &item) const;
    bool GetDeviceLineInfo(LineInfo &item) const;
    bool GetDeviceRectInfo(RectInfo &item) const;
    void SetMtObjectsChanged(int changed) { m_measurement.flags().mtObjectsChanged.store(changed != 0); }
    bool IsMtObjectsChanged() const { return m_measurement.flags().mtObjectsChanged.load(); }
    // Removes the indexes whose camera record exists and is switched off.
    void PruneMtObjects(QMap<int, PointInfo> &points, QMap<int, LineInfo> &lines, QMap<int, RectInfo> &rects) const;
    void checkRealInfo(const char *data, int length);
    void storeRawFrame(const char *data, int length);
    // Adds measurement-stream frames to the window's statistics unless they are suspended.
    void addFrameStats(int bytes, int frames, int width, int height);

    // ".seq" recording: every stored raw frame goes to the recorder as a measurement block
    // while it runs. The path names the first file; its folder takes the recording.
    void StartSeqRecording(const QString &path) { m_recordings.start(path, decoder()); }
    bool IsSeqRecording() const { return m_recordings.isRecording(); }
    void StopSeqRecording() { m_recordings.stop(); }
    // For the window: the recorder announces finished files (signalAdd2History).
    SeqVideoThread *GetSeqRecorder() { return &m_recordings.recorder(); }

    // The last published measurement state; the getters below read it.
    std::shared_ptr<const MeasurementSnapshot> measurementSnapshot() const { return m_measurement.snapshot(); }
    // Getters for the GUI thread.
    void GetImageSize(int &width, int &height) const;
    void GetImgInfo(MT_IMG_INFO *out) const;
    void GetImgInfoAndCount(MT_IMG_INFO *info, MtObjectCount *count) const;
    void GetRealInfoHead(uint8_t out[108]) const;
    // The range-and-lens part of the last real-time information; zeros while it carries none.
    void GetStallLensInfo(MT_STALL_LENS_INFO *out) const;
    // The overlay's measured items, carried by the radiometric pictures the session saves.
    void SetImageMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                           const std::vector<RectInfo> &rects);
    // The markers the camera reported for a preset (kind 1); false while it reported none.
    bool TakeMtObjects(PresetMarkers &out) const;
    MtObjectCount GetObjectCount() const;
    bool GetPublishedObjects(std::vector<MT_POINT> &points, std::vector<MT_LINE> &lines, std::vector<MT_RECT> &rects) const;
    bool GetLastDevicePoint(MT_POINT &out) const;
    bool GetDevicePointTemper(int index, float &out) const;
    int GetRawFrameCount() const { return m_measurement.flags().rawFrameCount.load(); }
    bool HasNewMtData() const { return m_measurement.flags().hasNewMtData.load(); }
    QByteArray GetMtParamData() const;
    QByteArray GetStoredRawFrame() const;
    void SetAnalysisBusy(bool busy) { m_measurement.flags().analysisBusy.store(busy); }

    // Statistics of the UDP pass, for the window's counters and the tests.
    using UdpStats = SessionUdpLoop::Stats;
    UdpStats udpStats() const { return m_udpLoop.stats(); }
    // The session's file writer (its drop and completion counts, for the tests).
    const SessionWriter &writer() const { return m_writer; }
    // UDP passes begun (counted once the pass has reset the session state).
    int runningPasses() const { return m_udpLoop.passes(); }

public slots:
    void slot_Passfirewall(int port);
    void slot_EnableMutiDataThread(bool on);
    void slot_ResDspConfig();
    void slot_GoToSdCard();
    // Connection state of the measurement TCP socket (device kind 0).
    void slotPyranoConnected() { m_tcpLoop.onConnected(); }
    void slotPyranoDisconnected() { m_tcpLoop.onDisconnected(); }
    void errorOccurr(QAbstractSocket::SocketError error) { SessionTcpLoop::logSocketError(error); }
    void slot_stateChanged(QAbstractSocket::SocketState state) { m_tcpLoop.logState(state); }
    // Human-detection capture: a snapshot of the tile, and its recorder switched on or off.
    void CaptureHumanImage();
    void CaptureHumanVideo();

signals:
    void signalAdd2History(QString path);
    void signalAgcModeAndHistMaxMinTemper(int mode, float max, float min);
    void signalImgMaxMinTemper(float max, float min);
    void signal_updateRulerIndex(int rule);
    void signal_UpdateStallValue(float min, float max);
    void signal_UpdateTempObj2View();
    void signal_RefreshPresetMarkers(int preset);
    void signal_queue_DevicePresetMarkers();

    // ---- Camera commands: measurement, image and stream settings, PTZ, presets, cruise ----
    // (PyranoThreadCommands.cpp; the sinks in SessionControl, presets and cruise in SessionPtz).
    // Each goes to the command sink of the device kind: kind 1 through the command channel,
    // kind 0 as a pending request or a frame in `commandQueue` for the measurement loop, kind 2
    // not at all.
public slots:
    void SetEmissivity(float emissivity);
    void SetReflTemp(float celsius);
    void SetDistance(float metres);
    void SetRelativeHumidity(float fraction);
    void slotSetTempRevise(float revise);
    void SetAtmosphericTemp(float) {}
    void SetExtOpticsTemp(float) {}
    void SetExtOpticsTrans(float) {}
    void slot_LocalParams_Point(int index, int emissivityX1000, float reflTemp, int distanceX10);
    void slot_LocalParams_Line(int index, int emissivityX1000, float reflTemp, int distanceX10);
    void slot_LocalParams_Rect(int index, int emissivityX1000, float reflTemp, int distanceX10);
    void slot_SaveConfig();
    void SetStallIndex(int index);
    void SetImageMode(int mode);
    void Send_GuoLuDingzhi(unsigned char a, unsigned char b, unsigned char c, unsigned char d, unsigned int value,
                           float first, float second);
    void debugSynchronize();
    void ShowGrayAndPot();
    void slot_imgMode(int value);
    void slot_imgEffect(int value);
    void slot_imgContrast(int value);
    void slot_imgBrightness(int value);
    void slot_imgCscAttr(int a, int b);
    void slot_imgDciParam(int a, int b, int c, int d);
    void slot_SetIdeValue(int value);
    void slot_imgIDE(bool on);
    void slot_SetLocalTime();
    void MovePtz(PTZ_Move op, int address, int speed);
    void Do_Preset_PD(PTZ_Move op, int address, int preset);
    void SetBaud(int baud);
    void slot_DoCrusiePath(int path);
    void slot_timerDone_CruiseEnable(bool on);
    void slot_timerDone_Cruise();
    // One-click measurement settings: emissivity, reflected temperature, distance, temperature
    // revise, humidity (fraction), raw frame rate, transmittance; or the first three only.
    void slot_OneClickSettingSetting(float emissivity, float reflTemp, float distance, float revise, float humidity,
                                     float rawFps, float transmittance);
    void slot_OneClickSettingSetting(float emissivity, float reflTemp, float distance);

public:
    void SetHighTempProtectPara(int enable, int stall, float tempA, float tempB, int mode);
    void SetHighTempretureFreset();
    // False when the frame was not queued (thread stopped, queue full).
    bool SendUpgradeFile(char *bytes, int length);
    void RestoreDefaultConfig(char value);
    void RestoreDspDefaultConfig();
    void ClearPolyLimit();
    // Measurement-channel polygons, one entry per drawing object in list order: the vertices
    // of a polygon in view pixels, or an empty list for an object that is not a polygon.
    void WriteFileToSd();
    void SetLocalTimeHaiSi();
    void TestAlarmIn();
    void TestAlarmOut();
    void TestMotorAf();
    void TestMotorLens();
    void Set_StreamPro_RawFrameRate(int fps);
    void StopDataLinks() { m_links.stopDataLinks(); }
    void SendLimitPolygons(const QList<QVector<QPoint>> &objects, int viewWidth, int viewHeight)
    {
        m_control.sendLimitPolygons(objects, viewWidth, viewHeight);
    }
    void SetColorRule(int palette);
    void SetDspSenseRectRatio(float a1, float b1, float a2, float b2);
    void SaveColorRuler();
    void SendVirtualKey(int key);
    void TransMtsFile();
    void AutoFocus();
    void FocusNear();
    void FocusFar();
    void GuiMenuLayout(bool on);
    void GetDeviceInfo();
    void Cmd_RebootDsp();
    void Cmd_Reboot();
    void Cmd_SaveNetInfo(const unsigned char *netInfo13);
    void Cmd_SetAccount(const unsigned char *account64);
    void sendRawFps(float fps);
    void ResetMtAllParameter();
    void SetOpticalTransmittance(float value);
    void sendVideoFps(int fps);
    void sendBitRateStall(int value);
    void SetUdpRecvPort();
    void DoZero();
    void SetAgcModeAndHistMaxMinTemper(int mode, float max, float min);
    void SendRailUnitCmd(int value, int address);
    void DoPresetPelcoD(int op, int address, int preset);
    void SetPtzSpeed(float speed) { m_ptz.setSpeed(speed); }
    void DoCruisePathIf(int path, bool enable) { slot_DoCrusiePath(enable ? path : -1); }
    int GetCurrentCruisePath() const { return m_ptz.cruisePath(); }
    void SetCurrentCruisePath(int path) { m_ptz.cruise().pathIndex.store(path); }
    CruiseRunner &cruise() { return m_ptz.cruise(); }
    int lastCruisePath() const { return m_ptz.lastCruisePath(); }
    bool GetPresetMarkers(int preset, PresetMarkers &out) const;
    // ONVIF presets: go to or save a preset the device lists, as a job on the device's ONVIF
    // queue; returns at once.
    void runPtzAsync(int op, int preset);

    // What the measurement loop sends next (device kind 0).
    CmdPacketRing &commandQueue() { return m_control.commandQueue(); }
    SessionRequests &pendingRequests() { return m_control.pendingRequests(); }
    // The serial tunnel's request code for this device kind.
    uint32_t tunnelCommand() const;

    // Where this session's commands go: the sink of the decoder's present device kind.
    CameraCommands &commands() const override;
    // A session being stopped counts as stopped, as it did when its stop waited.
    bool sessionRunning() const override { return isRunning() && !isStopping(); }

private:
    void storeLocalParams(int type, int index, int emissivityX1000, float reflTemp, int distanceX10);

    friend class SessionPtz; // posts ONVIF presets to the bound device record
    // First, so every part below can read them from its construction on: whether the session
    // runs and its pacing; what the window attached to it.
    SessionRunState m_run;
    SessionAttachments m_attached;
    // The channel sink only keeps a reference to the channel declared below.
    SessionControl m_control{*this, m_commandChannel};
    SessionPtz m_ptz{*this};

    // Display settings, data-link parameters, serial lines, OSD and face boxes
    // (PyranoThreadSettings.cpp; the links in SessionLinks).
public slots:
    void slot_ChangeLenCoff(int value);
    void UpdateCruise2Device();

public:
    // Play-settings record and link transports; the program-wide play-settings switch is
    // cleared, the links keep their fixed transports and rates for temperature and JPEG.
    void SetDataLinkParams(const PlayerSettings &settings, bool rawFrameOverTcp);
    void SendFaceRects(const QJ_SENSE_RECT *rects, int count);
    // Bytes as hexadecimal texts, one per entry, for the camera's serial lines.
    void WriteDataToRs232(const QStringList &bytes);
    void WriteDataToRs485(const QStringList &bytes);
    void SetOsdTimeDisplay(char on);
    void SetOsdNameDisplay(char on);
    // The data links, for the window's settings and the tests.
    MutiDataThread *rawFrameLink() const { return m_links.rawFrameLink(); }
    MutiDataThread *temperatureLink() const { return m_links.temperatureLink(); }
    MutiDataThread *jpegLink() const { return m_links.jpegLink(); }
    // Temperature unit of the radiometric picture record (from the camera's DSP settings).
    int GetImageTempUnit() const;

private:
    // ---- end of camera commands ----

    // ---- Kind-0 measurement session (SessionTcpLoop) and the face camera ----
public:
    void SetTcpTiming(const TcpSessionTiming &timing) { m_tcpLoop.setTiming(timing); }
    void SetSpecialDebug(bool on) { m_tcpLoop.setSpecialDebug(on); }
    // Queues every enabled object's values into the data-flow store while on.
    void SetAutoSaveDataFlow(bool on) { m_tcpLoop.setAutoSaveDataFlow(on); }
    void SetDataFlowStore(DataBaseThread *store) { m_tcpLoop.setDataFlowStore(store); }
    // Raw-frame capture of the next frame to `path` (device kind 0).
    void SaveRawFrame(const QString &path) { m_recordings.saveRawFrame(path); }
    // Face boxes for this window's thermal camera (sense rectangles, device kind 1 only).
    HalvoCamera &halvoCamera() { return m_control.halvoCamera(); }
    // Passes of the kind-0 loop that processed a measurement reply (for the tests).
    int processedReplies() const { return m_tcpLoop.processedReplies(); }
    int tcpReceives() const { return m_tcpLoop.receives(); }

signals:
    void logMsg(QString text);
    void signal_requestReconnectDevice_Mt();

private:
    friend class SessionTcpLoop; // stores each reply through the measurement part
    void storeTcpObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                         const std::vector<RectInfo> &rects)
    {
        m_tcpLoop.storeObjects(points, lines, rects);
    }
    void storeTcpDeletions(const std::set<int> &points, const std::set<int> &lines, const std::set<int> &rects)
    {
        m_tcpLoop.storeDeletions(points, lines, rects);
    }

    SessionTcpLoop m_tcpLoop{*this};
    // ---- end of kind-0 measurement session ----
    // ---- Alarms, raw-frame analysis, event packets and alarm capture, diagnostic dumps ----
    // (forwarded to SessionAlarms, SessionAnalysis, SessionRecordings and SessionDiagnostics).
    // Hold-offs, mutes and holds read the session clock.
public:
    using AlarmRequest = SessionAlarms::AlarmRequest;
    using AlarmObject = SessionAlarms::AlarmObject;
    static constexpr AlarmObject AlarmPointObject = SessionAlarms::AlarmPointObject;
    static constexpr AlarmObject AlarmLineObject = SessionAlarms::AlarmLineObject;
    static constexpr AlarmObject AlarmRectObject = SessionAlarms::AlarmRectObject;

    void SetClock(std::shared_ptr<const SessionClock> clock);
    // The measurement loop of device kind 0 takes a pending request (clearing its flag).
    bool takeAlarmRequest(AlarmObject type, AlarmRequest &out) { return m_alarms.takeRequest(type, out); }
    bool isAlarmRequestPending(AlarmObject type) const { return m_alarms.isRequestPending(type); }
    Q_INVOKABLE bool FindAlarm(const MT_POINT *points, int pointCount, const MT_LINE *lines, int lineCount,
                               const MT_RECT *rects, int rectCount) const
    {
        return SessionAlarms::findAlarm(points, pointCount, lines, lineCount, rects, rectCount);
    }
    Q_INVOKABLE bool FindHighAlarm(const MT_RECT *rects, int count) const { return SessionAlarms::findHighAlarm(rects, count); }
    Q_INVOKABLE bool IsImageAlarming() const { return false; }
    Q_INVOKABLE void AfterAlarm(bool raised) { m_alarms.afterAlarm(raised); }
    void GetGlobalMtAlarm(GlobalMtAlarm &out) const { out = m_alarms.globalAlarm(); }
    // The global rule of device kind 0, run after every measurement reply of its loop.
    void runGlobalAlarm() { m_alarms.runGlobalAlarm(); }
    // The camera-reported alarms of device kind 1, run at the end of every real-time packet.
    void checkCameraAlarms() { m_alarms.checkCameraAlarms(); }
    // Hands a raised object or whole-picture alarm to the alarm push sink, when one is installed.
    void forwardAlarmPush(const MT_IMG_INFO &info, bool imageAlarm) { m_alarms.forwardPush(info, imageAlarm); }
    bool isPopUpMuted() const { return m_alarms.isPopUpMuted(); }
    bool isWarningDialogOpen() const { return m_alarms.isWarningDialogOpen(); }
    bool alarmOutputOn() const { return m_alarms.alarmOutputOn(); }
    int ioAlarmHoldSeconds() const { return m_alarms.ioHoldSeconds(); }
    int alarmCaptureHold() const { return m_alarms.captureHold(); }
    // Ends the capture hold-off once it has run out (the session loop calls it every pass).
    void expireAlarmCaptureHold()
    {
        const qint64 now = m_run.clock().nowMs();
        m_alarms.expireCaptureHold(now);
        m_recordings.expireRawSave(now);
    }
    // The dialogs and the alarm-output command of the layers above that this session opens and
    // sends; its owner hands them over right after making it (GUI thread).
    void setAlarmPeers(const SessionAlarmPeers &peers) { m_alarms.setPeers(peers); }
    const SessionAlarmPeers &alarmPeers() const { return m_alarms.peers(); }
    // The HTTP alarm-output job body (run on a pool thread by whoever wants it).
    void alarmOutputJob(bool on, const QString &deviceIp, const QString &user, const QString &password) const
    {
        m_alarms.alarmOutputJob(on, deviceIp, user, password);
    }

    // Raw-frame analysis on the caller's thread: whole image, then at most 10 spots, lines
    // and boxes, whose records are written in place.
    void analyseRawFrame(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects)
    {
        m_analysis.analyseRawFrame(points, lines, rects);
    }
    QPair<int, int> GetRawFrameSize() const { return m_analysis.rawFrameSize(); }
    void SetProbePoint(double xRatio, double yRatio, bool enable) { m_analysis.setProbePoint(xRatio, yRatio, enable); }
    void analyseProbePoint() { m_analysis.analyseProbePoint(); }
    bool IsAnalysisBusy() const { return m_measurement.flags().analysisBusy.load(); }

    // The camera's last motion-area configuration (664 bytes).
    QByteArray GetEventIni() const { return m_alarms.eventIni(); }
    bool IsRawSavePending() const { return m_recordings.isRawSavePending(); }

    void DumpCameraReport() { m_diagnostics.dumpCameraReport(); }
    void DumpMtValues() { m_diagnostics.dumpMtValues(); }
    void ExportMtCsv(const QString &prefix) { m_diagnostics.exportMtCsv(prefix); }
    MtSnapshotRecord *GetSnapshotRecord() { return m_measurement.snapshotRecord(); }
    // The measurement log's sample: copies the image information of the last section into
    // `out` and returns true once per section received since the previous call.
    bool TakeLogSample(MT_IMG_INFO *out);

public slots:
    void slot_AlarmPoint(int index, int guiMode, float high, float low)
    {
        m_alarms.storeRequest(AlarmPointObject, index, guiMode, high, low);
    }
    void slot_AlarmLine(int index, int guiMode, float high, float low)
    {
        m_alarms.storeRequest(AlarmLineObject, index, guiMode, high, low);
    }
    void slot_AlarmRect(int index, int guiMode, float high, float low)
    {
        m_alarms.storeRequest(AlarmRectObject, index, guiMode, high, low);
    }
    void slot_SetImageAlarm(int guiMode, float high, float low) { m_alarms.sendImageAlarm(guiMode, high, low); }
    void slot_glogalMtAlarm(int mode, float high, float low);
    void slot_SoundAlarmOpen(bool on) { SessionAlarms::playSound(on); }
    void slot_TimerProcessPopUp() { m_alarms.clearPopUpMute(); }
    void slot_StopPopUp(int seconds) { m_alarms.mutePopUp(seconds); }
    void slot_timerDone_CruiseDialog() { m_alarms.openWarningDialog(); }
    void slot_Do_AlarmOut(bool) {}
    void slot_StopAll_GuiDao() { m_alarms.stopRailUnits(); }
    void slot_humanIOAlarm(bool on) { m_alarms.humanIoAlarm(on); }
    void slot_AlarmCapture() { m_alarms.alarmCapture(); }
    void GetRawFrame(const QString &path) { m_recordings.requestRawFrame(path); }
    // A radiometric picture of a temperature alarm (type 0 the whole picture, 1 an object):
    // announced for the temperature log once it is on disk.
    void requestAlarmPicture(const QString &path, int type, float max)
    {
        m_recordings.requestAlarmPicture(path, type, max);
    }
    void slot_ShowDlg_MtAlarm() { m_alarms.showMtAlarmDialog(); }
    void slot_Do_AdditionalTasks() { m_alarms.showAdditionalTasks(); }
    // The window decoder's picture enhancement (PyranoThreadReaders.cpp).
    void slot_setEnhanceCoeff(int coeff);
    void slot_setUseEnhanceCoeff(bool on);

public:
    bool HasDecoder() const;
    bool IsRawStreamMode() const;
    bool IsUseEnhanceCoeff() const;
    bool sessionStarted() const override { return m_run.running(); }

    // CameraSession and the views it hands out: the pages' names for the members above.
    QObject *sessionObject() override { return this; }
    bool usesCommandChannel() const override { return IsHaiSiDevice(); }
    const MeasurementReader &measurements() const override { return *this; }
    SessionSettings &settings() override { return *this; }
    PictureEnhancement &picture() override { return *this; }
    EventAreaRecords &eventAreas() override { return *this; }
    void deviceAddress(QString &ip, int &port) const override { GetDeviceAddress(ip, port); }
    UpgradeTcpThread *upgradeServer() const override { return GetUpgradeTcpThread(); }
    void setCruisePathIndex(int path) override { SetCurrentCruisePath(path); }
    bool takeLogSample(MT_IMG_INFO *out) override { return TakeLogSample(out); }

private:
    void imageSize(int &width, int &height) const override { GetImageSize(width, height); }
    void imageInfo(MT_IMG_INFO *out) const override { GetImgInfo(out); }
    void setDistanceMetres(float metres) override { SetDistance(metres); }
    void setHumidityFraction(float fraction) override { SetRelativeHumidity(fraction); }
    void setAllMeasurementValues(float emissivity, float reflTemp, float distance, float revise, float humidity,
                                 float rawFps, float transmittance) override;
    void sendLimitPolygons(const QList<QVector<QPoint>> &objects, int viewWidth, int viewHeight) override
    {
        SendLimitPolygons(objects, viewWidth, viewHeight);
    }
    void clearLimitPolygons() override { ClearPolyLimit(); }
    void setRawLinkFrameRate(int fps) override { Set_StreamPro_RawFrameRate(fps); }
    void stopDataLinks() override { StopDataLinks(); }
    bool hasPictureDecoder() const override { return HasDecoder(); }
    bool showsRawStream() const override { return IsRawStreamMode(); }
    bool enhanceCoeffUsed() const override { return IsUseEnhanceCoeff(); }
    void setEnhanceCoeff(int coeff) override { slot_setEnhanceCoeff(coeff); }
    void setUseEnhanceCoeff(bool on) override { slot_setUseEnhanceCoeff(on); }
    void setLensCoefficient(int value) override { slot_ChangeLenCoff(value); }
    QByteArray eventAreaRecord() const override;
    QByteArray extendedEventAreaRecord() const override;
    void onEventAreaRecord(QObject *context, std::function<void()> react) override;
    void onExtendedEventAreaRecord(QObject *context, std::function<void()> react) override;

signals:
    void signal_CruiseDialg(bool on);
    void signal_SoundAlarmOpen(bool on);
    void signal_requestStartRecording(int kind, QString path);
    void signal_StartRecordAlarmVideo(int kind, int value);
    void signal_queue_EventIni();
    void signal_queue_EventIniPlus();
    void signalUpdatePtTemp(QPointF ratio, float celsius);
    // An event warning of this window: the argument is its position in the layout.
    void signalAlarmVideoMax(int window);

private:
    bool anyRawFrameWanted() const;

    friend class SessionAlarms;      // read the measurement snapshot
    friend class SessionAnalysis;    // and write the measured image into the state
    friend class SessionRecordings;  // save the measured image
    friend class SessionMeasurement; // the packets' effects on the recorder, tile and channel
    friend class SessionUdpLoop;     // the session thread's loop and the dispatcher
    SessionAlarms m_alarms{*this};
    SessionDiagnostics m_diagnostics{*this};
    SessionAnalysis m_analysis{*this};
    // ---- end of alarms, analysis, events and dumps ----

    // ---- Small queries and setters of the window controller and the pages, and the
    // reply scanner (PyranoThreadQueries.cpp) ----
public:
    // The picture size the camera reported; -1 each until then.
    void GetMtImageSize(int &width, int &height) const { GetImageSize(width, height); }
    // The note of the session's radiometric picture; false while the session is not running.
    bool GetImageNote(QString &out) const;
    // The note kept with the session's radiometric picture (what it was taken of).
    void SetImageNote(const QString &note);
    // Whether the window's video tile records.
    bool IsTileRecording() const;
    // The window's position in the layout, which the event warnings hand back.
    void SetEventTextLanguage(int value) { m_attached.setWindowIndex(value); }
    int GetEventTextLanguage() const { return m_attached.windowIndex(); }
    void SetWindowIndex(int index) { SetEventTextLanguage(index); }
    QByteArray GetEventIniPlus() const { return m_alarms.eventIniPlus(); }
    // Logs a warning line per set bit of the camera's two event flag bytes, named from the
    // area names of the stored extended event record, and reports the window when one was set.
    void logEventWarnings(const uint8_t *flags) { m_alarms.logEventWarnings(flags); }
    // The folder of the stream session's frame record, and its buffer of frames.
    void SetMtcRecordDir(const QString &dir);
    QString GetMtcRecordDir() const;
    QPair<int, int> GetMtcFrameSize() const { return qMakePair(-1, -1); }
    MtcFrameRing &mtcRecordRing() { return m_recordings.mtcRecordRing(); }
    // Takes the next recorded frame into `buffer` (room for 640 x 480 x 2 bytes) when it is
    // exactly that size; `width` and `height` are set to 640 and 480 in any case.
    bool GetRawFrameCopy(char *buffer, int &width, int &height);
    // Whether an item lies beyond the raw frame the camera's command channel reported.
    bool HasObjectsOutsideRawFrame(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                   const std::vector<RectInfo> &rects) const;
    bool IsMeasurementClientDevice() const { return deviceKind() == 0; }
    // The pan-tilt head's serial settings in the bound device record.
    void SetPtzSerialParams(int baud, int address, int protocol, int railAddress);
    // Scans a buffer of device replies (0xFF 0x81 frames) and keeps a whole one's block in the
    // bound device record.
    void scanDeviceReply(const char *data, int length);

public slots:
    void slotNewDataArraive();
    void slotReadTcp();
    void slotPyranoReadyRead();

public:
    bool newDataArrived() const { return m_tcpLoop.newDataArrived(); }
    bool tcpDataReady() const { return m_tcpLoop.tcpDataReady(); }
    bool readyReadSeen() const { return m_tcpLoop.readyReadSeen(); }

    // ---- end of small queries ----

protected:
    void run() override;

private:
    int openUdpSocket();
    void runUdpSession(int fd);
    bool sleepWhileRunning(int steps, int stepMs);
    char *discardBuffer() { return m_udpLoop.discardBuffer(); }
    void startFaceCamera();
    void runSessions();
    int openChannelAndStream();
    void runPass(int &udpFd, bool firstPass);
    void restoreGlobalAlarm();
    void keepGlobalAlarm();
    // What a stop leaves to the GUI thread once it has been waited for.
    void completeStop();
    void deferStart();
    void prepareRun();
    SessionDecoder *decoder() const { return m_attached.decoder(); }
    int deviceKind() const;

    SessionRecordings m_recordings{*this};

    // The stop in steps: stops in flight, the alarm rule still to keep, a start kept for later.
    SessionStop m_stop;

    // Radiometric pictures and MTS chunks are written here, in order; finished when the
    // session stops.
    SessionWriter m_writer{QStringLiteral("Reruvere-VID: session")};

    // The measurement state, published to the GUI thread as snapshots; the UDP loop and the
    // packet dispatcher.
    SessionMeasurement m_measurement{*this};
    SessionUdpLoop m_udpLoop{*this};

    HaiSiTcpThead m_commandChannel;
    // After the channel: the links go first when the session is destroyed.
    friend class SessionLinks; // starts the channel only while the session runs
    SessionLinks m_links{*this, m_commandChannel};
};
