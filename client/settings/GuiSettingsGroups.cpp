/*
 * Holds a map from group name to JSON object, filled from the parsed settings root and merged back
 * into it on save, with one mutex around each access.
 */
#include "GuiSettingsGroups.h"

#include <QJsonValue>
#include <QMap>

#include <mutex>

namespace {

// The page switches ("Pages") are PageSwitches' own.
const char *const kGroups[] = {"TemperatureLog", "ThermalRadar", "WebPush"};

std::mutex &groupsLock()
{
    static std::mutex lock;
    return lock;
}

QMap<QString, QJsonObject> &groups()
{
    static QMap<QString, QJsonObject> map;
    return map;
}

} // namespace

QJsonObject guiSettingsGroup(const QString &name)
{
    std::lock_guard<std::mutex> lock(groupsLock());
    return groups().value(name);
}

void setGuiSettingsGroup(const QString &name, const QJsonObject &group)
{
    std::lock_guard<std::mutex> lock(groupsLock());
    groups().insert(name, group);
}

void readGuiSettingsGroups(const QJsonObject &root)
{
    std::lock_guard<std::mutex> lock(groupsLock());
    for (const char *name : kGroups) {
        const QJsonValue value = root.value(QLatin1String(name));
        // A group that is absent or not an object leaves the entry already held untouched.
        if (value.isObject())
            groups().insert(QLatin1String(name), value.toObject());
    }
}

void writeGuiSettingsGroups(QJsonObject &root)
{
    std::lock_guard<std::mutex> lock(groupsLock());
    for (auto it = groups().cbegin(); it != groups().cend(); ++it) {
        // Setting a group to an empty object therefore adds no key for it to the saved root.
        if (!it.value().isEmpty())
            root.insert(it.key(), it.value());
    }
}
