// The file library page's two costs next to their anchors, in one run:
//   build/bench/library/bench_library_page
// - rescan and fill of the view for a folder of 2,000 radiometric pictures (640 x 480)
//   against `mogrify -thumbnail 124x97` of the same files: target at most 1 times;
// - the scan of a tree of 10,000 files in 500 folders against `find -type f`: target at
//   most 2 times.
// MORAVEL_BENCH_LIBRARY_FILES sets another picture count (the files are copies of one).
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "WLF_Control.h"
#include "WidgetLibraryFiles.h"
#include "ui_WidgetLibraryFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <future>

namespace {

QTemporaryDir *g_dir = nullptr;
QString g_pictures;
QStringList g_pictureFiles;
QString g_tree;

bool makePictures(int count)
{
    g_pictures = g_dir->filePath(QStringLiteral("pictures"));
    QDir().mkpath(g_pictures);
    const QString first = g_pictures + QStringLiteral("/p0000.jpg");
    JpgPlusImg p;
    PictureFixture::fill(p, 640, 480, PictureFixture::rampFrame(640, 480, 15.0f, 80.0f), PictureFixture::calibrationBlock());
    p.SetMtObjects({PictureFixture::spot(0, 200, 160), PictureFixture::spot(1, 320, 240)}, {}, {});
    std::shared_future<bool> written;
    if (!p.Save(first, true, &written) || !written.get())
        return false;
    g_pictureFiles << first;
    for (int i = 1; i < count; ++i) {
        const QString path = g_pictures + QStringLiteral("/p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::copy(first, path))
            return false;
        g_pictureFiles << path;
    }
    return true;
}

bool makeTree()
{
    g_tree = g_dir->filePath(QStringLiteral("tree"));
    for (int d = 0; d < 500; ++d) {
        const QString dir = g_tree + QStringLiteral("/g%1/d%2").arg(d / 25).arg(d);
        if (!QDir().mkpath(dir))
            return false;
        for (int f = 0; f < 20; ++f) {
            QFile file(dir + QStringLiteral("/f%1.%2").arg(f).arg(f % 2 ? QStringLiteral("jpg") : QStringLiteral("txt")));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
    }
    return true;
}

void BM_LibraryRescanAndFill(benchmark::State &state)
{
    writeTextListSetting(LibraryDirs, {g_pictures});
    WidgetLibraryFiles page;
    page.resize(1400, 800);
    page.show();
    for (auto _ : state) {
        page.on__btnRefreshDir_clicked();
        page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
        if (page.form()->_listWidgetResourceView->count() != g_pictureFiles.size()) {
            state.SkipWithError("not every picture shown");
            return;
        }
    }
    state.counters["files"] = g_pictureFiles.size();
}

void BM_MogrifyThumbnails(benchmark::State &state)
{
    const QString out = g_dir->filePath(QStringLiteral("mogrify"));
    QDir().mkpath(out);
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("mogrify"), QStringList{QStringLiteral("-path"), out, QStringLiteral("-thumbnail"),
                                                       QStringLiteral("124x97")} + g_pictureFiles);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("mogrify failed");
            return;
        }
    }
    state.counters["files"] = g_pictureFiles.size();
}

void BM_LibraryTreeScan(benchmark::State &state)
{
    WidgetLibraryFiles page;
    for (auto _ : state) {
        page.GetControl()->LoadLibraryDirs({g_tree});
        if (!page.GetControl()->HasDirEntry(g_tree + QStringLiteral("/g19/d499"))) {
            state.SkipWithError("tree not scanned");
            return;
        }
    }
}

void BM_FindFiles(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("find"), {g_tree, QStringLiteral("-type"), QStringLiteral("f")});
        if (!p.waitForFinished(-1) || p.exitCode() != 0 || p.readAllStandardOutput().count('\n') != 10000) {
            state.SkipWithError("find failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_LibraryRescanAndFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MogrifyThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LibraryTreeScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    const int count = qEnvironmentVariableIsSet("MORAVEL_BENCH_LIBRARY_FILES")
                          ? qEnvironmentVariableIntValue("MORAVEL_BENCH_LIBRARY_FILES")
                          : 2000;
    if (count < 1 || !makePictures(count) || !makeTree())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
