#pragma once

#include <QByteArray>

#include <cstdint>

class DeviceSearchInfo;

// The raw-Ethernet frames of the own search protocol (EtherType bytes 0x88 0x77 after a
// 14-byte Ethernet header, then the search datagram) and the datagrams that re-address or
// rename a camera by its MAC address.
class RawSearchFrame
{
public:
    static constexpr int kEthernetHeaderSize = 14;
    static constexpr int kSearchFrameSize = 26;
    static constexpr int kSetNetworkBodySize = 19;
    static constexpr int kSetNetworkFrameSize = kEthernetHeaderSize + 12 + kSetNetworkBodySize; // 45
    static constexpr int kSetNameBodySize = 38;
    static constexpr int kNetworkSettingSize = 13;  // address, mask, gateway, DHCP flag
    static constexpr int kNameFieldSize = 32;
    static constexpr uint32_t kSmallestAnswerFrame = 150;
    // The capture filter; the trailing blank is part of the stored text.
    static const char *filterExpression() { return "ether[12] == 0x88 and ether[13] == 0x77 "; }

    // The 26-byte broadcast search frame from `source`.
    static QByteArray searchFrame(const uint8_t source[6]);
    // The 31-byte set-network datagram for the camera `mac` with the 13-byte `setting`.
    static QByteArray setNetworkDatagram(const uint8_t mac[6], const uint8_t setting[kNetworkSettingSize]);
    // The 45-byte frame carrying it from `source` to the camera's MAC.
    static QByteArray setNetworkFrame(const uint8_t source[6], const uint8_t mac[6],
                                      const uint8_t setting[kNetworkSettingSize]);
    // The 50-byte set-name datagram with the 32-byte name field.
    static QByteArray setNameDatagram(const uint8_t mac[6], const uint8_t name[kNameFieldSize]);

    // Parses a captured answer frame of `capturedLength` bytes: false for another EtherType or
    // fewer than 150 bytes, else what the device-information parser makes of the bytes from
    // offset 14. Nothing past the captured bytes is read.
    static bool parseAnswer(const uint8_t *frame, uint32_t capturedLength, DeviceSearchInfo &info);
};
