#pragma once

#include <QString>

#include <cstdint>

// One parsed device-information answer of the own LAN search protocol (also the payload of
// the command channel's reply 0x81): the 12-byte search header, then the body.
class DeviceSearchInfo
{
public:
    static constexpr int kHeaderSize = 12;
    static constexpr int kHeadSize = 136;      // body bytes kept unchanged
    static constexpr int kExtendedBody = 210;  // body size that carries the extension

    uint8_t head[kHeadSize] = {};
    QString strDeviceName;
    QString strHardware;
    QString strDspVersion;
    QString strSerial;
    int32_t totalUser = -1;     // first connection-status number
    int32_t curOnlineUser = -1; // second connection-status number
    QString versionInfo;        // system version, "-", build time
    QString buildTime;
    QString strMac;
    uint16_t u16Dhcp = 0;
    uint16_t u16OnvifPort = 0;
    uint16_t u16RtspPort = 0;
    uint16_t u16HttpPort = 0;
    uint16_t u16CmdPort = 0;
    QString strDeviceServiceAddr;
    uint8_t _bNoCheckDevice = 0; // special-hardware flag
    QString strIp;
    int32_t modelCode = 0;

    // Fills the record from a whole answer of `length` bytes (header and body). Returns
    // false, leaving the record unchanged, when the body is shorter than the 136-byte head;
    // every field is read only from bytes actually received.
    bool FromSearchReply(const char *reply, int length);

    // Reads a camera's one-line status text ("Device: ...; Connect Status:1-0; SysVer:...;
    // Build Time:...; Cmd_Port:...; Onvif:..."). False at the first missing part or label;
    // fields read before it keep their new values.
    bool FromStatusText(const QString &text);
};
