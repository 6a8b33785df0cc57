// The demo peers of scripts/demo: the application folder it makes, the simulated cameras'
// video and spot temperatures read with the client's own record and protocol code, the
// start and stop of the client, and that nothing leaves loopback.
#include "CommandCodes.h"
#include "DUZ_SDK_MT.h"
#include "DebugExeParams.h"
#include "DeviceListFile.h"
#include "MtRecords.h"
#include "NetnsPair.h"
#include "PacketProto.h"
#include "RealInfoBlock.h"
#include "ReplyFrameAssembler.h"
#include "SecretProtector.h"
#include "SkipExitCode.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {
const QString kSource = QStringLiteral(MORAVEL_SOURCE_DIR);
const QString kBuild = QStringLiteral(MORAVEL_BINARY_DIR);

// scripts/demo with its own key folder and build folder; `wrap` runs it inside a command
// (a network namespace).
struct Demo
{
    QTemporaryDir dir;
    QProcess process;
    QString appDir;
    QByteArray output;

    QString keyPath() const { return dir.path() + "/xdg/Moravel/secret.key"; }

    void start(const QStringList &args, const QStringList &extraEnv = {}, const QStringList &wrap = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.path() + "/xdg");
        env.insert("MORAVEL_BUILD_DIR", kBuild);
        env.remove("MORAVEL_APP_DIR");
        // The demo's own fresh folder then lies in ours and goes with it.
        env.insert("TMPDIR", dir.path());
        for (const QString &kv : extraEnv)
            env.insert(kv.section('=', 0, 0), kv.section('=', 1));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList all = wrap;
        all << kSource + "/scripts/demo" << args;
        process.start(all.takeFirst(), all);
    }
    // Waits (generously) for "demo ready <folder>".
    ::testing::AssertionResult waitReady()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 90000) {
            process.waitForReadyRead(200);
            output += process.readAll();
            const int at = output.indexOf("demo ready ");
            if (at >= 0 && output.indexOf('\n', at) > at) {
                appDir = QString::fromUtf8(output.mid(at + 11, output.indexOf('\n', at) - at - 11)).trimmed();
                return ::testing::AssertionSuccess();
            }
            if (process.state() == QProcess::NotRunning)
                return ::testing::AssertionFailure() << "the demo ended before it was ready";
        }
        return ::testing::AssertionFailure() << "not ready within 90 s";
    }
    ~Demo()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(30000);
        }
    }
    int peerPort(const QString &name, const QString &prefix) const
    {
        QFile f(appDir + "/demo-peers/" + name + ".out");
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith(prefix.toUtf8()))
                return line.split(' ').last().toInt();
        return 0;
    }
};

bool accepts(const QString &ip, int port)
{
    QTcpSocket s;
    s.connectToHost(ip, static_cast<quint16>(port));
    return s.waitForConnected(5000);
}

// One picture of the stream, decoded by ffmpeg after the encoder has settled.
QImage grab(const QString &url, const QString &file, int frame)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-loglevel", "error", "-rtsp_transport", "tcp", "-i", url, "-vf",
                            QString("select=gte(n\\,%1)").arg(frame), "-frames:v", "1", "-update", "1", "-y", file});
    if (!ffmpeg.waitForFinished(60000))
        ffmpeg.kill();
    return QImage(file);
}

// Pixels that the heat palette paints hot (red dominant) and cool (blue dominant).
void countColours(const QImage &image, int *hot, int *cool)
{
    *hot = *cool = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.blue() < 80)
                ++*hot;
            if (c.blue() > 120 && c.red() < 80)
                ++*cool;
        }
}
}

TEST(Demo, FolderHoldsTheCamerasAndReplaysThem)
{
    Demo demo;
    demo.start({"--no-client"});
    ASSERT_TRUE(demo.waitReady()) << demo.output.toStdString();

    QMap<QString, PtrDeviceData> devices;
    DeviceListFile::load(demo.appDir + "/config", devices, SecretProtector(demo.keyPath()));
    ASSERT_EQ(devices.keys(), (QStringList{"127.0.0.1", "127.0.0.2"}));
    EXPECT_EQ(QFileInfo(demo.appDir + "/config").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    for (int n = 1; n <= 2; ++n) {
        const PtrDeviceData d = devices.value(QString("127.0.0.%1").arg(n));
        const int rtsp = demo.peerPort(QString("rtsp%1").arg(n), "PORT ");
        const int command = demo.peerPort(QString("camsim%1").arg(n), "camsim command port");
        ASSERT_GT(rtsp, 0);
        ASSERT_GT(command, 0);
        EXPECT_EQ(d->userName, QStringLiteral("admin"));
        EXPECT_EQ(d->password, QStringLiteral("demo"));
        ASSERT_EQ(d->channels.size(), 1);
        EXPECT_EQ(d->channels[0]->streamUrl, QString("rtsp://127.0.0.%1:%2/mainstream").arg(n).arg(rtsp));
        EXPECT_EQ(d->commandPort(), command);
        EXPECT_EQ(d->rtspPort, rtsp);
        EXPECT_EQ(d->streamMode(), 2);
    }

    // The layout history, read as the client reads it.
    qputenv("MORAVEL_APP_DIR", demo.appDir.toLocal8Bit());
    DebugExeParams::reset();
    DebugExeParams::load();
    qunsetenv("MORAVEL_APP_DIR");
    EXPECT_TRUE(UseLast);
    EXPECT_EQ(wop_SplitterType, 6);
    EXPECT_EQ(PlayedDeviceHistory.value(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(PlayedDeviceHistory.value(1), QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(PlayedDeviceHistory.value(2).isEmpty());
    DebugExeParams::reset();
}

TEST(Demo, CamerasShowAMovingHeatSceneAndSwingingObjectTemperatures)
{
    Demo demo;
    demo.start({"--no-client"});
    ASSERT_TRUE(demo.waitReady()) << demo.output.toStdString();

    for (int n = 1; n <= 2; ++n) {
        const QString url = QString("rtsp://admin:demo@127.0.0.%1:%2/mainstream")
                                .arg(n)
                                .arg(demo.peerPort(QString("rtsp%1").arg(n), "PORT "));
        const QString first = kBuild + QString("/tests/app/demo_camera%1_a.png").arg(n);
        const QString second = kBuild + QString("/tests/app/demo_camera%1_b.png").arg(n);
        const QImage a = grab(url, first, 20);
        const QImage b = grab(url, second, 40);
        ASSERT_FALSE(a.isNull()) << n;
        ASSERT_FALSE(b.isNull()) << n;
        EXPECT_EQ(a.size(), QSize(640, 480));
        int hot = 0, cool = 0;
        countColours(a, &hot, &cool);
        EXPECT_GT(hot, 50) << "camera " << n; // the hot object
        EXPECT_GT(cool, 500) << "camera " << n; // the cool scene
        EXPECT_NE(a, b) << "camera " << n << ": the scene moves";
    }

    // The measurement stream, asked for as the client's session asks for it, taken apart
    // with the client's own transfer-frame and real-time block readers.
    for (int n = 1; n <= 2; ++n) {
        const QString ip = QString("127.0.0.%1").arg(n);
        QUdpSocket udp;
        ASSERT_TRUE(udp.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        QTcpSocket command;
        command.connectToHost(ip, static_cast<quint16>(demo.peerPort(QString("camsim%1").arg(n),
                                                                     "camsim command port")));
        ASSERT_TRUE(command.waitForConnected(10000)) << "not within 10 s";
        const quint16 port = udp.localPort();
        const uint8_t payload[2] = {static_cast<uint8_t>(port & 0xFF), static_cast<uint8_t>(port >> 8)};
        uint8_t frame[64];
        const size_t size = qj_PacketMake(frame, payload, COMMAND_SET_UDP_PORT, 0, sizeof payload);
        command.write(reinterpret_cast<const char *>(frame), static_cast<qint64>(size));
        // The operator draws a fourth spot: the client's own request for it.
        MT_POINT drawn{};
        drawn.CtrlFlag = 1;
        drawn.stPt = MtXY{200, 100};
        uint8_t spot[1 + MT_POINT::kSize] = {3};
        drawn.toBytes(spot + 1);
        uint8_t spotFrame[1 + MT_POINT::kSize + 16];
        const size_t spotSize = qj_PacketMake(spotFrame, spot, COMMAND_SET_POINT_POSITION, 0, sizeof spot);
        command.write(reinterpret_cast<const char *>(spotFrame), static_cast<qint64>(spotSize));
        ASSERT_TRUE(command.waitForBytesWritten(10000)) << "not within 10 s";

        ReplyFrameAssembler assembler;
        ASSERT_EQ(assembler.init(), 0);
        std::vector<float> temps;
        std::set<std::vector<int>> rooms, inUse;
        bool drawnReported = false;
        QByteArray message(1024 * 1024, '\0');
        QElapsedTimer t;
        t.start();
        while ((temps.size() < 5 * 6 || !drawnReported) && t.elapsed() < 60000) {
            if (!udp.waitForReadyRead(500))
                continue;
            while (udp.hasPendingDatagrams()) {
                QByteArray datagram(static_cast<int>(udp.pendingDatagramSize()), '\0');
                udp.readDatagram(datagram.data(), datagram.size());
                assembler.push(datagram.constData(), datagram.size());
            }
            uint32_t length = 0, code = 0;
            while (assembler.pop(message.data(), &length, &code) >= 0) {
                if (code != 4)
                    continue;
                RealInfoBlock block;
                QString error;
                ASSERT_TRUE(RealInfoBlock::read(reinterpret_cast<const uint8_t *>(message.constData()), length,
                                                block, &error))
                    << error.toStdString();
                rooms.insert({int(block.points.size()), int(block.lines.size()), int(block.rects.size())});
                std::vector<int> used(3, 0);
                for (const MT_POINT &p : block.points)
                    if (p.enabled()) {
                        ++used[0];
                        temps.push_back(p.Temper);
                    }
                for (const MT_LINE &l : block.lines)
                    if (l.enabled()) {
                        ++used[1];
                        temps.insert(temps.end(), {l.MinTemper, l.AvgTemper, l.MaxTemper});
                    }
                for (const MT_RECT &r : block.rects)
                    if (r.enabled()) {
                        ++used[2];
                        temps.insert(temps.end(), {r.MinTemper, r.AvgTemper, r.MaxTemper});
                    }
                inUse.insert(used);
                if (block.points.size() > 3 && block.points[3].enabled() && block.points[3].stPt.x == 200 &&
                    block.points[3].stPt.y == 100)
                    drawnReported = true;
            }
        }
        assembler.destroy();
        ASSERT_GE(temps.size(), 30u) << "camera " << n;
        // A real camera's room, 3 spots, a line and a box in use; the drawn spot joins them.
        EXPECT_EQ(rooms, (std::set<std::vector<int>>{{10, 10, 10}}));
        EXPECT_TRUE(drawnReported) << "camera " << n;
        EXPECT_EQ(inUse.count({4, 1, 1}), 1u) << "camera " << n;
        for (const std::vector<int> &used : inUse)
            EXPECT_TRUE(used == std::vector<int>({3, 1, 1}) || used == std::vector<int>({4, 1, 1}));
        float low = temps.front(), high = temps.front();
        for (float v : temps) {
            EXPECT_GE(v, 21.9f);
            EXPECT_LE(v, 38.1f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        EXPECT_GT(high - low, 0.5f) << "camera " << n << ": the temperatures vary";
    }
}

// Camera 1's raw frames, asked for as a sequence recording asks (one a second), read with the
// measurement library under the block the camera sent first: the cool scene at 20 and the hot
// object at 40 degrees, within the block's resolution.
TEST(Demo, CameraOneSendsItsRawSceneAtTheSetTemperatures)
{
    Demo demo;
    demo.start({"--no-client", "--cameras", "1"});
    ASSERT_TRUE(demo.waitReady()) << demo.output.toStdString();
    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    udp.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8 * 1024 * 1024);
    QTcpSocket command;
    command.connectToHost("127.0.0.1", static_cast<quint16>(demo.peerPort("camsim1", "camsim command port")));
    ASSERT_TRUE(command.waitForConnected(10000)) << "not within 10 s";
    const quint16 port = udp.localPort();
    const uint8_t udpPort[2] = {static_cast<uint8_t>(port & 0xFF), static_cast<uint8_t>(port >> 8)};
    const uint8_t rate[1] = {1};
    uint8_t frame[64];
    size_t size = qj_PacketMake(frame, udpPort, COMMAND_SET_UDP_PORT, 0, sizeof udpPort);
    command.write(reinterpret_cast<const char *>(frame), static_cast<qint64>(size));
    size = qj_PacketMake(frame, rate, COMMAND_SET_RAW_FRAME_RATE, 0, sizeof rate);
    command.write(reinterpret_cast<const char *>(frame), static_cast<qint64>(size));
    ASSERT_TRUE(command.waitForBytesWritten(10000)) << "not within 10 s";

    ReplyFrameAssembler assembler;
    ASSERT_EQ(assembler.init(), 0);
    QByteArray message(1024 * 1024, '\0');
    QByteArray block, raw;
    QElapsedTimer t;
    t.start();
    while ((block.isEmpty() || raw.isEmpty()) && t.elapsed() < 60000) {
        if (!udp.waitForReadyRead(500))
            continue;
        while (udp.hasPendingDatagrams()) {
            QByteArray datagram(static_cast<int>(udp.pendingDatagramSize()), '\0');
            udp.readDatagram(datagram.data(), datagram.size());
            assembler.push(datagram.constData(), datagram.size());
        }
        uint32_t length = 0, code = 0;
        while (assembler.pop(message.data(), &length, &code) >= 0) {
            if (code == 2)
                block = message.left(static_cast<int>(length));
            else if (code == 1 && length == 640 * 480 * 2)
                raw = message.left(static_cast<int>(length));
        }
    }
    assembler.destroy();
    ASSERT_FALSE(block.isEmpty()) << "no calibration block";
    ASSERT_FALSE(raw.isEmpty()) << "no raw frame";

    std::vector<uint8_t> memory(static_cast<size_t>(qj_MTLibGetNeedMemSize()));
    void *h = nullptr;
    ASSERT_EQ(qj_MTLibOpen(&h, memory.data(), static_cast<uint32_t>(memory.size()),
                           reinterpret_cast<const MtParamData *>(block.constData())),
              MT_RESULT_OK);
    std::map<int16_t, int> grays;
    for (int i = 0; i < raw.size(); i += 2)
        ++grays[static_cast<int16_t>(uint16_t(uint8_t(raw[i])) | uint16_t(uint8_t(raw[i + 1])) << 8)];
    ASSERT_EQ(grays.size(), 2u) << "a cool background and a hot object";
    float cool = 0, hot = 0, step = 0;
    ASSERT_EQ(qj_MTLibGrayToTemper(h, &cool, grays.begin()->first), MT_RESULT_OK);
    ASSERT_EQ(qj_MTLibGrayToTemper(h, &hot, grays.rbegin()->first), MT_RESULT_OK);
    // One gray's worth of temperature at the hot end: the block's resolution there.
    ASSERT_EQ(qj_MTLibGrayToTemper(h, &step, int16_t(grays.rbegin()->first + 1)), MT_RESULT_OK);
    qj_MTLibClose(h);
    const float accuracy = std::max(0.1f, step - hot);
    EXPECT_NEAR(cool, 20.0f, accuracy);
    EXPECT_NEAR(hot, 40.0f, accuracy);
    const double hotShare = double(grays.rbegin()->second) / (640 * 480);
    EXPECT_GT(hotShare, 0.01);
    EXPECT_LT(hotShare, 0.2);
}

TEST(Demo, StartsTheClientInTheFolderAndStopsTheCamerasWhenItEnds)
{
    Demo demo;
    const QString record = demo.dir.path() + "/client-record";
    const QString fake = demo.dir.path() + "/fake-client";
    {
        // A stand-in client: notes its folder and whether both cameras answer, then quits.
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/bash\n"
                "out=\"$RECORD\"\n"
                "echo \"app=$MORAVEL_APP_DIR\" >\"$out\"\n"
                "for n in 1 2; do\n"
                "  port=$(awk '/^camsim command port/{print $4}' \"$MORAVEL_APP_DIR/demo-peers/camsim$n.out\")\n"
                "  if (exec 3<>/dev/tcp/127.0.0.$n/$port) 2>/dev/null; then echo \"camera$n=up\" >>\"$out\"; fi\n"
                "done\n"
                "exit 7\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    demo.start({}, {"MORAVEL_DEMO_CLIENT=" + fake, "RECORD=" + record});
    ASSERT_TRUE(demo.waitReady()) << demo.output.toStdString();
    ASSERT_TRUE(demo.process.waitForFinished(60000)) << "not within 60 s";
    EXPECT_EQ(demo.process.exitCode(), 7); // the client's own exit status
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray lines = f.readAll();
    EXPECT_TRUE(lines.contains(("app=" + demo.appDir).toUtf8())) << lines.toStdString();
    EXPECT_TRUE(lines.contains("camera1=up")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("camera2=up")) << lines.toStdString();
    // Quitting the client stopped the cameras.
    for (int n = 1; n <= 2; ++n) {
        EXPECT_FALSE(accepts(QString("127.0.0.%1").arg(n), demo.peerPort(QString("camsim%1").arg(n),
                                                                          "camsim command port")));
        EXPECT_FALSE(accepts(QString("127.0.0.%1").arg(n), demo.peerPort(QString("rtsp%1").arg(n), "PORT ")));
    }
}

TEST(Demo, NothingLeavesLoopback)
{
    NetnsPair net("mdemo", "md");
    if (!net.ready) {
        std::fprintf(stderr, "network namespaces cannot be made here (%s)\n", qPrintable(net.failedStep));
        GTEST_SKIP();
    }
    // A capture on the namespace's only outside link while the demo runs there.
    const QString capture = QDir::tempPath() + QString("/demo-link-%1.pcap").arg(QCoreApplication::applicationPid());
    QProcess tshark;
    tshark.setProcessChannelMode(QProcess::MergedChannels);
    tshark.start("ip", {"netns", "exec", net.client, "tshark", "-i", net.hostLink, "-f", "ip or arp", "-w", capture});
    QByteArray said;
    QElapsedTimer t;
    t.start();
    while (!said.contains("Capturing on") && t.elapsed() < 30000 && tshark.state() != QProcess::NotRunning) {
        tshark.waitForReadyRead(200);
        said += tshark.readAll();
    }
    ASSERT_TRUE(said.contains("Capturing on")) << said.toStdString();

    Demo demo;
    const QString fake = demo.dir.path() + "/fake-client";
    {
        // The stand-in client pulls a few pictures from each camera before it quits.
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/bash\n"
                "for n in 1 2; do\n"
                "  port=$(awk '/^PORT/{print $2}' \"$MORAVEL_APP_DIR/demo-peers/rtsp$n.out\")\n"
                "  ffmpeg -loglevel error -rtsp_transport tcp -i rtsp://admin:demo@127.0.0.$n:$port/mainstream "
                "-frames:v 5 -f null - || exit 3\n"
                "done\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    demo.start({}, {"MORAVEL_DEMO_CLIENT=" + fake}, {"ip", "netns", "exec", net.client});
    ASSERT_TRUE(demo.waitReady()) << demo.output.toStdString();
    ASSERT_TRUE(demo.process.waitForFinished(90000)) << "not within 90 s";
    EXPECT_EQ(demo.process.exitCode(), 0) << demo.output.toStdString();

    tshark.terminate();
    tshark.waitForFinished(30000);
    QProcess count;
    count.start("tshark", {"-r", capture});
    ASSERT_TRUE(count.waitForFinished(30000)) << "not within 30 s";
    EXPECT_TRUE(count.readAllStandardOutput().trimmed().isEmpty());
    QFile::remove(capture);
}
