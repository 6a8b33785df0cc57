// The AVI recorder at 1080p25 next to ffmpeg's own msmpeg4v2 encoder on the same raw
// frames, in one run, both taking the frames from memory (ffmpeg through a pipe). "fps" is
// frames encoded per second of wall time; the ffmpeg run
// gets the bit rate the recorder's writer uses (width x height x fps) so both do the
// same work. The paced run pushes at 25 fps as a decoder would and counts the frames the
// queue had to drop.
#include "ProgramSettings.h"
#include "RecordThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 25;
constexpr int kFrames = 250;  // 10 s

// 25 distinct moving pictures, used in turn.
const std::vector<cv::Mat> &pictures()
{
    static std::vector<cv::Mat> p = [] {
        std::vector<cv::Mat> v;
        for (int i = 0; i < 25; ++i) {
            cv::Mat m(kHeight, kWidth, CV_8UC3);
            for (int y = 0; y < kHeight; ++y) {
                auto *row = m.ptr<cv::Vec3b>(y);
                for (int x = 0; x < kWidth; ++x)
                    row[x] = cv::Vec3b(static_cast<uint8_t>(x + 8 * i), static_cast<uint8_t>(y + 4 * i),
                                       static_cast<uint8_t>((x ^ y) + i));
            }
            cv::circle(m, cv::Point(200 + 60 * i, 540), 120, cv::Scalar(255, 255, 255), -1);
            v.push_back(m);
        }
        return v;
    }();
    return p;
}


// Records kFrames through the recorder; frames per second of wall time, and drops.
struct RecorderRun
{
    double fps = 0;
    uint64_t dropped = 0;
};

RecorderRun runRecorder(const QString &dir, bool overlay, bool paced)
{
    VideoPacketMinute = 60;
    ProgramSettings::publish();
    RecordThread r;
    r.SetFilePath(dir + "/bench.avi");
    r.SetVideoSize(kWidth, kHeight);
    r.SetMeasureImageSize(384, 288);
    r.SetOverlayEnabled(overlay);
    if (overlay) {
        std::vector<PointInfo> points;
        for (int i = 0; i < 10; ++i) {
            PointInfo p;
            p.index = i;
            p.colour = QColor(255, 0, 0);
            p.spot.stPt = {static_cast<uint16_t>(30 + 30 * i), 100};
            points.push_back(p);
        }
        r.SetMarkerInfo(points, {}, {});
    }
    r.SetFps(kFps);
    r.BeginRecord();
    while (!r.IsWriterOpen())
        QThread::usleep(200);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kFrames; ++i) {
        if (paced) {
            const qint64 due = static_cast<qint64>(i) * 1000 / kFps;
            while (t.elapsed() < due)
                QThread::usleep(500);
        } else {
            while (r.QueuedFrameCount() >= RecordThread::kQueueEntries - 1)
                QThread::usleep(100);
        }
        r.PushFrame(pictures()[static_cast<size_t>(i % 25)]);
    }
    while (r.QueuedFrameCount() > 0)
        QThread::usleep(200);
    const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    RecorderRun out{kFrames / seconds, r.DroppedFrames()};
    r.StopRecord();
    QFile::remove(dir + "/bench.avi");
    return out;
}

// ffmpeg takes the frames from this process's memory through its standard input, as the
// recorder takes them from memory: neither reads them from a file.
double runFfmpeg(const QString &dir)
{
    QProcess ff;
    QElapsedTimer t;
    t.start();
    ff.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s",
                        QString("%1x%2").arg(kWidth).arg(kHeight), "-r", QString::number(kFps), "-i", "pipe:0", "-c:v",
                        "msmpeg4v2", "-b:v", QString::number(static_cast<qint64>(kWidth) * kHeight * kFps), "-f",
                        "avi", dir + "/ffmpeg.avi"});
    if (!ff.waitForStarted(30000))
        return 0.0;
    for (int i = 0; i < kFrames; ++i) {
        const cv::Mat &m = pictures()[static_cast<size_t>(i % 25)];
        ff.write(reinterpret_cast<const char *>(m.data), static_cast<qint64>(m.total() * m.elemSize()));
        // At most about two frames queued: the pipe, not this process's memory, holds them.
        while (ff.bytesToWrite() > qint64(2) * kWidth * kHeight * 3 && ff.state() == QProcess::Running)
            ff.waitForBytesWritten(1000);
    }
    while (ff.bytesToWrite() > 0 && ff.state() == QProcess::Running)
        ff.waitForBytesWritten(1000);
    ff.closeWriteChannel();
    ff.waitForFinished(-1);
    const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    QFile::remove(dir + "/ffmpeg.avi");
    return ff.exitStatus() == QProcess::NormalExit && ff.exitCode() == 0 ? kFrames / seconds : 0.0;
}

void BM_AviRecorderVsFfmpeg1080p(benchmark::State &state)
{
    QTemporaryDir dir;
    const bool overlay = state.range(0) != 0;
    pictures();
    RecorderRun recorder;
    double ffmpeg = 0;
    for (auto _ : state) {
        recorder = runRecorder(dir.path(), overlay, false);
        ffmpeg = runFfmpeg(dir.path());
    }
    state.counters["recorder_fps"] = recorder.fps;
    state.counters["ffmpeg_fps"] = ffmpeg;
    state.counters["ratio"] = ffmpeg > 0 ? recorder.fps / ffmpeg : 0;
}
BENCHMARK(BM_AviRecorderVsFfmpeg1080p)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_AviRecorderPaced25Fps1080p(benchmark::State &state)
{
    QTemporaryDir dir;
    pictures();
    RecorderRun run;
    for (auto _ : state)
        run = runRecorder(dir.path(), true, true);
    state.counters["dropped"] = static_cast<double>(run.dropped);
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_AviRecorderPaced25Fps1080p)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the overlay's texts need fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
