// Camera commands of the session by device kind: kind 0 as pending requests or frames in
// the command ring, kind 1 through the command channel to the camera simulator, kind 2 not
// at all; PTZ frames, presets with their markers, cruise paths.

#include "CamSim.h"
#include "CommandCodes.h"
#include "FakeSessionDecoder.h"
#include "Kind1Session.h"
#include "LogCapture.h"
#include "MutiDataThread.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"
#include "SessionTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using SessionTest::freeUdpPort;
using SessionTest::Kind1Session;
using SessionTest::shortTiming;
using SessionTest::waitFor;

// "code:payloadhex" of a request frame taken from the command ring.
QString describeFrame(const QByteArray &f)
{
    // A frame is FF, one byte not looked at here, a 16-bit length, a 32-bit code, the payload from
    // byte 8, its sum and FF. That is ten bytes around the payload, so anything shorter is refused
    // before its fields are read. Faults come back as text with the bytes, which then show up in
    // the failed comparison.
    if (f.size() < 10 || uchar(f[0]) != 0xFF || uchar(f[f.size() - 1]) != 0xFF)
        return "bad frame " + QString(f.toHex());
    const int length = qFromLittleEndian<quint16>(f.constData() + 2);
    const quint32 code = qFromLittleEndian<quint32>(f.constData() + 4);
    // Checked before the sum, because the loop trusts the length for its indexes.
    if (f.size() != length + 10)
        return "bad length " + QString(f.toHex());
    // The sum covers the payload alone and wraps at 256. For payload 2c 05 it is 31, and for an
    // empty payload 0.
    quint8 sum = 0;
    for (int i = 0; i < length; ++i)
        sum = quint8(sum + quint8(f[8 + i]));
    if (quint8(f[8 + length]) != sum)
        return "bad sum " + QString(f.toHex());
    // The code is written in hex without padding: code 10044 with no payload reads "273c:".
    return QString("%1:%2").arg(code, 0, 16).arg(QString(f.mid(8, length).toHex()));
}

// Reading takes the frames out, and an empty packet means that the ring is empty. After the call
// the next step of a test starts with a clean ring.
QStringList drainRing(PyranoThread &s)
{
    QStringList out;
    for (QByteArray f = s.commandQueue().ReadPacket(); !f.isEmpty(); f = s.commandQueue().ReadPacket())
        out << describeFrame(f);
    return out;
}

// Builds the same text as describeFrame, so expected and received frames compare as strings.
QString req(uint32_t code, const char *hex) { return QString("%1:%2").arg(code, 0, 16).arg(hex); }

// The float's four bytes, low byte first: 0.75 is 0x3F400000 and reads "0000403f".
QString f32hex(float f)
{
    uchar b[4];
    qToLittleEndian(f, b);
    return QString(QByteArray(reinterpret_cast<const char *>(b), 4).toHex());
}

QString reqF(uint32_t code, float f) { return QString("%1:%2").arg(code, 0, 16).arg(f32hex(f)); }

// Bytes of the isotherm request: four flags, a u32 colour, two floats.
const char *kIsotherm = "01020304" "44332211";
// Sixteen bytes in all. The colour 0x11223344 travels low byte first and therefore reads 44332211.
QString isothermHex() { return QString(kIsotherm) + f32hex(80.5f) + f32hex(-10.25f); }

// A kind 0 session on the fake decoder, where commands can be inspected as pending requests or as
// frames in the ring. With start = false it is configured but not running, which some commands
// treat differently.
struct Kind0Session
{
    // Comes before the session so that it outlives it.
    FakeSessionDecoder decoder;
    PyranoThread session;
    explicit Kind0Session(bool start = true)
    {
        decoder.kind = 0;
        session.SetTiming(shortTiming());
        session.SetDecoder(&decoder);
        // The address is from a range reserved for documentation, so no real camera is reached.
        // Sequence recording later uses it as the recorder's name.
        session.SetDeviceAddress("192.0.2.10", 4321);
        if (start) {
            session.startSession();
            // Waiting matters because several commands are dropped while the session is not
            // running.
            EXPECT_TRUE(waitFor([&] { return session.isRunning(); }));
        }
    }
    // Runs for a session that was never started as well, and while the decoder still exists.
    ~Kind0Session() { session.stopSession(); }
};

} // namespace

TEST(SessionCommands, Kind0FramesAndPendingRequests)
{
    using Check = std::function<void(const PendingRequests &)>;
    // One command, or a short series of them, with the exact frames it must leave in the ring, in
    // order. A null check means that the pending requests are not looked at for that row.
    struct Row
    {
        const char *name;
        std::function<void(PyranoThread &)> call;
        QStringList frames;
        Check pending;
    };
    // Thirteen bytes that must arrive unchanged. The lambdas of the net info row take the array by
    // reference.
    const unsigned char net[13] = {10, 0, 0, 5, 255, 255, 255, 0, 10, 0, 0, 1, 7};
    // The rows fix rounding and narrowing. A distance goes in tenths to the nearest one, 2.96 to
    // 30 and 2.94 to 29, and humidity in percent, 0.455 to 46. One-byte fields keep the low byte:
    // stall 258 is sent as 02, bit rate 0x105 as 05 and the first csc value 300 as 2c.
    const Row rows[] = {
        {"emissivity", [](PyranoThread &s) { s.SetEmissivity(0.95f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.emissivity, 0.95f); }},
        {"later emissivity replaces", [](PyranoThread &s) { s.SetEmissivity(0.95f); s.SetEmissivity(0.90f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.emissivity, 0.90f); }},
        {"reflected", [](PyranoThread &s) { s.SetReflTemp(21.5f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.reflTemp, 21.5f); }},
        {"distance 2.96", [](PyranoThread &s) { s.SetDistance(2.96f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.distanceX10, 30u); }},
        {"distance 2.94", [](PyranoThread &s) { s.SetDistance(2.94f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.distanceX10, 29u); }},
        {"humidity 0.455", [](PyranoThread &s) { s.SetRelativeHumidity(0.455f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.humidityPercent, uint8_t(46)); }},
        {"humidity 1.2 dropped", [](PyranoThread &s) { s.SetRelativeHumidity(1.2f); }, {},
         [](const PendingRequests &p) { EXPECT_FALSE(p.humidityPercent.has_value()); }},
        {"humidity -0.1 dropped", [](PyranoThread &s) { s.SetRelativeHumidity(-0.1f); }, {},
         [](const PendingRequests &p) { EXPECT_FALSE(p.humidityPercent.has_value()); }},
        {"revise", [](PyranoThread &s) { s.slotSetTempRevise(-1.5f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.tempRevise, -1.5f); }},
        {"point then line: one per type",
         [](PyranoThread &s) {
             // Point, line and box parameters have a slot each, so the line request does not push
             // out the point request. Within one type there is room for a single request.
             s.slot_LocalParams_Point(2, 950, 20.0f, 35);
             s.slot_LocalParams_Line(1, 900, 25.0f, 12);
         },
         {},
         [](const PendingRequests &p) {
             EXPECT_EQ(p.localParams[0], (LocalParamsRequest{2, 950, 20.0f, 35}));
             EXPECT_EQ(p.localParams[1], (LocalParamsRequest{1, 900, 25.0f, 12}));
             EXPECT_FALSE(p.localParams[2].has_value());
         }},
        {"high temperature protect", [](PyranoThread &s) { s.SetHighTempProtectPara(1, 2, 300.f, 250.f, 9); }, {},
         [](const PendingRequests &p) {
             // Reading an empty optional is undefined, so the check has to stop here. It returns
             // from the lambda alone, and the rows after it still run.
             ASSERT_TRUE(p.highTempProtect.has_value());
             EXPECT_EQ(p.highTempProtect->mode, 9);
             EXPECT_EQ(p.highTempProtect->tempA, 300.f);
         }},
        {"freset", [](PyranoThread &s) { s.SetHighTempretureFreset(); }, {req(10044, "")}, nullptr},
        {"save config", [](PyranoThread &s) { s.slot_SaveConfig(); }, {req(10026, "")}, nullptr},
        {"stall 258", [](PyranoThread &s) { s.SetStallIndex(258); }, {req(10039, "02")}, nullptr},
        {"image mode sends nothing", [](PyranoThread &s) { s.SetImageMode(3); }, {}, nullptr},
        {"isotherm twice, equal payloads",
         [](PyranoThread &s) { s.Send_GuoLuDingzhi(1, 2, 3, 4, 0x11223344u, 80.5f, -10.25f); },
         {req(10045, qPrintable(isothermHex())), req(10046, qPrintable(isothermHex()))}, nullptr},
        {"sync dsp", [](PyranoThread &s) { s.debugSynchronize(); }, {req(0x80000104u, "")}, nullptr},
        {"upgrade bytes as they are",
         [](PyranoThread &s) {
             // The buffer is already a complete frame for code 10000 (0x2710, sent as 10 27) with
             // payload 42. It has to enter the ring as it is. If it were framed a second time, all
             // eleven bytes would appear as the payload.
             char f[11] = {char(0xFF), 0, 1, 0, 0x10, 0x27, 0, 0, 0x42, 0x42, char(0xFF)};
             s.SendUpgradeFile(f, 11);
         },
         {req(10000, "42")}, nullptr},
        {"colour rule replaces", [](PyranoThread &s) { s.SetColorRule(3); s.SetColorRule(5); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.colorRule, 5); }},
        {"virtual key busy keeps the first", [](PyranoThread &s) { s.SendVirtualKey(4); s.SendVirtualKey(6); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.virtualKey, 4); }},
        {"save colour ruler", [](PyranoThread &s) { s.SaveColorRuler(); }, {req(10022, "")}, nullptr},
        {"mts transfer", [](PyranoThread &s) { s.TransMtsFile(); }, {req(1, "01")}, nullptr},
        {"focus", [](PyranoThread &s) { s.AutoFocus(); s.FocusNear(); s.FocusFar(); },
         {req(10016, ""), req(10024, ""), req(10025, "")}, nullptr},
        {"menu layout", [](PyranoThread &s) { s.GuiMenuLayout(true); }, {req(10015, "01")}, nullptr},
        {"device info then encode info", [](PyranoThread &s) { s.GetDeviceInfo(); },
         {req(0x8000000Fu, ""), req(0x80000010u, "")}, nullptr},
        {"reboot dsp: nothing", [](PyranoThread &s) { s.Cmd_RebootDsp(); }, {}, nullptr},
        {"two reboots, one request", [](PyranoThread &s) { s.Cmd_Reboot(); s.Cmd_Reboot(); }, {},
         [](const PendingRequests &p) { EXPECT_TRUE(p.reboot); }},
        {"net info", [&](PyranoThread &s) { s.Cmd_SaveNetInfo(net); }, {},
         [&](const PendingRequests &p) {
             ASSERT_TRUE(p.netInfo.has_value());
             EXPECT_EQ(0, memcmp(p.netInfo->data(), net, 13));
         }},
        {"raw fps 2.5 -> 25", [](PyranoThread &s) { s.sendRawFps(2.5f); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.rawFpsX10, 25); }},
        {"reset all", [](PyranoThread &s) { s.ResetMtAllParameter(); }, {req(10040, "")}, nullptr},
        {"transmittance", [](PyranoThread &s) { s.SetOpticalTransmittance(0.75f); }, {reqF(10041, 0.75f)}, nullptr},
        {"image slots",
         [](PyranoThread &s) {
             // These four send a full 32-bit integer, low byte first, so 128 becomes 80000000 and
             // 0x1234 becomes 34120000. Nothing is cut to a byte here.
             s.slot_imgMode(1);
             s.slot_imgEffect(2);
             s.slot_imgContrast(128);
             s.slot_imgBrightness(0x1234);
         },
         {req(8, "01000000"), req(9, "02000000"), req(10, "80000000"), req(11, "34120000")}, nullptr},
        {"csc 300, 5", [](PyranoThread &s) { s.slot_imgCscAttr(300, 5); }, {req(0x8000001Bu, "2c05")}, nullptr},
        {"dci", [](PyranoThread &s) { s.slot_imgDciParam(1, 256 + 2, 3, 4); }, {req(0x8000001Cu, "01020304")},
         nullptr},
        {"ide value: nothing", [](PyranoThread &s) { s.slot_SetIdeValue(5); }, {}, nullptr},
        {"dde", [](PyranoThread &s) { s.slot_imgIDE(true); }, {req(10037, "01")}, nullptr},
        {"video fps", [](PyranoThread &s) { s.sendVideoFps(15); }, {},
         [](const PendingRequests &p) { EXPECT_EQ(p.videoFps, 15); }},
        {"bit rate stall", [](PyranoThread &s) { s.sendBitRateStall(0x105); }, {req(0x80000009u, "05")}, nullptr},
        {"udp port", [](PyranoThread &s) { s.SetLocalUdpPort(0x1F90); s.SetUdpRecvPort(); },
         {req(0x80000012u, "901f")}, nullptr},
        {"zero", [](PyranoThread &s) { s.DoZero(); }, {}, [](const PendingRequests &p) { EXPECT_TRUE(p.zero); }},
        {"agc replaces", [](PyranoThread &s) { s.SetAgcModeAndHistMaxMinTemper(1, 50, 10); s.SetAgcModeAndHistMaxMinTemper(2, 60, 20); },
         {},
         [](const PendingRequests &p) {
             // The second call replaces the first as a whole, mode and limits together, so 60
             // belongs to mode 2.
             ASSERT_TRUE(p.agc.has_value());
             EXPECT_EQ(p.agc->mode, 2);
             EXPECT_EQ(p.agc->max, 60.f);
         }},
        {"baud", [](PyranoThread &s) { s.SetBaud(9600); }, {req(0x8000000Eu, "80250000")}, nullptr},
        // Pan-tilt through the serial tunnel.
        {"ptz left", [](PyranoThread &s) { s.MovePtz(PTZ_Left, 1, 32); }, {req(0x8000000Bu, "ff010004200025")}, nullptr},
        {"ptz zoom stop: nothing", [](PyranoThread &s) { s.MovePtz(PTZ_Zoom_Stop, 1, 0); }, {}, nullptr},
        {"preset go to 0 at 3", [](PyranoThread &s) { s.Do_Preset_PD(PTZ_GoTo_Preset, 3, 0); },
         {req(0x8000000Bu, "ff03000700010b")}, nullptr},
        {"preset op not a preset: nothing", [](PyranoThread &s) { s.Do_Preset_PD(PTZ_Left, 3, 0); }, {}, nullptr},
        {"rail unit 26", [](PyranoThread &s) { s.SendRailUnitCmd(26, 1); }, {req(0x8000000Bu, "ff01000b000612")}, nullptr},
        {"rail unit 40: nothing", [](PyranoThread &s) { s.SendRailUnitCmd(40, 1); }, {}, nullptr},
        // OSD switches, and what only a command-channel camera takes.
        {"osd time", [](PyranoThread &s) { s.SetOsdTimeDisplay(1); }, {req(0x80000016u, "01")}, nullptr},
        {"osd name", [](PyranoThread &s) { s.SetOsdNameDisplay(0); }, {req(0x80000017u, "00")}, nullptr},
        {"serial lines, face boxes, cruise upload: nothing",
         [](PyranoThread &s) {
             // A kind 0 camera gets none of these. The row shows that they leave no frame in the
             // ring.
             const QJ_SENSE_RECT r{1, 2, 3, 4};
             s.WriteDataToRs232({"aa", "01"});
             s.WriteDataToRs485({"aa"});
             s.SendFaceRects(&r, 1);
             s.UpdateCruise2Device();
         },
         {}, nullptr},
    };
    Kind0Session k;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Both stores are emptied before the call, so a row never sees what the one before it left
        // behind.
        k.session.pendingRequests().clear();
        drainRing(k.session);
        r.call(k.session);
        // The whole list is compared, so a frame too many fails as well as a missing one. Rows
        // with an empty list prove that a command kept as a pending request is not also sent as a
        // frame.
        EXPECT_EQ(drainRing(k.session), r.frames);
        if (r.pending)
            r.pending(k.session.pendingRequests().snapshot());
    }
    // The local time: 19 bytes of text.
    k.session.slot_SetLocalTime();
    const QStringList time = drainRing(k.session);
    ASSERT_EQ(time.size(), 1);
    EXPECT_TRUE(time[0].startsWith("80000015:")) << time[0].toStdString();
    // Eight digits of code and a colon make 9 characters, and 19 bytes in hex make 38. The text
    // itself depends on the clock and is not compared.
    EXPECT_EQ(time[0].size(), 9 + 38);
}

TEST(SessionCommands, Kind0StoppedQueuesOnlyTheUnconditionalFrames)
{
    // The session is configured but never started. The first group of commands must vanish, and
    // the last two must reach the ring all the same.
    Kind0Session k(false);
    k.session.slot_SetLocalTime();
    k.session.slot_imgCscAttr(300, 5);
    k.session.MovePtz(PTZ_Left, 1, 32);
    k.session.Send_GuoLuDingzhi(1, 2, 3, 4, 5, 1, 2);
    k.session.SetHighTempProtectPara(1, 2, 3, 4, 5);
    k.session.SetOsdTimeDisplay(1);
    k.session.SetOsdNameDisplay(1);
    EXPECT_EQ(drainRing(k.session), QStringList{});
    // This pending request is refused while stopped too. Others, such as the emissivity, are
    // accepted and then cleared by the next start.
    EXPECT_FALSE(k.session.pendingRequests().snapshot().highTempProtect.has_value());
    k.session.GuiMenuLayout(false);
    k.session.sendBitRateStall(3);
    EXPECT_EQ(drainRing(k.session), (QStringList{req(10015, "00"), req(0x80000009u, "03")}));
}

// Calls commands of many sorts on a kind 2 session and checks once at the end that neither the
// ring nor the pending requests took anything. One stray request is enough to fail it.
TEST(SessionCommands, Kind2SendsNothing)
{
    FakeSessionDecoder decoder;
    decoder.kind = 2;
    PyranoThread s;
    s.SetDecoder(&decoder);
    const unsigned char bytes[64] = {};
    s.SetEmissivity(0.9f);
    s.SetDistance(3);
    s.SetRelativeHumidity(0.5f);
    s.slot_LocalParams_Rect(1, 2, 3, 4);
    s.SetColorRule(5);
    s.SendVirtualKey(1);
    s.Cmd_Reboot();
    s.Cmd_SetAccount(bytes);
    s.sendRawFps(2.5f);
    s.sendVideoFps(2);
    s.DoZero();
    s.SetAgcModeAndHistMaxMinTemper(1, 2, 3);
    s.Send_GuoLuDingzhi(1, 2, 3, 4, 5, 1, 2);
    s.GetDeviceInfo();
    s.GuiMenuLayout(true);
    s.sendBitRateStall(1);
    s.SetOpticalTransmittance(1);
    s.MovePtz(PTZ_Left, 1, 32);
    s.Do_Preset_PD(PTZ_GoTo_Preset, 1, 1);
    s.SetBaud(9600);
    const QJ_SENSE_RECT r{1, 2, 3, 4};
    s.SendFaceRects(&r, 1);
    s.WriteDataToRs232({"aa"});
    s.WriteDataToRs485({"aa"});
    s.UpdateCruise2Device();
    s.SetOsdTimeDisplay(1);
    EXPECT_EQ(drainRing(s), QStringList{});
    const PendingRequests p = s.pendingRequests().snapshot();
    // An optional counts as true as soon as it holds a value, even zero, so this tests for
    // presence and not for content. Slot 2 is the one the box parameters use.
    EXPECT_FALSE(p.emissivity || p.distanceX10 || p.humidityPercent || p.localParams[2] || p.colorRule
                 || p.virtualKey || p.reboot || p.account || p.rawFpsX10 || p.videoFps || p.zero || p.agc);
}

TEST(SessionCommands, StartClearsPendingRequests)
{
    Kind0Session k(false);
    k.session.SetEmissivity(0.5f);
    k.session.Cmd_Reboot();
    k.session.startSession();
    // Read straight after the start without waiting, so the clearing has to be finished when
    // startSession returns.
    const PendingRequests p = k.session.pendingRequests().snapshot();
    EXPECT_FALSE(p.emissivity.has_value());
    EXPECT_FALSE(p.reboot);
}

TEST(SessionCommands, CruisePathIndexes)
{
    Kind0Session k(false);
    // -1 stands for no path, both for the running one and for the remembered one.
    EXPECT_EQ(k.session.lastCruisePath(), -1);
    k.session.slot_DoCrusiePath(2);
    // Stopping clears the current path but keeps 2 as the last one. That memory lets the enable
    // call below take path 2 up again.
    k.session.slot_DoCrusiePath(-1);
    EXPECT_EQ(k.session.GetCurrentCruisePath(), -1);
    EXPECT_EQ(k.session.lastCruisePath(), 2);
    k.session.slot_timerDone_CruiseEnable(true);
    EXPECT_EQ(k.session.GetCurrentCruisePath(), 2);
    // With a false condition the running path ends, and the 4 is not remembered.
    k.session.DoCruisePathIf(4, false);
    EXPECT_EQ(k.session.GetCurrentCruisePath(), -1);
    EXPECT_EQ(k.session.lastCruisePath(), 2);
}

// Sends a series of commands through the real command channel and reads them back from the
// simulator's record. Order matters: the first command opens the part of the record that is
// examined, the last one closes it, and the expected list between them is compared in sequence.
TEST(SessionCommands, Kind1ReachesTheCamera)
{
    Kind1Session k;
    PyranoThread &s = k.session;
    const QString &rec = k.rec;
    // The device record holds the cruise path the camera gets on request.
    const PtrDeviceData device(new CDeviceData);
    // Path 2 with three presets and their dwell times.
    QByteArray cruise(CDeviceData::kCruisePathBytes, '\0');
    // Byte 0 is the path, byte 4 the number of presets, and from byte 8 on come pairs of preset
    // and dwell time: (1,5), (2,6), (3,7). The rest of the record stays zero.
    cruise[0] = 2;
    cruise[4] = 3;
    for (int i = 0; i < 3; ++i) {
        cruise[8 + 2 * i] = char(i + 1);
        cruise[9 + 2 * i] = char(i + 5);
    }
    ASSERT_TRUE(device->setCruisePathToSend(cruise));
    // Attached before the start. UpdateCruise2Device further down sends the path bytes stored in
    // this record.
    s.SetManagedDevice(device);
    ASSERT_NO_FATAL_FAILURE(k.start());

    // Has to exist before the humidity that is out of range, or its log line would be missed.
    LogCapture log;
    // The first request marks where this test's traffic begins.
    s.SetEmissivity(0.37f);
    // Both distances reach the camera, as 1e and 1d. On this channel a later value does not
    // replace an earlier one, unlike the pending requests of kind 0.
    s.SetDistance(2.96f);
    s.SetDistance(2.94f);
    s.SetRelativeHumidity(0.455f);
    s.SetRelativeHumidity(1.2f); // out of range: dropped with a log line
    // The rate is sent as whole frames per second, 2.5 as 02, where kind 0 keeps 25 tenths. A
    // request for the device info is expected right behind it.
    s.sendRawFps(2.5f);
    s.sendBitRateStall(7); // kind 1: nothing
    // One call gives two requests with different codes and the same sixteen bytes.
    s.Send_GuoLuDingzhi(1, 2, 3, 4, 0x11223344u, 80.5f, -10.25f);
    // The last byte of a pan-tilt frame is the sum of the bytes after the leading ff: 01 + 00 + 04
    // + 20 + 00 = 25 in hex. The zoom stop that follows sends nothing.
    s.MovePtz(PTZ_Left, 1, 32);
    s.MovePtz(PTZ_Zoom_Stop, 1, 0);
    // Presets count from 0 in the program and from 1 on the wire, so preset 0 at address 3 becomes
    // ff 03 00 07 00 01 0b.
    s.Do_Preset_PD(PTZ_GoTo_Preset, 3, 0);
    s.SendRailUnitCmd(26, 1);
    // The path is sent plus one, which leaves 00 free to mean stop. Start, stop and resume of path
    // 2 therefore read 03, 00, 03.
    s.slot_DoCrusiePath(2);
    s.slot_DoCrusiePath(-1);
    s.slot_timerDone_CruiseEnable(true);
    // Each string is one byte in hex, with or without a leading zero: "AA", "0", "5" give aa 00
    // 05.
    s.WriteDataToRs232({"AA", "0", "5"});
    s.WriteDataToRs485({"1", "ff"});
    // A rectangle is four 16-bit numbers, low byte first, so 8192 (0x2000) reads 0020. Two of them
    // make the sixteen bytes expected below.
    const QJ_SENSE_RECT faces[2] = {{1, 2, 0x300, 0x400}, {8192, 0, 0, 8192}};
    s.SendFaceRects(faces, 2);
    s.UpdateCruise2Device();
    s.SetOsdTimeDisplay(1); // into the ring, which only a kind-0 loop writes
    s.SetStallIndex(3); // the last one: everything before it has been written

    // Filters out requests that the session makes on its own account. The bit rate and OSD time
    // codes are listed although neither is expected, so that one sent by mistake would turn up in
    // the comparison.
    const QList<uint32_t> codes{COMMAND_EMISSIVITY, COMMAND_DISTANT, COMMAND_HUMIDITY, COMMAND_SET_RAW_FRAME_RATE,
                                COMMAND_GET_DEVICE_INFO, COMMAND_SET_VIDEO_BITRATE, COMMAND_SET_TEMPRETURE_EQUAL,
                                COMMAND_SET_TEMPRETURE_SECTION, COMMAND_PTZ_TO_RS485, COMMAND_DO_CRUISE_PATH,
                                COMMAND_WRITE_DATA_TO_RS232, COMMAND_WRITE_DATA_TO_RS485, 10115,
                                COMMAND_SET_CRUISE_PATH, COMMAND_SET_OSD_DISP_TIME, COMMAND_SET_MT_STALL};
    QStringList seen;
    // Rebuilds the list from the whole record at each poll. Requests before the first emissivity
    // belong to the connection phase and are skipped.
    auto collect = [&] {
        seen.clear();
        bool started = false;
        for (const QJsonObject &r : CamSim::commandRequests(rec)) {
            // Codes such as 0x80000007 do not fit a signed 32-bit integer, so the value goes
            // through a 64-bit one.
            const uint32_t code = uint32_t(r.value("code").toVariant().toLongLong());
            started = started || code == COMMAND_EMISSIVITY;
            if (started && codes.contains(code))
                seen << req(code, qPrintable(r.value("payload").toString()));
        }
        // The stall request was issued last and the list keeps the order of the record, so nothing
        // is compared before the closing request has arrived.
        return !seen.isEmpty() && seen.last().startsWith(req(COMMAND_SET_MT_STALL, ""));
    };
    ASSERT_TRUE(waitFor(collect)) << seen.join(" ").toStdString();
    const QStringList expected{
        reqF(COMMAND_EMISSIVITY, 0.37f),
        req(COMMAND_DISTANT, "1e000000"),
        req(COMMAND_DISTANT, "1d000000"),
        req(COMMAND_HUMIDITY, "2e"),
        req(COMMAND_SET_RAW_FRAME_RATE, "02"),
        req(COMMAND_GET_DEVICE_INFO, ""),
        req(COMMAND_SET_TEMPRETURE_EQUAL, qPrintable(isothermHex())),
        req(COMMAND_SET_TEMPRETURE_SECTION, qPrintable(isothermHex())),
        req(COMMAND_PTZ_TO_RS485, "ff010004200025"),
        req(COMMAND_PTZ_TO_RS485, "ff03000700010b"),
        req(COMMAND_PTZ_TO_RS485, "ff01000b000612"),
        req(COMMAND_DO_CRUISE_PATH, "03"),
        req(COMMAND_DO_CRUISE_PATH, "00"),
        req(COMMAND_DO_CRUISE_PATH, "03"),
        req(COMMAND_WRITE_DATA_TO_RS232, "aa0005"),
        req(COMMAND_WRITE_DATA_TO_RS485, "01ff"),
        req(10115, "01000200000300040020000000000020"),
        req(COMMAND_SET_CRUISE_PATH, qPrintable(QString(cruise.toHex()))),
        req(COMMAND_SET_MT_STALL, "03"),
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(drainRing(s), QStringList{req(0x80000016u, "01")});
    EXPECT_TRUE(log.contains("relative humidity out of range")) << log.joined().toStdString();
    s.stopSession();
}

TEST(SessionCommands, Kind1PresetMarkersKeptUnderThePresetPlusOne)
{
    Kind1Session k;
    PyranoThread &s = k.session;
    const QString &rec = k.rec;
    ASSERT_NO_FATAL_FAILURE(k.startCamera());
    {
        // The marker map is global and keyed by the camera's address. An entry left by another
        // test would make the lookups below succeed without this save, so it is removed before the
        // session connects.
        QMutexLocker lock(&s_presetMarkersMutex);
        s_presetMarkersMap.remove("127.0.0.1");
    }
    ASSERT_NO_FATAL_FAILURE(k.connectSession());
    // A real-time packet gives the session its image record and objects.
    const QByteArray info = RealInfoPacket().build();
    s.buildMeasureObjects(4, info.constData(), info.size());

    // Preset 4 is stored as 5, on the wire and in the marker map alike. The two lookups tell this
    // apart from markers kept under the plain number.
    s.Do_Preset_PD(PTZ_Save_Preset, 1, 4);
    PresetMarkers m;
    EXPECT_TRUE(s.GetPresetMarkers(5, m));
    EXPECT_FALSE(s.GetPresetMarkers(4, m));
    s.SetStallIndex(9); // marks the end of the traffic
    QStringList seen;
    auto collect = [&] {
        seen.clear();
        for (const QJsonObject &r : CamSim::commandRequests(rec)) {
            const uint32_t code = uint32_t(r.value("code").toVariant().toLongLong());
            // Seven bytes are kept of each payload. That is a whole pan-tilt frame and, for the
            // marker record, enough to see the preset number in its first byte.
            if (code == COMMAND_PTZ_TO_RS485 || code == COMMAND_SET_PRESET_MARKER || code == COMMAND_SET_MT_STALL)
                seen << req(code, qPrintable(r.value("payload").toString().left(2 * 7)));
        }
        return !seen.isEmpty() && seen.last() == req(COMMAND_SET_MT_STALL, "09");
    };
    ASSERT_TRUE(waitFor(collect)) << seen.join(" ").toStdString();
    // Exactly one preset frame, one marker record and the end marker. This also guards the
    // indexing that follows.
    ASSERT_EQ(seen.size(), 3) << seen.join(" ").toStdString();
    EXPECT_EQ(seen[0], req(COMMAND_PTZ_TO_RS485, "ff010003000509"));
    EXPECT_TRUE(seen[1].startsWith(req(COMMAND_SET_PRESET_MARKER, "05"))) << seen[1].toStdString();

    // Deleting takes the same number as saving, 4, and must drop the markers held under 5.
    s.Do_Preset_PD(PTZ_Delete_Preset, 1, 4);
    EXPECT_FALSE(s.GetPresetMarkers(5, m));
    s.stopSession();
}

// Drives the cruise by calling the timer's slot directly, so the test never waits for an interval.
// It covers a list without stops, a full round with its dwell times, and an index past the end.
TEST(SessionCommands, CruiseStepWalksTheStopsAndStopsOutsideTheList)
{
    Kind0Session k;
    CruiseRunner &c = k.session.cruise();
    // Empty list: the step stops the runner.
    c.pathIndex.store(3);
    k.session.slot_timerDone_Cruise();
    EXPECT_EQ(c.pathIndex.load(), -1);
    EXPECT_FALSE(c.timer.isActive());
    EXPECT_EQ(drainRing(k.session), QStringList{});

    // Two stops at address 2: presets 0 then 4, cyclically, each restarting the timer.
    c.start({{0, 0, 7}, {4, 0, 9}}, 2);
    // Starting sends no frame yet. The timer is first set to one second, and the first step comes
    // after that.
    EXPECT_TRUE(c.timer.isActive());
    EXPECT_EQ(c.timer.interval(), 1000);
    // A step sends the go-to frame for its stop and then sets the timer to that stop's dwell time,
    // 7 seconds as 7000 ms. Presets 0 and 4 go out as 01 and 05, and the third step is back at the
    // first stop.
    k.session.slot_timerDone_Cruise();
    EXPECT_EQ(c.timer.interval(), 7000);
    k.session.slot_timerDone_Cruise();
    EXPECT_EQ(c.timer.interval(), 9000);
    k.session.slot_timerDone_Cruise();
    EXPECT_EQ(drainRing(k.session), (QStringList{req(0x8000000Bu, "ff02000700010a"), req(0x8000000Bu, "ff02000700050e"),
                                                 req(0x8000000Bu, "ff02000700010a")}));
    // An index beyond the list stops it.
    c.stopIndex = 5;
    // The list has two stops, so index 5 points past it. The step must end the cruise without a
    // frame and put path, index and list back to their idle state.
    c.pathIndex.store(1);
    k.session.slot_timerDone_Cruise();
    EXPECT_FALSE(c.timer.isActive());
    EXPECT_EQ(c.pathIndex.load(), -1);
    EXPECT_EQ(c.stopIndex, 0);
    EXPECT_TRUE(c.stops.isEmpty());
    EXPECT_EQ(drainRing(k.session), QStringList{});
    // With no stops there is nothing to step through, so the timer stays off.
    c.start({}, 0);
    EXPECT_FALSE(c.timer.isActive());
}

// One thread issues commands while another takes them, as the session's loop would. It checks that
// settings get through and that frames come out of the ring undamaged.
TEST(SessionCommands, SettersWhileTheLoopConsumes)
{
    Kind0Session k;
    std::atomic<bool> done{false};
    std::atomic<int> taken{0}, frames{0}, bad{0};
    // Takes one frame and returns false once the ring is empty. The one ring command used in this
    // test has code 8000001b, so any other text, including a bad length or sum, means a damaged
    // frame.
    auto consume = [&] {
        const QByteArray f = k.session.commandQueue().ReadPacket();
        if (f.isEmpty())
            return false;
        ++frames;
        if (!describeFrame(f).startsWith("8000001b:"))
            ++bad;
        return true;
    };
    std::thread loop([&] {
        while (!done.load()) {
            const PendingRequests p = k.session.pendingRequests().take();
            if (p.emissivity || p.distanceX10 || p.colorRule || p.virtualKey)
                ++taken;
            consume();
        }
        // The setters are finished here, so this empties what was still in the ring and those
        // frames are checked too.
        while (consume()) {
        }
    });
    const int rounds = 2000;
    for (int i = 0; i < rounds; ++i) {
        k.session.SetEmissivity(0.5f + i * 0.0001f);
        k.session.SetDistance(float(i));
        k.session.SetColorRule(i);
        k.session.SendVirtualKey(i);
        k.session.slot_LocalParams_Rect(i, 900, 20, 10);
        k.session.slot_imgCscAttr(i, i);
    }
    done.store(true);
    // Joined before the last take and the checks, so that no other thread still touches the
    // requests or counters.
    loop.join();
    const PendingRequests last = k.session.pendingRequests().take();
    // The loop may have made its last take before a setting arrived, so one still waiting in the
    // final take counts as well.
    EXPECT_GT(taken.load() + (last.emissivity ? 1 : 0), 0);
    // A full ring refuses frames; those that got in arrive whole.
    EXPECT_GT(frames.load(), 0);
    EXPECT_EQ(bad.load(), 0);
}

TEST(SessionCommands, DataLinksFollowTheCapabilitiesAndThePlaySettings)
{
    struct Case
    {
        const char *name;
        bool playSettings;
        bool showJpeg;
        QList<int> opened; // link kinds: 0 temperature, 1 raw frames, 2 JPEG
    };
    const Case cases[] = {
        {"show jpeg: temperature and jpeg", true, true, {0, 2}},
        {"play settings off: temperature and raw", false, true, {0, 1}},
        {"jpeg not shown: temperature and raw", true, false, {0, 1}},
    };
    // The switch is shared by the whole process. It is kept here and put back after the last case
    // so that other tests find it unchanged.
    const bool saved = enablePlaySettings;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session and camera record for each case. Attribute requests of an earlier case
        // would otherwise be counted in this one.
        Kind1Session k;
        PyranoThread &s = k.session;
        const QString &rec = k.rec;
        ASSERT_NO_FATAL_FAILURE(k.startCamera({"--device-info", "caps=0x0e,rawFps=6", "--data-frames", "1"}));
        // Switch and settings are in place before the start. The cases show that JPEG takes the
        // place of raw frames only when both are on.
        enablePlaySettings = c.playSettings;
        PlayerSettings ps;
        ps.bShowJpg = c.showJpeg;
        s.SetPlayerSettings(ps);
        s.startSession();
        // The camera's capabilities arrive after the connection is made, and the choice of links
        // depends on them, so the ask has to wait.
        ASSERT_TRUE(waitFor([&] { return s.GetHaiSiTcpThead()->GetCap_TempStream(); }));
        s.slot_EnableMutiDataThread(true);
        // {kind, open} of the stream attributes the camera was asked for.
        auto attributes = [&](int open) {
            // Collects the link kinds, in payload byte 0, whose open flag in byte 1 matches.
            // Repeats are dropped and the result is sorted, because the links may open in any
            // order.
            QList<int> kinds;
            for (const QJsonObject &r : CamSim::records(rec))
                if (uint32_t(r.value("code").toDouble()) == 0x8000003Au && r.value("kind").toString() == "request") {
                    const QByteArray p = QByteArray::fromHex(r.value("payload").toString().toLatin1());
                    if (p.size() >= 4 && p[1] == char(open) && !kinds.contains(int(p[0])))
                        kinds << int(p[0]);
                }
            std::sort(kinds.begin(), kinds.end());
            return kinds;
        };
        ASSERT_TRUE(waitFor([&] { return attributes(1) == c.opened; }, 30000)) << attributes(1).size();
        // The wait above ends as soon as the expected links are open. The pause gives a wrongly
        // opened one time to appear before the second check.
        QThread::msleep(100);
        EXPECT_EQ(attributes(1), c.opened); // nothing else was opened
        s.slot_EnableMutiDataThread(false);
        // Every link that was opened must also be closed at the camera.
        EXPECT_TRUE(waitFor([&] { return attributes(0) == c.opened; }, 30000));
        s.stopSession();
    }
    enablePlaySettings = saved;
}

// The channel's ask for the data links is queued: one that arrives after the session stopped
// starts none of them.
TEST(SessionCommands, AnAskForTheDataLinksAfterTheStopStartsNone)
{
    Kind1Session k;
    PyranoThread &s = k.session;
    ASSERT_NO_FATAL_FAILURE(k.startCamera({"--device-info", "caps=0x0e,rawFps=6"}));
    s.startSession();
    // Without the capability the links might stay off for that reason alone, and the test would
    // prove nothing about the stop.
    ASSERT_TRUE(waitFor([&] { return s.GetHaiSiTcpThead()->GetCap_TempStream(); }));
    s.stopSession();
    // Called directly, this stands for a queued ask that is delivered late.
    s.slot_EnableMutiDataThread(true);
    for (MutiDataThread *link : {s.temperatureLink(), s.rawFrameLink(), s.jpegLink()}) {
        EXPECT_FALSE(link->isRunning());
        EXPECT_FALSE(link->runFlag());
    }
}

TEST(SessionCommands, LimitPolygonsScaledToTheCameraImage)
{
    Kind1Session k;
    PyranoThread &s = k.session;
    const QString &rec = k.rec;
    k.decoder.rawStream = true;
    ASSERT_NO_FATAL_FAILURE(k.start());
    // Without an image size nothing is sent.
    s.SendLimitPolygons({{QPoint(1, 1), QPoint(2, 2), QPoint(3, 1)}}, 640, 480);
    // 221184 bytes, a frame of 384 x 288, give the session the image size to which the polygons
    // are scaled.
    const QByteArray raw(384 * 288 * 2, '\0');
    s.buildMeasureObjects(1, raw.constData(), raw.size());
    int w = 0, h = 0;
    s.GetImageSize(w, h);
    ASSERT_EQ(w, 384);
    ASSERT_EQ(h, 288);

    QVector<QPoint> eleven;
    for (int i = 0; i < 11; ++i)
        eleven << QPoint(i, i);
    // Of the five polygons only the first and the last are sent. The empty one, the one with
    // eleven points and the one with two are left out, and the last keeps its place in the list,
    // 4, as its index.
    s.SendLimitPolygons({{QPoint(100, 100), QPoint(640, 0), QPoint(5, 479)},
                         {},
                         eleven,
                         {QPoint(1, 1), QPoint(2, 2)},
                         {QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)}},
                        640, 480);
    // A reference width of 0 gives no scale, so this call must add nothing to the expected list.
    s.SendLimitPolygons({{QPoint(1, 1), QPoint(2, 2), QPoint(3, 1)}}, 0, 480);
    s.SetStallIndex(1); // end marker
    QStringList polys;
    auto collect = [&] {
        polys.clear();
        bool end = false;
        for (const QJsonObject &r : CamSim::records(rec)) {
            const uint32_t code = uint32_t(r.value("code").toDouble());
            if (r.value("kind").toString() != "request")
                continue;
            // Keeps 25 bytes: the index, 8 bytes of header and four points of 4 bytes. The
            // triangle's fourth point therefore shows as zeros.
            if (code == 10112)
                polys << r.value("payload").toString().left(2 * (1 + 8 + 4 * 4));
            end = end || code == COMMAND_SET_MT_STALL;
        }
        return end;
    };
    ASSERT_TRUE(waitFor(collect));
    // index, valid 1, reserved, count, then (x, y) as int16: (100,100) -> (60,60), (640,0) ->
    // (384,0), (5,479) -> (3,287); the square scaled by 0.6: (6,0), (6,6).
    EXPECT_EQ(polys, (QStringList{"00" "01000000" "0000" "0300" "3c003c00" "80010000" "03001f01" "00000000",
                                  "04" "01000000" "0000" "0400" "00000000" "06000000" "06000600" "00000600"}));
    s.stopSession();
}

// A one-click request holds seven values. When the caller gives three, the other four come from
// the camera's last real-time record; when all seven are given, the record plays no part.
TEST(SessionCommands, OneClickOnKind0KeepsTheCameraValuesForTheRest)
{
    Kind0Session k(false);
    RealInfoPacket packet;
    packet.info.ReviseTemper = 1.5f;
    // The record holds percent and the request a fraction, so 40 comes out as 0.4. The rate of 25
    // is passed on unchanged.
    packet.info.stMtPara.Hum = 40;
    packet.info.OriTransRatex10 = 25;
    packet.info.ftTransCoff = 0.8f;
    k.decoder.kind = 1; // the real-time record is taken from kind-1 cameras
    const QByteArray bytes = packet.build();
    k.session.buildMeasureObjects(4, bytes.constData(), bytes.size());
    k.decoder.kind = 0;
    k.session.slot_OneClickSettingSetting(0.95f, 22.f, 3.f);
    std::optional<std::vector<float>> v = k.session.pendingRequests().snapshot().oneClick;
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, (std::vector<float>{0.95f, 22.f, 3.f, 1.5f, 0.4f, 25.f, 0.8f}));
    k.session.slot_OneClickSettingSetting(0.9f, 20.f, 2.f, 0.5f, 0.3f, 5.f, 0.7f);
    v = k.session.pendingRequests().snapshot().oneClick;
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, (std::vector<float>{0.9f, 20.f, 2.f, 0.5f, 0.3f, 5.f, 0.7f}));
    k.decoder.kind = 2;
    // Cleared first, because the request made as kind 0 would otherwise still be there and hide
    // the result for kind 2.
    k.session.pendingRequests().clear();
    k.session.slot_OneClickSettingSetting(0.9f, 20.f, 2.f);
    EXPECT_FALSE(k.session.pendingRequests().snapshot().oneClick.has_value());
}

// The picture follows the display settings in every device kind, whatever reaches the camera.
TEST(SessionCommands, DecoderFollowsDisplaySettingsInEveryKind)
{
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        FakeSessionDecoder decoder;
        decoder.kind = kind;
        decoder.rawStream = true; // the image record is shown from the session's own frames
        PyranoThread s;
        s.SetDecoder(&decoder);
        // The decoder is told the distance in tenths, so 2.96 arrives as 30. For the point, line
        // and box it gets their last argument as it is: 35, 12 and 7.
        s.SetDistance(2.96f);
        s.slot_LocalParams_Point(0, 950, 20.f, 35);
        s.slot_LocalParams_Line(1, 950, 20.f, 12);
        s.slot_LocalParams_Rect(2, 950, 20.f, 7);
        s.SetImageMode(3);
        s.SetColorRule(5);
        s.slot_ChangeLenCoff(-4);
        s.SetEmissivity(0.9f); // no display effect
        // The full list in order. Nothing may follow the last entry, which shows that the
        // emissivity does not reach the decoder.
        EXPECT_EQ(decoder.calls(), (QStringList{"param changed 30", "param changed 35", "param changed 12",
                                                "param changed 7", "agc mode 3", "palette 5", "len coff -4"}));
        MT_IMG_INFO info{};
        s.GetImgInfo(&info);
        EXPECT_EQ(info.enColorRule, 5u);
        // For kind 0 distance, colour rule and emissivity wait as pending requests, so the ring is
        // empty there too.
        EXPECT_EQ(drainRing(s), QStringList{});
    }
}

// Applies one set of play settings with raw frames over TCP and then without. It checks which link
// values follow from them, which are fixed and which stay as they were.
TEST(SessionCommands, DataLinkParamsSetTheLinksAndKeepThePlaySettingsSwitch)
{
    const bool saved = enablePlaySettings;
    for (bool rawTcp : {true, false}) {
        SCOPED_TRACE(rawTcp);
        enablePlaySettings = true;
        FakeSessionDecoder decoder;
        PyranoThread s;
        s.SetDecoder(&decoder);
        // Each link starts with values that differ from the expected ones, so a setting that is
        // not applied shows up. The raw frame rate is the exception, as it must survive.
        s.temperatureLink()->setFrameRate(3);
        s.temperatureLink()->setTcpMode(false);
        s.jpegLink()->setFrameRate(9);
        s.jpegLink()->setTcpMode(true);
        s.rawFrameLink()->setFrameRate(4);
        s.rawFrameLink()->setTcpMode(!rawTcp);
        PlayerSettings ps;
        ps.bShowRtsp = false;
        ps.bShowJpg = true;
        // The 7 is kept in the settings, but the temperature link itself is set to 25.
        ps.nTempFps = 7;
        s.SetDataLinkParams(ps, rawTcp);
        EXPECT_TRUE(enablePlaySettings); // the operator's switch, read by the play thread next
        const PlayerSettings got = s.GetPlayerSettings();
        EXPECT_EQ(got.bShowRtsp, false);
        EXPECT_EQ(got.bShowJpg, true);
        EXPECT_EQ(got.nTempFps, 7);
        EXPECT_EQ(decoder.calls(), (QStringList{"external frames 0", "raw agc 0"}));
        EXPECT_EQ(s.rawFrameLink()->tcpMode(), rawTcp);
        EXPECT_EQ(s.rawFrameLink()->frameRate(), 4); // the raw rate comes from the camera
        EXPECT_TRUE(s.temperatureLink()->tcpMode());
        EXPECT_EQ(s.temperatureLink()->frameRate(), 25);
        EXPECT_FALSE(s.jpegLink()->tcpMode());
        EXPECT_EQ(s.jpegLink()->frameRate(), 1);
    }
    enablePlaySettings = saved;
}

// The camera's DSP settings record sets the unit saved pictures carry.
TEST(SessionCommands, DspSettingsGiveThePictureItsTemperatureUnit)
{
    const struct
    {
        const char *option;
        int unit;
    } cases[] = {{"fahrenheit", 1}, {"kelvin", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        CamSim sim;
        const int port = sim.startCommand({"--dsp-config", c.option});
        ASSERT_GT(port, 0);
        FakeSessionDecoder decoder;
        PyranoThread s;
        s.SetTiming(shortTiming());
        s.SetDecoder(&decoder);
        // A port of its own keeps this session from colliding with another receiver on the
        // machine.
        s.SetLocalUdpPort(freeUdpPort());
        s.SetDeviceAddress("127.0.0.1", port);
        // The unit is 0 before any record arrives, which is neither expected value, so the wait
        // below cannot succeed too early.
        EXPECT_EQ(s.GetImageTempUnit(), 0);
        s.startSession();
        // The record arrives on the channel's thread; the session takes it on its own.
        EXPECT_TRUE(waitFor([&] {
            // The record is passed on through this thread's event queue. Without this call it
            // would never be handled and the wait would run out.
            QCoreApplication::processEvents();
            return s.GetImageTempUnit() == c.unit;
        }));
        s.stopSession();
    }
}

// Sequence recording on a camera that streams no raw frames asks for one per second first;
// the recorder is named after the camera.
TEST(SessionCommands, SeqRecordingAsksForRawFramesAndNamesTheRecorder)
{
    struct Case
    {
        const char *name;
        int kind;
        uint32_t rawRateX10; // the camera's raw rate in its image record
        std::optional<int> pendingFps;
    };
    const Case cases[] = {
        {"kind 0 without raw frames", 0, 0, 10},
        {"kind 0 with raw frames", 0, 25, std::nullopt},
        {"kind 1", 1, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Kind0Session k(false);
        // Feeds a record with a raw rate of 2.5 a second, as 25 tenths, for the one case that has
        // it. The others keep a session that has seen no raw rate.
        if (c.rawRateX10) {
            RealInfoPacket packet;
            packet.info.OriTransRatex10 = c.rawRateX10;
            k.decoder.kind = 1; // the image record is taken from kind-1 cameras
            const QByteArray bytes = packet.build();
            k.session.buildMeasureObjects(4, bytes.constData(), bytes.size());
        }
        // Set after the record was fed, since feeding needed kind 1 and the recording must run
        // under the kind of the case.
        k.decoder.kind = c.kind;
        std::mutex tagMutex;
        QString tag;
        const QString path = dir.filePath("camera.seq");
        // The recorder may ask for the name from another thread, hence the mutex. Tag and mutex
        // are held by reference, so recording has to be stopped before they go out of scope.
        k.session.GetSeqRecorder()->setFileNamer([&, path](const QString &t) {
            std::lock_guard<std::mutex> lock(tagMutex);
            tag = t;
            return path;
        });
        k.session.StartSeqRecording(dir.filePath("first.seq"));
        EXPECT_TRUE(k.session.IsSeqRecording());
        // The request is in tenths, so 10 is one frame a second. Kind 1 leaves nothing pending
        // because it asks over the command channel.
        EXPECT_EQ(k.session.pendingRequests().snapshot().rawFpsX10, c.pendingFps);
        EXPECT_TRUE(waitFor([&] {
            std::lock_guard<std::mutex> lock(tagMutex);
            return !tag.isEmpty();
        }));
        k.session.StopSeqRecording();
        std::lock_guard<std::mutex> lock(tagMutex);
        EXPECT_EQ(tag, QStringLiteral("192.0.2.10"));
    }
}

// A command-channel camera that streams no raw frames is asked for one per second too:
// without them its sequence stays empty.
TEST(SessionCommands, Kind1SeqRecordingAsksTheCameraForRawFrames)
{
    Kind1Session k;
    k.decoder.kind = 1;
    ASSERT_NO_FATAL_FAILURE(k.start());
    auto rateRequests = [&] {
        QStringList seen;
        for (const QJsonObject &r : CamSim::commandRequests(k.rec, COMMAND_SET_RAW_FRAME_RATE))
            seen << r.value("payload").toString();
        return seen;
    };
    // Connecting can itself send a raw rate, so just the requests after this point are judged.
    const int before = rateRequests().size();
    QTemporaryDir dir;
    const QString path = dir.filePath("camera.seq");
    k.session.GetSeqRecorder()->setFileNamer([path](const QString &) { return path; });
    k.session.StartSeqRecording(dir.filePath("first.seq"));
    EXPECT_TRUE(waitFor([&] { return rateRequests().size() > before; })) << rateRequests().join(" ").toStdString();
    const QStringList after = rateRequests().mid(before);
    // Exactly one request, for one whole frame a second.
    EXPECT_EQ(after, QStringList{"01"});
    EXPECT_FALSE(k.session.pendingRequests().snapshot().rawFpsX10.has_value());
    k.session.StopSeqRecording();
    k.session.stopSession();
}

// The command path follows the window decoder's kind at every command, also while the
// session runs (the window sets the kind at every start of playing).
TEST(SessionCommands, CommandPathFollowsTheDecodersKind)
{
    Kind0Session k;
    drainRing(k.session);
    // The kind is changed on the decoder alone, without telling the session, which must look it up
    // again at the next command.
    k.decoder.kind = 2;
    k.session.SetEmissivity(0.8f);
    k.session.AutoFocus();
    EXPECT_FALSE(k.session.pendingRequests().snapshot().emissivity.has_value());
    EXPECT_EQ(drainRing(k.session), QStringList{});
    EXPECT_EQ(k.session.tunnelCommand(), uint32_t(COMMAND_SET_UART1_OUTPUT));

    k.decoder.kind = 1;
    k.session.AutoFocus(); // to the command channel, not the ring
    EXPECT_EQ(drainRing(k.session), QStringList{});
    EXPECT_EQ(k.session.tunnelCommand(), uint32_t(COMMAND_PTZ_TO_RS485));

    k.decoder.kind = 0;
    // Back on kind 0, one focus frame is expected. The two focus commands given under kinds 2 and
    // 1 must not have been kept for later.
    k.session.SetEmissivity(0.7f);
    k.session.AutoFocus();
    EXPECT_EQ(k.session.pendingRequests().snapshot().emissivity, 0.7f);
    EXPECT_EQ(drainRing(k.session), QStringList{req(COMMAND_AUTO_FOCUS, "")});
}
