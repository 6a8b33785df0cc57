// The window's decoder object on ffmpeg-made streams: the pictures its back-ends hand to
// the tile are ffmpeg's own, picture for picture; device kinds; chunk limits; opening
// failures; size changes inside a stream; the recording hooks; pictures larger than 1080p.
#include "DecoderFakes.h"
#include "H264TestStreams.h"
#include "RtpDecodeh264.h"
#include "StreamStats.h"

#include "LogCapture.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

// Checks RtpDecodeh264 from the outside: bytes go in through decodeFrame and the results are read
// from fakes for the tile, recorder, session and container. makeStream prepares a stream with the
// MD5 of each expected RGB picture, feed cuts the bytes into chunks, and expectPrefixOf compares
// what the tile received, in order. The DecoderTest fixture owns the decoder and its fakes, and
// start() opens it in the order the play thread uses. Tests that run several passes on one decoder
// close both CloseDecoder and CloseHiDecoder after each pass and give each pass a new tile, so
// counts start at zero. The last test needs no stream and calls the plane packing directly.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

using namespace H264TestStreams;

QString streamDir()
{
    const QString dir = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(dir);
    return dir;
}

// Index i in both MD5 lists means the same picture, in output order; makeStream checks this while
// it fills them.
struct Stream
{
    QString path;
    QByteArray bytes;
    QStringList i420Md5s;  // ffmpeg's framemd5
    QStringList rgbMd5s;   // ffmpeg's pictures converted to RGB the way the tile gets them
};

// Failures are reported with EXPECT because an ASSERT cannot be used in a function that returns a
// value. The caller therefore still gets a Stream after a failure, possibly with empty lists.
Stream makeStream(int w, int h, int frames, const QStringList &extra = {})
{
    Stream s;
    QString error;
    s.path = make(streamDir(), w, h, frames, extra, &error);
    EXPECT_FALSE(s.path.isEmpty()) << error.toStdString();
    s.bytes = readAll(s.path);
    s.i420Md5s = frameMd5s(s.path, &error);
    // rgbMd5s grows by one per round, so its size before the append is the index of the current
    // picture. value() gives an empty string past the end of i420Md5s, so a surplus picture shows
    // as a mismatch instead of an out-of-range access.
    for (const QByteArray &f : rawI420Frames(s.path, w, h, &error)) {
        // ffmpeg's raw pictures are its framemd5 pictures: the two lists line up.
        EXPECT_EQ(md5Hex(reinterpret_cast<const uint8_t *>(f.constData()), static_cast<size_t>(f.size())),
                  s.i420Md5s.value(static_cast<int>(s.rgbMd5s.size())));
        // I420 is seen as one 8-bit plane of h * 3 / 2 rows: 720x576 gives 864 rows of 720 bytes,
        // 622,080 in all. Width and height must be even. The Mat only borrows the bytes of f,
        // hence the const_cast.
        const cv::Mat yuv(h * 3 / 2, w, CV_8UC1, const_cast<char *>(f.constData()));
        cv::Mat rgb;
        cv::cvtColor(yuv, rgb, cv::COLOR_YUV2RGB_I420);
        // total() counts pixels, not bytes, so it is multiplied by 3: 720x576 gives 1,244,160
        // bytes.
        s.rgbMd5s << md5Hex(rgb.data, rgb.total() * 3);
    }
    EXPECT_EQ(s.rgbMd5s.size(), frames);
    return s;
}

// Works only if the sizes from randomChunks add up to bytes.size(), since p moves on by each of
// them. No flush follows the last chunk, so the end of the stream may stay inside the decoder.
void feed(RtpDecodeh264 &d, const QByteArray &bytes, unsigned seed, int largest = 30000)
{
    const uint8_t *p = reinterpret_cast<const uint8_t *>(bytes.constData());
    for (int n : randomChunks(static_cast<size_t>(bytes.size()), largest, seed)) {
        // Each chunk in a block of its own size, so a read past its end shows under ASan.
        const std::vector<uint8_t> chunk(p, p + n);
        EXPECT_EQ(d.decodeFrame(chunk.data(), n), 0);
        p += n;
    }
}

// The parser keeps the last picture until it sees where it ends, and the decoder may keep
// a few more for reordering: the tile has every picture up to those, in order.
void expectPrefixOf(const QStringList &got, const QStringList &expected, int heldBack = 4)
{
    // With 25 expected pictures and heldBack 4, between 21 and 25 must have arrived. A surplus
    // fails on the next line, because mid() cannot return more than expected holds.
    EXPECT_GE(got.size(), expected.size() - heldBack);
    EXPECT_EQ(got, expected.mid(0, got.size()));
}

// The decoder is declared after the fakes it is given pointers to, so it is destroyed before them.
// Keep it last.
class DecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        decoder.SetOpenglWidget(&tile);
        decoder.SetRecorder(&recorder);
        decoder.SetTrafficCounter(&stats);
        decoder.SetPyranoThread(&session);
        decoder.SetContainer(&container);
        // Without a large enough output size no picture reaches the tile; a test below sets a
        // width of 8 to show that.
        decoder.SetVideoSize(640, 480);
    }
    // What the play thread does when it starts.
    void start(int commandPort)
    {
        // Zero or a negative port selects kind 2 and a positive one kind 1, so this call replaces
        // the kind 0 of a new object.
        decoder.SetDeviceKind(commandPort);
        decoder.OpenHiDecoder();
        decoder.CloseDecoder();
        decoder.OpenDecoder();
    }

    FakeTile tile;
    FakeRecorder recorder;
    StreamStats stats;
    FakeSession session;
    FakeContainer container;
    RtpDecodeh264 decoder;
};

struct KindCase
{
    const char *name;
    int commandPort;
    bool enhance;
};

class DecoderKinds : public DecoderTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(DecoderKinds, TilePicturesAreFfmpegsOwn)
{
    for (const QSize size : {QSize(1920, 1080), QSize(720, 576)}) {
        SCOPED_TRACE(size.width());
        const Stream s = makeStream(size.width(), size.height(), size.width() == 1920 ? 8 : 25);
        FakeTile fresh;
        decoder.SetOpenglWidget(&fresh);
        start(GetParam().commandPort);
        // The FFmpeg case runs with the flag on and must still give ffmpeg's own pictures: the
        // enhancement belongs to the vendor back-end alone.
        decoder.slot_setUseEnhanceCoeff(GetParam().enhance);
        QSignalSpy resets(&decoder, &RtpDecodeh264::ResetWidthHeightScale);
        feed(decoder, s.bytes, 21);
        expectPrefixOf(fresh.frameMd5s(), s.rgbMd5s);
        // However many chunks and pictures there are, the size is announced once per pass. ASSERT
        // stops here because resets[0] is read next.
        ASSERT_EQ(resets.size(), 1);
        EXPECT_EQ(resets[0], QVariantList({size.width(), size.height()}));
        for (int length : fresh.lengths)
            EXPECT_EQ(length, 1);
        // What the play thread's end and StopPlay do.
        decoder.CloseDecoder();
        decoder.CloseHiDecoder();
    }
}

// Kind 2 is FFmpeg, kind 1 the vendor decoder with its enhancement off; a fresh object's
// kind 0 (FFmpeg with overlay) paints the tile the same way.
INSTANTIATE_TEST_SUITE_P(Kinds, DecoderKinds,
                         ::testing::Values(KindCase{"ffmpeg", 0, true}, KindCase{"vendor_plain", 4321, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DecoderTest, KindZeroOfANewObjectDecodesWithFFmpeg)
{
    EXPECT_EQ(decoder.GetDeviceKind(), 0);
    const Stream s = makeStream(720, 576, 25);
    // Opened by hand, because start() would call SetDeviceKind and turn kind 0 into 2.
    decoder.OpenHiDecoder();
    decoder.OpenDecoder();
    feed(decoder, s.bytes, 4);
    expectPrefixOf(tile.frameMd5s(), s.rgbMd5s);
}

TEST_F(DecoderTest, VendorEnhancementChangesThePicturesTheSameWayEachRun)
{
    const Stream s = makeStream(720, 576, 10);
    QStringList runs[2];
    for (QStringList &run : runs) {
        FakeTile fresh;
        decoder.SetOpenglWidget(&fresh);
        start(4321);
        ASSERT_TRUE(decoder.IsUseEnhanceCoeff());  // on from construction
        feed(decoder, s.bytes, 9);
        run = fresh.frameMd5s();
        decoder.CloseDecoder();
        decoder.CloseHiDecoder();
    }
    // Ten pictures less the four that may be held back leave six. Without this check two empty
    // runs would compare equal and the test would show nothing.
    ASSERT_GE(runs[0].size(), 6);
    EXPECT_EQ(runs[0], runs[1]);
    for (int i = 0; i < runs[0].size(); ++i)
        EXPECT_NE(runs[0][i], s.rgbMd5s[i]);
}

TEST_F(DecoderTest, DeviceKindFromTheCommandPort)
{
    const struct { int port; int kind; } cases[] = {{0, 2}, {-1, 2}, {1, 1}, {4321, 1}, {65535, 1}};
    for (const auto &c : cases) {
        decoder.SetDeviceKind(c.port);
        EXPECT_EQ(decoder.GetDeviceKind(), c.kind) << c.port;
    }
    // One object goes through all rows, so each result must come from its own call. The last row
    // follows a kind 0, which shows that an unmatched name sets 2 and does not keep the old kind.
    const struct { const char *model; int kind; } models[] = {
        {"GLINTORA-640", 1}, {"pyrano MINI 2", 1}, {"Infrared-HS x", 1}, {"Pyrano T3", 0}, {"cam e3_special", 0},
        {"IPC-2000", 2}};
    for (const auto &m : models) {
        decoder.ClassifyModelName(m.model);
        EXPECT_EQ(decoder.GetDeviceKind(), m.kind) << m.model;
    }
}

// Kind 3 is reached by no setter; a subclass sets the member as a corrupted value would.
struct KindThreeDecoder : RtpDecodeh264
{
    void SetRawKind(int kind) { deviceKind.store(kind); }
};

TEST_F(DecoderTest, KindThreeDecodesNothing)
{
    const Stream s = makeStream(320, 240, 5, {"-bf", "0"});
    KindThreeDecoder other;
    other.SetOpenglWidget(&tile);
    other.SetVideoSize(640, 480);
    other.OpenHiDecoder();
    other.OpenDecoder();
    // Set after opening, so a working decoder is open and only the kind stops the bytes. Back at
    // kind 2 the same open decoder gives pictures again.
    other.SetRawKind(3);
    feed(other, s.bytes, 1);
    EXPECT_EQ(tile.frames(), 0);
    other.SetRawKind(2);
    feed(other, s.bytes, 1);
    EXPECT_GE(tile.frames(), 4);
}

TEST_F(DecoderTest, TwoPicturesInOneChunkGiveTwoTileUpdates)
{
    const Stream s = makeStream(320, 240, 5, {"-bf", "0"});
    const std::vector<int> pictures = pictureOffsets(s.bytes);
    ASSERT_EQ(pictures.size(), 5u);
    for (int port : {0, 4321}) {
        FakeTile fresh;
        decoder.SetOpenglWidget(&fresh);
        start(port);
        // Parameter sets, pictures 1 and 2, and the start of picture 3 (which ends picture 2).
        const int cut = pictures[2] + 16;
        // The streams made with "-bf 0" need no reordering, so a picture comes out as soon as its
        // end is seen. Picture 3 is incomplete here and must not be counted.
        decoder.decodeFrame(reinterpret_cast<const uint8_t *>(s.bytes.constData()), cut);
        EXPECT_EQ(fresh.frames(), 2) << port;
        decoder.CloseDecoder();
        decoder.CloseHiDecoder();
    }
}

TEST_F(DecoderTest, ChunksOutOfRangeNullOrWithTheDecoderClosedDoNothing)
{
    const Stream s = makeStream(320, 240, 5, {"-bf", "0"});
    QByteArray big = s.bytes;
    // Pads the stream with zeros to one byte over the limit. The pictures at the front are intact,
    // so the zero count below shows that an oversized chunk is refused whole and not cut to the
    // limit.
    big.append(QByteArray(RtpDecodeh264::kMaxChunk + 1 - big.size(), '\0'));
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(s.bytes.constData());
    for (int port : {0, 4321}) {
        FakeTile fresh;
        decoder.SetOpenglWidget(&fresh);
        decoder.SetDeviceKind(port);
        decoder.OpenHiDecoder();
        decoder.CloseDecoder();
        decoder.decodeFrame(bytes, s.bytes.size());  // closed
        decoder.OpenDecoder();
        decoder.decodeFrame(bytes, 0);
        decoder.decodeFrame(bytes, -5);
        decoder.decodeFrame(nullptr, 100);
        decoder.decodeFrame(reinterpret_cast<const uint8_t *>(big.constData()), big.size());
        EXPECT_EQ(fresh.frames(), 0) << port;
        // Exactly 1 MiB is taken.
        decoder.decodeFrame(reinterpret_cast<const uint8_t *>(big.constData()), RtpDecodeh264::kMaxChunk);
        EXPECT_GE(fresh.frames(), 4) << port;
        decoder.CloseDecoder();
        decoder.CloseHiDecoder();
    }
}

TEST_F(DecoderTest, ADecoderThatFailsToOpenStaysClosedWithALogLine)
{
    LogCapture log;
    // Must come before start(), which is where the open is tried.
    decoder.SetCodecId(0);  // no decoder has this id
    start(0);
    EXPECT_FALSE(decoder.IsDecoderOpen());
    EXPECT_EQ(log.lines().filter("Reruvere-VID: OpenDecoder failed").size(), 1);
    const Stream s = makeStream(320, 240, 5, {"-bf", "0"});
    decoder.decodeFrame(reinterpret_cast<const uint8_t *>(s.bytes.constData()), s.bytes.size());
    // Calls the FFmpeg back-end directly, past decodeFrame, so it has to notice by itself that
    // nothing is open.
    decoder.decodeFFmpeg(reinterpret_cast<const uint8_t *>(s.bytes.constData()), s.bytes.size());
    EXPECT_EQ(tile.frames(), 0);
    decoder.CloseDecoder();  // harmless twice
    decoder.CloseDecoder();
}

TEST_F(DecoderTest, OpenDecoderOnAnOpenDecoderOnlyResetsFlags)
{
    const Stream s = makeStream(320, 240, 5, {"-bf", "0"});
    start(0);
    decoder.decodeFrame(reinterpret_cast<const uint8_t *>(s.bytes.constData()), s.bytes.size() / 2);
    const int before = tile.frames();
    // Set only to see OpenDecoder clear it again while the open decoder keeps its state.
    decoder.SetRawStreamMode(true);
    decoder.OpenDecoder();
    EXPECT_TRUE(decoder.IsDecoderOpen());
    EXPECT_FALSE(decoder.IsRawStreamMode());
    // The stream goes on in the same decoder: no new size announcement, pictures continue.
    QSignalSpy resets(&decoder, &RtpDecodeh264::ResetWidthHeightScale);
    // The second half takes the rounding: 1001 bytes are split into 500 and 501, so no byte is
    // lost or sent twice.
    decoder.decodeFrame(reinterpret_cast<const uint8_t *>(s.bytes.constData()) + s.bytes.size() / 2,
                        s.bytes.size() - s.bytes.size() / 2);
    EXPECT_GT(tile.frames(), before);
    EXPECT_EQ(resets.size(), 0);
}

struct SwitchCase
{
    const char *name;
    int commandPort;
};

class DecoderSizeSwitch : public DecoderTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(DecoderSizeSwitch, EachSizeIsAnnouncedAndNoHookSeesAStaleSize)
{
    const Stream small = makeStream(640, 480, 6, {"-bf", "0"});
    const Stream large = makeStream(1280, 720, 6, {"-bf", "0"});
    start(GetParam().commandPort);
    decoder.slot_setUseEnhanceCoeff(false);
    QSignalSpy resets(&decoder, &RtpDecodeh264::ResetWidthHeightScale);
    feed(decoder, small.bytes, 2, 5000);
    // A recording runs when the size changes: it is stopped, then started again at the new size.
    decoder.StartRecord();
    ASSERT_TRUE(recorder.recording);
    // Counted from here because size announcements stop the recorder too, and the first one came
    // with the small stream.
    const int stopsBefore = recorder.stops;
    // The last small picture is still held until the first bytes of the large stream show its end.
    // It is then recorded at 640x480 before the new size stops the recording, which is why
    // pushedSizes is not empty below.
    feed(decoder, large.bytes, 3, 5000);
    EXPECT_FALSE(recorder.recording);
    EXPECT_EQ(recorder.stops, stopsBefore + 1);

    ASSERT_EQ(resets.size(), 2);
    EXPECT_EQ(resets[0], QVariantList({640, 480}));
    EXPECT_EQ(resets[1], QVariantList({1280, 720}));
    // The tile got every small picture and the large ones, each with its own size and pixels.
    expectPrefixOf(tile.frameMd5s(), small.rgbMd5s + large.rgbMd5s, 1);
    for (const QSize &sz : recorder.pushedSizes())
        EXPECT_EQ(sz, QSize(640, 480));
    // Keeps the loop above from passing merely because nothing was recorded.
    EXPECT_FALSE(recorder.pushedSizes().empty());
    EXPECT_EQ(decoder.FrameWidth(), 1280);
    EXPECT_EQ(decoder.FrameHeight(), 720);
    EXPECT_EQ(stats.videoWidth, 1280);
    EXPECT_EQ(stats.videoFrameCount, tile.frames());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecoderSizeSwitch,
                         ::testing::Values(SwitchCase{"ffmpeg", 0}, SwitchCase{"vendor", 4321}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DecoderTest, PicturesLargerThanFullHdArePackedWhole)
{
    // One such picture takes 5,529,600 bytes as I420, against 3,110,400 at 1920x1080, so a buffer
    // sized for full HD could not hold it.
    const Stream s = makeStream(2560, 1440, 4, {"-bf", "0", "-preset", "ultrafast"});
    for (int port : {0, 4321}) {
        FakeTile fresh;
        decoder.SetOpenglWidget(&fresh);
        start(port);
        decoder.slot_setUseEnhanceCoeff(false);
        feed(decoder, s.bytes, 5, 200000);
        expectPrefixOf(fresh.frameMd5s(), s.rgbMd5s, 1);
        decoder.CloseDecoder();
        decoder.CloseHiDecoder();
    }
}

TEST_F(DecoderTest, SmallOutputSizeDecodesAndRecordsButNeitherShowsNorCounts)
{
    const Stream s = makeStream(320, 240, 5, {"-bf", "0"});
    start(0);
    decoder.SetVideoSize(8, 480);
    decoder.StartRecord();
    feed(decoder, s.bytes, 6);
    EXPECT_EQ(tile.frames(), 0);
    EXPECT_EQ(stats.videoFrameCount, 0);
    // The recording was stopped by the first picture's size announcement.
    EXPECT_TRUE(recorder.pushedSizes().empty());
    decoder.StartRecord();
    // The same stream again has the same size, so there is no new announcement and this second
    // recording goes on and receives pictures.
    decoder.decodeFrame(reinterpret_cast<const uint8_t *>(s.bytes.constData()), s.bytes.size());
    EXPECT_FALSE(recorder.pushedSizes().empty());
}

TEST_F(DecoderTest, SuspendedStatisticsAreLeftAlone)
{
    const Stream s = makeStream(320, 240, 5, {"-bf", "0"});
    start(0);
    stats.suspended = true;
    feed(decoder, s.bytes, 6);
    EXPECT_GE(tile.frames(), 4);
    EXPECT_EQ(stats.videoFrameCount, 0);
}

TEST_F(DecoderTest, StartRecordTakesTheSessionsRatesAndOverlayRule)
{
    const Stream s = makeStream(320, 240, 3, {"-bf", "0"});
    start(0);
    // Gives the decoder a picture size first: the recorder is told 320x240, the size of the
    // stream, not the 640x480 output size.
    decoder.decodeFrame(reinterpret_cast<const uint8_t *>(s.bytes.constData()), s.bytes.size());
    container.changed = true;
    decoder.SetAlarmRecording(true);
    decoder.StartRecord();
    EXPECT_EQ(recorder.calls(), QStringList({"SetVideoSize 320x240", "SetMeasureImageSize 384x288",
                                             "SetOverlayEnabled 1", "SetFps 25", "SetAlarmMark 1", "BeginRecord"}));
    recorder.clearCalls();
    decoder.StartRecord();  // already recording: nothing
    EXPECT_TRUE(recorder.calls().isEmpty());
    // Needed because StartRecord does nothing during a recording. The calls are cleared after it,
    // so the stop does not appear in the next list.
    decoder.StopRecord();
    container.changed = false;
    decoder.SetAlarmRecording(false);
    // Raw mode is now on and container.changed off: the overlay stays enabled, while the rate goes
    // from 25 to 9.
    decoder.SetRawStreamMode(true);
    recorder.clearCalls();
    decoder.StartRecord();
    EXPECT_EQ(recorder.calls(), QStringList({"SetVideoSize 320x240", "SetMeasureImageSize 384x288",
                                             "SetOverlayEnabled 1", "SetFps 9", "SetAlarmMark 0", "BeginRecord"}));
}

TEST_F(DecoderTest, AlarmKeys)
{
    decoder.SetAlarmKey(4, 0);
    EXPECT_TRUE(decoder.IsAlarmKey(4, 0));
    // Both numbers must match in their own places: neither a different second number nor the
    // swapped pair counts, and 0 is an ordinary value.
    EXPECT_FALSE(decoder.IsAlarmKey(4, 1));
    EXPECT_FALSE(decoder.IsAlarmKey(0, 4));
}

TEST_F(DecoderTest, OutputSizeResizesTheTileOnlyWhenBothArePositive)
{
    // SetUp has already resized the tile once, which would otherwise be in the list.
    tile.resizes.clear();
    decoder.SetVideoSize(0, 480);
    decoder.SetVideoSize(800, 600);
    int w = 0, h = 0;
    decoder.GetGpuSize(&w, nullptr);
    decoder.GetGpuSize(nullptr, &h);
    EXPECT_EQ(tile.resizes, std::vector<QSize>({QSize(800, 600)}));
    EXPECT_EQ(QSize(w, h), QSize(800, 600));
}

TEST(DecoderPacking, VisibleWidthOfEachRowWithTheDecodersStrides)
{
    // 1352 x 1080 packs whole: 2,190,240 bytes.
    const int w = 1352, h = 1080, ls = 1408, cs = 704;
    // Each luma row has 1408 - 1352 = 56 bytes of padding and each chroma row 704 - 676 = 28.
    // Padding is 0xEE and visible luma is the row number modulo 256, so row 300 holds 44; a copy
    // that ignored the stride would put 0xEE at the start of the second row.
    std::vector<uint8_t> y(static_cast<size_t>(ls) * h), u(static_cast<size_t>(cs) * h / 2), v(u.size());
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<uint8_t>(i % ls < static_cast<size_t>(w) ? (i / ls) & 0xFF : 0xEE);
    for (size_t i = 0; i < u.size(); ++i) {
        u[i] = static_cast<uint8_t>(i % cs < static_cast<size_t>(w / 2) ? 1 : 0xEE);
        v[i] = static_cast<uint8_t>(i % cs < static_cast<size_t>(w / 2) ? 2 : 0xEE);
    }
    // The 16 extra bytes keep their 0x55 only if the copy ends exactly at 2,190,240.
    std::vector<uint8_t> out(2190240 + 16, 0x55);
    RtpDecodeh264::CopyPlanes(y.data(), u.data(), v.data(), ls, cs, w, h, out.data());
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; x += 97)
            ASSERT_EQ(out[static_cast<size_t>(r) * w + x], r & 0xFF);
    // 676 * 540 = 365,040 bytes per chroma plane. With 1,460,160 of luma that makes 2,190,240, and
    // the two counts fix the order: luma, then U, then V.
    const size_t chroma = static_cast<size_t>(w / 2) * (h / 2);
    EXPECT_EQ(std::count(out.begin() + w * h, out.begin() + w * h + chroma, 1), static_cast<long>(chroma));
    EXPECT_EQ(std::count(out.begin() + w * h + chroma, out.begin() + 2190240, 2), static_cast<long>(chroma));
    EXPECT_EQ(std::count(out.begin() + 2190240, out.end(), 0x55), 16);  // nothing written past the end
}

} // namespace
