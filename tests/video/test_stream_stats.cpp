// The window's stream statistics: writers on several threads, the window zeroing them.

#include "StreamStats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The three writers as the receiver, the decoder and the session do it: each tests the
// suspend flag and skips while it is set.
void runWriters(StreamStats &stats, int rounds)
{
    std::vector<std::thread> writers;
    writers.emplace_back([&] {
        for (int i = 0; i < rounds; ++i)
            if (!stats.isSuspended())
                stats.videoReceivedBytes += 100.0f;
    });
    writers.emplace_back([&] {
        for (int i = 0; i < rounds; ++i)
            if (!stats.isSuspended()) {
                ++stats.videoFrameCount;
                stats.videoWidth = 1280;
                stats.videoHeight = 960;
            }
    });
    writers.emplace_back([&] {
        for (int i = 0; i < rounds; ++i)
            stats.addStreamFrames(614400.0f, 1, 640, 480);
    });
    for (std::thread &t : writers)
        t.join();
}

} // namespace

TEST(StreamStats, ConcurrentWritersLoseNothing)
{
    StreamStats stats;
    runWriters(stats, 2000);
    EXPECT_EQ(stats.videoReceivedBytes.load(), 200000.0f);
    EXPECT_EQ(stats.videoFrameCount.load(), 2000);
    EXPECT_EQ(stats.videoWidth.load(), 1280);
    EXPECT_EQ(stats.streamReceivedBytes.load(), 2000.0f * 614400.0f);
    EXPECT_EQ(stats.streamFrameCount.load(), 2000);
    EXPECT_EQ(stats.streamWidth.load(), 640);
    EXPECT_EQ(stats.streamHeight.load(), 480);
}

TEST(StreamStats, SuspendedCountersStayAndZeroClearsAll)
{
    StreamStats stats;
    stats.addStreamFrames(1000.0f, 2, 384, 288);
    stats.setSuspended(true);
    stats.addStreamFrames(5000.0f, 7, 640, 480);
    EXPECT_EQ(stats.streamReceivedBytes.load(), 1000.0f);
    EXPECT_EQ(stats.streamFrameCount.load(), 2);
    EXPECT_EQ(stats.streamWidth.load(), 384);

    stats.videoReceivedBytes += 10.0f;
    stats.videoFrameCount = 3;
    stats.zero();
    EXPECT_TRUE(stats.isSuspended()) << "zeroing leaves the flag alone";
    for (float v : {stats.videoReceivedBytes.load(), stats.streamReceivedBytes.load()})
        EXPECT_EQ(v, 0.0f);
    for (int v : {stats.videoFrameCount.load(), stats.videoWidth.load(), stats.videoHeight.load(),
                  stats.streamFrameCount.load(), stats.streamWidth.load(), stats.streamHeight.load()})
        EXPECT_EQ(v, 0);
    stats.addStreamFrames(1.0f, 1, 1, 1);
    stats.reset();
    EXPECT_FALSE(stats.isSuspended());
    EXPECT_EQ(stats.streamFrameCount.load(), 0);
}

// The window builds its text while the writers run: suspend, read, zero, resume. Counts
// around a reset may be lost, never made up; the race itself is for ThreadSanitizer.
TEST(StreamStats, WindowResetsWhileWritersRun)
{
    StreamStats stats;
    std::atomic<bool> done{false};
    int64_t seenFrames = 0;
    std::thread window([&] {
        while (!done.load()) {
            stats.setSuspended(true);
            seenFrames += stats.streamFrameCount.load();
            stats.zero();
            stats.setSuspended(false);
            std::this_thread::yield();
        }
    });
    runWriters(stats, 5000);
    done = true;
    window.join();
    seenFrames += stats.streamFrameCount.load();
    EXPECT_LE(seenFrames, 5000);
}
