// The request builders on their own: every row builds its requests with the channel's
// inputs written out (raw size, head address, serial-port records) and compares code and
// payload with the bytes the camera simulator records from the channel; rows a camera would
// refuse build nothing. Every frame is checked field by field.
#include "CommandCodes.h"
#include "DeviceRecords.h"
#include "DeviceRequests.h"
#include "EventRequests.h"
#include "LinkRequests.h"
#include "LittleEndian.h"
#include "MeasureRequests.h"
#include "PacketProto.h"
#include "PtzMove.h"
#include "PtzRequests.h"
#include "RequestRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

using M = MeasureRequests;
using Z = PtzRequests;
using L = LinkRequests;
using D = DeviceRequests;
using E = EventRequests;
using Built = QVector<ChannelRequest>;

constexpr uint32_t kTunnel = COMMAND_PTZ_TO_RS485;
const RawSize kRaw{384, 288};

QString le16(uint16_t v) { return QString::asprintf("%02x%02x", v & 0xFF, v >> 8); }
QString le32(uint32_t v)
{
    return QString::asprintf("%02x%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
}
QString f32(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return le32(bits);
}
QString zeros(int n) { return QString(2 * n, QLatin1Char('0')); }
QString textHex(const char *text) { return QString::fromLatin1(QByteArray(text).toHex()); }
QString F(uint32_t code, const QString &hex = QString()) { return QString("%1:%2").arg(code, 0, 16).arg(hex); }
QString F(uint32_t code, const QByteArray &bytes) { return F(code, QString::fromLatin1(bytes.toHex())); }
QString F(uint32_t code, const char *hex) { return F(code, QString::fromLatin1(hex)); }

QByteArray pattern(int n, int seed = 0)
{
    QByteArray out(n, 0);
    for (int i = 0; i < n; ++i)
        out[i] = char((i * 7 + seed) & 0xFF);
    return out;
}

Built one(const ChannelRequest &r) { return {r}; }
Built maybe(const std::optional<ChannelRequest> &r) { return r ? Built{*r} : Built{}; }

struct Row
{
    const char *name;
    std::function<Built()> build;
    QStringList frames; // empty: nothing to send
};

using RequestRecords::cruise;

PORT_CONFIG port(uint32_t protocol, uint32_t baud, char parity, uint32_t address)
{
    PORT_CONFIG p{};
    p.protocol = protocol;
    p.baud = baud;
    p.databits = 8;
    p.stopbits = 1;
    p.parity = parity;
    p.address = address;
    return p;
}

QStringList hexList(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i, 16);
    return out;
}

QString sequenceHex(int n)
{
    QString out;
    for (int i = 1; i <= n; ++i)
        out += QString::asprintf("%02x", i & 0xFF);
    return out;
}

QList<Row> measureRows()
{
    const QString point2 = "02" + le32(1) + le16(383) + le16(100) + zeros(52);
    const QString alarm = le32(0x30);
    return {
        {"emissivity", [] { return one(M::emissivity(0.95f)); }, {F(10010, "3333733f")}},
        {"background", [] { return one(M::backgroundTemperature(25.5f)); }, {F(10011, "0000cc41")}},
        {"distance", [] { return one(M::distance(25)); }, {F(10013, "19000000")}},
        {"humidity", [] { return one(M::humidity(60)); }, {F(10014, "3c")}},
        {"revise", [] { return one(M::userTemperatureRevise(-1.5f)); }, {F(10020, "0000c0bf")}},
        {"transmittance", [] { return one(M::opticalTransmittance(0.75f)); }, {F(10041, "0000403f")}},
        {"all parameters: Hum 60, ObjDistX10 20", [] { return one(M::allParameters(0.95f, 25.0f, 2.0f, 0.6f, 23.0f)); },
         {F(10042, "0000003c" + zeros(8) + "3333733f" + "0000b841" + "0000c841" + "14000000")}},
        {"stall", [] { return one(M::stallIndex(1)); }, {F(10039, "01")}},
        {"protection 85.57 -> 855", [] { return maybe(M::highTemperatureProtection(1, 1, 85.57f, -20.56f, 30)); },
         {F(10043, le32(1) + le32(1) + le32(855) + le32(uint32_t(-205)) + le32(30) + "00")}},
        {"protection stall 2", [] { return maybe(M::highTemperatureProtection(1, 2, 85.57f, 20.0f, 30)); }, {}},
        {"protection reset", [] { return one(M::highTemperatureReset()); }, {F(10044)}},
        {"reset all", [] { return one(M::resetAllParameters()); }, {F(10040)}},
        {"save parameters", [] { return one(M::saveParameters()); }, {F(10026)}},
        {"temperature unit", [] { return one(M::temperatureUnit(1)); }, {F(10097, "01")}},

        {"spot clamped (500,100) -> (383,100)", [] { return one(M::spotPosition(2, {500, 100}, 1, kRaw)); },
         {F(10028, point2)}},
        {"spot (20000,100) -> (0,100)", [] { return one(M::spotPosition(2, {20000, 100}, 0, kRaw)); },
         {F(10028, "02" + le32(0) + le16(0) + le16(100) + zeros(52))}},
        {"reference spot (0,100) -> centre", [] { return one(M::referenceSpot(5, {0, 100}, 1, 36.5, kRaw)); },
         {F(10001, "05" + le32(1) + le16(192) + le16(144) + zeros(8) + f32(36.5f) + zeros(8) + le32(4) + zeros(28))}},
        {"reference spot direct", [] { return one(M::referenceSpot(1, {100, 50}, 0, -12.25, kRaw)); },
         {F(10001, "01" + le32(0) + le16(100) + le16(50) + zeros(8) + f32(-12.25f) + zeros(8) + le32(4) + zeros(28))}},
        {"line", [] { return one(M::linePosition(1, {10, 20}, {400, 300}, 1, kRaw)); },
         {F(10032, "01" + le32(1) + le16(10) + le16(20) + le16(383) + le16(287) + zeros(72))}},
        {"box, index above 255", [] { return one(M::boxPosition(259, {0, 0}, {383, 287}, 2, kRaw)); },
         {F(10030, "03" + le32(0) + le16(0) + le16(0) + le16(383) + le16(287) + zeros(72))}},
        {"spot attributes", [] { return maybe(M::objectAttributes(0, 4, 950, 22.5f, 35, 1)); },
         {F(10027, "04" + le32(1) + zeros(4) + le16(950) + zeros(2) + le32(35) + zeros(4) + f32(22.5f) + zeros(36))}},
        {"line attributes", [] { return maybe(M::objectAttributes(1, 2, 900, 20.0f, 50, 0)); },
         {F(10031, "02" + le32(0) + zeros(8) + le16(900) + zeros(6) + le32(50) + zeros(12) + f32(20.0f) + zeros(44))}},
        {"box attributes", [] { return maybe(M::objectAttributes(2, 7, 1000, -5.0f, 120, 1)); },
         {F(10029,
            "07" + le32(1) + zeros(8) + le16(1000) + zeros(6) + le32(120) + zeros(12) + f32(-5.0f) + zeros(44))}},
        {"attributes objType 3", [] { return maybe(M::objectAttributes(3, 1, 950, 20.0f, 10, 1)); }, {}},
        {"clear objects", [] { return one(M::clearObjects()); }, {F(10021)}},
        {"real-time info on", [] { return one(M::realtimeObjectInfo(1)); }, {F(7, "01")}},
        {"real-time info off", [] { return one(M::realtimeObjectInfo(0)); }, {F(7, "00")}},
        {"measurement file", [] { return one(M::measurementFile()); }, {F(1, "01")}},
        {"gray and spot", [] { return one(M::showGrayAndSpot()); }, {F(10087)}},

        {"spot alarm, low only",
         [] { return one(M::objectAlarm(10017, 1, 3, M::alarmShowFlags(false, true), 50.0f, 10.0f, 0)); },
         {F(10017, "01" + le32(3) + le32(0x20) + f32(50.0f) + f32(10.0f) + "00" + zeros(7))}},
        {"line alarm, both",
         [] { return one(M::objectAlarm(10018, 2, 4, M::alarmShowFlags(true, true), 60.0f, -5.0f, 0)); },
         {F(10018, "02" + le32(4) + le32(0x30) + f32(60.0f) + f32(-5.0f) + "00" + zeros(7))}},
        {"box alarm, high only",
         [] { return one(M::objectAlarm(10019, 3, 1, M::alarmShowFlags(true, false), 40.0f, 0.0f, 0)); },
         {F(10019, "03" + le32(1) + le32(0x10) + f32(40.0f) + f32(0.0f) + "00" + zeros(7))}},
        {"alarm box with output", [] { return one(M::objectAlarm(10019, 2, 0, 0x30, -10.0f, -30.0f, 1)); },
         {F(10019, "02" + le32(0) + alarm + f32(-10.0f) + f32(-30.0f) + "01" + zeros(7))}},

        {"palette", [] { return one(M::palette(4)); }, {F(10004, "04")}},
        {"save palette", [] { return one(M::savePalette()); }, {F(10022)}},
        {"AGC", [] { return one(M::agc(2, 100.0f, -20.0f)); }, {F(10005, "0200" + f32(100.0f) + f32(-20.0f))}},
        {"auto image mode", [] { return one(M::autoImageMode(2)); }, {F(10051, "02")}},
        {"image mode", [] { return one(M::imgMode(0x01020304)); }, {F(8, "04030201")}},
        {"image effect", [] { return one(M::imgEffect(-1)); }, {F(9, "ffffffff")}},
        {"image gain", [] { return one(M::imgGain(7)); }, {F(10, le32(7))}},
        {"image brightness", [] { return one(M::imgBright(300)); }, {F(11, le32(300))}},
        {"DDE on", [] { return one(M::dde(true)); }, {F(10037, "01")}},
        {"DDE off", [] { return one(M::dde(false)); }, {F(10037, "00")}},
        {"IDE value", [] { return one(M::ideValue(5)); }, {F(10062, "05")}},
        {"mirroring", [] { return one(M::mirroring(2)); }, {F(10063, "02")}},
        {"isotherm: two requests, one payload",
         [] {
             return Built{M::isothermEqual(1, 0, 10, 200, 0x00FF00FF, 80.0f, 30.0f),
                          M::isothermSection(1, 0, 10, 200, 0x00FF00FF, 80.0f, 30.0f)};
         },
         {F(10045, "01000ac8" + le32(0x00FF00FF) + f32(80.0f) + f32(30.0f)),
          F(10046, "01000ac8" + le32(0x00FF00FF) + f32(80.0f) + f32(30.0f))}},
        {"menu layout", [] { return one(M::menuLayout(true)); }, {F(10015, "01")}},
        {"virtual key", [] { return one(M::virtualKey(13)); }, {F(5, "0d")}},
        {"image alarm", [] { return one(M::imageAlarm(2, 45.0f, 5.0f)); },
         {F(COMMAND_SET_IMAGE_ALARM_INFO, le32(2) + alarm + f32(45.0f) + f32(5.0f) + zeros(8))}},
    };
}

QList<Row> ptzRows()
{
    const QByteArray longest(246, '\x5A');
    const QByteArray over = longest + 'x';
    return {
        {"auto focus", [] { return one(Z::autoFocus()); }, {F(10016)}},
        {"focus near", [] { return one(Z::focusNear()); }, {F(10024)}},
        {"focus far", [] { return one(Z::focusFar()); }, {F(10025)}},
        {"absolute focus", [] { return one(Z::absoluteFocus(0x1234)); }, {F(10101, "3412")}},
        {"DSP zoom type", [] { return one(Z::dspZoomType(2)); }, {F(10073, "02")}},
        {"switch view", [] { return one(Z::switchView(2)); }, {F(10067, "02")}},
        {"best position", [] { return one(Z::enableBestPosition(1)); }, {F(10068, "01")}},
        {"memory current view", [] { return one(Z::memoryCurrentView()); }, {F(10069, "01")}},
        {"save view parameters", [] { return one(Z::saveViewParameters()); }, {F(10070, "01")}},

        {"right at 0x20 (golden)", [] { return maybe(Z::pelcoMove(kTunnel, PTZ_Right, 1, 0x20)); },
         {F(kTunnel, "ff010002200023")}},
        {"stop (golden)", [] { return maybe(Z::pelcoMove(kTunnel, PTZ_Stop, 1, 0x20)); },
         {F(kTunnel, "ff010000000001")}},
        {"go to preset 2 (golden)", [] { return maybe(Z::pelcoPreset(kTunnel, PTZ_GoTo_Preset, 1, 2)); },
         {F(kTunnel, "ff01000700030b")}},
        {"move 11", [] { return maybe(Z::pelcoMove(kTunnel, PTZ_Zoom_Stop, 1, 0x20)); }, {}},
        {"move 16", [] { return maybe(Z::pelcoMove(kTunnel, PTZ_Focus_Stop, 1, 0x20)); }, {}},
        {"move 17", [] { return maybe(Z::pelcoMove(kTunnel, PTZ_Focus_Auto, 1, 0x20)); }, {}},
        {"preset op 17", [] { return maybe(Z::pelcoPreset(kTunnel, PTZ_Focus_Auto, 1, 2)); }, {}},

        {"RS-485 bytes", [] { return maybe(Z::passThrough(kTunnel, "\x01\x00\x02\xFF\x10\x00\x7F", 7)); },
         {F(kTunnel, "010002ff10007f")}},
        {"RS-485 246 bytes", [longest] { return maybe(Z::passThrough(kTunnel, longest.constData(), 246)); },
         {F(kTunnel, QString(longest.toHex()))}},
        {"RS-485 247 bytes", [over] { return maybe(Z::passThrough(kTunnel, over.constData(), 247)); }, {}},
        {"pass-through null", [] { return maybe(Z::passThrough(kTunnel, nullptr, 4)); }, {}},
        {"first UART baud", [] { return one(Z::uart1Baud(115200)); }, {F(COMMAND_SET_UART1_BAUD, le32(115200))}},
        {"second UART baud", [] { return one(Z::uart2Baud(4)); }, {F(COMMAND_SET_UART2_BAUD, "04")}},
        {"RS-485 attributes", [] { return one(Z::rs485Attributes(port(3, 9600, 'O', 1))); },
         {F(COMMAND_SET_UART_ATTR, "01" + le32(3) + le32(9600) + le32(8) + le32(1) + le32('O') + le32(1))}},
        {"RS-232 attributes", [] { return one(Z::rs232Attributes(port(2, 57600, 'E', 2))); },
         {F(COMMAND_SET_UART_ATTR, "03" + le32(2) + le32(57600) + le32(8) + le32(1) + le32('E') + le32(2))}},

        {"get cruise path", [] { return one(Z::getCruisePath(3)); }, {F(COMMAND_GET_CRUISE_PATH, "03")}},
        {"cruise 8/0", [] { return maybe(Z::setCruisePath(cruise(8, 0))); },
         {F(COMMAND_SET_CRUISE_PATH, le32(8) + le32(0) + zeros(128))}},
        {"cruise 2/3", [] { return maybe(Z::setCruisePath(cruise(2, 3, {{1, 10}, {5, 20}, {9, 255}}))); },
         {F(COMMAND_SET_CRUISE_PATH, le32(2) + le32(3) + "010a0514" + "09ff" + zeros(122))}},
        {"cruise id 0", [] { return maybe(Z::setCruisePath(cruise(0, 1))); }, {}},
        {"cruise id 9", [] { return maybe(Z::setCruisePath(cruise(9, 1))); }, {}},
        {"cruise num 65", [] { return maybe(Z::setCruisePath(cruise(3, 65))); }, {}},
        {"do cruise 2 -> 3", [] { return one(Z::doCruisePath(2)); }, {F(COMMAND_DO_CRUISE_PATH, "03")}},
        {"do cruise -1 -> 0", [] { return one(Z::doCruisePath(-1)); }, {F(COMMAND_DO_CRUISE_PATH, "00")}},
        {"cruise state", [] { return one(Z::getCruiseState()); }, {F(COMMAND_GET_CRUISE_STATE)}},
        {"get PC data", [] { return one(Z::getPcData()); }, {F(COMMAND_GET_PC_DATA)}},
        {"get PTZ schedule", [] { return one(Z::getPtzSchedule()); }, {F(0x80000043u)}},
        {"PTZ schedule 10,239 bytes", [] { return maybe(Z::setPtzSchedule(QByteArray(10239, '\x01'))); },
         {F(0x80000042u, QString(QByteArray(10239, '\x01').toHex()))}},
        {"PTZ schedule 10,240 bytes", [] { return maybe(Z::setPtzSchedule(QByteArray(10240, '\x01'))); }, {}},
    };
}

QList<Row> linkRows()
{
    return {
        {"connect", [] { return one(L::connectInit()); }, {F(COMMAND_CONNECT_INIT)}},
        {"heart-beat", [] { return one(L::heartBeat()); }, {F(COMMAND_HEARTBEAT_PACKET)}},
        {"UDP port", [] { return one(L::udpPort(0x1234)); }, {F(COMMAND_SET_UDP_PORT, "3412")}},
        {"device information", [] { return one(L::deviceInfo()); }, {F(COMMAND_GET_DEVICE_INFO)}},
        {"all preset names", [] { return one(L::allPresetNames()); }, {F(COMMAND_GET_ALL_PRESET_NAMES)}},
        {"zero", [] { return one(L::doZero()); }, {F(COMMAND_DOZERO)}},
        {"DSP configuration", [] { return one(L::dspConfig()); }, {F(10089)}},
        {"correct table on", [] { return one(L::enableCorrectTable(true)); }, {F(20014, "01")}},
        {"correct table, two entries", [] { return maybe(L::correctTable({{1.0f, 2.0f}, {-0.5f, 3.0f}})); },
         {F(20016, f32(1.0f) + f32(2.0f) + f32(-0.5f) + f32(3.0f))}},
        {"correct table empty", [] { return maybe(L::correctTable({})); }, {}},
        {"raw data speed", [] { return one(L::rawDataSpeed(25, 1)); }, {F(COMMAND_SET_RAW_DATA_SPEED, "1901")}},
        {"raw frame rate", [] { return one(L::rawFrameRate(1)); }, {F(COMMAND_SET_RAW_FRAME_RATE, "01")}},
        {"data stream port 40000", [] { return one(L::dataStreamAttr(1, 1, 0, 25, 40000)); },
         {F(COMMAND_SET_DATA_STREAM_ATTR, "010100199c40")}},
        {"data stream close, data server", [] { return one(L::dataStreamAttr(2, 0, 2, 5, 30002)); },
         {F(COMMAND_SET_DATA_STREAM_ATTR, "020002057532")}},
        {"begin upgrade", [] { return one(L::beginUpgrade(30002, 0x00A00000)); },
         {F(COMMAND_BEGIN_UPGRADE, le16(30002) + le32(0x00A00000))}},
        {"stop upgrade", [] { return one(L::stopUpgrade()); }, {F(COMMAND_STOP_UPGRADE)}},
        {"SD test file (83 bytes)", [] { return one(L::writeFileToSd()); },
         {F(COMMAND_WRITE_FILE_TO_SD, textHex("TestSDFile") + zeros(54) + le32(15) + textHex("Data=SDTestData"))}},
        {"test alarm in", [] { return one(L::testAlarmIn()); }, {F(10053, le32(1))}},
        {"test alarm out", [] { return one(L::testAlarmOut()); }, {F(10054, le32(1))}},
        {"test AF motor", [] { return one(L::testMotorAf()); }, {F(10055, le32(1))}},
        {"test lens motor", [] { return one(L::testMotorLens()); }, {F(10056, le32(1))}},
        {"RS-485 hex with a zero", [] { return one(L::serialHex(COMMAND_WRITE_DATA_TO_RS485, {"AA", "00", "BB"})); },
         {F(COMMAND_WRITE_DATA_TO_RS485, "aa00bb")}},
        {"RS-232 hex, 40 entries -> 31", [] { return one(L::serialHex(COMMAND_WRITE_DATA_TO_RS232, hexList(40))); },
         {F(COMMAND_WRITE_DATA_TO_RS232, sequenceHex(31))}},
        {"RS-232 hex, bad entry ends the list",
         [] { return one(L::serialHex(COMMAND_WRITE_DATA_TO_RS232, {"11", "zz", "22"})); },
         {F(COMMAND_WRITE_DATA_TO_RS232, "11")}},
        {"RS-232 hex, low byte kept", [] { return one(L::serialHex(COMMAND_WRITE_DATA_TO_RS232, {"1FF", "0"})); },
         {F(COMMAND_WRITE_DATA_TO_RS232, "ff00")}},
        {"RS-485 hex, empty list", [] { return one(L::serialHex(COMMAND_WRITE_DATA_TO_RS485, {})); },
         {F(COMMAND_WRITE_DATA_TO_RS485)}},
        {"rail preset ('!', 1, 4) (golden)", [] { return maybe(L::railUnitPreset(kTunnel, '!', 1, 4)); },
         {F(kTunnel, "ff01000700050d")}},
        {"rail preset op 'x'", [] { return maybe(L::railUnitPreset(kTunnel, 'x', 1, 4)); }, {}},
        {"rail unit 25 at 2 (golden)", [] { return maybe(L::railUnitAux(kTunnel, 25, 2)); },
         {F(kTunnel, "ff020009000611")}},
        {"rail unit 20", [] { return maybe(L::railUnitAux(kTunnel, 20, 2)); }, {}},
        {"rail unit 33", [] { return maybe(L::railUnitAux(kTunnel, 33, 2)); }, {}},
    };
}

// One OSD entry as the camera lays it out: enable, x, y, 96 text bytes, update flag.
QByteArray osdEntry(int i)
{
    QByteArray text = QString("Line %1").arg(i).toLatin1();
    text.append(QByteArray(96 - text.size(), 0));
    return QByteArray::fromHex((le32(uint32_t(i)) + le32(uint32_t(10 + i)) + le32(uint32_t(20 + i))).toLatin1()) +
           text + QByteArray::fromHex(le32(1).toLatin1());
}

// The record's head: tag 0, week display 1, time format 2, date format 3, and a fifth word.
OSD_CONFIG osdRecord()
{
    OSD_CONFIG osd{};
    const QByteArray bytes = QByteArray::fromHex((le32(0) + le32(1) + le32(2) + le32(3) + le32(4)).toLatin1()) +
                             osdEntry(0) + osdEntry(1) + osdEntry(2) + osdEntry(3) + QByteArray(16, char(0xEE));
    std::memcpy(osd.bytes, bytes.constData(), OSD_CONFIG::kSize);
    return osd;
}

QString osdLine(int line)
{
    return F(0x80000017u, textHex("BVRQ") + le32(uint32_t(line)) + le32(1) + le32(2) + le32(3) + le32(4) +
                              QString::fromLatin1(osdEntry(line).toHex()));
}

QList<Row> deviceRows()
{
    static const QByteArray devInfo = pattern(5);
    static const QByteArray largest = pattern(64512);
    static const QByteArray tooLong = pattern(64513);
    static const unsigned char netInfo[13] = {198, 51, 100, 20, 255, 255, 255, 0, 198, 51, 100, 1, 1};
    static const QByteArray json = "{\"stream\":\"main\"}";
    static const HEATING_INFO heating{0, 1, 2, 1, -50, 450, 215};
    // The first stream's StreamType 102 (0x66), the second's 202 (0xca).
    constexpr uint8_t first = 0x66, second = 0xca;
    return {
        {"GetDevInfo", [] { return one(D::getDevInfo()); }, {F(0x80000014u)}},
        {"SetDevInfo", [] { return maybe(D::setDevInfo(devInfo.constData(), 5)); }, {F(0x80000030u, devInfo)}},
        {"SetDevInfo largest", [] { return maybe(D::setDevInfo(largest.constData(), 64512)); },
         {F(0x80000030u, largest)}},
        {"SetDevInfo over the frame limit", [] { return maybe(D::setDevInfo(tooLong.constData(), 64513)); }, {}},
        {"SetDevInfo null", [] { return maybe(D::setDevInfo(nullptr, 5)); }, {}},
        {"SetDevInfo empty", [] { return maybe(D::setDevInfo(devInfo.constData(), 0)); }, {}},
        {"SetIpAddr", [] { return one(D::setIpAddr(netInfo)); }, {F(0x80000005u, "c6336414ffffff00c633640101")}},
        {"SetUserAndPassWord", [] {
             unsigned char account[64] = {};
             std::memcpy(account, "admin", 5);
             std::memcpy(account + 16, "S3cret-pass", 11);
             return one(D::setAccount(account));
         }, {F(0x8000000Du, textHex("admin") + zeros(11) + textHex("S3cret-pass") + zeros(37))}},
        {"Reboot", [] { return one(D::reboot()); }, {F(0x8000000Cu, "01")}},
        {"RebootDsp", [] { return one(D::rebootDsp()); }, {F(10052, "01")}},
        {"RestoreDefaultConfig", [] { return one(D::restoreDefaultConfig(2)); }, {F(0x8000001Au, "02")}},
        {"RestoreDspDefaultConfig", [] { return one(D::restoreDspDefaultConfig()); }, {F(10072)}},
        {"Glintora2Zephar", [] { return one(D::switchProtocol()); }, {F(10047)}},
        {"SetLocalTime", [] { return one(D::localTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)))); },
         {F(0x80000015u, QByteArray("2024-03-05 07:08:09"))}},
        {"SetCameraSendTimeout", [] { return one(D::cameraSendTimeout(0x1234)); }, {F(0x80000044u, "1234")}},
        {"GetRunTimeInfo", [] { return one(D::runTimeInfo(3)); }, {F(0x80000040u, "03")}},
        {"GetStartTimeStamp", [] { return one(D::startTimeStamp(5)); }, {F(0x80000041u, "05")}},
        {"TransferJsonNetConfig", [] { return one(D::transferJsonNetConfig()); }, {F(0x8000003Fu)}},
        {"SetJsonNetConfig", [] { return maybe(D::setJsonNetConfig(json)); }, {F(0x8000003Eu, json)}},
        {"SetJsonNetConfig 4,095 bytes", [] { return maybe(D::setJsonNetConfig(QByteArray(4095, 'j'))); },
         {F(0x8000003Eu, QByteArray(4095, 'j'))}},
        {"SetJsonNetConfig 4,096 bytes", [] { return maybe(D::setJsonNetConfig(QByteArray(4096, 'j'))); }, {}},
        {"SetCalibrationSettings", [] { return one(D::calibrationSettings(7, 0x0102)); }, {F(10103, "070201")}},
        {"EnableOnvifAlarm", [] { return one(D::enableOnvifAlarm(1)); }, {F(0x80000045u, "01000000")}},
        {"GetOnvifAlarm", [] { return one(D::getOnvifAlarm()); }, {F(0x80000046u)}},
        {"SetHeatingAttr record", [] { return one(D::heatingAttr(heating)); },
         {F(0x8000003Cu, "00010201" "ceffffff" "c2010000" "d7000000")}},
        {"SetHeatingAttr values", [] { return one(D::heatingAttr(1, 2, 3, 0x1FF, -1)); },
         {F(0x8000003Cu, "010203ffff")}},
        {"Heat", [] { return one(D::heat(true)); }, {F(10114, "01")}},
        {"GetVideoConfig", [] { return one(D::getVideoConfig()); }, {F(0x80000020u)}},
        {"GetImageConfig", [] { return one(D::getImageConfig()); }, {F(0x80000022u)}},
        {"GetRawFrameConfig", [] { return one(D::getRawFrameConfig()); }, {F(0x80000023u)}},
        {"SetVideoEncodePerformance", [] { return one(D::videoEncodePerformance(2, first)); },
         {F(0x80000008u, "0266")}},
        {"SetVideoFrameRate", [] { return one(D::videoFrameRate(30)); }, {F(0x8000000Au, "1e")}},
        {"SetVideoBitRateType 0", [] { return one(D::videoBitRateType(0, first)); }, {F(0x80000025u, "6366")}},
        {"SetVideoBitRateType 1", [] { return one(D::videoBitRateType(1, first)); }, {F(0x80000025u, "7666")}},
        {"SetVideoBitRateType 2", [] { return one(D::videoBitRateType(2, first)); }, {F(0x80000025u, "6666")}},
        {"SetVideoBitRateType 5", [] { return one(D::videoBitRateType(5, first)); }, {F(0x80000025u, "7666")}},
        {"SetVideoBitRate", [] { return one(D::videoBitRate(3, first)); }, {F(0x80000009u, "0366")}},
        {"SetVideoBitRate, second stream", [] { return one(D::videoBitRate(3, second)); },
         {F(0x80000009u, "03ca")}},
        {"SetImageCscAttr", [] { return one(D::imageCsc(10, 20, first)); }, {F(0x8000001Bu, "66140a")}},
        {"SetImageDciParam", [] { return one(D::imageDci(1, 2, 3, 4, first)); },
         {F(0x8000001Cu, "6601020304")}},
        {"GetOsdConfig", [] { return one(D::getOsdConfig()); }, {F(0x80000024u)}},
        {"OSD lines 0 to 3",
         [] {
             Built out;
             for (uint32_t line = 0; line < 4; ++line)
                 out += maybe(D::osdLine(osdRecord(), line));
             return out;
         },
         {osdLine(0), osdLine(1), osdLine(2), osdLine(3)}},
        {"OSD line 4", [] { return maybe(D::osdLine(osdRecord(), 4)); }, {}},
        {"GetFirmwareInfo", [] { return one(D::getFirmwareInfo()); }, {F(0x80000018u)}},
        {"DeletePtzMarkerFile", [] { return one(Z::deletePresetMarker(3)); }, {F(0x80000037u, "03")}},
        {"preset marker document", [] { return maybe(Z::presetMarker(3, "{}")); }, {F(0x80000036u, "037b7d")}},
        {"preset marker 61,430 bytes", [] { return maybe(Z::presetMarker(3, QByteArray(61429, 'm'))); },
         {F(0x80000036u, QByteArray(1, 3) + QByteArray(61429, 'm'))}},
        {"preset marker 61,431 bytes", [] { return maybe(Z::presetMarker(3, QByteArray(61430, 'm'))); }, {}},
    };
}

using RequestRecords::polygon;

QList<Row> eventRows()
{
    static const QByteArray largestBlock = pattern(246);
    static const QByteArray names = pattern(502, 3);
    static QJ_SENSE_RECT rects[31];
    for (int i = 0; i < 31; ++i)
        rects[i] = QJ_SENSE_RECT{uint16_t(100 * i + 1), uint16_t(100 * i + 2), uint16_t(100 * i + 3),
                                 uint16_t(100 * i + 4)};
    static QByteArray rects30;
    rects30.clear();
    for (int i = 0; i < 30; ++i)
        for (int k = 1; k <= 4; ++k) {
            const uint16_t v = uint16_t(100 * i + k);
            rects30.append(char(v & 0xFF)).append(char(v >> 8));
        }
    static const QJ_PACKET_CMD_PARA para = [] {
        QJ_PACKET_CMD_PARA p{};
        for (int i = 0; i < 64; ++i)
            p.bytes[i] = uint8_t(0xC0 ^ i);
        return p;
    }();
    static const DSP_CONFIG_PARA_MOTO_PRESET preset{5, 1};
    return {
        {"SetIntelliigentAnalysis 246 bytes",
         [] { return maybe(E::setIntelligentAnalysis(largestBlock.constData(), 246)); },
         {F(10057, largestBlock)}},
        {"SetIntelliigentAnalysis 247 bytes",
         [] { return maybe(E::setIntelligentAnalysis(pattern(247).constData(), 247)); }, {}},
        {"EnableEvent true", [] { return one(E::enableEvent(true)); }, {F(10058, "01000000")}},
        {"EnableEvent false", [] { return one(E::enableEvent(false)); }, {F(10058, "00000000")}},
        {"SaveEventToFlash", [] { return one(E::saveEventToFlash()); }, {F(10059)}},
        {"GetIntelligentAnalysis", [] { return one(E::getIntelligentAnalysis()); }, {F(10060)}},
        {"ShowEventMarkers", [] { return one(E::showEventMarkers(true)); }, {F(10061, "01000000")}},
        {"SaveIntelligentNames 502 bytes", [] { return maybe(E::saveIntelligentNames(names.constData(), 502)); },
         {F(10104, names)}},
        {"SaveIntelligentNames 503 bytes",
         [] { return maybe(E::saveIntelligentNames(pattern(503, 3).constData(), 503)); }, {}},
        {"EnableGlobalPolyMotionDetection", [] { return one(E::enableGlobalPolyMotion(true)); },
         {F(10095, "01000000")}},
        {"SetEventSensitivity", [] { return one(E::eventSensitivity(7)); }, {F(10098, "07000000")}},
        {"SetManualAlarmOut", [] { return one(E::manualAlarmOut(1)); }, {F(10048, "01")}},
        {"SetEventManualAlarmOut", [] { return one(E::eventManualAlarmOut(2)); }, {F(10096, "02000000")}},
        {"SetDspAlarmIO", [] { return one(E::dspAlarmIo(1)); }, {F(10117, "01")}},
        {"LimitPoly", [] { return one(E::limitPoly(2, polygon())); },
         {F(10112, "02" "01000000" "0000" "0400" "01000200" "03000400" "05000600" "07000800" + zeros(80))}},
        {"ClearPolyLimit", [] { return one(E::clearPolyLimit()); }, {F(10113)}},
        {"SetDspSenseRectRatio", [] { return one(E::senseRectRatio(0.25f, 0.5f, 0.75f, 1.0f)); },
         {F(10116, "0000803e" "0000003f" "0000403f" "0000803f")}},
        {"SetDspSenseRect 0", [] { return maybe(E::senseRects(nullptr, 0)); }, {F(10115)}},
        {"SetDspSenseRect 2", [] { return maybe(E::senseRects(rects, 2)); },
         {F(10115, "0100020003000400" "6500660067006800")}},
        {"SetDspSenseRect 30", [] { return maybe(E::senseRects(rects, 30)); }, {F(10115, rects30)}},
        {"SetDspSenseRect 31", [] { return maybe(E::senseRects(rects, 31)); }, {}},
        {"SetDspSenseRect -1", [] { return maybe(E::senseRects(rects, -1)); }, {}},
        {"SetDspSenseRect null with a count", [] { return maybe(E::senseRects(nullptr, 2)); }, {}},
        {"SetDspLanguage", [] { return one(E::dspLanguage(1)); }, {F(10078, "01")}},
        {"SetDspAccuracy", [] { return one(E::dspAccuracy(0.5f)); }, {F(10079, "0000003f")}},
        {"SetDspPreset", [] { return one(E::setDspPreset(preset)); }, {F(10084, "05000100")}},
        {"GotoDspPreset", [] { return one(E::gotoDspPreset(preset)); }, {F(10085, "05000100")}},
        {"RemoveDspPreset", [] { return one(E::removeDspPreset(preset)); }, {F(10086, "05000100")}},
        {"SetSpecialDspGrayAlaram", [] { return one(E::specialGrayAlarm(para)); },
         {F(10064, QByteArray(reinterpret_cast<const char *>(para.bytes), 64))}},
    };
}

// The DSP configuration sections: each read from a camera's record (the simulator's, byte i
// is 7 i + 3) goes back as that slice of the record, and each built from its fields carries
// them in record order, padding as zeros.
DSP_CONFIG_PARA simDspRecord()
{
    DSP_CONFIG_PARA record{};
    for (size_t i = 0; i < DSP_CONFIG_PARA::kSize; ++i)
        record.bytes[i] = uint8_t(7 * i + 3);
    return record;
}

QList<Row> dspSectionRows()
{
    static const DSP_CONFIG_PARA sim = simDspRecord();
    return {
        {"image section of the record", [] { return one(E::dspImage(DSP_CONFIG_PARA_IMAGE::of(sim))); },
         {F(10080, "1b222930373e454c535a61686f767d848b9299a0a7aeb5bcc3cad1d8dfe6edf4fb020910")}},
        {"gray alarm section of the record", [] { return one(E::dspHtAlarm(DSP_CONFIG_PARA_HT_ALARM::of(sim))); },
         {F(10090, "171e252c333a41484f565d64")}},
        {"focus section of the record", [] { return one(E::dspFocusLens(DSP_CONFIG_PARA_FOCUS_LENS::of(sim))); },
         {F(10081, "6b727980878e959ca3aab1b8bfc6cdd4")}},
        {"zoom section of the record", [] { return one(E::dspZoomLens(DSP_CONFIG_PARA_ZOOM_LENS::of(sim))); },
         {F(10082, "dbe2e9f0f7fe050c131a2128")}},
        {"protection section of the record",
         [] { return one(E::dspHtProtect(DSP_CONFIG_PARA_HT_PROTECT::of(sim))); },
         {F(10083, "2f363d444b525960676e757c")}},
        {"cross section of the record", [] { return one(E::dspCrossInfo(DSP_CONFIG_PARA_CROSS_INFO::of(sim))); },
         {F(10088, "474e555c636a7178")}},
        {"image section from fields",
         [] { return one(E::dspImage(DSP_CONFIG_PARA_IMAGE{1, 2, 3, 4, 5, 6, 1.5f, 7, 8, 9, {0, 0}})); },
         {F(10080, "01000000" "02000000" "03000000" "04000000" "05000000" "06000000" "0000c03f" "0700" "0800" "0900"
                   "0000")}},
        {"gray alarm section from fields", [] { return one(E::dspHtAlarm(DSP_CONFIG_PARA_HT_ALARM{1, 2, 55.5f, 3})); },
         {F(10090, "0100" "0200" "00005e42" "03000000")}},
        {"focus section from fields",
         [] { return one(E::dspFocusLens(DSP_CONFIG_PARA_FOCUS_LENS{1, 2, 3, 4, 5, 6})); },
         {F(10081, "0100" "0200" "0300" "0400" "05000000" "06000000")}},
        {"zoom section from fields", [] { return one(E::dspZoomLens(DSP_CONFIG_PARA_ZOOM_LENS{1, 2, 3, 4, 5})); },
         {F(10082, "0100" "0200" "0300" "0400" "05000000")}},
        {"protection section from fields",
         [] { return one(E::dspHtProtect(DSP_CONFIG_PARA_HT_PROTECT{1, 2, 3, 4, 5, {0, 0}})); },
         {F(10083, "0100" "0200" "0300" "0400" "0500" "0000")}},
        {"cross section from fields", [] { return one(E::dspCrossInfo(DSP_CONFIG_PARA_CROSS_INFO{1, 2, 3, 4})); },
         {F(10088, "0100" "0200" "0300" "0400")}},
        {"DSP record request", [] { return one(L::dspConfig()); }, {F(10089)}},
    };
}

QList<Row> allRows()
{
    return measureRows() + ptzRows() + linkRows() + deviceRows() + eventRows() + dspSectionRows();
}

} // namespace

TEST(RequestBuilders, EveryRowBuildsItsPayload)
{
    for (const Row &row : allRows()) {
        QStringList actual;
        for (const ChannelRequest &r : row.build())
            actual << F(r.code, QString::fromLatin1(r.payload.toHex()));
        EXPECT_EQ(actual, row.frames) << row.name;
    }
}

TEST(RequestBuilders, EveryFrameCarriesItsRequest)
{
    for (const Row &row : allRows()) {
        for (const ChannelRequest &r : row.build()) {
            const QByteArray frame = r.frame();
            ASSERT_EQ(size_t(frame.size()), size_t(r.payload.size()) + kPacketOverhead) << row.name;
            // FF | flag 0 | u16 length | u32 code | payload | byte sum of the payload | FF
            const auto *bytes = reinterpret_cast<const uint8_t *>(frame.constData());
            const size_t n = size_t(r.payload.size());
            EXPECT_EQ(bytes[0], 0xFF) << row.name;
            EXPECT_EQ(bytes[1], 0) << row.name;
            EXPECT_EQ(LittleEndian::u16(bytes + 2), n) << row.name;
            EXPECT_EQ(LittleEndian::u32(bytes + 4), r.code) << row.name;
            EXPECT_EQ(bytes[8 + n], qj_PacketCheckSum(r.payload.constData(), n)) << row.name;
            EXPECT_EQ(bytes[9 + n], 0xFF) << row.name;
            EXPECT_EQ(frame.mid(8, r.payload.size()), r.payload) << row.name;
        }
    }
}

TEST(RequestBuilders, FramesAsOnTheWire)
{
    // The data links' stream request and the heart-beat, byte for byte.
    EXPECT_EQ(L::dataStreamAttr(1, 1, 2, 25, 40000).frame().toHex(),
              QByteArray("ff0006003a000080010102199c40") + "f9ff");
    EXPECT_EQ(L::heartBeat().frame().size(), int(kPacketOverhead));
    // A payload too long to frame gives no frame.
    EXPECT_TRUE(ChannelRequest(1, QByteArray(0xFC01, 'x').constData(), 0xFC01).frame().isEmpty());
}

TEST(RequestBuilders, Clamp)
{
    struct Case
    {
        int value, low, high, expected;
    };
    const Case cases[] = {
        {0, 0, 384, 0},       {383, 0, 384, 383}, {384, 0, 384, 383}, {500, 0, 384, 383}, {10000, 0, 384, 383},
        {10001, 0, 384, 0},   {-1, 0, 384, 0},    {5, 10, 384, 5},    {65535, 0, 288, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(M::clamp(c.value, c.low, c.high), c.expected) << c.value;
}
