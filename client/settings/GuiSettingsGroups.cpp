#include "GuiSettingsGroups.h"

#include <QJsonValue>
#include <QMap>

#include <mutex>

// Where the program has its own keeper of the page switches, "Pages" is left to it.
#if __has_include("PageSwitches.h")
#include "PageSwitches.h"
#define MORAVEL_PAGE_SWITCHES 1
#endif

namespace {

#ifdef MORAVEL_PAGE_SWITCHES
const char *const kGroups[] = {"TemperatureLog"};
#else
const char *const kGroups[] = {"Pages", "TemperatureLog"};
#endif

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

bool guiPageEnabled(const QString &page)
{
#ifdef MORAVEL_PAGE_SWITCHES
    return PageSwitches::enabled(page);
#else
    const QJsonValue value = guiSettingsGroup(QStringLiteral("Pages")).value(page);
    return value.isBool() && value.toBool();
#endif
}

void readGuiSettingsGroups(const QJsonObject &root)
{
    std::lock_guard<std::mutex> lock(groupsLock());
    for (const char *name : kGroups) {
        const QJsonValue value = root.value(QLatin1String(name));
        if (value.isObject())
            groups().insert(QLatin1String(name), value.toObject());
    }
}

void writeGuiSettingsGroups(QJsonObject &root)
{
    std::lock_guard<std::mutex> lock(groupsLock());
    for (auto it = groups().cbegin(); it != groups().cend(); ++it) {
        if (!it.value().isEmpty())
            root.insert(it.key(), it.value());
    }
}
