// Feeds arbitrary bytes to the preset-marker store as "Xml/presetMarkers.xml": the XML
// reader and the extraction of cameras, presets, points, lines and boxes. What it read must
// save and read back with the same cameras, presets and markers.
#include "PresetMarkers.h"
#include "SettingsFuzzFixture.h"
#include "SystemConfig.h"

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Cameras, presets and marker counts, in order.
QList<int> shape(const PresetMarkersMap &map)
{
    QList<int> out;
    for (auto camera = map.begin(); camera != map.end(); ++camera) {
        out << camera.value().size();
        for (auto preset = camera.value().begin(); preset != camera.value().end(); ++preset)
            out << preset.key() << int(preset.value().vecPointInfo.size()) << int(preset.value().vecLineInfo.size())
                << int(preset.value().vecRectInfo.size());
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SettingsFuzzFixture f;
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;
    f.write(QStringLiteral("Xml/presetMarkers.xml"), data, size);
    s_presetMarkersMap.clear();
    SystemConfig::loadPresetMarkers();
    const QList<int> read = shape(s_presetMarkersMap);
    const QStringList cameras = s_presetMarkersMap.keys();
    SystemConfig::savePresetMarkers();
    s_presetMarkersMap.clear();
    SystemConfig::loadPresetMarkers();
    if (shape(s_presetMarkersMap) != read || s_presetMarkersMap.keys() != cameras)
        std::abort();
    return 0;
}
