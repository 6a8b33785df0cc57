#include "PtzRequests.h"

#include "CommandCodes.h"
#include "DeviceRecords.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "PelcoD.h"

using namespace LittleEndian;

namespace {

constexpr uint32_t kCodeAbsoluteFocus = 10101; // 0x2775
constexpr uint32_t kCodeDspZoomType = 10073;   // 0x2759
constexpr uint32_t kCodeGetPtzSchedule = 0x80000043u;
constexpr uint32_t kCodeSetPtzSchedule = 0x80000042u;
// The marker payload must fit the channel's write buffer with the framing bytes.
constexpr int kMaxMarkerPayload = 61440 - int(kPacketOverhead);
constexpr uint8_t kPortRs485 = 1;
constexpr uint8_t kPortRs232 = 3;

// The 25-byte serial-port attribute payload.
ChannelRequest portAttributes(uint8_t selector, const PORT_CONFIG &port)
{
    uint8_t p[25];
    p[0] = selector;
    putU32(p + 1, port.protocol);
    putU32(p + 5, port.baud);
    putU32(p + 9, port.databits);
    putU32(p + 13, port.stopbits);
    putU32(p + 17, uint8_t(port.parity));
    putU32(p + 21, port.address);
    return ChannelRequest(COMMAND_SET_UART_ATTR, p, sizeof p);
}

ChannelRequest byteRequest(uint32_t code, uint8_t value) { return ChannelRequest(code, &value, 1); }

} // namespace

// ---------------------------------------------------------------------------------------
// Lens

ChannelRequest PtzRequests::autoFocus() { return ChannelRequest(COMMAND_AUTO_FOCUS); }

ChannelRequest PtzRequests::focusNear() { return ChannelRequest(COMMAND_SET_FOCUS_NEAR); }

ChannelRequest PtzRequests::focusFar() { return ChannelRequest(COMMAND_SET_FOCUS_FAR); }

ChannelRequest PtzRequests::absoluteFocus(uint16_t value)
{
    uint8_t payload[2];
    putU16(payload, value);
    return ChannelRequest(kCodeAbsoluteFocus, payload, sizeof payload);
}

ChannelRequest PtzRequests::dspZoomType(char type) { return byteRequest(kCodeDspZoomType, uint8_t(type)); }

ChannelRequest PtzRequests::switchView(char view) { return byteRequest(COMMAND_SET_DFOV_FOV_SWITCH, uint8_t(view)); }

ChannelRequest PtzRequests::enableBestPosition(char on)
{
    return byteRequest(COMMAND_SET_DFOV_BEST_POS_USE, uint8_t(on));
}

ChannelRequest PtzRequests::memoryCurrentView() { return byteRequest(COMMAND_SET_DFOV_BEST_POS_SAVE, 1); }

ChannelRequest PtzRequests::saveViewParameters() { return byteRequest(COMMAND_SET_DFOV_PARAM_SAVE, 1); }

// ---------------------------------------------------------------------------------------
// Pan-tilt heads and serial ports

std::optional<ChannelRequest> PtzRequests::pelcoMove(uint32_t code, int move, uint8_t address, int speed)
{
    PelcoD::Frame frame;
    if (!PelcoD::moveFrame(move, address, speed, &frame))
        return std::nullopt;
    return ChannelRequest(code, frame.bytes, sizeof frame.bytes);
}

std::optional<ChannelRequest> PtzRequests::pelcoPreset(uint32_t code, int op, uint8_t address, int preset)
{
    PelcoD::Frame frame;
    if (!PelcoD::presetFrame(op, address, preset, &frame))
        return std::nullopt;
    return ChannelRequest(code, frame.bytes, sizeof frame.bytes);
}

std::optional<ChannelRequest> PtzRequests::passThrough(uint32_t code, const char *data, int length)
{
    if (!data || length <= 0 || length > kMaxPassThrough)
        return std::nullopt;
    return ChannelRequest(code, data, size_t(length));
}

ChannelRequest PtzRequests::uart1Baud(int baud)
{
    uint8_t payload[4];
    putU32(payload, uint32_t(baud));
    return ChannelRequest(COMMAND_SET_UART1_BAUD, payload, sizeof payload);
}

ChannelRequest PtzRequests::uart2Baud(int baudCode) { return byteRequest(COMMAND_SET_UART2_BAUD, uint8_t(baudCode)); }

ChannelRequest PtzRequests::rs485Attributes(const PORT_CONFIG &port) { return portAttributes(kPortRs485, port); }

ChannelRequest PtzRequests::rs232Attributes(const PORT_CONFIG &port) { return portAttributes(kPortRs232, port); }

// ---------------------------------------------------------------------------------------
// Cruise paths and timed tours

ChannelRequest PtzRequests::getCruisePath(int path) { return byteRequest(COMMAND_GET_CRUISE_PATH, uint8_t(path)); }

std::optional<ChannelRequest> PtzRequests::setCruisePath(const PTZ_NET_CRUISEPOINT_t &cruise)
{
    if (cruise.cruiseId() - 1u > 7u || cruise.num() > PTZ_NET_CRUISEPOINT_t::kMaxPoints)
        return std::nullopt;
    return ChannelRequest(COMMAND_SET_CRUISE_PATH, cruise.bytes, PTZ_NET_CRUISEPOINT_t::kSize);
}

ChannelRequest PtzRequests::doCruisePath(int index)
{
    // The camera counts paths from 1; 0 stops the cruise.
    return byteRequest(COMMAND_DO_CRUISE_PATH, uint8_t(unsigned(index) + 1u));
}

ChannelRequest PtzRequests::getCruiseState() { return ChannelRequest(COMMAND_GET_CRUISE_STATE); }

ChannelRequest PtzRequests::getPcData() { return ChannelRequest(COMMAND_GET_PC_DATA); }

ChannelRequest PtzRequests::getPtzSchedule() { return ChannelRequest(kCodeGetPtzSchedule); }

std::optional<ChannelRequest> PtzRequests::setPtzSchedule(const QByteArray &table)
{
    if (table.size() >= kMaxPtzSchedule)
        return std::nullopt;
    return ChannelRequest(kCodeSetPtzSchedule, table.constData(), size_t(table.size()));
}

std::optional<ChannelRequest> PtzRequests::presetMarker(int preset, const QByteArray &document)
{
    QByteArray payload;
    payload.reserve(document.size() + 1);
    payload.append(char(uint8_t(preset)));
    payload.append(document);
    if (payload.size() > kMaxMarkerPayload)
        return std::nullopt;
    ChannelRequest request(COMMAND_SET_PRESET_MARKER);
    request.payload = payload;
    return request;
}

ChannelRequest PtzRequests::deletePresetMarker(int preset)
{
    return byteRequest(COMMAND_DELETE_PRESET_MARKER, uint8_t(preset));
}
