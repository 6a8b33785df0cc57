// Device information from the camera simulator: the fixture record fills every getter and
// raises the update spy in order; wrong sizes are refused; the capability bits decide the
// follow-up requests; a reader on another thread never sees a torn record while the
// simulator floods records.
#include "ChannelTestSupport.h"
#include "DeviceTexts.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ChannelTest;

namespace {

struct Fixture
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CamSim sim;
    LogCapture log;
    HaiSiTcpThead channel;
    QString record() const { return dir.filePath("record.jsonl"); }
    bool start(QStringList args, int heartBeatMs = 50)
    {
        args << "--record" << record();
        const int port = sim.startCommand(args);
        if (port <= 0)
            return false;
        ChannelTiming t;
        t.heartBeatMs = heartBeatMs;
        channel.setTiming(t);
        channel.setDeviceAddress("127.0.0.1", port);
        channel.startThread();
        return true;
    }
    // Requests after the greeting's correction switch, heart-beats left out.
    QStringList followUps(int connection = 0) const
    {
        QStringList out;
        bool afterGreeting = false;
        for (const SimEvent &e : requestsOfConnection(simEvents(record()), connection)) {
            if (e.code == 0x80000103u)
                continue;
            if (afterGreeting)
                out << QString("%1:%2").arg(e.code, 0, 16).arg(e.payload);
            afterGreeting |= e.code == 20014;
        }
        return out;
    }
    int heartBeats() const
    {
        int n = 0;
        for (const SimEvent &e : requestsOfConnection(simEvents(record()), 0))
            n += e.code == 0x80000103u;
        return n;
    }
};

class ChannelDevice : public ::testing::Test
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

TEST_F(ChannelDevice, FixtureFillsEveryGetterAndSignalsInOrder)
{
    Fixture f;
    PtrDeviceData device(new CDeviceData);
    f.channel.setDeviceRecord(device);
    SignalLog spy(f.channel);
    ASSERT_TRUE(f.start({"--device-info", "caps=0x80"}));
    ASSERT_TRUE(waitFor([&] { return spy.count("UpdateVideoConfig") == 1; }, 5000));
    ASSERT_TRUE(waitFor([&] { return f.heartBeats() >= 1; }, 5000));

    const QStringList names = spy.names();
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names.mid(0, 4), QStringList({"SuccessConnect", "UpdateDeviceInfo", "UpdateRawFrameConfig", "UpdateVideoConfig"}));
    EXPECT_TRUE(f.log.lines().contains("Reruvere-VID: DEVICE_INFO Capabilities  128"));

    HaiSiTcpThead &c = f.channel;
    EXPECT_EQ(c.serialNumber(), "SN-0-0001-ABCDEF");
    EXPECT_EQ(c.softwareVersion(), "V2.3.0 build");
    EXPECT_EQ(c.deviceName(), "Gate-0");
    EXPECT_EQ(c.deviceNameBytes().size(), 32);
    EXPECT_EQ(c.deviceTypeName(), ModelNameFromCode(5));
    EXPECT_EQ(c.tcpServerPort(), 4321);
    EXPECT_EQ(c.rtspPort(), 554);
    EXPECT_EQ(c.onvifPort(), 8000);
    EXPECT_EQ(c.httpPort(), 80);
    EXPECT_EQ(c.macAddress(), "AA-BB-CC-DD-EE-F0");
    QString text = "untouched";
    EXPECT_TRUE(c.macWithheld());
    EXPECT_FALSE(c.macText(text));
    EXPECT_FALSE(c.macHex(text));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(c.ipAddress(), "198.51.100.10");
    EXPECT_EQ(c.netmask(), "255.255.255.0");
    EXPECT_EQ(c.gateway(), "198.51.100.1");
    EXPECT_TRUE(c.useDhcp());
    EXPECT_EQ(c.rawDataFrameRate(), 25u);
    EXPECT_EQ(c.deviceInfoTailWord(), 3000u);
    EXPECT_EQ(c.rs485Address(), 3u);
    EXPECT_EQ(c.deviceInfo().Magic(), 0x51525642u);
    EXPECT_EQ(c.deviceInfo().Vesion(), 0x0203u);

    const VIDEO_CONFIG v0 = c.videoConfig();
    EXPECT_EQ(v0.FrameRate, 108u);
    EXPECT_EQ(v0.EncodeWidth, 106u);
    EXPECT_EQ(v0.cRcMode, 1); // 'v'
    EXPECT_EQ(v0.InputHeight, 122u);
    EXPECT_EQ(c.videoFrameRate(), 108u);
    EXPECT_EQ(c.deviceInfo().video(0).cRcMode, 'v') << "the stored record keeps the camera's letter";
    device->setSelectedChannel(1);
    EXPECT_TRUE(c.isSecondStream());
    EXPECT_EQ(c.videoConfig().FrameRate, 208u);
    EXPECT_EQ(c.videoConfig().cRcMode, 2); // 'f'

    const RAW_FRAME_CONFIG raw = c.rawFrameConfig();
    EXPECT_EQ(raw.Offset, 7u);
    EXPECT_EQ(raw.RawDataWidth, 640u);
    EXPECT_EQ(raw.RawDataHeight, 512u);
    EXPECT_EQ(raw.RawDataFrameRate, 25u);
    EXPECT_EQ(raw.u32Size, 655360u);
    EXPECT_EQ(raw.TempFrameRate, 9u);

    PORT_CONFIG port{};
    c.rs232Config(&port);
    EXPECT_EQ(port.protocol, 2u);
    EXPECT_EQ(port.baud, 19200u);
    EXPECT_EQ(port.parity, 'E');
    EXPECT_EQ(port.address, 2u);
    c.rs485Config(&port);
    EXPECT_EQ(port.baud, 2400u);
    EXPECT_EQ(port.parity, 'O');
    c.rs232Config(nullptr);
    HEATING_INFO heat{};
    c.extraConfig(&heat);
    EXPECT_EQ(heat.mode, 1);
    EXPECT_EQ(heat.speed, 2);
    EXPECT_EQ(heat.display, 1);
    EXPECT_EQ(heat.lowTemp, -50);
    EXPECT_EQ(heat.highTemp, 450);
    EXPECT_EQ(heat.currentTemp, 215);
    EXPECT_EQ(c.deviceInfo().osdConfig().osdNum(), 4u);

    QString dump;
    QTextStream out(&dump);
    c.dumpDeviceInfo(out);
    out.flush();
    EXPECT_TRUE(dump.contains("NetCfgInfo.ip:198.51.100.10\r\n"));
    EXPECT_TRUE(dump.contains("s232.baud:19200\r\n"));
    EXPECT_TRUE(dump.contains("stream1 InputHeight:222\r\n"));
    f.channel.stopThread();
}

TEST_F(ChannelDevice, WrongSizedRecordsAreRefused)
{
    for (int size : {1703, 1705, 4}) {
        SCOPED_TRACE(size);
        Fixture f;
        SignalLog spy(f.channel);
        ASSERT_TRUE(f.start({"--device-info", QString("caps=0x80,size=%1").arg(size)}));
        ASSERT_TRUE(waitFor([&] { return f.log.count("Fatal error") == 1; }, 5000));
        ASSERT_TRUE(waitFor([&] { return f.heartBeats() >= 1; }, 5000));
        f.channel.stopThread();
        EXPECT_TRUE(f.log.lines().contains(QString("Reruvere-VID: Fatal error-------------RES_GET_DEVICE_INFO  Len Error! =  %1  "
                                                   "sizeof(DEVICE_INFO)= 1704")
                                               .arg(size)));
        EXPECT_EQ(spy.names(), QStringList({"SuccessConnect", "EnableMutiDataThread(false)"}));
        EXPECT_EQ(f.channel.serialNumber(), "");
        EXPECT_TRUE(f.followUps().isEmpty()) << f.followUps().join(" ").toStdString();
    }
}

TEST_F(ChannelDevice, CapabilityBitsDecideTheFollowUpRequests)
{
    struct Case
    {
        const char *option;
        QStringList requests;
        bool dataLinks;
    };
    const std::vector<Case> cases = {
        {"caps=0x80", {"80000013:0100", "80000007:19"}, false},
        {"caps=0x00,rawFps=12", {"80000013:0100", "80000007:0c"}, false},
        {"caps=0x81,devType=7", {"80000013:3200", "80000007:32", "e:", "2719:"}, false},
        {"caps=0x02", {}, true},
        {"caps=0x04", {}, true},
        {"caps=0x08,devType=7", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        Fixture f;
        SignalLog spy(f.channel);
        ASSERT_TRUE(f.start({"--device-info", c.option}));
        ASSERT_TRUE(waitFor([&] { return spy.count("UpdateVideoConfig") == 1; }, 5000));
        ASSERT_TRUE(waitFor([&] { return f.heartBeats() >= 1; }, 5000));
        // The forced rate is what the record keeps (until the camera sends its record again).
        if (QString(c.option).contains("devType=7") && !c.dataLinks) {
            EXPECT_EQ(f.channel.rawDataFrameRate(), 50u);
        }
        // A second record in the same connection repeats nothing.
        f.channel.Send_GetDeviceInfo();
        ASSERT_TRUE(waitFor([&] { return spy.count("UpdateVideoConfig") == 2; }, 5000));
        ASSERT_TRUE(waitFor([&] { return f.heartBeats() >= 3; }, 5000));
        f.channel.stopThread();
        QStringList expected = c.requests;
        expected << "8000000f:";
        EXPECT_EQ(f.followUps(), expected);
        EXPECT_EQ(spy.count("EnableMutiDataThread(true)"), c.dataLinks ? 2 : 0);
        EXPECT_FALSE(f.channel.rawStreamSetupPending() && c.requests.size());

    }
}

TEST_F(ChannelDevice, ReaderNeverSeesATornRecordWhileRecordsFlood)
{
    Fixture f;
    SignalLog spy(f.channel);
    // The simulator floods records until the channel closes the connection, so the reader
    // decides how long the flood lasts: it reads until it has checked enough whole records
    // and has seen the record change under it often enough, however fast either side runs.
    ASSERT_TRUE(f.start({"--flood-device-info", "forever"}, 1000));
    const int kChecks = 200, kChanges = 50;
    int checked = 0, changes = 0, previous = -1, variants[2] = {0, 0};
    QElapsedTimer timer;
    timer.start();
    // The reader is this (GUI) thread; the channel thread overwrites the record meanwhile.
    while ((checked < kChecks || changes < kChanges) && timer.elapsed() < 120000) {
        const DEVICE_INFO d = f.channel.deviceInfo();
        if (d.Magic() == 0)
            continue; // nothing arrived yet
        const int v = d.TCPServerPort() - 4321;
        ASSERT_TRUE(v == 0 || v == 1);
        ++variants[v];
        changes += previous >= 0 && v != previous;
        previous = v;
        ASSERT_EQ(d.Vesion(), 0x0203u + uint32_t(v));
        ASSERT_EQ(d.mac()[5], 0xF0 + v);
        ASSERT_EQ(d.netMac()[5], 0xF0 + v);
        ASSERT_EQ(d.ip()[3], 10 + v);
        ASSERT_EQ(d.sendTimeout(), 3000u + uint32_t(v));
        ASSERT_EQ(d.video(0).SensorType, 101u + 10u * uint32_t(v));
        ASSERT_EQ(d.rs485().address, 3u + uint32_t(v));
        ASSERT_EQ(QByteArray(reinterpret_cast<const char *>(d.bytes + DEVICE_INFO::kOffsetSn)),
                  QByteArray("SN-") + QByteArray::number(v) + "-0001-ABCDEF");
        // The other getters take the same lock; each returns a whole copy.
        (void)f.channel.serialNumber();
        (void)f.channel.macAddress();
        (void)f.channel.videoConfig();
        (void)f.channel.rawFrameConfig();
        (void)f.channel.ipAddress();
        (void)f.channel.osdConfig();
        (void)f.channel.dspConfig();
        (void)f.channel.GetCap_DataServer();
        ++checked;
    }
    f.channel.stopThread();
    EXPECT_GE(checked, kChecks);
    EXPECT_GE(changes, kChanges);
    EXPECT_GT(variants[0], 0);
    EXPECT_GT(variants[1], 0);
    // Every change the reader saw was a record the channel stored and announced.
    EXPECT_GT(spy.count("UpdateDeviceInfo"), changes);
}

TEST_F(ChannelDevice, LongPresetNameDocumentArrivesWhole)
{
    // A document of more than 5,000 bytes, cut by the simulator into several transfer frames.
    QByteArray doc = "{\"names\":[";
    for (int i = 1; i <= 120; ++i)
        doc += QString("{\"id\":%1,\"name\":\"Preset number %1 of the long list\"},").arg(i).toUtf8();
    doc.chop(1);
    doc += "]}";
    ASSERT_GT(doc.size(), 5000);
    Fixture f;
    PtrDeviceData device(new CDeviceData);
    f.channel.setDeviceRecord(device);
    ASSERT_TRUE(f.start({"--reply-hex", "0x80000038=0x111D:" + QString::fromLatin1(doc.toHex())}));
    ASSERT_TRUE(waitFor([&] { return f.channel.GetPresetName(120) != ""; }, 5000));
    f.channel.stopThread();
    EXPECT_EQ(f.channel.presetNameDocument(), doc);
    EXPECT_EQ(f.channel.GetPresetName(1), "Preset number 1 of the long list");
    EXPECT_EQ(device->presetName(119), "Preset number 120 of the long list");
}

// Raw frames asked for before the camera's record came (a capture waiting for its frame): the
// connect sequence sends 1 where the record states no rate, and keeps a rate it states.
TEST_F(ChannelDevice, RawFramesAskedBeforeTheRecordAreNotStoppedByTheConnectSequence)
{
    struct Case
    {
        const char *option;
        QStringList requests;
    };
    const std::vector<Case> cases = {
        {"caps=0x00,rawFps=0", {"80000013:0100", "80000007:01"}},
        {"caps=0x00,rawFps=12", {"80000013:0100", "80000007:0c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        Fixture f;
        SignalLog spy(f.channel);
        f.channel.requestRawFrames();
        ASSERT_TRUE(f.start({"--device-info", c.option}));
        ASSERT_TRUE(waitFor([&] { return spy.count("UpdateVideoConfig") == 1; }, 5000));
        ASSERT_TRUE(waitFor([&] { return f.heartBeats() >= 1; }, 5000));
        f.channel.stopThread();
        EXPECT_EQ(f.followUps(), c.requests);
        EXPECT_EQ(f.channel.rawDataFrameRate(), c.requests.last() == "80000007:01" ? 1u : 12u);
    }
}
