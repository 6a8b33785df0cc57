/*
 * Holds one process-wide sink and runs it on the announcing thread.
 */
#include "AlarmPictureSink.h"

#include "SharedSink.h"

namespace {
SharedSink<AlarmPictureSink> &slot()
{
    static SharedSink<AlarmPictureSink> s;
    return s;
}
} // namespace

void setAlarmPictureSink(AlarmPictureSink sink) { slot().set(std::move(sink)); }

void announceAlarmPicture(const AlarmPicture &picture)
{
    // The held pointer keeps the sink alive while it runs.
    if (const std::shared_ptr<const AlarmPictureSink> sink = slot().get())
        (*sink)(picture);
}
