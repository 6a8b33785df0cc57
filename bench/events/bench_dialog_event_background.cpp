// One background refresh of the event dialog at 1920 x 1080, as the decoder's 40 ms tick does
// it (the frame holder's picture handed to SetBackgroundImage), side by side with one memcpy
// of the RGB frame. Target: the refresh within 3 times the memcpy.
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
    for (auto _ : state) {
        // The decoder's next frame (not timed: the decoder's work, not the refresh); while
        // the dialog keeps the last one, it goes into the holder's other buffer.
        state.PauseTiming();
        holder.StoreYuvFrame(i420.data(), kWidth, kHeight);
        state.ResumeTiming();
        // The refresh as the decoder's tick makes it: the holder's picture to the dialog.
        cv::Mat frame;
        holder.ShareMat(frame);
        dialog.SetBackgroundImage(frame);
        benchmark::ClobberMemory();
    }
}
// A fixed count: each iteration also converts a frame, untimed, which would otherwise run for
// as many iterations as a sub-microsecond refresh needs to fill the minimum time.
BENCHMARK(BM_SetBackgroundImage)->Unit(benchmark::kMicrosecond)->Iterations(400);

// A picture whose pixels the dialog cannot keep (a QImage over foreign memory): one copy into
// the dialog's own buffer.
void BM_SetBackgroundImageForeignPixels(benchmark::State &state)
{
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3, 90);
    const cv::Mat foreign(kHeight, kWidth, CV_8UC3, rgb.data());
    DialogEvent dialog;
    for (auto _ : state) {
        dialog.SetBackgroundImage(foreign);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetBackgroundImageForeignPixels)->Unit(benchmark::kMicrosecond);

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
