#pragma once

#include "Request.h"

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
    static Request connectInit();
    static Request heartBeat();
    static Request udpPort(uint16_t port);
    static Request allPresetNames();
    static Request deviceInfo();
    static Request dspConfig();
    static Request enableCorrectTable(bool enable);
    // Pairs of values; none for an empty table.
    static std::optional<Request> correctTable(const std::vector<std::pair<float, float>> &entries);
    static Request doZero();
    static Request rawDataSpeed(int speed, int tcp);
    static Request rawFrameRate(int rate);

    // Data links and upgrades.
    static Request dataStreamAttr(int kind, int open, int transport, int frameRate, int port);
    static Request beginUpgrade(uint16_t port, uint32_t fileSize);
    static Request stopUpgrade();

    // Production tests.
    static Request writeFileToSd();
    static Request testAlarmIn();
    static Request testAlarmOut();
    static Request testMotorAf();
    static Request testMotorLens();

    // Serial lines: hex byte texts up to the first that does not parse.
    static Request serialHex(uint32_t code, const QStringList &bytes);
    // Rail-unit frames under the caller's code.
    static std::optional<Request> railUnitPreset(uint32_t code, int op, int address, int preset);
    static std::optional<Request> railUnitAux(uint32_t code, int type, int address);
};
