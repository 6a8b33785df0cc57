// Picture colouring and radiometric JPEG saving on a 640 x 480 raw frame.
//   BM_ColourRawFrame      stretch raw -> gray and colour with a palette (the live path)
//   BM_ApplyPalette        colouring of a ready gray picture only
//   BM_OpenCvLut           cv::LUT with the same palette on a 3-channel gray picture
//   BM_OpenCvApplyColorMap cv::applyColorMap with the same palette as a user colour map
//   BM_SaveRadiometricJpeg JpgPlusImg::Save: stretch, colour, refresh, overlay, encode, block, write
//   BM_OpenCvImencode      OpenCV's JPEG encoder alone on the coloured picture
//   BM_LibjpegTurboEncode  libjpeg-turbo alone on the same picture at the same quality (95)
#include "JpgPlusImg.h"
#include "MtBlockPresets.h"
#include "PaletteTable.h"
#include "Palettes.h"
#include "PictureColouring.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int Palette = 2;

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

void BM_ApplyPalette(benchmark::State &state)
{
    LoadPalettes();
    const cv::Mat gray = grayPicture();
    for (auto _ : state) {
        cv::Mat colour = ApplyPalette(gray, Palette);
        benchmark::DoNotOptimize(colour.data);
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_ApplyPalette)->Unit(benchmark::kMicrosecond);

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

cv::Mat colouredPicture()
{
    LoadPalettes();
    return ApplyPalette(grayPicture(), Palette);
}

void BM_SaveRadiometricJpeg(benchmark::State &state)
{
    QTemporaryDir dir;
    JpgPlusImg p;
    fillPicture(p);
    const QString path = dir.filePath(QStringLiteral("bench.jpg"));
    for (auto _ : state) {
        if (!p.Save(path, true))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveRadiometricJpeg)->Unit(benchmark::kMillisecond);

void BM_OpenCvImencode(benchmark::State &state)
{
    const cv::Mat picture = colouredPicture();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        cv::imencode(".jpg", picture, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_OpenCvImencode)->Unit(benchmark::kMillisecond);

void BM_LibjpegTurboEncode(benchmark::State &state)
{
    const cv::Mat picture = colouredPicture();
    for (auto _ : state) {
        jpeg_compress_struct c{};
        jpeg_error_mgr err{};
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        unsigned char *mem = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&c, &mem, &size);
        c.image_width = W;
        c.image_height = H;
        c.input_components = 3;
        c.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 95, TRUE); // OpenCV's default quality
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(picture.ptr<uint8_t>(int(c.next_scanline)));
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        benchmark::DoNotOptimize(mem);
        std::free(mem);
    }
}
BENCHMARK(BM_LibjpegTurboEncode)->Unit(benchmark::kMillisecond);

} // namespace

// Text drawing needs a GUI application object; no window is ever shown.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
