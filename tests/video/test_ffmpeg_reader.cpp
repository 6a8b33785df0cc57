// The stand-alone FFmpeg reader and its thread against GStreamer's RTSP server: the
// pictures it emits are those of the server's encoded stream as ffmpeg decodes them; a
// stop ends it at once; a stream that cannot be opened ends the thread by itself with the
// step's log line.
#include "H264TestStreams.h"
#include "LogCapture.h"
#include "QFFmpeg.h"
#include "RtspPeerProcess.h"
#include "SimpleRtspThread.h"

#include <QMutex>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <vector>

namespace {

// Every picture of an Annex-B file as ffmpeg decodes it, RGB24.
std::vector<QByteArray> ffmpegPictures(const QString &path, int w, int h)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "h264", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    std::vector<QByteArray> out;
    if (!ffmpeg.waitForFinished(120000))
        return out;
    const QByteArray all = ffmpeg.readAllStandardOutput();
    const int size = w * h * 3;
    for (int at = 0; at + size <= all.size(); at += size)
        out.push_back(all.mid(at, size));
    return out;
}

double psnr(const QImage &image, const QByteArray &rgb)
{
    const cv::Mat a(image.height(), image.width(), CV_8UC3, const_cast<uchar *>(image.constBits()),
                    size_t(image.bytesPerLine()));
    const cv::Mat b(image.height(), image.width(), CV_8UC3, const_cast<char *>(rgb.constData()));
    const double mse = cv::norm(a, b, cv::NORM_L2SQR) / double(a.total() * 3);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct SizeCase
{
    const char *name;
    int width, height;
};

class FFmpegReader : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(FFmpegReader, EmitsTheServersPicturesUntilStopped)
{
    const SizeCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dump = dir.filePath("sent.h264");
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "none", "--no-audio", "--width", QString::number(c.width), "--height",
                            QString::number(c.height), "--dump", dump}))
        << peer.error().toStdString();

    LogCapture log;
    QFFmpeg reader;
    reader.SetUrl(QString("rtsp://127.0.0.1:%1/mainstream").arg(peer.port()));
    QMutex lock;
    std::vector<QImage> images;
    QObject context;
    QObject::connect(&reader, &QFFmpeg::GetImage, &context, [&](QImage image) {
        QMutexLocker l(&lock);
        images.push_back(image);
    });
    SimpleRtspThread thread;
    thread.SetFFmpeg(&reader);
    EXPECT_EQ(thread.GetFFmpeg(), &reader);
    // A reader whose open fails ends its thread with the step's log line, and its caller
    // starts it again: an open against this server fails now and then on a busy machine.
    // The thread is waited for with the pictures, so such a run costs no wait.
    const char *const openFailed = "FFmpeg : Failed to open video stream";
    int runs = 0;
    bool enough = false;
    // After GStreamer's known abort the server listens again only once it has been started
    // again (a new process: seconds on a loaded machine), so the next open waits for that.
    const auto aborts = [&peer] {
        int n = 0;
        for (const QJsonObject &r : peer.records())
            n += r.value(QStringLiteral("dir")).toString() == QLatin1String("aborted");
        return n;
    };
    while (!enough && runs < 3 && log.count(openFailed) == runs) {
        if (runs > 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return peer.restarts() >= aborts(); }, 30000))
                << "the server was not started again within 30 s after its abort: " << peer.state().toStdString();
        }
        ++runs;
        thread.start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QMutexLocker l(&lock);
                return images.size() >= 40 || thread.isFinished();
            },
            60000))
            << "no 40 pictures within 60 s: " << log.joined().toStdString();
        QMutexLocker l(&lock);
        enough = images.size() >= 40;
    }
    ASSERT_TRUE(enough) << runs << " runs of the thread: " << log.joined().toStdString();
    EXPECT_EQ(log.count(openFailed), runs - 1);
    EXPECT_TRUE(thread.IsRunning());
    thread.Stop();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(log.count("Reruvere-VID: SimpleRtspThread In"), runs);
    EXPECT_EQ(log.count("Reruvere-VID: SimpleRtspThread Out"), runs);
    EXPECT_EQ(reader.Width(), c.width);
    EXPECT_EQ(reader.Height(), c.height);
    EXPECT_GE(reader.VideoStreamIndex(), 0);
    peer.kill();

    const std::vector<QByteArray> sent = ffmpegPictures(dump, c.width, c.height);
    ASSERT_GE(sent.size(), 10u);
    QCoreApplication::processEvents();
    QMutexLocker l(&lock);
    // The first pictures may be incomplete (the reader's short stream analysis cuts into the
    // first key picture), a datagram lost on a busy machine spoils a picture or two, and the
    // server's copy of its stream lags behind what it sent when it is killed: of pictures
    // well inside the run, most are sent ones exactly as ffmpeg decodes them (the same
    // decoder and scaler).
    int matching = 0;
    QStringList scores;
    for (size_t i = 10; i < 20; ++i) {
        const QImage &image = images[i];
        ASSERT_EQ(image.format(), QImage::Format_RGB888);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        double best = 0;
        for (const QByteArray &s : sent)
            best = std::max(best, psnr(image, s));
        matching += best >= 40.0 ? 1 : 0;
        scores << QString::number(best, 'f', 1);
    }
    EXPECT_GE(matching, 5) << scores.join(' ').toStdString() << " of " << sent.size() << " sent";
    if (matching < 5) {
        for (size_t i = 0; i < images.size(); i += 6)
            images[i].save(QString("%1/ffmpeg-reader-%2-%3.png").arg(MORAVEL_BINARY_DIR, c.name).arg(i));
        QImage(reinterpret_cast<const uchar *>(sent.back().constData()), c.width, c.height, c.width * 3,
               QImage::Format_RGB888)
            .save(QString("%1/ffmpeg-reader-%2-sent.png").arg(MORAVEL_BINARY_DIR, c.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FFmpegReader,
                         ::testing::Values(SizeCase{"qvga", 320, 240}, SizeCase{"qcif", 176, 144},
                                           SizeCase{"vga", 640, 480}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FailureCase
{
    const char *name;
    bool serverRuns; // else a port where nothing answers
    const char *path;
    const char *logLine;
};

class FFmpegReaderFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FFmpegReaderFailure, ThreadEndsByItselfWithTheFailedStep)
{
    const FailureCase &c = GetParam();
    RtspPeerProcess peer;
    quint16 port = 0;
    QTcpServer silent; // listens and never answers: the open times out
    if (c.serverRuns) {
        ASSERT_TRUE(peer.start({"--auth", "none", "--no-audio"})) << peer.error().toStdString();
        port = peer.port();
    } else {
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
        port = silent.serverPort();
        silent.close(); // nothing listens there now: the connection is refused
    }
    LogCapture log;
    QFFmpeg reader;
    reader.SetUrl(QString("rtsp://127.0.0.1:%1%2").arg(port).arg(c.path));
    int pictures = 0;
    QObject::connect(&reader, &QFFmpeg::GetImage, [&](QImage) { ++pictures; });
    SimpleRtspThread thread;
    thread.SetFFmpeg(&reader);
    thread.start();
    ASSERT_TRUE(thread.wait(60000)) << "the thread did not end within 60 s: " << log.joined().toStdString();
    EXPECT_EQ(log.count(c.logLine), 1) << log.joined().toStdString();
    EXPECT_EQ(log.count("Reruvere-VID: SimpleRtspThread Out"), 1);
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(reader.VideoStreamIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Failures, FFmpegReaderFailure,
                         ::testing::Values(FailureCase{"refused", false, "/mainstream",
                                                       "FFmpeg : Failed to open video stream"},
                                           FailureCase{"unknownPath", true, "/nosuchstream",
                                                       "FFmpeg : Failed to open video stream"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FFmpegReaderStop, StopBeforeTheThreadRunsEndsItWithoutOpening)
{
    LogCapture log;
    QFFmpeg reader;
    reader.SetUrl("rtsp://127.0.0.1:9/never");
    SimpleRtspThread thread;
    thread.SetFFmpeg(&reader);
    thread.Stop(); // not started: returns at once
    thread.start();
    thread.Stop();
    EXPECT_TRUE(thread.isFinished());
    EXPECT_FALSE(thread.IsRunning());
}

} // namespace
