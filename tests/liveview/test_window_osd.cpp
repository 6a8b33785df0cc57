// The window's traffic counters and its two-line channel text: kilobytes truncated, counters
// zeroed by every reading, and the writers' threads racing the reading.
#include "LiveviewTestSupport.h"
#include "ui_WidgetOnlinePreview_GraphicsView.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace LiveviewTest;

QString shownText(RecordingWindow &w) { return w.dialog.form()->_textEditChannelOsd->toPlainText(); }

TEST(WindowOsd, KilobytesAreTruncatedAndEveryReadingZeroes)
{
    struct Case
    {
        int frames;
        float videoBytes;
        int width, height;
        float tempBytes;
        int tempFrames;
        const char *text;
    };
    const Case cases[] = {
        {25, 262144.0f, 640, 480, 0.0f, 0, "Video[25 FPS][256 K/S][640*480]\nTemp.[0 FPS][0 K/S][0*0]"},
        {1, 1500.0f, 320, 240, 1000.0f, 3, "Video[1 FPS][1 K/S][320*240]\nTemp.[3 FPS][0 K/S][384*288]"},
        {0, 1023.0f, 0, 0, 1024.0f * 600, 9, "Video[0 FPS][0 K/S][0*0]\nTemp.[9 FPS][600 K/S][384*288]"},
    };
    Fixture f(0);
    for (const Case &c : cases) {
        StreamStats &s = f.c.streamStats();
        s.videoFrameCount = c.frames;
        s.videoReceivedBytes = c.videoBytes;
        s.videoWidth = c.width;
        s.videoHeight = c.height;
        if (c.tempFrames)
            s.addStreamFrames(c.tempBytes, c.tempFrames, 384, 288);
        f.c.updateChannelOsd();
        EXPECT_EQ(f.c.channelText(), c.text);
        EXPECT_EQ(shownText(f.window), c.text);
        EXPECT_FALSE(s.isSuspended());
        f.c.updateChannelOsd();
        EXPECT_EQ(f.c.channelText(), "Video[0 FPS][0 K/S][0*0]\nTemp.[0 FPS][0 K/S][0*0]");
    }
    // Hiding the text does not stop the counting or the zeroing.
    f.c.setChannelOsdVisible(false);
    EXPECT_FALSE(f.c.isChannelOsdShown());
    f.c.streamStats().videoFrameCount = 7;
    f.c.updateChannelOsd();
    EXPECT_TRUE(f.c.channelText().startsWith("Video[7 FPS]"));
    EXPECT_EQ(f.c.streamStats().videoFrameCount.load(), 0);
}

TEST(WindowOsd, ChannelTextWithoutAWindowIsLeftAlone)
{
    WOP_Control_videoPlayerContainer c;
    c.streamStats().videoFrameCount = 5;
    c.updateChannelOsd();
    EXPECT_TRUE(c.channelText().isEmpty());
    EXPECT_EQ(c.streamStats().videoFrameCount.load(), 5);
    EXPECT_FALSE(c.isChannelOsdShown());
}

// The decoder, the RTP receiver and the session add from their threads while the GUI thread
// reads and zeroes: no count is made up, and ThreadSanitizer sees no race.
TEST(WindowOsd, WritersRaceTheReading)
{
    Fixture f(0);
    StreamStats &s = f.c.streamStats();
    RtpDecodeh264 *decoder = f.c.decoder();
    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    std::vector<std::thread> writers;
    writers.emplace_back([&] {
        while (!stop.load()) {
            decoder->CountFrame();
            ++written;
        }
    });
    writers.emplace_back([&] {
        while (!stop.load())
            if (!s.isSuspended())
                s.videoReceivedBytes += 1024.0f;
    });
    writers.emplace_back([&] {
        while (!stop.load())
            s.addStreamFrames(2048.0f, 1, 640, 480);
    });
    static const QRegularExpression video("^Video\\[(\\d+) FPS\\]");
    long shown = 0;
    // At least 300 readings, and on until one has seen frames: on a busy machine the writers
    // may not have run at all during the first 300.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 300 || (shown == 0 && clock.elapsed() < 30000); ++i) {
        f.c.updateChannelOsd();
        const QRegularExpressionMatch m = video.match(f.c.channelText());
        ASSERT_TRUE(m.hasMatch()) << f.c.channelText().toStdString();
        shown += m.captured(1).toLong();
    }
    stop = true;
    for (std::thread &t : writers)
        t.join();
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, written.load());
}

} // namespace
