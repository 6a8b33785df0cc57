#include "GlobalMtAlarm.h"

QMap<QString, GlobalMtAlarm> &GlobalMtAlarmMap()
{
    static QMap<QString, GlobalMtAlarm> map;
    return map;
}
