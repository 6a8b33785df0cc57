#include "LinkRequests.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PelcoD.h"

#include <cstring>

using namespace LittleEndian;

namespace {

constexpr uint32_t kCodeGetDspConfig = 10089;       // 0x2769
constexpr uint32_t kCodeEnableCorrectTable = 20014; // 0x4E2E
constexpr uint32_t kCodeCorrectTable = 20016;       // 0x4E30
constexpr size_t kStreamAttrSize = 6;
constexpr size_t kSdNameSize = 64;
const char kSdFileName[] = "TestSDFile";
const char kSdData[] = "Data=SDTestData";
const uint8_t kTestOn[4] = {1, 0, 0, 0};

} // namespace

// ---------------------------------------------------------------------------------------
// Connection

ChannelRequest LinkRequests::connectInit() { return ChannelRequest(COMMAND_CONNECT_INIT); }

ChannelRequest LinkRequests::heartBeat() { return ChannelRequest(COMMAND_HEARTBEAT_PACKET); }

ChannelRequest LinkRequests::udpPort(uint16_t port)
{
    uint8_t payload[2];
    putU16(payload, port);
    return ChannelRequest(COMMAND_SET_UDP_PORT, payload, sizeof payload);
}

ChannelRequest LinkRequests::allPresetNames() { return ChannelRequest(COMMAND_GET_ALL_PRESET_NAMES); }

ChannelRequest LinkRequests::deviceInfo() { return ChannelRequest(COMMAND_GET_DEVICE_INFO); }

ChannelRequest LinkRequests::dspConfig() { return ChannelRequest(kCodeGetDspConfig); }

ChannelRequest LinkRequests::enableCorrectTable(bool enable)
{
    const uint8_t flag = enable ? 1 : 0;
    return ChannelRequest(kCodeEnableCorrectTable, &flag, 1);
}

std::optional<ChannelRequest> LinkRequests::correctTable(const std::vector<std::pair<float, float>> &entries)
{
    if (entries.empty() || entries.size() > size_t(kCorrectTableEntries))
        return std::nullopt;
    uint8_t payload[kCorrectTableEntries * 8] = {};
    for (size_t i = 0; i < entries.size(); ++i) {
        putF32(payload + 8 * i, entries[i].first);
        putF32(payload + 8 * i + 4, entries[i].second);
    }
    return ChannelRequest(kCodeCorrectTable, payload, entries.size() * 8);
}

ChannelRequest LinkRequests::doZero() { return ChannelRequest(COMMAND_DOZERO); }

ChannelRequest LinkRequests::rawDataSpeed(int speed, int tcp)
{
    const uint8_t payload[2] = {uint8_t(speed), uint8_t(tcp)};
    return ChannelRequest(COMMAND_SET_RAW_DATA_SPEED, payload, sizeof payload);
}

ChannelRequest LinkRequests::rawFrameRate(int rate)
{
    const uint8_t value = uint8_t(rate);
    return ChannelRequest(COMMAND_SET_RAW_FRAME_RATE, &value, 1);
}

// ---------------------------------------------------------------------------------------
// Data links and upgrades

ChannelRequest LinkRequests::dataStreamAttr(int kind, int open, int transport, int frameRate, int port)
{
    uint8_t p[kStreamAttrSize];
    p[0] = uint8_t(kind);
    p[1] = uint8_t(open);
    p[2] = uint8_t(transport);
    p[3] = uint8_t(frameRate);
    // The one big-endian value of the request.
    p[4] = uint8_t(unsigned(port) >> 8);
    p[5] = uint8_t(port);
    return ChannelRequest(COMMAND_SET_DATA_STREAM_ATTR, p, sizeof p);
}

ChannelRequest LinkRequests::beginUpgrade(uint16_t port, uint32_t fileSize)
{
    uint8_t payload[6];
    putU16(payload, port);
    putU32(payload + 2, fileSize);
    return ChannelRequest(COMMAND_BEGIN_UPGRADE, payload, sizeof payload);
}

ChannelRequest LinkRequests::stopUpgrade() { return ChannelRequest(COMMAND_STOP_UPGRADE); }

// ---------------------------------------------------------------------------------------
// Production tests

ChannelRequest LinkRequests::writeFileToSd()
{
    uint8_t payload[kSdNameSize + 4 + sizeof kSdData - 1] = {};
    static_assert(sizeof payload == 83, "the SD test payload is 83 bytes");
    std::memcpy(payload, kSdFileName, sizeof kSdFileName - 1);
    putU32(payload + kSdNameSize, uint32_t(sizeof kSdData - 1));
    std::memcpy(payload + kSdNameSize + 4, kSdData, sizeof kSdData - 1);
    return ChannelRequest(COMMAND_WRITE_FILE_TO_SD, payload, sizeof payload);
}

ChannelRequest LinkRequests::testAlarmIn()
{
    return ChannelRequest(COMMAND_SET_TEST_ALARM_IN, kTestOn, sizeof kTestOn);
}

ChannelRequest LinkRequests::testAlarmOut()
{
    return ChannelRequest(COMMAND_SET_TEST_ALARM_OUT, kTestOn, sizeof kTestOn);
}

ChannelRequest LinkRequests::testMotorAf()
{
    return ChannelRequest(COMMAND_SET_TEST_MOTOR_AF, kTestOn, sizeof kTestOn);
}

ChannelRequest LinkRequests::testMotorLens()
{
    return ChannelRequest(COMMAND_SET_TEST_MOTOR_LENS, kTestOn, sizeof kTestOn);
}

// ---------------------------------------------------------------------------------------
// Serial lines and rail units

ChannelRequest LinkRequests::serialHex(uint32_t code, const QStringList &bytes)
{
    // Every parsed byte goes, zeros included: serial data is binary.
    uint8_t payload[kMaxSerialBytes];
    int n = 0;
    for (const QString &entry : bytes) {
        if (n == kMaxSerialBytes)
            break;
        bool ok = false;
        const uint value = entry.toUInt(&ok, 16);
        if (!ok)
            break;
        payload[n++] = uint8_t(value);
    }
    return ChannelRequest(code, payload, size_t(n));
}

std::optional<ChannelRequest> LinkRequests::railUnitPreset(uint32_t code, int op, int address, int preset)
{
    PelcoD::Frame frame;
    if (!PelcoD::railUnitPresetFrame(op, uint8_t(address), preset, &frame))
        return std::nullopt;
    return ChannelRequest(code, frame.bytes, sizeof frame.bytes);
}

std::optional<ChannelRequest> LinkRequests::railUnitAux(uint32_t code, int type, int address)
{
    PelcoD::Frame frame;
    if (!PelcoD::railUnitAuxFrame(type, uint8_t(address), &frame))
        return std::nullopt;
    return ChannelRequest(code, frame.bytes, sizeof frame.bytes);
}
