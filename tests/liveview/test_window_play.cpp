// The window session controller playing a camera: GStreamer's RTSP server for the picture,
// the camera simulator for the measurement session, all inside the test's own network
// namespace so the window's fixed port blocks are free.
#include "CamSim.h"
#include "LiveviewTestSupport.h"
#include "QGraphicsItemFlagPoint.h"
#include "RtspPeerProcess.h"
#include "UiTextTable.h"
#include "WOP_Control_videoPlayerContainer.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

using LiveviewTest::RecordingWindow;
using LiveviewTest::spin;
using LiveviewTest::waitFor;

namespace {

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();
const char *const kPassword = "Pw-5510-secret";

PtrDeviceData makeDevice(int streamMode, int commandPort, const QString &model = QString())
{
    PtrDeviceData d(new CDeviceData);
    d->setStreamMode(streamMode);
    d->setCommandPort(commandPort);
    d->modelName = model;
    d->ip = "127.0.0.1";
    return d;
}

ConnectParams request(quint16 rtspPort, const PtrDeviceData &device)
{
    ConnectParams p;
    p.name = "cam";
    p.userName = "admin";
    p.password = kPassword;
    p.streamUrl = QString("rtsp://127.0.0.1:%1/mainstream").arg(rtspPort);
    p.device = device;
    return p;
}

QStringList setupTransports(RtspPeerProcess &peer)
{
    QStringList out;
    for (const QJsonObject &r : peer.requests("SETUP"))
        for (const QString &line : r.value("text").toString().split("\r\n"))
            if (line.startsWith("Transport:", Qt::CaseInsensitive))
                out << line;
    return out;
}

QGraphicsItemFlagPoint *spot(QGraphicsSceneDraw *scene, int number)
{
    for (QGraphicsItem *i : scene->items())
        if (i->type() == ItemSpot) {
            auto *p = static_cast<QGraphicsItemFlagPoint *>(i);
            if (p->number() == number)
                return p;
        }
    return nullptr;
}

QStringList camsimArgs(const QString &record)
{
    return {"--record", record, "--udp-realinfo", "1,0,0", "--udp-realinfo-count", "1000000",
            "--udp-realinfo-rate", "10", "--udp-spot", "100,80,36.5"};
}

// The controller in a window; the live-view controller's once-a-second work driven by hand.
struct Fixture
{
    RecordingWindow window;
    WOP_Control_videoPlayerContainer c;

    explicit Fixture(int index, QSize player = QSize(640, 480)) : window(index, player)
    {
        c.setVideoWindow(&window);
        c.attachVideoTile();
        c.setViewSize(player.width(), player.height());
    }
    // What the live-view controller does every tick for the overlay's capacities.
    void liveTick()
    {
        MT_IMG_INFO info{};
        MtObjectCount count;
        QByteArray head;
        c.initMtInfo(info, count, head);
    }
    bool waitForTemperature(int number, float celsius, int timeoutMs = 60000)
    {
        return waitFor(
            [&] {
                liveTick();
                QGraphicsItemFlagPoint *p = spot(c.overlayScene(), number);
                return p && p->hasResult() && qAbs(p->result().Temper - celsius) < 0.01f;
            },
            timeoutMs);
    }
};

class WindowPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!privateNetwork)
            GTEST_SKIP() << "no network namespace (needs root)";
    }
};

TEST_F(WindowPlay, Mode0BindsItsPortBlockAndShowsPictureAndTemperatures)
{
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--record", "--width", "640", "--height",
                            "480", "--fps", "25"}))
        << peer.error().toStdString();
    QTemporaryDir dir;
    CamSim sim;
    const int commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl")));
    ASSERT_GT(commandPort, 0);

    Fixture f(1, QSize(1280, 960));
    QSignalSpy same(&f.c, &WOP_Control_videoPlayerContainer::signal_CloseTheSameDeviceWithout);
    f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
    EXPECT_EQ(f.c.lastBasePort(), 10100);
    EXPECT_EQ(f.c.currentDeviceIp(), "127.0.0.1");
    ASSERT_EQ(same.count(), 1);
    EXPECT_EQ(same.first().at(0).toInt(), 1);
    EXPECT_EQ(same.first().at(1).toString(), "127.0.0.1");
    // Mode 0: the RTSP client waits for the receivers' ready reports.
    EXPECT_FALSE(f.c.isStreamStarted());
    EXPECT_FALSE(f.c.isSessionRunning());
    EXPECT_TRUE(f.c.rtpReceiver().isRunning());
    EXPECT_TRUE(f.c.playThread().isRunning());

    ASSERT_TRUE(waitFor([&] {
        QImage img;
        return f.window.tile.GetImage(img) && img.width() == 640 && img.height() == 480;
    }));
    const QStringList transports = setupTransports(peer);
    ASSERT_GE(transports.size(), 1);
    EXPECT_TRUE(transports[0].contains("client_port=10100-10101")) << transports[0].toStdString();
    if (transports.size() > 1) {
        EXPECT_TRUE(transports[1].contains("client_port=10102-10103")) << transports[1].toStdString();
    }
    EXPECT_TRUE(f.c.isVideoShown());
    ASSERT_TRUE(waitFor([&] { return !f.window.fits.isEmpty(); }));
    EXPECT_EQ(f.window.fits.last(), QSize(640, 480));

    // Spot 0 of the camera, at (100, 80) of its 640 x 480 image, reaches the 1280 x 960
    // view scaled, with the camera's temperature.
    ASSERT_TRUE(f.waitForTemperature(0, 36.5f));
    QGraphicsItemFlagPoint *p = spot(f.c.overlayScene(), 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pos().toPoint(), QPoint(200, 160));
    EXPECT_TRUE(f.c.isDeviceConnected());

    f.c.StopVideo();
    EXPECT_TRUE(f.c.currentDeviceIp().isEmpty());
    EXPECT_FALSE(f.c.isStreamStarted());
    EXPECT_FALSE(f.c.isSessionRunning());
    EXPECT_FALSE(f.c.playThread().isRunning());
    EXPECT_FALSE(f.c.rtpReceiver().isRunning());

    // A restart of the same window takes the next block.
    f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
    EXPECT_EQ(f.c.lastBasePort(), 10105);
    ASSERT_TRUE(waitFor([&] { return setupTransports(peer).size() > transports.size(); }));
    EXPECT_TRUE(setupTransports(peer)[transports.size()].contains("client_port=10105-10106"));
    f.c.StopVideo();
}

} // namespace
