// A window's whole picture path against GStreamer's RTSP server: RtspThread, RtpThread,
// the ring, RtpPlayThread and RtpDecodeh264 paint the server's moving ball into the tile
// at the server's pace; when the server dies the picture is hidden after the play
// thread's silence.
#include "DecoderFakes.h"
#include "RtpDecodeh264.h"
#include "RtpPlayThread.h"
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"
#include "RtpThread.h"
#include "RtspPeerProcess.h"
#include "RtspThreadHarness.h"
#include "StreamStats.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PathCase
{
    const char *name;
    int commandPort;
};

class DecoderGStreamer : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(DecoderGStreamer, TestPatternReachesTheTileAndIsHiddenWhenTheServerStops)
{
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", RtspThreadHarness::kPassword}))
        << peer.error().toStdString();

    auto ring = std::make_unique<RtpRingBuffer>();
    FakeTile tile;
    StreamStats stats;
    RtpDecodeh264 decoder;
    decoder.SetOpenglWidget(&tile);
    decoder.SetTrafficCounter(&stats);
    decoder.SetVideoSize(640, 480);
    decoder.SetDeviceKind(GetParam().commandPort);

    RtspThreadHarness h;
    RtpThread rtp;
    rtp.localPort = freeUdpPort();
    rtp.SetServerAddress("127.0.0.1");
    rtp.SetRingBuffer(ring.get());
    h.thread.SetRingBuffer(ring.get());
    h.localRtpPort = rtp.localPort;
    QObject::connect(&h.thread, &RtspThread::signal_Passfirewall, &rtp, &RtpThread::slot_Passfirewall,
                     Qt::QueuedConnection);

    RtpPlayThread play;
    RtpPlayTiming timing;
    timing.hideAfterMs = 400;
    play.SetTiming(timing);
    play.SetRingBuffer(ring.get());
    play.SetDecoder(&decoder);
    play.SetDeviceIp("127.0.0.1");

    QList<QSize> resets;
    QObject::connect(&decoder, &RtpDecodeh264::ResetWidthHeightScale, &h.context,
                     [&](int w, int hgt) { resets << QSize(w, hgt); });
    bool rtpReady = false, playReady = false;
    int bindFailures = 0;
    QObject::connect(&rtp, &RtpThread::rtpThreadReady, &h.context, [&] { rtpReady = true; });
    QObject::connect(&play, &RtpPlayThread::rtpPlayThreadReady, &h.context, [&] { playReady = true; });
    QObject::connect(&rtp, &RtpThread::rtpBindFailed, &h.context, [&](int) { ++bindFailures; });

    rtp.BeginRTP();
    play.BeginPlay();
    // The port was free when the test looked; a test beside it may have taken it since: the
    // RTP thread is started again on another. Thread starts are slow under ThreadSanitizer
    // on a busy machine.
    int restarts = 0;
    const bool ready = h.waitUntil([&] {
        if (bindFailures > restarts && restarts < 5) {
            ++restarts;
            rtp.localPort = freeUdpPort();
            h.localRtpPort = rtp.localPort;
            rtp.BeginRTP();
        }
        return rtpReady && playReady;
    }, 60000);
    ASSERT_TRUE(ready) << "within 60 s: RTP thread ready " << rtpReady << " (ports it could not bind "
                       << bindFailures << "), play thread ready " << playReady;
    h.start(QString("rtsp://127.0.0.1:%1/mainstream").arg(peer.port()), peer.port());

    ASSERT_TRUE(h.waitUntil([&] { return tile.frames() > 0; }, 20000));
    // The server paints 15 pictures a second; count what arrives over 4 s of its clock.
    const int first = tile.frames();
    QElapsedTimer window;
    window.start();
    h.spin(4000); // pacing: the pictures are counted over four seconds
    const double seconds = window.elapsed() / 1000.0;
    const int arrived = tile.frames() - first;
    EXPECT_GE(arrived, static_cast<int>(seconds * 15 * 0.5)) << arrived << " in " << seconds << " s";
    EXPECT_LE(arrived, static_cast<int>(seconds * 15 * 1.5) + 8) << arrived << " in " << seconds << " s";
    EXPECT_TRUE(play.IsVideoShown());
    EXPECT_EQ(resets, QList<QSize>({QSize(320, 240)}));
    for (const QSize &s : tile.frameSizes())
        ASSERT_EQ(s, QSize(320, 240));

    // The ball pattern: a black field with a white ball.
    tile.keepLast = true;
    const int now = tile.frames();
    ASSERT_TRUE(h.waitUntil([&] { return tile.frames() > now; }, 5000));
    const std::vector<uint8_t> rgb = tile.lastFrame();
    ASSERT_EQ(rgb.size(), 320u * 240u * 3u);
    size_t dark = 0, bright = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        const int sum = rgb[i] + rgb[i + 1] + rgb[i + 2];
        dark += sum < 90;
        bright += sum > 600;
    }
    EXPECT_GT(dark, rgb.size() / 3 * 7 / 10);
    EXPECT_GT(bright, 200u);

    // The server dies: after the silence the play thread hides the picture once.
    peer.kill();
    ASSERT_TRUE(h.waitUntil([&] { return !play.IsVideoShown(); }, 20000));
    h.spin(1000); // negative check: no second hide follows
    EXPECT_EQ(h.logs.count("Reruvere-VID: HideGPUWindow Ready "), 1);
    const std::vector<bool> shows = tile.showCalls();
    ASSERT_FALSE(shows.empty());
    EXPECT_FALSE(shows.back());
    EXPECT_EQ(stats.videoFrameCount, tile.frames());

    h.thread.StopRTSP();
    play.StopPlay();
    rtp.StopRTP();
    EXPECT_FALSE(decoder.IsDecoderOpen());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecoderGStreamer,
                         ::testing::Values(PathCase{"ffmpeg", 0}, PathCase{"vendor", 4321}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
