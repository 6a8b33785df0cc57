#pragma once
// The device-information, network, account, JSON port, debug and clock controls of the
// remote-configuration dialog: fills them from the camera's records and builds what their
// buttons send. Every record is checked before it goes out, since a wrong address or port
// loses the camera; a refused record shows its message and nothing is sent.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>

class HaiSiTcpThead;
class CameraSession;
class QWidget;

namespace Ui {
class WidgetRemoteConfiguration;
}

class RemoteConfigNetPages
{
public:
    static constexpr int kAddressRecordSize = 13;
    static constexpr int kAccountBlockSize = 64;
    static constexpr int kAccountFieldSize = 16;
    // The framed request (text plus 10 bytes) must fit the channel's 4096-byte buffer.
    static constexpr int kMaxJsonNetConfigText = 4086;

    // Address, mask and gateway as dotted texts into the 13-byte record. Each holds four
    // parts of 1 to 3 digits, 0 to 255, no leading zeros; the mask is contiguous ones then
    // zeros; the gateway lies inside the address's subnet. False (record untouched) otherwise.
    static bool addressRecord(const QString &ip, const QString &mask, const QString &gateway, bool dhcp,
                              uint8_t out[kAddressRecordSize]);

    enum class AccountCheck { Ok, SamePassword, TooLong };
    // The 64-byte block of four zero-padded fields in the camera's code page; each text
    // must fit 15 bytes there, so every field keeps its terminating zero.
    static AccountCheck accountBlock(const QString &oldUser, const QString &oldPassword, const QString &newUser,
                                     const QString &newPassword, uint8_t out[kAccountBlockSize]);

    // What a JSON reply shows: each value present with the right type.
    struct NetConfigView
    {
        bool valid = false; // an object with content
        QJsonObject object;
        bool hasRtsp = false, hasDevice = false, hasOnvif = false, hasHttp = false, hasMain = false,
             hasSub = false;
        qint64 rtsp = 0, device = 0, onvif = 0, http = 0;
        QString mainStream, subStream;
    };
    static NetConfigView parseNetConfig(const QByteArray &text);

    enum class SaveCheck { Ok, MissingKey, BadPort, TooLong };
    struct PortTexts
    {
        QString rtsp, device, onvif, http, mainStream, subStream;
    };
    // The kept object with the page's values put in, as compact JSON with sorted keys; keys
    // the page does not know stay as they were. An empty port text takes its default
    // (554, 4321, 8080, 80); a port outside 1..65535 or not a number is refused.
    static SaveCheck saveNetConfig(QJsonObject object, const PortTexts &texts, QByteArray &out);

    // `owner` is the dialog: warnings go with it.
    RemoteConfigNetPages(Ui::WidgetRemoteConfiguration *ui, QWidget *owner);

    // The camera the buttons talk to (null: nothing is sent).
    void bind(CameraSession *session);

    // The device-information, network and advanced-network controls from the channel's
    // device record (the serial-port and heating pages are RemoteConfigPeripheralPages').
    void fillDeviceInfo(const HaiSiTcpThead &channel);
    void jsonNetConfigArrived();
    void runtimeInfoArrived();

    void saveNetInfo();
    void saveAccount();
    void saveJsonNetSettings();
    void debug();
    // Sends the video format shown; false when none is chosen (then nothing may reboot).
    bool saveVideoFormat();
    void setLocalDateTime();
    void setCameraSendTimeout();

    const QJsonObject &jsonNetConfig() const { return m_jsonNetConfig; }

private:
    HaiSiTcpThead *channel() const;
    void warn(const QString &objectName, const QString &text) const;

    Ui::WidgetRemoteConfiguration *ui;
    QWidget *m_owner = nullptr;
    CameraSession *m_session = nullptr;
    QJsonObject m_jsonNetConfig;
};
