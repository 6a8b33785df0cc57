// The window session controller playing a camera: GStreamer's RTSP server for the picture,
// the camera simulator for the measurement session, all inside the test's own network
// namespace so the window's fixed port blocks are free.
#include "CamSim.h"
#include "LogCapture.h"
#include "LiveviewTestSupport.h"
#include "QGraphicsItemFlagPoint.h"
#include "RtspPeerProcess.h"
#include "UiTextTable.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "ui_WidgetOnlinePreview_GraphicsView.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


namespace {

using namespace LiveviewTest;

// Initialised at namespace scope, so the move into the private network happens before a test body
// opens a socket. The result is kept because WindowPlay::SetUp decides from it whether the tests
// can run at all.
const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

// Collects the Transport header lines of the SETUP requests the peer has recorded so far, in
// request order. The list is cumulative over sessions, so a caller that wants only a later
// session's lines has to remember the earlier size. The tests that call it start the peer with
// --record.
QStringList setupTransports(RtspPeerProcess &peer)
{
    QStringList out;
    for (const QJsonObject &r : peer.requests("SETUP"))
        for (const QString &line : r.value("text").toString().split("\r\n"))
            if (line.startsWith("Transport:", Qt::CaseInsensitive))
                out << line;
    return out;
}

// Skips instead of failing when the private network is not available: a GTEST_SKIP in SetUp keeps
// the test body from running, so no test here binds the fixed ports in a shared network.
// WindowPlayModes inherits the same check.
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

    // The window number picks the port range: window 1 starts at 10100, window 2 at 10200 and so
    // on. The view is twice the 640 x 480 picture in both directions, which the spot position
    // below depends on.
    Fixture f(1, QSize(1280, 960));
    // Attached before startPlay because the signal comes during that call; the count is checked
    // right afterwards without running the event loop.
    QSignalSpy same(&f.c, &WOP_Control_videoPlayerContainer::signal_CloseTheSameDeviceWithout);
    f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
    EXPECT_EQ(f.c.lastBasePort(), 10100);
    EXPECT_EQ(f.c.currentDeviceIp(), "127.0.0.1");
    ASSERT_EQ(same.count(), 1);
    // The signal carries the window to be spared and the camera's address, here window 1 and
    // 127.0.0.1.
    EXPECT_EQ(same.first().at(0).toInt(), 1);
    EXPECT_EQ(same.first().at(1).toString(), "127.0.0.1");
    // Mode 0: the RTSP client waits for the receivers' ready reports.
    EXPECT_FALSE(f.c.isStreamStarted());
    EXPECT_FALSE(f.c.isSessionRunning());
    EXPECT_TRUE(f.c.rtpReceiver().isRunning());
    EXPECT_TRUE(f.c.playThread().isRunning());

    ASSERT_TRUE(f.waitForPicture());
    // Read only after the picture is up, when the SETUP exchange of this session is over; its size
    // later separates these lines from those of the restart.
    const QStringList transports = setupTransports(peer);
    ASSERT_GE(transports.size(), 1);
    EXPECT_TRUE(transports[0].contains("client_port=10100-10101")) << transports[0].toStdString();
    // The second pair is checked only if the peer was asked for a second stream. It lies in the
    // same block, two ports above the first pair.
    if (transports.size() > 1) {
        EXPECT_TRUE(transports[1].contains("client_port=10102-10103")) << transports[1].toStdString();
    }
    EXPECT_TRUE(f.c.isVideoShown());
    ASSERT_TRUE(waitFor([&] { return !f.window.fits.isEmpty(); }));
    // The window is fitted to the size of the decoded picture, not to the size of the 1280 x 960
    // view.
    EXPECT_EQ(f.window.fits.last(), QSize(640, 480));

    // Spot 0 of the camera, at (100, 80) of its 640 x 480 image, reaches the 1280 x 960
    // view scaled, with the camera's temperature.
    ASSERT_TRUE(f.waitForTemperature(0, 36.5f));
    QGraphicsItemFlagPoint *p = spot(f.c.overlayScene(), 0);
    ASSERT_NE(p, nullptr);
    // 100 * 1280 / 640 = 200 and 80 * 960 / 480 = 160.
    EXPECT_EQ(p->pos().toPoint(), QPoint(200, 160));
    EXPECT_TRUE(f.c.isDeviceConnected());

    f.c.StopVideo();
    // Address, stream and session are already cleared when StopVideo returns; only the threads
    // need the wait further down.
    EXPECT_TRUE(f.c.currentDeviceIp().isEmpty());
    EXPECT_FALSE(f.c.isStreamStarted());
    EXPECT_FALSE(f.c.isSessionRunning());
    // The stream threads end after the stop, off the GUI thread.
    EXPECT_TRUE(waitFor([&] { return !f.c.isStopping(); }));
    EXPECT_FALSE(f.c.playThread().isRunning());
    EXPECT_FALSE(f.c.rtpReceiver().isRunning());

    // A restart of the same window takes the next block.
    f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
    // Blocks are five ports apart, so the one after 10100 is 10105, although the first block's
    // receiver has already ended.
    EXPECT_EQ(f.c.lastBasePort(), 10105);
    // Waits for a SETUP beyond those of the first session; the entry at index transports.size() is
    // then the first one of the restart.
    ASSERT_TRUE(waitFor([&] { return setupTransports(peer).size() > transports.size(); }));
    EXPECT_TRUE(setupTransports(peer)[transports.size()].contains("client_port=10105-10106"));
    f.c.StopVideo();
}

} // namespace

namespace {

// A URL the window cannot use has to be refused before startPlay changes anything: no address, no
// port block, no signal and no thread. The second half calls the parser directly with addresses at
// the edge of what it accepts.
TEST_F(WindowPlay, BadUrlsStartNothing)
{
    const char *const urls[] = {
        "rtsp://camera.local:554/mainstream", // host name
        "rtsp://127.0.0.1/mainstream",        // no port
        "rtsp://127.0.0.300:554/mainstream",  // octet above 255
        "rtsp://127.0.0.1:554/",              // empty path
        "rtsp://127.0.0.1:554",               // no path
        "http://127.0.0.1:554/mainstream",
        "",
    };
    for (const char *url : urls) {
        // A new window for each URL, so that a base port of 0 below means no block was ever taken,
        // not that one is left from an earlier pass.
        Fixture f(1);
        QSignalSpy same(&f.c, &WOP_Control_videoPlayerContainer::signal_CloseTheSameDeviceWithout);
        // The request is complete apart from the URL, which is replaced on the next line, so a
        // refusal can only come from the URL.
        ConnectParams p = request(554, makeDevice(0, 4321));
        p.streamUrl = url;
        f.c.startPlay(p);
        spin(50); // negative check: nothing starts meanwhile
        EXPECT_TRUE(f.c.currentDeviceIp().isEmpty()) << url;
        EXPECT_EQ(f.c.lastBasePort(), 0) << url;
        EXPECT_EQ(same.count(), 0) << url;
        EXPECT_FALSE(f.c.rtpReceiver().isRunning()) << url;
        EXPECT_FALSE(f.c.playThread().isRunning()) << url;
        EXPECT_FALSE(f.c.isStreamStarted()) << url;
        EXPECT_FALSE(f.c.isSessionRunning()) << url;
    }
    struct Good
    {
        const char *url;
        const char *host;
        int port;
    };
    // The accepted edges: octets of 0 and 255, port 1, a one-letter path and a path with a space
    // in it.
    const Good good[] = {{"rtsp://192.168.1.64:554/mainstream", "192.168.1.64", 554},
                         {"rtsp://10.0.0.255:8554/a b", "10.0.0.255", 8554},
                         {"rtsp://0.0.0.1:1/x", "0.0.0.1", 1}};
    for (const Good &g : good) {
        // Host and port start out empty and 0, so the expected values can only have been written
        // by parseRtspUrl.
        QString host;
        int port = 0;
        EXPECT_TRUE(WOP_Control_videoPlayerContainer::parseRtspUrl(g.url, host, port)) << g.url;
        EXPECT_EQ(host, g.host);
        EXPECT_EQ(port, g.port);
    }
}

TEST_F(WindowPlay, NoFreePortBlockRefusesTheStart)
{
    // Every port of window 0's range taken by someone else.
    QList<QUdpSocket *> taken;
    // Ports 10000 to 10099, the whole range of window 0; window 1's range begins at 10100. A
    // single block left free would let the start succeed.
    for (int port = 10000; port < 10100; ++port) {
        auto *s = new QUdpSocket;
        ASSERT_TRUE(s->bind(QHostAddress::AnyIPv4, quint16(port))) << port;
        taken << s;
    }
    LogCapture log;
    Fixture f(0);
    QSignalSpy same(&f.c, &WOP_Control_videoPlayerContainer::signal_CloseTheSameDeviceWithout);
    f.c.startPlay(request(554, makeDevice(0, 4321)));
    // The refusal is logged, and it comes before the window takes over the camera's address or
    // asks other windows to close the same device.
    EXPECT_TRUE(log.contains("Can not find valid udp Port"));
    EXPECT_TRUE(f.c.currentDeviceIp().isEmpty());
    EXPECT_EQ(same.count(), 0);
    EXPECT_FALSE(f.c.rtpReceiver().isRunning());
    EXPECT_FALSE(f.c.playThread().isRunning());
    qDeleteAll(taken);
}

// Runs a test once per stream mode; the parameter is the mode handed to makeDevice.
class WindowPlayModes : public WindowPlay, public ::testing::WithParamInterface<int>
{
};

TEST_P(WindowPlayModes, PictureAndTemperaturesSurviveACameraThatComesBack)
{
    const int mode = GetParam();
    // Fixed ports, because the camera has to come back where the window looks for it, and
    // different ones for each mode: mode 2 uses 8556 for the picture and 4323 for the commands.
    const quint16 rtspPort = quint16(8554 + mode);
    const int commandPort = 4321 + mode;
    QTemporaryDir dir;
    const QStringList peerArgs{"--auth", "digest", "--password", kPassword, "--width", "640", "--height", "480",
                               "--fps", "25", "--port", QString::number(rtspPort)};
    // Held by pointer, as is the simulator, so that the test can replace it with a new process
    // while the window keeps playing.
    auto peer = std::make_unique<RtspPeerProcess>();
    ASSERT_TRUE(peer->start(peerArgs)) << peer->error().toStdString();
    ASSERT_EQ(peer->port(), rtspPort);
    auto sim = std::make_unique<CamSim>();
    ASSERT_EQ(sim->startCommand(camsimArgs(dir.filePath("cam.jsonl"), 1, {"--port", QString::number(commandPort)})),
              commandPort);

    Fixture f(2);
    QStringList logs;
    // Connected before startPlay, so the first Online message cannot be missed.
    QObject::connect(&f.c, &WOP_Control_videoPlayerContainer::logMsg, &f.c,
                     [&](const QString &ip, const QString &text) { logs << ip + " " + text; });
    f.c.startPlay(request(rtspPort, makeDevice(mode, commandPort)));
    EXPECT_EQ(f.c.lastBasePort(), 10200);
    ASSERT_TRUE(f.waitForPicture());
    ASSERT_TRUE(f.waitForTemperature(0, 36.5f));
    ASSERT_TRUE(waitFor([&] { return logs.contains("127.0.0.1 Online"); }));

    // The camera goes away.
    peer->kill();
    sim->stop();
    ASSERT_TRUE(waitFor([&] { return !f.c.isDeviceConnected(); }));
    // The Offline message is required in mode 0 only; for modes 1 and 2 the test asks just for the
    // lost connection.
    if (mode == 0) {
        ASSERT_TRUE(waitFor([&] { return logs.contains("127.0.0.1 Offline"); }));
    }
    // Counted after the loss, so the wait below is met only by an Online message that belongs to
    // the return.
    const int onlineBefore = logs.count("127.0.0.1 Online");

    // It comes back on the same ports, now reading 38 degrees.
    peer = std::make_unique<RtspPeerProcess>();
    ASSERT_TRUE(peer->start(peerArgs)) << peer->error().toStdString();
    sim = std::make_unique<CamSim>();
    QStringList args = camsimArgs(dir.filePath("cam2.jsonl"), 1, {"--port", QString::number(commandPort)});
    // The search text has to match the spot argument from camsimArgs exactly, as indexOf gives -1
    // otherwise. The new value tells a fresh reading from a 36.5 left over from before the loss.
    args[args.indexOf("100,80,36.5")] = "100,80,38";
    ASSERT_EQ(sim->startCommand(args), commandPort);
    ASSERT_TRUE(waitFor([&] { return logs.count("127.0.0.1 Online") > onlineBefore; }, 90000)) << logs.join('\n').toStdString();
    ASSERT_TRUE(f.waitForTemperature(0, 38.0f, 90000));
    // The old picture could still be on screen, so the return is proved by more than ten further
    // frames. The test makes no updateChannelOsd call in between, since that would zero the
    // counter.
    const int shown = f.c.streamStats().videoFrameCount.load();
    ASSERT_TRUE(waitFor([&] { return f.c.streamStats().videoFrameCount.load() > shown + 10; }));
    EXPECT_TRUE(f.c.isVideoShown());
    f.c.StopVideo();
}

INSTANTIATE_TEST_SUITE_P(StreamModes, WindowPlayModes, ::testing::Values(0, 1, 2));

// One decoder error must lead to exactly one restart. Each start sends
// signal_CloseTheSameDeviceWithout once, so its count serves as the number of starts: 1 after
// startPlay, 2 after the replay.
TEST_F(WindowPlay, DecoderErrorGivesOneReplayOnANewPortBlock)
{
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--width", "640", "--height", "480"}))
        << peer.error().toStdString();
    QTemporaryDir dir;
    CamSim sim;
    const int commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl")));
    ASSERT_GT(commandPort, 0);

    Fixture f(3);
    QSignalSpy same(&f.c, &WOP_Control_videoPlayerContainer::signal_CloseTheSameDeviceWithout);
    f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
    ASSERT_TRUE(f.waitForPicture());
    EXPECT_EQ(f.c.lastBasePort(), 10300);
    ASSERT_EQ(same.count(), 1);

    // The error is raised by hand; the stream itself is intact, so the picture can come back once
    // the window has replayed.
    emit f.c.decoder()->signal_CloseAndReplay();
    ASSERT_TRUE(waitFor([&] { return same.count() == 2; }));
    spin(600); // three replay delays: no second replay follows
    EXPECT_EQ(same.count(), 2);
    // One block after 10300; a second replay would have moved the base port further.
    EXPECT_EQ(f.c.lastBasePort(), 10305);
    ASSERT_TRUE(f.waitForPicture());
    ASSERT_TRUE(f.waitForTemperature(0, 36.5f));
    f.c.StopVideo();
}

// An IPv6-only socket on a port: the port block's IPv4 test still finds the port free, but the
// RTP receiver's dual-stack bind fails on it. Returns the descriptor, -1 on failure.
int holdIpv6Only(int port)
{
    const int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_any;
    a.sin6_port = htons(uint16_t(port));
    // IPV6_V6ONLY has to be set before bind. Without it the wildcard socket could claim the IPv4
    // port too, the port block test would find the port taken, and the receiver's bind would never
    // be tried on it.
    if (fd < 0 || ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        // The chain above also ends here when socket() itself failed, and then there is nothing to
        // close.
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// The port block test passes, the receiver's bind then fails, and the window must recover by
// itself on the next block, 10505, with picture and temperatures.
TEST_F(WindowPlay, RtpBindFailureStartsAgainOnANewPortBlock)
{
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--record", "--width", "640", "--height", "480"}))
        << peer.error().toStdString();
    QTemporaryDir dir;
    CamSim sim;
    const int commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl")));
    ASSERT_GT(commandPort, 0);
    // Taken before the window starts: 10500 is the first port of window 5's first block. It stays
    // held to the end, so the recovery cannot be a second try on the same port.
    const int held = holdIpv6Only(10500);
    ASSERT_GE(held, 0);

    LogCapture log;
    Fixture f(5);
    QSignalSpy same(&f.c, &WOP_Control_videoPlayerContainer::signal_CloseTheSameDeviceWithout);
    f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
    EXPECT_EQ(f.c.lastBasePort(), 10500);
    ASSERT_TRUE(waitFor([&] { return f.c.lastBasePort() == 10505; }));
    ASSERT_TRUE(f.waitForPicture());
    ASSERT_TRUE(f.waitForTemperature(0, 36.5f));
    // One signal for the first start and one for the restart.
    EXPECT_EQ(same.count(), 2);
    EXPECT_EQ(log.count("Rtp cannot bind local port 10500"), 1);
    EXPECT_EQ(log.count("RTP port 10500 busy; starting again on a new port block"), 1);
    const QStringList transports = setupTransports(peer);
    ASSERT_GE(transports.size(), 1);
    // In mode 0 the RTSP client waits for the receivers to be ready, so a port that could not be
    // bound is never offered to the camera.
    for (const QString &t : transports)
        EXPECT_FALSE(t.contains("client_port=10500")) << t.toStdString();
    EXPECT_TRUE(transports[0].contains("client_port=10505-10506")) << transports[0].toStdString();
    f.c.StopVideo();
    ::close(held);
}

TEST_F(WindowPlay, RtpBindFailingOnEveryNewBlockStopsTheWindowWithAReport)
{
    // The window takes turns between the two first blocks (the block just used is skipped);
    // both are held, so the retries run out.
    const int held[2] = {holdIpv6Only(10600), holdIpv6Only(10605)};
    ASSERT_GE(held[0], 0);
    ASSERT_GE(held[1], 0);
    LogCapture log;
    Fixture f(6);
    QSignalSpy messages(&f.c, &WOP_Control_videoPlayerContainer::logMsg);
    // No RTSP server or simulator is needed: the receiver never gets its port, so the mode 0 start
    // does not reach the camera.
    f.c.startPlay(request(554, makeDevice(0, 4321)));
    ASSERT_TRUE(waitFor([&] { return log.contains("window stopped"); }));
    // The first attempt is not a retry, so the bind fails once more often than the window starts
    // again.
    EXPECT_EQ(log.count("starting again on a new port block"), WOP_Control_videoPlayerContainer::kRtpBindRetries);
    EXPECT_EQ(log.count("Rtp cannot bind local port"), WOP_Control_videoPlayerContainer::kRtpBindRetries + 1);
    EXPECT_TRUE(f.c.currentDeviceIp().isEmpty());
    EXPECT_TRUE(waitFor([&] { return !f.c.isStopping(); }));
    EXPECT_FALSE(f.c.rtpReceiver().isRunning());
    EXPECT_FALSE(f.c.playThread().isRunning());
    // The user gets a single message for the whole chain of attempts, not one for each failed
    // bind.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.first().at(0).toString(), "127.0.0.1");
    EXPECT_EQ(messages.first().at(1).toString(), UiTextTable::text(348));
    spin(600); // three retry delays: nothing starts again
    EXPECT_TRUE(f.c.currentDeviceIp().isEmpty());
    for (int fd : held)
        ::close(fd);
}

// Starts and stops the same window over and over, and checks after each stop that the stream,
// receiver, play, session and audio threads have all ended before the next start.
TEST_F(WindowPlay, TenPlayStopCyclesLeaveNoThread)
{
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword})) << peer.error().toStdString();
    QTemporaryDir dir;
    CamSim sim;
    const int commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl")));
    ASSERT_GT(commandPort, 0);
    Fixture f(0);
    for (int i = 0; i < 10; ++i) {
        // The modes take turns 0, 1, 2, 0 and so on, so each start but the first follows a stop in
        // a different mode.
        f.c.startPlay(request(peer.port(), makeDevice(i % 3, commandPort)));
        ASSERT_TRUE(waitFor([&] { return f.c.isStreamStarted() && f.c.isSessionRunning(); })) << i;
        // Odd passes stop a window that shows its picture, even ones stop as soon as stream and
        // session have started, possibly before any picture. Passes 1, 3 and 5 run modes 1, 0 and
        // 2, so each mode is also stopped with a picture.
        if (i % 2) {
            ASSERT_TRUE(f.waitForPicture(QSize(320, 240))) << i;
        }
        f.c.StopVideo();
        EXPECT_FALSE(f.c.isStreamStarted());
        // The stream threads end by themselves, without the stop waiting for them.
        EXPECT_TRUE(waitFor([&] { return !f.c.rtspClient().isRunning() && !f.c.isStopping(); }));
        EXPECT_FALSE(f.c.rtpReceiver().isRunning());
        EXPECT_FALSE(f.c.playThread().isRunning());
        EXPECT_FALSE(f.c.isSessionRunning());
        EXPECT_FALSE(f.c.audioReceiver().isRunning());
    }
}

// StopVideo must not wait for a stream thread that is blocked on a silent camera. The call itself
// has 500 ms; the end of the thread is waited for separately.
TEST_F(WindowPlay, StopDuringAHungConnectIsQuick)
{
    // A camera that takes the connection and never answers.
    QTcpServer hung;
    ASSERT_TRUE(hung.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    // The accepted sockets stay open as children of the server; the list only lets the test look
    // at the newest one.
    QObject::connect(&hung, &QTcpServer::newConnection, [&] { held << hung.nextPendingConnection(); });
    for (int mode : {0, 1}) {
        Fixture f(1);
        f.c.startPlay(request(hung.serverPort(), makeDevice(mode, 1)));
        ASSERT_TRUE(waitFor([&] { return f.c.isStreamStarted() && !held.isEmpty(); })) << mode;
        // The stream thread sent its request and now waits for the answer.
        ASSERT_TRUE(waitFor([&] { return held.last()->bytesAvailable() > 0; }, 20000))
            << mode << ": no request reached the camera within 20 s";
        QElapsedTimer t;
        t.start();
        f.c.StopVideo();
        EXPECT_LT(t.elapsed(), 500) << mode;
        EXPECT_TRUE(waitFor([&] { return !f.c.rtspClient().isRunning(); })) << mode;
        // Emptied so that the next mode waits for its own connection instead of finding this one.
        held.clear();
    }
}

TEST_F(WindowPlay, ChannelTextShowsTheLiveStreamsRatesAndSize)
{
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--width", "640", "--height", "480",
                            "--fps", "25", "--no-audio", "--count-frames"}))
        << peer.error().toStdString();
    Fixture f(0);
    // No camera session answers: the measurement stream stays idle.
    f.c.startPlay(request(peer.port(), makeDevice(0, 1)));
    ASSERT_TRUE(f.waitForPicture());
    // This reading is thrown away: it zeroes what was counted since the start, so that the frame
    // counts of window and camera begin at about the same moment.
    f.c.updateChannelOsd();
    static const QRegularExpression line(
        "^Video\\[(\\d+) FPS\\]\\[(\\d+) K/S\\]\\[640\\*480\\]\nTemp\\.\\[0 FPS\\]\\[0 K/S\\]\\[0\\*0\\]$");
    // Three one-second readings, as the live view's tick makes them, against the pictures the
    // camera really sent meanwhile (a loaded machine slows its live encoder).
    QElapsedTimer clock;
    clock.start();
    const int sentBefore = peer.framesSent();
    long frames = 0, kilobytes = 0;
    for (int i = 0; i < 3; ++i) {
        spin(1000); // pacing: the tick's one-second reading
        f.c.updateChannelOsd();
        const QRegularExpressionMatch m = line.match(f.c.channelText());
        ASSERT_TRUE(m.hasMatch()) << f.c.channelText().toStdString();
        // Each reading zeroes the counters, so the three can be added up without counting a frame
        // twice.
        frames += m.captured(1).toLong();
        kilobytes += m.captured(2).toLong();
    }
    const double seconds = clock.elapsed() / 1000.0;
    const int sent = peer.framesSent() - sentBefore;
    // The two counts are not taken at the same instant and frames are under way at both ends,
    // hence the margin: with 75 frames sent, 72 to 78 shown are accepted.
    EXPECT_NEAR(double(frames), double(sent), 3.0) << frames << " frames shown, " << sent << " sent in " << seconds << " s";
    // Keeps the comparison above from passing on a camera that hardly sent anything; the upper
    // limit leaves a little room over the 25 frames per second asked for.
    EXPECT_GE(sent / seconds, 10.0) << sent << " frames sent in " << seconds << " s";
    EXPECT_LE(sent / seconds, 27.0) << sent << " frames sent in " << seconds << " s";
    EXPECT_GT(kilobytes, 0);
    EXPECT_EQ(f.window.dialog.form()->_textEditChannelOsd->toPlainText(), f.c.channelText());
    f.c.StopVideo();
}

// The reconnect timer is the fallback for a request that nobody follows up. It must restart the
// window with the same URL, disarm itself, and stay off once the window has been stopped.
TEST_F(WindowPlay, AnUnansweredReconnectRequestRestartsTheWindowByTimer)
{
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio"})) << peer.error().toStdString();
    Fixture f(2);
    QStringList logs;
    QObject::connect(&f.c, &WOP_Control_videoPlayerContainer::logMsg, &f.c,
                     [&](const QString &ip, const QString &text) { logs << ip + " " + text; });
    const ConnectParams p = request(peer.port(), makeDevice(0, 1));
    f.c.startPlay(p);
    ASSERT_TRUE(f.waitForPicture(QSize(320, 240)));
    EXPECT_FALSE(f.c.isReconnectTimerActive());

    // A stream thread asks for a reconnect and then gives up: the timer brings the window back.
    emit f.c.rtspClient().signal_requestReconnectDevice();
    ASSERT_TRUE(waitFor([&] { return f.c.isReconnectTimerActive(); }, 10000)) << "the reconnect timer not armed within 10 s";
    // Ends only the RTSP client; the window still counts as playing, so bringing the picture back
    // is left to the timer.
    f.c.rtspClient().StopRTSP();
    ASSERT_TRUE(waitFor([&] { return logs.contains("127.0.0.1 Reconn.1"); }));
    ASSERT_TRUE(waitFor([&] { return !f.c.isReconnectTimerActive(); }));
    EXPECT_EQ(f.c.reconnectTries(), 6);
    EXPECT_EQ(f.c.currentDeviceIp(), "127.0.0.1");
    EXPECT_EQ(f.c.rtspUrl(), p.streamUrl);
    ASSERT_TRUE(f.waitForPicture(QSize(320, 240)));
    // The whole URL is compared: one more letter at the end already makes it another device.
    EXPECT_TRUE(f.c.isPlayingDevice(p.streamUrl));
    EXPECT_FALSE(f.c.isPlayingDevice(p.streamUrl + "x"));

    // A window that was stopped does not arm it.
    f.c.StopVideo();
    emit f.c.rtspClient().signal_requestReconnectDevice();
    spin(20); // negative check: the request is handled meanwhile and arms nothing
    EXPECT_FALSE(f.c.isReconnectTimerActive());
}

} // namespace
