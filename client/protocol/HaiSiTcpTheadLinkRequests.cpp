// Requests of the command channel for its neighbours: the data links open and close their
// streams, the upgrade server announces and stops an upgrade, the session sends rail-unit
// frames, raw serial bytes and the device's stored cruise path, and the production-test
// page runs its factory tests.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "PelcoD.h"

#include <QDebug>

#include <cstring>

using namespace LittleEndian;

#define LOG qDebug().noquote()

namespace {

constexpr size_t kStreamAttrSize = 6;
// Serial bytes taken from one hex list.
constexpr int kMaxSerialBytes = 31;
constexpr size_t kSdNameSize = 64;
const char kSdFileName[] = "TestSDFile";
const char kSdData[] = "Data=SDTestData";

void putStreamAttr(uint8_t *p, int kind, int open, int transport, int frameRate, int port)
{
    p[0] = uint8_t(kind);
    p[1] = uint8_t(open);
    p[2] = uint8_t(transport);
    p[3] = uint8_t(frameRate);
    // The one big-endian value of the request.
    p[4] = uint8_t(unsigned(port) >> 8);
    p[5] = uint8_t(port);
}

} // namespace

void HaiSiTcpThead::Send_SetDataStreamAttr(int kind, int open, int transport, int frameRate, int port)
{
    uint8_t payload[kStreamAttrSize];
    putStreamAttr(payload, kind, open, transport, frameRate, port);
    queueRequest(COMMAND_SET_DATA_STREAM_ATTR, payload, sizeof payload, false);
    LOG << "Reruvere-VID: COMMAND_SET_DATA_STREAM_ATTR " << "linkType:(0:Temp,1:Raw,2:jpg) " << kind << "isOpen: "
        << open << "isTcp: " << transport << "frameRate: " << frameRate << "port: " << quint16(port);
}

void HaiSiTcpThead::Packet_SetDataStreamAttr(char *out, int *outLength, int kind, int open, int transport,
                                             int frameRate, int port)
{
    if (!out || !outLength)
        return;
    uint8_t payload[kStreamAttrSize];
    putStreamAttr(payload, kind, open, transport, frameRate, port);
    *outLength = int(qj_PacketMake(reinterpret_cast<uint8_t *>(out), payload, COMMAND_SET_DATA_STREAM_ATTR, 0,
                                   sizeof payload));
}

void HaiSiTcpThead::Send_BeginUpgrade(uint16_t port, uint32_t fileSize)
{
    uint8_t payload[6];
    putU16(payload, port);
    putU32(payload + 2, fileSize);
    queueRequest(COMMAND_BEGIN_UPGRADE, payload, sizeof payload);
}

void HaiSiTcpThead::Send_StopUpgrade() { queueRequest(COMMAND_STOP_UPGRADE, nullptr, 0); }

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

void HaiSiTcpThead::Send_WriteFileToSd()
{
    uint8_t payload[kSdNameSize + 4 + sizeof kSdData - 1] = {};
    static_assert(sizeof payload == 83, "the SD test payload is 83 bytes");
    std::memcpy(payload, kSdFileName, sizeof kSdFileName - 1);
    putU32(payload + kSdNameSize, uint32_t(sizeof kSdData - 1));
    std::memcpy(payload + kSdNameSize + 4, kSdData, sizeof kSdData - 1);
    queueRequest(COMMAND_WRITE_FILE_TO_SD, payload, sizeof payload);
}

namespace {
const uint8_t kTestOn[4] = {1, 0, 0, 0};
} // namespace

void HaiSiTcpThead::Send_TestAlarmIn() { queueRequest(COMMAND_SET_TEST_ALARM_IN, kTestOn, sizeof kTestOn); }

void HaiSiTcpThead::Send_TestAlarmOut() { queueRequest(COMMAND_SET_TEST_ALARM_OUT, kTestOn, sizeof kTestOn); }

void HaiSiTcpThead::Send_TestMotorAf() { queueRequest(COMMAND_SET_TEST_MOTOR_AF, kTestOn, sizeof kTestOn); }

void HaiSiTcpThead::Send_TestMotorLens() { queueRequest(COMMAND_SET_TEST_MOTOR_LENS, kTestOn, sizeof kTestOn); }

void HaiSiTcpThead::queueSerialHex(uint32_t code, const QStringList &bytes)
{
    if (!isRunning())
        return;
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
    queueRequest(code, payload, size_t(n));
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
    PelcoD::Frame frame;
    if (!PelcoD::railUnitPresetFrame(op, uint8_t(address), preset, &frame))
        return;
    LOG << "Reruvere-VID: GuiDaoJi Cmd:" << PelcoD::hex(frame);
    queueRequest(code, frame.bytes, sizeof frame.bytes, false);
}

void HaiSiTcpThead::Send_RailUnitCmd(uint32_t code, int type, int address)
{
    if (!isRunning())
        return;
    PelcoD::Frame frame;
    if (!PelcoD::railUnitAuxFrame(type, uint8_t(address), &frame))
        return;
    LOG << "Reruvere-VID: GuiDaoJi Cmd:" << PelcoD::hex(frame);
    queueRequest(code, frame.bytes, sizeof frame.bytes);
}
