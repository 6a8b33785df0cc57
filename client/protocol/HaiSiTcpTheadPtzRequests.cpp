// Requests of the command channel that steer the lens, move pan-tilt heads on the camera's
// serial ports, set those ports and manage cruise paths and timed tours. The bytes come
// from PtzRequests; the channel adds the head's address and the serial-port records.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "PelcoD.h"
#include "PtzRequests.h"

#include <QDebug>

using namespace LittleEndian;

#define LOG qDebug().noquote()

// ---------------------------------------------------------------------------------------
// Lens

void HaiSiTcpThead::Send_AutoFocus() { queue(PtzRequests::autoFocus()); }

void HaiSiTcpThead::Send_FocusNear() { queue(PtzRequests::focusNear()); }

void HaiSiTcpThead::Send_FocusFar() { queue(PtzRequests::focusFar()); }

void HaiSiTcpThead::Send_AbsulteFocus(unsigned short value)
{
    if (!isRunning())
        return;
    queue(PtzRequests::absoluteFocus(value));
    LOG << "Reruvere-VID: Send_AbsulteFocus " << value;
}

void HaiSiTcpThead::Send_SetDspZoomType(char data) { queue(PtzRequests::dspZoomType(data)); }

void HaiSiTcpThead::Send_SethaiSiZoomType(char *data, int len)
{
    Q_UNUSED(data);
    Q_UNUSED(len);
}

void HaiSiTcpThead::Send_KetrowSwitchView(char data)
{
    if (!isRunning())
        return;
    queue(PtzRequests::switchView(data));
    LOG << "Send_KetrowSwitchView " << data;
}

void HaiSiTcpThead::Send_KetrowEnableBestPos(char data)
{
    if (!isRunning())
        return;
    queue(PtzRequests::enableBestPosition(data));
    LOG << "Send_KetrowEnableBestPos ";
}

void HaiSiTcpThead::Send_KetrowMemoryCurView(char data)
{
    Q_UNUSED(data); // the camera stores the current view on 1 only
    if (!isRunning())
        return;
    queue(PtzRequests::memoryCurrentView());
    LOG << "Send_KetrowMemoryCurView ";
}

void HaiSiTcpThead::Send_KetrowSaveConfig()
{
    if (!isRunning())
        return;
    queue(PtzRequests::saveViewParameters());
    LOG << "Send_KetrowSaveConfig ";
}

// ---------------------------------------------------------------------------------------
// Pan-tilt heads and serial ports

void HaiSiTcpThead::queuePelcoD(const std::optional<ChannelRequest> &request)
{
    if (!request)
        return;
    LOG << "Reruvere-VID: Pelco-d Cmd:" << request->payload.toHex();
    queue(*request);
}

void HaiSiTcpThead::Send_MovePtz_PelcoD(int COMMAND, PTZ_Move ptzMove, int addrCode, int speed)
{
    // Once the camera's serial settings are known, its RS-485 address is the head's.
    const uint8_t address = uint8_t(m_deviceInfoHeld.load() ? rs485Address() : uint32_t(addrCode));
    if (!isRunning())
        return;
    queuePelcoD(PtzRequests::pelcoMove(uint32_t(COMMAND), ptzMove, address, speed));
}

void HaiSiTcpThead::Send_DoPresetPD(int COMMAND, PTZ_Move ptzMove, int addrCode, int preset)
{
    const uint8_t address = uint8_t(m_deviceInfoHeld.load() ? rs485Address() : uint32_t(addrCode));
    if (!isRunning())
        return;
    queuePelcoD(PtzRequests::pelcoPreset(uint32_t(COMMAND), ptzMove, address, preset));
}

void HaiSiTcpThead::queuePassThrough(uint32_t code, const char *data, int len, const char *name)
{
    if (!isRunning())
        return;
    const std::optional<ChannelRequest> request = PtzRequests::passThrough(code, data, len);
    if (!request) {
        LOG << "Reruvere-VID:" << name << "refused, length" << len;
        return;
    }
    queue(*request);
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

void HaiSiTcpThead::Send_SetBaud(int baud) { queue(PtzRequests::uart1Baud(baud)); }

void HaiSiTcpThead::Send_SetUart2Baud(QJ_COM_BAND zsComBand) { queue(PtzRequests::uart2Baud(zsComBand)); }

void HaiSiTcpThead::Send_SetRS485Attr(int baud, int addr)
{
    if (!isRunning())
        return;
    const PORT_CONFIG port = m_records.editDeviceInfo([baud, addr](DEVICE_INFO &info) {
        putU32(info.bytes + DEVICE_INFO::kOffsetRs485 + 4, uint32_t(baud));
        putU32(info.bytes + DEVICE_INFO::kOffsetRs485 + 20, uint32_t(addr));
        return info.rs485();
    });
    m_deviceInfoHeld.store(true);
    queue(PtzRequests::rs485Attributes(port));
}

void HaiSiTcpThead::Send_SetRS232Attr(int baud)
{
    if (!isRunning())
        return;
    const PORT_CONFIG port = m_records.editDeviceInfo([baud](DEVICE_INFO &info) {
        putU32(info.bytes + DEVICE_INFO::kOffsetRs232 + 4, uint32_t(baud));
        return info.rs232();
    });
    queue(PtzRequests::rs232Attributes(port));
}

// ---------------------------------------------------------------------------------------
// Cruise paths and timed tours

void HaiSiTcpThead::Send_GetCruisePath(int value) { queue(PtzRequests::getCruisePath(value)); }

void HaiSiTcpThead::Send_SetCruisePath(const PTZ_NET_CRUISEPOINT_t *pCruise)
{
    if (!pCruise || !isRunning())
        return;
    const uint32_t id = pCruise->cruiseId();
    const uint32_t num = pCruise->num();
    LOG << "Reruvere-VID: cruiseId: " << id;
    LOG << "Reruvere-VID: num: " << num;
    const std::optional<ChannelRequest> request = PtzRequests::setCruisePath(*pCruise);
    if (!request)
        return;
    for (uint32_t i = 0; i < num; ++i) {
        LOG << "Reruvere-VID: pointId: " << pCruise->pointId(int(i));
        LOG << "Reruvere-VID: staytime: " << pCruise->staytime(int(i));
    }
    LOG << "Reruvere-VID: cmdLength: " << int(PTZ_NET_CRUISEPOINT_t::kSize + kPacketOverhead);
    queue(*request);
}

void HaiSiTcpThead::Send_DoCrusiePath(int index)
{
    LOG << "Reruvere-VID: Send_DoCrusiePath " << index;
    if (!isRunning())
        return;
    const ChannelRequest request = PtzRequests::doCruisePath(index);
    queue(request);
    LOG << "Reruvere-VID: COMMAND_DO_CRUISE_PATH value=" << int(uint8_t(request.payload[0]));
}

void HaiSiTcpThead::Send_GetCruiseState() { queue(PtzRequests::getCruiseState()); }

void HaiSiTcpThead::Send_GetPcData() { queue(PtzRequests::getPcData()); }

void HaiSiTcpThead::Send_SetPcData() {}

void HaiSiTcpThead::Send_GetPtzSchedule() { queue(PtzRequests::getPtzSchedule()); }

void HaiSiTcpThead::Send_SetPtzSchedule(const QByteArray &array) { queue(PtzRequests::setPtzSchedule(array)); }
