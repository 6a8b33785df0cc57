// Saving and loading the preset-marker store with many markers, and parsing speed of the
// XML document class. Saving appends every element at the end of the document, which must
// stay linear: 50,000 markers are expected to save well under a second.
#include "PresetMarkers.h"
#include "SystemConfig.h"
#include "TempAppDir.h"
#include "XmlDocument.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// cameras x presets x markers-per-preset spots, lines and boxes in turn.
void fillStore(int cameras, int presets, int perPreset)
{
    s_presetMarkersMap.clear();
    for (int c = 0; c < cameras; ++c) {
        auto &camera = s_presetMarkersMap[QStringLiteral("192.168.%1.%2").arg(c / 250).arg(c % 250 + 1)];
        for (int p = 1; p <= presets; ++p) {
            PresetMarkers &m = camera[p];
            for (int i = 0; i < perPreset; ++i) {
                switch (i % 3) {
                case 0: {
                    PointInfo pt;
                    pt.index = i;
                    pt.spot.stPt = {uint16_t(i % 640), uint16_t(i % 480)};
                    m.vecPointInfo.push_back(pt);
                    break;
                }
                case 1: {
                    LineInfo l;
                    l.index = i;
                    l.line.StartPt = {uint16_t(i % 640), 1};
                    l.line.EndPt = {2, uint16_t(i % 480)};
                    m.vecLineInfo.push_back(l);
                    break;
                }
                default: {
                    RectInfo r;
                    r.index = i;
                    r.box.TopLeft = {3, 4};
                    r.box.DownRight = {uint16_t(i % 640), uint16_t(i % 480)};
                    m.vecRectInfo.push_back(r);
                    break;
                }
                }
            }
        }
    }
}

void BM_SaveMarkers(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    TempAppDir app;
    const int total = int(state.range(0));
    const int cameras = int(state.range(1));
    fillStore(cameras, 10, total / (cameras * 10));
    for (auto _ : state)
        SystemConfig::savePresetMarkers();
    state.counters["markers"] = total;
    state.counters["bytes"] = double(QFile(SystemConfig::presetMarkersPath()).size());
    s_presetMarkersMap.clear();
}
// 50,000 markers spread over 50 cameras, or all in one camera's presets; 5,000 for scale.
BENCHMARK(BM_SaveMarkers)->Args({5000, 50})->Args({50000, 50})->Args({50000, 1})->Unit(benchmark::kMillisecond);

void BM_LoadMarkers(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    TempAppDir app;
    fillStore(50, 10, int(state.range(0)) / 500);
    SystemConfig::savePresetMarkers();
    for (auto _ : state)
        SystemConfig::loadPresetMarkers();
    s_presetMarkersMap.clear();
}
BENCHMARK(BM_LoadMarkers)->Arg(50000)->Unit(benchmark::kMillisecond);

// One preset holding every marker: the worst case for walking a long list of siblings.
void BM_AppendSiblings(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        XmlDocument doc;
        doc.SetDocText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        doc.AppendElem(QStringLiteral("Preset"));
        doc.EnterElem();
        for (int i = 0; i < count; ++i) {
            doc.AppendElem(QStringLiteral("Point"), i);
            doc.SetAttr(QStringLiteral("X"), i);
            doc.SetAttr(QStringLiteral("Y"), i);
        }
        benchmark::DoNotOptimize(doc.DocText().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendSiblings)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State &state)
{
    qInstallMessageHandler(quiet);
    TempAppDir app;
    fillStore(50, 10, 100);
    SystemConfig::savePresetMarkers();
    QFile f(SystemConfig::presetMarkersPath());
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    for (auto _ : state) {
        XmlDocument doc;
        benchmark::DoNotOptimize(doc.SetDocText(text));
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
    s_presetMarkersMap.clear();
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
