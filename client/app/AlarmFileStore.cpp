/*
 * Hands out the registered alarm store, or a built-in one that only logs. set keeps just the
 * pointer, so the caller's object must outlive its use.
 */
#include "AlarmFileStore.h"

#include <QDebug>

namespace {
AlarmFileStore *g_store = nullptr;
} // namespace

AlarmFileStore &AlarmFileStore::instance()
{
    static EmptyAlarmFileStore builtIn;
    return g_store ? *g_store : builtIn;
}

void AlarmFileStore::set(AlarmFileStore *store)
{
    g_store = store;
}

void EmptyAlarmFileStore::log(const QString &call)
{
    qInfo().noquote() << QStringLiteral("Reruvere-VID: ") + call;
}
