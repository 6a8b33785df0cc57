// Feeds arbitrary bytes to "gui.json" and reads the groups that hold secrets: the web push
// (its client secret unprotected with the user's key, or taken in clear) and the radar's
// stream account. The web push settings read must save and read back the same, the secret
// protected in the saved file.
#include "GuiSettingsFile.h"
#include "ProgramSettings.h"
#include "RadarSettings.h"
#include "SettingsFuzzFixture.h"
#include "WebPushSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SettingsFuzzFixture f;
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;
    resetProgramSettings();
    loadGuiSettingsFromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    const WebPushSettings read = WebPushSettings::load();
    const QString user = RadarSettings::user();
    const QString password = RadarSettings::password();

    read.store();
    const QByteArray saved = guiSettingsFileBytes();
    const QString kept =
        QJsonDocument::fromJson(saved).object().value(QStringLiteral("WebPush")).toObject().value(QStringLiteral("ClientSecret")).toString();
    if (!read.clientSecret.isEmpty() && !kept.startsWith(QStringLiteral("enc1:")))
        std::abort(); // the secret in clear, or lost
    resetProgramSettings();
    loadGuiSettingsFromBytes(saved);
    const WebPushSettings again = WebPushSettings::load();
    if (again.clientSecret != read.clientSecret || again.baseUrl != read.baseUrl || again.enabled != read.enabled
        || RadarSettings::user() != user || RadarSettings::password() != password)
        std::abort();
    return 0;
}
