#pragma once

#include "ChannelRequest.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Requests of the connection itself and of the channel's neighbours: the greeting,
// heart-beat and raw-stream setup, the data links' streams, firmware upgrades, the
// production tests, raw serial bytes and rail-unit frames.
class LinkRequests
{
public:
    LinkRequests() = delete;

    // Serial bytes taken from one hex list.
    static constexpr int kMaxSerialBytes = 31;
    // Entries of the correction table.
    static constexpr int kCorrectTableEntries = 16;

    // Connection.
    static ChannelRequest connectInit();
    static ChannelRequest heartBeat();
    static ChannelRequest udpPort(uint16_t port);
    static ChannelRequest allPresetNames();
    static ChannelRequest deviceInfo();
    static ChannelRequest dspConfig();
    static ChannelRequest enableCorrectTable(bool enable);
    // Pairs of values; none for an empty table.
    static std::optional<ChannelRequest> correctTable(const std::vector<std::pair<float, float>> &entries);
    static ChannelRequest doZero();
    static ChannelRequest rawDataSpeed(int speed, int tcp);
    static ChannelRequest rawFrameRate(int rate);

    // Data links and upgrades.
    static ChannelRequest dataStreamAttr(int kind, int open, int transport, int frameRate, int port);
    static ChannelRequest beginUpgrade(uint16_t port, uint32_t fileSize);
    static ChannelRequest stopUpgrade();

    // Production tests.
    static ChannelRequest writeFileToSd();
    static ChannelRequest testAlarmIn();
    static ChannelRequest testAlarmOut();
    static ChannelRequest testMotorAf();
    static ChannelRequest testMotorLens();

    // Serial lines: hex byte texts up to the first that does not parse.
    static ChannelRequest serialHex(uint32_t code, const QStringList &bytes);
    // Rail-unit frames under the caller's code.
    static std::optional<ChannelRequest> railUnitPreset(uint32_t code, int op, int address, int preset);
    static std::optional<ChannelRequest> railUnitAux(uint32_t code, int type, int address);
};
