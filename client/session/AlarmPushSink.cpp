/*
 * Stores the process-wide push sink, which callers fetch and invoke themselves.
 */
#include "AlarmPushSink.h"

#include "SharedSink.h"

namespace {
SharedSink<AlarmPushSink> &slot()
{
    // Built on the first call.
    static SharedSink<AlarmPushSink> s;
    return s;
}
} // namespace

void setAlarmPushSink(AlarmPushSink sink) { slot().set(std::move(sink)); }
std::shared_ptr<const AlarmPushSink> alarmPushSink() { return slot().get(); }
