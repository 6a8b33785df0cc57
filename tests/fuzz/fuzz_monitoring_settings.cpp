// Feeds arbitrary bytes to the "Intelligentmonitoring.json" reader as the file's contents:
// it must never crash, and whatever settings it made must write a file that reads back to
// the same settings.
#include "MonitoringSettingsFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    DataBaseSettings settings;
    QString legacy;
    if (!MonitoringSettingsFile::parse(bytes, &settings, &legacy))
        return 0;
    DataBaseSettings back;
    QString none;
    if (!MonitoringSettingsFile::parse(MonitoringSettingsFile::serialize(settings), &back, &none) || back.kind != 1
        || back.host != settings.host || back.port != settings.port || back.user != settings.user
        || back.databaseName != settings.databaseName || !none.isEmpty())
        abort();
    return 0;
}
