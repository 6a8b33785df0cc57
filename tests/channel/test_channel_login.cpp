// The command link against the camera simulator: login requests, heart-beats, the legacy
// camera's set-up requests, and the three heart-beat modes on a silent camera.
#include "ChannelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr uint32_t kGetDeviceInfo = 0x8000000F, kGetFirmware = 0x80000018, kGetDsp = 10089;
constexpr uint32_t kHeartbeat = 0x80000103, kSetUdpPort = 0x80000012, kSpeed = 0x80000013, kRate = 0x80000007;
constexpr uint32_t kConnectInit = 14, kDoZero = 10009;

// A code that is not found yields codes.size(), so it ranks behind all the others: "a before b"
// fails when a is missing, but holds when b alone is.
size_t indexOf(const std::vector<uint32_t> &codes, uint32_t code)
{
    return size_t(std::find(codes.begin(), codes.end(), code) - codes.begin());
}

TEST(ChannelLogin, RequestsRecordsThenHeartbeats)
{
    FastTiming fast;
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0x80,devType=5"}));
    ASSERT_EQ(s.open(1, 10, 0), 1);
    // Three heart-beats show that login is over, and they give the two gaps measured below.
    ASSERT_TRUE(waitFor([&] {
        const std::vector<uint32_t> codes = s.codes();
        return std::count(codes.begin(), codes.end(), kHeartbeat) >= 3;
    }));
    const std::vector<uint32_t> codes = s.codes();
    // Guards the fixed indexes below: three record requests and three heart-beats make at least
    // six.
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(codes[0], kGetDeviceInfo);
    EXPECT_EQ(codes[1], kGetFirmware);
    EXPECT_EQ(codes[2], kGetDsp);
    // Capability set present but capability mode 0: the legacy set-up follows.
    EXPECT_LT(indexOf(codes, kSetUdpPort), indexOf(codes, kSpeed));
    EXPECT_LT(indexOf(codes, kSpeed), indexOf(codes, kRate));
    // Heart-beats are spaced by the period, not sent in bursts.
    std::vector<double> times;
    for (const QJsonObject &r : CamSim::records(s.recordPath))
        if (r.value("kind").toString() == "request" && uint32_t(r.value("code").toDouble()) == kHeartbeat)
            times.push_back(r.value("t").toDouble());
    ASSERT_GE(times.size(), 3u);
    // Compares neighbours: three recorded heart-beats at 0.0, 0.3 and 0.6 pass with gaps of 0.3,
    // while two sent together fail.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.25);
}

struct LegacyCase
{
    const char *deviceInfo;
    int jpeg;
    std::vector<uint32_t> expected; // after the three record requests
    uint8_t rate;
};

TEST(ChannelLogin, LegacyCameraSetUpTable)
{
    // Device type 7 adds a request before and one after the common three, and gets rate 50
    // although its rawFps is 25. The other rows get their own rawFps as rate, and jpeg = 1 appends
    // one more request.
    const LegacyCase cases[] = {
        {"caps=0,devType=5,rawFps=25", 0, {kSetUdpPort, kSpeed, kRate}, 25},
        {"caps=0,devType=7,rawFps=25", 0, {kConnectInit, kSetUdpPort, kSpeed, kRate, kDoZero}, 50},
        {"caps=0,devType=5,rawFps=9", 1, {kSetUdpPort, kSpeed, kRate, 0x80000101}, 9},
    };
    for (const LegacyCase &c : cases) {
        SCOPED_TRACE(c.deviceInfo);
        SimChannel s;
        ASSERT_TRUE(s.start({"--device-info", c.deviceInfo}));
        CHANNEL_OPEN_PARAM p = SimChannel::param(s.port);
        p.jpegOnConnect = c.jpeg;
        ASSERT_EQ(DUZ_ChannelOpen(s.ch, &p), 1);
        // Heart-beats count towards this total too; the loop below leaves them out when it builds
        // the list.
        ASSERT_TRUE(waitFor([&] { return s.requests().size() >= 3 + c.expected.size(); }));
        std::vector<std::pair<uint32_t, QByteArray>> reqs = s.requests();
        std::vector<uint32_t> got;
        // Starts behind the three record requests and stops at the expected length, so requests
        // that come later do not disturb the comparison.
        for (size_t i = 3; i < reqs.size() && got.size() < c.expected.size(); ++i)
            if (reqs[i].first != kHeartbeat)
                got.push_back(reqs[i].first);
        EXPECT_EQ(got, c.expected);
        for (auto &r : reqs) {
            if (r.first == kSetUdpPort) {
                ASSERT_EQ(r.second.size(), 2);
                // The port is sent low byte first, unlike in the stream attributes: 30000 is
                // 0x7530 and arrives as 30 75.
                EXPECT_EQ(uint8_t(r.second[0]) | (uint8_t(r.second[1]) << 8), s.ch->measurePort.load());
            }
            if (r.first == kSpeed) {
                // The explicit length keeps the zero byte, at which a plain C string would end.
                EXPECT_EQ(r.second, QByteArray("\x01\x00", 2));
            }
            if (r.first == kRate) {
                EXPECT_EQ(r.second, QByteArray(1, char(c.rate)));
            }
        }
    }
}

std::atomic<int> g_interruptions;
// Runs while the test polls, hence the atomic counter.
void onInterruption(CHANNEL_CONTEXT *) { ++g_interruptions; }

TEST(ChannelLogin, SilentCameraByHeartbeatMode)
{
    FastTiming fast;
    // Mode 1: reconnect with one interruption callback per time-out.
    {
        LogLines log;
        g_interruptions = 0;
        SimChannel s;
        ASSERT_TRUE(s.start({"--device-info", "caps=0", "--heartbeat", "silent"}));
        // Registered before the open, so that no interruption goes uncounted.
        DUZ_ChannelSetOpt(s.ch, 14, reinterpret_cast<void *>(&onInterruption));
        ASSERT_EQ(s.open(1, 0), 1);
        ASSERT_TRUE(waitFor([&] { return log.contains("Heart Break Time Out ! Auto Reconnect!"); }));
        // A channel that never reconnects makes two connections, as the exact checks in the other
        // modes show, so a third one proves the reconnect.
        ASSERT_TRUE(waitFor([&] { return s.connects() >= 3; }));
        EXPECT_GE(g_interruptions, 1);
        // Pairs callbacks with log lines: two reconnects logged must have called back exactly
        // twice.
        EXPECT_EQ(g_interruptions, log.count("Auto Reconnect!"));
        int32_t open = 0;
        // Reconnecting leaves the channel open, so the query still returns 1.
        EXPECT_EQ(DUZ_ChannelQuery(s.ch, 0, &open), 1);
    }
    // Mode 0: the channel stops, once.
    {
        LogLines log;
        g_interruptions = 0;
        SimChannel s;
        ASSERT_TRUE(s.start({"--device-info", "caps=0", "--heartbeat", "silent"}));
        DUZ_ChannelSetOpt(s.ch, 14, reinterpret_cast<void *>(&onInterruption));
        ASSERT_EQ(s.open(0, 0), 1);
        // Starts at 1, the opposite of the state awaited.
        int32_t open = 1;
        ASSERT_TRUE(waitFor([&] { return DUZ_ChannelQuery(s.ch, 0, &open) == 0; }));
        // Once the thread has left, it can neither call back nor connect again, so the exact
        // counts below are final.
        ASSERT_TRUE(waitFor([&] { return log.contains("Leave Tcp Thread!"); }));
        EXPECT_EQ(g_interruptions, 1);
        // The two connections of the open, and none after the time-out.
        EXPECT_EQ(s.connects(), 2);
        EXPECT_TRUE(log.contains("Exe Will Exit!"));
    }
    // Mode 2: silence is never a time-out.
    {
        LogLines log;
        SimChannel s;
        ASSERT_TRUE(s.start({"--device-info", "caps=0", "--heartbeat", "silent"}));
        ASSERT_EQ(s.open(2, 0), 1);
        float age = 0;
        // Query 2 gives the growing time of silence. Letting it pass 2.5 leaves a time-out room to
        // strike before the checks below.
        ASSERT_TRUE(waitFor([&] { return DUZ_ChannelQuery(s.ch, 2, &age) == 1 && age > 2.5f; }));
        int32_t flag = 0;
        // Query 1 reports the connected flag, which the silence must not have cleared.
        EXPECT_EQ(DUZ_ChannelQuery(s.ch, 1, &flag), 1);
        EXPECT_FALSE(log.contains("Heart Break"));
        EXPECT_EQ(s.connects(), 2);
    }
}

TEST(ChannelLogin, ClosedPeerDoesNotSpinAndReconnects)
{
    FastTiming fast;
    LogLines log;
    SimChannel s;
    // The camera drops the connection after the heart-beat (a reboot).
    ASSERT_TRUE(s.start({"--device-info", "caps=0", "--close-on", "0x80000103"}));
    ASSERT_EQ(s.open(1, 0), 1);
    ASSERT_TRUE(waitFor([&] { return s.connects() >= 3; }));
    EXPECT_TRUE(log.contains("Auto Reconnect!"));
    // The closed socket was read once, not polled again until the time-out.
    ASSERT_TRUE(waitFor([&] { return log.count("Auto Reconnect!") >= 2; }));
    // Closed before counting, so that no new line can appear between the two counts.
    DUZ_ChannelClose(s.ch);
    const int closed = log.count("Camera closed the connection"), reconnects = log.count("Auto Reconnect!");
    // Each reconnect needs a closed connection before it. A socket polled again and again would
    // log far more closings than reconnects: with 2 reconnects, 2 or 3 closings pass.
    EXPECT_GE(closed, reconnects);
    EXPECT_LE(closed, reconnects + 1); // the last connection may have closed before the channel did
}

TEST(ChannelLogin, SecondOpenKeepsHealthyChannel)
{
    LogLines log;
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0"}));
    ASSERT_EQ(s.open(), 1);
    // Also returns 1, but must start no second thread; the single "Enter Tcp Thread!" line below
    // shows that.
    EXPECT_EQ(s.open(), 1);
    EXPECT_TRUE(log.contains("channel is open"));
    EXPECT_EQ(log.count("Enter Tcp Thread!"), 1);
    // The connections are made in the background, so the test waits for two before requiring
    // exactly two.
    ASSERT_TRUE(waitFor([&] { return s.connects() >= 2; }));
    EXPECT_EQ(s.connects(), 2);
}

TEST(ChannelLogin, DestroyClosesAnOpenChannel)
{
    LogLines log;
    SimChannel s;
    ASSERT_TRUE(s.start({"--device-info", "caps=0"}));
    ASSERT_EQ(s.open(), 1);
    DUZ_ChannelDestory(s.ch);
    // The pointer dangles after the call, so it is cleared before s goes out of scope.
    s.ch = nullptr;
    // Checked without waiting, so destroying the channel must not return before its three threads
    // have left.
    EXPECT_TRUE(log.contains("Leave Tcp Thread!"));
    EXPECT_TRUE(log.contains("Leave Mt Udp Thread!"));
    EXPECT_TRUE(log.contains("Leave Process Thread!"));
}

} // namespace
