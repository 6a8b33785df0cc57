#include "AlarmFileStore.h"

#include <QDebug>

namespace {
AlarmFileStore *g_store = nullptr;
} // namespace

AlarmFileStore &AlarmFileStore::instance()
{
    static RecordingAlarmFileStore builtIn;
    return g_store ? *g_store : builtIn;
}

void AlarmFileStore::set(AlarmFileStore *store)
{
    g_store = store;
}

void RecordingAlarmFileStore::record(const QString &call)
{
    calls.append(call);
    qInfo().noquote() << QStringLiteral("Reruvere-VID: ") + call;
}
