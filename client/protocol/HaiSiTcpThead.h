#pragma once

#include "CDeviceData.h"
#include "ChannelOwnerSession.h"
#include "ChannelTiming.h"
#include "CmdPacketRing.h"
#include "DeviceRecords.h"
#include "DeviceSearchInfo.h"

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <mutex>

class QTextStream;

// The camera's alarm rule number, passed through as a 32-bit value.
using ALARM_TYPE = uint32_t;

// The TCP command channel to one camera of the maker's own line. Its thread keeps one
// connection to the camera's command port: connects, greets the camera, writes queued
// requests one at a time, sends a heart-beat on a fixed grid, reassembles the reply stream
// and dispatches every reply; it reconnects by itself when the connection breaks or the
// camera stops answering.
//
// Request operations may be called from any thread: they only frame a request and append it
// to the send queue. The channel thread alone writes the socket, runs the reply dispatch and
// emits the signals. The device records are written by the dispatch and read through the
// getters; both hold one mutex, and the getters return copies, so a reader never sees a
// record half overwritten.
class HaiSiTcpThead : public QThread
{
    Q_OBJECT
public:
    static constexpr int kReadChunk = 2048;
    static constexpr int kStartTimeStamps = 25;

    explicit HaiSiTcpThead(QObject *parent = nullptr);
    ~HaiSiTcpThead() override;

    // Intervals; set before the thread starts.
    void setTiming(const ChannelTiming &timing);
    ChannelTiming timing() const;

    // Lifecycle and binding. Start the channel with startThread, not QThread::start: the run
    // flag is raised there, so any order of start, stop and destruction returns.
    void startThread();
    void stopThread();
    bool runFlag() const { return m_runFlag.load(); }
    void setRunFlag(bool run) { m_runFlag.store(run); }
    bool isConnected() const { return m_connected.load(); }
    // Descriptor of the established command connection, -1 while there is none (diagnostics).
    qintptr socketDescriptor() const { return m_socketDescriptor.load(); }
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
    bool heartBeatEnabled() const { return m_heartBeatEnabled.load(); }
    void setHeartBeatEnabled(bool enabled) { m_heartBeatEnabled.store(enabled); }
    int lastColorRule() const { return m_lastColorRule.load(); }
    void setLastColorRule(int rule) { m_lastColorRule.store(rule); }
    int spareValue() const { return m_spareValue.load(); }
    void setSpareValue(int value) { m_spareValue.store(value); }
    bool rawStreamSetupPending() const { return m_rawStreamSetupPending.load() != 0; }

    // Unframed bytes written through the command connection in one piece by the run loop.
    void writeRawData(const char *data, int length);

    // Connection requests.
    void Send_SetImageAlarm(ALARM_TYPE alarmType, float max, float min);
    void Send_EnableCorrectTable(bool bEnable);
    void Send_DoZero();
    void Send_RawDataSpeed(int speed, int bTcp = 0);
    void Send_SetRawFrameRate(int speed);
    void Send_SetUdpPort(unsigned short udpLocalPort);
    void Send_GetAllPresetNames();
    void Send_GetDeviceInfo();
    void Send_ConnectIni();
    void Send_HeartBreak();
    void Send_GetDspConfigPara();
    // Writes the 10-byte heart-beat frame into `cmd` (room for 10 bytes) and 10 into *cmdlen.
    static void Packet_HeartBreak(char *cmd, int *cmdlen);

    // Reply dispatch (channel thread).
    void dispatchReply(const char *payload, int length, uint32_t replyCode);
    void storePtzClientRes(const uint32_t *words, unsigned length);

    // Record getters: copies of the latest complete records.
    DEVICE_INFO deviceInfo() const;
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
    // Frames the payload and appends it to the send queue. With `guard`, nothing is queued
    // while the thread does not run. True when queued.
    bool queueRequest(uint32_t code, const void *payload, size_t length, bool guard = true);
    void onDeviceInfo(const char *payload, int length);
    void onFirmwareInfo(const char *payload, int length);
    void onGrayAlarmInfo(const char *payload, int length);
    bool capability(uint32_t bit, const char *label) const;

    std::atomic<bool> m_runFlag{false};
    std::atomic<bool> m_connected{false};
    std::atomic<qintptr> m_socketDescriptor{-1};
    mutable std::mutex m_bindMutex; // address text, device record, timing
    QString m_hostAddress;
    std::atomic<int> m_tcpPort{0};
    CmdPacketRing m_sendQueue;
    std::atomic<uint16_t> m_localUdpPort{0};
    std::atomic<int> m_rawWidth{0};
    std::atomic<int> m_rawHeight{0};

    // Device records, written by the dispatch and copied out by the getters.
    mutable std::mutex m_recordMutex;
    DEVICE_INFO m_deviceInfo{};
    DSP_CONFIG_PARA m_dspConfig{};
    IMAGE_CONFIG m_imageConfig{};
    OSD_CONFIG m_osdConfig{};
    DeviceSearchInfo m_searchInfo;
    bool m_searchInfoValid = false;
    FIRMWARE_INFO m_firmwareInfo{};
    QByteArray m_jsonNetConfig;
    QString m_runtimeInfo;
    START_TIME_STAMP m_startTimeStamps[kStartTimeStamps]{};
    int m_startTimeStampIndex = 0;
    QByteArray m_ptzSchedule;
    QByteArray m_presetNameDocument;
    PTZ_CLIENT_RES_t m_ptzClientRes{};

    QByteArray m_recvBuffer;
    PtrDeviceData m_deviceRecord;
    std::atomic<int> m_spareValue{0};
    std::mutex m_rawMutex;
    QByteArray m_rawBlock;
    std::atomic<int> m_rawStreamSetupPending{0};
    std::atomic<bool> m_heartBeatEnabled{false};
    std::atomic<int> m_lastColorRule{-1};
    std::atomic<ChannelOwnerSession *> m_ownerSession{nullptr};
    std::atomic<bool> m_macWithheld{true};
    ChannelTiming m_timing;
};
