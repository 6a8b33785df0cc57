// The play thread on a stream whose picture size changes in the middle, with snapshots
// taken from another thread while it decodes.
#include "JpegEncoder.h"
#include "RtspPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
std::vector<uint8_t> encode(const char *size, int frames)
{
    const std::string path = std::string(MORAVEL_BINARY_DIR) + "/rtspview-play-" + size + ".h264";
    const std::string cmd = std::string("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=") + size
                            + ":rate=25 -frames:v " + std::to_string(frames)
                            + " -c:v libx264 -preset ultrafast -bf 0 -pix_fmt yuv420p -f h264 " + path;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::mutex seenLock;
std::set<std::pair<int, int>> seen;
int pictures = 0;

void onFrame(intptr_t, const unsigned char *rgb, int32_t w, int32_t h, int32_t bytes, const uint32_t *)
{
    // Touch the last byte: AddressSanitizer sees a picture shorter than its size says.
    volatile unsigned char last = rgb[bytes - 1];
    (void)last;
    std::lock_guard<std::mutex> lock(seenLock);
    seen.insert({w, h});
    ++pictures;
}
}

TEST(PlayThread, SizeChangeMidStreamAndSnapshotsMeanwhile)
{
    std::vector<uint8_t> stream = encode("320x240", 20);
    const std::vector<uint8_t> smaller = encode("176x144", 20);
    const std::vector<uint8_t> larger = encode("352x288", 20);
    stream.insert(stream.end(), smaller.begin(), smaller.end());
    stream.insert(stream.end(), larger.begin(), larger.end());
    ASSERT_GT(stream.size(), 1000u);

    RtspPlayer player;
    player.frameCallback.store(onFrame);
    player.colourOrder.store(1);
    ASSERT_TRUE(player.packets.write(stream.data(), int(stream.size())));
    player.playRun.store(true);
    player.playThread.start([&player] { RtspPlayer::Play_ThreadStaticEntryPoint(&player); });

    // Snapshots while pictures keep coming: the last picture does not change under the
    // encoder (ThreadSanitizer sees any overlap), and each snapshot fits its bound.
    std::vector<uint8_t> out(size_t(JpegEncoder::bound(352, 288)));
    int snapshots = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        int32_t size = 0;
        if (player.snapshot(&size, out.data())) {
            ++snapshots;
            ASSERT_LE(size, JpegEncoder::bound(352, 288));
            ASSERT_EQ(out[size_t(size) - 1], 0xD9);
        }
        {
            std::lock_guard<std::mutex> lock(seenLock);
            if (seen.count({352, 288}) && pictures >= 55)
                break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "pictures " << pictures;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    player.stopThreads();
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{320, 240}, {176, 144}, {352, 288}}));
    EXPECT_GT(snapshots, 0);
    EXPECT_EQ(player.width.load(), 352);
    EXPECT_EQ(player.height.load(), 288);
    EXPECT_TRUE(player.lastPicture.empty()); // freed when the play thread ends
}
