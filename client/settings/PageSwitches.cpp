/*
 * Keeps the "Pages" object whole, beside a flag that says whether there is a group to write; both
 * change together under one mutex.
 */
#include "PageSwitches.h"

#include <QJsonValue>

#include <mutex>

namespace {

std::mutex &switchesMutex()
{
    static std::mutex m;
    return m;
}

QJsonObject &switches()
{
    static QJsonObject group;
    return group;
}

bool &groupPresent()
{
    static bool present = false;
    return present;
}

} // namespace

namespace PageSwitches {

bool enabled(const QString &key)
{
    std::lock_guard<std::mutex> lock(switchesMutex());
    const QJsonValue v = switches().value(key);
    // A missing key yields an undefined value, which counts as off like a non-boolean one.
    return v.isBool() && v.toBool();
}

void setEnabled(const QString &key, bool on)
{
    std::lock_guard<std::mutex> lock(switchesMutex());
    switches().insert(key, on);
    groupPresent() = true;
}

void read(const QJsonObject &root)
{
    std::lock_guard<std::mutex> lock(switchesMutex());
    const QJsonValue group = root.value(QStringLiteral("Pages"));
    switches() = group.isObject() ? group.toObject() : QJsonObject();
    groupPresent() = group.isObject();
}

void write(QJsonObject &root)
{
    std::lock_guard<std::mutex> lock(switchesMutex());
    // The flag, not emptiness, decides: an empty group that was read is written again.
    if (groupPresent())
        root.insert(QStringLiteral("Pages"), switches());
}

} // namespace PageSwitches
