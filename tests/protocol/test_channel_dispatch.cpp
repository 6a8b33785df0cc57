// The reply dispatch called directly: a table over reply codes (code to exact log text,
// signal or getter value), length rules that keep short replies from being over-read, and the
// preset-name document read entry by entry.
#include "ChannelTestSupport.h"
#include "CommandCodes.h"
#include "LogCapture.h"

#include <QObject>

#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace ChannelTest;

namespace {

QByteArray le32(int32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(uint32_t(v) >> (8 * i));
    return b;
}

QByteArray tagged(int size, char fill = 'x')
{
    QByteArray b(size, fill);
    if (size >= 4)
        b.replace(0, 4, "BVRQ");
    return b;
}

// Dispatches a payload from a heap copy of exactly its size, so the address sanitizer
// catches any read past the reply.
void dispatch(HaiSiTcpThead &c, uint32_t code, const QByteArray &payload)
{
    std::unique_ptr<char[]> exact(new char[size_t(payload.size()) + 1]);
    std::memcpy(exact.get(), payload.constData(), size_t(payload.size()));
    c.dispatchReply(payload.isEmpty() ? nullptr : exact.get(), payload.size(), code);
}

// The line a reply its handler does not take leaves in the log.
QString droppedLine(uint32_t code, int length)
{
    return QString("Reruvere-VID: reply 0x%1 of %2 bytes dropped, not the length or tag it needs")
        .arg(QString::number(code, 16).toUpper().rightJustified(4, '0'))
        .arg(length);
}

struct Session : ChannelOwnerSession
{
    QList<QPair<uint32_t, QByteArray>> measure;
    QList<QByteArray> events;
    void buildMeasureObjects(uint32_t code, const char *p, int n) override { measure << qMakePair(code, QByteArray(p, n)); }
    void processEventPacket(const char *p, int n) override { events << QByteArray(p, n); }
};

} // namespace

TEST(ChannelDispatch, AcknowledgementsLogTheirExactText)
{
    struct Row
    {
        uint32_t code;
        QString line; // for result 7
    };
    const std::vector<Row> rows = {
        {0x1005, "Reruvere-VID: RES_SET_IP_ADDR  7"},
        {0x1006, "Reruvere-VID: RES_SET_MAC_VALUE  7"},
        {0x1007, "Reruvere-VID: RES_SET_RAW_FRAME_RATE  7"},
        {0x1008, "Reruvere-VID: RES_SET_VIDEO_PROFILE  7"},
        {0x1009, "Reruvere-VID: RES_SET_VIDEO_BITRATE  7"},
        {0x100A, "Reruvere-VID: RES_SET_VIDEO_FRAME_RATE  7"},
        {0x100B, "Reruvere-VID: RES_SET_UART1_OUTPUT  7"},
        {0x100C, "Reruvere-VID: RES_SET_REBOOT  7"},
        {0x100D, "Reruvere-VID: RES_SET_USER_PASSWORD  7"},
        {0x100E, "RES_SET_UART1_BAUD  7"},
        {0x1011, "Reruvere-VID: RES_SET_TCP_PORT  7"},
        {0x1012, "Reruvere-VID: RES_SET_UDP_PORT  7"},
        {0x1013, "Reruvere-VID: RES_SET_RAW_DATA_SPEED  7"},
        {0x1015, "Reruvere-VID: RES_SET_LOCAL_TIME  7"},
        {0x1016, "Reruvere-VID:  RES_SET_OSD_DISP_TIME 7"},
        {0x1017, "Reruvere-VID: RES_SET_OSD_DISP_DEVNAME  7"},
        {0x1019, "Reruvere-VID: RES_SET_FIRMWARE_INFO  7"},
        {0x101A, "Reruvere-VID: RES_RESTORE_DEFAULT_CONFIG  7"},
        {0x101B, "Reruvere-VID: RES_SET_IMAGE_CSC_ATTR  7  len= 4"},
        {0x101C, "Reruvere-VID: RES_SET_IMAGE_DCI_PARAM  7"},
        {0x101D, "Reruvere-VID: RES_PTZ_TO_RS485  7"},
        {0x1100, "Reruvere-VID: RES_SET_ENCODE_JPEG  7"},
        {0x1101, "Reruvere-VID: RES_GET_JPEG  7"},
        {0x1103, "Reruvere-VID:  RES_SYNC_DSP  7"},
        {0x1105, "Reruvere-VID: RES_STOP_UPGRADE  7"},
        {0x110C, "Reruvere-VID: RES_SET_UART2_BAUD  7"},
        {0x110D, "Reruvere-VID: RES_SET_UART_ATTR  7"},
        {0x110F, "Reruvere-VID: RES_SET_CRUISE_PATH  7"},
        {0x1110, "Reruvere-VID: RES_DO_CRUISE_PATH  7"},
        {0x1115, "Reruvere-VID: RES_CURRENT_CRUISE_PRESET   len 4 7"},
        {0x1116, "Reruvere-VID: RES_SET_DEV_INFO   len 4 7"},
        {0x1117, "Reruvere-VID: RES_WRITE_FILE_TO_SD   len 4 7"},
        {0x111E, "Reruvere-VID:  RES_PTZ_TO_RS232   len 4 7"},
        {0x1121, "Reruvere-VID: RES_SET_DATA_STREAM_ATTR  7"},
        {0x1129, "RReruvere-VID:  RES_SET_STREAM_NAME 7"},
        {0x112E, "Reruvere-VID: RES_SET_SND_TIMEOUT  7"},
        {0x112F, "Reruvere-VID: RES_GET_ONVIFALARM------------------------------  7"},
        {0x1130, "Reruvere-VID: RES_SET_PTZSCHEDULE  7"},
        {0x1104, "Reruvere-VID: RES_BEGIN_UPGRADE  7"},
    };
    HaiSiTcpThead c;
    for (const Row &r : rows) {
        SCOPED_TRACE(QString::number(r.code, 16).toStdString());
        LogCapture log;
        dispatch(c, r.code, le32(7));
        EXPECT_EQ(log.lines(), QStringList(r.line));
        // Three bytes are too short for a result word: dropped with one line saying so.
        if (r.code != 0x1104) {
            log.clear();
            dispatch(c, r.code, QByteArray(3, '\x07'));
            EXPECT_EQ(log.lines(), QStringList(droppedLine(r.code, 3))) << log.lines().join("|").toStdString();
        }
    }
}

TEST(ChannelDispatch, SignalsAndTips)
{
    struct Row
    {
        uint32_t code;
        QByteArray payload;
        QStringList signalNames;
        QStringList tips;
    };
    const std::vector<Row> rows = {
        {0x1013, le32(0), {}, {}},
        {0x1013, le32(20000), {"passfirewall(20000)"}, {}},
        {0x1104, QByteArray(2, 0), {"LockSoftware(false)"}, {}},
        {0x1104, le32(3), {"LockSoftware(false)", "upgradeTip(3)"}, {}},
        {0x1115, le32(5), {"RefreshPresetMarkers(5)"}, {}},
        {0x1115, le32(5) + "x", {}, {}},
        {0x112F, le32(-2), {"onvifAlarmArrive(-2)"}, {}},
        {0x112F, QByteArray(3, 0), {}, {}},
        {0x100D, le32(0), {}, {"Saved successfully"}},
        {0x1129, le32(1), {}, {"Save failed"}},
        {0x1130, le32(0), {}, {"Saved successfully"}},
        {0x1108, tagged(150), {"UpdateImageInfo"}, {}},
        {0x1108, QByteArray(150, 'x'), {}, {}},
        {0x1108, QByteArray("BVR"), {}, {}},
        {0x110A, QByteArray(484, 1), {"UpdateOsdConfig"}, {}},
        {0x110A, QByteArray(483, 1), {}, {}},
        {0x110A, QByteArray(485, 1), {}, {}},
        {0x1018, tagged(136), {"UpdateFIRMWARE_INFO"}, {}},
        {0x1018, tagged(135), {}, {}},
        {0x1018, QByteArray(136, 0), {}, {}},
        {0x1124, QByteArray(164, 0), {"ResDspConfig"}, {}},
        {0x1124, QByteArray(163, 0), {}, {}},
        {0x112A, QByteArray("{}"), {"jsonNetConfig_arrive"}, {}},
        {0x112A, QByteArray(), {}, {}},
        {0x112A, QByteArray(1048576, 'x'), {}, {}},
        {0x112B, QByteArray("up 3 days"), {"runtimeInfoArrive"}, {}},
        {0x112D, QByteArray("[1,2]"), {"ptzscheduleArrive"}, {}},
        {0x1102, le32(0), {}, {}},
        {0x1106, le32(0), {}, {}},
        {0x9999, le32(0), {}, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QString("%1 len %2").arg(r.code, 0, 16).arg(r.payload.size()).toStdString());
        HaiSiTcpThead c;
        SignalLog spy(c);
        QStringList tips;
        QObject::connect(&c, &HaiSiTcpThead::tipRequested, &c, [&tips](const QString &t) { tips << t; },
                         Qt::DirectConnection);
        dispatch(c, r.code, r.payload);
        EXPECT_EQ(spy.names(), r.signalNames);
        EXPECT_EQ(tips, r.tips);
    }
    // With nobody listening for tips nothing is shown and nothing fails.
    HaiSiTcpThead c;
    dispatch(c, 0x100D, le32(0));
}

TEST(ChannelDispatch, RecordsKeepTheirLastAcceptedContents)
{
    HaiSiTcpThead c;
    LogCapture log;
    // Image configuration: the first 100 bytes of a longer tagged payload.
    QByteArray image = tagged(150);
    image.replace(4, 8, le32(60) + le32(40));
    dispatch(c, 0x1108, image);
    EXPECT_EQ(c.imageConfig().brightness(), 60u);
    EXPECT_EQ(c.imageConfig().contrast(), 40u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(c.imageConfig().bytes), 100), image.left(100));

    // Firmware: untagged or short replies keep the record.
    QByteArray firmware = tagged(136, '\x11');
    dispatch(c, 0x1018, firmware);
    EXPECT_EQ(c.firmwareInfo().videoFormat(), 0x11);
    dispatch(c, 0x1018, QByteArray(136, '\x22'));
    dispatch(c, 0x1018, tagged(20, '\x33'));
    EXPECT_EQ(c.firmwareInfo().videoFormat(), 0x11);
    EXPECT_EQ(log.count("Reruvere-VID: RES_GET_FIRMWARE_INFO Error u32Magic"), 2);
    EXPECT_TRUE(log.lines().contains("Reruvere-VID: RES_GET_FIRMWARE_INFO--magic  1364350530"));

    // DSP configuration: both lines for 28 bytes and more, the record only for 164.
    QByteArray dsp(164, 0);
    dsp.replace(4, 4, le32(9));
    dsp[26] = 1;
    dispatch(c, 0x1124, dsp);
    EXPECT_EQ(c.dspConfig().tempUnit(), 1);
    EXPECT_TRUE(log.lines().contains("Reruvere-VID: RES_DSPCONFIG- 164 164 9"));
    EXPECT_TRUE(log.lines().contains("Reruvere-VID: RES_DSPCONFIG- Temp Unit: 1"));
    dsp[26] = 2;
    dispatch(c, 0x1124, dsp.left(30));
    EXPECT_EQ(c.dspConfig().tempUnit(), 1);
    log.clear();
    dispatch(c, 0x1124, dsp.left(27));
    EXPECT_EQ(log.lines(), QStringList(droppedLine(0x1124, 27)));

    // Run-time text ends at its first zero byte.
    dispatch(c, 0x112B, QByteArray("ok\0rest", 7));
    EXPECT_EQ(c.runtimeInfo(), "ok");
    dispatch(c, 0x112B, QByteArray("no zero"));
    EXPECT_EQ(c.runtimeInfo(), "no zero");

    // JSON network configuration.
    dispatch(c, 0x112A, "{\"a\":1}");
    QByteArray net;
    c.streamName(net);
    EXPECT_EQ(net, "{\"a\":1}");
    dispatch(c, 0x112A, QByteArray());
    c.streamName(net);
    EXPECT_EQ(net, "{\"a\":1}");

    // Start time stamps: the first entry goes to index 1, the 26th overwrites entry 1.
    for (int i = 1; i <= 26; ++i) {
        QByteArray stamp = tagged(16);
        stamp.replace(8, 8, le32(-i) + le32(i));
        dispatch(c, 0x112C, stamp);
        if (i == 1) {
            EXPECT_EQ(c.startTimeStampIndex(), 1);
        }
    }
    int count = 0;
    const QVector<START_TIME_STAMP> stamps = c.startTimeStamps(&count);
    EXPECT_EQ(count, 25);
    EXPECT_EQ(c.startTimeStampIndex(), 1);
    EXPECT_EQ(stamps[1].unsignedNumber(), 26u);
    EXPECT_EQ(stamps[0].number(), -25);
    EXPECT_TRUE(log.lines().contains("Reruvere-VID: RES_PUSH_START_TIME_STAMP -26 26"));
    dispatch(c, 0x112C, tagged(15));
    dispatch(c, 0x112C, QByteArray(16, 0));
    EXPECT_EQ(c.startTimeStampIndex(), 1);

    // PTZ client result.
    const uint32_t words[5] = {1, 2, 3, 4, 5};
    SignalLog spy(c);
    c.storePtzClientRes(words, 19);
    c.storePtzClientRes(nullptr, 20);
    EXPECT_TRUE(spy.names().isEmpty());
    c.storePtzClientRes(words, 20);
    EXPECT_EQ(spy.names(), QStringList("koreanCustomRet"));
    EXPECT_EQ(c.ptzClientRes().words[4], 5u);
}

TEST(ChannelDispatch, LoggedOnlyReplies)
{
    struct Row
    {
        uint32_t code;
        QByteArray payload;
        QStringList lines;
    };
    QByteArray gray(36, 0);
    gray.replace(0, 4, le32(2));
    gray[4] = 10;  // TopLeft[0].x
    gray[6] = 11;  // TopLeft[0].y
    gray[20] = 20; // BottomRight[0].x
    gray[22] = 21;
    QByteArray temp = tagged(8);
    temp.replace(4, 4, QByteArray::fromHex("0000c841")); // 25.0f
    const std::vector<Row> rows = {
        {4, QByteArray(), {"Reruvere-VID: tcp real time info arrive"}},
        {0x1010, QByteArray(), {"RES_GET_ENCODE_INFO "}},
        {0x1014, QByteArray(), {"Reruvere-VID: RES_GET_DEV_INFO "}},
        {0x101D, QByteArray(8, 0), {"------------------RES_CURRENT_CRUISE_PRESET   len= 8"}},
        {0x1113, QByteArray("Axyz"), {"Reruvere-VID: RES_SET_CRUISE_PATH  A"}},
        {0x111F, temp, {"Exe: TempInfo  25"}},
        {0x111F, temp.left(7), {droppedLine(0x111F, 7)}},
        {0x111F, QByteArray(8, 0), {droppedLine(0x111F, 8)}},
        {0x1122, gray,
         {"Reruvere-VID: Gray Alarm--len:  36  sizeof(struct):  36", "Reruvere-VID: Gray Alarm Count:  2",
          "Reruvere-VID:  TopLeft ( 10 , 11 )   BottemRight ( 20 , 21 )",
          "Reruvere-VID:  TopLeft ( 0 , 0 )   BottemRight ( 0 , 0 )"}},
        {0x1122, le32(5) + QByteArray(32, 0),
         {"Reruvere-VID: Gray Alarm--len:  36  sizeof(struct):  36", "Reruvere-VID: Gray Alarm Count:  5",
          "Reruvere-VID:RES_GRAY_ALARMINFO Error! u32AlarmRectValidNum= 5"}},
        {0x1122, le32(1), {"Reruvere-VID: Gray Alarm--len:  4  sizeof(struct):  36", droppedLine(0x1122, 4)}},
        {0x1126, le32(1), {"RES_GRAY_ALARMSTATE 1"}},
        {0x1126, QByteArray(2, 0), {"RES_GRAY_ALARMSTATE"}},
        {0x111D, le32(1), {"Reruvere-VID: RES_GET_ALL_PRESET_NAMES  4381", droppedLine(0x111D, 4)}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QString("%1 len %2").arg(r.code, 0, 16).arg(r.payload.size()).toStdString());
        HaiSiTcpThead c;
        LogCapture log;
        dispatch(c, r.code, r.payload);
        EXPECT_EQ(log.lines(), r.lines);
    }
}

TEST(ChannelDispatch, OwnerSessionGetsEventsAndGrayAlarmState)
{
    HaiSiTcpThead c;
    dispatch(c, 0x111B, "event"); // no owner: dropped
    Session s;
    c.setOwnerSession(&s);
    dispatch(c, 0x111B, "event");
    dispatch(c, 0x1126, le32(1));
    ASSERT_EQ(s.events.size(), 1);
    EXPECT_EQ(s.events[0], "event");
    ASSERT_EQ(s.measure.size(), 1);
    EXPECT_EQ(s.measure[0].first, 0x1126u);
    EXPECT_EQ(s.measure[0].second, le32(1));
}

TEST(ChannelDispatch, SearchInformationReply)
{
    HaiSiTcpThead c;
    LogCapture log;
    QByteArray answer(12 + 136, 0);
    answer.replace(0, 4, "BVRQ");
    answer.replace(12, 4, "Cam1");
    answer.replace(12 + 32, 3, "2-1");
    answer.replace(12 + 40, 4, "V1.2");
    answer.replace(12 + 56, 8, "20240101");
    answer.replace(12 + 88, 4, QByteArray::fromHex("c6336401"));
    answer.replace(12 + 100, 6, QByteArray::fromHex("aabbccddeeff"));
    answer[12 + 110] = 103; // special-hardware model
    answer.replace(12 + 120, 4, QByteArray::fromHex("5000" "2a02")); // ONVIF 80, RTSP 554
    dispatch(c, 0x81, answer);
    bool valid = false;
    DeviceSearchInfo info = c.searchInfo(&valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(info.strDeviceName, "Cam1");
    EXPECT_EQ(info.totalUser, 2);
    EXPECT_EQ(info.curOnlineUser, 1);
    EXPECT_EQ(info.versionInfo, "V1.2-20240101");
    EXPECT_EQ(info.strMac, "AA-BB-CC-DD-EE-FF");
    EXPECT_EQ(info.strDeviceServiceAddr, "http://198.51.100.1:80/onvif/device_service");
    EXPECT_EQ(info._bNoCheckDevice, 1);
    EXPECT_TRUE(log.lines().contains("u16RtspPort  554"));
    EXPECT_TRUE(log.lines().contains("_bNoCheckDevice  true"));
    // A short answer clears the valid flag and reads nothing past its end.
    dispatch(c, 0x81, answer.left(100));
    c.searchInfo(&valid);
    EXPECT_FALSE(valid);
}

TEST(ChannelDispatch, CruisePathsGoToTheBoundRecord)
{
    HaiSiTcpThead c;
    PtrDeviceData device(new CDeviceData);
    auto path = [](uint32_t id, uint32_t num) {
        QByteArray b(136, '\x05');
        b.replace(0, 8, le32(int32_t(id)) + le32(int32_t(num)));
        return b;
    };
    dispatch(c, 0x110E, path(2, 3)); // no record bound: logged, not stored
    c.setDeviceRecord(device);
    dispatch(c, 0x110E, path(2, 3));
    EXPECT_EQ(device->cruisePath(1), path(2, 3));
    dispatch(c, 0x110E, path(8, 64));
    EXPECT_EQ(device->cruisePath(7), path(8, 64));
    const QByteArray before = device->cruisePath(0);
    dispatch(c, 0x110E, path(1, 65)); // more points than a path holds
    dispatch(c, 0x110E, path(0, 1));
    dispatch(c, 0x110E, path(9, 1));
    dispatch(c, 0x110E, path(1, 1).left(135));
    EXPECT_EQ(device->cruisePath(0), before);
}

TEST(ChannelDispatch, PresetNamesSkipEntriesWithWrongTypes)
{
    HaiSiTcpThead c;
    EXPECT_EQ(c.GetPresetName(3), ""); // no record bound
    PtrDeviceData device(new CDeviceData);
    c.setDeviceRecord(device);
    LogCapture log;
    const QByteArray doc = R"({"names":[
        {"id":3,"name":"Gate"},
        {"id":"4","name":"text id"},
        {"id":5,"name":7},
        {"id":6},
        {"name":"no id"},
        "not an object",
        {"id":7.9,"name":"Yard"},
        {"id":1e300,"name":"huge"},
        {"id":255,"name":"Last"}
    ]})";
    dispatch(c, 0x111D, doc);
    EXPECT_EQ(c.GetPresetName(3), "Gate");
    EXPECT_EQ(device->presetName(2), "Gate");
    EXPECT_EQ(c.GetPresetName(4), "");
    EXPECT_EQ(c.GetPresetName(5), "");
    EXPECT_EQ(c.GetPresetName(7), "Yard");
    EXPECT_EQ(c.GetPresetName(255), "Last");
    EXPECT_EQ(c.presetNameDocument(), doc);
    EXPECT_EQ(log.count("Reruvere-VID: SetPresetName "), 3);
    EXPECT_TRUE(log.lines().contains("Reruvere-VID: SetPresetName  Gate"));

    // Documents that are not an object with a "names" array change nothing.
    for (const QByteArray &bad : {QByteArray("[1,2]"), QByteArray("{\"names\":{}}"), QByteArray("{\"names\":[{\"id\":3"),
                                  QByteArray("{\"other\":[]}")}) {
        QByteArray copy = bad;
        c.Json2PresetName(copy);
    }
    EXPECT_EQ(c.GetPresetName(3), "Gate");
}

TEST(ChannelDispatch, RequestsNeedARunningThreadExceptDeviceInfo)
{
    HaiSiTcpThead c;
    LogCapture log;
    c.Send_SetUdpPort(1);
    c.Send_GetAllPresetNames();
    c.Send_GetDspConfigPara();
    c.Send_SetImageAlarm(0, 35, 35);
    c.Send_EnableCorrectTable(true);
    c.Send_HeartBreak();
    c.Send_SendCorrectTable();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("|").toStdString();
    c.Send_GetDeviceInfo();
    EXPECT_EQ(log.lines(), QStringList("Reruvere-VID: GetDeviceInfo() "));

    char frame[16] = {};
    int length = 0;
    HaiSiTcpThead::Packet_HeartBreak(frame, &length);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(QByteArray(frame, 10), QByteArray::fromHex("ff00000003010080" "00ff"));

    c.setImageSize(0, 480);
    int w = -1, h = -1;
    c.imageSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    c.setImageSize(640, 480);
    c.imageSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(c.lastColorRule(), -1);
    EXPECT_FALSE(c.isSecondStream());
}

// Every reply code at the lengths around the one it needs: each payload lies in a heap block
// of exactly its size (the address sanitizer sees any read past it), and the reply is taken
// (its signal) only at the lengths its handler accepts; every other length is dropped.
TEST(ChannelDispatch, EveryReplyIsBoundedByItsLength)
{
    using Takes = std::function<bool(int)>;
    struct Row
    {
        uint32_t code;
        int size;        // the record size (or the least length) the lengths are taken around
        bool tag;        // payloads start with the record tag
        QString signal;  // emitted when taken
        Takes takes;
    };
    auto exactly = [](int n) { return Takes([n](int len) { return len == n; }); };
    auto atLeast = [](int n) { return Takes([n](int len) { return len >= n; }); };
    auto any = Takes([](int) { return true; });
    const std::vector<Row> rows = {
        {0x100F, 1704, false, "UpdateDeviceInfo", exactly(1704)},
        {0x1018, 136, true, "UpdateFIRMWARE_INFO", atLeast(136)},
        {0x1108, 100, true, "UpdateImageInfo", atLeast(4)},
        {0x110A, 484, false, "UpdateOsdConfig", exactly(484)},
        {0x1115, 4, false, "RefreshPresetMarkers(0)", exactly(4)},
        {0x1124, 164, false, "ResDspConfig", exactly(164)},
        {0x112A, 1, false, "jsonNetConfig_arrive", [](int len) { return len >= 1 && len <= 1048575; }},
        {0x112B, 1, false, "runtimeInfoArrive", atLeast(1)},
        {0x112D, 1, false, "ptzscheduleArrive", any},
        {0x112F, 4, false, "onvifAlarmArrive(0)", exactly(4)},
        {0x1104, 4, false, "upgradeTip(0)", atLeast(4)},
        {0x1013, 4, false, "passfirewall(1)", atLeast(4)},
        {RES_SET_KoreanDambira, 20, false, "koreanCustomRet", atLeast(20)},
        {RES_WRITE_FILE_TO_SD, 4, false, "WRITE_FILE_TO_SD(0)", atLeast(4)},
        {RES_WRITE_DATA_TO_RS232, 4, false, "WRITE_DATA_TO_RS232(0)", atLeast(4)},
        {RES_WRITE_DATA_TO_RS485, 4, false, "WRITE_DATA_TO_RS485(0)", atLeast(4)},
        {RES_DATA_FROM_RS232, 1, false, "DATA_FROM_RS232", any},
        {RES_DATA_FROM_RS485, 1, false, "DATA_FROM_RS485", any},
        {RES_SET_LOCAL_TIME, 4, false, "SET_LOCAL_TIME(0)", atLeast(4)},
        {RES_SET_REBOOT, 4, false, "SET_REBOOT(0)", atLeast(4)},
    };
    for (const Row &r : rows) {
        for (int length : {0, 1, 3, r.size - 1, r.size, r.size + 1, 2 * r.size + 7, 65535}) {
            if (length < 0)
                continue;
            SCOPED_TRACE(QString("%1 len %2").arg(r.code, 0, 16).arg(length).toStdString());
            // Zero bytes but the result word: 1 for the firewall port, so its signal fires.
            QByteArray payload = r.tag ? tagged(length, '\0') : QByteArray(length, '\0');
            if (r.code == 0x1013 && length >= 4)
                payload.replace(0, 4, le32(1));
            HaiSiTcpThead c;
            SignalLog spy(c);
            QStringList extra;
            auto add = [&extra](const QString &s) { extra << s; };
            const auto direct = Qt::DirectConnection;
            QObject::connect(&c, &HaiSiTcpThead::signal_queue_WRITE_FILE_TO_SD, &c,
                             [add](int n) { add(QString("WRITE_FILE_TO_SD(%1)").arg(n)); }, direct);
            QObject::connect(&c, &HaiSiTcpThead::signal_queue_WRITE_DATA_TO_RS232, &c,
                             [add](int n) { add(QString("WRITE_DATA_TO_RS232(%1)").arg(n)); }, direct);
            QObject::connect(&c, &HaiSiTcpThead::signal_queue_WRITE_DATA_TO_RS485, &c,
                             [add](int n) { add(QString("WRITE_DATA_TO_RS485(%1)").arg(n)); }, direct);
            QObject::connect(&c, &HaiSiTcpThead::signal_queue_DATA_FROM_RS232, &c,
                             [add](const QByteArray &) { add("DATA_FROM_RS232"); }, direct);
            QObject::connect(&c, &HaiSiTcpThead::signal_queue_DATA_FROM_RS485, &c,
                             [add](const QByteArray &) { add("DATA_FROM_RS485"); }, direct);
            QObject::connect(&c, &HaiSiTcpThead::signal_queue_SET_LOCAL_TIME, &c,
                             [add](int n) { add(QString("SET_LOCAL_TIME(%1)").arg(n)); }, direct);
            QObject::connect(&c, &HaiSiTcpThead::signal_queue_SET_REBOOT, &c,
                             [add](int n) { add(QString("SET_REBOOT(%1)").arg(n)); }, direct);
            LogCapture log;
            dispatch(c, r.code, payload);
            const QStringList seen = spy.names() + extra;
            EXPECT_EQ(seen.contains(r.signal), r.takes(length)) << seen.join("|").toStdString();
            // A reply not taken is said in the log once: by the line of its own record or by
            // the dropped line; one taken is not.
            const QString ownError = r.code == 0x100F ? "Len Error" : r.code == 0x1018 ? "Error u32Magic" : "";
            const int droppedLines = log.lines().filter(" bytes dropped, ").size();
            if (r.takes(length)) {
                EXPECT_EQ(droppedLines, 0) << log.lines().join("|").toStdString();
            } else if (ownError.isEmpty()) {
                EXPECT_EQ(log.lines().filter(droppedLine(r.code, length)).size(), 1) << log.lines().join("|").toStdString();
                EXPECT_EQ(droppedLines, 1);
            } else {
                EXPECT_EQ(log.lines().filter(ownError).size(), 1) << log.lines().join("|").toStdString();
                EXPECT_EQ(droppedLines, 0);
            }
        }
    }
}

// The records at lengths around their size: only a reply of the accepted length replaces
// the record; short, truncated and oversized ones leave the last accepted one.
TEST(ChannelDispatch, RecordsChangeOnlyAtTheirAcceptedLength)
{
    struct Row
    {
        uint32_t code;
        int size;
        bool tag;
        std::function<QByteArray(const HaiSiTcpThead &)> record;
        std::function<bool(int)> takes;
    };
    auto bytes = [](const uint8_t *p, size_t n) { return QByteArray(reinterpret_cast<const char *>(p), int(n)); };
    const std::vector<Row> rows = {
        {0x100F, 1704, false, [&](const HaiSiTcpThead &c) { return bytes(c.deviceInfo().bytes, 1704); },
         [](int n) { return n == 1704; }},
        {0x110A, 484, false, [&](const HaiSiTcpThead &c) { return bytes(c.osdConfig().bytes, 484); },
         [](int n) { return n == 484; }},
        {0x1124, 164, false, [&](const HaiSiTcpThead &c) { return bytes(c.dspConfig().bytes, 164); },
         [](int n) { return n == 164; }},
        {0x1018, 136, true, [&](const HaiSiTcpThead &c) { return bytes(c.firmwareInfo().bytes, 136); },
         [](int n) { return n >= 136; }},
        {0x112C, 16, true,
         [&](const HaiSiTcpThead &c) { return bytes(c.startTimeStamps(nullptr).at(1).bytes, 16); },
         [](int n) { return n == 16; }},
    };
    for (const Row &r : rows) {
        for (int length : {0, 3, r.size / 2, r.size - 1, r.size, r.size + 1, 4 * r.size}) {
            SCOPED_TRACE(QString("%1 len %2").arg(r.code, 0, 16).arg(length).toStdString());
            HaiSiTcpThead c;
            const QByteArray before = r.record(c);
            QByteArray payload = r.tag ? tagged(length, '\x5a') : QByteArray(length, '\x5a');
            dispatch(c, r.code, payload);
            const QByteArray after = r.record(c);
            if (r.takes(length))
                EXPECT_EQ(after, payload.left(r.size));
            else
                EXPECT_EQ(after, before);
        }
    }
}
