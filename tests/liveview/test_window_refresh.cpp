// The 300 ms refresh against the camera simulator, with the ticks driven by the test: the
// overlay follows the camera's objects, keeps what the operator placed within a pixel, and
// waits for an operator who is pointing into the view; raw-frame cameras are measured by
// the client; preset markers rebuild the overlay.
#include "CalibrationBlock.h"
#include "CamSim.h"
#include "DUZ_SDK_MT.h"
#include "LiveviewTestSupport.h"
#include "OpenglWidgetEx.h"
#include "ProgramSettings.h"
#include "QGraphicsItemStaticText.h"
#include "RtspPeerProcess.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <stdexcept>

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
    void play(int spots, const QStringList &more = {})
    {
        commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl"), spots, more));
        ASSERT_GT(commandPort, 0);
        f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
        ASSERT_TRUE(waitFor([&] {
            tick();
            QGraphicsItemFlagPoint *p = spot(scene(), 0);
            return p && p->hasResult() && spotCount(scene()) == spots;
        }));
    }
    // A shown window playing one spot, refreshed until its video holds the overlay's picture.
    void playUntilTheVideoHoldsTheOverlay()
    {
        f.window.visible = true;
        ASSERT_NO_FATAL_FAILURE(play(1));
        ASSERT_TRUE(waitFor([&] {
            tick();
            return !f.window.tile.overlayImage().isNull();
        })) << "the overlay never reached the video";
    }
    // One refresh tick, and the queued rebuild it may ask for (posted from this thread, so
    // the next turn of the event loop delivers it).
    void tick()
    {
        f.liveTick();
        f.c.UpdateTempData();
        QApplication::processEvents();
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

// The overlay drawn into the picture puts each item where the view shows it, also while the
// overlay dialog has never been shown: such a dialog keeps the scene rectangle of its first
// size (its resize events wait for the first show), and the items used to be drawn scaled by
// the ratio of the two sizes until the operator first pointed into the window.
TEST_F(WindowRefresh, TheOverlayInThePictureShowsEachItemWhereTheViewHasIt)
{
    f.window.dialog.scene()->setSceneRect(0, 0, 400, 300);
    f.window.visible = true;
    play(1);
    QImage overlay;
    ASSERT_TRUE(waitFor([&] {
        tick();
        overlay = f.window.tile.overlayImage();
        return !overlay.isNull();
    }));
    EXPECT_EQ(overlay.size(), QSize(640, 480));
    const auto inked = [&](QPoint at) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (qAlpha(overlay.pixel(at + QPoint(dx, dy))) > 128)
                    return true;
        return false;
    };
    const QPoint at = spot(scene(), 0)->pos().toPoint();
    EXPECT_TRUE(inked(at)) << "nothing drawn at the spot's place " << at.x() << "," << at.y();
    const QPoint scaled(at.x() * 640 / 400, at.y() * 480 / 300);
    EXPECT_FALSE(inked(scaled)) << "the spot drawn at " << scaled.x() << "," << scaled.y();
    f.c.StopVideo();
}

// The overlay is drawn into the picture again only when something it shows changed: the
// scene (also within the same tick), the outline setting every window's text follows, or the
// tile, which no longer shows the last one. Otherwise the tile keeps the picture it has.
TEST_F(WindowRefresh, TheOverlayIsDrawnAgainWhenWhatItShowsChanged)
{
    ASSERT_NO_FATAL_FAILURE(playUntilTheVideoHoldsTheOverlay());
    OpenglWidgetEx &tile = f.window.tile;
    const QPoint at = spot(scene(), 0)->pos().toPoint();
    const bool outline = bUSingOutlineText;
    auto label = [&]() -> QGraphicsItemStaticText & {
        for (QGraphicsItem *item : scene()->items())
            if (auto *text = dynamic_cast<QGraphicsItemStaticText *>(item))
                return *text;
        throw std::runtime_error("no label");
    };
    struct Case
    {
        const char *name;
        std::function<void()> change;
        bool drawnAgain;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"a label's name", [&] { label().setName(QStringLiteral("Zz9")); }, true},
        {"a label's name as wide as the last", [&] { label().setName(QStringLiteral("Zz8")); }, true},
        {"a label's name set again", [&] { label().setName(QStringLiteral("Zz8")); }, false},
        {"a label's colour", [&] { label().setColor(Qt::yellow); }, true},
        {"an item's colour", [&] { spot(scene(), 0)->setColor(Qt::green); }, true},
        {"the outline setting", [&] { bUSingOutlineText = !bUSingOutlineText; }, true},
        {"the tile cleared its overlay", [&] { tile.ClearOverlayImage(); }, true},
        {"the tile's picture reset", [&] { tile.ResetImage(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two quiet ticks first: whatever the camera's values changed is drawn by then.
        tick();
        tick();
        const qint64 before = tile.overlayImage().cacheKey();
        c.change();
        f.c.UpdateTempData(); // no turn of the event loop between the change and the tick
        const QImage after = tile.overlayImage();
        ASSERT_FALSE(after.isNull());
        EXPECT_EQ(after.cacheKey() != before, c.drawnAgain);
    }
    // The colour changed in the same tick is in the picture drawn then.
    const QImage overlay = tile.overlayImage();
    bool green = false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor px = overlay.pixelColor(at + QPoint(dx, dy));
            green = green || (px.green() > px.red() + 60 && px.green() > px.blue() + 60);
        }
    EXPECT_TRUE(green) << "no green at the spot " << at.x() << "," << at.y();
    bUSingOutlineText = outline;
    f.c.StopVideo();
}

// With the pointer over the window the dialog itself shows the overlay, and the video holds
// none; a dialog that closed under the pointer (Escape) leaves its picture to the video again.
TEST_F(WindowRefresh, TheVideoHoldsTheOverlayUnlessTheDialogShowsItUnderThePointer)
{
    ASSERT_NO_FATAL_FAILURE(playUntilTheVideoHoldsTheOverlay());
    OpenglWidgetEx &tile = f.window.tile;
    struct Case
    {
        const char *name;
        bool hovered, dialogShown;
        bool videoHoldsOverlay;
    };
    const Case cases[] = {
        {"pointer away", false, false, true},
        {"pointer over the window, the dialog shown", true, true, false},
        {"pointer over the window, the dialog closed", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.window.hovered = c.hovered;
        f.window.dialog.setVisible(c.dialogShown);
        tick();
        EXPECT_EQ(!tile.overlayImage().isNull(), c.videoHoldsOverlay);
    }
    f.window.hovered = false;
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

// A window that is not the active one gets no once-a-second panel work: its own refresh
// takes the camera's capacities, so its last spot is named as in the active window.
TEST_F(WindowRefresh, AnInactiveWindowNamesTheLastSpotOfTheCamerasCapacity)
{
    commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl"), 3));
    ASSERT_GT(commandPort, 0);
    f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
    ASSERT_TRUE(waitFor([&] {
        f.c.UpdateTempData();
        spin(20); // poll interval of the bounded wait
        QGraphicsItemFlagPoint *p = spot(scene(), 2);
        return p && p->hasResult() && spotCount(scene()) == 3;
    }));
    EXPECT_EQ(scene()->objectCount()->points, 3);
    EXPECT_EQ(spot(scene(), 0)->label()->name(), QStringLiteral("Sp1"));
    EXPECT_EQ(spot(scene(), 1)->label()->name(), QStringLiteral("Sp2"));
    EXPECT_EQ(spot(scene(), 2)->label()->name(), QStringLiteral("Blackbody"));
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

TEST_F(WindowRefresh, TheRangeAndLensPartReachesThePanelRecord)
{
    MT_IMG_INFO info{};
    MtObjectCount count;
    MT_STALL_LENS_INFO lens{};
    EXPECT_FALSE(f.c.initMtInfo(info, count, lens)) << "no session runs yet";

    play(1, {"--udp-ranges", "2:-20/150,100/650,300/1500", "--udp-lens", "25mm,13mm"});
    ASSERT_TRUE(waitFor([&] { return f.c.initMtInfo(info, count, lens) && lens.StallNum == 3; }));
    EXPECT_EQ(lens.StallNo, 2);
    EXPECT_EQ(lens.LensNum, 2);
    const int16_t low[] = {-200, 1000, 3000}, high[] = {1500, 6500, 15000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lens.StallMinX10[i], low[i]) << i;
        EXPECT_EQ(lens.StallMaxX10[i], high[i]) << i;
    }
    EXPECT_EQ(lens.lensName(0), "25mm");
    EXPECT_EQ(lens.lensName(1), "13mm");
    EXPECT_EQ(info.stResolution[RESOLUTION_TYPE_DIGITAL].x, 640);
    EXPECT_TRUE(count.valid());
    f.c.StopVideo();
}

// Markers the camera reported for a preset replace the overlay; nothing happens while it
// reported none.
TEST_F(WindowRefresh, TheCamerasPresetMarkersRebuildTheOverlay)
{
    play(1);
    HaiSiTcpThead *channel = f.c.pyranoThread()->GetHaiSiTcpThead();
    emit channel->signal_queue_DevicePresetMarkers();
    spin(200); // negative check: with no markers reported the overlay stays as it is
    ASSERT_EQ(spotCount(scene()), 1);
    EXPECT_EQ(spot(scene(), 0)->pos().toPoint(), QPoint(100, 80));

    PresetMarkers markers;
    markers.preset = 3;
    for (const QPoint &at : {QPoint(20, 30), QPoint(700, 30), QPoint(600, 400)}) {
        PointInfo p;
        p.index = int(markers.vecPointInfo.size()) + 4;
        p.spot.stPt = {uint16_t(at.x()), uint16_t(at.y())};
        p.spot.CtrlFlag = 1;
        markers.vecPointInfo.push_back(p);
    }
    RectInfo box;
    box.index = 1;
    box.box.TopLeft = {10, 20};
    box.box.DownRight = {110, 70};
    box.box.CtrlFlag = 1;
    markers.vecRectInfo.push_back(box);
    channel->storeDevicePresetMarkers(markers);
    ASSERT_TRUE(waitFor([&] { return spot(scene(), 4) != nullptr; }));

    EXPECT_EQ(spotCount(scene()), 2) << "the spot outside the 640 x 480 picture is left out";
    EXPECT_EQ(spot(scene(), 0), nullptr);
    EXPECT_EQ(spot(scene(), 4)->pos().toPoint(), QPoint(20, 30));
    EXPECT_EQ(spot(scene(), 6)->pos().toPoint(), QPoint(600, 400));
    std::vector<PointInfo> points;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> rects;
    scene()->getMeasureItems(points, lines, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].index, 1);
    EXPECT_EQ(rects[0].box.TopLeft.x, 10);
    EXPECT_EQ(rects[0].box.DownRight.y, 70);
    EXPECT_TRUE(f.c.pyranoThread()->IsMtObjectsChanged());
    f.c.StopVideo();
}

// A camera whose picture arrives as raw frames over its session: the spot the operator
// placed is measured with the library on the session's frame, from the tick after the
// overlay's capacities became 10.
TEST_F(WindowRefresh, ARawFrameCameraIsMeasuredByTheClient)
{
    const QString calibration = dir.filePath("cal.bin");
    const QByteArray block = SessionTest::writeCalibrationBlock(calibration);
    ASSERT_FALSE(block.isEmpty());
    commandPort = sim.startCommand({"--record", dir.filePath("cam.jsonl"), "--udp-raw", "1000000", "--udp-raw-rate",
                                    "10", "--udp-calibration", calibration});
    ASSERT_GT(commandPort, 0);
    PtrDeviceData device = makeDevice(0, commandPort);
    device->deviceType = 7;
    f.c.startPlay(request(peer.port(), device));
    PyranoThread *s = f.c.pyranoThread();
    ASSERT_TRUE(waitFor([&] {
        return f.c.isRawStreamMode() && s->IsConnected() && s->HasNewMtData() && s->GetRawFrameSize().first > 0
               && !s->GetMtParamData().isEmpty();
    }));
    scene()->AddPointInfo(0, 100, 80);
    ASSERT_EQ(scene()->objectCount()->points, 0);

    f.c.UpdateTempData();
    EXPECT_EQ(scene()->objectCount()->points, 10);
    EXPECT_EQ(scene()->objectCount()->lines, 10);
    EXPECT_EQ(scene()->objectCount()->rects, 10);
    EXPECT_FALSE(spot(scene(), 0)->hasResult()) << "no values in the tick that sets the capacities";

    f.c.UpdateTempData();
    QGraphicsItemFlagPoint *p = spot(scene(), 0);
    ASSERT_TRUE(p->hasResult());
    // The library on the session's frame: the camera's frames differ in their first two
    // pixels only, so the pixel under the spot is the same in every frame.
    const QByteArray frame = s->GetStoredRawFrame();
    const QPair<int, int> size = s->GetRawFrameSize();
    ASSERT_EQ(size, qMakePair(640, 480));
    ASSERT_GE(frame.size(), 640 * 480 * 2);
    const int16_t gray = qFromLittleEndian<qint16>(frame.constData() + 2 * (80 * 640 + 100));
    std::vector<uint8_t> memory(static_cast<size_t>(qj_MTLibGetNeedMemSize()));
    void *lib = nullptr;
    const QByteArray param = s->GetMtParamData();
    ASSERT_EQ(qj_MTLibOpen(&lib, memory.data(), uint32_t(memory.size()),
                           reinterpret_cast<const MtParamData *>(param.constData())),
              1);
    float expected = 0;
    qj_MTLibGrayToTemper(lib, &expected, gray);
    qj_MTLibClose(lib);
    EXPECT_EQ(p->result().Gray, gray);
    EXPECT_FLOAT_EQ(p->result().Temper, expected);
    f.c.StopVideo();
}

} // namespace
