// Live-view controller: palettes to the active window, drawing tools to every overlay and the
// two-window position correction, on the real page.
#include "ControllerPageSupport.h"
#include "GuiSettingsFile.h"
#include "ProgramSettings.h"
#include "CaptureFileNames.h"
#include "LogCapture.h"
#include "OpenglWidgetEx.h"
#include "QGraphicsSceneDraw.h"
#include "VideoWindowView.h"

#include <QDirIterator>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace ControllerTest;

namespace {

// The call runs once, while the globals are initialised, and its result is kept so that each SetUp
// can report a failure with a message; no test is running yet at this point to assert in.
const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

struct CommandFixture : PageFixture
{
    void SetUp() override
    {
        // A fatal assertion returns from this SetUp before the page is built, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        for (int i = 0; i < 4; ++i) {
            const QString ip = QStringLiteral("127.0.0.%1").arg(11 + i);
            map.insert(ip, device(ip, port()));
        }
        control->setManagedDevices(map);
    }
    QString ip(int i) const { return QStringLiteral("127.0.0.%1").arg(11 + i); }
    // The palette the window's camera session holds for its picture and its camera; the
    // session shows its image record while the window takes raw frames.
    int palette(int i) const
    {
        // Although the method is const, it changes the window: the decoder is left in raw stream
        // mode after the query.
        ctl(i)->decoder()->SetRawStreamMode(true);
        // The braces zero the record, so fields that the query does not fill read as 0 and not as
        // indeterminate values.
        MT_IMG_INFO info{};
        ctl(i)->pyranoThread()->GetImgInfo(&info);
        return int(info.enColorRule);
    }
};

TEST_F(CommandFixture, PalettesReachOnlyTheActiveWindow)
{
    // Each row pairs a palette slot with the colour rule number the camera session must report
    // afterwards. The numbers run from 0 to 14 without a gap.
    const struct
    {
        void (WOP_control::*slot)();
        int index;
    } table[] = {
        {&WOP_control::SetRulerBlackHot, 0},     {&WOP_control::SetRulerWhiteHot, 1},
        {&WOP_control::SetRulerIron, 2},         {&WOP_control::SetRulerRainbow, 3},
        {&WOP_control::SetRulerLava, 4},         {&WOP_control::SetRulerRainbowHC, 5},
        {&WOP_control::SetRulerMoltenMetal, 6},  {&WOP_control::SetRulerBlueRed, 7},
        {&WOP_control::SetRulerAmber, 8},        {&WOP_control::SetRulerAmberReversal, 9},
        {&WOP_control::SetRulerArctic, 10},      {&WOP_control::SetRulerHighContrast, 11},
        {&WOP_control::SetRulerGrayReversal, 12}, {&WOP_control::SetRulerHTRed, 13},
        {&WOP_control::SetRulerLTBlue, 14},
    };
    for (int i = 0; i < 4; ++i)
        control->playDeviceToWnd(ip(i), i);
    control->SetRulerLava(); // window 0 is active
    // The value read from window 1 becomes the expected one for windows 1 to 3, so the test relies
    // on the three starting with the same palette, whichever that is.
    const int others = palette(1);
    // Window 0 has just been set to 4. Finding 4 in window 1 as well would mean the command had
    // spread, and the loop below would compare against a wrong reference.
    ASSERT_NE(others, 4);
    for (const auto &row : table) {
        SCOPED_TRACE(row.index);
        (control->*row.slot)();
        EXPECT_EQ(palette(0), row.index);
        EXPECT_EQ(palette(1), others);
        EXPECT_EQ(palette(2), others);
        EXPECT_EQ(palette(3), others);
    }
    // The loop leaves window 0 on 14; going back to 2 shows that a palette can be chosen again
    // after others.
    control->SetRulerIron();
    EXPECT_EQ(palette(0), 2);
    EXPECT_EQ(palette(3), others);
}

TEST_F(CommandFixture, ToolsSwitchEveryOverlay)
{
    // The rows end with the hand, so that is the tool still selected when the test finishes.
    const struct
    {
        void (WOP_control::*slot)();
        int tool;
    } table[] = {{&WOP_control::SelectPoint, DrawSpot}, {&WOP_control::SelectLine, DrawLine},
                 {&WOP_control::SelectRect, DrawBox},   {&WOP_control::SelectCircle, DrawCircle},
                 {&WOP_control::SelectHand, DrawHand}};
    for (const auto &row : table) {
        (control->*row.slot)();
        // The tool is a static member shared by all scenes, which is why a single comparison per
        // row stands for every overlay.
        EXPECT_EQ(QGraphicsSceneDraw::DrawTool, row.tool);
    }
}

TEST_F(CommandFixture, CaptureAllSavesOnePicturePerStartedWindow)
{
    QTemporaryDir root;
    // The picture path is a global that outlives the fixture, so the old value is kept here and
    // put back at the end, before the temporary directory goes.
    const QString savedRoot = defaultImgPath;
    defaultImgPath = root.path();
    page->resize(1600, 1000);
    page->show();
    QApplication::processEvents();
    // The capture has to exist before the first play request, because the play threads may log
    // their device type as soon as they start.
    LogCapture started;
    // Window 2 stays idle and must therefore be missing from the saved pictures.
    for (int i : {0, 1, 3})
        control->playDeviceToWnd(ip(i), i);
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::darkRed);
    for (int i = 0; i < 4; ++i) {
        // Index 2 passes at once, since its play thread is never started and waiting for it would
        // run into the timeout.
        ASSERT_TRUE(LiveviewTest::waitFor([&] { return i == 2 || ctl(i)->playThread().isRunning(); }));
        // Past the play threads' decoder resets: each logs its device type right after, and
        // the signals sent before that are handled.
        ASSERT_TRUE(LiveviewTest::waitFor([&] { return started.count("Device Type: ") >= 3; }, 20000))
            << "the three play threads did not reset their decoders within 20 s";
        QApplication::processEvents();
        OpenglWidgetEx *tile = ctl(i)->videoWindow()->videoTile();
        // Window 2 is given the picture too. Its absence from the result then comes from the
        // window not being started, not from an empty tile.
        tile->SetImage(frame);
        tile->show(); // as the first frame shows it
        tile->repaint(); // the saved picture is the painted one
    }
    // A second capture begins here so that the count covers the command alone and nothing logged
    // while the windows started.
    LogCapture log;
    control->slot_CaptureAllImage();
    EXPECT_EQ(log.count("slot_CaptureAllImage ------------------ "), 1);
    QStringList saved;
    for (QDirIterator it(root.path(), {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        saved << QFileInfo(it.next()).fileName().section('-', 0, 0);
    // The directory iterator promises no order, so the names are sorted before the comparison.
    // Comparing whole lists also catches a second picture of the same camera.
    saved.sort();
    EXPECT_EQ(saved, (QStringList{ip(0), ip(1), ip(3)}));
    defaultImgPath = savedRoot;
}

// jq reads the saved settings back, as an operator's script would.
double jqNumber(const QByteArray &json, const QString &key)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("gui.json"));
    f.open(QIODevice::WriteOnly);
    f.write(json);
    // Closing flushes the buffered bytes to disk; jq opens the file by name and would otherwise
    // see it incomplete.
    f.close();
    QProcess jq;
    jq.start("jq", {"-r", QStringLiteral("[.. | objects | select(has(\"%1\")) | .%1][0]").arg(key), f.fileName()});
    jq.waitForFinished(30000);
    return QString::fromUtf8(jq.readAllStandardOutput()).trimmed().toDouble();
}

struct CorrectFixture : CommandFixture
{
    void SetUp() override
    {
        CommandFixture::SetUp();
        page->resize(1600, 1000);
        page->show();
        QApplication::processEvents();
        for (int i = 0; i < 4; ++i) {
            control->playDeviceToWnd(ip(i), i);
        }
        // The frame size a first frame would bring, once each play thread has reset its decoder.
        for (int i = 0; i < 4; ++i) {
            // The windows of a pair get different frame sizes, 640 by 480 for the even one and
            // 1280 by 960 for the odd one, so the two pictures do not share one pixel grid.
            const int w = i % 2 ? 1280 : 640, h = i % 2 ? 960 : 480;
            RtpDecodeh264 *d = ctl(i)->decoder();
            ASSERT_TRUE(LiveviewTest::waitFor([&] { return ctl(i)->playThread().isRunning(); }));
            ASSERT_TRUE(LiveviewTest::waitFor([&] {
                // The size is applied again in each round. It counts as settled once it is still
                // there after the 50 ms pause.
                d->ApplyFrameSize(w, h);
                LiveviewTest::spin(50); // poll interval: a play thread's decoder reset may undo the size
                return d->FrameWidth() == w;
            }));
        }
        s_wnd1Enable = false;
        s_wnd3Enable = false;
        // The value -7 marks a setting as untouched. The spots used in these tests increase in
        // both directions in both windows, so a computed scale is positive and cannot be mistaken
        // for it.
        s_wnd1a1 = s_wnd1b1 = s_wnd1a2 = s_wnd1b2 = -7.0;
        s_wnd3a1 = s_wnd3b1 = s_wnd3a2 = s_wnd3b2 = -7.0;
        // Starting the windows may already have been recorded; clearing leaves maps() with what
        // the test itself causes.
        for (int i = 0; i < 4; ++i)
            ctl(i)->calls.clear();
    }
    void spots(int window, QPointF one, QPointF two)
    {
        QGraphicsSceneDraw *scene = ctl(window)->overlayScene();
        // Old spots go first, so that indexes 0 and 1 are exactly the pair given here.
        scene->deleteAllItem();
        scene->AddPointInfo(0, one.x(), one.y());
        scene->AddPointInfo(1, two.x(), two.y());
    }
    QStringList maps(int window)
    {
        QStringList v;
        for (const QString &c : ctl(window)->calls)
            if (c.startsWith("setTileMapPos"))
                v << c;
        return v;
    }
};

TEST_F(CorrectFixture, SpotsOneAndTwoGiveTheMappingOfThePair)
{
    spots(0, {40, 30}, {200, 150});
    spots(1, {50, 45}, {260, 180});
    QPoint a1, a2, b1, b2;
    ASSERT_TRUE(ctl(0)->spotPairImagePos(a1, a2));
    ASSERT_TRUE(ctl(1)->spotPairImagePos(b1, b2));
    // The mapping divides by these differences, so the first window's spots must differ in both x
    // and y.
    ASSERT_NE(a1.x(), a2.x());
    ASSERT_NE(a1.y(), a2.y());
    control->slot_CorrectPos();

    // The mapping is b = s * a + o on each axis. If the image positions equalled the spots, x
    // would give 210 / 160 = 1.3125 with offset 50 - 52.5 = -2.5, and y 135 / 120 = 1.125 with
    // offset 11.25. The cast keeps the integer coordinates from dividing as integers.
    const double sx = double(b2.x() - b1.x()) / (a2.x() - a1.x());
    const double ox = b1.x() - sx * a1.x();
    const double sy = double(b2.y() - b1.y()) / (a2.y() - a1.y());
    const double oy = b1.y() - sy * a1.y();
    const QByteArray json = guiSettingsFileBytes();
    // In the setting names, a is the scale and b the offset; 1 stands for x and 2 for y.
    EXPECT_NEAR(jqNumber(json, "s_wnd1a1"), sx, 1e-6);
    EXPECT_NEAR(jqNumber(json, "s_wnd1b1"), ox, 1e-6);
    EXPECT_NEAR(jqNumber(json, "s_wnd1a2"), sy, 1e-6);
    EXPECT_NEAR(jqNumber(json, "s_wnd1b2"), oy, 1e-6);
    // The saved points are the second window's image positions. They are whole numbers, so they
    // are compared exactly.
    EXPECT_EQ(jqNumber(json, "wnd1Pt0x"), b1.x());
    EXPECT_EQ(jqNumber(json, "wnd1Pt0y"), b1.y());
    EXPECT_EQ(jqNumber(json, "wnd1Pt1x"), b2.x());
    EXPECT_EQ(jqNumber(json, "wnd1Pt1y"), b2.y());
    EXPECT_TRUE(s_wnd1Enable);
    // The first window of the pair is the reference and gets the identity, scale 1 and offset 0 on
    // both axes; the computed mapping goes to the second.
    EXPECT_EQ(maps(0), (QStringList{"setTileMapPos 1 0 1 0 0"}));
    EXPECT_EQ(maps(1), (QStringList{QStringLiteral("setTileMapPos %1 %2 %3 %4 1")
                                        .arg(float(sx)).arg(float(ox)).arg(float(sy)).arg(float(oy))}));
    // Windows 2 and 3 have no spots: their pair is left alone.
    EXPECT_FALSE(s_wnd3Enable);
    EXPECT_TRUE(maps(2).isEmpty());
    EXPECT_TRUE(maps(3).isEmpty());
}

TEST_F(CorrectFixture, EqualHeightsOrAnIdleWindowChangeNothing)
{
    // The height difference is 100 - 100 = 0, so no vertical scale exists, although the x
    // positions alone would do. One unusable axis must block the whole correction.
    spots(0, {40, 100}, {200, 100}); // same y in the first window
    spots(1, {50, 45}, {260, 180});
    control->slot_CorrectPos();
    EXPECT_FALSE(s_wnd1Enable);
    EXPECT_EQ(s_wnd1a1, -7.0);
    EXPECT_TRUE(maps(0).isEmpty());
    EXPECT_TRUE(maps(1).isEmpty());

    // The first window's spots are usable again, so the idle partner is what must stop the
    // correction this time.
    spots(0, {40, 30}, {200, 150});
    control->CloseAllVideo();
    control->playDeviceToWnd(ip(0), 0); // window 1 idle
    control->slot_CorrectPos();
    EXPECT_FALSE(s_wnd1Enable);
    EXPECT_TRUE(maps(0).isEmpty());
}

TEST_F(CorrectFixture, TheSecondPairSetsItsOwnSettingsOnly)
{
    spots(2, {40, 30}, {200, 150});
    spots(3, {50, 45}, {260, 180});
    control->slot_CorrectPos();
    EXPECT_TRUE(s_wnd3Enable);
    EXPECT_NE(s_wnd3a1, -7.0);
    const QByteArray json = guiSettingsFileBytes();
    // The file is compared with the live globals, which tests the saving; the arithmetic is
    // covered by the first pair's test.
    EXPECT_NEAR(jqNumber(json, "s_wnd3a1"), s_wnd3a1, 1e-9);
    EXPECT_NEAR(jqNumber(json, "s_wnd3b2"), s_wnd3b2, 1e-9);
    EXPECT_FALSE(s_wnd1Enable);
    EXPECT_EQ(s_wnd1a1, -7.0);
    EXPECT_EQ(maps(2), (QStringList{"setTileMapPos 1 0 1 0 0"}));
    EXPECT_EQ(maps(3).size(), 1);
}

} // namespace
