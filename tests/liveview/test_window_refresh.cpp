// The 300 ms refresh against the camera simulator, with the ticks driven by the test: the
// overlay follows the camera's objects, keeps what the operator placed within a pixel, and
// waits for an operator who is pointing into the view.
#include "CamSim.h"
#include "LiveviewTestSupport.h"
#include "RtspPeerProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

class WindowRefresh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!privateNetwork)
            GTEST_SKIP() << "no network namespace (needs root)";
        ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--width", "640", "--height", "480",
                                "--no-audio"}))
            << peer.error().toStdString();
    }
    void play(int spots)
    {
        commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl"), spots));
        ASSERT_GT(commandPort, 0);
        f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
        ASSERT_TRUE(waitFor([&] {
            tick();
            QGraphicsItemFlagPoint *p = spot(scene(), 0);
            return p && p->hasResult() && spotCount(scene()) == spots;
        }));
    }
    // One refresh tick, and the queued rebuild it may ask for.
    void tick()
    {
        f.liveTick();
        f.c.UpdateTempData();
        spin(20);
    }
    QGraphicsSceneDraw *scene() { return f.c.overlayScene(); }

    RtspPeerProcess peer;
    QTemporaryDir dir;
    CamSim sim;
    int commandPort = 0;
    Fixture f{1, QSize(640, 480), 0};
};

TEST_F(WindowRefresh, AnItemOnePixelOffIsKeptAndMeasuredThreePixelsOffIsReplaced)
{
    play(1);
    QGraphicsItemFlagPoint *p = spot(scene(), 0);
    EXPECT_EQ(p->pos().toPoint(), QPoint(100, 80));
    EXPECT_FLOAT_EQ(p->result().Temper, 36.5f);

    struct Case
    {
        QPoint placed;
        QPoint after;
    };
    const Case cases[] = {{{101, 80}, {101, 80}}, {{100, 79}, {100, 79}}, {{101, 81}, {101, 81}},
                          {{103, 80}, {100, 80}}, {{100, 83}, {100, 80}}};
    for (const Case &c : cases) {
        spot(scene(), 0)->setItemPos(c.placed);
        scene()->clearResultFlags();
        for (int i = 0; i < 3; ++i)
            tick();
        QGraphicsItemFlagPoint *now = spot(scene(), 0);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(spotCount(scene()), 1);
        EXPECT_EQ(now->pos().toPoint(), c.after) << c.placed.x() << "," << c.placed.y();
        EXPECT_TRUE(now->hasResult()) << c.placed.x() << "," << c.placed.y();
        EXPECT_FLOAT_EQ(now->result().Temper, 36.5f);
    }
    f.c.StopVideo();
}

TEST_F(WindowRefresh, AnItemTheCameraLacksGoesWithTheOperatorsColoursKept)
{
    play(2);
    spot(scene(), 0)->setColor(Qt::green);
    spot(scene(), 1)->setColor(Qt::blue);

    // Not pointing into the view: the next tick rebuilds to exactly the camera's spots.
    scene()->AddPointInfo(2, 300, 300);
    ASSERT_EQ(spotCount(scene()), 3);
    tick();
    ASSERT_EQ(spotCount(scene()), 2);
    EXPECT_EQ(spot(scene(), 0)->chosenColor(), QColor(Qt::green));
    EXPECT_EQ(spot(scene(), 1)->chosenColor(), QColor(Qt::blue));
    EXPECT_EQ(spot(scene(), 0)->pos().toPoint(), QPoint(100, 80));

    // Pointing into the view: the item stays until more than 4000 ms of idle ticks.
    scene()->setCursorInsideTest([] { return true; });
    scene()->setHoverState(1);
    ASSERT_EQ(scene()->hoverState(), 1);
    scene()->AddPointInfo(2, 300, 300);
    for (int i = 1; i <= 14; ++i) {
        tick();
        EXPECT_EQ(spotCount(scene()), 3) << "tick " << i;
    }
    EXPECT_EQ(scene()->hoverState(), 0);
    tick();
    EXPECT_EQ(spotCount(scene()), 2);
    EXPECT_EQ(spot(scene(), 1)->chosenColor(), QColor(Qt::blue));
    f.c.StopVideo();
}

TEST_F(WindowRefresh, AStoppedSessionOnlyClearsTheResults)
{
    play(1);
    f.c.StopVideo();
    QGraphicsItemFlagPoint *p = spot(scene(), 0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->hasResult());
    scene()->AddPointInfo(1, 200, 200);
    tick();
    EXPECT_FALSE(p->hasResult());
    EXPECT_EQ(spotCount(scene()), 2); // nothing compared, nothing rebuilt
}

} // namespace
