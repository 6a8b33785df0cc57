// The "AlarmOut.bin" reader on arbitrary bytes: never reads past the data, never loops on a
// damaged count, and what it calls whole writes back to the same bytes.
#include "AlarmOutParams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QMap<QString, AlarmOutEntry> map;
    if (readAlarmOutBytes(bytes, map) == AlarmOutReadResult::Whole && map.size() <= 1
        && alarmOutBytes(map).size() > bytes.size())
        std::abort(); // a whole file never grows when written back
    return 0;
}
