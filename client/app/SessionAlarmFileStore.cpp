/*
 * The four read and write members call the free functions of the same names, then log the entry
 * count of the global table involved. The alarm data stays in those shared tables, not in this
 * object.
 */
#include "SessionAlarmFileStore.h"

#include "AlarmOutParams.h"
#include "GlobalMtAlarm.h"

#include <QDebug>

// The leading :: selects the free function; without it the member would call itself endlessly.
void SessionAlarmFileStore::readAlarmOutParams()
{
    ::readAlarmOutParams();
    qInfo().noquote() << QStringLiteral("Reruvere-VID: readAlarmOutParams %1").arg(AlarmOutMap().size());
}

void SessionAlarmFileStore::writeAlarmOutParams()
{
    ::writeAlarmOutParams();
    qInfo().noquote() << QStringLiteral("Reruvere-VID: writeAlarmOutParams %1").arg(AlarmOutMap().size());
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
    // Exactly what writeAlarmOutParams and writeAlarmData would write.
    return alarmOutBytes(AlarmOutMap()) + alarmDataBytes(GlobalMtAlarmMap());
}
