#include "AlarmPushSink.h"

namespace {
AlarmPushSink &sink()
{
    static AlarmPushSink s;
    return s;
}
} // namespace

void setAlarmPushSink(AlarmPushSink s) { sink() = std::move(s); }
const AlarmPushSink &alarmPushSink() { return sink(); }
