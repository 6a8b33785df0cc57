// The decoder's SDL2 output on a real X server (run under xvfb-run): an ffmpeg-made H.264
// stream decoded by each back-end and shown through SDL in a widget's native window; the
// window's pixels, read back from the server by ImageMagick's import, are ffmpeg's own
// decoded picture, with the measurement overlay blended over it by the blending back-ends.
#include "H264TestStreams.h"
#include "ProgramSettings.h"
#include "RtpDecodeh264.h"
#include "SDLVideo.h"
#include "StreamStats.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>

namespace {

using namespace H264TestStreams;

constexpr int kW = 320, kH = 240, kFrames = 12;
const QRect kOverlayBox(40, 30, 60, 50);

QString streamDir()
{
    const QString dir = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(dir);
    return dir;
}

struct Reference
{
    QByteArray stream;
    std::vector<cv::Mat> rgb; // ffmpeg's decoded pictures, as RGB
};

const Reference &reference()
{
    static const Reference ref = [] {
        Reference r;
        QString error;
        const QString path = make(streamDir(), kW, kH, kFrames, {}, &error);
        EXPECT_FALSE(path.isEmpty()) << error.toStdString();
        r.stream = readAll(path);
        for (const QByteArray &f : rawI420Frames(path, kW, kH, &error)) {
            const cv::Mat yuv(kH * 3 / 2, kW, CV_8UC1, const_cast<char *>(f.constData()));
            cv::Mat rgb;
            cv::cvtColor(yuv, rgb, cv::COLOR_YUV2RGB_I420);
            r.rgb.push_back(rgb);
        }
        EXPECT_EQ(int(r.rgb.size()), kFrames) << error.toStdString();
        return r;
    }();
    return ref;
}

// The window as the X server has it, RGB.
cv::Mat grabWindow(WId window)
{
    QProcess import;
    import.start("import", {"-silent", "-window", QString::number(window), "-depth", "8", "rgb:-"});
    if (!import.waitForFinished(60000) || import.exitCode() != 0) {
        ADD_FAILURE() << "import failed: " << import.readAllStandardError().toStdString();
        return {};
    }
    const QByteArray bytes = import.readAllStandardOutput();
    if (bytes.size() != kW * kH * 3) {
        ADD_FAILURE() << "import gave " << bytes.size() << " bytes";
        return {};
    }
    return cv::Mat(kH, kW, CV_8UC3, const_cast<char *>(bytes.constData())).clone();
}

double psnr(const cv::Mat &a, const cv::Mat &b)
{
    const double mse = cv::norm(a, b, cv::NORM_L2SQR) / double(a.total() * a.channels());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Everything of the picture but the overlay's box.
cv::Mat outsideBox(const cv::Mat &rgb)
{
    cv::Mat m = rgb.clone();
    m(cv::Rect(kOverlayBox.x(), kOverlayBox.y(), kOverlayBox.width(), kOverlayBox.height())).setTo(cv::Scalar(0, 0, 0));
    return m;
}

void feed(RtpDecodeh264 &d, const QByteArray &bytes)
{
    const uint8_t *p = reinterpret_cast<const uint8_t *>(bytes.constData());
    for (int n : randomChunks(size_t(bytes.size()), 20000, 7)) {
        const std::vector<uint8_t> chunk(p, p + n);
        EXPECT_EQ(d.decodeFrame(chunk.data(), n), 0) << SDL_GetError();
        p += n;
    }
}

QImage overlay()
{
    QImage image(kW, kH, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(kOverlayBox, QColor(255, 0, 0));
    return image;
}

struct BackEndCase
{
    const char *name;
    bool setKind;    // a new decoder is kind 0
    int commandPort; // 0: kind 2, above: kind 1
    bool blends;
};

class SdlOutput : public ::testing::TestWithParam<BackEndCase>
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    // SDL stays up until the process ends: its X libraries stay loaded, so what they keep
    // is named by library in a leak report.

};

TEST_P(SdlOutput, WindowShowsFfmpegsPictureWithTheOverlayWhereTheBackEndBlends)
{
    const BackEndCase &c = GetParam();
    const Reference &ref = reference();
    ASSERT_EQ(int(ref.rgb.size()), kFrames);

    SDLVideo host;
    host.setWindowTitle("sdl output");
    host.resize(kW, kH);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 30000)) << "not within 30 s";

    RendererType = 1; // SDL's software renderer: the virtual X server has no GPU
    StreamStats stats;
    RtpDecodeh264 decoder;
    decoder.SetTileRendering(false);
    decoder.SetTrafficCounter(&stats);
    decoder.SetRenderWindow(uintptr_t(host.winId()));
    EXPECT_EQ(decoder.GetRenderWindow(), uintptr_t(host.winId()));
    decoder.SetVideoSize(kW, kH);
    if (c.setKind)
        decoder.SetDeviceKind(c.commandPort);
    QSignalSpy sizes(&decoder, &RtpDecodeh264::ResetWidthHeightScale);
    QSignalSpy replay(&decoder, &RtpDecodeh264::signal_CloseAndReplay);

    decoder.PrepareSdlOutput();
    EXPECT_EQ(decoder.RendererFlags(), int(SDL_RENDERER_SOFTWARE));
    decoder.HideVideo();
    decoder.OpenHiDecoder();
    decoder.CloseDecoder();
    decoder.OpenDecoder();
    decoder.ShowVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.IsVideoVisible(); }, 30000)) << "not within 30 s";

    feed(decoder, ref.stream);
    ASSERT_EQ(sizes.count(), 1);
    EXPECT_EQ(sizes.at(0).at(0).toInt(), kW);
    EXPECT_TRUE(decoder.HasSdlRenderer());
    const int shownFirstPass = decoder.FpsFrameCount();
    EXPECT_GE(shownFirstPass, kFrames - 4);
    EXPECT_EQ(int(stats.videoFrameCount), shownFirstPass);

    // The overlay is taken once the output is set up; the stream then plays once more.
    decoder.SetOverlayImage(overlay());
    EXPECT_TRUE(decoder.HasSdlOverlay());
    feed(decoder, ref.stream);
    EXPECT_GT(decoder.FpsFrameCount(), shownFirstPass);
    EXPECT_EQ(sizes.count(), 1);
    EXPECT_EQ(replay.count(), 0);

    const cv::Mat shot = grabWindow(host.winId());
    ASSERT_FALSE(shot.empty());
    // Kept for a look by eye beside the build.
    cv::Mat bgr;
    cv::cvtColor(shot, bgr, cv::COLOR_RGB2BGR);
    cv::imwrite(QString("%1/sdl-output-%2.png").arg(MORAVEL_BINARY_DIR, c.name).toStdString(), bgr);
    // The window shows one of the stream's late pictures (the parser and the decoder hold
    // the last few back), converted by SDL as ffmpeg's pictures are by OpenCV.
    int best = -1;
    double bestPsnr = 0;
    for (int i = 0; i < kFrames; ++i) {
        const double p = psnr(outsideBox(shot), outsideBox(ref.rgb[size_t(i)]));
        if (p > bestPsnr) {
            bestPsnr = p;
            best = i;
        }
    }
    EXPECT_GE(bestPsnr, 30.0) << "best picture " << best;
    EXPECT_GE(best, kFrames - 6);

    const cv::Mat box = shot(cv::Rect(kOverlayBox.x(), kOverlayBox.y(), kOverlayBox.width(), kOverlayBox.height()));
    const cv::Mat picBox = ref.rgb[size_t(std::max(best, 0))](
        cv::Rect(kOverlayBox.x(), kOverlayBox.y(), kOverlayBox.width(), kOverlayBox.height()));
    const cv::Scalar mean = cv::mean(box);
    if (c.blends) {
        EXPECT_GE(mean[0], 250.0);
        EXPECT_LE(mean[1], 5.0);
        EXPECT_LE(mean[2], 5.0);
    } else {
        EXPECT_GE(psnr(box, picBox), 30.0);
    }

    decoder.DestoryAttachImg();
    EXPECT_FALSE(decoder.HasSdlOverlay());
    decoder.CloseDecoder();
    EXPECT_FALSE(decoder.HasSdlRenderer());
    decoder.DestroySdlWindow();
    decoder.CloseHiDecoder();
}

TEST_F(SdlOutput, NothingIsDecodedWithoutAWindowNorShownWhileHidden)
{
    const Reference &ref = reference();
    ASSERT_EQ(int(ref.rgb.size()), kFrames);
    RendererType = 1;

    // No host window: no SDL window, and the stream is not decoded at all.
    {
        RtpDecodeh264 decoder;
        decoder.SetTileRendering(false);
        decoder.SetVideoSize(kW, kH);
        decoder.SetDeviceKind(0);
        QSignalSpy sizes(&decoder, &RtpDecodeh264::ResetWidthHeightScale);
        decoder.PrepareSdlOutput();
        decoder.OpenDecoder();
        feed(decoder, ref.stream);
        EXPECT_EQ(sizes.count(), 0);
        EXPECT_EQ(decoder.FpsFrameCount(), 0);
        EXPECT_EQ(decoder.PresentSdlFrame(), 0);
        EXPECT_FALSE(decoder.IsVideoVisible());
    }

    SDLVideo host;
    host.resize(kW, kH);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 30000)) << "not within 30 s";
    RtpDecodeh264 decoder;
    decoder.SetTileRendering(false);
    decoder.SetRenderWindow(uintptr_t(host.winId()));
    decoder.SetVideoSize(kW, kH);
    decoder.SetDeviceKind(0);
    QSignalSpy stops(&decoder, &RtpDecodeh264::StopFPSTimer);
    decoder.PrepareSdlOutput();
    decoder.OpenDecoder();

    // Hidden: decoded (the size is known) but nothing presented.
    decoder.HideVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !decoder.IsVideoVisible(); }, 30000)) << "not within 30 s";
    feed(decoder, ref.stream);
    EXPECT_EQ(decoder.FrameWidth(), kW);
    EXPECT_EQ(decoder.FpsFrameCount(), 0);

    decoder.ShowVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.IsVideoVisible(); }, 30000)) << "not within 30 s";
    feed(decoder, ref.stream);
    const int shown = decoder.FpsFrameCount();
    EXPECT_GE(shown, kFrames - 4);
    EXPECT_EQ(decoder.PresentSdlFrame(), 1);

    // A reset drops the renderer and starts over as at a new size; the next picture makes
    // a new one.
    const int stopsBefore = stops.count();
    decoder.ResetSdlOutput();
    EXPECT_FALSE(decoder.HasSdlRenderer());
    EXPECT_EQ(decoder.FrameWidth(), 0);
    EXPECT_EQ(decoder.FpsFrameCount(), 0);
    EXPECT_EQ(stops.count(), stopsBefore + 1);
    feed(decoder, ref.stream);
    EXPECT_TRUE(decoder.HasSdlRenderer());
    EXPECT_EQ(decoder.FrameWidth(), kW);
    EXPECT_GE(decoder.FpsFrameCount(), kFrames - 4);

    decoder.CloseDecoder();
    decoder.CloseDecoder(); // twice is harmless
    decoder.DestroySdlWindow();
    EXPECT_EQ(decoder.PresentSdlFrame(), 0);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SdlOutput,
                         ::testing::Values(BackEndCase{"ffmpeg", true, 0, false},
                                           BackEndCase{"ffmpegOverlay", false, 0, true},
                                           BackEndCase{"vendorDecoder", true, 4321, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
