/*
 * Keeps the page switches in one map without a lock, refilled from the settings root and turned
 * back into JSON for saving.
 */
#include "OptionalPages.h"

#include <QJsonValue>
#include <QMap>

namespace {
QMap<QString, bool> &pages()
{
    static QMap<QString, bool> map;
    return map;
}
} // namespace

bool optionalPageOn(const QString &key)
{
    return pages().value(key, false);
}

void setOptionalPage(const QString &key, bool on)
{
    pages().insert(key, on);
}

void readOptionalPages(const QJsonObject &root)
{
    // Cleared before the group is checked, so a root without a "Pages" object turns every page
    // off.
    pages().clear();
    const QJsonValue group = root.value(QLatin1String("Pages"));
    if (!group.isObject())
        return;
    const QJsonObject o = group.toObject();
    // A number or string is skipped.
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        if (it.value().isBool())
            pages().insert(it.key(), it.value().toBool());
}

QJsonObject optionalPagesGroup()
{
    QJsonObject o;
    for (auto it = pages().constBegin(); it != pages().constEnd(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

void resetOptionalPages()
{
    pages().clear();
}
