// analyseRawFrame on a 640 x 480 frame (whole image plus 10 spots, 10 lines and 10 boxes)
// next to cv::minMaxLoc plus cv::mean over the same frame, single-threaded.
#include "MtBlockPresets.h"
#include "PyranoThread.h"
#include "SessionDecoder.h"

#include <benchmark/benchmark.h>

#include <QtEndian>

#include <opencv2/core.hpp>

#include <random>
#include <vector>

namespace {

constexpr int W = 640, H = 480;

// A decoder that hands the frame it is given to the session unchanged.
class PassDecoder : public SessionDecoder
{
public:
    int GetDeviceKind() const override { return 1; }
    bool IsRawAgcMode() const override { return false; }
    bool IsRawStreamMode() const override { return true; }
    int GetPalette() const override { return 0; }
    void renderRawFrameAgc(const char *, int, int, int) override {}
    bool renderRawFrame(const char *data, int w, int h, QByteArray *processed, bool busy) override
    {
        // A busy call leaves processed untouched yet still reports success. The size is two bytes
        // per pixel, 614,400 for a whole frame.
        if (!busy)
            *processed = QByteArray(data, w * h * 2);
        return true;
    }
    void renderJpegFrame(const char *, int) override {}
    QSize GetVideoSize() const override { return QSize(W, H); }
    void TileSetFrameSize(int, int) override {}
    void TileSetImageSize(int, int) override {}
    void TileSetMarkers(const char *, int) override {}
    void TileSetTempPoints(const char *, int) override {}
    bool TileSaveImage(const QString &) override { return true; }
    void TileSwitchRecord(const QString &) override {}
    void EmitAdd2History(const QString &) override {}
};

// A scene like a detector's output: a gradient, hot objects and noise.
const QByteArray &frameBytes()
{
    // Built on the first call and kept until exit, so both benchmarks read the same bytes and
    // pointers into them stay valid.
    static const QByteArray bytes = [] {
        QByteArray b(W * H * 2, '\0');
        // The fixed seed repeats the same noise in every run, which keeps timings comparable.
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0.0f, 12.0f);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The gradient runs from 1500 to about 3497 in the far corner. The disc of radius
                // 40 adds 4000 to roughly 2125 at its centre, so values stay well inside qint16
                // even with noise.
                float g = 1500.0f + 2.0f * float(x) + 1.5f * float(y);
                if ((x - 200) * (x - 200) + (y - 150) * (y - 150) < 40 * 40)
                    g += 4000.0f;
                qToLittleEndian<qint16>(qint16(g + noise(rng)), b.data() + 2 * (y * W + x));
            }
        return b;
    }();
    return bytes;
}

void BM_AnalyseRawFrame(benchmark::State &state)
{
    // Declared before the session, which gets its address, so that it is destroyed after it.
    PassDecoder decoder;
    PyranoThread session;
    session.SetDecoder(&decoder);
    // The block and the frame are handed over once, outside the timed loop, so the benchmark
    // measures the analysis alone.
    const std::vector<uint8_t> block = MtBlockPresets::make("b-simple");
    session.buildMeasureObjects(2, reinterpret_cast<const char *>(block.data()), int(block.size()));
    session.buildMeasureObjects(1, frameBytes().constData(), frameBytes().size());
    std::vector<PointInfo> points(10);
    std::vector<LineInfo> lines(10);
    std::vector<RectInfo> rects(10);
    // The steps keep every marker inside 640 x 480. At i = 9 the spot is at (570, 380), the line
    // ends at (560, 330) and the box's lower corner is (555, 405).
    for (int i = 0; i < 10; ++i) {
        points[size_t(i)].index = i;
        points[size_t(i)].spot.stPt = {uint16_t(30 + 60 * i), uint16_t(20 + 40 * i)};
        lines[size_t(i)].index = i;
        lines[size_t(i)].line.StartPt = {uint16_t(10 + 50 * i), uint16_t(10 + 30 * i)};
        lines[size_t(i)].line.EndPt = {uint16_t(110 + 50 * i), uint16_t(60 + 30 * i)};
        rects[size_t(i)].index = i;
        rects[size_t(i)].box.TopLeft = {uint16_t(20 + 55 * i), uint16_t(15 + 40 * i)};
        rects[size_t(i)].box.DownRight = {uint16_t(60 + 55 * i), uint16_t(45 + 40 * i)};
    }
    for (auto _ : state) {
        session.analyseRawFrame(points, lines, rects);
        // These two calls make the compiler treat the results as used and memory as changed, so it
        // cannot drop or hoist the work.
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AnalyseRawFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenCvMinMaxLocAndMean(benchmark::State &state)
{
    cv::setNumThreads(1);
    // Wraps the shared frame without copying it. The const_cast is only there because the
    // constructor takes a non-const pointer; both operations below just read. CV_16SC1 uses the
    // host's byte order, which matches the stored samples on a little-endian machine.
    const cv::Mat mat(H, W, CV_16SC1, const_cast<char *>(frameBytes().constData()));
    for (auto _ : state) {
        double mn = 0, mx = 0;
        cv::Point mnAt, mxAt;
        cv::minMaxLoc(mat, &mn, &mx, &mnAt, &mxAt);
        const cv::Scalar m = cv::mean(mat);
        benchmark::DoNotOptimize(mn);
        benchmark::DoNotOptimize(mx);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_OpenCvMinMaxLocAndMean)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
