// Device, network, video, OSD, firmware and preset-marker requests of the command channel:
// one table of calls and the frames the camera simulator records for each, on a running
// channel and on one whose thread never ran; the kept firmware record sent back changed.
#include "RequestTable.h"

#include <QDateTime>

#include <cstring>

using namespace RequestTable;

namespace {

QByteArray pattern(int size, int seed = 7)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 131 + seed) & 0xFF);
    return out;
}

QByteArray le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// One OSD entry as the camera lays it out: enable, x, y, 96 text bytes, update flag.
QByteArray osdEntry(int i)
{
    QByteArray text = QString("Line %1").arg(i).toLatin1();
    text.append(QByteArray(96 - text.size(), 0));
    return le32(uint32_t(i)) + le32(uint32_t(10 + i)) + le32(uint32_t(20 + i)) + text + le32(1);
}

OSD_CONFIG osdRecord()
{
    OSD_CONFIG osd{};
    const QByteArray bytes = le32(0) + le32(1) + le32(2) + le32(3) + le32(4) + osdEntry(0) + osdEntry(1) +
                             osdEntry(2) + osdEntry(3) + QByteArray(16, char(0xEE));
    std::memcpy(osd.bytes, bytes.constData(), OSD_CONFIG::kSize);
    return osd;
}

QString osdFrame(int line)
{
    return frame(0x80000017u, QByteArray("BVRQ") + le32(uint32_t(line)) + le32(1) + le32(2) + le32(3) + le32(4) +
                                  osdEntry(line));
}

// The firmware record the simulator sends, with the format 1 and its check sum 126.
const char *kFirmwareFormat1 = "42565251" "00000000" "7e00";

MT_POINT spot()
{
    MT_POINT p{};
    p.CtrlFlag = 1;
    p.stPt = {100, 80};
    p.EmissX1000 = 950;
    p.ObjDistX10 = 50;
    p.BKTemper = 25.0f;
    p.AlarmType.enAlarmType = 1;
    p.AlarmType.AlarmlFlag = 0;
    p.AlarmType.HighTemper = 60.0f;
    p.AlarmType.LowTemper = 0.0f;
    return p;
}

std::vector<PointInfo> spots(int n)
{
    std::vector<PointInfo> out;
    for (int i = 0; i < n; ++i) {
        PointInfo info;
        info.index = i + 1;
        info.spot = spot();
        out.push_back(info);
    }
    return out;
}

// The document of preset 3 named "Dock" with one spot, as the camera must receive it.
const char *kDockDocument =
    "{\"bxs\":[],\"global\":{\"RevTemper\":0,\"bkTemper\":0,\"dist\":0,\"emiss\":0,\"transsCoff\":0},\"lis\":[],"
    "\"name\":\"Dock\",\"preset\":3,\"pts\":[{\"AlarmType\":1,\"AlarmlFlag\":0,\"AlarmlHigh\":60,\"AlarmlLow\":0,"
    "\"bgt\":25,\"color\":\"(255,255,255)\",\"dist\":5,\"emis\":0.95,\"no\":1,\"x\":100,\"y\":80}]}";

std::vector<Row> deviceRows(Fixture *f)
{
    static const QByteArray devInfo = pattern(5);
    static const QByteArray largest = pattern(64512);
    static const QByteArray tooLong = pattern(64513);
    static unsigned char netInfo[13] = {198, 51, 100, 20, 255, 255, 255, 0, 198, 51, 100, 1, 1};
    static unsigned char account[64] = {};
    std::memcpy(account, "admin", 5);
    std::memcpy(account + 16, "S3cret-pass", 11);
    std::memcpy(account + 32, "operator", 8);
    std::memcpy(account + 48, "0therS3cret", 11);
    static QByteArray json = "{\"stream\":\"main\"}";
    static QByteArray json4095 = QByteArray(4095, 'j');
    static QByteArray json4096 = QByteArray(4096, 'j');
    // A ready frame of a firmware part (code 0x80000001, payload "xyz").
    static QByteArray upgradeFrame = QByteArray::fromHex("ff00030001000080" "78797a" "6b" "ff");
    static HEATING_INFO heating{0, 1, 2, 1, -50, 450, 215};
    static OSD_CONFIG osd = osdRecord();

    std::vector<Row> rows = {
        {"GetDevInfo", [](HaiSiTcpThead &c) { c.Send_GetDevInfo(); }, {frame(0x80000014u)}},
        {"SetDevInfo", [](HaiSiTcpThead &c) { c.Send_SetDevInfo(const_cast<char *>(devInfo.constData()), 5); },
         {frame(0x80000030u, devInfo)}, false, "Reruvere-VID: Send_SetDevInfo cmdLength= 15"},
        {"SetDevInfo largest", [](HaiSiTcpThead &c) { c.Send_SetDevInfo(const_cast<char *>(largest.constData()), 64512); },
         {frame(0x80000030u, largest)}},
        {"SetDevInfo over the frame limit",
         [](HaiSiTcpThead &c) { c.Send_SetDevInfo(const_cast<char *>(tooLong.constData()), 64513); }, {}, false,
         "Reruvere-VID: Send_SetDevInfo refused, payload too long: 64513"},
        {"SetDevInfo null", [](HaiSiTcpThead &c) { c.Send_SetDevInfo(nullptr, 5); }, {}},
        {"SetDevInfo empty", [](HaiSiTcpThead &c) { c.Send_SetDevInfo(const_cast<char *>(devInfo.constData()), 0); }, {}},
        {"SetIpAddr", [](HaiSiTcpThead &c) { c.Send_SetIpAddr(netInfo); }, {frame(0x80000005u, "c6336414ffffff00c633640101")},
         false, "Reruvere-VID: SetIpAddr  gataway  198 51 100 1"},
        {"SetUserAndPassWord", [](HaiSiTcpThead &c) { c.Send_SetUserAndPassWord(account); },
         {frame(0x8000000Du, QByteArray(reinterpret_cast<const char *>(account), 64))}, false, QString(),
         [f](HaiSiTcpThead &) {
             EXPECT_FALSE(f->log.contains("S3cret"));
             EXPECT_FALSE(f->log.contains(QByteArray("S3cret").toHex()));
         }},
        {"SetUserAndPassWord null", [](HaiSiTcpThead &c) { c.Send_SetUserAndPassWord(nullptr); }, {}},
        {"Reboot", [](HaiSiTcpThead &c) { c.Send_Reboot(); }, {frame(0x8000000Cu, "01")}},
        {"RebootDsp", [](HaiSiTcpThead &c) { c.Send_RebootDsp(); }, {frame(10052, "01")}},
        {"RestoreDefaultConfig", [](HaiSiTcpThead &c) { c.Send_RestoreDefaultConfig(2); }, {frame(0x8000001Au, "02")}},
        {"RestoreDspDefaultConfig", [](HaiSiTcpThead &c) { c.Send_RestoreDspDefaultConfig(); }, {frame(10072)}},
        {"Glintora2Zephar", [](HaiSiTcpThead &c) { c.Send_Glintora2Zephar(); }, {frame(10047)}},

        {"SetLocalTime", [](HaiSiTcpThead &c) { c.Send_SetLocalTime(); },
         {frame(0x80000015u, QByteArray("2024-03-05 07:08:09"))}, false,
         "Reruvere-VID: Send_SetLocalTime  2024-03-05 07:08:09"},
        {"SetCameraSendTimeout", [](HaiSiTcpThead &c) { c.Send_SetCameraSendTimeout(0x1234); }, {frame(0x80000044u, "1234")}},
        {"GetRunTimeInfo", [](HaiSiTcpThead &c) { c.Send_GetRunTimeInfo(3); }, {frame(0x80000040u, "03")}},
        {"GetStartTimeStamp", [](HaiSiTcpThead &c) { c.Send_GetStartTimeStamp(5); }, {frame(0x80000041u, "05")}},
        {"TransferJsonNetConfig", [](HaiSiTcpThead &c) { c.Send_TransferJsonNetConfig(); }, {frame(0x8000003Fu)}},
        {"SetJsonNetConfig", [](HaiSiTcpThead &c) { c.Send_SetJsonNetConfig(json); }, {frame(0x8000003Eu, json)}},
        {"SetJsonNetConfig 4,095 bytes", [](HaiSiTcpThead &c) { c.Send_SetJsonNetConfig(json4095); },
         {frame(0x8000003Eu, json4095)}},
        {"SetJsonNetConfig 4,096 bytes", [](HaiSiTcpThead &c) { c.Send_SetJsonNetConfig(json4096); }, {}, false,
         "Reruvere-VID The command is too long!!!"},
        {"SetCalibrationSettings", [](HaiSiTcpThead &c) { c.Send_SetCalibrationSettings(7, 0x0102); },
         {frame(10103, "070201")}},
        {"EnableOnvifAlarm", [](HaiSiTcpThead &c) { c.Send_EnableOnvifAlarm(1); }, {frame(0x80000045u, "01000000")}},
        {"GetOnvifAlarm", [](HaiSiTcpThead &c) { c.Send_GetOnvifAlarm(); }, {frame(0x80000046u)}},
        {"SendUpgradeFile", [](HaiSiTcpThead &c) { c.SendUpgradeFile(upgradeFrame.data(), upgradeFrame.size()); },
         {frame(0x80000001u, "78797a")}, true},

        {"SetHeatingAttr record", [](HaiSiTcpThead &c) { c.Send_SetHeatingAttr(&heating); },
         {frame(0x8000003Cu, "00010201" "ceffffff" "c2010000" "d7000000")}},
        {"SetHeatingAttr record null", [](HaiSiTcpThead &c) { c.Send_SetHeatingAttr(nullptr); }, {}},
        {"SetHeatingAttr values", [](HaiSiTcpThead &c) { c.Send_SetHeatingAttr(1, 2, 3, 0x1FF, -1); },
         {frame(0x8000003Cu, "010203ffff")}},
        {"Heat", [](HaiSiTcpThead &c) { c.Send_Heat(true); }, {frame(10114, "01")}, false,
         "Reruvere-VID: heating bEnable  true"},

        {"GetVideoConfig", [](HaiSiTcpThead &c) { c.Send_GetVideoConfig(); }, {frame(0x80000020u)}},
        {"GetImageConfig", [](HaiSiTcpThead &c) { c.Send_GetImageConfig(); }, {frame(0x80000022u)}},
        {"GetRawFrameConfig", [](HaiSiTcpThead &c) { c.Send_GetRawFrameConfig(); }, {frame(0x80000023u)}},
        // The fixture's first stream has StreamType 102 (0x66), the second 202 (0xca).
        {"SetVideoEncodePerformance", [](HaiSiTcpThead &c) { c.Send_SetVideoEncodePerformance(2); },
         {frame(0x80000008u, "0266")}},
        {"SetVideoFrameRate", [](HaiSiTcpThead &c) { c.Send_SetVideoFrameRate(30); }, {frame(0x8000000Au, "1e")}, false,
         QString(), [](HaiSiTcpThead &c) { EXPECT_EQ(c.videoFrameRate(), 30u); }},
        {"SetVideoBitRateType 0", [](HaiSiTcpThead &c) { c.Send_SetVideoBitRateType(0); }, {frame(0x80000025u, "6366")},
         false, "Reruvere-VID: SetVideoBitRateType  1"},
        {"SetVideoBitRateType 1", [](HaiSiTcpThead &c) { c.Send_SetVideoBitRateType(1); }, {frame(0x80000025u, "7666")}},
        {"SetVideoBitRateType 2", [](HaiSiTcpThead &c) { c.Send_SetVideoBitRateType(2); }, {frame(0x80000025u, "6666")}},
        {"SetVideoBitRateType 5", [](HaiSiTcpThead &c) { c.Send_SetVideoBitRateType(5); }, {frame(0x80000025u, "7666")}},
        {"SetVideoBitRate", [](HaiSiTcpThead &c) { c.Send_SetVideoBitRate(3); }, {frame(0x80000009u, "0366")}, false,
         "Reruvere-VID: SetVideoBitRate  4"},
        {"SetVideoBitRate, second stream selected",
         [f](HaiSiTcpThead &c) {
             f->device->setSelectedChannel(1);
             c.Send_SetVideoBitRate(3);
             f->device->setSelectedChannel(0);
         },
         {frame(0x80000009u, "03ca")}},
        {"SetVideoFrameRate, second stream selected",
         [f](HaiSiTcpThead &c) {
             f->device->setSelectedChannel(1);
             c.Send_SetVideoFrameRate(12);
         },
         {frame(0x8000000Au, "0c")}, false, QString(),
         [f](HaiSiTcpThead &c) {
             EXPECT_EQ(c.videoFrameRate(), 12u);
             EXPECT_EQ(c.deviceInfo().video(0).FrameRate, 30u);
             f->device->setSelectedChannel(0);
         }},
        {"SetImageCscAttr", [](HaiSiTcpThead &c) { c.Send_SetImageCscAttr(10, 20); }, {frame(0x8000001Bu, "66140a")}, false,
         "Reruvere-VID: Brightness: 10  Contrast: 20"},
        {"SetImageDciParam", [](HaiSiTcpThead &c) { c.Send_SetImageDciParam(1, 2, 3, 4); },
         {frame(0x8000001Cu, "6601020304")}},

        {"GetOsdConfig", [](HaiSiTcpThead &c) { c.Send_GetOsdConfig(); }, {frame(0x80000024u)}},
        {"SetOsdConfig", [](HaiSiTcpThead &c) { c.Send_SetOsdConfig(&osd); },
         {osdFrame(0), osdFrame(1), osdFrame(2), osdFrame(3)}, false, QString(),
         [](HaiSiTcpThead &) { EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(osd.bytes), 4), "BVRQ"); }},
        {"SetOsdConfig null", [](HaiSiTcpThead &c) { c.Send_SetOsdConfig(nullptr); }, {}},
        {"GetFirmwareInfo", [](HaiSiTcpThead &c) { c.Send_GetFirmwareInfo(); }, {frame(0x80000018u)}, false,
         "Reruvere-VID: Send_GetFirmwareInfo"},
        {"SetFirmwareInfo 1",
         [](HaiSiTcpThead &c) {
             // The kept record is the simulator's (format 0) once its answer is in.
             ASSERT_TRUE(waitFor([&] { return c.firmwareInfo().checkSum() == 125; }, 5000));
             c.Send_SetFirmwareInfo(1);
         },
         {frame(0x80000019u, QByteArray::fromHex(kFirmwareFormat1) + QByteArray(126, 1))}, false, QString(),
         [](HaiSiTcpThead &c) {
             EXPECT_EQ(c.firmwareInfo().videoFormat(), 1);
             EXPECT_EQ(c.firmwareInfo().checkSum(), 126);
         }},
        {"SetFirmwareInfo 2", [](HaiSiTcpThead &c) { c.Send_SetFirmwareInfo(2); }, {}, false, QString(),
         nullptr, {"Reruvere-VID: Send_SetFirmwareInfo "}},
        {"SetFirmwareInfo -1", [](HaiSiTcpThead &c) { c.Send_SetFirmwareInfo(-1); }, {}, false, QString(),
         nullptr, {"Reruvere-VID: Send_SetFirmwareInfo "}},

        {"SetPtzMarkerFile", [](HaiSiTcpThead &c) { c.Send_SetPtzMarkerFile(3, spots(1), {}, {}, MT_IMG_INFO{}); },
         {frame(0x80000036u, QByteArray(1, 3) + kDockDocument)}, false, "---------------------------------Marker2Json  Dock"},
        {"DeletePtzMarkerFile", [](HaiSiTcpThead &c) { c.Send_DeletePtzMarkerFile(3); }, {frame(0x80000037u, "03")}},
    };
    return rows;
}

class ChannelRequestsDevice : public ::testing::Test
{
protected:
    void TearDown() override { resetProgramSettings(); }
};

} // namespace

TEST_F(ChannelRequestsDevice, EveryCallSendsItsFrame)
{
    Fixture f;
    f.channel.setLocalClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); });
    f.channel.SetPresetName(3, "Dock");
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80", "--firmware-info", "ones"}));
    // The device record's raw-stream set-up follows the greeting; the rows come after it.
    ASSERT_TRUE(f.waitForRequest(0x80000007u));
    runRows(f, deviceRows(&f));
    f.stop();
}

TEST_F(ChannelRequestsDevice, NothingIsQueuedWhileTheThreadDoesNotRun)
{
    Fixture f; // for the rows that need it; its channel is not started
    std::vector<Row> rows = deviceRows(&f);
    // The firmware row logs its first line even while stopped; the other rows log nothing.
    for (Row &row : rows)
        if (QString(row.name).startsWith("SetFirmwareInfo 1"))
            row = Row{"SetFirmwareInfo 1", [](HaiSiTcpThead &c) { c.Send_SetFirmwareInfo(1); }, {}, false, QString(),
                      nullptr, {"Reruvere-VID: Send_SetFirmwareInfo "}};
    runRowsStopped(rows);
}

TEST_F(ChannelRequestsDevice, FirmwareRecordWithoutTagIsNotSentBack)
{
    Fixture f;
    ASSERT_TRUE(f.start({"--firmware-info", "untagged"}));
    f.channel.Send_GetFirmwareInfo();
    ASSERT_TRUE(waitFor([&] { return f.log.contains("RES_GET_FIRMWARE_INFO Error u32Magic"); }, 5000));
    f.log.clear();
    EXPECT_EQ(f.framesOf([](HaiSiTcpThead &c) { c.Send_SetFirmwareInfo(0); }), QStringList());
    EXPECT_EQ(f.log.lines().filter("Send_").join("|"), "Reruvere-VID: Send_SetFirmwareInfo ");
    f.stop();
}

TEST_F(ChannelRequestsDevice, MarkerFileOverTheChannelBufferIsRefusedWithItsSize)
{
    Fixture f;
    f.channel.SetPresetName(3, "Dock");
    ASSERT_TRUE(f.start({}));
    // The largest spot count whose payload (preset byte and document) still fits.
    auto payloadSize = [](int spotCount) {
        return 1 + HaiSiTcpThead::Marker2Json(3, "Dock", spots(spotCount), {}, {}, MT_IMG_INFO{}).size();
    };
    const int perSpot = payloadSize(2) - payloadSize(1);
    int n = (61430 - payloadSize(1)) / perSpot;
    while (payloadSize(n + 1) <= 61430)
        ++n;
    while (payloadSize(n) > 61430)
        --n;
    const QByteArray fits = HaiSiTcpThead::Marker2Json(3, "Dock", spots(n), {}, {}, MT_IMG_INFO{});
    const QByteArray over = HaiSiTcpThead::Marker2Json(3, "Dock", spots(n + 1), {}, {}, MT_IMG_INFO{});
    ASSERT_LE(1 + fits.size(), 61430);
    ASSERT_GT(1 + over.size(), 61430);

    const QStringList sent =
        f.framesOf([&](HaiSiTcpThead &c) { c.Send_SetPtzMarkerFile(3, spots(n), {}, {}, MT_IMG_INFO{}); });
    EXPECT_TRUE(sent == QStringList(frame(0x80000036u, QByteArray(1, 3) + fits))) << shortFrames(sent);
    f.log.clear();
    EXPECT_EQ(f.framesOf([&](HaiSiTcpThead &c) { c.Send_SetPtzMarkerFile(3, spots(n + 1), {}, {}, MT_IMG_INFO{}); }),
              QStringList());
    EXPECT_TRUE(f.log.lines().contains(
        QString("Reruvere-VID: preset marker file too long, not sent: %1 bytes").arg(1 + over.size())))
        << f.log.joined().toStdString();
    f.stop();
}
