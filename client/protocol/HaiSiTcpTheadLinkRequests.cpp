// Requests of the command channel for its neighbours: the data links open and close their
// streams, the upgrade server announces and stops an upgrade, the session sends rail-unit
// frames, raw serial bytes and the device's stored cruise path, and the production-test
// page runs its factory tests. The bytes come from LinkRequests.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LinkRequests.h"

#include <QDebug>

#include <cstring>

#define LOG qDebug().noquote()

void HaiSiTcpThead::Send_SetDataStreamAttr(int kind, int open, int transport, int frameRate, int port)
{
    queue(LinkRequests::dataStreamAttr(kind, open, transport, frameRate, port), false);
    LOG << "Reruvere-VID: COMMAND_SET_DATA_STREAM_ATTR " << "linkType:(0:Temp,1:Raw,2:jpg) " << kind << "isOpen: "
        << open << "isTcp: " << transport << "frameRate: " << frameRate << "port: " << quint16(port);
}

void HaiSiTcpThead::Packet_SetDataStreamAttr(char *out, int *outLength, int kind, int open, int transport,
                                             int frameRate, int port)
{
    if (!out || !outLength)
        return;
    const QByteArray frame = LinkRequests::dataStreamAttr(kind, open, transport, frameRate, port).frame();
    std::memcpy(out, frame.constData(), size_t(frame.size()));
    *outLength = frame.size();
}

void HaiSiTcpThead::Send_BeginUpgrade(uint16_t port, uint32_t fileSize)
{
    queue(LinkRequests::beginUpgrade(port, fileSize));
}

void HaiSiTcpThead::Send_StopUpgrade() { queue(LinkRequests::stopUpgrade()); }

void HaiSiTcpThead::sendDeviceCruisePath()
{
    const PtrDeviceData record = deviceRecord();
    if (!record || !isRunning())
        return;
    const QByteArray path = record->cruisePathToSend();
    if (path.size() != int(PTZ_NET_CRUISEPOINT_t::kSize))
        return;
    PTZ_NET_CRUISEPOINT_t cruise;
    std::memcpy(cruise.bytes, path.constData(), PTZ_NET_CRUISEPOINT_t::kSize);
    LOG << "Reruvere-VID: Send_SetCruisePath " << hostAddress();
    Send_SetCruisePath(&cruise);
}

void HaiSiTcpThead::Send_WriteFileToSd() { queue(LinkRequests::writeFileToSd()); }

void HaiSiTcpThead::Send_TestAlarmIn() { queue(LinkRequests::testAlarmIn()); }

void HaiSiTcpThead::Send_TestAlarmOut() { queue(LinkRequests::testAlarmOut()); }

void HaiSiTcpThead::Send_TestMotorAf() { queue(LinkRequests::testMotorAf()); }

void HaiSiTcpThead::Send_TestMotorLens() { queue(LinkRequests::testMotorLens()); }

void HaiSiTcpThead::queueSerialHex(uint32_t code, const QStringList &bytes)
{
    if (!isRunning())
        return;
    queue(LinkRequests::serialHex(code, bytes));
}

void HaiSiTcpThead::Send_WriteDataToRs232(const QStringList &bytes)
{
    queueSerialHex(COMMAND_WRITE_DATA_TO_RS232, bytes);
}

void HaiSiTcpThead::Send_WriteDataToRs485(const QStringList &bytes)
{
    queueSerialHex(COMMAND_WRITE_DATA_TO_RS485, bytes);
}

void HaiSiTcpThead::Do_Preset_Tarvik(uint32_t code, int op, int address, int preset)
{
    LOG << "Reruvere-VID: Do_Preset_Tarvik";
    const std::optional<ChannelRequest> request = LinkRequests::railUnitPreset(code, op, address, preset);
    if (!request)
        return;
    LOG << "Reruvere-VID: GuiDaoJi Cmd:" << request->payload.toHex();
    queue(*request, false);
}

void HaiSiTcpThead::Send_RailUnitCmd(uint32_t code, int type, int address)
{
    if (!isRunning())
        return;
    const std::optional<ChannelRequest> request = LinkRequests::railUnitAux(code, type, address);
    if (!request)
        return;
    LOG << "Reruvere-VID: GuiDaoJi Cmd:" << request->payload.toHex();
    queue(*request);
}
