// The video tile offscreen: what each paint draws (picture, polygons, people with their
// temperatures, the cross, the overlay), the delay ring, the levels and the alarm signals
// it derives, and the bounds of its storage.
#include "TileTestSupport.h"

#include "FaceBoxSettings.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"
#include "ViewSwitches.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TileTest;

namespace {

// The colours are compared exactly. The grey of the default picture differs from all the drawing
// colours, so a pixel in one of them must have been drawn.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kAmber(255, 193, 37);
const QColor kGreen(0, 255, 0);
const QColor kGrey(60, 60, 60);

class VideoTile : public ::testing::Test
{
protected:
    // The tile reads global settings and switches, so each test starts from the defaults. The
    // cross is also switched off in TearDown, which spares tests outside this fixture.
    void SetUp() override
    {
        resetProgramSettings();
        FaceBoxSettings::resetToDefaults();
        crossCursorEnabled = false;
    }
    void TearDown() override { crossCursorEnabled = false; }

    // Shows a picture on a tile of the picture's own size and paints it once.
    QImage paint(OpenglWidgetEx &tile, int w, int h, QColor c = kGrey)
    {
        // With the tile as large as the picture, one picture pixel is one tile pixel, so the tests
        // can give positions in picture coordinates. The common RGB32 format makes the results
        // comparable pixel by pixel.
        const std::vector<uint8_t> rgb = solid(w, h, c);
        tile.resize(w, h);
        tile.SetRgbFrame(rgb.data(), 1, w, h);
        return tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    TempAppDir appDir;
};

TEST(TempPointRecord, ReadsTheBytesTheTileUses)
{
    // The bytes start with a different value each, so a field read from the wrong offset gives a
    // wrong number and not a lucky match.
    uint8_t b[28];
    for (int i = 0; i < 28; ++i)
        b[i] = uint8_t(0xA0 + i);
    // Little-endian, low byte first: 0x34, 0x12 is read as 0x1234.
    b[0] = 0x34, b[1] = 0x12, b[6] = 0xFF, b[7] = 0xFF;
    b[12] = 0x66, b[13] = 0x66, b[14] = 0x14, b[15] = 0x42; // 37.1f
    b[20] = 0;
    const TempPoint t = TempPoint::fromBytes(b);
    EXPECT_EQ(t.left, 0x1234);
    EXPECT_EQ(t.bottom, 0xFFFF);
    EXPECT_FLOAT_EQ(t.temperature, 37.1f);
    EXPECT_EQ(t.valid, 0);
    // Byte 27 is the last of the record. Reading it as reserved2[6] pins down that this field
    // starts at byte 21.
    EXPECT_EQ(TempPoint::fromBytes(b).reserved2[6], 0xA0 + 27);
}

TEST_F(VideoTile, PaintsBlackWithoutAPictureAndRaisesNoSignal)
{
    OpenglWidgetEx tile;
    SignalLog log(tile);
    tile.resize(40, 30);
    const QImage img = tile.grab().toImage();
    EXPECT_EQ(px(img, 20, 15).rgb(), QColor(0, 0, 0).rgb());
    // Without a picture not even io(false) is sent, unlike a paint that has a picture but no
    // people.
    EXPECT_TRUE(log.names.isEmpty());

    // A picture with no data clears the one shown.
    std::vector<uint8_t> rgb = solid(40, 30, kGrey);
    tile.SetRgbFrame(rgb.data(), 1, 40, 30);
    EXPECT_EQ(px(tile.grab().toImage(), 20, 15).rgb(), kGrey.rgb());
    tile.SetRgbFrame(nullptr, 1, 40, 30);
    EXPECT_EQ(px(tile.grab().toImage(), 20, 15).rgb(), QColor(0, 0, 0).rgb());
    // A width of 0 counts as no picture either: GetImage must still have nothing to hand out.
    tile.SetRgbFrame(rgb.data(), 1, 0, 30);
    QImage out;
    EXPECT_FALSE(tile.GetImage(out));
}

TEST_F(VideoTile, KnownSceneIsDrawnInLayers)
{
    OpenglWidgetEx tile;
    SignalLog log(tile);
    crossCursorEnabled = true;
    // The frame size equals the picture size, so markers and points are drawn unscaled.
    tile.SetFrameSize(384, 288);
    const MT_POLYGON polys[] = {polygon({{20, 20}, {120, 20}, {120, 100}, {20, 100}}),
                                polygon({{300, 20}, {370, 20}, {335, 90}})};
    tile.SetMarkers(polys, 2);
    const TempPoint points[] = {point(120, 150, 160, 200, 36.9f), point(200, 170, 240, 220, 37.2f),
                                point(260, 170, 300, 220, 37.6f)};
    tile.SetTempPoints(points, 3);

    const QImage img = paint(tile, 384, 288);
    // Polygon edges blue, insides untouched.
    EXPECT_TRUE(near(img, 70, 20, 1, kBlue));
    EXPECT_TRUE(near(img, 120, 60, 1, kBlue));
    EXPECT_TRUE(near(img, 335, 50, 1, kGrey));
    EXPECT_EQ(px(img, 70, 60).rgb(), kGrey.rgb());
    // A point on the slanted edge from (300, 20) to (335, 90): halfway down, at y 55, x is 317.5.
    EXPECT_TRUE(near(img, 317, 55, 1, kBlue));
    // Boxes in the colours of their levels.
    EXPECT_TRUE(near(img, 120, 180, 1, kGreen));
    EXPECT_TRUE(near(img, 200, 200, 1, kAmber));
    EXPECT_TRUE(near(img, 260, 200, 1, kRed));
    // Guards against one colour for all: the amber box must not take on the red of the most severe
    // person.
    EXPECT_FALSE(near(img, 200, 200, 1, kRed));
    // The label background of the 36.9 point (120..189 x 125..149) lies under the cross,
    // which is drawn later: its centre pixel (191, 143) and the arm above it are red.
    const int cx = (384 - 1) / 2, cy = (288 - 1) / 2;
    EXPECT_TRUE(near(img, cx, cy - 10, 1, kRed));
    EXPECT_TRUE(near(img, cx + 10, cy, 1, kRed));
    EXPECT_TRUE(near(img, cx - 12, cy, 1, kRed));
    // The most severe level is 0; with the defaults every signal is off.
    EXPECT_EQ(log.names, QStringList({"sound(false)", "io(false)"}));

    // The overlay is drawn over everything, but the saved (annotated) picture has none.
    QImage overlay(384, 288, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the drawing is finished before the
    // overlay is handed over.
    QPainter(&overlay).fillRect(QRect(cx - 20, cy - 20, 40, 40), QColor(255, 0, 255));
    tile.SetOverlayImage(overlay);
    const QImage withOverlay = tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(px(withOverlay, cx, cy - 10).rgb(), QColor(255, 0, 255).rgb());
    // The overlay is transparent outside its 40x40 square, so the polygon edge must still show
    // through there.
    EXPECT_TRUE(near(withOverlay, 70, 20, 1, kBlue));
    QTemporaryDir dir;
    ASSERT_TRUE(tile.SaveImage(dir.filePath("a.png")));
    const QImage saved = QImage(dir.filePath("a.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(near(saved, cx, cy - 10, 1, kRed));
    EXPECT_EQ(countColour(saved, QColor(255, 0, 255)), 0);
    tile.ClearOverlayImage();
    EXPECT_EQ(countColour(tile.grab().toImage().convertToFormat(QImage::Format_RGB32), QColor(255, 0, 255)), 0);
}

// The decoder hands the tile 32-bit pictures (B, G, R, 255), which it paints without a
// conversion; any other producer hands 24-bit RGB. The same picture must look the same
// either way: on a tile of its size and stretched, bare and under markers, people with their
// labels and the cross, with and without the delay ring; what the tile hands out and saves
// is the 24-bit picture, byte for byte.
TEST_F(VideoTile, ThirtyTwoBitPicturesShowAndSaveAsTheirRgbPicture)
{
    // 701x523 is no whole multiple of 384x288 and has other proportions, so the scaling has to
    // interpolate differently in each direction.
    const struct
    {
        const char *name;
        QSize tile;
        bool annotated, ring;
    } cases[] = {
        {"own size", {384, 288}, false, false},         {"stretched", {701, 523}, false, false},
        {"shrunk", {200, 150}, false, false},           {"own size, annotated", {384, 288}, true, false},
        {"stretched, annotated", {701, 523}, true, false}, {"stretched, ring", {701, 523}, false, true},
        {"stretched, annotated, ring", {701, 523}, true, true},
    };
    const int w = 384, h = 288;
    std::vector<uint8_t> rgb(size_t(w) * h * 3), words(size_t(w) * h * 4);
    // A fixed seed gives the same noise on every run. In noise neighbouring pixels differ, so
    // swapped channels, a shifted row or another way of scaling cannot go unnoticed.
    uint32_t seed = 12345;
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            rgb[3 * i + size_t(k)] = uint8_t(seed >> 16);
        }
        words[4 * i] = rgb[3 * i + 2];
        words[4 * i + 1] = rgb[3 * i + 1];
        words[4 * i + 2] = rgb[3 * i];
        words[4 * i + 3] = 255;
    }
    const MT_POLYGON polys[] = {polygon({{20, 20}, {120, 20}, {120, 100}, {20, 100}})};
    const TempPoint points[] = {point(120, 150, 160, 200, 36.9f), point(260, 170, 300, 220, 37.6f)};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        crossCursorEnabled = c.annotated;
        // New tiles for each case, so neither ring contents nor markers carry over. One is fed
        // packed RGB, the other the 32-bit words, and everything else is done to both alike.
        OpenglWidgetEx packed, wide;
        QImage shown[2], handed[2];
        QByteArray saved[2][3];
        QTemporaryDir dir;
        int i = 0;
        for (OpenglWidgetEx *tile : {&packed, &wide}) {
            tile->resize(c.tile);
            tile->SetFrameBuffering(c.ring);
            if (c.annotated) {
                tile->SetFrameSize(w, h);
                tile->SetMarkers(polys, 1);
                tile->SetTempPoints(points, 2);
            }
            // Enough pictures to bring the ring's picture through.
            for (int n = 0; n < (c.ring ? 5 : 1); ++n) {
                // With the ring on, a picture shows only three calls later, so a single one would
                // leave the tile empty. All five are the same, so it does not matter which of them
                // is shown.
                if (tile == &packed)
                    tile->SetRgbFrame(rgb.data(), 1, w, h);
                else
                    tile->SetRgb32Frame(words.data(), w, h);
            }
            shown[i] = tile->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_TRUE(tile->GetImage(handed[i]));
            // The files are compared byte for byte, the lossy JPEG included: the same pixels
            // through the same encoder give the same file.
            const char *const names[] = {"a.png", "a.bmp", "a.jpg"};
            for (int k = 0; k < 3; ++k) {
                const QString path = dir.filePath(QString::number(i) + names[k]);
                ASSERT_TRUE(tile->SaveImage(path)) << names[k];
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                saved[i][k] = f.readAll();
            }
            ++i;
        }
        ASSERT_EQ(shown[0].size(), c.tile);
        ASSERT_EQ(shown[1].size(), c.tile);
        // The differences are counted and checked once. A check per pixel could print over 366000
        // failures for the 701x523 tile.
        int differing = 0;
        for (int y = 0; y < c.tile.height(); ++y)
            for (int x = 0; x < c.tile.width(); ++x)
                differing += shown[0].pixel(x, y) != shown[1].pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels painted differently";
        // Only on a tile of the picture's own size does (70, 20) lie on the polygon's upper edge.
        // The check makes sure that the two tiles do not agree merely because neither drew a
        // marker.
        if (c.annotated && c.tile == QSize(w, h)) {
            EXPECT_TRUE(near(shown[1], 70, 20, 1, kBlue)) << "no marker drawn";
        }
        EXPECT_EQ(handed[1].format(), QImage::Format_RGB888);
        EXPECT_TRUE(handed[0] == handed[1]) << "the pictures handed out differ";
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(saved[0][k].isEmpty()) << k;
            EXPECT_TRUE(saved[0][k] == saved[1][k]) << "saved file " << k << " differs";
        }
    }
}

TEST_F(VideoTile, BoxAndLabelAreScaledFromTheFrameToThePicture)
{
    OpenglWidgetEx tile;
    // The frame is scaled by 1920 / 384 = 5 across and 1080 / 288 = 3.75 down, so the box runs
    // from 100 x 5 = 500 to 700 and from 50 x 3.75 = 187.5 to 337.5.
    tile.SetFrameSize(384, 288);
    const TempPoint p = point(100, 50, 140, 90, 37.2f);
    tile.SetTempPoints(&p, 1);
    const QColor white(255, 255, 255);
    // White, because the default grey of 60 would itself pass for dark in the count below.
    paint(tile, 1920, 1080, white);
    QTemporaryDir dir;
    ASSERT_TRUE(tile.SaveImage(dir.filePath("a.png")));
    const QImage img = QImage(dir.filePath("a.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(1920, 1080));

    // Box left edge at x 500, top edge at y 187.5, amber.
    EXPECT_TRUE(near(img, 500, 300, 1, kAmber));
    EXPECT_TRUE(near(img, 600, 188, 1, kAmber));
    // The label background covers 500..569 x 162..186 and nothing around it.
    int dark = 0;
    for (int y = 162; y <= 186; ++y)
        for (int x = 500; x <= 569; ++x)
            dark += px(img, x, y).red() < 100 && px(img, x, y).blue() < 100;
    // The background is 70 x 25 = 1750 pixels. Half of them is enough, since the text covers a
    // part.
    EXPECT_GT(dark, 70 * 25 / 2);
    // The column just left of the background and the row just above it must stay white, which
    // fixes its position to the pixel.
    for (int y = 150; y <= 186; ++y)
        EXPECT_EQ(px(img, 499, y).rgb(), white.rgb()) << "y " << y;
    for (int x = 495; x <= 575; ++x)
        EXPECT_EQ(px(img, x, 161).rgb(), white.rgb()) << "x " << x;
    // (The label text itself may run past the background, as it does on the camera page.)
    for (int y = 162; y <= 186; ++y)
        EXPECT_EQ(px(img, 571, y).blue() < 100 && px(img, 571, y).red() < 100, false) << "y " << y;
    // Two opposite corners are tinted, so the background really reaches its full size.
    EXPECT_NE(px(img, 500, 162).rgb(), white.rgb());
    EXPECT_NE(px(img, 569, 186).rgb(), white.rgb());
}

TEST_F(VideoTile, FaceBoxOffsetsMoveTheEdgesInFramePixels)
{
    OpenglWidgetEx tile;
    tile.SetFrameSize(100, 100);
    const TempPoint p = point(40, 40, 60, 60, 36.0f);
    tile.SetTempPoints(&p, 1);
    // The offsets are globals and apply in frame pixels, before the scaling by 200 / 100 = 2.
    FaceBoxSettings::left = -10;
    FaceBoxSettings::right = 150; // not range-checked
    const QImage img = paint(tile, 200, 200);
    // Box rows 80..120: the left edge at (40 - 10) x 2 = 60.
    EXPECT_TRUE(near(img, 60, 100, 1, kGreen));
    // x 80 is where the left edge would be without its offset, 40 x 2.
    EXPECT_FALSE(near(img, 80, 100, 2, kGreen));
    // The right edge at (60 + 150) x 2 = 420 lies beyond the picture.
    EXPECT_FALSE(near(img, 120, 100, 2, kGreen));
    // The upper edge at y 80 passes x 150, well beyond the unshifted right edge at 120: the box is
    // cut off by the picture and not dropped.
    EXPECT_TRUE(near(img, 150, 80, 1, kGreen));
}

TEST_F(VideoTile, OddWidthsAreShownUnsheared)
{
    // None of these widths gives a row length divisible by 4. A packed row of 350 pixels has 1050
    // bytes, while QImage rows are padded to 1052, so copying the block as a whole would shift
    // every row by 2 more bytes.
    for (int w : {350, 382, 3, 1}) {
        SCOPED_TRACE(w);
        const int h = 29;
        OpenglWidgetEx tile;
        // Exactly 3 x w x h bytes on the heap: a read past them is caught by ASan.
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 7 + i / 3);
        QImage source(w, h, QImage::Format_RGB888);
        // Row by row, because the source image pads its rows and the packed bytes do not.
        for (int y = 0; y < h; ++y)
            memcpy(source.scanLine(y), rgb.data() + size_t(y) * w * 3, size_t(w) * 3);
        tile.resize(w, h);
        tile.SetRgbFrame(rgb.data(), 1, w, h);
        QImage shown;
        ASSERT_TRUE(tile.GetImage(shown));
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), source.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(tile.grab().toImage().convertToFormat(QImage::Format_RGB32), source.convertToFormat(QImage::Format_RGB32));
    }
}

// A picture stretched over a tile of another size shows the pixels Qt's smooth scaling
// gives for the 24-bit picture itself, whatever form the tile draws it from.
TEST_F(VideoTile, StretchedPictureShowsTheSmoothScalingOfThePicture)
{
    struct Case
    {
        int w, h, tileW, tileH;
    };
    // A slight shrink, an exact half, an enlargement with other proportions, and an odd width
    // whose packed rows are not a multiple of 4 bytes.
    const Case cases[] = {{640, 480, 636, 476}, {640, 480, 320, 240}, {640, 480, 1000, 700}, {351, 29, 700, 61}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tileW) + "x" + std::to_string(c.tileH));
        std::vector<uint8_t> rgb(size_t(c.w) * c.h * 3);
        // The last term adds 5 for each row, so the pattern also changes from row to row and a
        // slip in the vertical direction shows.
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 7 + i / 3 + (i / size_t(3 * c.w)) * 5);
        QImage source(c.w, c.h, QImage::Format_RGB888);
        for (int y = 0; y < c.h; ++y)
            memcpy(source.scanLine(y), rgb.data() + size_t(y) * c.w * 3, size_t(c.w) * 3);
        OpenglWidgetEx tile;
        tile.resize(c.tileW, c.tileH);
        tile.SetRgbFrame(rgb.data(), 1, c.w, c.h);
        const QImage shown = tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The new image holds no defined pixels, but the drawing below covers all of it. It uses
        // the format of the grabbed picture, so the two can be compared directly.
        QImage expected(c.tileW, c.tileH, shown.format());
        {
            // The scope ends the painter before the image is compared.
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(expected.rect()), source, QRectF(source.rect()));
        }
        ASSERT_EQ(shown.size(), expected.size());
        EXPECT_TRUE(shown == expected);
    }
}

TEST_F(VideoTile, DelayRingShowsThePictureOfThreeCallsEarlier)
{
    OpenglWidgetEx tile;
    LogCapture log;
    tile.SetFrameBuffering(true);
    auto give = [&](int v) {
        const std::vector<uint8_t> rgb = solid(4, 4, QColor(v, v, v));
        tile.SetRgbFrame(rgb.data(), 1, 4, 4);
    };
    // Gives the grey value as a number that names the picture, or -1 when the tile has nothing to
    // hand out.
    auto shown = [&]() -> int {
        QImage img;
        return tile.GetImage(img) ? QColor(img.pixel(0, 0)).red() : -1;
    };
    const int A = 10, B = 20, C = 30, D = 40, E = 50;
    give(A);
    EXPECT_EQ(shown(), -1);
    give(B);
    EXPECT_EQ(shown(), -1);
    give(C);
    EXPECT_EQ(shown(), -1);
    // The fourth picture is the first to bring one out: D shows A, then E shows B. Until then the
    // tile has none.
    give(D);
    EXPECT_EQ(shown(), A);
    give(E);
    EXPECT_EQ(shown(), B);

    // ResetMarkers also restarts the ring. The picture already shown stays, so B is seen through
    // three more calls until 90 brings out 60.
    tile.ResetMarkers();
    EXPECT_EQ(log.count("Reruvere-VID: ImageBuffs::ResetIndex"), 1);
    for (int v : {60, 70, 80}) {
        give(v);
        EXPECT_EQ(shown(), B);
    }
    give(90);
    EXPECT_EQ(shown(), 60);

    // Without the ring every picture shows at once.
    tile.SetFrameBuffering(false);
    give(100);
    EXPECT_EQ(shown(), 100);
}

// Levels 0, 1 and 2 against the alarm types 0, 1 and 2 of the three signals: a type fires
// for its own level and the more severe ones.
TEST_F(VideoTile, LevelsAgainstAlarmTypes)
{
    // The temperatures of one scene and the level expected from them: 37.5 and above is 0, 37.0
    // and above is 1, anything lower is 2. The scenes at exactly 37.0 and 37.5 show that the
    // limits belong to the hotter level. Readings of 42 and 55 are ignored.
    struct Scene
    {
        const char *name;
        std::vector<float> temps;
        int level; // -1: nobody counted
    };
    const std::vector<Scene> scenes = {
        {"36.9", {36.9f}, 2},
        {"37.0 is the second level", {37.0f}, 1},
        {"37.2", {37.2f}, 1},
        {"37.5 is the first level", {37.5f}, 0},
        {"all three", {36.9f, 37.2f, 37.6f}, 0},
        {"second then third", {37.2f, 36.0f}, 1},
        {"abnormal ignored", {42.0f, 36.5f}, 2},
        {"only abnormal", {42.0f, 55.0f}, -1},
    };
    for (const Scene &s : scenes) {
        for (int type = 0; type <= 2; ++type) {
            SCOPED_TRACE(std::string(s.name) + " type " + std::to_string(type));
            EnableCaptureAlarm = SoundAlarm = EnableIOAlarm = true;
            CbCaptureAlarmType = CbVoiceAlarmType = CbIOAlarmType = type;
            // With an interval of 0 the capture signal is not held back, so a single paint is
            // enough to see it.
            ScreenshotInterval = 0;
            OpenglWidgetEx tile;
            SignalLog log(tile);
            tile.SetFrameSize(100, 100);
            std::vector<TempPoint> pts;
            // Boxes 10 wide, 20 apart: the third runs from 45 to 55, so they stay inside the frame
            // and do not overlap.
            for (size_t i = 0; i < s.temps.size(); ++i)
                pts.push_back(point(uint16_t(5 + 20 * i), 40, uint16_t(15 + 20 * i), 60, s.temps[i]));
            tile.SetTempPoints(pts.data(), int(pts.size()));
            paint(tile, 100, 100);
            QStringList expected;
            // When nobody counts, the sound signal is missing altogether and not sent as false.
            // Only io(false) remains.
            if (s.level < 0) {
                expected << "io(false)";
            } else {
                // The lower number is the more severe level. A scene at level 1 stays quiet for
                // type 0 and fires for types 1 and 2.
                const bool fire = s.level <= type;
                if (fire)
                    expected << "capture";
                expected << (fire ? "sound(true)" : "sound(false)") << (fire ? "io(true)" : "io(false)");
            }
            EXPECT_EQ(log.names, expected);
        }
    }
}

TEST_F(VideoTile, SignalsFollowTheirOwnSwitches)
{
    struct Row
    {
        bool capture, sound, io;
        QStringList expected;
    };
    const std::vector<Row> rows = {
        {false, false, false, {"sound(false)", "io(false)"}},
        {true, false, false, {"capture", "sound(false)", "io(false)"}},
        {false, true, false, {"sound(true)", "io(false)"}},
        {false, false, true, {"sound(false)", "io(true)"}},
    };
    for (const Row &r : rows) {
        EnableCaptureAlarm = r.capture;
        SoundAlarm = r.sound;
        EnableIOAlarm = r.io;
        // Type 2 fires for every level, so a person at 36.0 would set off all three signals and
        // only the switches decide.
        CbCaptureAlarmType = CbVoiceAlarmType = CbIOAlarmType = 2;
        ScreenshotInterval = 0;
        OpenglWidgetEx tile;
        SignalLog log(tile);
        tile.SetFrameSize(100, 100);
        const TempPoint p = point(10, 10, 20, 20, 36.0f);
        tile.SetTempPoints(&p, 1);
        paint(tile, 100, 100);
        // A switched-off sound or io alarm still reports false, while a switched-off capture sends
        // nothing. The order is capture, sound, io.
        EXPECT_EQ(log.names, r.expected);
    }
}

TEST_F(VideoTile, InvalidPointsAndMissingFrameSizeCountNobody)
{
    SoundAlarm = true;
    CbVoiceAlarmType = 2;
    OpenglWidgetEx tile;
    SignalLog log(tile);
    // The last argument marks the point as not valid. With the sound alarm on for every level, the
    // missing sound signal shows that the person was not counted.
    const TempPoint invalid = point(10, 10, 20, 20, 36.0f, false);
    tile.SetFrameSize(100, 100);
    tile.SetTempPoints(&invalid, 1);
    paint(tile, 100, 100);
    EXPECT_EQ(log.names, QStringList({"io(false)"}));

    log.names.clear();
    const TempPoint valid = point(10, 10, 20, 20, 36.0f);
    tile.SetTempPoints(&valid, 1);
    // The person is valid now, but without a frame size there is nothing to scale the box by, so
    // again nobody is counted.
    tile.SetFrameSize(-1, -1);
    paint(tile, 100, 100);
    EXPECT_EQ(log.names, QStringList({"io(false)"}));
}

TEST_F(VideoTile, EveryPaintWithoutAPersonSendsIoFalse)
{
    OpenglWidgetEx tile;
    SignalLog log(tile);
    for (int i = 0; i < 3; ++i)
        paint(tile, 50, 50);
    // The signal repeats with each paint and is not limited to changes.
    EXPECT_EQ(log.names, QStringList({"io(false)", "io(false)", "io(false)"}));
}

TEST_F(VideoTile, OnlyTheFirst64PointsAreExamined)
{
    SoundAlarm = true;
    CbVoiceAlarmType = 0;
    // Index 63 is the 64th point and the last one examined, while 64 lies just beyond it. Type 0
    // fires only for the hottest level, so the points at 36.5 around it cannot raise the alarm.
    for (int hotAt : {63, 64}) {
        SCOPED_TRACE(hotAt);
        OpenglWidgetEx tile;
        SignalLog log(tile);
        tile.SetFrameSize(100, 100);
        std::vector<TempPoint> pts(70, point(1, 1, 2, 2, 36.5f));
        pts[size_t(hotAt)] = point(1, 1, 2, 2, 38.0f);
        tile.SetTempPoints(pts.data(), int(pts.size()));
        paint(tile, 100, 100);
        // The capture alarm is off, so the sound signal comes first. value(0) gives an empty
        // string if there is none, and the test fails without crashing.
        EXPECT_EQ(log.names.value(0), hotAt == 63 ? "sound(true)" : "sound(false)");
    }
}

TEST_F(VideoTile, CaptureIntervalRunsOnTheInjectedClock)
{
    EnableCaptureAlarm = true;
    CbCaptureAlarmType = 2;
    ScreenshotInterval = 10;
    qint64 now = 1000;
    OpenglWidgetEx tile;
    // The clock reads now by reference, so paintAt moves the time by assigning to it. It counts in
    // milliseconds and ScreenshotInterval in seconds: 1000 + 10 x 1000 = 11000 is the first moment
    // that is late enough.
    tile.SetClock([&] { return now; });
    int captures = 0;
    // Direct, so the counter is up to date when the grab inside paint() returns.
    QObject::connect(&tile, &OpenglWidgetEx::sigFindHumanAlarm, &tile, [&] { ++captures; }, Qt::DirectConnection);
    tile.SetFrameSize(100, 100);
    const TempPoint p = point(10, 10, 20, 20, 36.0f);
    auto paintAt = [&](qint64 t, bool person) {
        now = t;
        // A count of 0 empties the list of people, unlike SetMarkers, which keeps its old list.
        tile.SetTempPoints(&p, person ? 1 : 0);
        paint(tile, 100, 100);
        return captures;
    };
    EXPECT_EQ(paintAt(1000, true), 0);   // starts the timer
    EXPECT_EQ(paintAt(10999, true), 0);
    EXPECT_EQ(paintAt(11000, true), 1);  // 10 s later
    EXPECT_EQ(paintAt(15000, true), 1);
    EXPECT_EQ(paintAt(60000, false), 1); // a minute without people
    // The last capture was at 11000, so the interval ran out long ago. The time without people
    // does not start it afresh, and 1 ms later the next capture is held back again.
    EXPECT_EQ(paintAt(80000, true), 2);  // emits at once
    EXPECT_EQ(paintAt(80001, true), 2);
}

TEST_F(VideoTile, PositionMappingDrawsWidePolygonsAndNoLabels)
{
    SoundAlarm = true;
    CbVoiceAlarmType = 2;
    const MT_POLYGON poly = polygon({{10, 50}, {90, 50}, {90, 90}, {10, 90}});
    const TempPoint p = point(30, 10, 60, 40, 37.2f);
    // Measures how thick the upper edge at y 50 is drawn by counting blue pixels down one column.
    // The rows 40 to 59 leave out the lower edge at y 90.
    auto blueRowsAt = [](const QImage &img, int x) {
        int n = 0;
        for (int y = 40; y < 60; ++y)
            n += px(img, x, y).rgb() == kBlue.rgb();
        return n;
    };
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped);
        OpenglWidgetEx tile;
        SignalLog log(tile);
        tile.SetFrameSize(100, 100);
        tile.SetImageSize(QSize(100, 100));
        // Scale 1 and offset 0 leave every position as it is, so the two runs differ only in how
        // the mapped mode draws.
        tile.SetMapPos(1.0f, 0.0f, 1.0f, 0.0f, mapped);
        tile.SetMarkers(&poly, 1);
        tile.SetTempPoints(&p, 1);
        const QImage img = paint(tile, 100, 100);
        EXPECT_EQ(blueRowsAt(img, 50), mapped ? 4 : 2);
        // 37.2 would give an amber box. In mapped mode none is drawn, but the person still counts
        // for the alarm, as the next check shows.
        EXPECT_EQ(countColour(img, kAmber) > 0, !mapped);
        EXPECT_EQ(log.names, QStringList({"sound(true)", "io(false)"}));
    }
}

TEST_F(VideoTile, MappingMovesPolygonsByScaleAndOffset)
{
    OpenglWidgetEx tile;
    LogCapture log;
    tile.SetFrameSize(100, 100);
    tile.SetImageSize(QSize(200, 200));
    // Horizontal scale and offset come first, then the vertical pair. The picture is twice the
    // frame size, which gives the factor 2 in the sum below.
    tile.SetMapPos(0.5f, 30.0f, 0.5f, 10.0f, true);
    EXPECT_TRUE(log.contains("SetMapPos --- 0.5 30 0.5 10 true"));
    const MT_POLYGON poly = polygon({{20, 20}, {80, 20}, {80, 80}});
    tile.SetMarkers(&poly, 1);
    const QImage img = paint(tile, 200, 200);
    // (20, 20) -> 20 x 0.5 x 2 + 30 = 50, 20 x 0.5 x 2 + 10 = 30.
    EXPECT_TRUE(near(img, 70, 30, 2, kBlue));
    // y 20 is where the upper edge would lie if the offset of 10 were left out.
    EXPECT_FALSE(near(img, 70, 20, 1, kBlue));
}

TEST_F(VideoTile, PolygonsOutsideThreeToTenVerticesOrSwitchedOffAreSkipped)
{
    // The first two rows lie just outside the accepted number of vertices, 2 and 11. The third has
    // a good shape but is switched off by its control word.
    const std::vector<std::pair<const char *, MT_POLYGON>> rows = {
        {"2 vertices", polygon({{10, 10}, {90, 90}})},
        {"11 vertices", polygon({{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}, {70, 10}, {80, 10},
                                 {90, 10}, {90, 90}, {10, 90}})},
        {"control word 0", polygon({{10, 10}, {90, 10}, {90, 90}}, 0)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.first);
        OpenglWidgetEx tile;
        tile.SetFrameSize(100, 100);
        tile.SetMarkers(&row.second, 1);
        EXPECT_EQ(countColour(paint(tile, 100, 100), kBlue), 0);
    }
    OpenglWidgetEx tile;
    tile.SetFrameSize(100, 100);
    // Ten vertices, the largest number that is still drawn.
    const MT_POLYGON ten = polygon({{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}, {70, 10}, {80, 10},
                                    {90, 90}, {10, 90}});
    tile.SetMarkers(&ten, 1);
    EXPECT_GT(countColour(paint(tile, 100, 100), kBlue), 0);
}

TEST_F(VideoTile, MarkersKeepTheOldListForEmptyUpdatesAndCopyOnlyWhenTheyFit)
{
    OpenglWidgetEx tile;
    const MT_POLYGON polys[3] = {polygon({{1, 1}, {2, 2}, {3, 1}}), polygon({{4, 4}, {5, 5}, {6, 4}}),
                                 polygon({{7, 7}, {8, 8}, {9, 7}})};
    tile.SetMarkers(polys, 3);
    // Neither a count of 0 nor a null pointer empties the list. Only ResetMarkers, further down,
    // does that.
    tile.SetMarkers(polys, 0);
    tile.SetMarkers(nullptr, 2);
    // Zeroed, so an untouched entry can be told by its count of 0.
    MT_POLYGON out[3]{};
    // The number of stored polygons is returned whether or not they fit, so a caller can ask first
    // and then bring a large enough array.
    EXPECT_EQ(tile.GetMarkers(out, 2), 3);
    EXPECT_EQ(out[0].count, 0); // too small: nothing copied
    EXPECT_EQ(tile.GetMarkers(out, 3), 3);
    EXPECT_EQ(out[2].points[1].x, 8);
    EXPECT_EQ(tile.GetMarkers(nullptr, 3), 3);
    tile.ResetMarkers();
    EXPECT_EQ(tile.GetMarkers(out, 3), 0);
}

TEST_F(VideoTile, CountsBeyondTheStorageAreClamped)
{
    OpenglWidgetEx tile;
    LogCapture log;
    // 100 points more than fit: 37449 + 100 = 37549, the figure in the log line.
    std::vector<TempPoint> pts(size_t(OpenglWidgetEx::kPointCapacity) + 100, point(1, 1, 2, 2, 36.5f));
    tile.SetTempPoints(pts.data(), int(pts.size()));
    EXPECT_TRUE(log.contains("temperature points clamped from 37549 to 37449"));
    std::vector<MT_POLYGON> polys(size_t(OpenglWidgetEx::kPolygonCapacity) + 50, polygon({{1, 1}, {2, 2}, {3, 1}}));
    tile.SetMarkers(polys.data(), int(polys.size()));
    EXPECT_EQ(tile.GetMarkers(nullptr, 1), OpenglWidgetEx::kPolygonCapacity);
    EXPECT_EQ(OpenglWidgetEx::kPointCapacity, 37449);
    EXPECT_EQ(OpenglWidgetEx::kPolygonCapacity, 10082);

    std::vector<FaceBox> boxes(40, FaceBox{1, 2, 3, 4});
    tile.SetFaceRects(boxes.data(), 40);
    EXPECT_EQ(tile.FaceRectCount(), 30);
    // A shorter list replaces the longer one completely, so the count goes down again.
    tile.SetFaceRects(boxes.data(), 3);
    EXPECT_EQ(tile.FaceRectCount(), 3);
}

TEST_F(VideoTile, ShowRequestsCrossToTheGuiThread)
{
    OpenglWidgetEx tile;
    EXPECT_FALSE(tile.IsShown());
    // The request is raised on a thread that may not touch widgets, so it has to wait in the GUI
    // thread's event queue. The tile is still hidden after the join and appears only once events
    // are processed.
    std::thread producer([&] { emit tile.signalShow(true); });
    producer.join();
    EXPECT_TRUE(tile.isHidden());
    QCoreApplication::processEvents();
    EXPECT_TRUE(tile.isVisible());
    EXPECT_TRUE(tile.IsShown());
    emit tile.signalShow(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tile.isHidden());
    EXPECT_FALSE(tile.IsShown());
}

// Producers on their own threads while the GUI thread paints: no race, no torn picture.
TEST_F(VideoTile, ProducersAndPaintsRunSideBySide)
{
    OpenglWidgetEx tile;
    tile.resize(64, 48);
    tile.SetFrameBuffering(true);
    std::atomic<bool> stop{false};
    std::thread pictures([&] {
        int i = 0;
        while (!stop.load()) {
            // Each picture has a single colour, so two opposite corners that differ would mean
            // that parts of two pictures were mixed.
            const std::vector<uint8_t> rgb = solid(64, 48, QColor(i & 255, 0, 0));
            tile.SetRgbFrame(rgb.data(), 1, 64, 48);
            // Restarts the ring now and then, so that its reset also runs against the paints.
            if (++i % 50 == 0)
                tile.ResetMarkers();
        }
    });
    std::thread data([&] {
        const MT_POLYGON poly = polygon({{5, 5}, {30, 5}, {30, 30}});
        const TempPoint p = point(10, 10, 20, 20, 37.0f);
        int i = 0;
        while (!stop.load()) {
            tile.SetFrameSize(64, 48);
            // Switches between no person and one, so the list changes length while it is being
            // painted.
            tile.SetTempPoints(&p, i & 1);
            tile.SetMarkers(&poly, 1);
            const FaceBox box{1, 2, 3, 4};
            tile.SetFaceRects(&box, 1);
            ++i;
        }
    });
    for (int i = 0; i < 200; ++i) {
        tile.grab();
        QImage img;
        // Until the ring has its first picture ready there is nothing to compare.
        if (tile.GetImage(img)) {
            const QRgb first = img.pixel(0, 0);
            EXPECT_EQ(img.pixel(63, 47), first);
        }
    }
    // Both producers use the tile and the flag by reference, so they must be stopped and joined
    // before either goes out of scope.
    stop.store(true);
    pictures.join();
    data.join();
}

// What the frame-rate check counts: each new picture once, whatever the paints between.
TEST_F(VideoTile, CountsEveryNewPictureOnceAndNoRepaint)
{
    enum Step { Frame, Image, Repaint, Clear, Reset };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        uint64_t shown;
    };
    // A picture counts when a paint first shows it, not when it is set, so two before one paint
    // make 1. In the last case Clear and Reset add nothing although each is painted, and the
    // second Frame brings the count from 1 to 2.
    const Case cases[] = {
        {"nothing yet", {Repaint, Repaint}, 0},
        {"one picture, three paints", {Frame, Repaint, Repaint, Repaint}, 1},
        {"a paint for each", {Frame, Repaint, Frame, Repaint, Image, Repaint}, 3},
        {"two pictures before a paint show one", {Frame, Frame, Repaint}, 1},
        {"cleared pictures are none", {Frame, Repaint, Clear, Repaint, Reset, Repaint, Frame, Repaint}, 2},
    };
    const std::vector<uint8_t> rgb = solid(32, 24, kGrey);
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(kRed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new tile for each case, so the count starts from zero.
        OpenglWidgetEx tile;
        tile.resize(32, 24);
        for (Step s : c.steps) {
            switch (s) {
            case Frame: tile.SetRgbFrame(rgb.data(), 1, 32, 24); break;
            case Image: tile.SetImage(image); break;
            case Clear: tile.SetRgbFrame(nullptr, 1, 32, 24); break;
            case Reset: tile.ResetImage(); break;
            case Repaint: tile.grab(); break;
            }
        }
        EXPECT_EQ(tile.PicturesShown(), c.shown);
    }
}

} // namespace
