#pragma once

#include "DeviceChannel.h"
#include "OnvifDeviceHandle.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <mutex>

class SecretProtector;

// One stop of a cruise definition kept with the device.
struct CruiseDefPoint
{
    int presetIndex = 0; // 0-based
    QString presetName;
    int dwellSeconds = 0;
    bool operator==(const CruiseDefPoint &o) const
    {
        return presetIndex == o.presetIndex && presetName == o.presetName && dwellSeconds == o.dwellSeconds;
    }
};

// The managed-device record: everything the client knows of one camera. Plain fields are
// owned by the GUI thread; the few that worker threads read or write while the GUI thread
// may change them are atomics or sit behind the record's lock with copying getters.
class CDeviceData
{
public:
    static constexpr int kPresetNames = 255;   // preset indices 0..254
    static constexpr int kCruisePaths = 8;     // path indices 0..7
    static constexpr int kCruisePathBytes = 136;
    static constexpr int kCruiseDefinitions = 8;
    static constexpr int kSearchHeadBytes = 136;
    static constexpr int kScheduleBytes = 1008; // 7 days x 3 rows x 48 half-hours

    CDeviceData();
    CDeviceData(const CDeviceData &other);
    CDeviceData &operator=(const CDeviceData &other);

    // Copies every field except the cruise paths and the session pointer; channels deeply,
    // the ONVIF handle shared. Nothing happens for a null target.
    void copyTo(CDeviceData *target) const;

    // The record's stream form of the device-list file. Passwords are written protected;
    // `read` accepts them protected or, from older files, plain.
    void write(QDataStream &out, const SecretProtector &secrets) const;
    void read(int version, QDataStream &in, const SecretProtector &secrets);

    // The selected channel when it names a channel, else 0.
    int validChannelIndex() const;
    int channelCount() const { return channels.size(); }

    // Fields in the record's order.
    QString reserved1;
    QString deviceServiceAddr;
    QString mediaServiceAddr;
    QString ptzServiceAddr;
    QString reserved2;
    QString ip;
    QString deviceName;
    QString userName;
    QString password;
    QList<PtrDeviceChannel> channels;
    QString modelName;
    int ptzProtocol = 0; // 0 "Pelco-d", 1 "Onvif"
    int baudRate = 9600;
    int ptzAddress = 1;
    int railAddress = 1;
    QMap<int, QList<CruiseDefPoint>> cruiseDefinitions;
    QMap<int, int> extraNumbers;
    QByteArray searchAnswerHead{kSearchHeadBytes, '\0'};
    QString imagingServiceAddr;
    int connectStatus1 = 0;
    int connectStatus2 = 0;
    QString firmwareText;
    QString macText;
    quint16 rawDataPort = 0;
    bool specialModel = false;
    int rtspPort = 8554;
    int onvifPort = 8080;
    PtrOnvifDeviceHandle onvif;
    int deviceKind = 0; // 0..5
    bool scheduleOn = false;
    bool scheduleRow1On = true;
    bool scheduleRow2On = false;
    bool scheduleRow3On = false;
    QByteArray weeklySchedule{kScheduleBytes, '\0'};
    int deviceType = -1;
    bool dataLinksOverTcp = false;
    float referenceTemp = 30.0f;
    QString extText1;
    QString extText2;
    quint16 extNumber = 0;
    // The camera's DHCP value from the search answer; kept in memory only, never in the file.
    int dhcpValue = 0;
    QPointer<QObject> session; // the camera session playing this device, not owned

    // 0 own RTSP client (RTP over UDP), 1 FFmpeg input over UDP, 2 FFmpeg input over TCP.
    // Read by stream threads while the GUI thread may change it, hence atomic.
    int streamMode() const { return m_streamMode.load(std::memory_order_relaxed); }
    void setStreamMode(int mode) { m_streamMode.store(mode, std::memory_order_relaxed); }

    int commandPort() const { return m_commandPort.load(std::memory_order_relaxed); }
    void setCommandPort(int port) { m_commandPort.store(port, std::memory_order_relaxed); }

    // Index of the channel to play (1: the camera's second stream).
    int selectedChannel() const { return m_selectedChannel.load(std::memory_order_relaxed); }
    void setSelectedChannel(int channel) { m_selectedChannel.store(channel, std::memory_order_relaxed); }

    // Preset names by preset index (number - 1). The camera's command channel writes them
    // on its own thread while pages read them, so both sides go through one lock and
    // readers get copies.
    QString presetName(int index) const;
    void setPresetName(int index, const QString &name);
    QMap<int, QString> presetNames() const;
    void setPresetNames(const QMap<int, QString> &names);

    // The camera's cruise paths (index 0..7), each the 136-byte wire record; replaced and
    // read whole under the same lock.
    QByteArray cruisePath(int index) const;
    bool setCruisePath(int index, const QByteArray &record);

    // The cruise path the cruise editor filled for the camera's command channel to send (the
    // 136-byte wire record: path number, point count, points). All zeros until set, which
    // the channel refuses to send.
    QByteArray cruisePathToSend() const;
    bool setCruisePathToSend(const QByteArray &record);

private:
    void copyFieldsFrom(const CDeviceData &other);

    std::atomic<int> m_streamMode{1};
    std::atomic<int> m_commandPort{4321};
    std::atomic<int> m_selectedChannel{0};

    mutable std::mutex m_ptzMutex;
    QMap<int, QString> m_presetNames;
    QByteArray m_cruisePaths[kCruisePaths];
    QByteArray m_cruisePathToSend{kCruisePathBytes, '\0'};
};

// True when the local half-hour's byte of schedule row 0 is set: day (1 Monday .. 7 Sunday)
// x 144 + hour x 2 + minute / 30; an index beyond the 1,008 bytes gives false.
bool isInWeeklySchedule(const QByteArray &schedule, const QDateTime &now = QDateTime::currentDateTime());

// Shared by the device maps and the threads that play the device (thread-safe counts).
using PtrDeviceData = QSharedPointer<CDeviceData>;
