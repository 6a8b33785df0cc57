// The decode pipeline of one window on a 1080p25 stream (10 s, x264 with B-pictures):
// parse, decode, pack to I420, I420 to RGB and hand to the tile, on one decoding thread,
// for the FFmpeg back-end and the vendor-decoder back-end, side by side with
// `ffmpeg -threads 1 -i s.h264 -f null -` on the same file. Each reports "fps"; the
// pipelines also report "vs_ffmpeg", their fps over the command's (measured first).
#include "RtpDecodeh264.h"
#include "VideoTileSink.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kFrames = 250;

const QString &streamPath()
{
    static const QString path = [] {
        const QString dir = QString(MORAVEL_BINARY_DIR) + "/bench-data";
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
    void ShowPicture(bool) override {}
    bool IsPictureVisible() const override { return true; }
    void ResizeTile(int, int) override {}
    void SetOverlayImage(const QImage &) override {}
    void ClearOverlayImage() override {}
    QByteArray copy;
    int64_t frames = 0;
};

double ffmpegFps = 0.0;

void BM_FfmpegCommandOneThread(benchmark::State &state)
{
    const QString path = streamPath();
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start("ffmpeg", {"-nostdin", "-loglevel", "error", "-threads", "1", "-i", path, "-f", "null", "-"});
        p.waitForFinished(-1);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        seconds += s;
        if (p.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
    }
    ffmpegFps = kFrames * static_cast<double>(state.iterations()) / seconds;
    state.counters["fps"] = ffmpegFps;
}
BENCHMARK(BM_FfmpegCommandOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
    for (auto _ : state) {
        // One play run: a fresh decoder, the stream in the play thread's 32 KiB chunks.
        decoder.CloseDecoder();
        decoder.OpenDecoder();
        const int64_t before = tile.frames;
        for (int at = 0; at < bytes.size(); at += 32768) {
            const int n = std::min(32768, static_cast<int>(bytes.size()) - at);
            decoder.decodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()) + at, n);
        }
        frames += tile.frames - before;
    }
    decoder.CloseDecoder();
    decoder.CloseHiDecoder();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["pictures_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    if (ffmpegFps > 0) {
        state.counters["vs_ffmpeg"] = benchmark::Counter(static_cast<double>(frames) / ffmpegFps,
                                                         benchmark::Counter::kIsRate);
    }
}

void BM_DecodePipelineFFmpeg(benchmark::State &state) { pipeline(state, 0); }
void BM_DecodePipelineVendor(benchmark::State &state) { pipeline(state, 4321); }
BENCHMARK(BM_DecodePipelineFFmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DecodePipelineVendor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
