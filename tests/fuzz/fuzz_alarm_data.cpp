// The "AlarmData.bin" reader on arbitrary bytes: never reads past the data, never loops
// on a damaged count.
#include "GlobalMtAlarm.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QMap<QString, GlobalMtAlarm> map;
    readAlarmDataBytes(QByteArray(reinterpret_cast<const char *>(data), int(size)), map);
    return 0;
}
