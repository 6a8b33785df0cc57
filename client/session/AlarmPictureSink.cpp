#include "AlarmPictureSink.h"

#include <memory>
#include <mutex>

namespace {
std::mutex &sinkMutex()
{
    static std::mutex m;
    return m;
}
std::shared_ptr<const AlarmPictureSink> &sinkSlot()
{
    static std::shared_ptr<const AlarmPictureSink> s;
    return s;
}
} // namespace

void setAlarmPictureSink(AlarmPictureSink sink)
{
    std::shared_ptr<const AlarmPictureSink> next;
    if (sink)
        next = std::make_shared<const AlarmPictureSink>(std::move(sink));
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(next);
}

void announceAlarmPicture(const AlarmPicture &picture)
{
    std::shared_ptr<const AlarmPictureSink> sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = sinkSlot();
    }
    if (sink)
        (*sink)(picture);
}
