#pragma once

#include "Request.h"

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
    static Request getDevInfo();
    static std::optional<Request> setDevInfo(const char *data, int length);
    static Request setIpAddr(const unsigned char *netInfo);
    static Request setAccount(const unsigned char *account);
    static Request reboot();
    static Request rebootDsp();
    static Request restoreDefaultConfig(char what);
    static Request restoreDspDefaultConfig();
    static Request switchProtocol();

    // Clock, ports, link and upload.
    static Request localTime(const QDateTime &now);
    static Request cameraSendTimeout(uint16_t value);
    static Request runTimeInfo(char index);
    static Request startTimeStamp(char index);
    static Request transferJsonNetConfig();
    static std::optional<Request> setJsonNetConfig(const QByteArray &document);
    static Request calibrationSettings(uint8_t index, uint16_t time);
    static Request enableOnvifAlarm(int value);
    static Request getOnvifAlarm();

    // Heating of the lens window.
    static Request heatingAttr(const HEATING_INFO &info);
    static Request heatingAttr(int mode, int fastHeating, int display, int tempLow, int tempHigh);
    static Request heat(bool enable);

    // Video streams and picture colour.
    static Request getVideoConfig();
    static Request getImageConfig();
    static Request getRawFrameConfig();
    static Request videoEncodePerformance(int index, uint8_t stream);
    static Request videoFrameRate(int rate);
    // 0 constant, 2 fixed, others variable.
    static Request videoBitRateType(int index, uint8_t stream);
    static Request videoBitRate(int index, uint8_t stream);
    static Request imageCsc(int brightness, int contrast, uint8_t stream);
    static Request imageDci(int enable, int darkenGain, int contrastGain, int brightGain, uint8_t stream);

    // OSD lines (0 to 3) and the firmware record.
    static Request getOsdConfig();
    static std::optional<Request> osdLine(const OSD_CONFIG &osd, uint32_t line);
    static Request getFirmwareInfo();
    static Request setFirmwareInfo(const FIRMWARE_INFO &record);
};
