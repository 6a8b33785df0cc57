// Every setting request of the command channel, one row per call: the request code and
// payload the camera simulator receives, compared byte for byte. The Pelco-D rows take
// their expected frames from the simulator's own encoder; rows that must send nothing
// expect an empty group. The same rows on a stopped channel queue only the requests that
// go without a running thread.
#include "ChannelTestSupport.h"
#include "CommandCodes.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "RequestRecords.h"
#include "RequestTableSupport.h"
#include "TempAppDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ChannelTest;
using namespace RequestTable;

namespace {

constexpr uint32_t kSentinel = 10089; // the DSP configuration query, not a row of the table
constexpr uint32_t kTunnel = COMMAND_PTZ_TO_RS485;

struct FakeSession : ChannelOwnerSession
{
    void buildMeasureObjects(uint32_t, const char *, int) override {}
    void processEventPacket(const char *, int) override {}
    uint16_t GetDevicePointCount() override { return 6; }
    double GetReferenceTemp() override { return 36.5; }
};

using RequestRecords::cruise;

QStringList hexList(int n, int first = 1)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::number(first + i, 16);
    return out;
}

QString sequenceHex(int n, int first = 1)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QString::asprintf("%02x", (first + i) & 0xFF);
    return out;
}

QList<Row> measureRows()
{
    using C = HaiSiTcpThead;
    const QString point2 = "02" + le32(1) + le16(383) + le16(100) + zeros(52);
    return {
        {"emissivity", [](C &c) { c.Send_SetImageEmissivity(0.95f); }, {F(10010, "3333733f")}},
        {"background", [](C &c) { c.Send_SetImageBackGroundTemper(25.5f); }, {F(10011, "0000cc41")}},
        {"distance", [](C &c) { c.Send_SetImageDistant(25); }, {F(10013, "19000000")}},
        {"humidity", [](C &c) { c.Send_SetAtmosphereHumidity(60); }, {F(10014, "3c")}},
        {"revise", [](C &c) { c.Send_SetUserTemperRevise(-1.5f); }, {F(10020, "0000c0bf")}},
        {"transmittance", [](C &c) { c.Send_SetOpticalTransmittance(0.75f); }, {F(10041, "0000403f")}},
        {"all parameters: Hum 60, ObjDistX10 20",
         [](C &c) { c.Send_SetAllMtParms(0.95f, 25.0f, 2.0f, 0.6f, 23.0f); },
         {F(10042, "0000003c" + zeros(8) + "3333733f" + "0000b841" + "0000c841" + "14000000")}},
        {"stall", [](C &c) { c.Send_SetStallIndex(1); }, {F(10039, "01")}},
        {"protection 85.57 -> 855", [](C &c) { c.Send_SetHighTempProtectPara(1, 1, 85.57f, -20.56f, 30); },
         {F(10043, le32(1) + le32(1) + le32(855) + le32(uint32_t(-205)) + le32(30) + "00")}},
        {"protection stall 2", [](C &c) { c.Send_SetHighTempProtectPara(1, 2, 85.57f, 20.0f, 30); }, {}},
        {"protection reset", [](C &c) { c.Send_SetHighTempretureFreset(); }, {F(10044)}},
        {"reset all", [](C &c) { c.Send_SetMtResetAllParameter(); }, {F(10040)}},
        {"save parameters", [](C &c) { c.Send_SetMtParaSave(); }, {F(10026)}},
        {"temperature unit", [](C &c) { c.Send_SetTempUnit(1); }, {F(10097, "01")}, true},

        {"spot clamped (500,100) -> (383,100)", [](C &c) { c.Send_SetPointInfoPosition(2, {500, 100}, 1); },
         {F(10028, point2)}},
        {"spot (20000,100) -> (0,100)", [](C &c) { c.Send_SetPointInfoPosition(2, {20000, 100}, 0); },
         {F(10028, "02" + le32(0) + le16(0) + le16(100) + zeros(52))}},
        {"reference spot (0,100) -> centre", [](C &c) { c.Send_SetPointInfoPosition(5, {0, 100}, 1); },
         {F(10001, "05" + le32(1) + le16(192) + le16(144) + zeros(8) + f32(36.5f) + zeros(8) + le32(4) + zeros(28))}},
        {"reference spot direct", [](C &c) { c.Send_SetReferenceSourcePoint(1, {100, 50}, 0, -12.25); },
         {F(10001, "01" + le32(0) + le16(100) + le16(50) + zeros(8) + f32(-12.25f) + zeros(8) + le32(4) + zeros(28))}},
        {"line", [](C &c) { c.Send_SetLineInfoPosition(1, {10, 20}, {400, 300}, 1); },
         {F(10032, "01" + le32(1) + le16(10) + le16(20) + le16(383) + le16(287) + zeros(72))}},
        {"box, index above 255", [](C &c) { c.Send_SetRectInfoPosition(259, {0, 0}, {383, 287}, 2); },
         {F(10030, "03" + le32(0) + le16(0) + le16(0) + le16(383) + le16(287) + zeros(72))}},
        {"spot attributes", [](C &c) { c.Send_SetFlagInfoAttribute(0, 4, 950, 22.5f, 35, 1); },
         {F(10027, "04" + le32(1) + zeros(4) + le16(950) + zeros(2) + le32(35) + zeros(4) + f32(22.5f) + zeros(36))}},
        {"line attributes", [](C &c) { c.Send_SetFlagInfoAttribute(1, 2, 900, 20.0f, 50, 0); },
         {F(10031, "02" + le32(0) + zeros(8) + le16(900) + zeros(6) + le32(50) + zeros(12) + f32(20.0f) + zeros(44))}},
        {"box attributes", [](C &c) { c.Send_SetFlagInfoAttribute(2, 7, 1000, -5.0f, 120, 1); },
         {F(10029, "07" + le32(1) + zeros(8) + le16(1000) + zeros(6) + le32(120) + zeros(12) + f32(-5.0f) + zeros(44))}},
        {"attributes objType 3", [](C &c) { c.Send_SetFlagInfoAttribute(3, 1, 950, 20.0f, 10, 1); }, {}},
        {"clear objects", [](C &c) { c.Send_ClearAllObj(); }, {F(10021)}},
        {"real-time info on", [](C &c) { c.Send_RequestTransRealtimeObjMtInfo(); }, {F(7, "01")}},
        {"real-time info off", [](C &c) { c.Send_RequestTransRealtimeObjMtInfo(0); }, {F(7, "00")}},
        {"measurement file", [](C &c) { c.Send_TransMtsFile(); }, {F(1, "01")}},
        {"gray and spot", [](C &c) { c.ShowGrayAndPot(); }, {F(10087)}},

        {"spot alarm, low only", [](C &c) { c.Send_SetPointAlarmInfo(1, 3, 50.0f, 10.0f, false, true); },
         {F(10017, "01" + le32(3) + le32(0x20) + f32(50.0f) + f32(10.0f) + "00" + zeros(7))}},
        {"line alarm, both", [](C &c) { c.Send_SetLineAlarmInfo(2, 4, 60.0f, -5.0f, true, true); },
         {F(10018, "02" + le32(4) + le32(0x30) + f32(60.0f) + f32(-5.0f) + "00" + zeros(7))}},
        {"box alarm, high only", [](C &c) { c.Send_SetRectAlarmInfo(3, 1, 40.0f, 0.0f, true, false); },
         {F(10019, "03" + le32(1) + le32(0x10) + f32(40.0f) + f32(0.0f) + "00" + zeros(7))}},
        {"alarm spot", [](C &c) { c.Send_SetAlarmPoint(0, 2, 45.0f, 5.0f); },
         {F(10017, "00" + le32(2) + le32(0x30) + f32(45.0f) + f32(5.0f) + "01" + zeros(7))}},
        {"alarm line", [](C &c) { c.Send_SetAlarmLine(1, 7, 45.0f, 5.0f); },
         {F(10018, "01" + le32(7) + le32(0x30) + f32(45.0f) + f32(5.0f) + "01" + zeros(7))}},
        {"alarm box", [](C &c) { c.Send_SetAlarmRect(2, 0, -10.0f, -30.0f); },
         {F(10019, "02" + le32(0) + le32(0x30) + f32(-10.0f) + f32(-30.0f) + "01" + zeros(7))}},

        {"palette 3", [](C &c) { c.Send_SetColorRuler(3); }, {F(10004, "03")}},
        {"palette 3 again", [](C &c) { c.Send_SetColorRuler(3); }, {}},
        {"palette 4", [](C &c) { c.Send_SetColorRuler(4); }, {F(10004, "04")}},
        {"palette 3 after 4", [](C &c) { c.Send_SetColorRuler(3); }, {F(10004, "03")}},
        {"save palette", [](C &c) { c.Send_SaveColorRuler(); }, {F(10022)}},
        {"AGC", [](C &c) { c.Send_SetAgcModeAndHistMaxMinTemper(2, 100.0f, -20.0f); },
         {F(10005, "0200" + f32(100.0f) + f32(-20.0f))}},
        {"auto image mode", [](C &c) { c.Send_SetImageMode(2); }, {F(10051, "02")}},
        {"image mode", [](C &c) { c.Send_SetImgMode(0x01020304); }, {F(8, "04030201")}},
        {"image effect", [](C &c) { c.Send_SetImgEffect(-1); }, {F(9, "ffffffff")}},
        {"image gain", [](C &c) { c.Send_SetImgGain(7); }, {F(10, le32(7))}},
        {"image brightness", [](C &c) { c.Send_SetImgBright(300); }, {F(11, le32(300))}},
        {"DDE on", [](C &c) { c.Send_SetImageDDE(true); }, {F(10037, "01")}},
        {"DDE off", [](C &c) { c.Send_SetImageDDE(false); }, {F(10037, "00")}},
        {"IDE value", [](C &c) { c.Send_SetIdeValue(5); }, {F(10062, "05")}},
        {"mirroring", [](C &c) { c.Send_SetMirroring(2); }, {F(10063, "02")}},
        {"isotherm: two requests, one payload",
         [](C &c) { c.Send_IsothermSetting(1, 0, 10, 200, 0x00FF00FF, 80.0f, 30.0f); },
         {F(10045, "01000ac8" + le32(0x00FF00FF) + f32(80.0f) + f32(30.0f)),
          F(10046, "01000ac8" + le32(0x00FF00FF) + f32(80.0f) + f32(30.0f))}},
        {"menu layout", [](C &c) { c.Send_GuiMenuLayout(true); }, {F(10015, "01")}, true},
        {"virtual key", [](C &c) { c.Send_VirtualKey(13); }, {F(5, "0d")}},
    };
}

QList<Row> ptzRows()
{
    using C = HaiSiTcpThead;
    QList<Row> rows = {
        {"auto focus", [](C &c) { c.Send_AutoFocus(); }, {F(10016)}},
        {"focus near", [](C &c) { c.Send_FocusNear(); }, {F(10024)}},
        {"focus far", [](C &c) { c.Send_FocusFar(); }, {F(10025)}},
        {"absolute focus", [](C &c) { c.Send_AbsulteFocus(0x1234); }, {F(10101, "3412")}},
        {"DSP zoom type", [](C &c) { c.Send_SetDspZoomType(2); }, {F(10073, "02")}},
        {"zoom type of the other line", [](C &c) {
             char data[3] = {1, 2, 3};
             c.Send_SethaiSiZoomType(data, 3);
         }, {}},
        {"switch view", [](C &c) { c.Send_KetrowSwitchView(2); }, {F(10067, "02")}},
        {"best position", [](C &c) { c.Send_KetrowEnableBestPos(1); }, {F(10068, "01")}},
        {"memory current view (0) -> 1", [](C &c) { c.Send_KetrowMemoryCurView(0); }, {F(10069, "01")}},
        {"save view parameters", [](C &c) { c.Send_KetrowSaveConfig(); }, {F(10070, "01")}},

        // The camera's record says RS-485 address 1; the caller's 9 is not used.
        {"right at 0x20 (golden)", [](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Right, 9, 0x20); },
         {F(kTunnel, "ff010002200023")}},
        {"stop (golden)", [](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Stop, 9, 0x20); },
         {F(kTunnel, "ff010000000001")}},
        {"go to preset 2 (golden)", [](C &c) { c.Send_DoPresetPD(int(kTunnel), PTZ_GoTo_Preset, 9, 2); },
         {F(kTunnel, "ff01000700030b")}},
        {"move 11", [](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Zoom_Stop, 1, 0x20); }, {}},
        {"move 16", [](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Focus_Stop, 1, 0x20); }, {}},
        {"move 17", [](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Focus_Auto, 1, 0x20); }, {}},
        {"set preset 0", [](C &c) { c.Send_DoPresetPD(int(kTunnel), PTZ_Save_Preset, 9, 0); },
         {P(kTunnel, "set_preset,1,1")}},
        {"clear preset 254", [](C &c) { c.Send_DoPresetPD(int(kTunnel), PTZ_Delete_Preset, 9, 254); },
         {P(kTunnel, "clear_preset,1,255")}},
        {"preset op 17", [](C &c) { c.Send_DoPresetPD(int(kTunnel), PTZ_Focus_Auto, 9, 2); }, {}},
        {"move through the first UART", [](C &c) { c.Send_MovePtz_PelcoD(int(COMMAND_SET_UART1_OUTPUT), PTZ_Top, 9, 63); },
         {P(COMMAND_SET_UART1_OUTPUT, "up,1,63")}},
    };
    // Every move value with a frame, speed 0x2A, against the simulator's encoder.
    const QList<QPair<PTZ_Move, const char *>> moves = {
        {PTZ_LeftTop, "up_left"},   {PTZ_Left, "left"},         {PTZ_LeftBottom, "down_left"},
        {PTZ_RightTop, "up_right"}, {PTZ_Right, "right"},       {PTZ_RightBottom, "down_right"},
        {PTZ_Top, "up"},            {PTZ_Bottom, "down"},       {PTZ_Zoom_In, "zoom_tele"},
        {PTZ_Zoom_Out, "zoom_wide"}, {PTZ_Focus_In, "focus_near"}, {PTZ_Aperture_In, "iris_open"},
        {PTZ_Focus_Out, "focus_far"}, {PTZ_Aperture_Out, "iris_close"}, {PTZ_Stop, "stop"},
    };
    for (const auto &m : moves) {
        const PTZ_Move move = m.first;
        rows << Row{QString("move %1").arg(int(move)),
                    [move](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), move, 9, 0x2A); },
                    {P(kTunnel, QString("%1,1,42").arg(m.second))}};
    }
    // Zone scan carries no speed.
    rows << Row{"zone scan on", [](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Zone_Scan_On, 9, 0x2A); },
                {P(kTunnel, "zone_scan_on,1")}};
    rows << Row{"zone scan off", [](C &c) { c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Zone_Scan_Off, 9, 0x2A); },
                {P(kTunnel, "zone_scan_off,1")}};

    QByteArray serial7("\x01\x00\x02\xFF\x10\x00\x7F", 7);
    QByteArray longest(246, '\x5A');
    rows += QList<Row>{
        {"RS-485 bytes", [serial7](C &c) { c.Send_RS485(serial7.constData(), serial7.size()); },
         {F(kTunnel, "010002ff10007f")}},
        {"RS-485 246 bytes", [longest](C &c) { c.Send_RS485(longest.constData(), longest.size()); },
         {F(kTunnel, QString(longest.toHex()))}},
        {"RS-485 247 bytes", [longest](C &c) {
             const QByteArray over = longest + 'x';
             c.Send_RS485(over.constData(), over.size());
         }, {}},
        {"second UART output", [](C &c) { c.Send_SetUart2Output("\xA0\x01\x00\x00\x00\x00\x00\x00\xA1", 9); },
         {F(COMMAND_SET_UART2_OUTPUT, "a001000000000000a1")}},
        {"second UART output 300 bytes", [longest](C &c) {
             const QByteArray over = longest + longest;
             c.Send_SetUart2Output(over.constData(), 300);
         }, {}},
        {"first UART baud", [](C &c) { c.Send_SetBaud(115200); }, {F(COMMAND_SET_UART1_BAUD, le32(115200))}},
        {"second UART baud", [](C &c) { c.Send_SetUart2Baud(4); }, {F(COMMAND_SET_UART2_BAUD, "04")}},
        // The record's RS-485 port: protocol 3, 8 data bits, 1 stop bit, parity 'O'.
        {"RS-485 attributes", [](C &c) { c.Send_SetRS485Attr(9600, 1); },
         {F(COMMAND_SET_UART_ATTR, "01" + le32(3) + le32(9600) + le32(8) + le32(1) + le32('O') + le32(1))}},
        {"RS-232 attributes", [](C &c) { c.Send_SetRS232Attr(57600); },
         {F(COMMAND_SET_UART_ATTR, "03" + le32(2) + le32(57600) + le32(8) + le32(1) + le32('E') + le32(2))}},
        {"customer command record", [](C &c) {
             QByteArray record(64, '\0');
             LittleEndian::putU32(reinterpret_cast<uint8_t *>(record.data()), 3);
             LittleEndian::putU32(reinterpret_cast<uint8_t *>(record.data()) + 12, 20);
             c.Send_SetKoreanDambira(record.constData(), record.size());
         }, {F(COMMAND_SET_KoreanDambira, le32(3) + zeros(8) + le32(20) + zeros(48))}},
        {"customer command 247 bytes", [longest](C &c) {
             const QByteArray over = longest + 'x';
             c.Send_SetKoreanDambira(over.constData(), over.size());
         }, {}},

        {"get cruise path", [](C &c) { c.Send_GetCruisePath(3); }, {F(COMMAND_GET_CRUISE_PATH, "03")}},
        {"cruise 8/0", [](C &c) {
             const PTZ_NET_CRUISEPOINT_t p = cruise(8, 0);
             c.Send_SetCruisePath(&p);
         }, {F(COMMAND_SET_CRUISE_PATH, le32(8) + le32(0) + zeros(128))}},
        {"cruise 2/3", [](C &c) {
             const PTZ_NET_CRUISEPOINT_t p = cruise(2, 3, {{1, 10}, {5, 20}, {9, 255}});
             c.Send_SetCruisePath(&p);
         }, {F(COMMAND_SET_CRUISE_PATH, le32(2) + le32(3) + "010a0514" + "09ff" + zeros(122))}},
        {"cruise 1/64, points beyond num included", [](C &c) {
             PTZ_NET_CRUISEPOINT_t p = cruise(1, 64);
             for (int i = 0; i < 64; ++i) {
                 p.bytes[8 + 2 * i] = uint8_t(i + 1);
                 p.bytes[9 + 2 * i] = 3;
             }
             c.Send_SetCruisePath(&p);
         }, {F(COMMAND_SET_CRUISE_PATH, [] {
             QString h = le32(1) + le32(64);
             for (int i = 0; i < 64; ++i)
                 h += QString::asprintf("%02x03", i + 1);
             return h;
         }())}},
        {"cruise id 0", [](C &c) {
             const PTZ_NET_CRUISEPOINT_t p = cruise(0, 1);
             c.Send_SetCruisePath(&p);
         }, {}},
        {"cruise id 9", [](C &c) {
             const PTZ_NET_CRUISEPOINT_t p = cruise(9, 1);
             c.Send_SetCruisePath(&p);
         }, {}},
        {"cruise num 65", [](C &c) {
             const PTZ_NET_CRUISEPOINT_t p = cruise(3, 65);
             c.Send_SetCruisePath(&p);
         }, {}},
        {"cruise null", [](C &c) { c.Send_SetCruisePath(nullptr); }, {}},
        {"do cruise 2 -> 3", [](C &c) { c.Send_DoCrusiePath(2); }, {F(COMMAND_DO_CRUISE_PATH, "03")}},
        {"do cruise -1 -> 0", [](C &c) { c.Send_DoCrusiePath(-1); }, {F(COMMAND_DO_CRUISE_PATH, "00")}},
        {"cruise state", [](C &c) { c.Send_GetCruiseState(); }, {F(COMMAND_GET_CRUISE_STATE)}},
        {"get PC data", [](C &c) { c.Send_GetPcData(); }, {F(COMMAND_GET_PC_DATA)}},
        {"set PC data", [](C &c) { c.Send_SetPcData(); }, {}},
        {"get PTZ schedule", [](C &c) { c.Send_GetPtzSchedule(); }, {F(0x80000043u)}},
        {"PTZ schedule 10,239 bytes", [](C &c) { c.Send_SetPtzSchedule(QByteArray(10239, '\x01')); },
         {F(0x80000042u, QString(QByteArray(10239, '\x01').toHex()))}},
        {"PTZ schedule 10,240 bytes", [](C &c) { c.Send_SetPtzSchedule(QByteArray(10240, '\x01')); }, {}},
    };
    return rows;
}

QList<Row> linkRows()
{
    using C = HaiSiTcpThead;
    QList<Row> rows = {
        {"data stream port 40000", [](C &c) { c.Send_SetDataStreamAttr(1, 1, 0, 25, 40000); },
         {F(COMMAND_SET_DATA_STREAM_ATTR, "010100199c40")}, true},
        {"data stream close, data server", [](C &c) { c.Send_SetDataStreamAttr(2, 0, 2, 5, 30002); },
         {F(COMMAND_SET_DATA_STREAM_ATTR, "020002057532")}, true},
        {"begin upgrade", [](C &c) { c.Send_BeginUpgrade(30002, 0x00A00000); },
         {F(COMMAND_BEGIN_UPGRADE, le16(30002) + le32(0x00A00000))}},
        {"stop upgrade", [](C &c) { c.Send_StopUpgrade(); }, {F(COMMAND_STOP_UPGRADE)}},
        {"device cruise path", [](C &c) { c.sendDeviceCruisePath(); },
         {F(COMMAND_SET_CRUISE_PATH, le32(4) + le32(2) + "03070408" + zeros(124))}},
        {"SD test file (83 bytes)", [](C &c) { c.Send_WriteFileToSd(); },
         {F(COMMAND_WRITE_FILE_TO_SD, textHex("TestSDFile") + zeros(54) + le32(15) + textHex("Data=SDTestData"))}},
        {"test alarm in", [](C &c) { c.Send_TestAlarmIn(); }, {F(10053, le32(1))}},
        {"test alarm out", [](C &c) { c.Send_TestAlarmOut(); }, {F(10054, le32(1))}},
        {"test AF motor", [](C &c) { c.Send_TestMotorAf(); }, {F(10055, le32(1))}},
        {"test lens motor", [](C &c) { c.Send_TestMotorLens(); }, {F(10056, le32(1))}},
        // Serial data is binary: a zero byte is sent like any other.
        {"RS-485 hex with a zero", [](C &c) { c.Send_WriteDataToRs485({"AA", "00", "BB"}); },
         {F(COMMAND_WRITE_DATA_TO_RS485, "aa00bb")}},
        {"RS-232 hex, 40 entries -> 31", [](C &c) { c.Send_WriteDataToRs232(hexList(40)); },
         {F(COMMAND_WRITE_DATA_TO_RS232, sequenceHex(31))}},
        {"RS-232 hex, bad entry ends the list", [](C &c) { c.Send_WriteDataToRs232({"11", "zz", "22"}); },
         {F(COMMAND_WRITE_DATA_TO_RS232, "11")}},
        {"RS-232 hex, low byte kept", [](C &c) { c.Send_WriteDataToRs232({"1FF", "0"}); },
         {F(COMMAND_WRITE_DATA_TO_RS232, "ff00")}},
        {"RS-485 hex, empty list", [](C &c) { c.Send_WriteDataToRs485({}); }, {F(COMMAND_WRITE_DATA_TO_RS485)}},
        {"rail preset ('!', 1, 4) (golden)", [](C &c) { c.Do_Preset_Tarvik(kTunnel, '!', 1, 4); },
         {F(kTunnel, "ff01000700050d")}, true},
        {"rail preset set", [](C &c) { c.Do_Preset_Tarvik(kTunnel, '"', 7, 0); }, {P(kTunnel, "set_preset,7,1")}, true},
        {"rail preset clear", [](C &c) { c.Do_Preset_Tarvik(kTunnel, '#', 7, 9); }, {P(kTunnel, "clear_preset,7,10")},
         true},
        {"rail preset op 'x'", [](C &c) { c.Do_Preset_Tarvik(kTunnel, 'x', 1, 4); }, {}, true},
        {"rail unit 25 at 2 (golden)", [](C &c) { c.Send_RailUnitCmd(kTunnel, 25, 2); },
         {F(kTunnel, "ff020009000611")}},
        {"rail unit 20", [](C &c) { c.Send_RailUnitCmd(kTunnel, 20, 2); }, {}},
        {"rail unit 33", [](C &c) { c.Send_RailUnitCmd(kTunnel, 33, 2); }, {}},
    };
    // Every rail-unit type: set and clear auxiliaries 1, 2, 6, 5, 4, 3.
    const int aux[] = {1, 2, 6, 5, 4, 3};
    for (int type = 21; type <= 32; ++type) {
        const QString command = QString("%1,4,%2").arg(type % 2 ? "set_aux" : "clear_aux").arg(aux[(type - 21) / 2]);
        rows << Row{QString("rail unit %1").arg(type), [type](C &c) { c.Send_RailUnitCmd(kTunnel, type, 4); },
                    {P(kTunnel, command)}};
    }
    return rows;
}

QList<Row> allRows() { return measureRows() + ptzRows() + linkRows(); }

PtrDeviceData boundRecord()
{
    PtrDeviceData device(new CDeviceData);
    device->setCruisePathToSend(QByteArray::fromHex(QString(le32(4) + le32(2) + "03070408" + zeros(124)).toLatin1()));
    return device;
}

class ChannelRequestTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AiMt = false;
        ProgramSettings::publish(); // as the GUI thread does after a change
    }
    void TearDown() override { resetProgramSettings(); }
};

} // namespace

TEST_F(ChannelRequestTable, EveryCallSendsItsPayload)
{
    const QList<Row> rows = allRows();
    QList<QStringList> expected;
    ASSERT_TRUE(resolve(rows, &expected)) << "the simulator's Pelco-D encoder did not run";

    TempAppDir appDir;
    QTemporaryDir dir;
    const QString record = dir.filePath("record.jsonl");
    LogCapture log;
    CamSim sim;
    const int port = sim.startCommand({"--record", record, "--device-info",
                                       "caps=0x80,rawWidth=384,rawHeight=288,rs485Address=1"});
    ASSERT_GT(port, 0);
    HaiSiTcpThead channel;
    FakeSession session;
    channel.setOwnerSession(&session);
    channel.setDeviceRecord(boundRecord());
    ChannelTiming t;
    t.heartBeatMs = 3600 * 1000; // no heart-beats between the rows
    channel.setTiming(t);
    channel.setDeviceAddress("127.0.0.1", port);
    channel.startThread();

    // The greeting and the raw-stream set-up that the device record triggers come first.
    auto requests = [&] { return requestsOfConnection(simEvents(record), 0); };
    ASSERT_TRUE(waitFor([&] {
        for (const SimEvent &e : requests())
            if (e.code == COMMAND_SET_RAW_FRAME_RATE)
                return true;
        return false;
    }, 10000));
    const int first = requests().size();

    for (int i = 0; i < rows.size(); ++i) {
        rows[i].call(channel);
        channel.Send_GetDspConfigPara();
        ASSERT_TRUE(waitFor([&] { return groups(record, 0, first, kSentinel).size() == i + 1; }, 10000))
            << rows[i].name.toStdString();
    }
    const QList<QStringList> actual = groups(record, 0, first, kSentinel);
    channel.stopThread();

    ASSERT_EQ(actual.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << rows[i].name.toStdString();

    // Whole frames with good check sums; the cruise record travels in a 146-byte frame.
    int cruiseFrames = 0;
    for (const QJsonObject &o : CamSim::records(record)) {
        if (o.value("kind").toString() == "garbage")
            ADD_FAILURE() << "garbage between frames";
        if (o.value("kind").toString() != "request")
            continue;
        EXPECT_TRUE(o.value("sum_ok").toBool());
        if (uint32_t(o.value("code").toDouble()) == COMMAND_SET_CRUISE_PATH) {
            EXPECT_EQ(o.value("hex").toString().size(), 2 * 146);
            ++cruiseFrames;
        }
    }
    EXPECT_EQ(cruiseFrames, 4);

    // Key log lines.
    const QStringList lines = log.lines();
    EXPECT_TRUE(lines.contains("Reruvere-VID: Pelco-d Cmd: ff010002200023"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: Pelco-d Cmd: ff01000700030b"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: GuiDaoJi Cmd: ff01000700050d"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: GuiDaoJi Cmd: ff020009000611"));
    EXPECT_EQ(log.count("Reruvere-VID: Do_Preset_Tarvik"), 4);
    EXPECT_TRUE(lines.contains("Reruvere-VID: Send_SetPointInfoPosition Raw  384 288"));
    EXPECT_EQ(log.count("Reruvere-VID: Send_SetPointInfoPosition Raw"), 1) << "the camera's raw size is kept";
    EXPECT_TRUE(lines.contains("Reruvere-VID: Set Pt Cmd- Index: 2  ( 383 , 100 )  Enable: 1"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: Set Line Cmd Index: 1  ( 10 , 20 )  ( 383 , 287 )  Enable: 1"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: SetReferenceSourcePoint  0 100 1 36.5"));
    EXPECT_EQ(log.count("Reruvere-VID: COMMAND_SET_COLORRULE "), 3);
    EXPECT_TRUE(lines.contains("Reruvere-VID: COMMAND_DO_CRUISE_PATH value= 3"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: Send_DoCrusiePath  -1"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: cmdLength:  146"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: Send_SetCruisePath  127.0.0.1"));
    EXPECT_TRUE(lines.contains("Reruvere-VID: COMMAND_SET_DATA_STREAM_ATTR  linkType:(0:Temp,1:Raw,2:jpg)  1 isOpen:  1 "
                               "isTcp:  0 frameRate:  25 port:  40000"));
}

TEST_F(ChannelRequestTable, StoppedChannelQueuesOnlyTheUnguardedRequests)
{
    LogCapture log;
    HaiSiTcpThead channel;
    FakeSession session;
    channel.setOwnerSession(&session);
    channel.setDeviceRecord(boundRecord());
    int unguarded = 0;
    for (const Row &row : allRows()) {
        const int before = channel.queuedRequests();
        row.call(channel);
        const int queued = channel.queuedRequests() - before;
        EXPECT_EQ(queued, row.unguarded ? row.frames.size() : 0) << row.name.toStdString();
        unguarded += row.unguarded ? row.frames.size() : 0;
    }
    EXPECT_EQ(channel.queuedRequests(), unguarded);
    EXPECT_EQ(unguarded, 7);
    // The lines written before the guard still appear.
    EXPECT_TRUE(log.contains("Reruvere-VID: Send_DoCrusiePath  2"));
    EXPECT_TRUE(log.contains("Reruvere-VID: SetReferenceSourcePoint "));
    EXPECT_FALSE(log.contains("Reruvere-VID: COMMAND_DO_CRUISE_PATH value="));
    EXPECT_FALSE(log.contains("Pelco-d Cmd:"));
}

TEST(PacketSetDataStreamAttr, WritesTheFrameForTheCaller)
{
    char out[16] = {};
    int length = 0;
    HaiSiTcpThead::Packet_SetDataStreamAttr(out, &length, 1, 1, 2, 25, 40000);
    ASSERT_EQ(length, 16);
    EXPECT_EQ(QByteArray(out, 16).toHex(), QByteArray("ff0006003a000080010102199c40") + "f9ff");
    HaiSiTcpThead::Packet_SetDataStreamAttr(nullptr, &length, 1, 1, 2, 25, 40000); // no crash
}

TEST(RequestClamp, Table)
{
    struct Case
    {
        int value, low, high, expected;
    };
    const Case cases[] = {
        {0, 0, 384, 0},       {383, 0, 384, 383},     {384, 0, 384, 383},  {500, 0, 384, 383},
        {10000, 0, 384, 383}, {10001, 0, 384, 0},     {20000, 0, 384, 0},  {-1, 0, 384, 0},
        {5, 10, 384, 5},      {65535, 0, 288, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HaiSiTcpThead::requestClamp(c.value, c.low, c.high), c.expected)
            << c.value << " in [" << c.low << "," << c.high << ")";
}
