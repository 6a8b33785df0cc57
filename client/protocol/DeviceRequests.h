#pragma once

#include "ChannelRequest.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <optional>

struct FIRMWARE_INFO;
struct HEATING_INFO;
struct OSD_CONFIG;

// Requests for the camera's device record, address, account, clock, restart, heating,
// video streams, picture colour, OSD lines and firmware record. `stream` is the stream byte
// of the selected stream's video settings. None: a request the camera would refuse.
class DeviceRequests
{
public:
    DeviceRequests() = delete;

    // Address, mask, gateway (4 bytes each) and the DHCP flag.
    static constexpr int kIpAddrBytes = 13;
    static constexpr int kAccountBytes = 64;
    // This size and above is not sent.
    static constexpr int kMaxJsonNetConfig = 4096;

    // Device record, address, account and restart.
    static ChannelRequest getDevInfo();
    static std::optional<ChannelRequest> setDevInfo(const char *data, int length);
    static ChannelRequest setIpAddr(const unsigned char *netInfo);
    static ChannelRequest setAccount(const unsigned char *account);
    static ChannelRequest reboot();
    static ChannelRequest rebootDsp();
    static ChannelRequest restoreDefaultConfig(char what);
    static ChannelRequest restoreDspDefaultConfig();
    static ChannelRequest switchProtocol();

    // Clock, ports, link and upload.
    static ChannelRequest localTime(const QDateTime &now);
    static ChannelRequest cameraSendTimeout(uint16_t value);
    static ChannelRequest runTimeInfo(char index);
    static ChannelRequest startTimeStamp(char index);
    static ChannelRequest transferJsonNetConfig();
    static std::optional<ChannelRequest> setJsonNetConfig(const QByteArray &document);
    static ChannelRequest calibrationSettings(uint8_t index, uint16_t time);
    static ChannelRequest enableOnvifAlarm(int value);
    static ChannelRequest getOnvifAlarm();

    // Heating of the lens window.
    static ChannelRequest heatingAttr(const HEATING_INFO &info);
    static ChannelRequest heatingAttr(int mode, int fastHeating, int display, int tempLow, int tempHigh);
    static ChannelRequest heat(bool enable);

    // Video streams and picture colour.
    static ChannelRequest getVideoConfig();
    static ChannelRequest getImageConfig();
    static ChannelRequest getRawFrameConfig();
    static ChannelRequest videoEncodePerformance(int index, uint8_t stream);
    static ChannelRequest videoFrameRate(int rate);
    // 0 constant, 2 fixed, others variable.
    static ChannelRequest videoBitRateType(int index, uint8_t stream);
    static ChannelRequest videoBitRate(int index, uint8_t stream);
    static ChannelRequest imageCsc(int brightness, int contrast, uint8_t stream);
    static ChannelRequest imageDci(int enable, int darkenGain, int contrastGain, int brightGain, uint8_t stream);

    // OSD lines (0 to 3) and the firmware record.
    static ChannelRequest getOsdConfig();
    static std::optional<ChannelRequest> osdLine(const OSD_CONFIG &osd, uint32_t line);
    static ChannelRequest getFirmwareInfo();
    static ChannelRequest setFirmwareInfo(const FIRMWARE_INFO &record);
};
