// Raw 16-bit and JPEG frames of the measurement session through the decoder's render entry
// points: the tile receives the palette's colours or the decoded picture, the hooks receive
// the same picture as I420, and the size step runs once per size.
#include "OpenglWidgetEx.h"
#include "PaletteTable.h"
#include "RadiometricFrameHost.h"
#include "RadiometricFrameRenderer.h"

#include "LogCapture.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The decoder as the renderer sees it, recording every call.
struct FakeDecoder : RadiometricFrameHost
{
    // All modes start off and a test turns on the ones it needs; with its mode off a render call
    // does nothing, even though the decoder counts as open.
    bool rawStream = false, rawAgc = false, external = false, open = true;
    // True for the first picture. Nothing sets it again, so a later reset, such as 640 x 480 to
    // 384 x 288, has to come from the size itself differing.
    bool sizeChanged = true;
    QSize frame{0, 0};
    QList<QSize> resets; // ResetWidthHeightScale
    struct Hook
    {
        QByteArray i420;
        int w, h;
    };
    QList<Hook> recorded, stored;
    OpenglWidgetEx *tile = nullptr;
    // Large enough for the raw frames shown in these tests; one test shrinks it to 5 x 5, which
    // keeps raw frames off the tile.
    QSize gpu{1920, 1080};
    int counted = 0;

    bool IsRawStreamMode() const override { return rawStream; }
    bool IsRawAgcMode() const override { return rawAgc; }
    bool IsExternalFrameMode() const override { return external; }
    bool IsDecoderOpen() const override { return open; }
    bool TakeSizeChanged() override
    {
        // Reading clears the flag, so one change is reported once.
        const bool was = sizeChanged;
        sizeChanged = false;
        return was;
    }
    QSize FrameSize() const override { return frame; }
    void ApplyFrameSize(int w, int h) override
    {
        // Kept for FrameSize(), so the next frame of the same size finds it already applied and
        // adds nothing to resets.
        frame = QSize(w, h);
        resets << frame;
    }
    void HandleRecordAndSnapshot(const uint8_t *p, int w, int h) override
    {
        // I420 takes w * h bytes of luma and a quarter of that for each of the two chroma planes:
        // 320 x 240 gives 115200 bytes. The bytes are copied, so later frames can't alter what was
        // recorded.
        recorded << Hook{QByteArray(reinterpret_cast<const char *>(p), w * h * 3 / 2), w, h};
    }
    void StoreSourceFrame(const uint8_t *p, int w, int h) override
    {
        stored << Hook{QByteArray(reinterpret_cast<const char *>(p), w * h * 3 / 2), w, h};
    }
    OpenglWidgetEx *GetOpenglWidget() const override { return tile; }
    QSize GpuSize() const override { return gpu; }
    void CountFrame() override { ++counted; }
};

// A raw picture frame: frame number and type 0 in the first words, then a ramp.
std::vector<uint16_t> rawFrame(int w, int h, int number = 1000)
{
    // The ramp's largest sample at 640 x 480 is 6000 + 20 * 639 + 7 * 479 = 22133, below 32768, so
    // the AGC test can read the same buffer as int16_t without negative values.
    std::vector<uint16_t> f(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[size_t(y) * w + x] = uint16_t(6000 + 20 * x + 7 * y);
    f[0] = uint16_t(number);
    f[1] = 0;
    return f;
}

// The set of colours a palette can produce. Entries are stored blue, green, red, hence the
// reversed indexes; qRgb makes them opaque, which allIn() relies on.
QSet<QRgb> paletteColours(int index)
{
    QSet<QRgb> out;
    const uint8_t *row = PaletteRow(index);
    for (int i = 0; i < PaletteEntries; ++i)
        out.insert(qRgb(row[3 * i + 2], row[3 * i + 1], row[3 * i]));
    return out;
}

// The tile's picture as I420, converted the way the hooks' pictures are made.
QByteArray i420Of(const QImage &rgb888)
{
    // Rows are copied one at a time because QImage pads scan lines to 4 bytes while this Mat has
    // no padding: a width of 5 is 15 bytes of pixels in a 16-byte line.
    cv::Mat rgb(rgb888.height(), rgb888.width(), CV_8UC3);
    for (int y = 0; y < rgb888.height(); ++y)
        std::memcpy(rgb.ptr(y), rgb888.constScanLine(y), size_t(rgb888.width()) * 3);
    cv::Mat yuv;
    cv::cvtColor(rgb, yuv, cv::COLOR_RGB2YUV_I420);
    // The I420 Mat has one channel and height * 3 / 2 rows, so its element count is also its byte
    // count.
    return QByteArray(reinterpret_cast<const char *>(yuv.data), int(yuv.total()));
}

// Alpha is forced to opaque before the lookup to match the set. An empty image passes, so callers
// check the size too.
bool allIn(const QImage &img, const QSet<QRgb> &colours)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!colours.contains(img.pixel(x, y) | 0xFF000000u))
                return false;
    return true;
}

// Returns an empty array when ffmpeg can't start, runs over a minute or fails; callers assert on
// that. The file stays in dir as pattern.jpg, where one test decodes it again with ffmpegRgb().
QByteArray ffmpegJpeg(const QTemporaryDir &dir, int w, int h)
{
    const QString out = dir.filePath("pattern.jpg");
    QProcess ff;
    ff.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", QString("testsrc=size=%1x%2:rate=1").arg(w).arg(h),
                        "-frames:v", "1", out});
    if (!ff.waitForFinished(60000) || ff.exitCode() != 0)
        return QByteArray();
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ffmpegRgb(const QString &jpeg)
{
    QProcess ff;
    ff.start("ffmpeg", {"-v", "error", "-i", jpeg, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ff.waitForFinished(60000);
    return ff.readAllStandardOutput();
}

TEST(RadiometricRendering, RawFramesOfBothSizesReachTileAndHooks)
{
    OpenglWidgetEx tile;
    FakeDecoder d;
    d.rawStream = true;
    d.tile = &tile;
    bool shown = false;
    // Direct, so the flag is set inside the emitting call; no event loop runs here to deliver a
    // queued one.
    QObject::connect(&tile, &OpenglWidgetEx::signalShow, &tile, [&](bool on) { shown = on; }, Qt::DirectConnection);
    RadiometricFrameRenderer r(d);
    const QSet<QRgb> palette2 = paletteColours(2);

    struct Size
    {
        int w, h, bytes;
    };
    for (const Size s : {Size{640, 480, 614400}, Size{384, 288, 221184}}) {
        SCOPED_TRACE(s.w);
        for (int i = 0; i < 3; ++i) {
            const std::vector<uint16_t> f = rawFrame(s.w, s.h, 1000 + i);
            ASSERT_EQ(int(f.size() * 2), s.bytes);
            QByteArray out;
            ASSERT_TRUE(r.renderRawFrame(f.data(), s.w, s.h, out, false));
            EXPECT_EQ(out.size(), s.bytes);
        }
        QImage img;
        ASSERT_TRUE(tile.GetImage(img));
        EXPECT_EQ(img.size(), QSize(s.w, s.h));
        EXPECT_TRUE(allIn(img, palette2));
        // allIn() would also accept a flat picture. Every eighth pixel of the middle row, 80 of
        // them at width 640, must hit more than ten palette colours.
        QSet<QRgb> across;
        for (int x = 0; x < s.w; x += 8)
            across.insert(img.pixel(x, s.h / 2));
        EXPECT_GT(across.size(), 10); // a ramp, not one colour
        ASSERT_FALSE(d.recorded.isEmpty());
        EXPECT_EQ(d.recorded.last().w, s.w);
        // Compared to the byte: the hook's I420 must be exactly what the tile's own pixels convert
        // to.
        EXPECT_EQ(d.recorded.last().i420, i420Of(img));
        EXPECT_EQ(d.stored.last().i420, d.recorded.last().i420);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(d.resets, QList<QSize>({QSize(640, 480), QSize(384, 288)}));
    EXPECT_EQ(d.counted, 6);
    EXPECT_EQ(d.recorded.size(), 6);
}

TEST(RadiometricRendering, RawFrameRefusals)
{
    FakeDecoder d;
    RadiometricFrameRenderer r(d);
    const std::vector<uint16_t> f = rawFrame(384, 288);
    // Text that a rendered frame would overwrite, so a write to the array shows.
    QByteArray out("untouched");
    // Mode off: true at once, nothing done.
    EXPECT_TRUE(r.renderRawFrame(f.data(), 384, 288, out, false));
    EXPECT_EQ(out, QByteArray("untouched"));
    EXPECT_EQ(r.rawProcessor(), nullptr);

    d.rawStream = true;
    // With the mode on, an unusable size, a null frame or a closed decoder gives false, unlike the
    // mode-off call above.
    EXPECT_FALSE(r.renderRawFrame(f.data(), 0, 288, out, false));
    EXPECT_FALSE(r.renderRawFrame(f.data(), 384, -1, out, false));
    EXPECT_FALSE(r.renderRawFrame(nullptr, 384, 288, out, false));
    d.open = false;
    EXPECT_FALSE(r.renderRawFrame(f.data(), 384, 288, out, false));
    d.open = true;
    // A frame the processor refuses (larger than its buffers).
    std::vector<uint16_t> huge(2000 * 10, 0);
    // 2000 x 10 is 20000 samples, far fewer than the 307200 of an accepted 640 x 480 frame, so the
    // total count can't be what rules it out.
    EXPECT_FALSE(r.renderRawFrame(huge.data(), 2000, 10, out, false));
    EXPECT_TRUE(d.recorded.isEmpty());
    EXPECT_TRUE(d.resets.isEmpty());

    // Keeping the raw frame leaves the out array alone; a new processor has palette 2.
    EXPECT_TRUE(r.renderRawFrame(f.data(), 384, 288, out, true));
    EXPECT_EQ(out, QByteArray("untouched"));
    ASSERT_NE(r.rawProcessor(), nullptr);
}

TEST(RadiometricRendering, AgcPathWithPaletteTwelveRendersPaletteZero)
{
    // Separate tiles, decoders and renderers, so neither palette choice can affect the other's
    // picture.
    OpenglWidgetEx tileA, tileB;
    FakeDecoder a, b;
    a.rawAgc = b.rawAgc = true;
    a.tile = &tileA;
    b.tile = &tileB;
    RadiometricFrameRenderer ra(a), rb(b);
    for (const QSize s : {QSize(640, 480), QSize(384, 288)}) {
        SCOPED_TRACE(s.width());
        std::vector<uint16_t> f = rawFrame(s.width(), s.height());
        const int16_t *samples = reinterpret_cast<const int16_t *>(f.data());
        EXPECT_EQ(ra.renderRawFrameAgc(samples, s.width(), s.height(), 12), 1);
        EXPECT_EQ(rb.renderRawFrameAgc(samples, s.width(), s.height(), 0), 1);
        QImage imgA, imgB;
        ASSERT_TRUE(tileA.GetImage(imgA));
        ASSERT_TRUE(tileB.GetImage(imgB));
        EXPECT_EQ(imgA, imgB);
        EXPECT_EQ(imgA.size(), s);
        // Two equal images could both be wrong; this ties them to palette 0's colours.
        EXPECT_TRUE(allIn(imgA, paletteColours(0)));
        EXPECT_EQ(a.recorded.last().i420, i420Of(imgA));
    }
    EXPECT_EQ(a.resets, QList<QSize>({QSize(640, 480), QSize(384, 288)}));

    // Mode off, bad sizes, no frame, decoder closed: 0 and nothing done.
    FakeDecoder c;
    RadiometricFrameRenderer rc(c);
    std::vector<int16_t> f(64 * 64, 100);
    EXPECT_EQ(rc.renderRawFrameAgc(f.data(), 64, 64, 0), 0);
    c.rawAgc = true;
    EXPECT_EQ(rc.renderRawFrameAgc(f.data(), 64, 0, 0), 0);
    EXPECT_EQ(rc.renderRawFrameAgc(nullptr, 64, 64, 0), 0);
    c.open = false;
    EXPECT_EQ(rc.renderRawFrameAgc(f.data(), 64, 64, 0), 0);
    EXPECT_TRUE(c.recorded.isEmpty());
}

TEST(RadiometricRendering, SmallGpuSizeRecordsRawFramesButShowsJpeg)
{
    QTemporaryDir dir;
    const QByteArray jpeg = ffmpegJpeg(dir, 320, 240);
    ASSERT_FALSE(jpeg.isEmpty()) << "ffmpeg made no JPEG";
    OpenglWidgetEx tile;
    FakeDecoder d;
    // Both modes are on in one renderer. The GPU size decides whether a raw frame is displayed,
    // while the hooks still run and the call still succeeds; the JPEG path shows its picture
    // regardless.
    d.rawStream = d.external = true;
    d.tile = &tile;
    d.gpu = QSize(5, 5);
    RadiometricFrameRenderer r(d);
    const std::vector<uint16_t> f = rawFrame(384, 288);
    QByteArray out;
    ASSERT_TRUE(r.renderRawFrame(f.data(), 384, 288, out, false));
    QImage img;
    EXPECT_FALSE(tile.GetImage(img));
    EXPECT_EQ(d.recorded.size(), 1);
    EXPECT_EQ(d.counted, 0);

    r.renderJpegFrame(reinterpret_cast<const uint8_t *>(jpeg.constData()), jpeg.size());
    ASSERT_TRUE(tile.GetImage(img));
    EXPECT_EQ(img.size(), QSize(320, 240));
    // The raw frame added nothing: the counter follows pictures that reach the tile.
    EXPECT_EQ(d.counted, 1);
}

TEST(RadiometricRendering, JpegFramesShowAtTheirSizeAndTruncatedOnesChangeNothing)
{
    QTemporaryDir dir;
    const QByteArray jpeg = ffmpegJpeg(dir, 320, 240);
    ASSERT_FALSE(jpeg.isEmpty()) << "ffmpeg made no JPEG";
    const QByteArray reference = ffmpegRgb(dir.filePath("pattern.jpg"));
    ASSERT_EQ(reference.size(), 320 * 240 * 3);

    OpenglWidgetEx tile;
    FakeDecoder d;
    d.tile = &tile;
    RadiometricFrameRenderer r(d);
    const auto *bytes = reinterpret_cast<const uint8_t *>(jpeg.constData());
    r.renderJpegFrame(bytes, jpeg.size()); // mode off
    EXPECT_TRUE(d.recorded.isEmpty());

    d.external = true;
    r.renderJpegFrame(bytes, jpeg.size());
    QImage img;
    ASSERT_TRUE(tile.GetImage(img));
    ASSERT_EQ(img.size(), QSize(320, 240));
    // Close to what ffmpeg decodes (the I420 round trip costs a little colour detail).
    double diff = 0;
    // Brings the bytes into the red, green, blue order of ffmpeg's rgb24 output so they compare
    // one to one.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320 * 3; ++x)
            diff += std::abs(int(rgb.constScanLine(y)[x]) - int(uint8_t(reference[(y * 320) * 3 + x])));
    // The mean difference per colour byte over 230400 bytes, on a scale of 0 to 255.
    EXPECT_LT(diff / (320 * 240 * 3), 8.0);
    EXPECT_EQ(d.resets, QList<QSize>({QSize(320, 240)}));
    EXPECT_EQ(d.recorded.size(), 1);
    EXPECT_EQ(d.recorded.last().i420.size(), 320 * 240 * 3 / 2);

    LogCapture log;
    const QImage before = img;
    // Half the file, then the end marker and one more byte gone, then two lengths too short for a
    // picture. The tile must keep its earlier picture through all of them.
    for (int cut : {jpeg.size() / 2, jpeg.size() - 3, 10, 1}) {
        SCOPED_TRACE(cut);
        r.renderJpegFrame(bytes, cut);
    }
    std::vector<uint8_t> garbage(5000, 0xAB);
    r.renderJpegFrame(garbage.data(), int(garbage.size()));
    r.renderJpegFrame(nullptr, 100);
    QImage after;
    ASSERT_TRUE(tile.GetImage(after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(d.recorded.size(), 1);
    EXPECT_EQ(d.resets.size(), 1);
    EXPECT_EQ(d.counted, 1);
    EXPECT_TRUE(log.contains("is incomplete, dropped"));
}

TEST(RadiometricRendering, JpegFramesDeclaringAHugePictureAreDroppedBeforeDecoding)
{
    QTemporaryDir dir;
    const QByteArray jpeg = ffmpegJpeg(dir, 320, 240);
    ASSERT_FALSE(jpeg.isEmpty()) << "ffmpeg made no JPEG";
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0) << "no baseline frame header";
    // 17736 x 17440: a few hundred bytes that would cost the decoder about a gigabyte.
    QByteArray huge = jpeg;
    // Two bytes of marker, two of segment length and one of precision come before the height at
    // offset 5 and the width at offset 7. 0x4420 is 17440 and 0x4548 is 17736.
    huge.replace(sof + 5, 4, QByteArray("\x44\x20\x45\x48", 4));
    // libjpeg skips bytes before a marker, and nothing more after a segment length below 2:
    // so does the size check.
    QByteArray padded = huge;
    padded.insert(sof, QByteArray("\x01\x02\x03", 3));
    QByteArray emptySegment = huge;
    // Offset 2 is just behind the start marker FF D8; the inserted APP0 segment declares a length
    // of 0.
    emptySegment.insert(2, QByteArray("\xFF\xE0\x00\x00", 4));
    FakeDecoder d;
    d.external = true;
    RadiometricFrameRenderer r(d);
    LogCapture log;
    for (const QByteArray &frame : {huge, padded, emptySegment}) {
        r.renderJpegFrame(reinterpret_cast<const uint8_t *>(frame.constData()), frame.size());
        EXPECT_TRUE(d.recorded.isEmpty());
    }
    EXPECT_EQ(log.count("17736 x 17440 too large, dropped"), 3) << log.joined().toStdString();
    // A normal frame still decodes after the drops, and its size is the first to reach the size
    // step.
    r.renderJpegFrame(reinterpret_cast<const uint8_t *>(jpeg.constData()), jpeg.size());
    ASSERT_EQ(d.recorded.size(), 1);
    EXPECT_EQ(d.resets, QList<QSize>({QSize(320, 240)}));
}

TEST(RadiometricRendering, JpegFramesWithoutAMarkerAfterTheStartAreDropped)
{
    // Starts and ends like a JPEG, but with no marker after SOI OpenCV would pick a decoder by
    // the look of the data: "DICM" at byte 128 is its DICOM reader's, which asserts and ends
    // the program.
    QByteArray frame(128, '\0');
    // FF D8 starts a JPEG, but a third byte other than FF means that no marker follows.
    frame[0] = char(0xFF);
    frame[1] = char(0xD8);
    frame[2] = char(0xC0);
    // These seven bytes put DICM at offset 128, close the frame with the end marker FF D9 and
    // bring it to 135 bytes, the length in the log line.
    frame += QByteArray("DICM\xE3\xFF\xD9");
    FakeDecoder d;
    d.external = true;
    RadiometricFrameRenderer r(d);
    LogCapture log;
    r.renderJpegFrame(reinterpret_cast<const uint8_t *>(frame.constData()), frame.size());
    EXPECT_TRUE(d.recorded.isEmpty());
    EXPECT_TRUE(log.contains("JPEG frame of 135 bytes is incomplete, dropped")) << log.joined().toStdString();
}

TEST(RadiometricRendering, WithoutATileNothingIsShownButHooksRun)
{
    FakeDecoder d;
    // Both raw entry points run on one renderer with the tile left null: both must still succeed
    // and feed both hooks, while the counter stays at 0.
    d.rawStream = d.rawAgc = true;
    RadiometricFrameRenderer r(d);
    const std::vector<uint16_t> f = rawFrame(384, 288);
    QByteArray out;
    EXPECT_TRUE(r.renderRawFrame(f.data(), 384, 288, out, false));
    EXPECT_EQ(r.renderRawFrameAgc(reinterpret_cast<const int16_t *>(f.data()), 384, 288, 3), 1);
    EXPECT_EQ(d.counted, 0);
    EXPECT_EQ(d.recorded.size(), 2);
    EXPECT_EQ(d.stored.size(), 2);
}

} // namespace
