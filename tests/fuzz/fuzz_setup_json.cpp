// Feeds arbitrary bytes to the "setup.json" reader: it must never crash, and whatever it
// made of the input must write as a compact JSON object with the six keys that reads back
// to the same values.
#include "FaceBoxSettings.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FaceBoxSettings::resetToDefaults();
    FaceBoxSettings::applyJson(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const int32_t values[4] = {FaceBoxSettings::top, FaceBoxSettings::bottom, FaceBoxSettings::left,
                               FaceBoxSettings::right};
    const bool ir = FaceBoxSettings::irDrawByClient, day = FaceBoxSettings::dayDrawByClient;

    const QByteArray written = FaceBoxSettings::toJson();
    const QJsonDocument doc = QJsonDocument::fromJson(written);
    if (!doc.isObject() || doc.object().size() != 6 || written.contains(' ') || written.contains('\n'))
        abort();
    FaceBoxSettings::resetToDefaults();
    if (!FaceBoxSettings::applyJson(written))
        abort();
    const int32_t again[4] = {FaceBoxSettings::top, FaceBoxSettings::bottom, FaceBoxSettings::left,
                              FaceBoxSettings::right};
    for (int i = 0; i < 4; ++i)
        if (values[i] != again[i])
            abort();
    if (ir != FaceBoxSettings::irDrawByClient || day != FaceBoxSettings::dayDrawByClient)
        abort();
    return 0;
}
