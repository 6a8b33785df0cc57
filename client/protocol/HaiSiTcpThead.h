#pragma once

#include "CDeviceData.h"
#include "ChannelConnection.h"
#include "ChannelOwnerSession.h"
#include "ChannelRecordStore.h"
#include "ChannelTiming.h"
#include "DeviceRecords.h"
#include "DeviceSearchInfo.h"
#include "DspRecords.h"
#include "MeasureRequests.h"
#include "MtRecords.h"
#include "PresetMarkers.h"
#include "PtzMove.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QTextStream;

// The camera's alarm rule number, passed through as a 32-bit value.
using ALARM_TYPE = uint32_t;

// Baud-rate code of the camera's second serial port (the caller's enumeration index).
using QJ_COM_BAND = int;

// The TCP command channel to one camera of the maker's own line. Its thread runs a
// ChannelConnection to the camera's command port (connect, heart-beat, send queue, reassembly,
// reconnection) and, on its behalf, greets the camera and dispatches every reply.
//
// Request operations may be called from any thread: they only frame a request and append it
// to the send queue. The channel thread alone writes the socket, runs the reply dispatch and
// emits the signals. The device records are kept in a ChannelRecordStore: written by the
// dispatch, read through the getters as copies.
class HaiSiTcpThead : public QThread
{
    Q_OBJECT
public:
    static constexpr int kReadChunk = ChannelConnection::kReadChunk;
    static constexpr int kStartTimeStamps = ChannelRecordStore::kStartTimeStamps;

    explicit HaiSiTcpThead(QObject *parent = nullptr);
    ~HaiSiTcpThead() override;

    // Intervals; set before the thread starts.
    void setTiming(const ChannelTiming &timing);
    ChannelTiming timing() const;

    // Lifecycle and binding. Start the channel with startThread, not QThread::start: the run
    // flag is raised there, so any order of start, stop and destruction returns.
    void startThread();
    // Asks the run to end and waits for it within the timing's bound.
    void stopThread();
    // The same in two steps, for a caller that waits elsewhere: the request returns at once;
    // the wait (any thread but the channel's) takes the run's end within the timing's bound,
    // false when the bound ran out (the thread still runs).
    void requestStop() { clearRunFlag(); }
    bool waitForStop();
    bool runFlag() const { return m_link.runFlag(); }
    void setRunFlag(bool run);
    bool isConnected() const { return m_link.isConnected(); }
    // Descriptor of the established command connection, -1 while there is none (diagnostics).
    qintptr socketDescriptor() const { return m_link.socketDescriptor(); }
    void setDeviceAddress(const QString &address, int port);
    QString hostAddress() const;
    void setHostAddress(const QString &address);
    int tcpPort() const { return m_tcpPort.load(); }
    void setTcpPort(int port) { m_tcpPort.store(port); }
    void setLocalUdpPort(uint16_t port) { m_localUdpPort.store(port); }
    uint16_t localUdpPort() const { return m_localUdpPort.load(); }
    void setDeviceRecord(const PtrDeviceData &record);
    PtrDeviceData deviceRecord() const;
    bool isSecondStream() const;
    void setOwnerSession(ChannelOwnerSession *session) { m_ownerSession.store(session); }
    void setImageSize(int width, int height);
    void imageSize(int *width, int *height) const;
    bool heartBeatEnabled() const { return m_link.heartBeatEnabled(); }
    void setHeartBeatEnabled(bool enabled) { m_link.setHeartBeatEnabled(enabled); }
    int lastColorRule() const { return m_lastColorRule.load(); }
    void setLastColorRule(int rule) { m_lastColorRule.store(rule); }
    int spareValue() const { return m_spareValue.load(); }
    void setSpareValue(int value) { m_spareValue.store(value); }
    bool rawStreamSetupPending() const { return m_rawStreamSetupPending.load() != 0; }

    // Unframed bytes written through the command connection in one piece by the link.
    // False for null or empty data.
    bool writeRawData(const char *data, int length);

    // Connection requests.
    void Send_SetImageAlarm(ALARM_TYPE alarmType, float max, float min);
    void Send_EnableCorrectTable(bool bEnable);
    void Send_DoZero();
    void Send_RawDataSpeed(int speed, int bTcp = 0);
    void Send_SetRawFrameRate(int speed);
    // A radiometric capture needs raw frames: a camera whose record states no raw rate is
    // asked for one a second, at once when the record is known, else by the connect sequence.
    void requestRawFrames();
    void Send_SetUdpPort(unsigned short udpLocalPort);
    void Send_GetAllPresetNames();
    void Send_GetDeviceInfo();
    void Send_ConnectIni();
    void Send_HeartBreak();
    void Send_GetDspConfigPara();
    // Writes the 10-byte heart-beat frame into `cmd` (room for 10 bytes) and 10 into *cmdlen.
    static void Packet_HeartBreak(char *cmd, int *cmdlen);

    // ---- Setting requests: measurement, picture, alarms, PTZ, lens, cruise, serial,
    // data-link, upgrade and test requests. Each frames one request and queues it; none
    // waits for an answer. Unless noted they do nothing while the thread does not run.

    // Measurement parameters of the whole picture.
    void Send_SetImageEmissivity(float ftEmissivity);
    void Send_SetImageBackGroundTemper(float ftBKTemper);
    void Send_SetImageDistant(unsigned int u32Distant); // tenths of a metre
    void Send_SetAtmosphereHumidity(unsigned char u8Hum); // percent
    void Send_SetUserTemperRevise(float ftRevisetemper);
    void Send_SetOpticalTransmittance(float value);
    void Send_SetAllMtParms(float ftEmissivity, float ftBKTemper, float ftDistance, float ftHum, float ftAmbientTemper);
    void Send_SetStallIndex(int index);
    void Send_SetHighTempProtectPara(unsigned int u32enable, unsigned int u32stall, float ftTempA, float ftTempB,
                                     unsigned int u32Time);
    void Send_SetHighTempretureFreset();
    void Send_SetMtResetAllParameter();
    void Send_SetMtParaSave();
    void Send_SetTempUnit(char value); // queued also while the thread does not run

    // Measurement objects. Positions are clamped to the camera's raw frame.
    void Send_SetPointInfoPosition(unsigned short u16PtNo, QJ_POINT stZsPt, short s16Enable);
    void Send_SetReferenceSourcePoint(unsigned short u16PtNo, QJ_POINT stZsPt, short s16Enable, double value);
    void Send_SetLineInfoPosition(unsigned short u16LineNo, QJ_POINT stStartPt, QJ_POINT stEndPt, short s16Enable);
    void Send_SetRectInfoPosition(unsigned short u16RectNo, QJ_POINT stTopLeft, QJ_POINT stDownRight, short s16Enable);
    void Send_SetFlagInfoAttribute(int objType, int index, int u16EmissX1000, float ftBKTemper, int u16DistantX10,
                                   int s16Enable);
    void Send_ClearAllObj();
    void Send_RequestTransRealtimeObjMtInfo(int bSend = 1);
    void Send_TransMtsFile();
    void ShowGrayAndPot();
    // A value in [low, high) stays; else above 10,000 (unsigned) gives 0, from high up gives
    // high - 1, below low stays.
    static int requestClamp(int value, int low, int high);

    // Alarms of spots, lines and boxes.
    void Send_SetPointAlarmInfo(unsigned short u16PtNo, int enAlarmType, float s16UpperTemper, float s16LowerTemper,
                                bool bHighShow, bool bLowShow);
    void Send_SetLineAlarmInfo(unsigned short u16LineNo, int enAlarmType, float s16UpperTemper, float s16LowerTemper,
                               bool bHighShow, bool bLowShow);
    void Send_SetRectAlarmInfo(unsigned short u16RectNo, int enAlarmType, float s16UpperTemper, float s16LowerTemper,
                               bool bHighShow, bool bLowShow);
    void Send_SetAlarmPoint(int index, ALARM_TYPE alarmType, float max, float min);
    void Send_SetAlarmLine(int index, ALARM_TYPE alarmType, float max, float min);
    void Send_SetAlarmRect(int index, ALARM_TYPE alarmType, float max, float min);

    // Picture settings.
    void Send_SetColorRuler(int enColorRuler); // only when it differs from the last palette sent
    void Send_SaveColorRuler();
    void Send_SetAgcModeAndHistMaxMinTemper(int enAgcMode, float ftHistMaxTemper, float ftHistMinTemper);
    void Send_SetImageMode(int imgMode);
    void Send_SetImgMode(int value);
    void Send_SetImgEffect(int value);
    void Send_SetImgGain(int value);
    void Send_SetImgBright(int value);
    void Send_SetImageDDE(bool enable);
    void Send_SetIdeValue(int value);
    void Send_SetMirroring(int index);
    void Send_IsothermSetting(unsigned char u8TempEqualFlag, unsigned char u8TempSectionFlag, unsigned char u8SectGray1,
                              unsigned char u8SectGray2, unsigned int u32TempEqColor, float ftTempEqualMax,
                              float ftTempEqualMin);
    void Send_GuiMenuLayout(bool value); // queued also while the thread does not run
    void Send_VirtualKey(int virtualKeyBorderValue);

    // Lens.
    void Send_AutoFocus();
    void Send_FocusNear();
    void Send_FocusFar();
    void Send_AbsulteFocus(unsigned short value);
    void Send_SetDspZoomType(char data);
    void Send_SethaiSiZoomType(char *data, int len); // no request of this camera line
    void Send_KetrowSwitchView(char data);
    void Send_KetrowEnableBestPos(char data);
    void Send_KetrowMemoryCurView(char data = 1);
    void Send_KetrowSaveConfig();

    // Pan-tilt heads and serial ports. `COMMAND` is the caller's serial tunnel request code.
    void Send_MovePtz_PelcoD(int COMMAND, PTZ_Move ptzMove, int addrCode, int speed);
    void Send_DoPresetPD(int COMMAND, PTZ_Move ptzMove, int addrCode, int preset);
    void Send_RS485(const char *data, int len);
    void Send_SetUart2Output(const char *data, int len);
    void Send_SetBaud(int baud);
    void Send_SetUart2Baud(QJ_COM_BAND zsComBand);
    void Send_SetRS485Attr(int baud, int addr);
    void Send_SetRS232Attr(int baud);
    // The housing answers with RES_SET_KoreanDambira (signal_queue_koreanCustomRet); callers
    // must not wait for it.
    void Send_SetKoreanDambira(const char *data, int len);

    // Cruise paths and timed tours.
    void Send_GetCruisePath(int value);
    void Send_SetCruisePath(const PTZ_NET_CRUISEPOINT_t *pCruise);
    void Send_DoCrusiePath(int index); // zero-based; -1 stops the cruise
    void Send_GetCruiseState();
    void Send_GetPcData();
    void Send_SetPcData(); // no request of this camera line
    void Send_GetPtzSchedule();
    void Send_SetPtzSchedule(const QByteArray &array);

    // Data links, firmware upgrade, serial lines, rail units and production tests.
    void Send_SetDataStreamAttr(int kind, int open, int transport, int frameRate, int port); // queued always
    // The same frame written to `out` (room for 16 bytes) with its length; nothing queued.
    static void Packet_SetDataStreamAttr(char *out, int *outLength, int kind, int open, int transport,
                                         int frameRate, int port);
    void Send_BeginUpgrade(uint16_t port, uint32_t fileSize);
    void Send_StopUpgrade();
    void sendDeviceCruisePath();
    void Send_WriteFileToSd();
    void Send_TestAlarmIn();
    void Send_TestAlarmOut();
    void Send_TestMotorAf();
    void Send_TestMotorLens();
    void Send_WriteDataToRs232(const QStringList &bytes);
    void Send_WriteDataToRs485(const QStringList &bytes);
    void Do_Preset_Tarvik(uint32_t code, int op, int address, int preset); // queued always
    void Send_RailUnitCmd(uint32_t code, int type, int address);
    // Frames waiting in the send queue (diagnostics).
    int queuedRequests() const { return m_link.queuedRequests(); }
    // ---- End of setting requests.

    // ---- Device, network, video, OSD, preset-marker, event, alarm-output and DSP requests ----
    // Each frames one request and queues it; nothing is sent while the thread does not run,
    // unless its comment says otherwise.

    // Device record, address, account and restart.
    void Send_GetDevInfo();
    // The caller's bytes (an imported device-configuration file); null, empty or
    // over-long payloads are refused.
    // True once the request is queued.
    bool Send_SetDevInfo(char *pDevInfo, int len);
    // 13 bytes: address, subnet mask, gateway (4 bytes each, first octet first), DHCP flag.
    void Send_SetIpAddr(const unsigned char *dataNetInfo);
    // The 64-byte account block, unchanged; never logged.
    void Send_SetUserAndPassWord(const unsigned char *account);
    void Send_Reboot();
    void Send_RebootDsp();
    bool Send_RestoreDefaultConfig(char data);
    void Send_RestoreDspDefaultConfig();
    void Send_Glintora2Zephar();

    // Clock, ports, link and upload. The clock is the computer's local time unless a test
    // sets its own.
    using LocalClock = std::function<QDateTime()>;
    void setLocalClock(LocalClock clock);
    void Send_SetLocalTime();
    void Send_SetCameraSendTimeout(unsigned short value);
    void Send_GetRunTimeInfo(char index);
    void Send_GetStartTimeStamp(char data);
    void Send_TransferJsonNetConfig();
    void Send_SetJsonNetConfig(QByteArray &byteArray);
    void Send_SetCalibrationSettings(unsigned char index, unsigned short time);
    void Send_EnableOnvifAlarm(int value);
    void Send_GetOnvifAlarm();
    // A ready frame of a firmware file, queued as it is, whether or not the thread runs.
    // False when the queue refused it (full, too long, empty): the caller sends it again.
    bool SendUpgradeFile(char *pMem, int len);

    // Heating of the lens window.
    void Send_SetHeatingAttr(const HEATING_INFO *heatingInfo);
    void Send_SetHeatingAttr(int nMode, int nFastHeating, int nDsiplay, int nTempLow, int nTempHigh);
    void Send_Heat(bool bEnable);

    // Video streams and picture colour; the setters carry the selected stream's type.
    void Send_GetVideoConfig();
    void Send_GetImageConfig();
    void Send_GetRawFrameConfig();
    void Send_SetVideoEncodePerformance(int index);
    void Send_SetVideoFrameRate(int nVideoFrameRate);
    void Send_SetVideoBitRateType(int index);
    void Send_SetVideoBitRate(int nVideoBitRateIndex);
    void Send_SetImageCscAttr(int valueBrightness, int valueContrast);
    void Send_SetImageDciParam(int bEnable, int darkenGain, int contrastGain, int brightGain);

    // OSD lines and firmware record.
    void Send_GetOsdConfig();
    // Writes the tag into the caller's record, then sends its four lines in order.
    void Send_SetOsdConfig(OSD_CONFIG *pOSD_CONFIG);
    void Send_GetFirmwareInfo();
    // Sends the kept firmware record back with the video format (0 or 1) changed.
    void Send_SetFirmwareInfo(int videoFormat);

    // Preset markers kept on the camera as a JSON document.
    static QByteArray Marker2Json(int preset, QString strName, const std::vector<PointInfo> &vecPointInfos,
                                  const std::vector<LineInfo> &vecLineInfo, const std::vector<RectInfo> &vecRectInfos,
                                  const MT_IMG_INFO &mtImgInfo);
    bool Json2Marker(PresetMarkers &presetMarkers, QByteArray &byteJson);
    // The markers the camera last reported for one of its presets: stored, then announced
    // with signal_queue_DevicePresetMarkers. The copy is false while no preset (number 1
    // or above) has been reported.
    void storeDevicePresetMarkers(const PresetMarkers &markers);
    bool devicePresetMarkers(PresetMarkers &out) const;
    void Send_SetPtzMarkerFile(int preset, const std::vector<PointInfo> &vecPointInfos,
                               const std::vector<LineInfo> &vecLineInfo, const std::vector<RectInfo> &vecRectInfos,
                               const MT_IMG_INFO &mtImgInfo);
    void Send_DeletePtzMarkerFile(int preset);

    // Intelligent events.
    void Send_SetIntelliigentAnalysis(char *pData, int len);
    void Send_EnableEvent(bool bEnable);
    void Send_SaveEventToFlash();
    void Send_GetIntelligentAnalysis();
    void Send_ShowEventMarkers(bool bShow);
    void Send_SaveIntelligentNames(char *name, int len);
    void Send_EnableGlobalPolyMotionDetection(bool bEnable);
    void SetEventSensitivity(int nSensitivity);

    // Alarm outputs.
    void Send_SetManualAlarmOut(int value);
    void Send_SetEventManualAlarmOut(int value);
    void Send_SetDspAlarmIO(char data);

    // Measurement limits and sensing rectangles.
    void Send_LimitPoly(unsigned char index, const MT_POLYGON *pMT_POLYGON);
    void Send_ClearPolyLimit();
    void Send_SetDspSenseRectRatio(float a1, float b1, float a2, float b2);
    void Send_SetDspSenseRect(const QJ_SENSE_RECT *rect, int szCount);

    // DSP configuration: each setter sends one part unchanged.
    void Send_SetDspLanguage(char language);
    void Send_SetDspAccuracy(float ftAccuracy);
    void SetDspConfigParaImage(const DSP_CONFIG_PARA_IMAGE *part);
    void SetDspConfigParaFocusLens(const DSP_CONFIG_PARA_FOCUS_LENS *part);
    void SetDspConfigParaZoomLens(const DSP_CONFIG_PARA_ZOOM_LENS *part);
    void SetDspConfigPataHtProtect(const DSP_CONFIG_PARA_HT_PROTECT *part);
    void SetDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset);
    void GotoDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset);
    void RemoveDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset);
    void SetDspConfigParaCrossInfo(const DSP_CONFIG_PARA_CROSS_INFO *part);
    void SetDspConfigParaHtAlarm(const DSP_CONFIG_PARA_HT_ALARM *part);
    void SetSpecialDspGrayAlaram(const QJ_PACKET_CMD_PARA *pPara);


private:
    // The stream byte of the selected stream's video settings.
    uint8_t selectedStreamType() const;
    LocalClock m_localClock; // guarded by m_bindMutex

public:
    // ---- end of device, network, video, OSD, preset-marker, event and DSP requests ----

    // Reply dispatch (channel thread).
    void dispatchReply(const char *payload, int length, uint32_t replyCode);
    void storePtzClientRes(const uint32_t *words, unsigned length);

    // Record getters: copies of the latest complete records.
    DEVICE_INFO deviceInfo() const;
    // Whether a device-information reply has arrived since the channel was made.
    bool hasDeviceInfo() const { return m_deviceInfoHeld.load(); }
    // Device records stored so far: a reader waiting for the answer to its own request tells
    // it from answers to earlier ones whose signals are still queued.
    uint32_t deviceInfoReplies() const { return m_deviceInfoReplies.load(); }
    VIDEO_CONFIG videoConfig() const;
    RAW_FRAME_CONFIG rawFrameConfig() const;
    IMAGE_CONFIG imageConfig() const;
    OSD_CONFIG osdConfig() const;
    FIRMWARE_INFO firmwareInfo() const;
    DSP_CONFIG_PARA dspConfig() const;
    void streamName(QByteArray &out) const;
    QString runtimeInfo() const;
    QVector<START_TIME_STAMP> startTimeStamps(int *count) const;
    int startTimeStampIndex() const;
    PTZ_CLIENT_RES_t ptzClientRes() const;
    void rs232Config(PORT_CONFIG *out) const;
    void rs485Config(PORT_CONFIG *out) const;
    void extraConfig(HEATING_INFO *out) const;
    QString serialNumber() const;
    QString softwareVersion() const;
    QString deviceName() const;
    QByteArray deviceNameBytes() const;
    QString deviceTypeName() const;
    uint16_t tcpServerPort() const;
    uint16_t rtspPort() const;
    uint16_t onvifPort() const;
    uint16_t httpPort() const;
    QString macAddress() const;
    bool macText(QString &out) const;
    bool macHex(QString &out) const;
    bool macWithheld() const { return m_macWithheld.load(); }
    QString ipAddress() const;
    QString netmask() const;
    QString gateway() const;
    bool useDhcp() const;
    uint32_t videoFrameRate() const;
    uint32_t rawDataFrameRate() const;
    uint32_t deviceInfoTailWord() const;
    uint32_t rs485Address() const;
    QByteArray ptzSchedule() const;
    QByteArray presetNameDocument() const;
    DeviceSearchInfo searchInfo(bool *valid = nullptr) const;

    bool GetCap_Upgrade() const;
    bool GetCap_TempStream() const;
    bool GetCap_RawFrameStream() const;
    bool GetCap_JpegStream() const;
    bool GetCap_DataServer() const;

    // Diagnostics.
    void dumpDeviceInfo(QTextStream &out) const;
    void dumpOsdConfig(const OSD_CONFIG *osd) const;

public slots:
    void Send_SendCorrectTable();
    bool Json2PresetName(QByteArray &byteJson);
    QString GetPresetName(int preset);
    void SetPresetName(int preset, QString strName);

signals:
    void signal_SuccessConnect();
    void signal_queue_UpdateVideoConfig();
    void signal_queue_UpdateRawFrameConfig();
    void signal_queue_UpdateOsdConfig();
    void signal_queue_UpdateDeviceInfo();
    void signal_queue_UpdateImageInfo();
    void signal_queue_RefreshPresetMarkers(int nPreset);
    void signal_queue_DevicePresetMarkers();
    void signal_queue_UpdateFIRMWARE_INFO();
    void signal_passfirewall(int);
    void signal_queue_koreanCustomRet();
    void singal_EnableMutiDataThread(bool bEnable);
    void signal_ResDspConfig();
    void signal_LockSoftware(bool);
    void signal_upgradeTip(int);
    // A reply the user must hear about: the text to show as a tip. The channel shows nothing
    // itself; its owner shows the text on the GUI thread.
    void tipRequested(const QString &text);
    void signal_jsonNetConfig_arrive();
    void signal_runtimeInfoArrive();
    void signal_ptzscheduleArrive();
    void signal_onvifAlarmArrive(int);
    void signal_queue_WRITE_FILE_TO_SD(int);
    void signal_queue_SET_LOCAL_TIME(int);
    void signal_queue_SET_REBOOT(int);
    void signal_queue_WRITE_DATA_TO_RS232(int);
    void signal_queue_WRITE_DATA_TO_RS485(int);
    void signal_queue_DATA_FROM_RS232(QByteArray);
    void signal_queue_DATA_FROM_RS485(QByteArray);

protected:
    void run() override;

private:
    // Frames the request and appends it to the send queue. With `guard`, nothing is queued
    // while the thread does not run; none queues nothing. True when queued.
    bool queue(const ChannelRequest &request, bool guard = true);
    bool queue(const std::optional<ChannelRequest> &request, bool guard = true);
    // The reply handlers, one per reply code, each bounded by the bytes received.
    struct Replies;
    // One log line for a reply whose length or tag its handler does not take.
    static void logDroppedReply(uint32_t code, int length);
    void onDeviceInfo(const char *payload, int length);
    void onFirmwareInfo(const char *payload, int length);
    void onGrayAlarmInfo(const char *payload, int length);
    bool capability(uint32_t bit, const char *label) const;

    // Lowers the run flag and ends the link's loop, whatever it waits for.
    bool clearRunFlag();
    // The connect sequence: caches reset, then (reported connected) the greeting.
    void prepareConnection();
    void greet();

    // The connection, its send queue and its run flag.
    ChannelConnection m_link;
    mutable std::mutex m_bindMutex; // address text, device record, timing
    QString m_hostAddress;
    std::atomic<int> m_tcpPort{0};
    std::atomic<uint16_t> m_localUdpPort{0};
    std::atomic<int> m_rawWidth{0};
    std::atomic<int> m_rawHeight{0};

    // Device records, written by the dispatch and copied out by the getters.
    ChannelRecordStore m_records;

    PtrDeviceData m_deviceRecord;
    std::atomic<int> m_spareValue{0};
    std::atomic<int> m_rawStreamSetupPending{0};
    // The raw rate the connect sequence sends: the record's, the record's unless it is 0
    // (then 1), or the rate asked for before the sequence ran.
    static constexpr int kRawRateOfCamera = -1;
    static constexpr int kRawRateOfCameraOrOne = -2;
    std::mutex m_rawRateMutex; // before the record store's lock
    int m_wantedRawRate = kRawRateOfCamera;
    void setRawFrameRateLocked(int speed);
    bool rawRateStillToSet() const;
    std::atomic<int> m_lastColorRule{-1};
    std::atomic<ChannelOwnerSession *> m_ownerSession{nullptr};
    std::atomic<bool> m_macWithheld{true};
    ChannelTiming m_timing;

    // ---- Setting requests: helpers and state.
    // Clears the last palette sent and the cached raw size; called at every new connection,
    // so a rebooted camera gets its palette again and positions follow its real frame.
    void resetRequestCaches();
    // The raw frame size positions are clamped to: the cache, else the device record's,
    // which is cached; a record without one gives 384 x 288, which is not cached.
    void requestRawSize(int *width, int *height);
    RawSize requestRawSize();
    void queueObjectAlarm(uint32_t code, int index, uint32_t alarmType, uint32_t flag, float high, float low,
                          uint8_t ioOut);
    void queuePassThrough(uint32_t code, const char *data, int len, const char *name);
    void queueSerialHex(uint32_t code, const QStringList &bytes);
    void queuePelcoD(const std::optional<ChannelRequest> &request);
    // Set once the camera's device record has arrived (or the RS-485 settings were set):
    // from then on Pelco-D frames use its RS-485 address.
    std::atomic<bool> m_deviceInfoHeld{false};
    std::atomic<uint32_t> m_deviceInfoReplies{0};
    // ---- End of setting requests.
};
