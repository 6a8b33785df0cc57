// One background refresh of the event dialog at 1920 x 1080, as the decoder's 40 ms tick does
// it (the copy out of the frame holder, then SetBackgroundImage), side by side with one
// memcpy of the RGB frame. Target: the refresh within 3 times the memcpy.
#include "DialogEvent.h"
#include "SourceFrameHolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_Memcpy(benchmark::State &state)
{
    std::vector<uint8_t> src(size_t(kWidth) * kHeight * 3, 77), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_SetBackgroundImage(benchmark::State &state)
{
    SourceFrameHolder holder;
    holder.SetEnabled(true);
    std::vector<uint8_t> i420(size_t(kWidth) * kHeight * 3 / 2, 100);
    holder.StoreYuvFrame(i420.data(), kWidth, kHeight);
    DialogEvent dialog;
    // The decoder keeps its copy between ticks, so the holder copies into the same buffer.
    cv::Mat copy;
    for (auto _ : state) {
        holder.CopyMat(copy);
        dialog.SetBackgroundImage(copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetBackgroundImage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
