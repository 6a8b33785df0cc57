#include "SessionAlarmFileStore.h"

#include "GlobalMtAlarm.h"

#include <QDebug>

void SessionAlarmFileStore::readAlarmOutParams()
{
    qInfo().noquote() << QStringLiteral("Reruvere-VID: readAlarmOutParams");
}

void SessionAlarmFileStore::writeAlarmOutParams()
{
    qInfo().noquote() << QStringLiteral("Reruvere-VID: writeAlarmOutParams");
}

void SessionAlarmFileStore::readAlarmData()
{
    ::readAlarmData();
    qInfo().noquote() << QStringLiteral("Reruvere-VID: readAlarmData %1").arg(GlobalMtAlarmMap().size());
}

void SessionAlarmFileStore::writeAlarmData()
{
    ::writeAlarmData();
    qInfo().noquote() << QStringLiteral("Reruvere-VID: writeAlarmData %1").arg(GlobalMtAlarmMap().size());
}

QByteArray SessionAlarmFileStore::stateFingerprint() const
{
    // Exactly what writeAlarmData would write.
    return alarmDataBytes(GlobalMtAlarmMap());
}
