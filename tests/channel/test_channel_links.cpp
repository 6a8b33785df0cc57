// Data links and the measurement stream against the camera simulator: each transport
// delivers whole 640 x 480 raw frames, stream attributes open and close as the camera
// expects, a listener without camera gives up, and a held measurement port ends the channel.
#include "ChannelTestSupport.h"
#include "TransferFrames.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The callback is a plain function without a user pointer, so the counts are globals; they are
// atomic because a test polls them while frames are still arriving. A test that uses them has to
// zero them first.
std::atomic<int> g_frames, g_badFrames;

void onRaw(CHANNEL_CONTEXT *, const uint16_t *frame, int32_t length, int32_t w, int32_t h)
{
    // The simulator's frame content after a 4-byte sequence number: byte i is
    // (i * 131 + seed) mod 256.
    const uint8_t *b = reinterpret_cast<const uint8_t *>(frame);
    // 640 * 480 pixels of two bytes are 614400 bytes. A frame of another size skips the loop below
    // and counts as bad.
    bool whole = length == 614400 && w == 640 && h == 480;
    // Byte 4 holds (4 * 131 + seed) mod 256, and 4 * 131 = 524 is 12 mod 256, so a first byte of
    // 20 gives seed 8. The cast to uint8_t does the wrap-around.
    const uint8_t seed = uint8_t(b[4] - 4 * 131);
    for (int32_t i = 4; whole && i < length; i += 997)
        whole = b[i] == uint8_t(i * 131 + seed);
    (whole ? g_frames : g_badFrames)++;
}

struct LinkCase
{
    const char *what;
    const char *caps;
    uint8_t transport;
    uint8_t mode;           // transport byte of the expected stream attribute
    bool onCommandLink;     // attributes go over the command link (else on the data socket)
};

// Stream attributes {kind, open, transport, rate, port} the simulator recorded.
std::vector<QByteArray> attributes(const SimChannel &s)
{
    std::vector<QByteArray> out;
    for (const QJsonObject &r : CamSim::records(s.recordPath))
        if (uint32_t(r.value("code").toDouble()) == 0x8000003A && r.value("kind").toString() == "request")
            out.push_back(QByteArray::fromHex(r.value("payload").toString().toLatin1()));
    return out;
}

TEST(ChannelLinks, EachTransportDeliversRawFrames)
{
    FastTiming fast;
    // The first two rows request the same transport, 1; the different caps alone change the
    // expected mode from 2 to 1. The third row requests transport 0 and expects mode 0.
    const LinkCase cases[] = {
        {"data server", "caps=0x84", 1, 2, false},
        {"listener", "caps=0x04", 1, 1, true},
        {"udp", "caps=0x04", 0, 0, true},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before s, so it is destroyed after the channel and still exists while the
        // channel shuts down.
        LogLines log;
        // Without the reset, frames of the previous row would satisfy the wait for five frames at
        // once.
        g_frames = 0;
        g_badFrames = 0;
        SimChannel s;
        ASSERT_TRUE(s.start({"--device-info", c.caps, "--data-frames", "5"}));
        // Set before the open so that the first frames are counted too. The cast to void * drops
        // the signature, so the compiler cannot notice when onRaw no longer fits option 4.
        DUZ_ChannelSetOpt(s.ch, 4, reinterpret_cast<void *>(&onRaw));
        CHANNEL_OPEN_PARAM p = SimChannel::param(s.port, 2, 10, 1);
        p.linkStart[1] = CHANNEL_LINK_START{1, c.transport, 25, 0, 0};
        ASSERT_EQ(DUZ_ChannelOpen(s.ch, &p), 1);
        ASSERT_TRUE(waitFor([&] { return g_frames >= 5; }, 30000)) << g_frames << " frames";
        EXPECT_EQ(g_badFrames, 0);
        EXPECT_TRUE(log.contains("Support CAPABILITY_RAW_FRAME_STREAM"));
        DUZ_ChannelClose(s.ch);
        // The closing attribute is recorded by another process, so its arrival is awaited rather
        // than expected right after the close.
        ASSERT_TRUE(waitFor([&] { return attributes(s).size() >= 2; }));
        std::vector<QByteArray> attrs = attributes(s);
        ASSERT_GE(attrs.size(), 2u);
        // For the udp row the four bytes are 01 01 00 19: kind 1, open, mode 0, rate 25. The
        // closing attribute below differs in its second byte, which is 0.
        EXPECT_EQ(attrs.front().left(4), QByteArray::fromHex("0101") + QByteArray(1, char(c.mode)) + QByteArray(1, 25));
        EXPECT_EQ(attrs.back().left(4), QByteArray::fromHex("0100") + QByteArray(1, char(c.mode)) + QByteArray(1, 25));
        if (c.mode != 2) {
            // The port is sent high byte first: 0x52 0x08 is 82 * 256 + 8 = 21000, the lowest
            // value accepted here.
            const int port = (uint8_t(attrs.front()[4]) << 8) | uint8_t(attrs.front()[5]);
            EXPECT_GE(port, 21000);
        }
    }
}

bool wholeFrame(const uint8_t *b, int32_t length)
{
    if (length != 614400)
        return false;
    // In contrast to onRaw, which samples, the loop compares each byte from 4 on, so a buffer
    // mixing two frames of different seeds is found out.
    const uint8_t seed = uint8_t(b[4] - 4 * 131);
    for (int32_t i = 4; i < length; ++i)
        if (b[i] != uint8_t(i * 131 + seed))
            return false;
    return true;
}

TEST(ChannelLinks, HostReadsWholeFramesDuringA50FpsStream)
{
    FastTiming fast;
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0x84", "--data-frames", "60"}));
    CHANNEL_OPEN_PARAM p = SimChannel::param(s.port, 2, 10, 1);
    p.linkStart[1] = CHANNEL_LINK_START{1, 1, 50, 0, 0};
    ASSERT_EQ(DUZ_ChannelOpen(s.ch, &p), 1);
    // The reads are told no capacity, so the buffers must be large enough by themselves: a raw
    // frame needs 614400 bytes, a picture 921600 and a temperature frame 1228800.
    std::vector<uint8_t> raw(1u << 20), rgb(3u << 20), temp(4u << 20);
    int rawReads = 0, rgbReads = 0, broken = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline keeps the loop from running forever when frames stop; the EXPECT_GE after it
    // then reports the shortage.
    while (rawReads < 10 && std::chrono::steady_clock::now() < end) {
        CHANNEL_FRAME_BUFFER a{raw.data(), 0, 0, 0}, b{rgb.data(), 0, 0, 0}, c{temp.data(), 0, 0, 0};
        if (DUZ_ChannelRead(s.ch, 1, &a) == 1) {
            ++rawReads;
            // The whole right-hand side is one bool, so a frame adds at most 1 to broken however
            // many of its checks fail.
            broken += !wholeFrame(raw.data(), a.length) || a.width != 640 || a.height != 480;
        }
        if (DUZ_ChannelRead(s.ch, 17, &b) == 1) {
            ++rgbReads;
            broken += b.length != 640 * 480 * 3;
        }
        DUZ_ChannelRead(s.ch, 18, &c); // no parameter block: refused, but races nothing
        // At 50 frames per second a frame comes every 20 ms, so a 3 ms pause polls several times
        // per frame, and most polls find nothing new.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_GE(rawReads, 10);
    EXPECT_GE(rgbReads, 1);
    EXPECT_EQ(broken, 0);
}

std::atomic<int> g_jpegs, g_badJpegs;
void onJpeg(CHANNEL_CONTEXT *, const uint8_t *jpeg, int32_t length)
{
    const uint8_t seed = uint8_t(jpeg[4] - 4 * 131);
    // The "picture" is 60000 pattern bytes, not a decodable JPEG; what counts is that the link
    // passes them on unchanged.
    bool whole = length == 60000;
    for (int32_t i = 4; whole && i < length; ++i)
        whole = jpeg[i] == uint8_t(i * 131 + seed);
    (whole ? g_jpegs : g_badJpegs)++;
}

TEST(ChannelLinks, JpegLinkKeepsTheLastPicture)
{
    FastTiming fast;
    g_jpegs = 0;
    g_badJpegs = 0;
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0x08", "--data-frames", "3"}));
    DUZ_ChannelSetOpt(s.ch, 7, reinterpret_cast<void *>(&onJpeg));
    CHANNEL_OPEN_PARAM p = SimChannel::param(s.port, 2, 10, 1);
    p.linkStart[2] = CHANNEL_LINK_START{1, 0, 10, 0, 0};
    ASSERT_EQ(DUZ_ChannelOpen(s.ch, &p), 1);
    // Three is all the simulator sends. Waiting for the last one means no new picture can slip in
    // between the two reads below.
    ASSERT_TRUE(waitFor([&] { return g_jpegs >= 3; }));
    EXPECT_EQ(g_badJpegs, 0);
    std::vector<uint8_t> out(1u << 20);
    CHANNEL_FRAME_BUFFER fb{out.data(), 0, 0, 0};
    ASSERT_EQ(DUZ_ChannelRead(s.ch, 2, &fb), 1);
    EXPECT_EQ(fb.length, 60000);
    // The first read used up the kept picture, so the same call now returns 0.
    EXPECT_EQ(DUZ_ChannelRead(s.ch, 2, &fb), 0);
    // Stopping the link through Perform sends the closing attribute over the command link.
    CHANNEL_LINK_START stop{0, 0, 0, 0, 0};
    EXPECT_EQ(DUZ_ChannelPerform(s.ch, 2, &stop), 1);
    ASSERT_TRUE(waitFor([&] { return attributes(s).size() >= 2; }));
    // 02 00 00 is kind 2, closed, transport 0.
    EXPECT_EQ(attributes(s).back().left(3), QByteArray::fromHex("020000"));
}

TEST(ChannelLinks, ListenerWithoutCameraGivesUp)
{
    FastTiming fast;
    LogLines log;
    SimChannel s;
    // The camera's data connection is held back so that the listener's own wait runs out first.
    ASSERT_TRUE(s.start({"--device-info", "caps=0x04", "--data-connect-delay", "600"}));
    CHANNEL_OPEN_PARAM p = SimChannel::param(s.port, 2, 10, 1);
    p.linkStart[1] = CHANNEL_LINK_START{1, 1, 25, 0, 0};
    ASSERT_EQ(DUZ_ChannelOpen(s.ch, &p), 1);
    ASSERT_TRUE(waitFor([&] { return log.contains("ListenSocket Time Out! LinkTypeStr=DATA_LINK_RAW_FRAME"); }));
    ASSERT_TRUE(waitFor([&] { return attributes(s).size() >= 2; }));
    // Giving up has to tell the camera as well: the last attribute carries open byte 0, although
    // the test never closes the channel.
    EXPECT_EQ(uint8_t(attributes(s).back()[1]), 0);
    ASSERT_TRUE(waitFor([&] { return log.contains("Leave KThreadEntryPoint"); }));
}

TEST(ChannelLinks, HeldMeasurementPortEndsTheChannel)
{
    FastTiming fast;
    // Hold a port and make it the only candidate, without the listener-table check that
    // would otherwise step past it.
    const int held = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    int port = 30000;
    // A port already in use makes bind fail and the search moves on. Reaching 40000 means none
    // could be held, which the assertion after the loop catches.
    for (; port < 40000; ++port) {
        sa.sin_port = htons(uint16_t(port));
        if (bind(held, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0)
            break;
    }
    ASSERT_LT(port, 40000);
    channelTiming().measurePortBase = ntohs(sa.sin_port);
    // Base and span together leave the channel the held port and no other to try.
    channelTiming().measurePortSpan = 1;
    channelTiming().checkUdpTable = false;
    LogLines log;
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0"}));
    // The result is not checked: the test judges by the open query falling to 0 and by the threads
    // leaving.
    s.open(1, 10, 0);
    int32_t open = 1;
    ASSERT_TRUE(waitFor([&] { return DUZ_ChannelQuery(s.ch, 0, &open) == 0; }));
    ASSERT_TRUE(waitFor([&] { return log.contains("Leave Tcp Thread!"); }));
    EXPECT_TRUE(log.contains("Leave Mt Udp Thread!"));
    // Held until the end, since releasing the port earlier would let the channel bind it.
    close(held);
}

TEST(ChannelLinks, MeasurementStreamFeedsTheProcessThread)
{
    FastTiming fast;
    g_frames = 0;
    g_badFrames = 0;
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0"}));
    DUZ_ChannelSetOpt(s.ch, 4, reinterpret_cast<void *>(&onRaw));
    ASSERT_EQ(s.open(2, 10, 0), 1);
    // Send a raw frame to the measurement port the channel announced, as the camera does.
    ASSERT_TRUE(waitFor([&] { return s.ch->measureSocket.load() >= 0; }));
    const int port = s.ch->measurePort;
    const auto frames = TransferFrames::cut(1, TransferFrames::pattern(614400), 2048);
    ASSERT_FALSE(frames.empty());
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    for (const std::vector<uint8_t> &f : frames) {
        ASSERT_EQ(sendto(fd, f.data(), f.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to), ssize_t(f.size()));
        // UDP does not resend, so the pause gives the receiver time to drain its socket buffer
        // between datagrams.
        usleep(200);
    }
    close(fd);
    ASSERT_TRUE(waitFor([&] { return g_frames >= 1; }));
    EXPECT_EQ(g_badFrames, 0);
}

} // namespace
