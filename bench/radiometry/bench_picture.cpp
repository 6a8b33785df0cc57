// Picture colouring and radiometric JPEG save and load on a 640 x 480 raw frame, side by side
// with OpenCV and libjpeg-turbo (TurboJPEG API) on the same frame. OpenCV runs single-threaded.
//   BM_ColourRawFrame       stretch raw -> gray and colour with a palette (the live path)
//   BM_MemcpyBgr/Rgb32      a memcpy of the 921,600-byte BGR / 1,228,800-byte RGB32 picture
//                           the colourings below write: the memory-speed yardstick
//   BM_ApplyPalette         colouring of a ready gray picture only (BGR)
//   BM_ApplyPaletteRgb32    the same into a Qt RGB32 picture
//   BM_RawProcessorColour   the raw processor's own colouring (qj_IRRawImgProcess, BGR)
//   BM_PaletteKernel/...    the colouring loop alone per kernel; "portable" is the loop
//                           every colouring used before the permute kernel
//                           (each colouring reports "x_output_copy": its time per picture
//                           over the copy of the output it writes, measured first)
//   BM_OpenCvLut            cv::LUT with the same palette on a 3-channel gray picture
//   BM_OpenCvApplyColorMap  cv::applyColorMap with the same palette as a user colour map
//   BM_SaveToBytes          the save up to the file's bytes: stretch, refresh, colouring,
//                           overlays, JPEG encoding, block
//   BM_SaveCallerThread     JpgPlusImg::Save on the caller's thread: the bytes, the write queued
//   BM_SaveDurable          the whole save until the file is on the disk (fsync, rename)
//   BM_OpenCvImencode       OpenCV's JPEG encoder alone on the finished picture
//   BM_LibjpegTurboEncode   libjpeg-turbo alone on the finished picture, same quality (95)
//   BM_Load                 JpgPlusImg::Load with decoding: read, search, decode, parse, refresh
//   BM_OpenCvImdecode       OpenCV's JPEG decoder alone on the file's JPEG part
//   BM_LibjpegTurboDecode   libjpeg-turbo alone on the file's JPEG part, to blue-green-red
// At the end the run prints the save and load times as multiples of libjpeg-turbo's (medians
// of five runs each; on a busy machine add --benchmark_enable_random_interleaving=true).
#include "JpgPlusImg.h"
#include "MeasureBlock.h"
#include "MtBlockPresets.h"
#include "PaletteLookup.h"
#include "PaletteTable.h"
#include "Palettes.h"
#include "PictureColouring.h"
#include "PictureFileWriter.h"
#include "PictureOverlays.h"
#include "qj_IRRawImgProcess.h"

#include <QImage>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <turbojpeg.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int Palette = 2;
constexpr int Quality = 95; // OpenCV's default JPEG quality, the one the picture file uses

std::vector<int16_t> frame()
{
    std::vector<int16_t> f(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            f[size_t(y) * W + x] = int16_t(2000 + 6 * x + 3 * y + int(200 * std::sin(x * 0.05) * std::cos(y * 0.04)));
    return f;
}

cv::Mat grayPicture()
{
    static std::vector<uint16_t> hist(16384);
    const auto f = frame();
    return RawToGray8(f.data(), W, H, hist.data());
}

cv::Mat paletteLut()
{
    cv::Mat lut(1, 256, CV_8UC3);
    std::memcpy(lut.data, PaletteRow(Palette), 768);
    return lut;
}

void fillPicture(JpgPlusImg &p)
{
    const auto f = frame();
    const std::vector<uint8_t> cal = MtBlockPresets::make("b-simple");
    p.SetSize(W, H);
    p.SetRawData(f.data(), int(f.size() * 2));
    p.SetMtData(cal.data(), int(cal.size()));
    p.SetPalette(Palette);
    PointInfo s;
    s.spot.stPt = {100, 100};
    LineInfo l;
    l.line.StartPt = {20, 400};
    l.line.EndPt = {600, 400};
    RectInfo b;
    b.box.TopLeft = {200, 150};
    b.box.DownRight = {400, 300};
    p.SetMtObjects({s}, {l}, {b});
}

// The finished picture as the file's JPEG part shows it (colours, items, overlay), decoded
// from a saved file, and that file's bytes.
struct SavedFile
{
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    QByteArray jpeg;
    cv::Mat picture;
    SavedFile()
    {
        JpgPlusImg p;
        fillPicture(p);
        path = dir.filePath(QStringLiteral("saved.jpg"));
        std::shared_future<bool> written;
        if (!p.Save(path, true, &written) || !written.get())
            std::abort();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        bytes = f.readAll();
        int position = 0;
        if (!FindMeasureBlock(bytes, &position))
            std::abort();
        jpeg = bytes.left(position);
        picture = cv::imdecode(std::vector<uint8_t>(jpeg.begin(), jpeg.end()), cv::IMREAD_COLOR);
    }
};

SavedFile &saved()
{
    static SavedFile s;
    return s;
}

// The benchmarks compared with each other run five times; the ratios use the medians.
void repeated(benchmark::internal::Benchmark *b) { b->Repetitions(5)->ReportAggregatesOnly(true); }

void BM_ColourRawFrame(benchmark::State &state)
{
    LoadPalettes();
    const auto f = frame();
    std::vector<uint16_t> hist(16384);
    cv::Mat gray;
    for (auto _ : state) {
        RawToGray8Into(gray, f.data(), W, H, hist.data());
        cv::Mat colour = ApplyPalette(gray, Palette);
        benchmark::DoNotOptimize(colour.data);
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_ColourRawFrame)->Unit(benchmark::kMicrosecond);

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds per copy of the BGR and the RGB32 picture, from the memcpy benchmarks.
double bgrCopySeconds = 0.0;
double rgb32CopySeconds = 0.0;

void BM_MemcpyBgr(benchmark::State &state)
{
    std::vector<uint8_t> in(size_t(W) * H * 3, 7), out(in.size());
    const double start = nowSeconds();
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    bgrCopySeconds = (nowSeconds() - start) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(BM_MemcpyBgr)->Unit(benchmark::kMicrosecond);

void BM_MemcpyRgb32(benchmark::State &state)
{
    std::vector<uint8_t> in(size_t(W) * H * 4, 7), out(in.size());
    const double start = nowSeconds();
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    rgb32CopySeconds = (nowSeconds() - start) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(BM_MemcpyRgb32)->Unit(benchmark::kMicrosecond);

void reportAgainstCopy(benchmark::State &state, double start, double copySeconds, size_t outputBytes)
{
    const double perPicture = (nowSeconds() - start) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outputBytes));
    if (copySeconds > 0)
        state.counters["x_output_copy"] = perPicture / copySeconds;
}

void BM_ApplyPalette(benchmark::State &state)
{
    LoadPalettes();
    const cv::Mat gray = grayPicture();
    const double start = nowSeconds();
    for (auto _ : state) {
        cv::Mat colour = ApplyPalette(gray, Palette);
        benchmark::DoNotOptimize(colour.data);
    }
    reportAgainstCopy(state, start, bgrCopySeconds, size_t(W) * H * 3);
}
BENCHMARK(BM_ApplyPalette)->Unit(benchmark::kMicrosecond);

void BM_ApplyPaletteRgb32(benchmark::State &state)
{
    LoadPalettes();
    const cv::Mat gray = grayPicture();
    QImage picture;
    const double start = nowSeconds();
    for (auto _ : state) {
        ApplyPaletteRgb32(gray, Palette, &picture);
        benchmark::DoNotOptimize(picture.constBits());
        benchmark::ClobberMemory();
    }
    reportAgainstCopy(state, start, rgb32CopySeconds, size_t(W) * H * 4);
}
BENCHMARK(BM_ApplyPaletteRgb32)->Unit(benchmark::kMicrosecond);

void BM_RawProcessorColour(benchmark::State &state)
{
    const cv::Mat gray = grayPicture();
    qj_IRRawImgProcess processor;
    processor.SetPalette(Palette);
    const double start = nowSeconds();
    for (auto _ : state) {
        const uint8_t *colour = processor.ApplyPalette(gray.ptr<uint8_t>(0), W, H, false);
        benchmark::DoNotOptimize(colour);
        benchmark::ClobberMemory();
    }
    reportAgainstCopy(state, start, bgrCopySeconds, size_t(W) * H * 3);
}
BENCHMARK(BM_RawProcessorColour)->Unit(benchmark::kMicrosecond);

void BM_PaletteKernel(benchmark::State &state, PaletteLookup::Kernel kernel, bool words)
{
    if (!PaletteLookup::haveKernel(kernel)) {
        state.SkipWithError("the processor has not this kernel");
        return;
    }
    const cv::Mat gray = grayPicture();
    const PaletteLookup lookup = PaletteLookup::fromTriples(PaletteRow(Palette));
    std::vector<uint8_t> out(size_t(W) * H * 4);
    const double start = nowSeconds();
    for (auto _ : state) {
        if (words)
            lookup.toWordsWith(kernel, gray.ptr<uint8_t>(0), size_t(W) * H, reinterpret_cast<uint32_t *>(out.data()));
        else
            lookup.toTriplesWith(kernel, gray.ptr<uint8_t>(0), size_t(W) * H, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportAgainstCopy(state, start, words ? rgb32CopySeconds : bgrCopySeconds, size_t(W) * H * (words ? 4 : 3));
}
BENCHMARK_CAPTURE(BM_PaletteKernel, bgr_vbmi, PaletteLookup::Kernel::Vbmi, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaletteKernel, bgr_portable, PaletteLookup::Kernel::Portable, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaletteKernel, rgb32_vbmi, PaletteLookup::Kernel::Vbmi, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaletteKernel, rgb32_portable, PaletteLookup::Kernel::Portable, true)->Unit(benchmark::kMicrosecond);

void BM_OpenCvLut(benchmark::State &state)
{
    cv::Mat gray3;
    cv::cvtColor(grayPicture(), gray3, cv::COLOR_GRAY2BGR);
    const cv::Mat lut = paletteLut();
    cv::Mat colour;
    for (auto _ : state) {
        cv::LUT(gray3, lut, colour);
        benchmark::DoNotOptimize(colour.data);
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_OpenCvLut)->Unit(benchmark::kMicrosecond);

void BM_OpenCvApplyColorMap(benchmark::State &state)
{
    const cv::Mat gray = grayPicture();
    const cv::Mat lut = paletteLut().reshape(3, 256); // a user colour map is 256 x 1
    cv::Mat colour;
    for (auto _ : state) {
        cv::applyColorMap(gray, colour, lut);
        benchmark::DoNotOptimize(colour.data);
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_OpenCvApplyColorMap)->Unit(benchmark::kMicrosecond);

void BM_SaveToBytes(benchmark::State &state)
{
    JpgPlusImg p;
    fillPicture(p);
    for (auto _ : state) {
        int length = 0;
        const uint8_t *bytes = p.BuildFileBytes(true, &length);
        if (!bytes || length < 1024)
            state.SkipWithError("no file bytes");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SaveToBytes)->Unit(benchmark::kMillisecond)->Apply(repeated);

// What the caller's thread spends in Save: the bytes, and the write queued on the worker.
void BM_SaveCallerThread(benchmark::State &state)
{
    QTemporaryDir dir;
    JpgPlusImg p;
    fillPicture(p);
    const QString path = dir.filePath(QStringLiteral("bench.jpg"));
    for (auto _ : state) {
        if (!p.Save(path, true))
            state.SkipWithError("save failed");
        // The write itself runs on the writer's thread, outside the time taken.
        state.PauseTiming();
        PictureFileWriter::instance().waitFor(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveCallerThread)->Unit(benchmark::kMillisecond)->Apply(repeated);

// The whole save until the file is on the disk (temporary file, fsync, rename).
void BM_SaveDurable(benchmark::State &state)
{
    QTemporaryDir dir;
    JpgPlusImg p;
    fillPicture(p);
    const QString path = dir.filePath(QStringLiteral("bench.jpg"));
    for (auto _ : state) {
        std::shared_future<bool> written;
        if (!p.Save(path, true, &written))
            state.SkipWithError("save failed");
        if (!written.get())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SaveDurable)->Unit(benchmark::kMillisecond)->Apply(repeated);

void BM_OpenCvImencode(benchmark::State &state)
{
    const cv::Mat picture = saved().picture;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        cv::imencode(".jpg", picture, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_OpenCvImencode)->Unit(benchmark::kMillisecond)->Apply(repeated);

void BM_LibjpegTurboEncode(benchmark::State &state)
{
    const cv::Mat picture = saved().picture;
    tjhandle tj = tjInitCompress();
    for (auto _ : state) {
        unsigned char *out = nullptr;
        unsigned long size = 0;
        if (tjCompress2(tj, picture.data, W, int(picture.step), H, TJPF_BGR, &out, &size, TJSAMP_420, Quality, 0)
            != 0)
            state.SkipWithError(tjGetErrorStr2(tj));
        benchmark::DoNotOptimize(out);
        tjFree(out);
    }
    tjDestroy(tj);
}
BENCHMARK(BM_LibjpegTurboEncode)->Unit(benchmark::kMillisecond)->Apply(repeated);

void BM_Load(benchmark::State &state)
{
    const QString path = saved().path;
    for (auto _ : state) {
        JpgPlusImg p;
        cv::Mat picture;
        if (!p.Load(path, true, &picture) || picture.cols != W)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(picture.data);
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Apply(repeated);

void BM_OpenCvImdecode(benchmark::State &state)
{
    const std::vector<uint8_t> jpeg(saved().jpeg.begin(), saved().jpeg.end());
    for (auto _ : state) {
        cv::Mat picture = cv::imdecode(jpeg, cv::IMREAD_COLOR);
        benchmark::DoNotOptimize(picture.data);
    }
}
BENCHMARK(BM_OpenCvImdecode)->Unit(benchmark::kMillisecond)->Apply(repeated);

void BM_LibjpegTurboDecode(benchmark::State &state)
{
    const QByteArray jpeg = saved().jpeg;
    tjhandle tj = tjInitDecompress();
    for (auto _ : state) {
        // A fresh picture each round, as a load hands out a new one.
        cv::Mat picture(H, W, CV_8UC3);
        if (tjDecompress2(tj, reinterpret_cast<const unsigned char *>(jpeg.constData()), jpeg.size(), picture.data,
                          W, int(picture.step), H, TJPF_BGR, 0)
            != 0)
            state.SkipWithError(tjGetErrorStr2(tj));
        benchmark::DoNotOptimize(picture.data);
    }
    tjDestroy(tj);
}
BENCHMARK(BM_LibjpegTurboDecode)->Unit(benchmark::kMillisecond)->Apply(repeated);

// Prints the usual table and keeps each benchmark's times for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                times[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
    }
    void ratio(const char *what, const char *ours, const char *peer, double target) const
    {
        const auto a = times.find(ours);
        const auto b = times.find(peer);
        if (a == times.end() || b == times.end())
            return;
        const double real = a->second.first / b->second.first;
        const double cpu = a->second.second / b->second.second;
        if (target > 0)
            std::printf("%-46s %5.2fx real, %5.2fx CPU (target <= %.1fx: %s)\n", what, real, cpu, target,
                        cpu <= target ? "met" : "NOT MET");
        else
            std::printf("%-46s %5.2fx real, %5.2fx CPU\n", what, real, cpu);
    }
    std::map<std::string, std::pair<double, double>> times;
};

} // namespace

// Text drawing needs a GUI application object; no window is ever shown.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    cv::setNumThreads(1);
    LoadPalettes();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.ratio("save to bytes / libjpeg-turbo encode", "BM_SaveToBytes", "BM_LibjpegTurboEncode", 2.5);
    reporter.ratio("Save on the caller's thread / libjpeg-turbo", "BM_SaveCallerThread", "BM_LibjpegTurboEncode", 0);
    reporter.ratio("save until on the disk / libjpeg-turbo encode", "BM_SaveDurable", "BM_LibjpegTurboEncode", 0);
    reporter.ratio("load / libjpeg-turbo decode", "BM_Load", "BM_LibjpegTurboDecode", 1.5);
    reporter.ratio("OpenCV imencode / libjpeg-turbo encode", "BM_OpenCvImencode", "BM_LibjpegTurboEncode", 0);
    reporter.ratio("OpenCV imdecode / libjpeg-turbo decode", "BM_OpenCvImdecode", "BM_LibjpegTurboDecode", 0);
    benchmark::Shutdown();
    return 0;
}
