// What the setting requests remember between calls, against the camera simulator: the last
// palette and the raw frame size are forgotten at every new connection, a fallback raw size
// is never kept, the Pelco-D head address follows the camera's RS-485 settings, and four
// threads issuing requests at once get every frame through whole and in order.
#include "ChannelTestSupport.h"
#include "CommandCodes.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "RequestTableSupport.h"
#include "TempAppDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace ChannelTest;
using namespace RequestTable;

namespace {

constexpr uint32_t kTunnel = COMMAND_PTZ_TO_RS485;
constexpr uint32_t kCloseOn = COMMAND_GET_PC_DATA;

struct Fixture
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CamSim sim;
    LogCapture log;
    HaiSiTcpThead channel;
    QString record() const { return dir.filePath("record.jsonl"); }
    bool start(QStringList args)
    {
        args << "--record" << record();
        const int port = sim.startCommand(args);
        if (port <= 0)
            return false;
        ChannelTiming t;
        t.heartBeatMs = 3600 * 1000;
        channel.setTiming(t);
        channel.setDeviceAddress("127.0.0.1", port);
        channel.startThread();
        return true;
    }
    QList<SimEvent> requests(int connection) const { return requestsOfConnection(simEvents(record()), connection); }
    bool has(int connection, uint32_t code) const
    {
        for (const SimEvent &e : requests(connection))
            if (e.code == code)
                return true;
        return false;
    }
    // "code:payload" of the requests of a connection with one of `codes`, in order.
    QStringList sent(int connection, std::initializer_list<uint32_t> codes) const
    {
        QStringList out;
        for (const SimEvent &e : requests(connection))
            for (uint32_t c : codes)
                if (e.code == c)
                    out << QString("%1:%2").arg(e.code, 0, 16).arg(e.payload);
        return out;
    }
};

QString frameText(uint32_t code, const QString &hex) { return QString("%1:%2").arg(code, 0, 16).arg(hex); }

QString spotHex(int index, int x, int y)
{
    return QString::asprintf("%02x", index) + le32(1) + le16(uint16_t(x)) + le16(uint16_t(y)) + zeros(52);
}

class ChannelRequestState : public ::testing::Test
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

TEST_F(ChannelRequestState, PaletteAndRawSizeAreTakenAfreshAtEveryConnection)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80,rawWidth=384,rawHeight=288", "--close-on",
                         QString::number(kCloseOn)}));
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_SET_RAW_FRAME_RATE); }, 10000));
    f.channel.Send_SetColorRuler(3);
    f.channel.Send_SetColorRuler(3);
    f.channel.Send_SetPointInfoPosition(1, {500, 100}, 1);
    // The camera goes away (a reboot) and the channel connects again.
    f.channel.Send_GetPcData();
    ASSERT_TRUE(waitFor([&] { return f.has(1, COMMAND_SET_RAW_FRAME_RATE); }, 10000));
    f.channel.Send_SetColorRuler(3);
    f.channel.Send_SetPointInfoPosition(1, {500, 100}, 1);
    f.channel.Send_GetCruiseState();
    ASSERT_TRUE(waitFor([&] { return f.has(1, COMMAND_GET_CRUISE_STATE); }, 10000));
    f.channel.stopThread();

    const QStringList expected = {frameText(COMMAND_SET_COLORRULE, "03"),
                                  frameText(COMMAND_SET_POINT_POSITION, spotHex(1, 383, 100))};
    EXPECT_EQ(f.sent(0, {COMMAND_SET_COLORRULE, COMMAND_SET_POINT_POSITION}), expected);
    EXPECT_EQ(f.sent(1, {COMMAND_SET_COLORRULE, COMMAND_SET_POINT_POSITION}), expected);
    EXPECT_EQ(f.log.count("Reruvere-VID: Send_SetPointInfoPosition Raw  384 288"), 2);
}

TEST_F(ChannelRequestState, FallbackRawSizeAndAddressGiveWayToTheCameraRecord)
{
    // The camera answers the device-information query only when the test asks for the PTZ
    // schedule, so requests can be made before and after its record arrives.
    QByteArray info(int(DEVICE_INFO::kSize), '\0');
    uint8_t *p = reinterpret_cast<uint8_t *>(info.data());
    LittleEndian::putU32(p + DEVICE_INFO::kOffsetRawFrame + 8, 640);
    LittleEndian::putU32(p + DEVICE_INFO::kOffsetRawFrame + 12, 512);
    LittleEndian::putU32(p + DEVICE_INFO::kOffsetRs485 + 20, 7);
    Fixture f;
    ASSERT_TRUE(f.start({"--reply-hex", QString("0x80000043=0x100F:%1").arg(QString(info.toHex()))}));
    ASSERT_TRUE(waitFor([&] { return f.has(0, 20014); }, 10000)); // end of the greeting
    HaiSiTcpThead &c = f.channel;

    c.Send_SetPointInfoPosition(0, {500, 300}, 1);
    c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Right, 9, 0x20);
    c.Send_GetPtzSchedule();
    ASSERT_TRUE(waitFor([&] { return c.rawFrameConfig().RawDataWidth == 640; }, 10000));
    c.Send_SetPointInfoPosition(0, {500, 300}, 1);
    c.Send_MovePtz_PelcoD(int(kTunnel), PTZ_Right, 9, 0x20);
    c.Send_SetRS485Attr(9600, 3);
    // Visible at once, before the camera answers.
    EXPECT_EQ(c.deviceInfo().rs485().baud, 9600u);
    EXPECT_EQ(c.deviceInfo().rs485().address, 3u);
    EXPECT_EQ(c.rs485Address(), 3u);
    c.Send_DoPresetPD(int(kTunnel), PTZ_GoTo_Preset, 9, 2);
    c.Send_GetCruiseState();
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_GET_CRUISE_STATE); }, 10000));
    c.stopThread();

    const QStringList pelco = CamSim::pelcoFrames({"right,9,32", "right,7,32", "goto_preset,3,3"});
    ASSERT_EQ(pelco.size(), 3);
    EXPECT_EQ(f.sent(0, {COMMAND_SET_POINT_POSITION, kTunnel, COMMAND_SET_UART_ATTR}),
              QStringList({frameText(COMMAND_SET_POINT_POSITION, spotHex(0, 383, 287)), frameText(kTunnel, pelco[0]),
                           frameText(COMMAND_SET_POINT_POSITION, spotHex(0, 500, 300)), frameText(kTunnel, pelco[1]),
                           frameText(COMMAND_SET_UART_ATTR, "01" + le32(0) + le32(9600) + zeros(12) + le32(3)),
                           frameText(kTunnel, pelco[2])}));
    EXPECT_TRUE(f.log.contains("Reruvere-VID: Send_SetPointInfoPosition Raw  384 288"));
    EXPECT_TRUE(f.log.contains("Reruvere-VID: Send_SetPointInfoPosition Raw  640 512"));
}

TEST_F(ChannelRequestState, RecordAddressFiveInEveryPelcoFrame)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80,rs485Address=5"}));
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_SET_RAW_FRAME_RATE); }, 10000));
    const QList<QPair<PTZ_Move, QString>> moves = {
        {PTZ_Stop, "stop,5"},           {PTZ_LeftTop, "up_left,5,16"},   {PTZ_Left, "left,5,16"},
        {PTZ_LeftBottom, "down_left,5,16"}, {PTZ_RightTop, "up_right,5,16"}, {PTZ_Right, "right,5,16"},
        {PTZ_RightBottom, "down_right,5,16"}, {PTZ_Top, "up,5,16"},      {PTZ_Bottom, "down,5,16"},
        {PTZ_Zoom_In, "zoom_tele,5"},   {PTZ_Zoom_Out, "zoom_wide,5"},   {PTZ_Focus_In, "focus_near,5"},
        {PTZ_Aperture_In, "iris_open,5"}, {PTZ_Focus_Out, "focus_far,5"}, {PTZ_Aperture_Out, "iris_close,5"},
        {PTZ_Zone_Scan_On, "zone_scan_on,5"}, {PTZ_Zone_Scan_Off, "zone_scan_off,5"},
    };
    QStringList specs;
    for (const auto &m : moves) {
        f.channel.Send_MovePtz_PelcoD(int(kTunnel), m.first, 1, 16);
        specs << m.second;
    }
    f.channel.Send_DoPresetPD(int(kTunnel), PTZ_GoTo_Preset, 1, 0);
    f.channel.Send_DoPresetPD(int(kTunnel), PTZ_Save_Preset, 1, 1);
    f.channel.Send_DoPresetPD(int(kTunnel), PTZ_Delete_Preset, 1, 2);
    specs << "goto_preset,5,1" << "set_preset,5,2" << "clear_preset,5,3";
    f.channel.Send_GetCruiseState();
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_GET_CRUISE_STATE); }, 10000));
    f.channel.stopThread();

    const QStringList frames = CamSim::pelcoFrames(specs);
    ASSERT_EQ(frames.size(), specs.size());
    QStringList expected;
    for (const QString &frame : frames)
        expected << frameText(kTunnel, frame);
    EXPECT_EQ(f.sent(0, {kTunnel}), expected);
    EXPECT_EQ(f.log.count("Reruvere-VID: Pelco-d Cmd: ff05"), specs.size());
}

TEST_F(ChannelRequestState, DeviceCruisePathNeedsARecordWithAPath)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80"}));
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_SET_RAW_FRAME_RATE); }, 10000));
    f.channel.sendDeviceCruisePath(); // no record bound
    PtrDeviceData device(new CDeviceData);
    f.channel.setDeviceRecord(device);
    f.channel.sendDeviceCruisePath(); // a record without a path to send
    QByteArray path(CDeviceData::kCruisePathBytes, '\0');
    path[0] = 6;
    path[4] = 1;
    path[8] = 12;
    path[9] = 30;
    ASSERT_TRUE(device->setCruisePathToSend(path));
    EXPECT_FALSE(device->setCruisePathToSend(path.left(100)));
    f.channel.sendDeviceCruisePath();
    f.channel.Send_GetCruiseState();
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_GET_CRUISE_STATE); }, 10000));
    f.channel.stopThread();
    EXPECT_EQ(f.sent(0, {COMMAND_SET_CRUISE_PATH}), QStringList{frameText(COMMAND_SET_CRUISE_PATH, QString(path.toHex()))});
    EXPECT_EQ(f.log.count("Reruvere-VID: Send_SetCruisePath "), 2);
    EXPECT_EQ(f.log.count("Reruvere-VID: cmdLength: "), 1);
}

TEST_F(ChannelRequestState, FourThreadsGetEveryFrameThroughWholeAndInOrder)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80"}));
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_SET_RAW_FRAME_RATE); }, 10000));
    const int first = f.requests(0).size();
    constexpr int kCount = 150;
    HaiSiTcpThead &c = f.channel;

    // Each thread has a request of its own carrying its sequence number, a spot position
    // of its own index, and palettes shared with the others.
    auto worker = [&c](int thread) {
        for (int seq = 0; seq < kCount; ++seq) {
            // Stay clear of a full queue: every frame must arrive.
            while (c.queuedRequests() > 40)
                std::this_thread::yield();
            switch (thread) {
            case 0: c.Send_SetImgGain(seq); break;
            case 1: c.Send_SetImageDistant(unsigned(seq)); break;
            case 2: {
                const char bytes[3] = {char(thread), char(seq), char(seq >> 8)};
                c.Send_SetUart2Output(bytes, 3);
                break;
            }
            default: c.Send_MovePtz_PelcoD(int(COMMAND_SET_UART1_OUTPUT), PTZ_Right, 1, seq); break;
            }
            c.Send_SetPointInfoPosition(uint16_t(thread), {uint16_t(seq), 10}, 1);
            c.Send_SetColorRuler(seq % 3);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(worker, t);
    for (std::thread &t : threads)
        t.join();
    c.Send_GetCruiseState();
    ASSERT_TRUE(waitFor([&] { return f.has(0, COMMAND_GET_CRUISE_STATE); }, 60000));
    c.stopThread();

    QList<int> own[4], spots[4];
    for (const SimEvent &e : f.requests(0).mid(first)) {
        const QByteArray p = QByteArray::fromHex(e.payload.toLatin1());
        const uint8_t *b = reinterpret_cast<const uint8_t *>(p.constData());
        if (e.code == COMMAND_SET_IMG_GAIN && p.size() == 4)
            own[0] << int(LittleEndian::u32(b));
        else if (e.code == COMMAND_DISTANT && p.size() == 4)
            own[1] << int(LittleEndian::u32(b));
        else if (e.code == COMMAND_SET_UART2_OUTPUT && p.size() == 3 && b[0] == 2)
            own[2] << (b[1] | (b[2] << 8));
        else if (e.code == COMMAND_SET_UART1_OUTPUT && p.size() == 7 && b[0] == 0xFF &&
                 uint8_t(b[1] + b[2] + b[3] + b[4] + b[5]) == b[6])
            own[3] << b[4];
        else if (e.code == COMMAND_SET_POINT_POSITION && p.size() == 61 && b[0] < 4)
            spots[b[0]] << LittleEndian::u16(b + 5);
        else if (e.code == COMMAND_SET_COLORRULE)
            EXPECT_EQ(p.size(), 1);
        else if (e.code != COMMAND_GET_CRUISE_STATE)
            ADD_FAILURE() << "unexpected request " << e.code << " " << e.payload.toStdString();
    }
    QList<int> sequence;
    for (int i = 0; i < kCount; ++i)
        sequence << i;
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(own[t], sequence) << "thread " << t;
        EXPECT_EQ(spots[t], sequence) << "thread " << t;
    }
    for (const QJsonObject &o : CamSim::records(f.record())) {
        EXPECT_NE(o.value("kind").toString(), "garbage");
        if (o.value("kind").toString() == "request") {
            EXPECT_TRUE(o.value("sum_ok").toBool());
        }
    }
}
