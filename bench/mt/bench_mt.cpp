// Whole 640 x 480 frames of grays to temperatures through the gray table, next to a memcpy
// of the 1,228,800-byte float frame the conversion writes (the larger of its two buffers);
// the table build; single-value conversions; the worst hot-area case. The frame is a scene
// with hot objects and noise; "plain_wall" is a featureless one for comparison.
// Conversions count the bytes they write and report "x_output_copy", their time per frame over
// that of an output copy timed in batches alternating with theirs ("copy_ns"), for each kernel
// the processor has ("fastest" is the one convert takes). Their time column is per frame; the
// CPU column covers a batch of both.
#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"
#include "MtGrayTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kPixels = 640 * 480;

// A frame of 640 x 480 grays: gray(x, y) plus the sensor's noise of the given spread.
template <typename Gray> std::vector<int16_t> noisyFrame(unsigned seed, float sigma, Gray gray)
{
    std::vector<int16_t> f(kPixels);
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, sigma);
    for (size_t y = 0; y < 480; ++y)
        for (size_t x = 0; x < 640; ++x)
            f[y * 640 + x] = int16_t(gray(x, y) + noise(rng));
    return f;
}

// A scene: a smooth background with a few hot objects and sensor noise, spread over
// roughly 6,000 grays like a 14-bit detector's output.
const std::vector<int16_t> &scene()
{
    static const std::vector<int16_t> frame = noisyFrame(7, 12.0f, [](size_t x, size_t y) {
        float g = 1500.0f + 2.0f * float(x) + 1.5f * float(y);
        if ((x - 200) * (x - 200) + (y - 150) * (y - 150) < 40 * 40)
            g += 4000.0f;
        if (x > 450 && x < 520 && y > 300 && y < 420)
            g += 2500.0f;
        return g;
    });
    return frame;
}

// A plain wall: a gentle gradient and a detector's noise of a few grays, nothing hot; the
// gray-table kernels that follow the picture meet their easiest case here.
const std::vector<int16_t> &wall()
{
    static const std::vector<int16_t> frame =
        noisyFrame(9, 3.0f, [](size_t x, size_t y) { return 3000.0f + 0.25f * float(x) + 0.5f * float(y); });
    return frame;
}

struct Opened {
    std::vector<uint8_t> block;
    std::vector<uint8_t> mem = std::vector<uint8_t>(MT_NEED_MEM_SIZE);
    void *h = nullptr;
    explicit Opened(const char *preset) : block(MtBlockPresets::make(preset))
    {
        qj_MTLibOpen(&h, mem.data(), uint32_t(mem.size()), reinterpret_cast<const MtParamData *>(block.data()));
    }
};

void BM_MemcpyFrame(benchmark::State &state)
{
    const std::vector<int16_t> &in = scene();
    std::vector<int16_t> out(kPixels);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), kPixels * sizeof(int16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * sizeof(int16_t)));
}
BENCHMARK(BM_MemcpyFrame);

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One copy of a frame of floats, the output a conversion writes.
void copyOutput(const std::vector<float> &from, std::vector<float> &to)
{
    std::memcpy(to.data(), from.data(), kPixels * sizeof(float));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// The same pixels as 32-bit values: the byte count a temperature frame writes.
void BM_MemcpyFloatFrame(benchmark::State &state)
{
    std::vector<float> in(kPixels, 1.0f), out(kPixels);
    for (auto _ : state)
        copyOutput(in, out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * sizeof(float)));
}
BENCHMARK(BM_MemcpyFloatFrame);

struct KernelCase {
    const char *preset;
    bool fastest;
    MtGrayTable::Kernel kernel;
    bool plainWall = false; // the wall instead of the scene
};

void BM_FrameToTemperature(benchmark::State &state, KernelCase c)
{
    if (!c.fastest && !MtGrayTable::haveKernel(c.kernel)) {
        state.SkipWithError("the processor has not this kernel");
        return;
    }
    Opened o(c.preset);
    MtGrayTable table;
    if (table.build(o.h) != MT_RESULT_OK) {
        state.SkipWithError("table build failed");
        return;
    }
    const std::vector<int16_t> &in = c.plainWall ? wall() : scene();
    std::vector<float> buffer(kPixels);
    float *out = buffer.data();
    // Each iteration times a batch of output copies, then a batch of conversions: both see
    // the same state of the machine (its memory speed drifts over seconds) and each its own
    // warm caches. The ratio is of the medians of the batches' times per frame.
    constexpr int kBatch = 16;
    std::vector<float> copyFrom(kPixels, 1.0f), copyTo(kPixels);
    std::vector<double> copies, conversions;
    for (auto _ : state) {
        const double t0 = nowSeconds();
        for (int k = 0; k < kBatch; ++k)
            copyOutput(copyFrom, copyTo);
        const double t1 = nowSeconds();
        for (int k = 0; k < kBatch; ++k) {
            if (c.fastest)
                table.convert(in.data(), out, kPixels);
            else
                table.convertWith(c.kernel, in.data(), out, kPixels);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
        const double t2 = nowSeconds();
        state.SetIterationTime((t2 - t1) / kBatch);
        copies.push_back(t1 - t0);
        conversions.push_back(t2 - t1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels * sizeof(float)));
    if (!copies.empty()) {
        state.counters["x_output_copy"] = median(conversions) / median(copies);
        state.counters["copy_ns"] = median(copies) / kBatch * 1e9;
    }
}
using K = MtGrayTable::Kernel;
// Timed by the conversions alone per frame: 5 ms of them, about a hundred batches, per repetition.
#define FRAME_BENCHMARK(name, ...) \
    BENCHMARK_CAPTURE(BM_FrameToTemperature, name, KernelCase{__VA_ARGS__})->UseManualTime()->MinTime(0.005)
FRAME_BENCHMARK(model_b_fastest, "b-two-lens", true, K::Plain);
FRAME_BENCHMARK(model_a_fastest, "a-realistic", true, K::Plain);
FRAME_BENCHMARK(model_b_fastest_plain_wall, "b-two-lens", true, K::Plain, true);
FRAME_BENCHMARK(model_b_avx512vbmi, "b-two-lens", false, K::Avx512Vbmi);
FRAME_BENCHMARK(model_b_sse41, "b-two-lens", false, K::Sse41);
FRAME_BENCHMARK(model_b_sse2, "b-two-lens", false, K::Sse2);
FRAME_BENCHMARK(model_b_plain, "b-two-lens", false, K::Plain);

void BM_GrayTableBuild(benchmark::State &state, const char *preset)
{
    Opened o(preset);
    MtGrayTable table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.build(o.h));
    state.SetItemsProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK_CAPTURE(BM_GrayTableBuild, model_b, "b-two-lens")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrayTableBuild, model_a, "a-realistic")->Unit(benchmark::kMillisecond);

void BM_GrayToTemper(benchmark::State &state, const char *preset)
{
    Opened o(preset);
    float t = 0;
    int16_t g = 0;
    for (auto _ : state) {
        qj_MTLibGrayToTemper(o.h, &t, g);
        g = int16_t(g + 37);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK_CAPTURE(BM_GrayToTemper, model_b, "b-two-lens");
BENCHMARK_CAPTURE(BM_GrayToTemper, model_a, "a-realistic");

void BM_TemperToGray(benchmark::State &state, const char *preset)
{
    Opened o(preset);
    float t = -20.0f;
    int16_t g = 0;
    for (auto _ : state) {
        qj_MTLibTemperToGray(o.h, &g, t);
        t = t > 600.0f ? -20.0f : t + 0.7f;
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK_CAPTURE(BM_TemperToGray, model_b, "b-two-lens");
BENCHMARK_CAPTURE(BM_TemperToGray, model_a, "a-realistic");

// Hot-area conversion when the small window holds more than 256 hot pixels.
void BM_HotAreaWorstCase(benchmark::State &state)
{
    Opened o("a-hot-area");
    std::vector<int16_t> hot(kPixels, 5000);
    float t = 0;
    for (auto _ : state) {
        qj_MTLibAreaMaxGrayToTemper(o.h, &t, hot.data(), 320, 240);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_HotAreaWorstCase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
