#include "AlarmPushSink.h"

#include <mutex>

namespace {
std::mutex &sinkMutex()
{
    static std::mutex m;
    return m;
}
std::shared_ptr<const AlarmPushSink> &sinkSlot()
{
    static std::shared_ptr<const AlarmPushSink> s;
    return s;
}
} // namespace

void setAlarmPushSink(AlarmPushSink sink)
{
    std::shared_ptr<const AlarmPushSink> next;
    if (sink)
        next = std::make_shared<const AlarmPushSink>(std::move(sink));
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(next);
}

std::shared_ptr<const AlarmPushSink> alarmPushSink()
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    return sinkSlot();
}
