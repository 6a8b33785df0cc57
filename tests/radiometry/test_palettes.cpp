/*
 * Checks the built-in colour tables entry by entry, against each other and against the bitmaps in
 * the resources, then the functions that colour, window, turn and stretch a picture. The fixture
 * fills the global palette lists once, before its first test, while tableRgb reads the byte table
 * directly, so list and table are compared as separate sources. The bitmap test exports the table
 * and the bitmaps to a temporary folder and lets a Python script and ImageMagick's identify judge
 * them, so both programs must be there to run. The remaining tests work on small pictures whose
 * results can be worked out by hand.
 */
#include "PaletteTable.h"
#include "Palettes.h"
#include "PictureColouring.h"

#include <QDir>
#include <cstring>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

// Packs entry k of palette p as 0xRRGGBB. A row holds blue, green, red, so Iron's first bytes 18
// 11 00 become 0x001118. The index must have a palette, as PaletteRow gives null for others and
// the result is not tested here.
uint32_t tableRgb(int p, int k)
{
    const uint8_t *c = PaletteRow(p) + size_t(k) * 3;
    return (uint32_t(c[2]) << 16) | (uint32_t(c[1]) << 8) | c[0];
}

struct KnownColours
{
    int palette;
    const char *identifier;
    uint32_t e0, e128, e255;
};

// Entries 0, 128 and 255 of every palette as the palettes are known.
const KnownColours kKnown[] = {
    {0, "BlackHot", 0xffffff, 0x7f7f7f, 0x000000},     {1, "WhiteHot", 0x000000, 0x808080, 0xffffff},
    {2, "Iron", 0x001118, 0xef533f, 0xf4fff9},         {3, "Rainbow", 0x000247, 0xd0d401, 0xffe4c9},
    {4, "Lava", 0x000000, 0xac1f47, 0xfffcf2},         {5, "RainbowHC", 0x000000, 0x1f6400, 0xfaf1f0},
    {6, "MoltenMetal", 0x000000, 0xfc0000, 0xfff800},  {7, "BlueRed", 0x000d7b, 0x78ff7e, 0x831000},
    {8, "Amber", 0x370000, 0xc07f00, 0xe6fc00},        {9, "AmberReversal", 0xe6fc00, 0xbe7e00, 0x370000},
    {10, "Arctic", 0x49488b, 0x757979, 0xbcb9a6},      {11, "HighContrast", 0x00ff00, 0x00bf7c, 0xfcf6f7},
    {12, "GrayReversal", 0x020202, 0xfdfdfd, 0x010101}, {13, "HTRed", 0x000000, 0x808080, 0xff0200},
    {14, "LTBlue", 0x0100e6, 0x989896, 0xf8f7f6},
};

class Palettes : public ::testing::Test
{
protected:
    // Runs once for the suite; the tests only read the lists, so they can run in any order.
    static void SetUpTestSuite() { LoadPalettes(); }
};

} // namespace

TEST_F(Palettes, KnownEntriesInTableAndList)
{
    // Both sizes are asserted first because the loop below indexes the list directly.
    ASSERT_EQ(PaletteList.size(), PaletteCount);
    ASSERT_EQ(PaletteImageList.size(), PaletteCount);
    for (const KnownColours &k : kKnown) {
        SCOPED_TRACE(k.identifier);
        EXPECT_STREQ(PaletteIdentifier(k.palette), k.identifier);
        EXPECT_EQ(tableRgb(k.palette, 0), k.e0);
        EXPECT_EQ(tableRgb(k.palette, 128), k.e128);
        EXPECT_EQ(tableRgb(k.palette, 255), k.e255);
        // QRgb carries alpha in its top byte: opaque white is 0xFFFFFFFF, so it is masked off
        // before comparing with 0xFFFFFF.
        EXPECT_EQ(PaletteList[k.palette][0].rgb() & 0xFFFFFFu, k.e0);
        EXPECT_EQ(PaletteList[k.palette][255].rgb() & 0xFFFFFFu, k.e255);
    }
    // The palettes run from 0 to 14, so 15 is the first index past the end.
    EXPECT_EQ(PaletteRow(15), nullptr);
    EXPECT_EQ(PaletteRow(-1), nullptr);
}

TEST_F(Palettes, ShapesAndMirrors)
{
    for (int k = 0; k < 256; ++k) {
        // Multiplying by 0x010101 copies the level into all three channels: 128 gives 0x808080.
        const uint32_t g = uint32_t(k) * 0x010101u;
        EXPECT_EQ(tableRgb(1, k), g) << k;
        EXPECT_EQ(tableRgb(0, k), uint32_t(255 - k) * 0x010101u) << k;
        // Palette 9 is palette 8 read backwards: its entry 128 is entry 127 there.
        EXPECT_EQ(tableRgb(9, k), tableRgb(8, 255 - k)) << k;
        if (k <= 130) {
            EXPECT_EQ(tableRgb(13, k), g) << k; // gray up to entry 130
        }
    }
    // The first entry past the gray part jumps straight to red 255, green 248, blue 0.
    EXPECT_EQ(tableRgb(13, 131), 0xfff800u);
    // Folded gray peaks at 127 and 128.
    EXPECT_EQ(tableRgb(12, 127), tableRgb(12, 128));
    // Only the blue byte is compared; equal neighbours are allowed on the rising half.
    for (int k = 1; k < 128; ++k)
        EXPECT_GE(tableRgb(12, k) & 0xFF, tableRgb(12, k - 1) & 0xFF);
    // Low-temperature blue turns into a gray ramp from entry 58.
    for (int k = 58; k < 256; ++k) {
        const uint32_t c = tableRgb(14, k);
        // Red and blue may lie up to 3 levels apart: entry 128 is 0x989896, where they differ by
        // 2. Green is not looked at.
        EXPECT_LE(std::abs(int(c >> 16) - int(c & 0xFF)), 3) << k;
    }
}

// The bitmaps compiled into the resources, read back by an independent Python reader and
// ImageMagick, hold the table's colours entry for entry.
TEST_F(Palettes, BitmapResourcesAgreeWithTheTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile table(dir.filePath("table.bin"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(reinterpret_cast<const char *>(PaletteTable.data()), qint64(PaletteTable.size()));
    // Closed before the script starts, so that no bytes are still waiting in the buffer when it
    // reads the file.
    table.close();
    QStringList files;
    for (int p = 0; p < PaletteCount; ++p) {
        QFile res(QString::fromUtf8(PaletteBitmapPath(p)));
        ASSERT_TRUE(res.open(QIODevice::ReadOnly)) << PaletteBitmapPath(p);
        const QString out = dir.filePath(QStringLiteral("p%1.bmp").arg(p, 2, 10, QLatin1Char('0')));
        QFile f(out);
        // The file closes and flushes when f leaves scope at the end of each round, before any
        // program opens it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(res.readAll());
        files << out;
    }
    QProcess py;
    py.start(QStringLiteral(MORAVEL_PYTHON),
             QStringList{QStringLiteral(MORAVEL_SOURCE_DIR "/tests/radiometry/check_palette_bitmaps.py"),
                         dir.filePath("table.bin")} + files);
    // Also false when the program could not be started, so a missing interpreter ends the test
    // here.
    ASSERT_TRUE(py.waitForFinished(60000)) << "not within 60 s";
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardOutput().constData() << py.readAllStandardError().constData();

    QProcess identify;
    identify.start(QStringLiteral("identify"), QStringList{QStringLiteral("-format"), QStringLiteral("%m %w %h %z\n")} + files);
    ASSERT_TRUE(identify.waitForFinished(60000)) << "not within 60 s";
    // Each file's line ends in a newline; skipping empty parts drops the empty piece after the
    // last one, which would upset the count.
    const QStringList lines = QString::fromUtf8(identify.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), PaletteCount);
    for (const QString &l : lines)
        EXPECT_EQ(l, QStringLiteral("BMP3 80 256 8")); // Windows bitmap, 8 bits per channel
}

TEST_F(Palettes, ApplyPaletteFallsBackToGray)
{
    cv::Mat gray(2, 3, CV_8UC1);
    for (int i = 0; i < 6; ++i)
        gray.data[i] = uint8_t(i * 40);
    // An index without a palette must give a three-channel picture with the gray level in each
    // channel.
    for (int index : {15, -1, 99}) {
        const cv::Mat out = ApplyPalette(gray, index);
        ASSERT_EQ(out.type(), CV_8UC3);
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out.data[i * 3 + c], gray.data[i]) << index;
    }
    // The first pixel is level 0, which is black in palette 1 and white in palette 0.
    const cv::Mat white = ApplyPalette(gray, 1);
    const cv::Mat black = ApplyPalette(gray, 0);
    EXPECT_EQ(white.data[0], 0);
    EXPECT_EQ(black.data[0], 255);
    const cv::Mat iron = ApplyPalette(gray, 2);
    EXPECT_EQ(iron.data[0], 0x18); // blue of entry 0
    EXPECT_EQ(iron.data[2], 0x00); // red
}

// With a window of 200 / 50, levels below 50 take entry 0, levels from 200 up take entry 255, and
// those between keep their own entry: 49 gives 0, 50 gives 50, 199 gives 199, 200 gives 255.
TEST_F(Palettes, ManualWindow)
{
    const int levels[] = {49, 50, 199, 200};
    const int colourOf[] = {0, 50, 199, 255};
    cv::Mat gray(1, 4, CV_8UC1);
    for (int i = 0; i < 4; ++i)
        gray.data[i] = uint8_t(levels[i]);
    const cv::Mat out = ApplyPaletteRange(gray, 3, 200, 50);
    for (int i = 0; i < 4; ++i) {
        const uint8_t *want = PaletteRow(3) + colourOf[i] * 3;
        EXPECT_EQ(0, std::memcmp(out.data + i * 3, want, 3)) << levels[i];
    }
}

TEST_F(Palettes, QuarterTurn)
{
    cv::Mat m(480, 640, CV_8UC1, cv::Scalar(0));
    // One marked corner on a non-square picture shows both the direction of the turn and the swap
    // of width and height.
    m.at<uint8_t>(0, 0) = 7;
    RotateMat90(m, 0);
    ASSERT_EQ(m.rows, 640);
    ASSERT_EQ(m.cols, 480);
    EXPECT_EQ(m.at<uint8_t>(0, 479), 7); // top-left went to the top-right
    RotateMat90(m, 1);
    EXPECT_EQ(m.rows, 480);
    EXPECT_EQ(m.at<uint8_t>(0, 0), 7);
    // Turning an empty picture must leave it empty.
    cv::Mat empty;
    RotateMat90(empty, 0);
    EXPECT_TRUE(empty.empty());
}

// The gain is 220 divided by the span, with spans under 80 counted as 80, and the offset lies an
// eighth of the span below the low cut. For 9200 / 7000 that is 220 / 2200 = 0.1 and 7000 - 275 =
// 6725; raw 8900 gives 217.5, cut to 217. Results outside 0 to 255 are clamped.
TEST_F(Palettes, StretchFromCuts)
{
    struct Case
    {
        int high, low;
        float gain;
        int offset;
        std::vector<std::pair<int, int>> rawToGray;
    };
    const Case cases[] = {
        {8040, 8000, 2.75f, 7995, {{8088, 255}, {7990, 0}, {8000, 13}}},
        {9200, 7000, 0.1f, 6725, {{6725, 0}, {8900, 217}, {10000, 255}}},
        {80, 0, 2.75f, -10, {{0, 27}}}, // span of exactly 80 steps takes 220 / 80
    };
    for (const Case &c : cases) {
        const GrayStretch s = GrayStretch::fromCuts(c.high, c.low);
        EXPECT_FLOAT_EQ(s.gain, c.gain);
        EXPECT_EQ(s.offset, c.offset);
        for (const auto &[raw, gray] : c.rawToGray)
            EXPECT_EQ(s.map(int16_t(raw)), gray) << raw;
    }
}

TEST_F(Palettes, RawFrameToGrayUsesTheFrameCuts)
{
    // A ramp frame: the low cut lies near the bottom, the high cut near the top.
    const int w = 64, h = 48;
    std::vector<int16_t> raw(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            raw[size_t(y * w + x)] = int16_t(1000 + x * 20);
    std::vector<uint16_t> hist(16384);
    cv::Mat gray = RawToGray8(raw.data(), w, h, hist.data());
    ASSERT_EQ(gray.type(), CV_8UC1);
    ASSERT_EQ(gray.size(), cv::Size(w, h));
    EXPECT_EQ(gray.at<uint8_t>(10, 0), 0);    // below the low cut
    EXPECT_EQ(gray.at<uint8_t>(10, w - 1), 255); // above the high cut
    // Column 32 holds raw 1640, about the middle of the ramp from 1000 to 2260. The bounds are
    // loose so that the exact cuts do not matter.
    EXPECT_GT(gray.at<uint8_t>(10, 32), 80);
    EXPECT_LT(gray.at<uint8_t>(10, 32), 180);

    // A uniform frame has no cuts: a fixed window around its value, no crash.
    std::fill(raw.begin(), raw.end(), int16_t(3000));
    // Writes into the gray picture of the ramp, so levels left from it would make the two corners
    // differ.
    RawToGray8Into(gray, raw.data(), w, h, hist.data());
    EXPECT_EQ(gray.at<uint8_t>(0, 0), gray.at<uint8_t>(h - 1, w - 1));

    const cv::Mat m16 = Raw16ToMat(raw.data(), w, h);
    EXPECT_EQ(m16.type(), CV_16SC1);
    EXPECT_EQ(m16.at<int16_t>(3, 3), 3000);
}
