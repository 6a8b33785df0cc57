// The measurement log's sample of a kind-1 session against the camera simulator's demo
// camera: taken on another thread while the packets arrive (as the hub's hand-over does),
// each sample is one packet's image information field for field, each section is taken once,
// and a camera that stops sending gives no more samples.

#include "Kind1Session.h"
#include "PyranoThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

// The demo camera's values of packet `seq` (tests/sim/camsim/image_series.py).
void expectPacketValues(const MT_IMG_INFO &i)
{
    const int seq = int(i.MaxGray) - 9000;
    ASSERT_GE(seq, 0);
    ASSERT_LT(seq, 1000);
    SCOPED_TRACE(seq);
    EXPECT_FLOAT_EQ(i.MaxTemper, 42.0f - 0.25f * float(seq % 8));
    EXPECT_FLOAT_EQ(i.MinTemper, 18.0f + 0.125f * float(seq % 8));
    EXPECT_FLOAT_EQ(i.AvgTemper, 26.0f + 0.0625f * float(seq % 16));
    EXPECT_EQ(int(i.MinGray), 3000 + (seq * 3) % 1000);
    EXPECT_EQ(int(i.AvgGray), 5000 + (seq * 7) % 1000);
    EXPECT_EQ(int(i.stMaxPt.x), 100 + seq % 100);
    EXPECT_EQ(int(i.stMaxPt.y), 50 + seq % 60);
    EXPECT_EQ(int(i.stMinPt.x), 10 + seq % 50);
    EXPECT_EQ(int(i.stMinPt.y), 200 + seq % 40);
    EXPECT_EQ(int(i.stMtPara.Hum), 45);
    EXPECT_FLOAT_EQ(i.stMtPara.Emissivity, 0.95f);
    EXPECT_FLOAT_EQ(i.stMtPara.BKTemper, 23.0f);
    EXPECT_EQ(i.stMtPara.ObjDistX10, 30u);
    EXPECT_FLOAT_EQ(i.ftTransCoff, 1.0f);
}

TEST(SessionLogSample, EachSectionOnceWithThePacketsValuesAndNoneAfterTheStreamStops)
{
    Kind1Session k;
    ASSERT_NO_FATAL_FAILURE(k.start({"--udp-demo-objects", "3,1,1", "--udp-realinfo-count", "60",
                                     "--udp-realinfo-rate", "100"}));
    MT_IMG_INFO none{};
    EXPECT_FALSE(k.session.TakeLogSample(nullptr));

    std::atomic<bool> stop{false};
    std::vector<MT_IMG_INFO> taken;
    std::thread handOver([&] {
        while (!stop.load()) {
            MT_IMG_INFO info{};
            if (k.session.TakeLogSample(&info))
                taken.push_back(info);
            std::this_thread::yield();
        }
    });
    const bool done = waitFor(
        [&] {
            for (const QJsonObject &r : CamSim::records(k.rec))
                if (r.value("link").toString() == "udp" && r.value("kind").toString() == "done")
                    return true;
            return false;
        },
        60000);
    // The last packets may still be on their way: wait until the session has read them all.
    MT_IMG_INFO last{};
    waitFor([&] { return k.session.udpStats().datagrams >= 60; }, 20000);
    stop = true;
    handOver.join();
    ASSERT_TRUE(done);
    ASSERT_FALSE(taken.empty());
    for (const MT_IMG_INFO &info : taken)
        ASSERT_NO_FATAL_FAILURE(expectPacketValues(info));
    // Every sample is a section of its own: packet numbers only grow.
    for (size_t n = 1; n < taken.size(); ++n)
        EXPECT_GT(int(taken[n].MaxGray), int(taken[n - 1].MaxGray));

    // What was left is taken once, the last packet's; the stopped stream gives nothing more.
    const bool left = k.session.TakeLogSample(&last);
    EXPECT_EQ(int((left ? last : taken.back()).MaxGray), 9000 + 59);
    EXPECT_FALSE(k.session.TakeLogSample(&none));
    k.session.stopSession();
    EXPECT_FALSE(k.session.TakeLogSample(&none));
}

} // namespace
