// The decode pipeline of one window on a 1080p25 stream (10 s, x264 with B-pictures):
// parse, decode, pack to I420, I420 to RGB and hand to the tile, for the FFmpeg back-end and
// the vendor-decoder back-end, side by side with
// `ffmpeg -threads 1 -i s.h264 -pix_fmt bgr24 -filter_threads 1 -f null -` on the same file,
// which also makes a 24-bit picture of every frame. Both sides are compared by CPU time (the
// process's for the pipelines, the command's own for ffmpeg), with OpenCV's colour conversion
// on one thread, so the figures do not depend on how many cores happen to be idle.
// Each reports "fps_cpu" (pictures per CPU second); the pipelines also report "vs_ffmpeg",
// their fps_cpu over the command's (measured first).
#include "RtpDecodeh264.h"
#include "VideoTileSink.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kFrames = 250;

const QString &streamPath()
{
    static const QString path = [] {
        // Outside the build tree: the benchmark's data is not a build product.
        const QString dir = QDir::tempPath() + "/moravel-bench-data";
        const QString p = dir + "/h264-1080p-10s.h264";
        if (!QFile::exists(p)) {
            QProcess::execute("mkdir", {"-p", dir});
            const int r = QProcess::execute(
                "ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25",
                           "-frames:v", QString::number(kFrames), "-c:v", "libx264", "-b:v", "8M", "-pix_fmt",
                           "yuv420p", "-f", "h264", p + ".tmp"});
            if (r != 0 || !QFile::rename(p + ".tmp", p))
                std::fprintf(stderr, "could not make the stream %s\n", qPrintable(p));
        }
        return p;
    }();
    return path;
}

const QByteArray &stream()
{
    static const QByteArray bytes = [] {
        QFile f(streamPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    return bytes;
}

// A tile that takes the picture as the real one does: one copy under its lock.
class CopyingTile : public VideoTileSink
{
public:
    void SetRgbFrame(const uint8_t *rgb, int, int width, int height) override
    {
        copy.resize(width * height * 3);
        std::memcpy(copy.data(), rgb, static_cast<size_t>(copy.size()));
        ++frames;
    }
    void SetRgb32Frame(const uint8_t *bgrx, int width, int height) override
    {
        copy.resize(width * height * 4);
        std::memcpy(copy.data(), bgrx, static_cast<size_t>(copy.size()));
        ++frames;
    }
    void ShowPicture(bool) override {}
    bool IsPictureVisible() const override { return true; }
    void ResizeTile(int, int) override {}
    void SetOverlayImage(const QImage &) override {}
    void ClearOverlayImage() override {}
    QByteArray copy;
    int64_t frames = 0;
};

double ffmpegFps = 0.0;

double seconds(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// Runs the command and returns its own CPU time (user and system), or -1 when it failed.
double childCpuSeconds(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_FfmpegCommandOneThread(benchmark::State &state)
{
    const std::string path = streamPath().toStdString();
    double cpu = 0.0;
    for (auto _ : state) {
        const double s = childCpuSeconds({"ffmpeg", "-nostdin", "-loglevel", "error", "-threads", "1", "-i", path,
                                          "-pix_fmt", "bgr24", "-filter_threads", "1", "-f", "null", "-"});
        if (s < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(s);
        cpu += s;
    }
    ffmpegFps = kFrames * static_cast<double>(state.iterations()) / cpu;
    state.counters["fps_cpu"] = ffmpegFps;
}
// The manual time is the command's CPU time.
BENCHMARK(BM_FfmpegCommandOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void pipeline(benchmark::State &state, int commandPort)
{
    const QByteArray &bytes = stream();
    CopyingTile tile;
    RtpDecodeh264 decoder;
    decoder.SetOpenglWidget(&tile);
    decoder.SetVideoSize(1920, 1080);
    decoder.SetDeviceKind(commandPort);
    decoder.OpenHiDecoder();
    int64_t frames = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        // One play run: a fresh decoder, the stream in the play thread's 32 KiB chunks.
        decoder.CloseDecoder();
        decoder.OpenDecoder();
        const int64_t before = tile.frames;
        for (int at = 0; at < bytes.size(); at += 32768) {
            const int n = std::min(32768, static_cast<int>(bytes.size()) - at);
            decoder.decodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()) + at, n);
        }
        frames += tile.frames - before;
        const double s = processCpuSeconds() - cpuBefore;
        state.SetIterationTime(s);
        cpu += s;
    }
    decoder.CloseDecoder();
    decoder.CloseHiDecoder();
    const double fpsCpu = cpu > 0 ? static_cast<double>(frames) / cpu : 0.0;
    state.counters["fps_cpu"] = fpsCpu;
    state.counters["pictures_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    if (ffmpegFps > 0)
        state.counters["vs_ffmpeg"] = fpsCpu / ffmpegFps;
}

void BM_DecodePipelineFFmpeg(benchmark::State &state) { pipeline(state, 0); }
void BM_DecodePipelineVendor(benchmark::State &state) { pipeline(state, 4321); }
// The manual time is the process's CPU time over the run (every thread it has).
BENCHMARK(BM_DecodePipelineFFmpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DecodePipelineVendor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The colour conversion on the decoding thread itself, as ffmpeg's -threads 1 does.
    cv::setNumThreads(1);
    std::fprintf(stderr, "OpenCV threads: %d\n", cv::getNumThreads());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
