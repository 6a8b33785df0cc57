#include "RadarSettings.h"

#include "GuiSettingsGroups.h"

#include <QJsonObject>

namespace {
QString value(const char *key, const char *fallback)
{
    const QJsonObject group = guiSettingsGroup(QStringLiteral("ThermalRadar"));
    const QJsonValue v = group.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString::fromLatin1(fallback);
}
} // namespace

QString RadarSettings::user() { return value("User", "admin"); }
QString RadarSettings::password() { return value("Password", "qvtz4807"); }
