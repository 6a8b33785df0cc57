// Raw frame processing on seeded 14-bit frames, next to an OpenCV chain of the same steps on
// the same frames, both single-threaded:
//   BM_ProcessFrame/W/H   qj_IRRawImgProcess::processFrame (NUC, temporal filter, bad
//                         pixels, column stripes, smoothing, AGC table, detail, brightness)
//   BM_OpenCvChain/W/H    cv::subtract/cv::multiply (NUC), cv::absdiff and a mask (temporal
//                         filter), cv::blur + cv::reduce (column stripes), cv::filter2D
//                         (smoothing, detail), cv::calcHist of every second pixel over
//                         32,768 bins with a plateau and an equalisation table looked up
//                         per pixel (AGC, the processor's steps), cv::mean (brightness)
// The figure to compare is the time per frame; the counter "ratio" of BM_ProcessFrame is
// ours ÷ OpenCV's, measured in the same run.
#include "qj_IRRawImgProcess.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int FrameCount = 8;

struct Frames
{
    int width, height;
    std::vector<std::vector<uint16_t>> pictures;
    std::vector<uint16_t> shutter, gains, badPixels;
};

const Frames &frames(int w, int h)
{
    static std::map<std::pair<int, int>, Frames> cache;
    auto it = cache.find({w, h});
    if (it != cache.end())
        return it->second;
    Frames f{w, h, {}, {}, {}, {}};
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> noise(-20, 20);
    std::uniform_int_distribution<int> pick(2, w * h - 1);
    std::vector<int> stripe(w);
    for (int &s : stripe)
        s = noise(rng) / 3;
    const size_t n = size_t(w) * h;
    f.shutter.assign(n, 0);
    f.gains.assign(n, 0);
    f.badPixels.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        f.shutter[i] = uint16_t(5000 + stripe[i % w] + noise(rng));
        f.gains[i] = uint16_t(16384 + 10 * noise(rng));
    }
    f.shutter[0] = 100;
    f.shutter[1] = qj_IRRawImgProcess::ShutterFrame;
    f.gains[0] = 0;
    f.gains[1] = qj_IRRawImgProcess::GainTable;
    for (int k = 0; k < 64; ++k)
        f.badPixels[pick(rng)] = 1;
    f.badPixels[0] = 0;
    f.badPixels[1] = qj_IRRawImgProcess::BadPixelMap;
    for (int k = 0; k < FrameCount; ++k) {
        std::vector<uint16_t> p(n);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int v = 5300 + 2 * x + y + stripe[x] + noise(rng);
                const int dx = x - (w / 4 + 10 * k), dy = y - h / 2;
                if (dx * dx + dy * dy < 2500)
                    v += 1500;
                p[size_t(y) * w + x] = uint16_t(v);
            }
        p[0] = uint16_t(200 + k);
        p[1] = qj_IRRawImgProcess::PictureFrame;
        f.pictures.push_back(std::move(p));
    }
    return cache.emplace(std::make_pair(w, h), std::move(f)).first->second;
}

// Seconds per frame of the OpenCV chain, measured by BM_OpenCvChain for the same size.
std::map<std::pair<int, int>, double> &openCvSeconds()
{
    static std::map<std::pair<int, int>, double> m;
    return m;
}

void BM_ProcessFrame(benchmark::State &state)
{
    cv::setNumThreads(1);
    const int w = int(state.range(0)), h = int(state.range(1));
    const Frames &f = frames(w, h);
    auto proc = std::make_unique<qj_IRRawImgProcess>();
    proc->pushPacket(f.shutter.data(), w, h);
    proc->pushPacket(f.gains.data(), w, h);
    proc->pushPacket(f.badPixels.data(), w, h);
    std::vector<uint8_t> out(size_t(w) * h);
    size_t k = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(proc->processFrame(out.data(), f.pictures[k].data(), w, h));
        benchmark::ClobberMemory();
        k = (k + 1) % FrameCount;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(state.iterations());
    const auto ref = openCvSeconds().find({w, h});
    if (ref != openCvSeconds().end() && state.iterations() > 0)
        state.counters["ratio"] = (seconds / double(state.iterations())) / ref->second;
}

// The same steps with OpenCV's primitives, on preallocated matrices.
struct OpenCvChain
{
    int w, h;
    cv::Mat gain, offset, previous, slot, diff, mask, average, residual, lowpass, colMeans, colRow, smooth,
        detail, hist16, hist, grey8, detail8, grey16, frame32;
    std::vector<uint8_t> lut16; // the equalisation table, indexed by the centred 15-bit value
    cv::Mat smoothKernel, detailKernel;

    OpenCvChain(int width, int height, const Frames &f) : w(width), h(height)
    {
        cv::Mat(h, w, CV_16U, const_cast<uint16_t *>(f.gains.data())).convertTo(gain, CV_32F, 1.0 / 16384);
        cv::Mat(h, w, CV_16U, const_cast<uint16_t *>(f.shutter.data())).copyTo(offset);
        previous = cv::Mat::zeros(h, w, CV_16S);
        smoothKernel = (cv::Mat_<float>(3, 3) << 0, 0.2f, 0, 0.2f, 0.2f, 0.2f, 0, 0.2f, 0);
        detailKernel = (cv::Mat_<float>(3, 3) << -1, -1, -1, -1, 8, -1, -1, -1, -1) * (1.0f / 8);
        lut16.resize(32768);
    }

    void run(const uint16_t *raw, uint8_t *out)
    {
        const cv::Mat in(h, w, CV_16U, const_cast<uint16_t *>(raw));
        // NUC
        cv::subtract(in, offset, frame32, cv::noArray(), CV_32F);
        cv::multiply(frame32, gain, frame32, 1.0, CV_32F);
        frame32.convertTo(slot, CV_16S);
        slot.row(1).colRange(0, 18).copyTo(slot.row(0).colRange(0, 18));
        // temporal filter
        cv::absdiff(slot, previous, diff);
        cv::compare(diff, 11, mask, cv::CMP_LE);
        cv::addWeighted(slot, 0.5, previous, 0.5, 0, average, CV_16S);
        average.copyTo(slot, mask);
        slot.copyTo(previous);
        // column stripes: residual against a 16-pixel running mean, limited, averaged per column
        cv::blur(slot, lowpass, cv::Size(16, 1));
        cv::subtract(slot, lowpass, residual, cv::noArray(), CV_16S);
        cv::min(residual, 6, residual);
        cv::max(residual, -6, residual);
        cv::reduce(residual, colMeans, 0, cv::REDUCE_AVG, CV_32F);
        colMeans.convertTo(colRow, CV_16S);
        for (int y = 0; y < h; ++y)
            cv::subtract(slot.row(y), colRow, slot.row(y));
        // smoothing and detail
        cv::filter2D(slot, smooth, CV_16S, smoothKernel);
        cv::filter2D(smooth, detail, CV_16S, detailKernel);
        cv::min(detail, 40, detail);
        cv::max(detail, -40, detail);
        // AGC as the processor does it: a histogram of every second pixel over 32,768 bins
        // centred on the frame's mean, each bin limited to 16 (plateau), the cumulative
        // share as the equalisation table, and the table looked up for every pixel.
        const double centre = cv::mean(smooth)[0];
        smooth.convertTo(hist16, CV_16U, 1.0, 16384.0 - centre);
        const cv::Mat everyOther = hist16.reshape(2); // channel 0: pixels 0, 2, 4, ...
        const int channels[] = {0};
        const int bins[] = {32768};
        const float range[] = {0, 32768};
        const float *ranges[] = {range};
        cv::calcHist(&everyOther, 1, channels, cv::Mat(), hist, 1, bins, ranges);
        cv::min(hist, 16.0, hist);
        const double limited = cv::sum(hist)[0];
        const float *bin = hist.ptr<float>();
        double running = 0;
        for (int b = 0; b < 32768; ++b) {
            running += bin[b];
            lut16[size_t(b)] = uint8_t(limited > 0 ? std::min(255.0, 255.0 * running / limited) : 0.0);
        }
        // OpenCV's cv::LUT takes 8-bit input only: the 16-bit look-up is a plain loop.
        cv::Mat result(h, w, CV_8U, out);
        for (int y = 0; y < h; ++y) {
            const uint16_t *in = hist16.ptr<uint16_t>(y);
            uint8_t *o = result.ptr<uint8_t>(y);
            for (int x = 0; x < w; ++x)
                o[x] = lut16[in[x] & 0x7fffu];
        }
        cv::add(result, detail, grey16, cv::noArray(), CV_16S);
        grey16.convertTo(result, CV_8U);
        // brightness
        const cv::Scalar m = cv::mean(result);
        cv::subtract(result, cv::Scalar(m[0] - 128), result);
    }
};

void BM_OpenCvChain(benchmark::State &state)
{
    cv::setNumThreads(1);
    const int w = int(state.range(0)), h = int(state.range(1));
    const Frames &f = frames(w, h);
    OpenCvChain chain(w, h, f);
    std::vector<uint8_t> out(size_t(w) * h);
    size_t k = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        chain.run(f.pictures[k].data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        k = (k + 1) % FrameCount;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(state.iterations());
    if (state.iterations() > 0)
        openCvSeconds()[{w, h}] = seconds / double(state.iterations());
}

// OpenCV first, so the processor's run can report the ratio.
BENCHMARK(BM_OpenCvChain)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessFrame)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
