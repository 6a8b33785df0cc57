// Opening a radiometric picture in the image analysis editor (file read, block parsed, raw
// frame rendered, picture shown) next to djpeg decoding the same file, in one run:
//   build/bench/imageeditor/bench_editor_open
// The target is at most 1.5 times djpeg's time for 640 x 480 and 1280 x 1024.
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "JpgPlusImg.h"
#include "PictureFixture.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <future>
#include <map>

namespace {

QTemporaryDir *g_dir = nullptr;

QString pictureFile(int width, int height)
{
    static std::map<std::pair<int, int>, QString> files;
    auto &path = files[{width, height}];
    if (path.isEmpty()) {
        path = g_dir->filePath(QStringLiteral("p%1x%2.jpg").arg(width).arg(height));
        JpgPlusImg p;
        PictureFixture::fill(p, width, height, PictureFixture::rampFrame(width, height, 15.0f, 80.0f),
                             PictureFixture::calibrationBlock());
        p.SetMtObjects({PictureFixture::spot(0, width / 3, height / 3), PictureFixture::spot(1, width / 2, height / 2)},
                       {}, {});
        std::shared_future<bool> written;
        if (!p.Save(path, false, &written) || !written.get())
            path.clear();
    }
    return path;
}

void BM_EditorOpen(benchmark::State &state)
{
    const QString path = pictureFile(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty()) {
        state.SkipWithError("picture not written");
        return;
    }
    EditImageGraphicsScene scene;
    scene.FitToView(1280, 960);
    for (auto _ : state) {
        if (!scene.LoadFile(path) || !scene.GetImageItem()->isRadiometric()) {
            state.SkipWithError("picture not opened");
            return;
        }
        QApplication::processEvents();
    }
}

void BM_DjpegDecode(benchmark::State &state)
{
    const QString path = pictureFile(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("djpeg failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_EditorOpen)->Args({640, 480})->Args({1280, 1024})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DjpegDecode)->Args({640, 480})->Args({1280, 1024})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
