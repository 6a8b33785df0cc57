// Requests of the command channel that steer the lens, move pan-tilt heads on the camera's
// serial ports (Pelco-D frames tunnelled through the camera), set those ports and manage
// cruise paths and timed tours.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "PelcoD.h"

#include <QDebug>

using namespace LittleEndian;

#define LOG qDebug().noquote()

namespace {

constexpr uint32_t kCodeAbsoluteFocus = 10101; // 0x2775
constexpr uint32_t kCodeDspZoomType = 10073;   // 0x2759
constexpr uint32_t kCodeGetPtzSchedule = 0x80000043u;
constexpr uint32_t kCodeSetPtzSchedule = 0x80000042u;
// Pass-through bytes for the camera's serial ports and customer commands.
constexpr int kMaxPassThrough = 246;
// A weekly timed-tour table of this size or more is not sent.
constexpr int kMaxPtzSchedule = 10240;
constexpr uint8_t kPortRs485 = 1;
constexpr uint8_t kPortRs232 = 3;

// The 25-byte serial-port attribute payload.
void putPortAttributes(uint8_t *p, uint8_t selector, const PORT_CONFIG &port)
{
    p[0] = selector;
    putU32(p + 1, port.protocol);
    putU32(p + 5, port.baud);
    putU32(p + 9, port.databits);
    putU32(p + 13, port.stopbits);
    putU32(p + 17, uint8_t(port.parity));
    putU32(p + 21, port.address);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lens

void HaiSiTcpThead::Send_AutoFocus() { queueRequest(COMMAND_AUTO_FOCUS, nullptr, 0); }

void HaiSiTcpThead::Send_FocusNear() { queueRequest(COMMAND_SET_FOCUS_NEAR, nullptr, 0); }

void HaiSiTcpThead::Send_FocusFar() { queueRequest(COMMAND_SET_FOCUS_FAR, nullptr, 0); }

void HaiSiTcpThead::Send_AbsulteFocus(unsigned short value)
{
    if (!isRunning())
        return;
    uint8_t payload[2];
    putU16(payload, value);
    queueRequest(kCodeAbsoluteFocus, payload, sizeof payload);
    LOG << "Reruvere-VID: Send_AbsulteFocus " << value;
}

void HaiSiTcpThead::Send_SetDspZoomType(char data) { queueRequest(kCodeDspZoomType, &data, 1); }

void HaiSiTcpThead::Send_SethaiSiZoomType(char *data, int len)
{
    Q_UNUSED(data);
    Q_UNUSED(len);
}

void HaiSiTcpThead::Send_KetrowSwitchView(char data)
{
    if (!isRunning())
        return;
    queueRequest(COMMAND_SET_DFOV_FOV_SWITCH, &data, 1);
    LOG << "Send_KetrowSwitchView " << data;
}

void HaiSiTcpThead::Send_KetrowEnableBestPos(char data)
{
    if (!isRunning())
        return;
    queueRequest(COMMAND_SET_DFOV_BEST_POS_USE, &data, 1);
    LOG << "Send_KetrowEnableBestPos ";
}

void HaiSiTcpThead::Send_KetrowMemoryCurView(char data)
{
    Q_UNUSED(data); // the camera stores the current view on 1 only
    if (!isRunning())
        return;
    const uint8_t one = 1;
    queueRequest(COMMAND_SET_DFOV_BEST_POS_SAVE, &one, 1);
    LOG << "Send_KetrowMemoryCurView ";
}

void HaiSiTcpThead::Send_KetrowSaveConfig()
{
    if (!isRunning())
        return;
    const uint8_t one = 1;
    queueRequest(COMMAND_SET_DFOV_PARAM_SAVE, &one, 1);
    LOG << "Send_KetrowSaveConfig ";
}

// ---------------------------------------------------------------------------------------
// Pan-tilt heads and serial ports

void HaiSiTcpThead::queuePelcoD(uint32_t code, const uint8_t *frame)
{
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(frame), int(PelcoD::kFrameSize)).toHex();
    LOG << "Reruvere-VID: Pelco-d Cmd:" << hex;
    queueRequest(code, frame, PelcoD::kFrameSize);
}

void HaiSiTcpThead::Send_MovePtz_PelcoD(int COMMAND, PTZ_Move ptzMove, int addrCode, int speed)
{
    // Once the camera's serial settings are known, its RS-485 address is the head's.
    const uint8_t address = uint8_t(m_deviceInfoHeld.load() ? rs485Address() : uint32_t(addrCode));
    if (!isRunning())
        return;
    PelcoD::Frame frame;
    if (!PelcoD::moveFrame(ptzMove, address, speed, &frame))
        return;
    queuePelcoD(uint32_t(COMMAND), frame.bytes);
}

void HaiSiTcpThead::Send_DoPresetPD(int COMMAND, PTZ_Move ptzMove, int addrCode, int preset)
{
    const uint8_t address = uint8_t(m_deviceInfoHeld.load() ? rs485Address() : uint32_t(addrCode));
    if (!isRunning())
        return;
    PelcoD::Frame frame;
    if (!PelcoD::presetFrame(ptzMove, address, preset, &frame))
        return;
    queuePelcoD(uint32_t(COMMAND), frame.bytes);
}

void HaiSiTcpThead::queuePassThrough(uint32_t code, const char *data, int len, const char *name)
{
    if (!isRunning())
        return;
    if (!data || len <= 0 || len > kMaxPassThrough) {
        LOG << "Reruvere-VID:" << name << "refused, length" << len;
        return;
    }
    queueRequest(code, data, size_t(len));
}

void HaiSiTcpThead::Send_RS485(const char *data, int len)
{
    queuePassThrough(COMMAND_PTZ_TO_RS485, data, len, "Send_RS485");
}

void HaiSiTcpThead::Send_SetUart2Output(const char *data, int len)
{
    queuePassThrough(COMMAND_SET_UART2_OUTPUT, data, len, "Send_SetUart2Output");
}

void HaiSiTcpThead::Send_SetKoreanDambira(const char *data, int len)
{
    queuePassThrough(COMMAND_SET_KoreanDambira, data, len, "Send_SetKoreanDambira");
}

void HaiSiTcpThead::Send_SetBaud(int baud)
{
    uint8_t payload[4];
    putU32(payload, uint32_t(baud));
    queueRequest(COMMAND_SET_UART1_BAUD, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetUart2Baud(QJ_COM_BAND zsComBand)
{
    const uint8_t code = uint8_t(zsComBand);
    queueRequest(COMMAND_SET_UART2_BAUD, &code, 1);
}

void HaiSiTcpThead::Send_SetRS485Attr(int baud, int addr)
{
    if (!isRunning())
        return;
    PORT_CONFIG port;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        putU32(m_deviceInfo.bytes + DEVICE_INFO::kOffsetRs485 + 4, uint32_t(baud));
        putU32(m_deviceInfo.bytes + DEVICE_INFO::kOffsetRs485 + 20, uint32_t(addr));
        port = m_deviceInfo.rs485();
    }
    m_deviceInfoHeld.store(true);
    uint8_t payload[25];
    putPortAttributes(payload, kPortRs485, port);
    queueRequest(COMMAND_SET_UART_ATTR, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetRS232Attr(int baud)
{
    if (!isRunning())
        return;
    PORT_CONFIG port;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        putU32(m_deviceInfo.bytes + DEVICE_INFO::kOffsetRs232 + 4, uint32_t(baud));
        port = m_deviceInfo.rs232();
    }
    uint8_t payload[25];
    putPortAttributes(payload, kPortRs232, port);
    queueRequest(COMMAND_SET_UART_ATTR, payload, sizeof payload);
}

// ---------------------------------------------------------------------------------------
// Cruise paths and timed tours

void HaiSiTcpThead::Send_GetCruisePath(int value)
{
    const uint8_t path = uint8_t(value);
    queueRequest(COMMAND_GET_CRUISE_PATH, &path, 1);
}

void HaiSiTcpThead::Send_SetCruisePath(const PTZ_NET_CRUISEPOINT_t *pCruise)
{
    if (!pCruise || !isRunning())
        return;
    const uint32_t id = pCruise->cruiseId();
    const uint32_t num = pCruise->num();
    LOG << "Reruvere-VID: cruiseId: " << id;
    LOG << "Reruvere-VID: num: " << num;
    if (id - 1u > 7u || num > PTZ_NET_CRUISEPOINT_t::kMaxPoints)
        return;
    for (uint32_t i = 0; i < num; ++i) {
        LOG << "Reruvere-VID: pointId: " << pCruise->pointId(int(i));
        LOG << "Reruvere-VID: staytime: " << pCruise->staytime(int(i));
    }
    LOG << "Reruvere-VID: cmdLength: " << int(PTZ_NET_CRUISEPOINT_t::kSize + kPacketOverhead);
    queueRequest(COMMAND_SET_CRUISE_PATH, pCruise->bytes, PTZ_NET_CRUISEPOINT_t::kSize);
}

void HaiSiTcpThead::Send_DoCrusiePath(int index)
{
    LOG << "Reruvere-VID: Send_DoCrusiePath " << index;
    if (!isRunning())
        return;
    // The camera counts paths from 1; 0 stops the cruise.
    const uint8_t value = uint8_t(unsigned(index) + 1u);
    queueRequest(COMMAND_DO_CRUISE_PATH, &value, 1);
    LOG << "Reruvere-VID: COMMAND_DO_CRUISE_PATH value=" << int(value);
}

void HaiSiTcpThead::Send_GetCruiseState() { queueRequest(COMMAND_GET_CRUISE_STATE, nullptr, 0); }

void HaiSiTcpThead::Send_GetPcData() { queueRequest(COMMAND_GET_PC_DATA, nullptr, 0); }

void HaiSiTcpThead::Send_SetPcData() {}

void HaiSiTcpThead::Send_GetPtzSchedule() { queueRequest(kCodeGetPtzSchedule, nullptr, 0); }

void HaiSiTcpThead::Send_SetPtzSchedule(const QByteArray &array)
{
    if (array.size() >= kMaxPtzSchedule)
        return;
    queueRequest(kCodeSetPtzSchedule, array.constData(), size_t(array.size()));
}
