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
Request portAttributes(uint8_t selector, const PORT_CONFIG &port)
{
    uint8_t p[25];
    p[0] = selector;
    putU32(p + 1, port.protocol);
    putU32(p + 5, port.baud);
    putU32(p + 9, port.databits);
    putU32(p + 13, port.stopbits);
    putU32(p + 17, uint8_t(port.parity));
    putU32(p + 21, port.address);
    return Request(COMMAND_SET_UART_ATTR, p, sizeof p);
}

Request byteRequest(uint32_t code, uint8_t value) { return Request(code, &value, 1); }

} // namespace

// ---------------------------------------------------------------------------------------
// Lens

Request PtzRequests::autoFocus() { return Request(COMMAND_AUTO_FOCUS); }

Request PtzRequests::focusNear() { return Request(COMMAND_SET_FOCUS_NEAR); }

Request PtzRequests::focusFar() { return Request(COMMAND_SET_FOCUS_FAR); }

Request PtzRequests::absoluteFocus(uint16_t value)
{
    uint8_t payload[2];
    putU16(payload, value);
    return Request(kCodeAbsoluteFocus, payload, sizeof payload);
}

Request PtzRequests::dspZoomType(char type) { return byteRequest(kCodeDspZoomType, uint8_t(type)); }

Request PtzRequests::switchView(char view) { return byteRequest(COMMAND_SET_DFOV_FOV_SWITCH, uint8_t(view)); }

Request PtzRequests::enableBestPosition(char on) { return byteRequest(COMMAND_SET_DFOV_BEST_POS_USE, uint8_t(on)); }

Request PtzRequests::memoryCurrentView() { return byteRequest(COMMAND_SET_DFOV_BEST_POS_SAVE, 1); }

Request PtzRequests::saveViewParameters() { return byteRequest(COMMAND_SET_DFOV_PARAM_SAVE, 1); }

// ---------------------------------------------------------------------------------------
// Pan-tilt heads and serial ports

std::optional<Request> PtzRequests::pelcoMove(uint32_t code, int move, uint8_t address, int speed)
{
    PelcoD::Frame frame;
    if (!PelcoD::moveFrame(move, address, speed, &frame))
        return std::nullopt;
    return Request(code, frame.bytes, sizeof frame.bytes);
}

std::optional<Request> PtzRequests::pelcoPreset(uint32_t code, int op, uint8_t address, int preset)
{
    PelcoD::Frame frame;
    if (!PelcoD::presetFrame(op, address, preset, &frame))
        return std::nullopt;
    return Request(code, frame.bytes, sizeof frame.bytes);
}

std::optional<Request> PtzRequests::passThrough(uint32_t code, const char *data, int length)
{
    if (!data || length <= 0 || length > kMaxPassThrough)
        return std::nullopt;
    return Request(code, data, size_t(length));
}

Request PtzRequests::uart1Baud(int baud)
{
    uint8_t payload[4];
    putU32(payload, uint32_t(baud));
    return Request(COMMAND_SET_UART1_BAUD, payload, sizeof payload);
}

Request PtzRequests::uart2Baud(int baudCode) { return byteRequest(COMMAND_SET_UART2_BAUD, uint8_t(baudCode)); }

Request PtzRequests::rs485Attributes(const PORT_CONFIG &port) { return portAttributes(kPortRs485, port); }

Request PtzRequests::rs232Attributes(const PORT_CONFIG &port) { return portAttributes(kPortRs232, port); }

// ---------------------------------------------------------------------------------------
// Cruise paths and timed tours

Request PtzRequests::getCruisePath(int path) { return byteRequest(COMMAND_GET_CRUISE_PATH, uint8_t(path)); }

std::optional<Request> PtzRequests::setCruisePath(const PTZ_NET_CRUISEPOINT_t &cruise)
{
    if (cruise.cruiseId() - 1u > 7u || cruise.num() > PTZ_NET_CRUISEPOINT_t::kMaxPoints)
        return std::nullopt;
    return Request(COMMAND_SET_CRUISE_PATH, cruise.bytes, PTZ_NET_CRUISEPOINT_t::kSize);
}

Request PtzRequests::doCruisePath(int index)
{
    // The camera counts paths from 1; 0 stops the cruise.
    return byteRequest(COMMAND_DO_CRUISE_PATH, uint8_t(unsigned(index) + 1u));
}

Request PtzRequests::getCruiseState() { return Request(COMMAND_GET_CRUISE_STATE); }

Request PtzRequests::getPcData() { return Request(COMMAND_GET_PC_DATA); }

Request PtzRequests::getPtzSchedule() { return Request(kCodeGetPtzSchedule); }

std::optional<Request> PtzRequests::setPtzSchedule(const QByteArray &table)
{
    if (table.size() >= kMaxPtzSchedule)
        return std::nullopt;
    return Request(kCodeSetPtzSchedule, table.constData(), size_t(table.size()));
}

std::optional<Request> PtzRequests::presetMarker(int preset, const QByteArray &document)
{
    QByteArray payload;
    payload.reserve(document.size() + 1);
    payload.append(char(uint8_t(preset)));
    payload.append(document);
    if (payload.size() > kMaxMarkerPayload)
        return std::nullopt;
    Request request(COMMAND_SET_PRESET_MARKER);
    request.payload = payload;
    return request;
}

Request PtzRequests::deletePresetMarker(int preset)
{
    return byteRequest(COMMAND_DELETE_PRESET_MARKER, uint8_t(preset));
}
