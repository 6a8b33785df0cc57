// The decoder's picture copies (FFmpeg picture <-> BGR, snapshot of an FFmpeg picture) on
// ffmpeg-decoded pictures, its default parameter sets as ffmpeg's own header reader reads
// them, and the small display helpers: moving average, wheel-proof combo box with its
// delay, the corner label and the SDL render-target widget.
#include "H264TestStreams.h"
#include "LogCapture.h"
#include "MovingAverage.h"
#include "QDelayComboBox.h"
#include "QVideoLabel.h"
#include "RtpDecodeh264.h"
#include "SDLVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

using namespace H264TestStreams;

// The streams go into the build directory and not a temporary one, so they outlive the run. mkpath
// also succeeds when the directory exists.
QString streamDir()
{
    const QString dir = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(dir);
    return dir;
}

// An FFmpeg picture holding the I420 bytes, with line sizes wider than the picture so
// that the copies must honour them.
struct FramePtr
{
    // Owns the picture: av_frame_free drops its buffers too. Do not copy a FramePtr, as both
    // copies would free the same picture.
    AVFrame *f = av_frame_alloc();
    ~FramePtr() { av_frame_free(&f); }
};

// Returns void because the ASSERT macros need that. A failed one leaves only this function, and
// the caller carries on.
void fill(AVFrame *f, const QByteArray &i420, int w, int h)
{
    f->format = AV_PIX_FMT_YUV420P;
    // The buffer is allocated for the larger width, and the width is set back afterwards. For 320
    // the luma rows are at least 384 bytes long, so a copy that took rows to be 320 bytes apart
    // would shear the picture.
    f->width = w + 64; // rows wider than the picture
    f->height = h;
    ASSERT_EQ(av_frame_get_buffer(f, 64), 0);
    f->width = w;
    ASSERT_GT(f->linesize[0], w);
    const uint8_t *src = reinterpret_cast<const uint8_t *>(i420.constData());
    // The source is packed, so it moves on by w per row, while the target moves by its line size.
    for (int r = 0; r < h; ++r, src += w)
        memcpy(f->data[0] + r * f->linesize[0], src, size_t(w));
    // The U plane and then the V plane follow, each half as wide and half as high. For 320x240
    // that is 76800 + 2 x 19200 = 115200 bytes. Width and height must be even for the halves to
    // add up.
    for (int p = 1; p <= 2; ++p)
        for (int r = 0; r < h / 2; ++r, src += w / 2)
            memcpy(f->data[p] + r * f->linesize[p], src, size_t(w / 2));
}

// Signal-to-noise ratio in dB over all pixels and channels. Equal pictures would divide by zero
// and get 99 instead. The limit of 30 used below means a mean squared error of about 65, since
// 65025 / 65 is roughly 1000.
double psnr(const cv::Mat &a, const cv::Mat &b)
{
    const double mse = cv::norm(a, b, cv::NORM_L2SQR) / double(a.total() * a.channels());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct SizeCase
{
    int w, h;
};

class PictureCopies : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(PictureCopies, FrameToBgrIsFfmpegsPictureAndBgrToFrameGivesItBack)
{
    const int w = GetParam().w, h = GetParam().h;
    QString error;
    const QString path = make(streamDir(), w, h, 3, {}, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const std::vector<QByteArray> pictures = rawI420Frames(path, w, h, &error);
    ASSERT_EQ(pictures.size(), 3u) << error.toStdString();

    for (const QByteArray &i420 : pictures) {
        FramePtr frame;
        fill(frame.f, i420, w, h);
        cv::Mat bgr;
        ASSERT_TRUE(RtpDecodeh264::FrameToBgr(frame.f, w, h, bgr));
        cv::Mat expected;
        // The Mat wraps the I420 bytes without copying them, as one channel of h * 3 / 2 rows: 360
        // rows for a height of 240. The const_cast is there because the constructor wants a
        // mutable pointer; cvtColor only reads from it.
        cv::cvtColor(cv::Mat(h * 3 / 2, w, CV_8UC1, const_cast<char *>(i420.constData())), expected,
                     cv::COLOR_YUV2BGR_I420);
        ASSERT_EQ(bgr.size(), expected.size());
        // NORM_INF is the largest single difference, so 0 demands the same value in every channel
        // of every pixel.
        EXPECT_EQ(cv::norm(bgr, expected, cv::NORM_INF), 0.0);

        // Back into a fresh picture: the same picture again, within the colour round trip.
        FramePtr back;
        // BgrToFrame gets a picture whose format, size and buffers are already set up.
        back.f->format = AV_PIX_FMT_YUV420P;
        back.f->width = w;
        back.f->height = h;
        ASSERT_EQ(av_frame_get_buffer(back.f, 64), 0);
        ASSERT_TRUE(RtpDecodeh264::BgrToFrame(bgr, back.f));
        cv::Mat again;
        ASSERT_TRUE(RtpDecodeh264::FrameToBgr(back.f, w, h, again));
        // Going back to YUV rounds the values and averages colour over neighbouring pixels, so
        // only closeness can be asked for, not equality.
        EXPECT_GE(psnr(again, bgr), 30.0);
    }
}

// 320 is a multiple of the 64-byte alignment and 176 is not, so with 176 the luma rows of the
// picture converted back are padded as well.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureCopies, ::testing::Values(SizeCase{320, 240}, SizeCase{176, 144}));

struct RefusedCase
{
    const char *name;
    // The size the picture has, and the size that is asked of it.
    int format, frameW, frameH, askW, askH;
};

class PictureCopiesRefused : public ::testing::TestWithParam<RefusedCase>
{
};

// Each case breaks one condition: rgb and yuv444 have the right size but the wrong layout, larger
// asks for 66 columns of 64, and odd would fit inside the picture but cannot be halved for the
// colour planes. Both directions must refuse.
TEST_P(PictureCopiesRefused, OtherLayoutsAndLargerSizesAreRefused)
{
    const RefusedCase &c = GetParam();
    FramePtr frame;
    frame.f->format = c.format;
    frame.f->width = c.frameW;
    frame.f->height = c.frameH;
    ASSERT_EQ(av_frame_get_buffer(frame.f, 32), 0);
    cv::Mat out;
    EXPECT_FALSE(RtpDecodeh264::FrameToBgr(frame.f, c.askW, c.askH, out));
    const cv::Mat bgr(c.askH, c.askW, CV_8UC3, cv::Scalar(10, 20, 30));
    EXPECT_FALSE(RtpDecodeh264::BgrToFrame(bgr, frame.f));
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureCopiesRefused,
    ::testing::Values(RefusedCase{"rgb", AV_PIX_FMT_RGB24, 64, 48, 64, 48},
                      RefusedCase{"larger", AV_PIX_FMT_YUV420P, 64, 48, 66, 48},
                      RefusedCase{"odd", AV_PIX_FMT_YUV420P, 64, 48, 63, 47},
                      RefusedCase{"yuv444", AV_PIX_FMT_YUV444P, 64, 48, 64, 48}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SnapshotFromFrame, WritesTheFfmpegPictureAndAnnouncesIt)
{
    const int w = 320, h = 240;
    QString error;
    const QString path = make(streamDir(), w, h, 3, {}, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const std::vector<QByteArray> pictures = rawI420Frames(path, w, h, &error);
    ASSERT_FALSE(pictures.empty());
    QTemporaryDir dir;
    const QString target = dir.filePath("snap.png");

    RtpDecodeh264 decoder;
    // The spy is in place before the snapshot is asked for, so an early signal cannot be missed.
    QSignalSpy added(&decoder, &RtpDecodeh264::signalAdd2History);
    decoder.SetSnapshotPath(target);
    FramePtr frame;
    fill(frame.f, pictures[1], w, h);
    decoder.SnapshotFromFrame(frame.f);
    decoder.SnapshotFromFrame(nullptr); // nothing to save
    // Saving and announcing are waited for separately, so the test does not rely on which of the
    // two is finished first.
    ASSERT_TRUE(decoder.WaitForSnapshots(60000)) << "not within 60 s";
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.count() >= 1; }, 30000)) << "not within 30 s";
    // Exactly one signal, although SnapshotFromFrame was called twice: the null picture must not
    // be announced.
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), target);
    const cv::Mat saved = cv::imread(target.toStdString());
    cv::Mat expected;
    cv::cvtColor(cv::Mat(h * 3 / 2, w, CV_8UC1, const_cast<char *>(pictures[1].constData())), expected,
                 cv::COLOR_YUV2BGR_I420);
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(cv::norm(saved, expected, cv::NORM_INF), 0.0); // PNG keeps it exactly
}

TEST(DefaultParameterSets, FfmpegReadsThemAsA640x480BaselineLevel30Stream)
{
    AVCodecContext *context = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(RtpDecodeh264::setDefaultParameterSets(context));
    ASSERT_TRUE(RtpDecodeh264::setDefaultParameterSets(context)); // replaces, does not leak
    // An ASSERT, because the next line reads 32 bytes from the buffer.
    ASSERT_EQ(context->extradata_size, 32);
    // A deep copy, so the bytes can still be written to a file after the context is freed.
    const QByteArray extra(reinterpret_cast<const char *>(context->extradata), 32);
    EXPECT_EQ(extra.toHex(' '), QByteArray("00 00 00 01 67 42 80 1e 88 8b 40 50 1e d0 80 00 03 84 00 00 af c8 02 "
                                           "00 00 00 00 01 68 ce 38 80"));
    // The decoder takes them as its stream's parameter sets.
    EXPECT_EQ(avcodec_open2(context, avcodec_find_decoder(AV_CODEC_ID_H264), nullptr), 0);
    avcodec_free_context(&context);
    EXPECT_FALSE(RtpDecodeh264::setDefaultParameterSets(nullptr));

    QTemporaryDir dir;
    QFile f(dir.filePath("sets.h264"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(extra);
    // Closing flushes the bytes to disk before ffmpeg opens the file.
    f.close();
    QProcess ffmpeg;
    // trace_headers prints each header field at info level, hence -v info, and it goes to stderr
    // with the rest of the log. With copy and the null output nothing is decoded or kept.
    ffmpeg.start("ffmpeg", {"-v", "info", "-f", "h264", "-i", f.fileName(), "-c", "copy", "-bsf:v", "trace_headers",
                            "-f", "null", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << "not within 60 s";
    const QString trace = QString::fromUtf8(ffmpeg.readAllStandardError());
    // The sizes are counted in 16-pixel macroblocks less one: (39 + 1) x 16 = 640 and (29 + 1) x
    // 16 = 480. The height works out this way only because frame_mbs_only_flag is 1.
    const struct
    {
        const char *field;
        int value;
    } fields[] = {{"profile_idc", 66},       {"level_idc", 30},
                  {"pic_width_in_mbs_minus1", 39}, {"pic_height_in_map_units_minus1", 29},
                  {"frame_mbs_only_flag", 1}, {"pic_parameter_set_id", 0}};
    for (const auto &field : fields) {
        // Matches a trace line by field name, bits and value: "level_idc 00011110 = 30" gives 30.
        // The word boundary keeps a longer name with the same ending from matching.
        const QRegularExpression re(QString("\\b%1\\s+[01]+ = (\\d+)").arg(field.field));
        const QRegularExpressionMatch m = re.match(trace);
        ASSERT_TRUE(m.hasMatch()) << field.field << "\n" << trace.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), field.value) << field.field;
    }
}

TEST(PushBackRawData, IsLoggedAndIgnored)
{
    LogCapture log;
    RtpDecodeh264 decoder;
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // The arguments are plausible on purpose: even a well-formed call does nothing but log once
    // and return 0.
    EXPECT_EQ(decoder.pushBackRawData(bytes, 4, 2, 2, 0), 0);
    EXPECT_EQ(log.count("Reruvere-VID Obsolete function --pushBackRawData "), 1);
}

TEST(MovingAverage, MeanOfTheLastFour)
{
    const struct
    {
        std::vector<double> added;
        double mean;
        int count;
    } cases[] = {
        {{}, 0.0, 0},
        {{5}, 5.0, 1},
        {{1, 2, 3}, 2.0, 3},
        {{1, 2, 3, 4}, 2.5, 4},
        {{1, 2, 3, 4, 10}, (10 + 2 + 3 + 4) / 4.0, 4},
        {{1, 2, 3, 4, 10, 20, 30, 40, 50}, (50 + 20 + 30 + 40) / 4.0, 4},
    };
    // From the fifth value on, each new one replaces the oldest: 1, 2, 3, 4, 10 leaves 10, 2, 3, 4
    // with a mean of 4.75. After nine values 50, 20, 30, 40 remain, with a mean of 35.
    for (const auto &c : cases) {
        MovingAverage a;
        for (double v : c.added)
            a.Add(v);
        EXPECT_DOUBLE_EQ(a.Mean(), c.mean);
        EXPECT_EQ(a.Count(), c.count);
    }
    MovingAverage a;
    for (double v : {4.0, 8.0, 12.0})
        a.Add(v);
    // Cutting the count to 2 keeps the first two stored values, not the latest: (4 + 8) / 2 = 6,
    // where 8 and 12 would give 10.
    a.SetCount(2);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_DOUBLE_EQ(a.Mean(), 6.0);
    // A count above the capacity is cut down to 4.
    a.SetCount(9);
    EXPECT_EQ(a.Count(), 4);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_DOUBLE_EQ(a.Mean(), 0.0);
    a.Add(3);
    EXPECT_DOUBLE_EQ(a.Mean(), 3.0);
}

TEST(QDelayComboBox, WheelChangesNothingAndDelayRestarts)
{
    QWidget page;
    QDelayComboBox box(&page);
    box.addItems({"a", "b", "c"});
    // The middle entry, so that a step in either direction would show.
    box.setCurrentIndex(1);
    page.show();
    EXPECT_EQ(box.Delay(), QDelayComboBox::kDefaultDelayMs);
    // One notch up, one notch down, and four notches in a single event.
    for (int delta : {120, -120, 480}) {
        QWheelEvent wheel(QPointF(5, 5), box.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &wheel);
        EXPECT_EQ(box.currentIndex(), 1) << delta;
        EXPECT_FALSE(wheel.isAccepted()); // the page gets it
    }
    // Ten minutes cannot run out during the test, so IsDelaying() does not depend on how fast the
    // machine is.
    box.StartDelay(600000);
    EXPECT_TRUE(box.IsDelaying());
    EXPECT_EQ(box.Delay(), 600000);
    box.StartDelay(0);
    EXPECT_FALSE(box.IsDelaying());
}

TEST(DisplayWidgets, LabelSizeAndRenderTarget)
{
    QVideoLabel label;
    EXPECT_EQ(label.geometry(), QRect(0, 0, 38, 28));
    EXPECT_EQ(label.minimumSize(), QSize(38, 28));
    SDLVideo target;
    // A native window, painting on screen and no paint engine go together: this is how Qt is told
    // that something else draws into the widget.
    EXPECT_TRUE(target.testAttribute(Qt::WA_NativeWindow));
    EXPECT_TRUE(target.testAttribute(Qt::WA_PaintOnScreen));
    EXPECT_EQ(target.paintEngine(), nullptr);
}

} // namespace
