// The remote configuration dialog's live picture per frame at 1920 x 1080: the holder's
// conversion of the decoded I420 frame, both pictures the dialog takes out of it (the OSD
// preview, scaled, and the event page's background), next to OpenCV's I420 to RGB conversion
// alone on the same frames, in one run. The target: the whole path within twice the
// conversion alone. On a busy machine run it with --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true so both sides see the same load.
#include "SourceFrameHolder.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
const QSize kPreview(384, 288);

// Eight distinct I420 frames, used in turn.
const std::vector<std::vector<uint8_t>> &frames()
{
    static const std::vector<std::vector<uint8_t>> f = [] {
        std::vector<std::vector<uint8_t>> v;
        for (int i = 0; i < 8; ++i) {
            std::vector<uint8_t> b(size_t(kWidth) * kHeight * 3 / 2);
            for (size_t k = 0; k < b.size(); ++k)
                b[k] = uint8_t((k * 13 + size_t(i) * 37) >> 3);
            v.push_back(std::move(b));
        }
        return v;
    }();
    return f;
}

void BM_CvtColorAlone(benchmark::State &state)
{
    cv::Mat rgb;
    size_t n = 0;
    for (auto _ : state) {
        const cv::Mat yuv(kHeight * 3 / 2, kWidth, CV_8UC1, const_cast<uint8_t *>(frames()[n++ % 8].data()));
        cv::cvtColor(yuv, rgb, cv::COLOR_YUV2RGB_I420);
        benchmark::DoNotOptimize(rgb.data);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// What the dialog's 40 ms tick does with each picture: the preview scaled straight out of
// the holder to the label's size, and the event page's picture shared with the holder
// (wrapped as the page gets it, and let go of as the page does).
void BM_LivePicturePath(benchmark::State &state)
{
    SourceFrameHolder holder;
    holder.SetEnabled(true);
    QImage preview;
    size_t n = 0;
    for (auto _ : state) {
        holder.StoreYuvFrame(frames()[n++ % 8].data(), kWidth, kHeight);
        holder.CopyScaledImage(preview, kPreview);
        auto *shared = new cv::Mat;
        holder.ShareMat(*shared);
        const QImage background(static_cast<const uchar *>(shared->data), shared->cols, shared->rows,
                                int(shared->step), QImage::Format_RGB888,
                                [](void *m) { delete static_cast<cv::Mat *>(m); }, shared);
        benchmark::DoNotOptimize(preview.constBits());
        benchmark::DoNotOptimize(background.constBits());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The path as it was: the full picture copied out twice, then scaled by Qt.
void BM_LivePicturePathCopying(benchmark::State &state)
{
    SourceFrameHolder holder;
    holder.SetEnabled(true);
    QImage picture;
    cv::Mat background;
    size_t n = 0;
    for (auto _ : state) {
        holder.StoreYuvFrame(frames()[n++ % 8].data(), kWidth, kHeight);
        holder.CopyImage(picture);
        holder.CopyMat(background);
        const QImage shown = picture.scaled(kPreview, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(shown.constBits());
        benchmark::DoNotOptimize(background.data);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The preview's scaling alone, to show where the path's time goes.
void BM_PreviewScaleOnly(benchmark::State &state)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB888);
    picture.fill(Qt::darkGray);
    for (auto _ : state) {
        const QImage shown = picture.scaled(kPreview, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(shown.constBits());
    }
}

// The preview scaled out of the holder alone.
void BM_PreviewFromHolderOnly(benchmark::State &state)
{
    SourceFrameHolder holder;
    holder.SetEnabled(true);
    holder.StoreYuvFrame(frames()[0].data(), kWidth, kHeight);
    QImage preview;
    for (auto _ : state) {
        holder.CopyScaledImage(preview, kPreview);
        benchmark::DoNotOptimize(preview.constBits());
    }
}

} // namespace

BENCHMARK(BM_PreviewScaleOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewFromHolderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CvtColorAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LivePicturePath)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LivePicturePathCopying)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
