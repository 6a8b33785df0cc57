// Sequence playback in the image analysis editor at "50fps" for sequences recorded at 50
// frames a second, 640 x 480 and 1280 x 1024, with 10 spots, 10 lines and 10 boxes measured on
// every frame, side by side with the file's own rate, in one run:
//   build/bench/imageeditor/bench_editor_playback
// BM_PlaybackAt50fps runs the dialog's real timer for a second per iteration and counts the
// frames shown; "ratio" is shown frames per second over the file's 50 (target: at least 1).
// BM_PlaybackTick drives the tick directly: the frames per second the editor could show.
#include "EditImageGraphicsScene.h"
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "SeqTestFiles.h"
#include "WidgetEditImage.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "ui_WidgetEditImage.h"

namespace {

constexpr int kFileFps = 50;
constexpr int kFrames = 25; // half a second of recording, played with repeat

QTemporaryDir *g_dir = nullptr;

QString sequenceFile(int width, int height)
{
    static std::map<std::pair<int, int>, QString> files;
    QString &path = files[{width, height}];
    if (!path.isEmpty())
        return path;
    std::vector<QByteArray> blocks;
    for (int i = 0; i < kFrames; ++i) {
        JpgPlusImg picture;
        PictureFixture::fill(picture, width, height,
                             PictureFixture::rampFrame(width, height, 15.0f + 0.2f * float(i), 80.0f),
                             PictureFixture::calibrationBlock());
        MT_IMG_INFO info = picture.GetImageParams();
        info.stResolution[RESOLUTION_TYPE_DIGITAL].x = uint16_t(width);
        info.stResolution[RESOLUTION_TYPE_DIGITAL].y = uint16_t(height);
        picture.SetImageParams(info);
        picture.SetPalette(2);
        int length = 0;
        const uint8_t *bytes = picture.BuildMeasureBlock(&length, nullptr);
        if (!bytes)
            return {};
        blocks.emplace_back(reinterpret_cast<const char *>(bytes), length);
    }
    const QString name = g_dir->filePath(QStringLiteral("s%1x%2.seq").arg(width).arg(height));
    if (SeqTestFiles::writeFile(name, SeqTestFiles::sequence(SeqTestFiles::header(kFrames), blocks)))
        path = name;
    return path;
}

// The editor showing the sequence with 10 spots, 10 lines and 10 boxes, at "50fps", repeating.
std::unique_ptr<WidgetEditImage> playingEditor(const QString &path)
{
    auto d = std::make_unique<WidgetEditImage>();
    d->resize(1600, 1000);
    d->SetFileModeBySuffix(path);
    d->SetFileList({path}, 0);
    d->show();
    QApplication::processEvents();
    EditImageGraphicsScene *scene = d->scene();
    const QRectF r = scene->sceneRect();
    auto at = [&r](double x, double y) { return QPointF(x * r.width(), y * r.height()); };
    for (int i = 0; i < 10; ++i) {
        const double f = 0.05 + 0.09 * i;
        scene->AddSpotAt(at(f, 0.1));
        scene->AddLineAt(at(0.05, 0.2 + 0.03 * i), at(0.9, 0.25 + 0.03 * i));
        scene->AddBoxAt(QRectF(at(f, 0.6), at(f + 0.08, 0.9)));
    }
    d->form()->_btnLoopPlay->setChecked(true);
    d->form()->_comboBoxFps->setCurrentText(QStringLiteral("50fps"));
    return d;
}

void BM_PlaybackAt50fps(benchmark::State &state)
{
    const QString path = sequenceFile(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty()) {
        state.SkipWithError("sequence not written");
        return;
    }
    auto d = playingEditor(path);
    // The rate is taken between the first and the last frame of each second, so the
    // loop's own start and stop do not count.
    int shown = 0;
    qint64 first = -1, last = -1;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(d->updateTimer(), &QTimer::timeout, [&] {
        last = clock.nsecsElapsed();
        if (first < 0)
            first = last;
        ++shown;
    });
    double seconds = 0;
    int total = 0;
    for (auto _ : state) {
        shown = 0;
        first = last = -1;
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        if (shown >= 2) {
            seconds += double(last - first) / 1e9;
            total += shown - 1;
        }
        if (d->fileMode() != 1) {
            state.SkipWithError("playback stopped");
            return;
        }
    }
    const double fps = seconds > 0 ? total / seconds : 0;
    state.counters["shown_fps"] = fps;
    state.counters["file_fps"] = kFileFps;
    state.counters["ratio"] = fps / kFileFps;
    state.counters["results_rows"] = d->pointResults().size() + 3 * (d->lineResults().size() + d->rectResults().size());
}

void BM_PlaybackTick(benchmark::State &state)
{
    const QString path = sequenceFile(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty()) {
        state.SkipWithError("sequence not written");
        return;
    }
    auto d = playingEditor(path);
    d->updateTimer()->stop();
    for (auto _ : state) {
        d->slot_updateMt();
        QApplication::processEvents();
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file_fps"] = kFileFps;
}

} // namespace

BENCHMARK(BM_PlaybackAt50fps)->Args({640, 480})->Args({1280, 1024})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaybackTick)->Args({640, 480})->Args({1280, 1024})->Unit(benchmark::kMillisecond)->UseRealTime();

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
